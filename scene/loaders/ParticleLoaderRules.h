/*
 * Maps a property name to the matching setter call on a particle system, with one function
 * template for each kind of value. The templates rely on setter names alone, so they compile
 * against either system class; the emitter mode and position type, whose parameter types differ,
 * go through small overloads picked by the pointer's type. Nothing here keeps state, and an
 * unknown name leaves the system untouched, so a caller can take false as its cue to offer the
 * property elsewhere. The system must be non-null whenever the name matches.
 */
#pragma once

// The property names both particle loaders share, applied to either the
// engine's particle system or the game's own copy (same setter names). Each
// returns true when it took the name.

#include <string>

#include "2d/ParticleSystem.h"
#include "2d/QRTCCParticleSystem.h"
#include "2d/SpriteFrame.h"
#include "NodeLoader.h"

namespace scenova::particle_rules {

// The engine's setter takes an enum, so the number is cast by value; the overload below passes it
// on as a plain int.
inline void setEmitterMode(fenmo2d::ParticleSystem* system, int mode)
{
    system->setEmitterMode(static_cast<fenmo2d::ParticleSystem::Mode>(mode));
}
inline void setEmitterMode(fenmo2d::QRTCCParticleSystem* system, int mode)
{
    system->setEmitterMode(mode);
}
inline void setPositionType(fenmo2d::ParticleSystem* system, int type)
{
    system->setPositionType(static_cast<fenmo2d::ParticleSystem::PositionType>(type));
}
inline void setPositionType(fenmo2d::QRTCCParticleSystem* system, int type)
{
    system->setPositionType(type);
}

// The overloads above must stay declared before this template: their argument types live in
// fenmo2d, so argument-dependent lookup would not find them in this namespace at instantiation.
template <class System> bool integerLabeled(System* system, const std::string& name, int value)
{
    if (name == "emitterMode")
        setEmitterMode(system, value);
    else if (name == "positionType")
        setPositionType(system, value);
    else
        return false;
    return true;
}

template <class System> bool point(System* system, const std::string& name, const fenmo2d::Vec2& value)
{
    if (name == "posVar")
        system->setPosVar(value);
    else if (name == "gravity")
        system->setGravity(value);
    else
        return false;
    return true;
}

template <class System> bool floatValue(System* system, const std::string& name, float value)
{
    if (name == "emissionRate")
        system->setEmissionRate(value);
    else if (name == "duration")
        system->setDuration(value);
    else
        return false;
    return true;
}

template <class System> bool integer(System* system, const std::string& name, int value)
{
    if (name != "totalParticles") return false;
    system->setTotalParticles(value);
    return true;
}

// (value, variance) pairs.
template <class System> bool floatVar(System* system, const std::string& name, const fenmo2d::Vec2& value)
{
    // x carries the base value and y its variance: "life" with (2, 0.5) calls setLife(2) and
    // setLifeVar(0.5). Swapping the two would still compile.
    const float v = value.x;
    const float var = value.y;
    if (name == "life") {
        system->setLife(v);
        system->setLifeVar(var);
    } else if (name == "startSize") {
        system->setStartSize(v);
        system->setStartSizeVar(var);
    } else if (name == "endSize") {
        system->setEndSize(v);
        system->setEndSizeVar(var);
    } else if (name == "startSpin") {
        system->setStartSpin(v);
        system->setStartSpinVar(var);
    } else if (name == "endSpin") {
        system->setEndSpin(v);
        system->setEndSpinVar(var);
    } else if (name == "angle") {
        system->setAngle(v);
        system->setAngleVar(var);
    } else if (name == "speed") {
        system->setSpeed(v);
        system->setSpeedVar(var);
    } else if (name == "tangentialAccel") {
        system->setTangentialAccel(v);
        system->setTangentialAccelVar(var);
    } else if (name == "radialAccel") {
        system->setRadialAccel(v);
        system->setRadialAccelVar(var);
    } else if (name == "startRadius") {
        system->setStartRadius(v);
        system->setStartRadiusVar(var);
    } else if (name == "endRadius") {
        system->setEndRadius(v);
        system->setEndRadiusVar(var);
    } else if (name == "rotatePerSecond") {
        system->setRotatePerSecond(v);
        system->setRotatePerSecondVar(var);
    } else {
        return false;
    }
    return true;
}

template <class System> bool color4FVar(System* system, const std::string& name, const ColorVariance& value)
{
    // Colour and variance are set together, so one property replaces both halves of the pair.
    if (name == "startColor") {
        system->setStartColor(value.color);
        system->setStartColorVar(value.variance);
    } else if (name == "endColor") {
        system->setEndColor(value.color);
        system->setEndColorVar(value.variance);
    } else {
        return false;
    }
    return true;
}

template <class System> bool check(System* system, const std::string& name, bool value)
{
    if (name != "emitFirstFrameEnabled") return false;
    system->setEmitFirstFrameEnabled(value);
    return true;
}

template <class System>
bool blendFunc(System* system, const std::string& name, const fenmo2d::BlendFunc& value)
{
    if (name != "blendFunc") return false;
    system->setBlendFunc(value);
    return true;
}

// The whole picture; a picture that did not load clears the texture.
template <class System> bool texture(System* system, const std::string& name, fenmo2d::Texture2D* value)
{
    if (name != "texture") return false;
    system->setTexture(value);
    return true;
}

// `frameName` is the loader's name of its frame property; nothing without a frame.
template <class System>
bool spriteFrame(System* system, const std::string& name, const char* frameName, fenmo2d::SpriteFrame* frame)
{
    // Compares the text, not the pointer; frameName must not be null. With "texture" as frameName
    // the same name also exists in texture() above, and only the kind of value tells the two
    // apart.
    if (name != frameName) return false;
    // Rectangle, rotation, offset and original size go along with the texture because a frame can
    // be a rotated or trimmed piece of a larger picture. A null frame changes nothing, yet the
    // name still counts as taken.
    if (frame)
        system->setTextureWithRect(frame->getTexture(), frame->getRect(), frame->isRotated(),
                                   frame->getOffset(), frame->getOriginalSize());
    return true;
}

} // namespace scenova::particle_rules

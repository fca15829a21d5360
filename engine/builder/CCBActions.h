/*
 * Supplies the tween classes that the animation manager runs on legacy nodes, each one a thin
 * shell over a shared template base that holds the working code. A class passes itself to its base
 * as a template argument and adds a name. The particle classes also fix their ParticleSystem
 * accessors at compile time, so the property is part of the type and only duration and end value
 * are left for create. In the manager, getAction creates the frame-index tween directly and
 * reaches the particle ones through particleTween, which picks the class by property name.
 */
#pragma once

// The legacy layouts' timeline tweens: the frame index of a frame-index
// sprite and fourteen properties of the engine's particle system, the twins
// of the scene runtime's tweens (same start capture, interpolation and
// truncation; see 2d/ActionTimelineTween.h).

#include "2d/ActionTimelineTween.h"
#include "2d/ParticleSystem.h"

namespace fenmobuilder {

// Takes a first and a last index at creation. The manager passes the same index twice when there
// is no earlier keyframe, so the tween then holds still.
class CCBFrameIndexTo : public fenmo2d::FrameIndexTween<CCBFrameIndexTo>
{
  public:
    static constexpr const char* kTweenName = "CCBFrameIndexTo";
};

// The particle tweens act on fenmo2d::ParticleSystem, the node legacy layouts make for particles.
using CCBParticleTween = fenmo2d::ParticleTween<fenmo2d::ParticleSystem>;

// Pass bare accessor names, since the macro adds the ParticleSystem qualifier itself. The order is
// getter, setter, variance getter, variance setter. The class name is also turned into the tween's
// name, so renaming a class renames both.
#define FENMOBUILDER_PARTICLE_TWEEN(Name, Get, Set, GetVar, SetVar)                                         \
    class Name                                                                                               \
        : public fenmo2d::ParticlePairTween<Name, fenmo2d::ParticleSystem, &fenmo2d::ParticleSystem::Get,    \
                                            &fenmo2d::ParticleSystem::Set, &fenmo2d::ParticleSystem::GetVar, \
                                            &fenmo2d::ParticleSystem::SetVar>                                \
    {                                                                                                        \
      public:                                                                                                \
        static constexpr const char* kTweenName = #Name;                                                     \
    };

// A further property needs its class here, a line in particleTween and a name that
// isParticlePairProperty accepts; otherwise getAction returns null for it.
FENMOBUILDER_PARTICLE_TWEEN(CCBParticleSpeedTo, getSpeed, setSpeed, getSpeedVar, setSpeedVar)
FENMOBUILDER_PARTICLE_TWEEN(CCBParticleLifeTo, getLife, setLife, getLifeVar, setLifeVar)
FENMOBUILDER_PARTICLE_TWEEN(CCBParticleStartSizeTo, getStartSize, setStartSize, getStartSizeVar, setStartSizeVar)
FENMOBUILDER_PARTICLE_TWEEN(CCBParticleEndSizeTo, getEndSize, setEndSize, getEndSizeVar, setEndSizeVar)
FENMOBUILDER_PARTICLE_TWEEN(CCBParticleStartSpinTo, getStartSpin, setStartSpin, getStartSpinVar, setStartSpinVar)
FENMOBUILDER_PARTICLE_TWEEN(CCBParticleEndSpinTo, getEndSpin, setEndSpin, getEndSpinVar, setEndSpinVar)
FENMOBUILDER_PARTICLE_TWEEN(CCBParticleAngleTo, getAngle, setAngle, getAngleVar, setAngleVar)
FENMOBUILDER_PARTICLE_TWEEN(CCBParticleTangentialAccelTo, getTangentialAccel, setTangentialAccel,
                            getTangentialAccelVar, setTangentialAccelVar)
FENMOBUILDER_PARTICLE_TWEEN(CCBParticleRadialAccelTo, getRadialAccel, setRadialAccel, getRadialAccelVar,
                            setRadialAccelVar)
FENMOBUILDER_PARTICLE_TWEEN(CCBParticleStartRadiusTo, getStartRadius, setStartRadius, getStartRadiusVar,
                            setStartRadiusVar)
FENMOBUILDER_PARTICLE_TWEEN(CCBParticleEndRadiusTo, getEndRadius, setEndRadius, getEndRadiusVar,
                            setEndRadiusVar)
FENMOBUILDER_PARTICLE_TWEEN(CCBParticleRotatePerSecondTo, getRotatePerSecond, setRotatePerSecond,
                            getRotatePerSecondVar, setRotatePerSecondVar)

#undef FENMOBUILDER_PARTICLE_TWEEN

class CCBParticlePosVarTo
    : public fenmo2d::ParticleVectorTween<CCBParticlePosVarTo, fenmo2d::ParticleSystem,
                                          &fenmo2d::ParticleSystem::getPosVar, &fenmo2d::ParticleSystem::setPosVar>
{
  public:
    static constexpr const char* kTweenName = "CCBParticlePosVarTo";
};

// Like posVar, gravity is a vector with a single getter and setter, so it cannot use the macro,
// which expects a separate variance.
class CCBGravityTo : public fenmo2d::ParticleVectorTween<CCBGravityTo, fenmo2d::ParticleSystem,
                                                         &fenmo2d::ParticleSystem::getGravity,
                                                         &fenmo2d::ParticleSystem::setGravity>
{
  public:
    static constexpr const char* kTweenName = "CCBGravityTo";
};

} // namespace fenmobuilder

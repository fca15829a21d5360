/*
 * Computes a particle tail from a clock and the newest head position, and hands it to a shader as
 * uniforms. draw queues a command; when the renderer runs it, the callback recomputes the
 * particles and then uploads them. No particle state carries over between frames, since the
 * scatter comes from a repeatable hash of particle index and run number.
 */
#include "magicTailNode.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "2d/Sprite.h"
#include "CGLProgramWithUnifos.h"
#include "EnsHelpers.h"
#include "base/Director.h"
#include "base/Log.h"
#include "renderer/Renderer.h"

namespace ens {

magicTailNode* magicTailNode::create(const std::string& spriteFile)
{
    auto* node = new (std::nothrow) magicTailNode();
    if (node && node->init(spriteFile)) {
        node->autorelease();
        return node;
    }
    // Reached for a failed allocation as well, as deleting null does nothing.
    delete node;
    return nullptr;
}

magicTailNode::~magicTailNode()
{
    FENMO_SAFE_RELEASE(_sprite);
    FENMO_SAFE_RELEASE(_program);
}

bool magicTailNode::init(const std::string& spriteFile)
{
    if (!Node::init()) return false;
    _sprite = fenmo2d::Sprite::create(spriteFile);
    if (!_sprite) {
        fenmo2d::logWarning("magicTailNode: picture %s not found", spriteFile.c_str());
        return false;
    }
    // This reference is the node's own, apart from the child list's, and is given back in the
    // destructor.
    _sprite->retain();
    _sprite->setPosition(0.f, 0.f);
    addChild(_sprite);
    if (!_program) {
        _program = sharedEffectProgram(
            kProgramSlot, kFragmentShaderFile,
            {"plt", "runnr", "time2", "time4", "particlePosX", "particlePosY", "mainPosX", "mainPosY"});
        FENMO_SAFE_RETAIN(_program);
    }
    if (!_program) {
        // A plain picture is no tail: nothing is drawn without the program.
        _sprite->setVisible(false);
        // Still a success: the node exists and keeps its history, and draw returns early.
        return true;
    }
    _sprite->setUserObject(_sprite->getGLProgram());
    _sprite->setGLProgram(_program);
    return true;
}

void magicTailNode::setMPPosition(const fenmo2d::Vec2& point)
{
    _history.push_back(point);
    // Keeps the last _particleCount points; with a count of 0 everything goes and getMainPos falls
    // back to (-1, -1).
    if (_history.size() > static_cast<size_t>(_particleCount))
        _history.erase(_history.begin(), _history.end() - _particleCount);
}

void magicTailNode::setParticleCount(int count)
{
    _particleCount = std::clamp(count, 0, kMaxParticles);
    if (_history.size() > static_cast<size_t>(_particleCount))
        _history.erase(_history.begin(), _history.end() - _particleCount);
}

void magicTailNode::setLifetime(float minimum, float maximum)
{
    _lifeMin = minimum;
    _lifeMax = maximum;
}

void magicTailNode::setPositionScale(float x, float y)
{
    _scaleX = x;
    _scaleY = y;
}

void magicTailNode::setSpread(float x, float y)
{
    _spreadX = x;
    _spreadY = y;
}

void magicTailNode::setDrift(float x, float y)
{
    _driftX = x;
    _driftY = y;
}

fenmo2d::Vec2 magicTailNode::getMainPos() const
{
    return _history.empty() ? fenmo2d::Vec2(-1.f, -1.f) : _history.back();
}

float magicTailNode::fract(float x)
{
    return x - std::trunc(x);
}

float magicTailNode::random(float x)
{
    // The same x gives the same result, so a particle keeps its start and lifetime from frame to
    // frame. The result can be negative, as fract keeps the sign.
    return fract(std::sin(12.989f * x) * 43758.545f);
}

float magicTailNode::mix(float a, float b, float t)
{
    return a + (b - a) * t;
}

float magicTailNode::mod(float a, float b)
{
    // Rounds down rather than toward zero, so a negative a with a positive b still lands in range:
    // mod(-0.5, 2) is 1.5.
    return a - b * std::floor(a / b);
}

float magicTailNode::smoothstep(float edge0, float edge1, float x)
{
    if (x < edge0) return 0.f;
    if (x >= edge1) return 1.f;
    // With equal edges one of the returns above is taken, so this never divides by zero.
    const float t = (x - edge0) / (edge1 - edge0);
    return t * t * (3.f - 2.f * t);
}

void magicTailNode::computeParticles(float offset)
{
    auto* director = fenmo2d::Director::getInstance();
    _tailTime = _timeSpeed *
                (static_cast<float>(director->getTotalFrames()) * director->getAnimationInterval() + offset);
    // Cleared first so that index 0 and entries past a lowered particle count hold no values from
    // an earlier frame.
    _startTime.fill(0.f);
    _plt.fill(0.f);
    _runnr.fill(0.f);
    _time4.fill(0.f);
    _posX.fill(0.f);
    _posY.fill(0.f);
    const bool hasHead = !_history.empty();
    const fenmo2d::Vec2 head = getMainPos();
    for (int i = 1; i < _particleCount; ++i) {
        const float fi = static_cast<float>(i);
        const float start = _startSpread * random(2.f * fi);
        const float life = mix(_lifeMin, _lifeMax, random(-33.f + 2.f * (fi - 1.f)));
        // Time since the particle's start splits into whole runs and a remainder: since = 3.5 with
        // life = 1.5 gives run 2 and age 0.5.
        const float since = _tailTime - start;
        // A lifetime of exactly 0 has no runs: the particle stays at its first instant.
        const float age = life != 0.f ? mod(since, life) : 0.f;
        const float run = life != 0.f ? std::floor(since / life) : 0.f;
        // Each index sits 2 units further left and down from the newest head position; older
        // history points are not read here.
        const float bx = hasHead ? head.x - 2.f * fi : -1.f;
        const float by = hasHead ? head.y - 2.f * fi : -1.f;
        // The run number is part of the seed, so a particle scatters to a new place each time its
        // life restarts.
        const float u = random(4.f * run + 3.f * fi - 23.f) - 0.5f;
        const float w = random(-2.5f * run + 7.f * fi + 632.f) - 0.5f;
        // Grows with the square of the age: 0.1 at age 5, 0.4 at age 10.
        const float drift = age * age / 250.f;
        _startTime[i] = start;
        _plt[i] = life;
        _time4[i] = age;
        _runnr[i] = run;
        // Both axes share w - u, so equal spreads scatter along a diagonal. The scale comes last
        // and covers head offset, drift and spread alike.
        _posX[i] = _scaleX * (drift * _driftX + bx + 61.f * _spreadX * (w - u));
        _posY[i] = _scaleY * (drift * _driftY + by + 61.f * _spreadY * (w - u));
        fenmo2d::logDebug("particle %d, x: %f, y: %f", i, static_cast<double>(_posX[i]),
                          static_cast<double>(_posY[i]));
    }
}

void magicTailNode::getParticlesAttribute(float offset)
{
    // Runs before the program check, so the getters return current values even without a program.
    computeParticles(offset);
    if (!_program) return;
    _program->use();
    _program->setUniformsForBuiltins();
    // The full array is sent whatever the particle count; the unused entries are 0.
    _program->passUnifoValueNfvN("plt", _plt.data(), 1, kMaxParticles);
    _program->passUnifoValueNfvN("runnr", _runnr.data(), 1, kMaxParticles);
    _program->passUnifoValueNfvN("time4", _time4.data(), 1, kMaxParticles);
    _program->passUnifoValueNfvN("particlePosX", _posX.data(), 1, kMaxParticles);
    _program->passUnifoValueNfvN("particlePosY", _posY.data(), 1, kMaxParticles);
    _program->passUnifoValue1f("time2", _tailTime);
    const fenmo2d::Vec2 head = getMainPos();
    _program->passUnifoValue1f("mainPosX", head.x);
    _program->passUnifoValue1f("mainPosY", head.y);
}

void magicTailNode::onPassUnifoAndBindTex(const fenmo2d::Mat4&, uint32_t)
{
    getParticlesAttribute(0.f);
}

void magicTailNode::draw(fenmo2d::Renderer* renderer, const fenmo2d::Mat4& transform, uint32_t flags)
{
    if (!renderer || !_program || !_sprite) return;
    _sprite->setGLProgram(_program);
    _uniformCommand.init(_globalZOrder, transform, flags);
    // The callback runs after draw has returned, so transform and flags are copied. It holds a
    // bare this, and the queue a pointer to a member, so the node must live until the renderer has
    // run the command.
    _uniformCommand.func = [this, transform, flags]() { onPassUnifoAndBindTex(transform, flags); };
    renderer->addCommand(&_uniformCommand);
}

} // namespace ens

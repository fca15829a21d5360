#pragma once

// Tweens that the timeline players (the scene-file runtime and the legacy
// builder reader) make where no engine action fits: a particle system's pair
// (value and variance, or a vector's x and y) and a frame-index sprite's
// index. Each captures its start value when it starts and interpolates
// linearly in the (eased) progress as one fused multiply-add; none has a
// reverse. A player names its classes from these templates; each class gives
// its name as `kTweenName`. Targets of another kind are left alone (logged
// once at start).

#include <algorithm>
#include <cmath>
#include <string>

#include "2d/ActionInterval.h"
#include "2d/VXFrameActionSprite.h"
#include "base/Log.h"
#include "math/Vec2.h"

namespace fenmo2d {

// Moves a pair of a particle system of class System from its value at start to an end pair.
template <class System> class ParticleTween : public ActionInterval
{
  public:
    bool initWithDuration(float duration, const Vec2& end)
    {
        if (!ActionInterval::initWithDuration(duration)) return false;
        _end = end;
        return true;
    }
    void startWithTarget(Node* target) override
    {
        ActionInterval::startWithTarget(target);
        auto* system = dynamic_cast<System*>(target);
        if (!system) {
            if (target) logWarning("%s: the target is no particle system; nothing changes", tweenName());
            return;
        }
        _start = readPair(system);
        _delta = Vec2(_end.x - _start.x, _end.y - _start.y);
    }
    void update(float time) override
    {
        auto* system = dynamic_cast<System*>(_target);
        if (!system) return;
        writePair(system, Vec2(std::fma(_delta.x, time, _start.x), std::fma(_delta.y, time, _start.y)));
    }
    ParticleTween* reverse() const override { return nullptr; }

    const Vec2& getStartPair() const { return _start; }
    const Vec2& getEndPair() const { return _end; }

  protected:
    virtual const char* tweenName() const = 0;
    virtual Vec2 readPair(const System* system) const = 0;
    // Sets the value, then the variance.
    virtual void writePair(System* system, const Vec2& pair) const = 0;

    Vec2 _start;
    Vec2 _end;
    Vec2 _delta;
};

// A (value, variance) pair through the system's four accessors.
template <class Self, class System, float (System::*GetValue)() const, void (System::*SetValue)(float),
          float (System::*GetVariance)() const, void (System::*SetVariance)(float)>
class ParticlePairTween : public ParticleTween<System>
{
  public:
    static Self* create(float duration, const Vec2& end)
    {
        return detail::createAction<Self>([&](Self* a) { return a->initWithDuration(duration, end); });
    }
    ParticleTween<System>* clone() const override { return create(this->_duration, this->_end); }

  protected:
    const char* tweenName() const override { return Self::kTweenName; }
    Vec2 readPair(const System* system) const override { return {(system->*GetValue)(), (system->*GetVariance)()}; }
    void writePair(System* system, const Vec2& pair) const override
    {
        (system->*SetValue)(pair.x);
        (system->*SetVariance)(pair.y);
    }
};

// A vector property (x, y) through its two accessors.
template <class Self, class System, const Vec2& (System::*Get)() const, void (System::*Set)(const Vec2&)>
class ParticleVectorTween : public ParticleTween<System>
{
  public:
    static Self* create(float duration, const Vec2& end)
    {
        return detail::createAction<Self>([&](Self* a) { return a->initWithDuration(duration, end); });
    }
    ParticleTween<System>* clone() const override { return create(this->_duration, this->_end); }

  protected:
    const char* tweenName() const override { return Self::kTweenName; }
    Vec2 readPair(const System* system) const override { return (system->*Get)(); }
    void writePair(System* system, const Vec2& pair) const override { (system->*Set)(pair); }
};

// Steps a frame-index sprite from one index to another: first + delta * t, truncated toward zero.
template <class Self> class FrameIndexTween : public ActionInterval
{
  public:
    static Self* create(float duration, int firstIndex, int lastIndex)
    {
        return detail::createAction<Self>(
            [&](Self* a) { return a->initWithDuration(duration, firstIndex, lastIndex); });
    }
    bool initWithDuration(float duration, int firstIndex, int lastIndex)
    {
        if (!ActionInterval::initWithDuration(duration)) return false;
        _firstIndex = firstIndex;
        _lastIndex = lastIndex;
        return true;
    }
    FrameIndexTween* clone() const override { return create(_duration, _firstIndex, _lastIndex); }
    FrameIndexTween* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override
    {
        ActionInterval::startWithTarget(target);
        _delta = static_cast<float>(_lastIndex - _firstIndex);
        if (target && !dynamic_cast<VXFrameActionSprite*>(target))
            logWarning("%s: the target is no frame-index sprite; nothing changes", Self::kTweenName);
    }
    void update(float time) override
    {
        auto* sprite = dynamic_cast<VXFrameActionSprite*>(_target);
        if (!sprite) return;
        const float index = std::fma(_delta, time, static_cast<float>(_firstIndex));
        // An eased time can leave the finite range (an elastic ease of a tiny period).
        if (!std::isfinite(index)) return;
        sprite->setFrameIndex(static_cast<int>(std::clamp(index, -2147483648.f, 2147483520.f)));
    }

  private:
    int _firstIndex = 0;
    int _lastIndex = 0;
    float _delta = 0.f;
};

// The particle properties a timeline sets as a pair: "posVar" and "gravity"
// are vectors, the others (value, variance).
inline bool isParticlePairProperty(const std::string& name)
{
    static const char* const kNames[] = {"posVar",    "gravity",         "speed",       "life",
                                         "startSize", "endSize",         "startSpin",   "endSpin",
                                         "angle",     "tangentialAccel", "radialAccel", "startRadius",
                                         "endRadius", "rotatePerSecond"};
    for (const char* known : kNames)
        if (name == known) return true;
    return false;
}

// Sets one of those pairs on either particle system class (the same accessor
// names); false for any other name.
template <class System> bool setParticlePair(System* system, const std::string& name, const Vec2& pair)
{
    auto set = [&](void (System::*value)(float), void (System::*variance)(float)) {
        (system->*value)(pair.x);
        (system->*variance)(pair.y);
        return true;
    };
    if (name == "posVar") {
        system->setPosVar(pair);
        return true;
    }
    if (name == "gravity") {
        system->setGravity(pair);
        return true;
    }
    if (name == "speed") return set(&System::setSpeed, &System::setSpeedVar);
    if (name == "life") return set(&System::setLife, &System::setLifeVar);
    if (name == "startSize") return set(&System::setStartSize, &System::setStartSizeVar);
    if (name == "endSize") return set(&System::setEndSize, &System::setEndSizeVar);
    if (name == "startSpin") return set(&System::setStartSpin, &System::setStartSpinVar);
    if (name == "endSpin") return set(&System::setEndSpin, &System::setEndSpinVar);
    if (name == "angle") return set(&System::setAngle, &System::setAngleVar);
    if (name == "tangentialAccel") return set(&System::setTangentialAccel, &System::setTangentialAccelVar);
    if (name == "radialAccel") return set(&System::setRadialAccel, &System::setRadialAccelVar);
    if (name == "startRadius") return set(&System::setStartRadius, &System::setStartRadiusVar);
    if (name == "endRadius") return set(&System::setEndRadius, &System::setEndRadiusVar);
    if (name == "rotatePerSecond") return set(&System::setRotatePerSecond, &System::setRotatePerSecondVar);
    return false;
}

} // namespace fenmo2d

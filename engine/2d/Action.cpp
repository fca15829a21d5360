#include "2d/Action.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

#include "base/Log.h"

namespace fenmo2d {

namespace {
// Durations at or below this are treated as zero: the action completes on its first step.
constexpr float kMinDuration = FLT_EPSILON;
} // namespace

Action::~Action() = default;

std::string Action::description() const
{
    char buf[64];
    std::snprintf(buf, sizeof(buf), "<Action | Tag = %d>", _tag);
    return buf;
}

bool Action::isDone() const
{
    return true;
}

void Action::startWithTarget(Node* target)
{
    _originalTarget = _target = target;
}

void Action::stop()
{
    _target = nullptr;
}

void Action::step(float) {}

void Action::update(float) {}

bool ActionInterval::initWithDuration(float d)
{
    if (!std::isfinite(d) || d < 0.f) {
        log("ActionInterval::initWithDuration: invalid duration %f, using 0", static_cast<double>(d));
        d = 0.f;
    }
    _duration = d <= kMinDuration ? kMinDuration : d;
    _elapsed = 0.f;
    _firstTick = true;
    _done = false;
    return true;
}

void ActionInterval::setAmplitudeRate(float)
{
    log("ActionInterval::setAmplitudeRate: not supported by this action");
}

float ActionInterval::getAmplitudeRate()
{
    log("ActionInterval::getAmplitudeRate: not supported by this action");
    return 0.f;
}

bool ActionInterval::isDone() const
{
    return _done || _elapsed >= _duration;
}

void ActionInterval::step(float dt)
{
    if (_firstTick) {
        _firstTick = false;
        // The first step shows the start state; a zero-length action finishes at once.
        _elapsed = _duration <= kMinDuration ? _duration : 0.f;
    } else {
        _elapsed += dt;
    }
    float t = _duration <= kMinDuration ? 1.f : std::clamp(_elapsed / _duration, 0.f, 1.f);
    update(t);
    _done = _elapsed >= _duration;
}

void ActionInterval::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0.f;
    _firstTick = true;
    _done = false;
}

bool ActionInstant::isDone() const
{
    return true;
}

void ActionInstant::step(float)
{
    update(1.f);
    if (_usesDoneFlag) _updateDone = true;
}

void ActionInstant::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    _updateDone = false;
}

} // namespace fenmo2d

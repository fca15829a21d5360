#include "2d/Action.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

#include "base/Log.h"
#include "base/Scheduler.h"

namespace fenmo2d {

namespace {
// Durations at or below this are treated as zero: the action completes on its first step.
constexpr float kMinDuration = FLT_EPSILON;

// Done once the elapsed time reaches the duration, with the scheduler's slack
// for the rounding of summed frame times.
bool reached(double elapsed, float duration)
{
    return elapsed + Scheduler::TIME_EPSILON >= duration;
}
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
    ++_runSerial;
}

void Action::stop()
{
    _target = nullptr;
    ++_runSerial;
}

void Action::abandon()
{
    ++_runSerial;
}

void Action::step(float) {}

void Action::update(float) {}

bool ActionInterval::initWithDuration(float d)
{
    if (!std::isfinite(d) || d < 0.f) {
        logWarning("ActionInterval::initWithDuration: invalid duration %f, using 0", static_cast<double>(d));
        d = 0.f;
    }
    _duration = d <= kMinDuration ? kMinDuration : d;
    _elapsed = 0.0;
    _firstTick = true;
    _done = false;
    return true;
}

void ActionInterval::setAmplitudeRate(float)
{
    logWarning("ActionInterval::setAmplitudeRate: not supported by this action");
}

float ActionInterval::getAmplitudeRate()
{
    logWarning("ActionInterval::getAmplitudeRate: not supported by this action");
    return 0.f;
}

bool ActionInterval::isDone() const
{
    // step() sets _done with the slack; an action never stepped (such as the
    // current child of a sequence, which only gets update) is done only when
    // its elapsed time has reached its duration.
    return _done || _elapsed >= _duration;
}

void ActionInterval::step(float dt)
{
    if (_firstTick) {
        _firstTick = false;
        // The first step shows the start state; a zero-length action finishes at once.
        _elapsed = _duration <= kMinDuration ? _duration : 0.0;
    } else {
        _elapsed += dt;
    }
    float t = 1.f;
    if (!reached(_elapsed, _duration)) t = std::clamp(static_cast<float>(_elapsed) / _duration, 0.f, 1.f);
    update(t);
    // A callback in update may have restarted this action.
    _done = reached(_elapsed, _duration);
}

void ActionInterval::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0.0;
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

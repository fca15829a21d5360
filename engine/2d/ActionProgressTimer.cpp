/*
 * Drives the percentage of a ProgressTimer linearly over an action's duration. create() builds and
 * autoreleases an action, startWithTarget() warns about a target of the wrong kind, and update()
 * maps progress onto the range between two values. One class reads its start value from the timer,
 * while the other has both ends fixed at creation, which is what lets it run in reverse.
 */
#include "2d/ActionProgressTimer.h"

#include <new>

#include "2d/ProgressTimer.h"
#include "base/Log.h"

namespace fenmo2d {

namespace {

ProgressTimer* asTimer(Node* target)
{
    auto* timer = dynamic_cast<ProgressTimer*>(target);
    // A null target gives null without a log; the warning is for a node of another class.
    if (target && !timer) logWarning("Progress action: the target is not a ProgressTimer");
    return timer;
}

} // namespace

ProgressTo* ProgressTo::create(float duration, float percent)
{
    auto* action = new (std::nothrow) ProgressTo();
    if (action && action->initWithDuration(duration, percent)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

bool ProgressTo::initWithDuration(float duration, float percent)
{
    if (!ActionInterval::initWithDuration(duration)) return false;
    _to = percent;
    return true;
}

ProgressTo* ProgressTo::clone() const
{
    // Passes on the end value alone, so the copy reads its own start value when it runs.
    return create(_duration, _to);
}

ProgressTo* ProgressTo::reverse() const
{
    logWarning("ProgressTo: reverse() is not supported");
    return nullptr;
}

void ProgressTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    ProgressTimer* timer = asTimer(target);
    // Read anew at each start, so a rerun continues from the timer's current value: from 20 to 80,
    // half way gives 50.
    _from = timer ? timer->getPercentage() : 0.f;
}

void ProgressTo::update(float time)
{
    if (auto* timer = dynamic_cast<ProgressTimer*>(_target))
        timer->setPercentage(_from + (_to - _from) * time);
}

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage)
{
    auto* action = new (std::nothrow) ProgressFromTo();
    if (action && action->initWithDuration(duration, fromPercentage, toPercentage)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

bool ProgressFromTo::initWithDuration(float duration, float fromPercentage, float toPercentage)
{
    if (!ActionInterval::initWithDuration(duration)) return false;
    _from = fromPercentage;
    _to = toPercentage;
    return true;
}

ProgressFromTo* ProgressFromTo::clone() const
{
    return create(_duration, _from, _to);
}

ProgressFromTo* ProgressFromTo::reverse() const
{
    return create(_duration, _to, _from);
}

void ProgressFromTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Called for its warning alone; update() casts again and skips other targets.
    asTimer(target);
}

void ProgressFromTo::update(float time)
{
    if (auto* timer = dynamic_cast<ProgressTimer*>(_target))
        timer->setPercentage(_from + (_to - _from) * time);
}

} // namespace fenmo2d

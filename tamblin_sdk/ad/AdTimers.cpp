/*
 * Files engine timers under one owner pointer and a string key. Arming, pausing and resuming go
 * through current, which binds to the director's present scheduler and retains it; disarm and the
 * queries use the scheduler already bound and do nothing, or answer false, when there is none. The
 * owner pointer serves as an identity and is not dereferenced here.
 */
#include "AdTimers.h"

#include "base/Director.h"
#include "base/Scheduler.h"

namespace ad {

AdTimers::~AdTimers()
{
    disarmAll();
}

void AdTimers::disarmAll()
{
    if (!_scheduler) return;
    _scheduler->unscheduleAllForTarget(const_cast<void*>(_owner));
    _scheduler->release();
    _scheduler = nullptr;
}

fenmo2d::Scheduler* AdTimers::current()
{
    fenmo2d::Scheduler* scheduler = fenmo2d::Director::getInstance()->getScheduler();
    if (scheduler != _scheduler) {
        // A new director (tests start one each): the old one's timers go with it.
        if (_scheduler) {
            // The retain taken earlier keeps the old scheduler valid for this last unscheduling,
            // even if its director is gone.
            _scheduler->unscheduleAllForTarget(const_cast<void*>(_owner));
            _scheduler->release();
        }
        _scheduler = scheduler;
        if (_scheduler) _scheduler->retain();
    }
    return _scheduler;
}

void AdTimers::arm(const std::string& key, float delaySeconds, std::function<void()> callback)
{
    fenmo2d::Scheduler* scheduler = current();
    if (!scheduler) return;
    // Interval 0 with 0 repeats makes the callback run once, after delaySeconds; the lambda drops
    // the elapsed time the scheduler passes.
    scheduler->schedule([callback = std::move(callback)](float) { callback(); }, const_cast<void*>(_owner),
                        0.f, 0, delaySeconds, false, key);
}

void AdTimers::armRepeating(const std::string& key, float intervalSeconds,
                            std::function<void(float)> callback)
{
    fenmo2d::Scheduler* scheduler = current();
    if (!scheduler) return;
    scheduler->schedule(std::move(callback), const_cast<void*>(_owner), intervalSeconds,
                        fenmo2d::Scheduler::REPEAT_FOREVER, 0.f, false, key);
}

void AdTimers::disarm(const std::string& key)
{
    if (_scheduler) _scheduler->unschedule(key, const_cast<void*>(_owner));
}

bool AdTimers::isArmed(const std::string& key) const
{
    return _scheduler && _scheduler->isScheduled(key, const_cast<void*>(_owner));
}

void AdTimers::pauseAll()
{
    if (fenmo2d::Scheduler* scheduler = current()) scheduler->pauseTarget(const_cast<void*>(_owner));
}

void AdTimers::resumeAll()
{
    if (fenmo2d::Scheduler* scheduler = current()) scheduler->resumeTarget(const_cast<void*>(_owner));
}

bool AdTimers::isPaused() const
{
    return _scheduler && _scheduler->isTargetPaused(const_cast<void*>(_owner));
}

} // namespace ad

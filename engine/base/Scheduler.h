#pragma once

#include <chrono>
#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Ref.h"

namespace fenmo2d {

using SchedulerFunc = std::function<void(float)>;

// Timers keyed by string per target. A target is any object (an engine object
// or not); the scheduler never retains or dereferences it.
class Scheduler : public Ref
{
  public:
    static constexpr unsigned int REPEAT_FOREVER = UINT_MAX - 1;
    static constexpr int PRIORITY_SYSTEM = INT_MIN;
    static constexpr int PRIORITY_NON_SYSTEM_MIN = PRIORITY_SYSTEM + 1;
    // Slack, in seconds, for comparing summed frame times with an interval or
    // a duration, so that N frames of d/N reach d on the N-th frame despite
    // rounding. Timed actions use it too.
    static constexpr double TIME_EPSILON = 1e-6;

    Scheduler();
    ~Scheduler() override;

    // Advances every timer by dt seconds (scaled by the time scale).
    void update(float dt);
    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }

    // Arms `key` on `target`: first call after `delay` (or one `interval` when
    // delay is 0), then every `interval`; `repeat` extra calls after the first
    // (REPEAT_FOREVER for no end; 0 means a single call). Arming a key that is
    // pending restarts it with the new values. A timer whose interval is
    // shorter than a frame catches up with several calls in that frame.
    void schedule(const SchedulerFunc& callback, void* target, float interval, unsigned int repeat,
                  float delay, bool paused, const std::string& key);
    void schedule(const SchedulerFunc& callback, void* target, float interval, bool paused,
                  const std::string& key);
    void unschedule(const std::string& key, void* target);
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();
    bool isScheduled(const std::string& key, void* target) const;

    // Per-frame update callbacks, run every frame in priority order (lower first).
    void scheduleUpdate(const SchedulerFunc& callback, void* target, int priority, bool paused);
    void unscheduleUpdate(void* target);

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    // Runs a function on the main thread at the start of the next update;
    // safe to call from any thread.
    void performFunctionInMainThread(std::function<void()> fn);
    // Blocks until a function is queued for the main thread or the time-out
    // passes; true when one is waiting. Lets a headless loop idle without polling.
    bool waitForMainThreadFunctions(std::chrono::milliseconds timeout);

  private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    float _timeScale = 1.f;
};

} // namespace fenmo2d

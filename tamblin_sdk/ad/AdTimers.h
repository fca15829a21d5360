#pragma once

#include <functional>
#include <string>

namespace fenmo2d {
class Scheduler;
}

namespace ad {

// Engine timers of one owner (one-shot unless said otherwise), by key, on the director's scheduler.
// Arming a pending key restarts it with the new delay; a timer that has fired
// no longer counts as pending, also while its callback runs. Every timer is
// disarmed when the owner's timers go. Main thread only.
class AdTimers
{
  public:
    explicit AdTimers(const void* owner) : _owner(owner) {}
    ~AdTimers();
    AdTimers(const AdTimers&) = delete;
    AdTimers& operator=(const AdTimers&) = delete;

    void arm(const std::string& key, float delaySeconds, std::function<void()> callback);
    // A timer that runs every interval until disarmed; the callback receives the interval's seconds.
    void armRepeating(const std::string& key, float intervalSeconds, std::function<void(float)> callback);
    void disarm(const std::string& key);
    // Disarms every timer of the owner and lets go of the scheduler.
    void disarmAll();
    bool isArmed(const std::string& key) const;
    // Holds the owner's timers until resumeAll (the engine's target pause: nothing while none is armed).
    void pauseAll();
    void resumeAll();
    bool isPaused() const;

  private:
    fenmo2d::Scheduler* current();

    const void* _owner;
    fenmo2d::Scheduler* _scheduler = nullptr; // retained while set
};

} // namespace ad

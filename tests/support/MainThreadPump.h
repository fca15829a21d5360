#pragma once

#include <algorithm>
#include <chrono>
#include <functional>

#include "base/Director.h"
#include "base/Scheduler.h"

namespace fenmo2d::test {

// Runs the main-thread queue of the director's scheduler until `done` holds
// or the time-out passes; between runs it waits for something to be queued
// rather than sleeping a fixed time. True when `done` held.
inline bool pumpUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds timeout = std::chrono::milliseconds(20000))
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        Scheduler* scheduler = Director::getInstance()->getScheduler();
        scheduler->update(0.f);
        if (done()) return true;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        scheduler->waitForMainThreadFunctions(std::min(left, std::chrono::milliseconds(100)));
    }
}

// Runs the main-thread queue once (what one frame does with it).
inline void pumpOnce()
{
    Director::getInstance()->getScheduler()->update(0.f);
}

} // namespace fenmo2d::test

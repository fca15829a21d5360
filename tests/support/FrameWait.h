#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "base/Director.h"

namespace fenmo2d::test {

// How long a test waits for what another thread (the texture loader, the
// mixer) makes true: long enough for a loaded CI machine. A wait whose
// condition comes true ends at once, so only a failing test waits this long.
inline constexpr double kPatienceSeconds = 60.0;

// Runs director frames of 1/60 s, with real time passing between them, until
// done() holds or the seconds are up; whether done() holds.
inline bool runFramesUntil(const std::function<bool()>& done, double seconds = kPatienceSeconds)
{
    const auto start = std::chrono::steady_clock::now();
    while (!done()) {
        if (std::chrono::steady_clock::now() - start > std::chrono::duration<double>(seconds)) return done();
        Director::getInstance()->stepFrame(1.f / 60.f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

} // namespace fenmo2d::test

#pragma once

// The one source of time and randomness. Engine and game code read the wall
// clock, processor time, the monotonic clock, local time and random numbers only
// through these functions (never time(), clock(), gettimeofday(), localtime(),
// mktime(), rand() or std::chrono directly), so tests can install fakes and
// control every read. Main thread only.

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

struct timeval;

namespace fenmo2d {

class Clock
{
  public:
    // Longest text formatTime() produces.
    static constexpr size_t kMaxFormattedTime = 256;
    static constexpr long kClocksPerSec = CLOCKS_PER_SEC;

    using WallSource = std::function<double()>;            // seconds since 1970, with fraction
    using ProcessorSource = std::function<std::clock_t()>; // ticks of kClocksPerSec
    using MonotonicSource = std::function<int64_t()>;      // milliseconds from an arbitrary start
    using RandomSource = std::function<int()>;             // values in [0, kEngineRandMax]

    // Wall clock: seconds since 1970 with fraction.
    static double now();
    // Wall clock in whole milliseconds since 1970.
    static int64_t nowMs();
    // Wall clock in whole seconds (fraction cut off), also stored in *out when given.
    static std::time_t time(std::time_t* out = nullptr);
    // gettimeofday() on the wall clock; -1 for a null tv.
    static int getTimeOfDay(struct timeval* tv);

    // Processor time in ticks (clock()).
    static std::clock_t processorClock();
    // Milliseconds on a clock that never goes back.
    static int64_t monotonicMs();

    // Local calendar time of t (localtime()).
    static std::tm localTime(std::time_t t);
    // Inverse of localTime (mktime()): normalises tm in place and returns its time.
    static std::time_t makeTime(std::tm& tm);
    // strftime() of tm; "" (logged) when the text would exceed kMaxFormattedTime.
    static std::string formatTime(const char* format, const std::tm& tm);

    // Fakes for tests; an empty function restores the system source.
    static void setWallClock(WallSource source);
    static void setProcessorClock(ProcessorSource source);
    static void setMonotonicClock(MonotonicSource source);
    static void setRandomSource(RandomSource source);
    // Local time becomes UTC shifted by this many seconds (no daylight saving).
    static void setLocalTimeZone(int utcOffsetSeconds);
    // Back to the system clocks and zone, and the built-in generator seeded with 1.
    static void resetToSystem();
};

// Largest value engineRand() returns.
constexpr int kEngineRandMax = 0x7fffffff;

// rand(): the next value in [0, kEngineRandMax]; the same sequence for the same seed
// on every machine. Unseeded it runs as if seeded with 1.
int engineRand();
// srand(): restarts the built-in generator from seed.
void engineSrand(unsigned int seed);

} // namespace fenmo2d

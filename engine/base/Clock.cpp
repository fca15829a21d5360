/*
 * Serves wall, processor and monotonic time and random numbers, each from an installed source if
 * there is one, otherwise from the system or the built-in generator. Sources, UTC offset and
 * generator state share one ClockState, so resetToSystem() restores everything by assigning a
 * fresh one. The integer wall readings pass through wallMicros() and then floorDiv(), so
 * milliseconds, seconds and timeval divide the same rounded count.
 */
#include "base/Clock.h"

#include <sys/time.h>

#include <chrono>
#include <cmath>
#include <optional>

#include "base/Log.h"

namespace fenmo2d {

namespace {

constexpr uint64_t seedState(unsigned int seed)
{
    return 0x9E3779B97F4A7C15ull ^ seed;
}

struct ClockState
{
    Clock::WallSource wall;
    Clock::ProcessorSource processor;
    Clock::MonotonicSource monotonic;
    Clock::RandomSource random;
    std::optional<int> utcOffset;
    uint64_t randState = seedState(1);
};

ClockState& state()
{
    // Built on first use, so it is ready even for calls made during static initialisation
    // elsewhere.
    static ClockState s;
    return s;
}

// Wall time in whole microseconds, rounded once so every reading agrees.
int64_t wallMicros()
{
    double s = Clock::now();
    // 9.0e12 seconds is 9.0e18 microseconds, just under the int64_t limit of about 9.22e18, so the
    // rounding below cannot overflow.
    if (!std::isfinite(s) || std::fabs(s) > 9.0e12) {
        log("Clock: wall clock reading %g out of range", s);
        return 0;
    }
    return std::llround(s * 1e6);
}

// Plain division truncates towards zero, which would round times before 1970 up: -1500 / 1000 is
// -1, while this gives -2.
int64_t floorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// splitmix64: small, fast and fully specified, so sequences match across machines.
uint64_t nextRandom(uint64_t& x)
{
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

} // namespace

double Clock::now()
{
    if (state().wall) return state().wall();
    auto d = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(d).count();
}

int64_t Clock::nowMs()
{
    return floorDiv(wallMicros(), 1000);
}

std::time_t Clock::time(std::time_t* out)
{
    auto t = static_cast<std::time_t>(floorDiv(wallMicros(), 1000000));
    if (out) *out = t;
    return t;
}

int Clock::getTimeOfDay(struct timeval* tv)
{
    if (!tv) {
        log("Clock: getTimeOfDay with a null timeval");
        return -1;
    }
    int64_t us = wallMicros();
    tv->tv_sec = static_cast<time_t>(floorDiv(us, 1000000));
    // Flooring the seconds keeps this within 0..999999: -1 microsecond becomes tv_sec -1 and
    // tv_usec 999999.
    tv->tv_usec = static_cast<suseconds_t>(us - floorDiv(us, 1000000) * 1000000);
    return 0;
}

std::clock_t Clock::processorClock()
{
    if (state().processor) return state().processor();
    return std::clock();
}

int64_t Clock::monotonicMs()
{
    if (state().monotonic) return state().monotonic();
    auto d = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
}

std::tm Clock::localTime(std::time_t t)
{
    std::tm out{};
    if (state().utcOffset) {
        // Reading the shifted time as UTC yields the local fields: t = 0 with an offset of 3600
        // gives 01:00.
        std::time_t shifted = t + *state().utcOffset;
        if (!gmtime_r(&shifted, &out))
            logWarning("Clock: localTime of %lld failed", static_cast<long long>(t));
        out.tm_gmtoff = *state().utcOffset;
        out.tm_isdst = 0;
    } else if (!localtime_r(&t, &out)) {
        logWarning("Clock: localTime of %lld failed", static_cast<long long>(t));
    }
    return out;
}

std::time_t Clock::makeTime(std::tm& tm)
{
    if (state().utcOffset) {
        std::time_t t = timegm(&tm);
        // Set after timegm(), which normalises tm as UTC and would overwrite these fields.
        tm.tm_gmtoff = *state().utcOffset;
        tm.tm_isdst = 0;
        return t == static_cast<std::time_t>(-1) ? t : t - *state().utcOffset;
    }
    return std::mktime(&tm);
}

std::string Clock::formatTime(const char* format, const std::tm& tm)
{
    if (!format) {
        log("Clock: formatTime with a null format");
        return {};
    }
    // An empty format is answered here, since its zero length would be logged as a failure below.
    if (!*format) return {};
    // The extra byte holds the terminating null that strftime() writes.
    char buf[kMaxFormattedTime + 1];
    size_t n = std::strftime(buf, sizeof buf, format, &tm);
    if (n == 0) {
        // Zero is also the length of a format that yields nothing (e.g. "%p" in some locales).
        logWarning("Clock: formatTime(\"%s\") gave nothing or more than %zu characters", format,
                   kMaxFormattedTime);
        return {};
    }
    return std::string(buf, n);
}

void Clock::setWallClock(WallSource source)
{
    state().wall = std::move(source);
}

void Clock::setProcessorClock(ProcessorSource source)
{
    state().processor = std::move(source);
}

void Clock::setMonotonicClock(MonotonicSource source)
{
    state().monotonic = std::move(source);
}

void Clock::setRandomSource(RandomSource source)
{
    state().random = std::move(source);
}

void Clock::setLocalTimeZone(int utcOffsetSeconds)
{
    state().utcOffset = utcOffsetSeconds;
}

void Clock::resetToSystem()
{
    state() = ClockState{};
}

int engineRand()
{
    if (state().random) {
        int v = state().random();
        // Forces an installed source into the promised range; -5 becomes 0.
        return v < 0 ? 0 : (v > kEngineRandMax ? kEngineRandMax : v);
    }
    // Dropping 33 of 64 bits leaves the top 31, exactly 0..0x7fffffff, so the cast is never
    // negative.
    return static_cast<int>(nextRandom(state().randState) >> 33);
}

void engineSrand(unsigned int seed)
{
    // Has no effect on the numbers returned while a random source is installed, as engineRand()
    // then skips this state.
    state().randState = seedState(seed);
}

} // namespace fenmo2d

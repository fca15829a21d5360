/*
 * Checks the engine's replaceable time and random sources. A test installs a function as wall,
 * processor, monotonic or random source and then reads it back through the Clock calls or
 * engineRand. Sources, time zone and seed are process-wide state, so the fixture resets the clock
 * before and after each test. Calendar functions are checked by round trips between seconds,
 * broken-down time and text.
 */
#include <gtest/gtest.h>

#include <sys/time.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "base/Clock.h"
#include "base/Log.h"

using namespace fenmo2d;

namespace {

class ClockTest : public ::testing::Test, protected fenmo2d::test::LogCapture
{
  protected:
    void SetUp() override { Clock::resetToSystem(); }
    void TearDown() override { Clock::resetToSystem(); }
};

TEST_F(ClockTest, FakeWallClockDrivesEveryWallReading)
{
    struct Case
    {
        double seconds;
        int64_t ms;
        std::time_t whole;
        long usec;
    };
    // The third row rounds 1.5 microseconds up to 2, while its millisecond reading is 0. In the
    // last row -1.5 becomes second -2 plus 500000 microseconds, as the microsecond part may not be
    // negative.
    const Case cases[] = {
        {1700000000.123, 1700000000123, 1700000000, 123000},
        {1700000000.0, 1700000000000, 1700000000, 0},
        {0.0000015, 0, 0, 2},
        // Before 1970 the whole-second and millisecond readings round down, as gettimeofday does.
        {-1.5, -1500, -2, 500000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        Clock::setWallClock([&] { return c.seconds; });
        EXPECT_DOUBLE_EQ(Clock::now(), c.seconds);
        EXPECT_EQ(Clock::nowMs(), c.ms);
        // The result is both returned and stored through the pointer, so the two are compared
        // separately.
        std::time_t out = 0;
        EXPECT_EQ(Clock::time(&out), c.whole);
        EXPECT_EQ(out, c.whole);
        timeval tv{};
        EXPECT_EQ(Clock::getTimeOfDay(&tv), 0);
        EXPECT_EQ(tv.tv_sec, c.whole);
        EXPECT_EQ(tv.tv_usec, c.usec);
    }
    EXPECT_EQ(Clock::getTimeOfDay(nullptr), -1);

    // NaN has no whole second to convert, so the reading falls back to 0.
    Clock::setWallClock([] { return std::nan(""); });
    EXPECT_EQ(Clock::time(), 0);
    EXPECT_FALSE(lines.empty());
}

TEST_F(ClockTest, ProcessorAndMonotonicFakes)
{
    std::clock_t ticks = 3 * Clock::kClocksPerSec;
    int64_t ms = 1000;
    // The fakes capture their variables by reference, so a test moves time forward by changing the
    // local, without installing a new function.
    Clock::setProcessorClock([&] { return ticks; });
    Clock::setMonotonicClock([&] { return ms; });
    EXPECT_EQ(Clock::processorClock() / Clock::kClocksPerSec, 3);
    ticks += Clock::kClocksPerSec / 2;
    // The cast comes before the division; integer division would turn 3.5 seconds into 3.
    EXPECT_DOUBLE_EQ(static_cast<double>(Clock::processorClock()) / Clock::kClocksPerSec, 3.5);
    EXPECT_EQ(Clock::monotonicMs(), 1000);
    ms += 16;
    EXPECT_EQ(Clock::monotonicMs(), 1016);
}

TEST_F(ClockTest, ResetRestoresSystemClocks)
{
    Clock::setWallClock([] { return 5.0; });
    Clock::setMonotonicClock([] { return int64_t{7}; });
    Clock::resetToSystem();
    double system =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    // The fake read 5 seconds after 1970, so closeness to the real clock proves it is gone. The
    // wide tolerance allows for a slow machine between the two readings.
    EXPECT_NEAR(Clock::now(), system, 5.0);
    int64_t a = Clock::monotonicMs();
    // Two quick readings may fall in the same millisecond, so equality is allowed.
    EXPECT_GE(Clock::monotonicMs(), a);
}

TEST_F(ClockTest, LocalTimeReadsTheFakeClockAndZone)
{
    // 1700000000 is 2023-11-14 22:13:20 UTC.
    struct Case
    {
        int offset;
        const char* formatted;
        int wday;
        int yday;
    };
    // Offsets are seconds east of UTC. Eight hours on from 22:13:20 is 06:13:20 the next day,
    // which also moves weekday and day of year; the latter counts from 0, so 14 November is 317.
    const Case cases[] = {
        {0, "2023-11-14 22:13:20", 2, 317},
        {8 * 3600, "2023-11-15 06:13:20", 3, 318},
        {-5 * 3600, "2023-11-14 17:13:20", 2, 317},
        {5 * 3600 + 1800, "2023-11-15 03:43:20", 3, 318},
    };
    Clock::setWallClock([] { return 1700000000.75; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formatted);
        Clock::setLocalTimeZone(c.offset);
        std::tm lt = Clock::localTime(Clock::time());
        EXPECT_EQ(Clock::formatTime("%Y-%m-%d %X", lt), c.formatted);
        EXPECT_EQ(lt.tm_wday, c.wday);
        EXPECT_EQ(lt.tm_yday, c.yday);
        // makeTime reads the fields in the same zone that localTime used, so the round trip
        // returns the original second; the .75 was dropped by time().
        EXPECT_EQ(Clock::makeTime(lt), 1700000000);

        // Local midnight of the same day, as day counters compute it.
        std::tm midnight = lt;
        midnight.tm_hour = midnight.tm_min = midnight.tm_sec = 0;
        std::time_t m = Clock::makeTime(midnight);
        // With offset 0 the difference is 22 * 3600 + 13 * 60 + 20 = 80000 seconds.
        EXPECT_EQ(1700000000 - m, lt.tm_hour * 3600 + lt.tm_min * 60 + lt.tm_sec);
        EXPECT_EQ(Clock::formatTime("%H:%M:%S", Clock::localTime(m)), "00:00:00");
    }
}

TEST_F(ClockTest, MakeTimeNormalisesFields)
{
    Clock::setLocalTimeZone(3600);
    std::tm tm{};
    tm.tm_year = 2023 - 1900;
    tm.tm_mon = 10; // November
    tm.tm_mday = 32;
    tm.tm_hour = 25;
    // Fields out of range carry over and are written back into tm: 32 November is 2 December, and
    // hour 25 adds a day and leaves 1, giving 3 December 01:00.
    std::time_t t = Clock::makeTime(tm);
    EXPECT_EQ(tm.tm_mon, 11);
    EXPECT_EQ(tm.tm_mday, 3);
    EXPECT_EQ(tm.tm_hour, 1);
    EXPECT_EQ(Clock::formatTime("%Y-%m-%d %H", Clock::localTime(t)), "2023-12-03 01");
}

TEST_F(ClockTest, FormatTimeRejectsNullAndOverlongText)
{
    std::tm tm = Clock::localTime(0);
    EXPECT_EQ(Clock::formatTime(nullptr, tm), "");
    EXPECT_EQ(Clock::formatTime("", tm), "");
    // The four characters left free are just filled by the year, so the first text reaches the
    // limit exactly and is accepted. A second year goes four past it and yields an empty string
    // with one logged line.
    std::string fits(Clock::kMaxFormattedTime - 4, 'y');
    EXPECT_EQ(Clock::formatTime((fits + "%Y").c_str(), tm).size(), Clock::kMaxFormattedTime);
    lines.clear();
    EXPECT_EQ(Clock::formatTime((fits + "%Y%Y").c_str(), tm), "");
    EXPECT_EQ(lines.size(), 1u);
}

TEST_F(ClockTest, RandomIsDeterministicForASeed)
{
    auto draw = [](int n) {
        std::vector<int> v;
        for (int i = 0; i < n; ++i)
            v.push_back(engineRand());
        return v;
    };
    engineSrand(12345);
    std::vector<int> a = draw(100);
    // Seeding again restarts the sequence from its beginning, whatever was drawn before.
    engineSrand(12345);
    EXPECT_EQ(draw(100), a);
    engineSrand(12346);
    EXPECT_NE(draw(100), a);
    for (int v : a) {
        EXPECT_GE(v, 0);
        EXPECT_LE(v, kEngineRandMax);
    }
    // Fixed values: the sequence must not change between builds or machines.
    engineSrand(12345);
    EXPECT_EQ(draw(3), (std::vector<int>{1505141694, 142363293, 596179684}));

    // Unseeded (after a reset) is the same as seed 1.
    Clock::resetToSystem();
    std::vector<int> unseeded = draw(5);
    engineSrand(1);
    EXPECT_EQ(draw(5), unseeded);
}

TEST_F(ClockTest, FakeRandomSourceIsClampedToRange)
{
    std::vector<int> script = {5, -3, kEngineRandMax, 0};
    size_t next = 0;
    // Draws walk through the script and wrap round at its end. The -3 is raised to 0 by
    // engineRand, not by the script.
    Clock::setRandomSource([&] { return script[next++ % script.size()]; });
    std::vector<int> got;
    for (size_t i = 0; i < script.size(); ++i)
        got.push_back(engineRand());
    EXPECT_EQ(got, (std::vector<int>{5, 0, kEngineRandMax, 0}));
    // Null brings back the built-in generator. Were the script still active, the two draws below
    // would be 5 and 0, and reseeding would not make them equal.
    Clock::setRandomSource(nullptr);
    engineSrand(7);
    int first = engineRand();
    engineSrand(7);
    EXPECT_EQ(engineRand(), first);
}

} // namespace

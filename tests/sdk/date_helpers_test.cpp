#include <gtest/gtest.h>

#include <chrono>

#include "LogCapture.h"
#include "TamblinClass/Tool/DateHelpers.h"
#include "base/Clock.h"

namespace {

using namespace std::chrono;

// The second method: the standard library's proleptic Gregorian calendar.
int chronoDays(int y, unsigned m, unsigned d)
{
    return static_cast<int>(
        (sys_days{year{y} / month{m} / day{d}} - sys_days{year{1900} / January / 1}).count());
}

class DateHelpersTest : public ::testing::Test
{
  protected:
    void TearDown() override { fenmo2d::Clock::resetToSystem(); }
    fenmo2d::test::LogCapture logs;
};

TEST_F(DateHelpersTest, YearAndMonthLengthsAgreeWithTheCalendar)
{
    EXPECT_EQ(daysInYear(1900), 365);
    EXPECT_EQ(daysInYear(2000), 366);
    for (int y = 1896; y <= 2404; ++y) {
        EXPECT_EQ(daysInYear(y), chronoDays(y + 1, 1, 1) - chronoDays(y, 1, 1)) << y;
        for (unsigned m = 1; m <= 12; ++m) {
            const unsigned last =
                static_cast<unsigned>(year_month_day_last{year{y} / month{m} / last_spec{}}.day());
            EXPECT_EQ(daysInMonth(y, static_cast<int>(m)), static_cast<int>(last)) << y << "-" << m;
        }
    }
    // Values outside 1 to 12 count 30 days.
    for (int m : {0, 13, -1, 99})
        EXPECT_EQ(daysInMonth(2024, m), 30) << m;
}

TEST_F(DateHelpersTest, DaysToTheFirstOfAMonthCountFromJanuary1900)
{
    for (int y = 1900; y <= 2200; ++y) {
        EXPECT_EQ(daysTo19000101(y, 0), chronoDays(y, 1, 1)) << y;
        for (unsigned m = 1; m <= 12; ++m)
            EXPECT_EQ(daysTo19000101(y, static_cast<int>(m)), chronoDays(y, m, 1)) << y << "-" << m;
    }
    EXPECT_EQ(daysTo19000101(2000, 0), 36524);
    EXPECT_EQ(daysTo19000101(2024, 3), 45350);
    // Month 13 counts all twelve months; 14 one more month of 30 days.
    EXPECT_EQ(daysTo19000101(2023, 13), chronoDays(2024, 1, 1));
    EXPECT_EQ(daysTo19000101(2023, 14), chronoDays(2024, 1, 1) + 30);
    // A year before 1900 counts only its months.
    EXPECT_EQ(daysTo19000101(1899, 3), 31 + 28);
}

TEST_F(DateHelpersTest, LocalDayNumbersFollowTheFixedTimeZone)
{
    // Seconds since 1970 of a UTC date and time.
    auto utc = [](int y, unsigned m, unsigned d, int hour, int minute) {
        return static_cast<int64_t>(
            duration_cast<seconds>(sys_days{year{y} / month{m} / day{d}}.time_since_epoch()).count() +
            hour * 3600 + minute * 60);
    };
    struct Case
    {
        int zone; // seconds east of UTC
        int64_t moment;
        int day;
    };
    const Case cases[] = {
        // Noon of 1 March 2024 in local time, in zones around the world.
        {0, utc(2024, 3, 1, 12, 0), 45350},
        {14 * 3600, utc(2024, 3, 1, 12, 0) - 14 * 3600, 45350},
        {-12 * 3600, utc(2024, 3, 1, 12, 0) + 12 * 3600, 45350},
        {19800, utc(2024, 3, 1, 12, 0) - 19800, 45350},
        // Local midnight of 1 January 2000, and the second before it.
        {0, utc(2000, 1, 1, 0, 0), 36524},
        {0, utc(2000, 1, 1, 0, 0) - 1, 36523},
        {3600, utc(1999, 12, 31, 23, 0), 36524},
        {3600, utc(1999, 12, 31, 22, 59), 36523},
        {-3600, utc(2000, 1, 1, 0, 30), 36523},
        // 29 February and the last day of a leap year.
        {0, utc(2024, 2, 29, 23, 59), 45349},
        {0, utc(2024, 12, 31, 12, 0), chronoDays(2024, 12, 31)},
        {0, 0, chronoDays(1970, 1, 1)},
    };
    for (const auto& c : cases) {
        fenmo2d::Clock::setLocalTimeZone(c.zone);
        EXPECT_EQ(localDayTo19000101(c.moment), c.day) << c.zone << " " << c.moment;
        fenmo2d::Clock::setWallClock([m = c.moment] { return static_cast<double>(m) + 0.75; });
        EXPECT_EQ(todayTo19000101(), c.day) << c.zone << " " << c.moment;
    }
}

} // namespace

#include "DateHelpers.h"

#include "base/Clock.h"

namespace {

bool isLeapYear(int64_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Leap years in 1 to year (year >= 0).
int64_t leapYearsThrough(int64_t year)
{
    return year / 4 - year / 100 + year / 400;
}

} // namespace

int daysInYear(int year)
{
    return isLeapYear(year) ? 366 : 365;
}

int daysInMonth(int year, int month)
{
    switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
        return 31;
    case 2:
        return isLeapYear(year) ? 29 : 28;
    default:
        return 30;
    }
}

int daysTo19000101(int year, int month)
{
    int64_t days = 0;
    if (year > 1900) {
        const int64_t whole = static_cast<int64_t>(year) - 1900;
        days = whole * 365 + leapYearsThrough(year - 1) - leapYearsThrough(1899);
    }
    for (int m = 1; m < month && m <= 12; ++m)
        days += daysInMonth(year, m);
    // Month values past 12 count 30 days each, as daysInMonth reads them.
    if (month > 13) days += static_cast<int64_t>(month - 13) * 30;
    return static_cast<int>(days);
}

int todayTo19000101()
{
    return localDayTo19000101(fenmo2d::Clock::time());
}

int localDayTo19000101(int64_t seconds)
{
    const std::tm local = fenmo2d::Clock::localTime(static_cast<std::time_t>(seconds));
    return daysTo19000101(local.tm_year + 1900, 0) + local.tm_yday;
}

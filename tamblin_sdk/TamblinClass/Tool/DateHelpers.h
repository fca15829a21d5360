#pragma once

#include <cstdint>

// Calendar helpers counting days since 1 January 1900 (day 0) in local time,
// on the engine's clock and time zone.

// 366 for leap years (divisible by 4 and not by 100, or by 400), else 365.
int daysInYear(int year);
// 31, 30 or 28/29 for months 1 to 12; 30 for any other month value.
int daysInMonth(int year, int month);
// Days of the years 1900 to year - 1 plus the months 1 to month - 1 of that
// year; a month of 0 or 1 counts no months. Years before 1900 count no years.
int daysTo19000101(int year, int month);
// The local day number of now.
int todayTo19000101();
// The local day number of a moment (seconds since 1970).
int localDayTo19000101(int64_t seconds);

#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Conversions of outside numbers (JSON values, scaled prices) that never leave
// the target's range: truncated toward zero and held to it, 0 for NaN.
inline int clampToInt(double value)
{
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

inline long long clampToInt64(double value)
{
    if (std::isnan(value)) return 0;
    // 2^63 is exact in double; every double below it converts.
    if (value >= 9223372036854775808.0) return std::numeric_limits<long long>::max();
    if (value < -9223372036854775808.0) return std::numeric_limits<long long>::min();
    return static_cast<long long>(value);
}

// A double narrowed to float; past the float range it becomes infinite, as IEEE rounding gives.
inline float narrowToFloat(double value)
{
    if (value > static_cast<double>(std::numeric_limits<float>::max())) return std::numeric_limits<float>::infinity();
    if (value < -static_cast<double>(std::numeric_limits<float>::max()))
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

// value += n, held to the int range (stored counters come from outside and may sit at a limit).
inline void addClamped(int& value, long long n)
{
    const long long sum = static_cast<long long>(value) + n;
    value = sum > std::numeric_limits<int>::max()   ? std::numeric_limits<int>::max()
            : sum < std::numeric_limits<int>::min() ? std::numeric_limits<int>::min()
                                                    : static_cast<int>(sum);
}

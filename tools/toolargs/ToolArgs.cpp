/*
 * Parses digits by hand and builds level ranges on top of that, writing results only once the
 * whole text is accepted.
 */
#include "ToolArgs.h"

#include <cstring>
#include <string>

namespace toolargs {

bool parseNumber(const char* text, long long max, long long* out)
{
    // The first-digit test also refuses empty text, which the loop would otherwise accept as 0.
    if (!text || *text < '0' || *text > '9' || max < 0) return false;
    long long v = 0;
    for (const char* c = text; *c; ++c) {
        if (*c < '0' || *c > '9') return false;
        const int digit = *c - '0';
        if (v > (max - digit) / 10) return false;
        v = v * 10 + digit;
    }
    *out = v;
    return true;
}

bool parseLevelRange(const char* text, int maxLevel, int* first, int* last)
{
    if (!text) return false;
    // Splits at the first dash, so "1-2-3" fails on "2-3".
    const char* dash = std::strchr(text, '-');
    long long a = 0, b = 0;
    if (!dash) {
        if (!parseNumber(text, maxLevel, &a)) return false;
        b = a;
    } else if (!parseNumber(std::string(text, dash).c_str(), maxLevel, &a) ||
               !parseNumber(dash + 1, maxLevel, &b)) {
        return false;
    }
    if (a < 1 || a > b) return false;
    *first = static_cast<int>(a);
    *last = static_cast<int>(b);
    return true;
}

} // namespace toolargs

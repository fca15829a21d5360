#include "OrvUtil.h"

#include <cstdint>

#include "base/Clock.h"

int OrvUtil::randomInt(int lo, int hi)
{
    if (hi < lo) return 0;
    // The span is taken in 64 bits: hi - lo + 1 overflows int for wide ranges.
    const int64_t span = static_cast<int64_t>(hi) - lo + 1;
    return static_cast<int>(lo + fenmo2d::engineRand() % span);
}

#include "OrvUtil.h"

#include <cstdint>

#include "base/Clock.h"

// The engine's generator is the one behind the engine's rand(): a test may also
// replace it with a source of its own (fenmo2d::Clock::setRandomSource).
int OrvUtil::rand()
{
    return fenmo2d::engineRand();
}

void OrvUtil::seedRandom(unsigned int seed)
{
    fenmo2d::engineSrand(seed);
}

int OrvUtil::randomInt(int lo, int hi)
{
    if (hi < lo) return 0;
    // The span is taken in 64 bits: hi - lo + 1 overflows int for wide ranges.
    const int64_t span = static_cast<int64_t>(hi) - lo + 1;
    return static_cast<int>(lo + rand() % span);
}

#pragma once

// Written by scripts/calibrate_levels.sh: each level's limit and goal counts as
// measured play calibrated them (see LevelTune in LevelPlan.h), sorted by level.

#include "LevelPlan.h"

namespace levelgen {

inline constexpr LevelTune kLevelTuning[] = {
    {1, 0, 100},
};

} // namespace levelgen

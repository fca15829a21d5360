#pragma once

// Makes the game's levels from the plan in LevelPlan.h: one level from its
// number and its set, the same on every run and every machine.

#include "CtlLevelData.h"
#include "LevelPlan.h"

namespace levelgen {

// The difficulty of a level, 0 (gentlest) to 1.
double difficultyOf(int level, const SetPlan& set);

// The level, complete: board, pieces, spawn rules, goals, limit and stars.
s_level_data generateLevel(int level, const SetPlan& set);

} // namespace levelgen

#pragma once

// Makes the game's levels from the plan in LevelPlan.h: one level from its
// number and its set, the same on every run and every machine.

#include <string>

#include "CtlLevelData.h"
#include "LevelPlan.h"

namespace levelgen {

// The chapter a level's board shapes come from: its feature's first level, or the first
// level of its stretch of mixed levels.
int chapterKey(int level);

// The difficulty of a level, 0 (gentlest) to 1.
double difficultyOf(int level, const SetPlan& set);

// What the plan made of a level, for tuning: its difficulty, the moves its
// goals are estimated to need and the features it draws on.
struct LevelNotes
{
    double difficulty = 0.0;
    double expectedMoves = 0.0;
    int plannedLimit = 0; // the moves (or seconds) its estimate and slack give, before the limits
    std::string features;
};

// The level, complete: board, pieces, spawn rules, goals, limit and stars.
// `fixedLimit` above 0 replaces the move (or second) limit, to measure how
// many the play needs.
s_level_data generateLevel(int level, const SetPlan& set, LevelNotes* notes = nullptr, int fixedLimit = 0);

} // namespace levelgen

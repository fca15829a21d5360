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

// The share of its plays the goal-aware player should win on a level (kTarget).
double targetShare(int level);

// The level's calibration from LevelTuning.h, or {level, 0, 100} (the plan as it is)
// where the table has none and on the levels a set redesigns.
LevelTune tuningOf(int level, const SetPlan& set);

// What the plan made of a level, for tuning: its difficulty, the moves its
// goals are estimated to need and the features it draws on.
struct LevelNotes
{
    double difficulty = 0.0;
    double expectedMoves = 0.0;
    int plannedLimit = 0; // the moves (or seconds) its estimate and slack give, before the limits
    int lowLimit = 0;     // the range of limits the plan allows the level
    int highLimit = 0;
    std::string features;
};

// The level, complete: board, pieces, spawn rules, goals, limit and stars.
// `fixedLimit` above 0 replaces the move (or second) limit, to measure how
// many the play needs; `tune` replaces the level's calibration (null: the table's).
s_level_data generateLevel(int level, const SetPlan& set, LevelNotes* notes = nullptr, int fixedLimit = 0,
                           const LevelTune* tune = nullptr);

} // namespace levelgen

#pragma once

// Whether a level can be played as the board expects it: cells that exist,
// spawn cells at the top of their columns, every cell fed by falling or a
// portal, rule groups defined for every name used, and goals that the level's
// pieces and tiles can meet.

#include <string>
#include <vector>

#include "CtlLevelData.h"

namespace levelc {

// Whether a piece word is one that stays in its cell for the whole level (toaster, doughnut or
// egg maker, machine ice eater): nothing falls past it.
bool isPermanent(unsigned int word);

// Every problem found, one sentence each; empty when the level is sound.
std::vector<std::string> checkLevel(const s_level_data& level);

} // namespace levelc

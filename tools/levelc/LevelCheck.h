#pragma once

// Whether a level can be played as the board expects it: cells that exist,
// spawn cells at the top of their columns, every cell fed by falling or a
// portal, rule groups defined for every name used, and goals that the level's
// pieces and tiles can meet.

#include <string>
#include <vector>

#include "CtlLevelData.h"

namespace levelc {

// Every problem found, one sentence each; empty when the level is sound.
std::vector<std::string> checkLevel(const s_level_data& level);

} // namespace levelc

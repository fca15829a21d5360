#pragma once

// What fills the cells of the board: the live count of normal candies per
// colour on the board, and the draw of a random starting cell's piece from its
// rule group. Process-wide; reset by init() when the board enters. Main thread only.

#include <array>

#include "CandyKinds.h"

struct s_rule_grp_cfg;
class GameCandy;

class CtlSpawnRate
{
  public:
    // Colour numbers counted: 0 to 6.
    static constexpr int kColourSlots = 7;

    static CtlSpawnRate* getInstance();

    // Level start: every count 0, counting on.
    void init();
    void exit() {}

    // A normal candy of the colour was created: its count grows while counting is on.
    void incNorColor(CANDY_COLOR colour);
    // A normal candy of the colour left the board: its count drops while counting
    // is on; a count already at 0 stays there (logged).
    void decNorColor(CANDY_COLOR colour);
    // Normal candies of the colour on the board (0 for a colour outside 0 to 6).
    int getNorColorNum(CANDY_COLOR colour) const;

    // The piece of a random starting cell: one description of the named rule
    // group, drawn by weight (a random integer in 1 to the weights' sum; the
    // first description whose running sum reaches it), created at the cell
    // and recorded. Null (logged) when the level has no such group or its
    // weights sum to 0 or less.
    GameCandy* spawnInitCandy(const s_rule_grp_cfg& config);

  private:
    CtlSpawnRate() = default;
    static bool countable(CANDY_COLOR colour) { return colour >= 0 && colour < kColourSlots; }

    bool _counting = false;
    std::array<int, kColourSlots> _colourCount{};
};

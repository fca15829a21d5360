#pragma once

// Which groups the player could tap now: every group of pieces one tap would
// crush, largest first, found by a flood fill over side neighbours. The board
// asks it when it enters (to restyle the candies of big groups with the look
// of the special they would leave) and while it deals its starting pieces
// (whether a tap exists at all). Process-wide; reset by init() when the board
// enters. Main thread only.

#include <vector>

#include "math/Vec2.h"

class GameCandy;

class CtlCandyIdel
{
  public:
    static CtlCandyIdel* getInstance();

    // Every list and flag cleared.
    void init();
    void exit() {}

    // Runs the search (skipFalling leaves out pieces still in their first drop
    // step), sorts the groups largest first and, with restyle, shows on every
    // piece the look of the special its group would leave. Returns true.
    bool checkHaveEffectiveCandyExchangeOrder(bool skipFalling, bool restyle);
    // Whether the player has a tap: a group of 2 or more, or a lone special
    // (whose group is then moved to the front for the hint).
    bool checkHaveEffectiveCandyExchange();
    // The piece stands in a cell of a group found so far or of the group being filled.
    bool candyInArray(GameCandy* piece) const;
    // The special a group of that size leaves: 10+ colour bomb, 7-9 bomb,
    // 6 vertical stripe, 5 horizontal stripe, else a normal candy.
    static int swapType(int size);

    // The search-valid flag: a cleared one makes the next search run again.
    void setCandyTipFlag(bool valid) { _searchValid = valid; }
    bool getCandyTipFlag() const { return _searchValid; }

    // The groups of the last search, each a list of cells.
    const std::vector<std::vector<fenmo2d::Vec2>>& getGroups() const { return _groups; }

  private:
    CtlCandyIdel() = default;

    void calcCandyMerge(bool skipFalling);
    // Fills _currentGroup from the piece at the cell.
    void checkEffectivePos(const fenmo2d::Vec2& cell, bool skipFalling);
    // Visits the piece's side neighbours: left, up, right, down.
    void traversalKilledCandy(GameCandy* piece, bool skipFalling);
    void pushKilledCandy(const fenmo2d::Vec2& cell, int colour, bool skipFalling);
    void changeCandyByTip();

    bool _searchValid = false;
    std::vector<std::vector<fenmo2d::Vec2>> _groups;
    std::vector<GameCandy*> _queue;    // pieces still to expand (not owned)
    std::vector<GameCandy*> _expanded; // pieces expanded (not owned)
    std::vector<fenmo2d::Vec2> _currentGroup;
    GameCandy* _seed = nullptr;
    int _groupCounter = 1;
};

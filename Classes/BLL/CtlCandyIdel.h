#pragma once

// Which groups the player could tap now: every group of pieces one tap would
// crush, largest first, found by a flood fill over side neighbours. The answer
// decides whether a tap exists at all (else the board is reshuffled), gives
// every candy of a group the look of the special its group would leave, and
// is what the idle hint shows 3 s after it is armed. It also holds the line
// test the reshuffle uses not to deal three equal pieces in a row. Its timers
// run on the board node (game::_ctlTileMap). Process-wide; reset by init()
// when the board enters, hint stopped by exit() when it leaves. Main thread only.

#include <array>
#include <span>
#include <vector>

#include "CtlLevelData.h"
#include "math/Vec2.h"

class GameCandy;

// The six directions of the line test: the two cells of each direction.
enum MERGE_CHECK_DIR : int
{
    MERGE_CHECK_DIR_UP = 0,         // the two cells above
    MERGE_CHECK_DIR_DOWN = 1,       // the two cells below
    MERGE_CHECK_DIR_LEFT = 2,       // the two cells to the left
    MERGE_CHECK_DIR_RIGHT = 3,      // the two cells to the right
    MERGE_CHECK_DIR_LEFT_RIGHT = 4, // the cell left and the cell right
    MERGE_CHECK_DIR_UP_DOWN = 5,    // the cell above and the cell below
};

// One direction's line test: two equal pieces there (same colour and merge type).
struct s_forbidden
{
    bool valid = false;
    int color = 0;
    int mergeType = 0;
};

class CtlCandyIdel
{
  public:
    static constexpr const char* kTipKey = "SCHEDULE_KEY_CANDY_IDEL_TIP";
    static constexpr const char* kTipStepKey = "SCHEDULE_KEY_CANDY_IDEL_TIPSTEP";
    static constexpr const char* kIdleAnimKey = "SCHEDULE_KEY_SPE_CANDY_ANIM";
    static constexpr const char* kTipSound = "sound_game_moveTip.mp3";
    // Seconds from arming the hint to showing it.
    static constexpr float kTipDelay = 3.f;

    static CtlCandyIdel* getInstance();

    // Every list and flag cleared.
    void init();
    // The hint stopped (stopTip).
    void exit();

    // Runs the search (skipFalling leaves out pieces still in their first drop
    // step), sorts the groups largest first and, with restyle, shows on every
    // piece the look of the special its group would leave. Returns true.
    bool checkHaveEffectiveCandyExchangeOrder(bool skipFalling, bool restyle);
    // Whether the player has a tap: a group of 2 or more, or a lone unlocked
    // special (whose cell is then swapped to the front for the hint).
    bool checkHaveEffectiveCandyExchange();
    // The piece stands in a cell of a group found so far or of the group being filled.
    bool candyInArray(GameCandy* piece) const;
    // The special a group of that size leaves: 10+ colour bomb, 7-9 bomb,
    // 6 vertical stripe, 5 horizontal stripe, else a normal candy.
    static int swapType(int size);

    // The search-valid flag: the last search may be reused while
    // game::_inputForbiddenDisable is off; the turn loop, the drop and the
    // reshuffle clear it when the board has changed.
    void setCandyTipFlag(bool valid) { _searchValid = valid; }
    bool getCandyTipFlag() const { return _searchValid; }

    // Arms the hint: after kTipDelay the first group's candies rock under a
    // moving light and kTipSound plays. Arming again restarts the wait.
    void scheduleTip();
    // Disarms the hint and ends every hint animation on the board.
    void stopTip();
    // Disarms the hint; animations already running go on.
    void stopTipScheduleAndFlag();
    bool isTipArmed() const { return _tipArmed; }
    // The cells the running hint animates (empty when none runs).
    const std::vector<fenmo2d::Vec2>& getTipCells() const { return _tipCells; }

    // The line test of one direction at the cell: the two cells' pieces both
    // exist, the first has a merge type, and they share merge type and colour.
    s_forbidden getForbiddenInfoByDir(const fenmo2d::Vec2& cell, MERGE_CHECK_DIR dir) const;
    // The valid results at the cell, in the order up, down, up-down, left, right, left-right.
    std::vector<s_forbidden> getForbiddenInfos(const fenmo2d::Vec2& cell) const;
    // The index of the first piece that would not make three equal pieces in
    // a line at the cell (0 when no line threatens); -1 (logged) when every piece would.
    int calcPosMathCandy(const std::vector<GameCandy*>& pieces, const fenmo2d::Vec2& cell) const;

    // The groups of the last search, each a list of cells; after sorting, largest first.
    std::span<const std::vector<fenmo2d::Vec2>> getGroups() const { return {_groups.data(), _groupCount}; }

  private:
    CtlCandyIdel() = default;

    void calcCandyMerge(bool skipFalling);
    // Fills the next group from a crushable seed standing in the cell (slot).
    void checkEffectivePos(GameCandy* seed, const fenmo2d::Vec2& cell, int slot, bool skipFalling);
    // Visits the side neighbours on the board of the cell (slot) of an expanded piece: left, up, right, down.
    void traversalKilledCandy(int slot, int colour);
    // Adds the piece of the cell (column x, row y) to the group being filled when it belongs there.
    void pushKilledCandy(int x, int y, int colour);
    void appendToCurrentGroup(const fenmo2d::Vec2& cell, int slot);
    // Largest first; groups of one size keep the order they were found in.
    void sortGroups();
    void changeCandyByTip();
    // The scheduled end of the hint's wait.
    void startTip();
    // Ends the hint animation of every hinted kind on the board; empties the hint cells.
    void stopAnimation();

    bool _searchValid = false;
    std::vector<fenmo2d::Vec2> _tipCells;
    // The groups found are the first _groupCount lists; the lists after them
    // keep their storage for the next search, so that a search on a settled
    // board allocates nothing. The group being filled is _groups[_groupCount] (_current).
    std::vector<std::vector<fenmo2d::Vec2>> _groups;
    size_t _groupCount = 0;
    std::vector<fenmo2d::Vec2>* _current = nullptr;
    // The cells of the group's pieces to expand, from _queueHead on; those
    // before it are expanded.
    std::vector<int> _queue;
    size_t _queueHead = 0;
    GameCandy* _seed = nullptr;
    int _groupCounter = 1;
    // What the fill asks of the seed at every neighbour, asked once per group.
    bool _seedSpecial = false;
    bool _seedLock = false;
    bool _skipFalling = false; // skip pieces in their first drop step
    bool _tipArmed = false;

    // Cells that stand in a group of this search or the one being filled:
    // candyInArray's answer in one look-up.
    std::array<bool, kLevelCells> _inGroup{};
    // The sort's buffer, kept like the groups' lists.
    std::vector<std::vector<fenmo2d::Vec2>> _sorted;
};

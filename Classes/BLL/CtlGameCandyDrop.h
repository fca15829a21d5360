#pragma once

// The gravity and refill pass. After a crush it moves every piece that can
// fall straight down as far as it can (through portals whose entry is blocked
// below), lets the pieces above each mover follow, fills the spawn cells from
// the spawn rates until their columns are full, and repeats until nothing
// moves. The planning works on the board's cells, one phase per scheduler
// tick on the board node; then the pieces' moves start on screen, each
// counted in and out of the moving count once, and "EVENT_CANDY_DROP_END" is
// dispatched when nothing moved or when the last moving piece has landed:
// once per settled cascade. Process-wide; init() when the board enters.
// Main thread only.

#include <array>
#include <vector>

#include "CtlLevelData.h"
#include "math/Vec2.h"

class GameCandy;

class CtlGameCandyDrop
{
  public:
    static constexpr const char* kEventDropEnd = "EVENT_CANDY_DROP_END";
    static constexpr const char* kStepKey = "CtlGameCandyDrop_startDropAsync";
    // Seconds between planning ticks without the longer delay.
    static constexpr float kShortInterval = 0.01f;
    // Pieces one chain or one spawn cell may move: more means the level's portals make a loop.
    static constexpr int kMaxMoves = 2 * kLevelCells;

    static CtlGameCandyDrop* getInstance();

    // Spawn cells from the level, moving count 0, no pass planning.
    void init();
    void exit() {}

    void startCandyDrop(bool useDelay) { startDropAsync(useDelay); }
    // Refused (logged) while a pass plans; planning ticks every game::_dropDelayTime with
    // useDelay (a special was just made), else every kShortInterval.
    void startDropAsync(bool useDelay);
    bool getDropDoing() const { return _dropDoing; }
    // A pass requested while one plans runs when the moving pieces have landed.
    void setDropAgain(bool again, bool specialMade);
    bool getDropAgain() const { return _dropAgain; }

    // A piece's move starts (counted once) and ends, is cancelled, or the piece dies (uncounted once).
    void addCandyAnimCounter(GameCandy* piece);
    void removeCandyAnimCounter(GameCandy* piece);
    void addCandyAnimCounterCopy() { ++_movingCountCopy; }
    void removeCandyAnimCounterCopy() { --_movingCountCopy; }
    int getMovingCount() const { return _movingCount; }
    // The end of the last moving piece waits for the crush pass it stopped in.
    bool isEndHeld() const { return _endHeld; }

    // A crush pass has returned or sent its end. When the last moving piece
    // stopped during the pass or its effects (a falling piece was crushed), the
    // end of the movement was held: a pass that hit something is followed by a
    // drop, which ends the cascade; else the end is reported now.
    void afterCrushPass(bool hit);

    // One planning tick (scheduled; public for the tests' stepping).
    void step();

    // True while this controller dispatches its own drop end.
    bool isDispatchingEnd() const { return _dispatching; }
    int getPhase() const { return _phase; }
    int getStepCount() const { return _stepCount; }
    const std::vector<fenmo2d::Vec2>& getSpawnCells() const { return _spawnCells; }
    int getBornCount(const fenmo2d::Vec2& cell) const;

  private:
    CtlGameCandyDrop() = default;

    bool checkDrop();
    // Moves the piece down (and through portals) as far as it goes, then the pieces above it.
    bool candyDrop(GameCandy* piece);
    // The cells one piece passes falling as far as it goes (through portals); none
    // when it cannot fall, or when its fall would come back to a cell (logged).
    std::vector<fenmo2d::Vec2> fallPath(GameCandy* piece) const;
    // Moves one piece along its fall; true when it moved.
    bool fallOne(GameCandy* piece);
    // A marked piece that has not left its cell in this check is no longer falling.
    void unmarkIfStill(GameCandy* piece);
    // Marks a piece as planned to fall; one still moving from an earlier pass is stopped and uncounted.
    void prepare(GameCandy* piece, const char* stopLog, const char* markLog);
    bool checkBornDrop();
    GameCandy* bornCandy(const fenmo2d::Vec2& cell);
    bool checkInsert();
    bool isSpawnCell(const fenmo2d::Vec2& cell) const;
    // Fills the spawn cell, each new piece falling, until it stays taken.
    void fillSpawnCell(const fenmo2d::Vec2& cell);
    void startCandyMove();
    void allCandyMoveFinish();
    void dispatchEnd(void* data);
    void clearBornCounts() { _bornCount.fill(0); }

    int _phase = 0;
    bool _hasDrop = false;
    bool _hasInsert = false;
    int _stepCount = 0;
    std::array<int, kLevelCells> _bornCount{};
    std::vector<fenmo2d::Vec2> _spawnCells;
    int _movingCount = 0;
    int _movingCountCopy = 0;
    bool _dropDoing = false;
    bool _dropAgain = false;
    bool _dropAgainSpecial = false;
    bool _endHeld = false;
    bool _dispatching = false;
};

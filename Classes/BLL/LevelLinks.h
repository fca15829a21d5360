#pragma once

// The calls of the board, its tiles and its pieces into the turn's controllers
// and the level layer that the game does not have yet (the crush pass, the
// turn loop, the drop, the goals, the action record and the level screen).
// Each does what the game does without its controller; when a controller is
// built, its calls here become calls of it (and may move to their callers).
// The per-level init and exit lists are CtlTileMap's. Main thread only.

#include "math/Vec2.h"

namespace fenmo2d {
class Node;
}

class GameCandy;
class GameTile;

class LevelLinks
{
  public:
    // The crush pass's tally of a hit piece for the turn's score.
    static void scoreAdd(GameCandy* piece);
    // Whether the cell was hit in the running crush pass: none runs yet, so false.
    static bool posInKillMap(const fenmo2d::Vec2& cell);
    // The turn loop's merge-again flag (nothing reads it).
    static void setMergeAgain(bool again);
    // Releases a falling piece's share of the running drop.
    static void removeCandyAnimCounter(GameCandy* piece);
    // The action record's entry of a starting piece (CtlUserActRec).
    static void recordTileCandy(GameCandy* piece, const fenmo2d::Vec2& cell);
    // The level's effect layer, which overlays the board exactly: the installed
    // level layer's (LevelLayerHooks), else the running board's static layer;
    // null without either.
    static fenmo2d::Node* effectLayer();
    // The level layer's drop-road sign; none without a level layer.
    static fenmo2d::Node* dropRoadSign();

    // The input gate: a lock reason held (false) or let go (true).
    static void enableInput(bool enable, const char* reason);
    // The turn loop: its result back to playing; the level's first turn.
    static void resetLoopStatus();
    static void startWithDropFirst();
    // The idle hint stops.
    static void stopTip();
    // A ginger reached its goal cell in this level; some clock piece shows 0;
    // a clock piece counts n more.
    static bool gingerWin();
    static bool clockAtZero();
    static void addClockCount(GameCandy* clock, int n);
    // The gift counter lets n more gifts come.
    static void addMoreGifts(int n);
    // Replay: the board plays the next recorded tap, or booster use.
    static void playRecordedTap();
    static void playRecordedBoost();
    // The spawn balance of the level's colours at level start: one colour, two colours.
    static void dropRateBalance();
    static void dropRateBalanceTwoColor();
};

#pragma once

// The calls of the board, the turn, the lose check and the pieces into
// controllers the game does not have yet (the hints and the reshuffle, the
// pieces with turns, the collectables' spawner, the crush effects), and the
// board's calls into the booster bar, which lives in the screen's library
// (BoostBarHooks). Each does what the game does without its
// controller (or what a test's fake puts in its place) and logs nothing; when
// a controller is built, its calls here become calls of it and its fake goes.
// The per-level init and exit lists are CtlTileMap's. Main thread only.

#include <functional>
#include <vector>

#include "math/Vec2.h"

namespace fenmo2d {
class Node;
class Touch;
class Event;
} // namespace fenmo2d

class GameCandy;
class GameTile;
struct s_spe_merge;

class LevelLinks
{
  public:
    // What a test puts in place of a missing controller: each call that has
    // an entry here runs it instead of its stand-in.
    struct Fakes
    {
        // The lose check's questions to the gingers and clocks, and a clock's extra count.
        std::function<bool()> gingerWin;
        std::function<bool()> clockAtZero;
        std::function<void(GameCandy*, int)> addClockCount;
        std::function<void(const char*)> hint; // "schedule", "stop", "stopScheduleAndFlag"
        std::function<void()> startReroll;
        // The pieces with turns by name ("iceEat", "ginger", "clock", "piggy", "diamond", "ufo"): whether
        // they moved.
        std::function<bool(const char*)> pieceTurn;
        std::function<int()> checkNeedCreateFilbert;
        std::function<bool()> isMaxFilbertNum;
        std::function<void(const s_spe_merge&, const fenmo2d::Vec2&)> startCombinationEffect;
        std::function<void(const fenmo2d::Vec2&, int)> replayBoost;
        std::function<void()> replayGiftBagTap;
    };
    static Fakes& fakes();
    static void resetFakes() { fakes() = Fakes{}; }

    // The idle hint: arm, stop (with its animations), stop without them.
    static void scheduleTip();
    static void stopTip();
    static void stopTipScheduleAndFlag();
    // A board without a tappable group is dealt anew.
    static void startReroll();

    // The pieces with turns, after a tap turn; the first two answer whether they moved.
    static bool startCandyIceEat();
    static bool startCandyGinger();
    static void processClock();
    static void startCandyPiggy();
    static void startCandyDiamond();
    static void startCandyUfo();

    // The falling collectables' spawner: a tap used a move; the kind (1 to 8)
    // a spawn cell should bring now, or -1; no more may come; one was collected.
    static void addFilbertStep();
    static int checkNeedCreateFilbert();
    static bool isMaxFilbertNum();
    static void collectFilbert();

    // The effect of a combination of tapped specials, started at the tapped cell.
    static void startCombinationEffect(const s_spe_merge& combination, const fenmo2d::Vec2& tappedCell);

    // The booster bar: a touch while a booster targets (phase 0 began, 1 moved,
    // 2 ended); a recorded booster use replayed; a recorded tap on the gift bag.
    static void boostGesture(int phase, fenmo2d::Touch* touch, fenmo2d::Event* event);
    static void replayBoost(const fenmo2d::Vec2& cell, int kind);
    static void replayGiftBagTap();

    // The action record's entry of a starting piece (CtlUserActRec).
    static void recordTileCandy(GameCandy* piece, const fenmo2d::Vec2& cell);
    // The level's effect layer, which overlays the board exactly: the installed
    // level layer's (LevelLayerHooks), else the running board's static layer;
    // null without either.
    static fenmo2d::Node* effectLayer();
    // The level layer's spawn point in world space; false without a level layer.
    static bool candyBornPos(fenmo2d::Vec2* world);

    // What the lose check asks of the pieces with turns: a ginger reached its
    // goal cell in this level; some clock piece shows 0; a clock piece counts n more.
    static bool gingerWin();
    static bool clockAtZero();
    static void addClockCount(GameCandy* clock, int n);
};

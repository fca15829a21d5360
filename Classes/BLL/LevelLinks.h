#pragma once

// The calls of the board, the turn and the pieces that reach other controllers
// through one place: the pieces with turns and the specials' hint looks (so
// that a test can trace their order), and the booster bar, which lives in the
// screen's library (BoostBarHooks, installed while the bar lives). A test's
// fake, when set, runs in place of the call. The per-level init and exit
// lists are CtlTileMap's. Main thread only.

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
        // In place of the pieces with turns, by name ("iceEat", "ginger", "clock", "piggy", "diamond",
        // "ufo"): whether they moved.
        std::function<bool(const char*)> pieceTurn;
        // In place of the specials' hint looks: the connect animation (true) or the init animation.
        std::function<void(GameCandy*, bool)> specialLook;
        // In place of the reshuffle a booster starts.
        std::function<void()> startReroll;
        std::function<void(const fenmo2d::Vec2&, int)> replayBoost;
        std::function<void()> replayGiftBagTap;
    };
    static Fakes& fakes();
    static void resetFakes() { fakes() = Fakes{}; }

    // The pieces with turns, after a tap turn (their controllers, or the fake);
    // the first two answer whether they moved.
    static bool startCandyIceEat();
    static bool startCandyGinger();
    static void processClock();
    static void startCandyPiggy();
    static void startCandyDiamond();
    static void startCandyUfo();
    // What the lose check asks of the pieces with turns (their controllers, or
    // the fake): a ginger reached its goal cell in this level; some clock piece
    // shows 0; a clock piece counts n more (nothing for another piece).
    static bool gingerWin();
    static bool clockAtZero();
    static void addClockCount(GameCandy* clock, int n);

    // The specials' hint looks (connected in a group, or plain), or the fake's.
    static void playConnectAnim(GameCandy* special);
    static void playInitAnim(GameCandy* special);

    // The reshuffle a booster asks for (ctlCandyReroll), or the fake.
    static void startReroll();

    // The booster bar: a touch while a booster targets (phase 0 began, 1 moved,
    // 2 ended); a recorded booster use replayed; a recorded tap on the gift bag
    // (the installed level layer's, LevelLayerHooks).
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
};

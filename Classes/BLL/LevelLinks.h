#pragma once

// The calls of the board, the turn and the pieces into controllers the game
// does not have yet (the goals and the lose check, the hints and the
// reshuffle, the pieces with turns, the collectables' spawner and the
// booster bar). Each does what the game does without its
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

class LevelLinks
{
  public:
    // What a test puts in place of a missing controller: each call that has
    // an entry here runs it instead of its stand-in.
    struct Fakes
    {
        std::function<std::vector<int>()> conditionNums;
        std::function<bool()> checkGameWin;
        std::function<bool()> getGameWin;
        std::function<bool()> checkGameLose;
        std::function<void(const char*)> hint; // "schedule", "stop", "stopScheduleAndFlag"
        std::function<void()> startReroll;
        // The pieces with turns by name ("iceEat", "ginger", "clock", "piggy", "diamond", "ufo"): whether
        // they moved.
        std::function<bool(const char*)> pieceTurn;
        std::function<int()> checkNeedCreateFilbert;
        std::function<bool()> isMaxFilbertNum;
        std::function<void(const fenmo2d::Vec2&, int)> replayBoost;
        std::function<void()> replayGiftBagTap;
    };
    static Fakes& fakes();
    static void resetFakes() { fakes() = Fakes{}; }

    // Goals: the count of a dying piece, of a removed lock (attr 4) or paper
    // layer (attr 2; true when a goal was lowered); the remaining count of
    // each of the level's goals (nothing counts down: the level's counts).
    static void checkCandyCondition(GameCandy* piece);
    static bool checkTileCondition(GameTile* tile, int attr);
    static std::vector<int> conditionNums();
    // The win check of a turn and the won flag: never won without the goals.
    static bool checkGameWin();
    static bool getGameWin();
    static void playBonusTimeAnim();
    // The lose check: never lost without it.
    static bool checkGameLose();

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
};

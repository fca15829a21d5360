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
    // The goals' count of a dying piece.
    static void checkCandyCondition(GameCandy* piece);
    // The goals' count of a removed lock (attr 4) or paper layer (attr 2); true when a goal was lowered.
    static bool checkTileCondition(GameTile* tile, int attr);
    // The turn loop's merge-again flag (nothing reads it).
    static void setMergeAgain(bool again);
    // Releases a falling piece's share of the running drop.
    static void removeCandyAnimCounter(GameCandy* piece);
    // The action record's entry of a starting piece.
    static void recordTileCandy(GameCandy* piece, const fenmo2d::Vec2& cell);
    // The level's effect layer, which overlays the board exactly: until the
    // level layer exists, the running board's static layer; null without a board.
    static fenmo2d::Node* effectLayer();
    // The level layer's drop-road sign; none until the level layer exists.
    static fenmo2d::Node* dropRoadSign();
    // The goals' answer whether the level is won: no goals are counted yet, so false.
    static bool getGameWin();
    // The specials' hint looks (connected in a group, or plain): the specials
    // have no scene nodes yet, so nothing shows.
    static void playConnectAnim(GameCandy* special);
    static void playInitAnim(GameCandy* special);
    // The lose check's loss without a test (the reshuffle's code 5): not built
    // yet, so the loss is only logged.
    static void setGameLose(int code);
};

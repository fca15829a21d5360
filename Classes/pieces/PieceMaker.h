#pragma once

// What the doughnut and egg makers share: the rhythm of their hits and the
// making of a piece, which turns a random normal candy of the board into a
// pending kind-7 piece and flies its picture from the maker to it; the piece
// takes its real look when the picture lands. Main thread only.

#include "CandyKinds.h"
#include "math/Vec2.h"

class GameCandyDoughnut;

class PieceMaker
{
  public:
    // The jump of a flying picture.
    static constexpr float kJumpHeight = 100.f;

    // How one maker makes its piece.
    struct Recipe
    {
        CANDY_COLOR pendingColour; // the placed piece: kind 7 with this colour and data
        int pendingData;
        const char* picture; // sprite frame of the flight
        float wait;          // seconds before the flight; the picture is hidden (scale 0) meanwhile
        float jumpTime;      // seconds of the jump
        int landStage;       // showCandy's arguments at the landing
        CANDY_COLOR landColour;
    };

    // One hit on a maker whose counter restarts from `restart`: a counter above
    // 1 steps down; true when it has just reached 1, and it then restarts. A
    // counter of 1 or less never changes.
    static bool countHit(int& counter, int restart);

    // Beats a random unlocked normal candy outside the running crush, places the
    // pending piece in its cell and flies the picture there from the maker's
    // cell in the level's effect layer. The landing acts on the placed piece
    // only while it lives (the flight holds a reference to it). The placed
    // piece, or null (logged) when the board has no such candy or none could be made.
    static GameCandyDoughnut* make(const fenmo2d::Vec2& makerCell, const Recipe& recipe);
};

#pragma once

// Makes every board piece: picks the class by kind and initialises it.

#include "CandyKinds.h"
#include "math/Vec2.h"

class GameCandy;

class GameCandyFactory
{
  public:
    GameCandyFactory() = default;
    ~GameCandyFactory() = default;

    // The piece (autoreleased, in no parent yet) of the kind's class, with
    // candyInit(cell, kind, colour, data, fake) run. Kind 26 makes a layered
    // blocker of kind 10; a kind without a class of its own makes a normal
    // candy that keeps its number. Kind 0 (an empty cell) makes nothing: null, logged.
    static GameCandy* creatCandy(fenmo2d::Vec2 cell, CANDY_TYPE type, CANDY_COLOR colour, int data,
                                 CANDY_FAKE fake);
};

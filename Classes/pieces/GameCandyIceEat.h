#pragma once

// The eater that spreads over candies (kind 27).
// Flags, crush score and goal units; no pictures yet, and a hit simply kills it.

#include "GameCandy.h"

class GameCandyIceEat : public GameCandy
{
  public:
    GameCandyIceEat();

    int getMyBeatScore() override { return 100; }
    int getRealNum() override { return 1; }
    void beatSelf(bool second) override;
};

#pragma once

// The falling collectable (kind 11): no hit harms it; it leaves at an exit cell.
// Flags, crush score and goal units; no pictures yet, and a hit leaves it as it is.

#include "GameCandy.h"

class GameCandyFilbert : public GameCandy
{
  public:
    GameCandyFilbert();

    int getMyBeatScore() override { return 1000; }
    int getRealNum() override { return 1; }
    void beatSelf(bool second) override;
};

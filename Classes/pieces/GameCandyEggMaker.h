#pragma once

// The maker of eggs (kind 37): fixed, colourless, never dies.
// Flags, crush score and goal units; no pictures yet, and a hit leaves it as it is.

#include "GameCandy.h"

class GameCandyEggMaker : public GameCandy
{
  public:
    GameCandyEggMaker();

    int getMyBeatScore() override { return 0; }
    int getRealNum() override { return 1; }
    void beatSelf(bool second) override;
};

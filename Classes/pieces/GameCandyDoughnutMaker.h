#pragma once

// The maker of doughnuts (kind 34): fixed, colourless, never dies.
// Flags, crush score and goal units; no pictures yet, and a hit leaves it as it is.

#include "GameCandy.h"

class GameCandyDoughnutMaker : public GameCandy
{
  public:
    GameCandyDoughnutMaker();

    int getMyBeatScore() override { return 0; }
    int getRealNum() override { return 1; }
    void beatSelf(bool second) override;
};

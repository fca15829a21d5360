#pragma once

// The colour-bomb special (kind 6).
// Flags, crush score and goal units; no pictures yet, and a hit simply kills it.

#include "GameCandy.h"

class GameCandyRainbow : public GameCandy
{
  public:
    GameCandyRainbow();

    int getMyBeatScore() override { return 1000; }
    int getRealNum() override { return 1; }
    void beatSelf(bool second) override;
};

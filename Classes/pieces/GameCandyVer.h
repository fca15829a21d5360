#pragma once

// The vertical striped special (kind 3).
// Flags, crush score and goal units; no pictures yet, and a hit simply kills it.

#include "GameCandy.h"

class GameCandyVer : public GameCandy
{
  public:
    GameCandyVer();

    int getMyBeatScore() override { return 350; }
    int getRealNum() override { return 1; }
    void beatSelf(bool second) override;
};

#pragma once

// The walking piece (kind 13).
// Flags, crush score and goal units; no pictures yet, and a hit simply kills it.

#include "GameCandy.h"

class GameCandyGinger : public GameCandy
{
  public:
    GameCandyGinger();

    int getMyBeatScore() override { return 50; }
    int getRealNum() override { return 1; }
    void beatSelf(bool second) override;
};

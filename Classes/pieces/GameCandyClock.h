#pragma once

// The countdown candy (kind 12).
// Flags, crush score and goal units; no pictures yet, and a hit simply kills it.

#include "GameCandy.h"

class GameCandyClock : public GameCandy
{
  public:
    GameCandyClock();

    int getMyBeatScore() override { return 50; }
    int getRealNum() override { return 1; }
    void beatSelf(bool second) override;
};

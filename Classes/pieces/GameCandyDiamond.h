#pragma once

// The candy that changes colour each turn (kind 30).
// Flags, crush score and goal units; no pictures yet, and a hit simply kills it.

#include "GameCandy.h"

class GameCandyDiamond : public GameCandy
{
  public:
    GameCandyDiamond();

    int getMyBeatScore() override { return 100; }
    int getRealNum() override { return 1; }
    void beatSelf(bool second) override;
};

#pragma once

// The horizontal striped special (kind 2).
// Flags, crush score and goal units; no pictures yet, and a hit simply kills it.

#include "GameCandy.h"

class GameCandyHor : public GameCandy
{
  public:
    GameCandyHor();

    int getMyBeatScore() override { return 350; }
    int getRealNum() override { return 1; }
    void beatSelf(bool second) override;
};

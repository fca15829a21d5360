#pragma once

// The layered hat (kind 32), which leaves a piece of the level's hat list.
// Flags, crush score and goal units; no pictures yet, and a hit simply kills it.

#include "GameCandy.h"

class GameCandyHat : public GameCandy
{
  public:
    GameCandyHat();

    int getMyBeatScore() override { return 100; }
    int getRealNum() override { return 1; }
    void beatSelf(bool second) override;
};

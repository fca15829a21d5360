#pragma once

// The bomb special (kind 5).
// Flags, crush score and goal units; no pictures yet, and a hit simply kills it.

#include "GameCandy.h"

class GameCandyBomb : public GameCandy
{
  public:
    GameCandyBomb();

    int getMyBeatScore() override { return 350; }
    int getRealNum() override { return 1; }
    void beatSelf(bool second) override;
};

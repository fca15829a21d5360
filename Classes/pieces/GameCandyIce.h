#pragma once

// Layered ice around a candy of its colour (kind 25); its data word is the layers left.
// Flags, crush score and goal units; no pictures yet, and a hit simply kills it.

#include "GameCandy.h"

class GameCandyIce : public GameCandy
{
  public:
    GameCandyIce();

    int getMyBeatScore() override { return 0; }
    int getRealNum() override { return 1; }
    void beatSelf(bool second) override;
};

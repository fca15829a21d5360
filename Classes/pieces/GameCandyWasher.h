#pragma once

// The washer or soap (kind 35; data 1 washer, 2 soap).
// Flags, crush score and goal units; no pictures yet, and a hit leaves it as it is.

#include "GameCandy.h"

class GameCandyWasher : public GameCandy
{
  public:
    GameCandyWasher();

    int getMyBeatScore() override { return 0; }
    int getRealNum() override { return 1; }
    void beatSelf(bool second) override;
    // 1 washer, 2 soap: the data word.
    int getWashType() { return _data; }
};

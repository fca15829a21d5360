#pragma once

// The toaster (kind 28): fixed; a hit makes a toast, the toaster stays.
// Flags, crush score and goal units; no pictures yet, and a hit leaves it as it is.

#include "GameCandy.h"

class GameCandyToaster : public GameCandy
{
  public:
    GameCandyToaster();

    int getMyBeatScore() override { return 100; }
    int getRealNum() override { return 1; }
    void beatSelf(bool second) override;
};

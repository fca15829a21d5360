#pragma once

// The layered blocker (kind 10, also made for kind 26); its data word is the layers left.
// Flags, crush score and goal units; no pictures yet, and a hit simply kills it.

#include "GameCandy.h"

class GameCandyCoco : public GameCandy
{
  public:
    GameCandyCoco();

    int getMyBeatScore() override { return 100; }
    int getRealNum() override { return _data == 1 ? 1 : 0; }
    void beatSelf(bool second) override;
};

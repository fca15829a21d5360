#pragma once

// The ufo (kind 36): data 1 open, 2 shielded, more for extra shields.
// Flags, crush score and goal units (only an open ufo that has not powered
// off counts); no pictures yet, and a hit simply kills it.

#include "GameCandy.h"

class GameCandyUfo : public GameCandy
{
  public:
    GameCandyUfo();

    void candyInit(fenmo2d::Vec2 cell, CANDY_TYPE type, CANDY_COLOR colour, int data,
                   CANDY_FAKE fake) override;
    int getMyBeatScore() override { return 100; }
    int getRealNum() override { return _data == 1 && !_powerOff ? 1 : 0; }
    void beatSelf(bool second) override;
    bool isPowerOff() const { return _powerOff; }

  private:
    bool _powerOff = false;
};

#pragma once

// The piggy (kind 29): data bits 0-3 its layers (0 read as 1), bit 4 whether it
// swaps with a neighbour each turn. Flags, crush score and goal units (only
// its last layer counts); no pictures yet, and a hit simply kills it.

#include "GameCandy.h"

class GameCandyPiggy : public GameCandy
{
  public:
    GameCandyPiggy();

    void candyInit(fenmo2d::Vec2 cell, CANDY_TYPE type, CANDY_COLOR colour, int data,
                   CANDY_FAKE fake) override;
    int getMyBeatScore() override { return 100; }
    int getRealNum() override { return _layerNum == 1 ? 1 : 0; }
    void beatSelf(bool second) override;
    bool canSwap() const { return _canSwap; }
    int getLayerNum() const { return _layerNum; }

  private:
    bool _canSwap = false;
    int _layerNum = 1;
};

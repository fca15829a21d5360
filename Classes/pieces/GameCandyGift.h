#pragma once

// The layered gift (kind 33); its data word is its layer count. Flags, crush
// score and goal units (only the last layer of a gift that may still change
// counts); no pictures yet, and a hit simply kills it.

#include "GameCandy.h"

class GameCandyGift : public GameCandy
{
  public:
    GameCandyGift();

    // The gift may change again.
    void candyInit(fenmo2d::Vec2 cell, CANDY_TYPE type, CANDY_COLOR colour, int data,
                   CANDY_FAKE fake) override;
    int getMyBeatScore() override { return 100; }
    int getRealNum() override { return _canChange && _data == 1 ? 1 : 0; }
    void beatSelf(bool second) override;
    void setCanChange(bool canChange) { _canChange = canChange; }
    bool getCanChange() const { return _canChange; }

  private:
    bool _canChange = false;
};

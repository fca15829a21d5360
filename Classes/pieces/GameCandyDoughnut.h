#pragma once

// Kind 7: by data and colour a doughnut (data 0), a candy jar (data 0, colour
// 1 to 6) or an egg (data 1 or 2: its stage; 99 while a maker's picture flies).
// Flags, crush score and goal units (an egg only on its last stage); no
// pictures yet, and a hit simply kills it.

#include "GameCandy.h"

class GameCandyDoughnut : public GameCandy
{
  public:
    GameCandyDoughnut();

    // The egg flag: the data word is not 0.
    void candyInit(fenmo2d::Vec2 cell, CANDY_TYPE type, CANDY_COLOR colour, int data,
                   CANDY_FAKE fake) override;
    int getMyBeatScore() override { return 100; }
    int getRealNum() override { return !_isEgg || _data == 1 ? 1 : 0; }
    void beatSelf(bool second) override;
    bool isEgg() const { return _isEgg; }

  private:
    bool _isEgg = false;
};

#pragma once

// The maker of eggs (kind 37): fixed, colourless, never dies and counts for
// no goal. Every hit plays its "efx"; it counts its hits from data & 15 down
// and each time the count reaches 1 turns a random normal candy into a whole
// egg and starts again. The whole data word names its scene file
// "Candy_Init_37_0_<data>.scenova".

#include "GameCandy.h"

class GameCandyDoughnut;

class GameCandyEggMaker : public GameCandy
{
  public:
    GameCandyEggMaker();

    void candyInit(fenmo2d::Vec2 cell, CANDY_TYPE type, CANDY_COLOR colour, int data,
                   CANDY_FAKE fake) override;
    int getMyBeatScore() override { return 0; }
    int getRealNum() override { return 1; }
    void beatSelf(bool second) override;
    void showDeadEfx() override {}

    // A random normal candy becomes a pending egg whose picture jumps there
    // at once, in 0.4 s, and lands as an egg of stage 2. The egg, or null.
    GameCandyDoughnut* makeEgg();

    int getHitCounter() const { return _hitCounter; }
    RIdezLayer* getSceneNode() const { return _sceneNode; }

  private:
    int _hitCounter = 0;
    RIdezLayer* _sceneNode = nullptr; // a child
};

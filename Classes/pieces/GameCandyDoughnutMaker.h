#pragma once

// The maker of doughnuts (kind 34): fixed, colourless, never dies and counts
// for no goal. It counts its hits from data & 15 down; each time the count
// reaches 1 it turns a random normal candy into a doughnut and starts again,
// so data n (2 to 15) makes one every n - 1 hits. The whole data word names
// its scene file "Candy_Init_34_0_<data>.scenova".

#include "GameCandy.h"

class GameCandyDoughnut;

class GameCandyDoughnutMaker : public GameCandy
{
  public:
    GameCandyDoughnutMaker();

    void candyInit(fenmo2d::Vec2 cell, CANDY_TYPE type, CANDY_COLOR colour, int data,
                   CANDY_FAKE fake) override;
    int getMyBeatScore() override { return 0; }
    int getRealNum() override { return 1; }
    void beatSelf(bool second) override;
    void showDeadEfx() override {}

    // "efx", then a random normal candy becomes a pending doughnut whose
    // picture jumps there after 0.5 s, in 0.65 s. The doughnut, or null.
    GameCandyDoughnut* makeDoughnut();

    int getHitCounter() const { return _hitCounter; }
    RIdezLayer* getSceneNode() const { return _sceneNode; }

  private:
    int _hitCounter = 0;
    RIdezLayer* _sceneNode = nullptr; // a child
};

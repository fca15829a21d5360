#pragma once

// The toaster (kind 28): fixed and never destroyed. A crushed neighbour of its
// colour (any neighbour when it has colour 0) or an effect hits it, and every
// hit makes one toast, which counts for the toast goal.

#include "GameCandy.h"

class GameCandyToaster : public GameCandy
{
  public:
    GameCandyToaster();

    // "Candy_Init_28_<colour>.scenova".
    void candyInit(fenmo2d::Vec2 cell, CANDY_TYPE type, CANDY_COLOR colour, int data,
                   CANDY_FAKE fake) override;
    int getMyBeatScore() override { return 100; }
    int getRealNum() override { return 1; }
    // makeToast().
    void beatSelf(bool second) override;
    // "efx" on the scene node.
    void showDeadEfx() override;

    // One toast: the goals count the toaster, its actions stop and it plays "efx". It stays.
    void makeToast();

    RIdezLayer* getSceneNode() const { return _sceneNode; }

  private:
    RIdezLayer* _sceneNode = nullptr; // a child
};

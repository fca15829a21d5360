#pragma once

// The layered blocker (kind 10, also made for kind 26): fixed, hit by the
// crushes beside it and by effects. Its data word is the layers left; each hit
// kills the piece and, unless it was the last layer, a colourless blocker of
// one layer less takes the cell, so each layer is a piece of its own and only
// the last one counts for a goal.

#include "GameCandy.h"

class GameCandyCoco : public GameCandy
{
  public:
    static constexpr const char* kLastLayerSound = "sound_die_candy_10_2.mp3";
    static constexpr const char* kLayerSound = "sound_die_candy_10_1.mp3";

    GameCandyCoco();

    // "Candy_Init_10_<colour>_<layers>.scenova", no timeline started.
    void candyInit(fenmo2d::Vec2 cell, CANDY_TYPE type, CANDY_COLOR colour, int data,
                   CANDY_FAKE fake) override;
    int getMyBeatScore() override { return 100; }
    int getRealNum() override { return _data == 1 ? 1 : 0; }
    void beatSelf(bool second) override;
    // "efx_die_Candy_10_<colour>_1" on the last layer, "_2" before, timeline "impact".
    void showDeadEfx() override;

    // The idle animation "efx".
    void cocoPlayAnimate();

    RIdezLayer* getSceneNode() const { return _sceneNode; }

  private:
    RIdezLayer* _sceneNode = nullptr; // a child
};

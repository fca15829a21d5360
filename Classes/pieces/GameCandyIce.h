#pragma once

// Layered ice around a candy of its colour (kind 25): fixed, joins the crushed
// groups of its colour without carrying them on. Its data word is the layers
// left; a hit takes one layer (the piece stays), the hit on the last layer
// kills it and leaves a normal candy of its colour in the cell.

#include "GameCandy.h"

class GameCandyIce : public GameCandy
{
  public:
    static constexpr const char* kHitSound = "sound_die_candy_coco.mp3";
    static constexpr const char* kDeadEfxFile = "efx_die_Candy_25.scenova";
    // The timeline of every hit that leaves a layer, whatever the layers.
    static constexpr const char* kHitTimeline = "ice_2_1";

    GameCandyIce();

    // "Candy_Init_25_<colour>.scenova" playing "ice_<layers>".
    void candyInit(fenmo2d::Vec2 cell, CANDY_TYPE type, CANDY_COLOR colour, int data,
                   CANDY_FAKE fake) override;
    int getMyBeatScore() override { return 0; }
    int getRealNum() override { return 1; }
    void beatSelf(bool second) override;
    void showDeadEfx() override;

    RIdezLayer* getSceneNode() const { return _sceneNode; }

  private:
    RIdezLayer* _sceneNode = nullptr; // a child
};

#pragma once

// The hat (kind 32): a coloured piece that falls like a candy. A crushed
// neighbour of its colour (any neighbour when it has colour 0) or an effect
// removes it with one hit, and a piece drawn at random from the level's hat
// list takes its cell as a new board piece. Its data word only names its
// picture "Candy_Init_32_<colour>_<data>.scenova".

#include <vector>

#include "GameCandy.h"

class GameCandyHat : public GameCandy
{
  public:
    static constexpr const char* kHitSound = "sound_die_candy_coco.mp3";
    static constexpr const char* kDeadEfxFile = "efx_die_Candy_32_0.scenova";

    GameCandyHat();

    // Takes a copy of the level's hat list and shows its scene node.
    void candyInit(fenmo2d::Vec2 cell, CANDY_TYPE type, CANDY_COLOR colour, int data,
                   CANDY_FAKE fake) override;
    int getMyBeatScore() override { return 100; }
    int getRealNum() override { return 1; }
    // Dies, then the piece of a random word of the hat list is made in the cell
    // (kind bits 0-5, colour 6-8, data 9-27); an empty list leaves the cell empty.
    void beatSelf(bool second) override;
    // kDeadEfxFile in the level's effect layer with its particles "node1" to "node3" restarted.
    void showDeadEfx() override;

    const std::vector<unsigned int>& getHatList() const { return _hatList; }
    RIdezLayer* getSceneNode() const { return _sceneNode; }

  private:
    std::vector<unsigned int> _hatList; // piece words
    RIdezLayer* _sceneNode = nullptr;   // a child
};

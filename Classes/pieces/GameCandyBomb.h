#pragma once

// The bomb special (kind 5); crushed, it clears the 3 x 3 block around it.

#include "GameCandySpecial.h"

class GameCandyBomb : public GameCandySpecial
{
  public:
    static constexpr const char* kSceneFile = "Candy_Init_5.scenova";

    GameCandyBomb();

    int getMyBeatScore() override { return 350; }

  protected:
    std::string sceneFile() const override { return kSceneFile; }
    EFX_TYPE effectType() const override { return EFX_TYPE_BOMB; }
};

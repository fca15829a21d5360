#pragma once

// The vertical striped special (kind 3); crushed, it sweeps its column.

#include "GameCandySpecial.h"

class GameCandyVer : public GameCandySpecial
{
  public:
    static constexpr const char* kSceneFile = "Candy_Init_3.scenova";

    GameCandyVer();

    int getMyBeatScore() override { return 350; }

  protected:
    std::string sceneFile() const override { return kSceneFile; }
    EFX_TYPE effectType() const override { return EFX_TYPE_VER; }
};

#pragma once

// The horizontal striped special (kind 2); crushed, it sweeps its row.

#include "GameCandySpecial.h"

class GameCandyHor : public GameCandySpecial
{
  public:
    static constexpr const char* kSceneFile = "Candy_Init_2.scenova";

    GameCandyHor();

    int getMyBeatScore() override { return 350; }

  protected:
    std::string sceneFile() const override { return kSceneFile; }
    EFX_TYPE effectType() const override { return EFX_TYPE_HOR; }
};

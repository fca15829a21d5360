#include "GameCandyPiggy.h"

#include "base/Log.h"

GameCandyPiggy::GameCandyPiggy()
{
    setBehaviour(CandyBehaviour::kFalling);
}

void GameCandyPiggy::candyInit(fenmo2d::Vec2 cell, CANDY_TYPE type, CANDY_COLOR colour, int data,
                               CANDY_FAKE fake)
{
    GameCandy::candyInit(cell, type, colour, data, fake);
    _canSwap = (data & 0x10) != 0;
    _layerNum = data & 0x0F;
    if (_layerNum < 1) {
        fenmo2d::log("[ERROR]: layer number can not < 1\n");
        _layerNum = 1;
    }
}

void GameCandyPiggy::beatSelf(bool)
{
    dead();
}

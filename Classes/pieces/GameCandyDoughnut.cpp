#include "GameCandyDoughnut.h"

GameCandyDoughnut::GameCandyDoughnut()
{
    setBehaviour(CandyBehaviour::kFallingColoured);
}

void GameCandyDoughnut::candyInit(fenmo2d::Vec2 cell, CANDY_TYPE type, CANDY_COLOR colour, int data,
                                  CANDY_FAKE fake)
{
    GameCandy::candyInit(cell, type, colour, data, fake);
    _isEgg = data != 0;
}

void GameCandyDoughnut::beatSelf(bool)
{
    dead();
}

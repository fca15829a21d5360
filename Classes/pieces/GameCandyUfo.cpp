#include "GameCandyUfo.h"

GameCandyUfo::GameCandyUfo()
{
    setBehaviour(CandyBehaviour::kFalling);
}

void GameCandyUfo::candyInit(fenmo2d::Vec2 cell, CANDY_TYPE type, CANDY_COLOR colour, int data,
                             CANDY_FAKE fake)
{
    GameCandy::candyInit(cell, type, colour, data, fake);
    _powerOff = false;
}

void GameCandyUfo::beatSelf(bool)
{
    dead();
}

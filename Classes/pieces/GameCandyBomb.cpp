#include "GameCandyBomb.h"

GameCandyBomb::GameCandyBomb()
{
    setBehaviour(CandyBehaviour::kColourCandy);
}

void GameCandyBomb::beatSelf(bool)
{
    dead();
}

#include "GameCandyHor.h"

GameCandyHor::GameCandyHor()
{
    setBehaviour(CandyBehaviour::kColourCandy);
}

void GameCandyHor::beatSelf(bool)
{
    dead();
}

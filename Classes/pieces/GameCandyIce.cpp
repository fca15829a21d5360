#include "GameCandyIce.h"

GameCandyIce::GameCandyIce()
{
    setBehaviour(CandyBehaviour::kStillColoured);
}

void GameCandyIce::beatSelf(bool)
{
    dead();
}

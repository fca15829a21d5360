#include "GameCandyHat.h"

GameCandyHat::GameCandyHat()
{
    setBehaviour(CandyBehaviour::kFallingColoured);
}

void GameCandyHat::beatSelf(bool)
{
    dead();
}

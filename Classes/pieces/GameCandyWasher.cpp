#include "GameCandyWasher.h"

GameCandyWasher::GameCandyWasher()
{
    setBehaviour(CandyBehaviour::kFalling);
}

void GameCandyWasher::beatSelf(bool) {}

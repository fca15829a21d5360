#include "GameCandyFilbert.h"

GameCandyFilbert::GameCandyFilbert()
{
    setBehaviour(CandyBehaviour::kFalling);
}

void GameCandyFilbert::beatSelf(bool) {}

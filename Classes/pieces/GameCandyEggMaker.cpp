#include "GameCandyEggMaker.h"

GameCandyEggMaker::GameCandyEggMaker()
{
    setBehaviour(CandyBehaviour::kFixed);
}

void GameCandyEggMaker::beatSelf(bool) {}

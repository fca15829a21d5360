#include "GameCandyDoughnutMaker.h"

GameCandyDoughnutMaker::GameCandyDoughnutMaker()
{
    setBehaviour(CandyBehaviour::kFixed);
}

void GameCandyDoughnutMaker::beatSelf(bool) {}

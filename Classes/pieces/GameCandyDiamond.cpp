#include "GameCandyDiamond.h"

GameCandyDiamond::GameCandyDiamond()
{
    setBehaviour(CandyBehaviour::kColourCandy);
}

void GameCandyDiamond::beatSelf(bool)
{
    dead();
}

#include "GameCandyVer.h"

GameCandyVer::GameCandyVer()
{
    setBehaviour(CandyBehaviour::kColourCandy);
}

void GameCandyVer::beatSelf(bool)
{
    dead();
}

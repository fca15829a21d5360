#include "GameCandyClock.h"

GameCandyClock::GameCandyClock()
{
    setBehaviour(CandyBehaviour::kColourCandy);
}

void GameCandyClock::beatSelf(bool)
{
    dead();
}

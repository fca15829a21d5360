#include "GameCandyCoco.h"

GameCandyCoco::GameCandyCoco()
{
    setBehaviour(CandyBehaviour::kStillColoured);
}

void GameCandyCoco::beatSelf(bool)
{
    dead();
}

/*
 * Ignores hits; collect() removes it, and does nothing until setColletc() has marked it.
 */
#include "GameCandyFilbert.h"

#include "LevelLinks.h"

GameCandyFilbert::GameCandyFilbert()
{
    setBehaviour(CandyBehaviour::kFalling);
}

void GameCandyFilbert::beatSelf(bool) {}

void GameCandyFilbert::collect()
{
    if (!_collect) return;
    dead();
    LevelLinks::collectFilbert();
}

#include "GameCandyFilbert.h"

#include "CtlCandyFilbert.h"

GameCandyFilbert::GameCandyFilbert()
{
    setBehaviour(CandyBehaviour::kFalling);
}

void GameCandyFilbert::candyInit(fenmo2d::Vec2 cell, CANDY_TYPE type, CANDY_COLOR colour, int data,
                                 CANDY_FAKE fake)
{
    GameCandy::candyInit(cell, type, colour, data, fake);
    // A kind outside 1 to 8 has no scene: the read of a missing file is logged.
    _sceneNode = addSceneNode("Candy_Init_11_" + std::to_string(_data) + ".scenova");
    if (fake == CANDY_FAKE_NONE) CtlCandyFilbert::getInstance()->createFilbert(this);
}

void GameCandyFilbert::collect()
{
    if (!_collect || _dead) return;
    dead();
    CtlCandyFilbert::getInstance()->collectFilbert();
}

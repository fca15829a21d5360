#include "GameCandyGift.h"

GameCandyGift::GameCandyGift()
{
    setBehaviour({.hasColor = true,
                  .canMove = true,
                  .canDrop = true,
                  .canMerge = false,
                  .isNormalCandyType = false,
                  .mergeType = 3,
                  .affectsTile = false,
                  .canCrush = true,
                  .isFixed = false});
}

void GameCandyGift::candyInit(fenmo2d::Vec2 cell, CANDY_TYPE type, CANDY_COLOR colour, int data,
                              CANDY_FAKE fake)
{
    GameCandy::candyInit(cell, type, colour, data, fake);
    _canChange = true;
}

void GameCandyGift::beatSelf(bool)
{
    dead();
}

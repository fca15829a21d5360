#include "GameCandyIceEat.h"

GameCandyIceEat::GameCandyIceEat()
{
    setBehaviour({.hasColor = false,
                  .canMove = false,
                  .canDrop = false,
                  .canMerge = false,
                  .isNormalCandyType = false,
                  .mergeType = 0,
                  .affectsTile = false,
                  .canCrush = false,
                  .isFixed = false});
}

void GameCandyIceEat::beatSelf(bool)
{
    dead();
}

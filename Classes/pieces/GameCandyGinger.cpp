#include "GameCandyGinger.h"

GameCandyGinger::GameCandyGinger()
{
    setBehaviour({.hasColor = true,
                  .canMove = true,
                  .canDrop = true,
                  .canMerge = true,
                  .isNormalCandyType = false,
                  .mergeType = 1,
                  .affectsTile = true,
                  .canCrush = false,
                  .isFixed = false});
}

void GameCandyGinger::beatSelf(bool)
{
    dead();
}

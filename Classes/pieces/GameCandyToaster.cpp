#include "GameCandyToaster.h"

GameCandyToaster::GameCandyToaster()
{
    setBehaviour({.hasColor = true,
                  .canMove = false,
                  .canDrop = false,
                  .canMerge = false,
                  .isNormalCandyType = false,
                  .mergeType = 0,
                  .affectsTile = false,
                  .canCrush = false,
                  .isFixed = true});
}

void GameCandyToaster::beatSelf(bool) {}

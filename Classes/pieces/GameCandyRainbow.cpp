#include "GameCandyRainbow.h"

GameCandyRainbow::GameCandyRainbow()
{
    setBehaviour({.hasColor = true,
                  .canMove = true,
                  .canDrop = true,
                  .canMerge = false,
                  .isNormalCandyType = false,
                  .mergeType = 0,
                  .affectsTile = true,
                  .canCrush = true,
                  .isFixed = false});
}

void GameCandyRainbow::beatSelf(bool)
{
    dead();
}

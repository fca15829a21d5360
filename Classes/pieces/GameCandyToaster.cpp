/*
 * Turns each hit into one toast without ever calling dead(), so the same object keeps its cell and
 * can be hit again. beatSelf passes straight to makeToast, which reports to the goals and then
 * replays the animation.
 */
#include "GameCandyToaster.h"

#include "CtlWinCondition.h"
#include "LevelLinks.h"
#include "RIdezLayer.h"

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

void GameCandyToaster::candyInit(fenmo2d::Vec2 cell, CANDY_TYPE type, CANDY_COLOR colour, int data,
                                 CANDY_FAKE fake)
{
    GameCandy::candyInit(cell, type, colour, data, fake);
    _sceneNode = addSceneNode("Candy_Init_28_" + std::to_string(static_cast<int>(_color)) + ".scenova");
}

void GameCandyToaster::beatSelf(bool)
{
    makeToast();
}

void GameCandyToaster::makeToast()
{
    // The goals are told directly here, because a toaster does not die on a hit; three hits report
    // it three times.
    CtlWinCondition::getInstance()->checkCandyCondition(this);
    stopAllActions();
    showDeadEfx();
}

void GameCandyToaster::showDeadEfx()
{
    if (_sceneNode) _sceneNode->iPlayAnim("efx");
}

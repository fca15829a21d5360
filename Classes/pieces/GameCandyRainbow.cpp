/*
 * Replaces the shared crush with one that starts no effect during a whole-board kill, and the
 * shared looks with ones that touch only the hint layer.
 */
#include "GameCandyRainbow.h"

#include "CtlCandyMerge.h"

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

std::string GameCandyRainbow::sceneFile() const
{
    // candyInit asks for this name only after the base initialisation, because it depends on
    // _color; colour 4 gives "Candy_Init_6_4.scenova".
    return "Candy_Init_6_" + std::to_string(static_cast<int>(_color)) + ".scenova";
}

void GameCandyRainbow::beatSelf(bool)
{
    if (!_spe && !CtlCandyMerge::getInstance()->isKillAll()) startEffect();
    dead();
}

void GameCandyRainbow::playInitAnim()
{
    removeConnectLayer();
}

void GameCandyRainbow::playConnectAnim()
{
    scheduleOnce([this](float) { addConnectLayer(); }, kConnectDelay, kConnectKey);
}

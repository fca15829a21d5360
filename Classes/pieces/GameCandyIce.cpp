/*
 * Keeps the layers left in _data, which candyInit turns into the opening timeline and beatSelf
 * counts down. The same object lives through each hit but the last, which kills it and has the
 * board make its successor.
 */
#include "GameCandyIce.h"

#include "CtlAudioMgr.h"
#include "CtlTileMap.h"
#include "RIdezLayer.h"
#include "game.h"

GameCandyIce::GameCandyIce()
{
    setBehaviour(CandyBehaviour::kStillColoured);
}

void GameCandyIce::candyInit(fenmo2d::Vec2 cell, CANDY_TYPE type, CANDY_COLOR colour, int data,
                             CANDY_FAKE fake)
{
    GameCandy::candyInit(cell, type, colour, data, fake);
    // Has to come before the timeline name, which is built from _data.
    atLeastOneLayer();
    _sceneNode = addSceneNode("Candy_Init_25_" + std::to_string(static_cast<int>(_color)) + ".scenova");
    if (_sceneNode) _sceneNode->iPlayAnim("ice_" + std::to_string(_data));
}

void GameCandyIce::beatSelf(bool)
{
    CtlAudioMgr::getInstance()->playEffect(kHitSound);
    // With data 3, two hits lower it to 2 and then 1, and the third finds 1 and goes on to dead().
    if (_data >= 2) {
        _data -= 1;
        if (_sceneNode) _sceneNode->iPlayAnim(kHitTimeline);
        return;
    }
    dead();
    // The candy inside takes the cell (data 0 becomes 1).
    if (CtlTileMap* board = game::_ctlTileMap) board->createCandy(_logicPos, CANDY_TYPE_NORMAL, _color, 0);
}

void GameCandyIce::showDeadEfx()
{
    if (CtlTileMap* board = game::_ctlTileMap) board->playEfxInLogicPos(kDeadEfxFile, "impact", _logicPos);
}

/*
 * Plays one layer of a stacked blocker: candyInit loads the scene for its layer count and a single
 * hit ends the piece. beatSelf and showDeadEfx both take _data below 2 as the last layer, so sound
 * and effect agree. With no board set, neither the effect nor the next layer appears.
 */
#include "GameCandyCoco.h"

#include "CtlAudioMgr.h"
#include "CtlTileMap.h"
#include "RIdezLayer.h"
#include "game.h"

GameCandyCoco::GameCandyCoco()
{
    setBehaviour(CandyBehaviour::kStillColoured);
}

void GameCandyCoco::candyInit(fenmo2d::Vec2 cell, CANDY_TYPE type, CANDY_COLOR colour, int data,
                              CANDY_FAKE fake)
{
    GameCandy::candyInit(cell, type, colour, data, fake);
    atLeastOneLayer();
    _sceneNode = addSceneNode(initSceneFile());
}

void GameCandyCoco::beatSelf(bool)
{
    const bool lastLayer = _data < 2;
    CtlAudioMgr::getInstance()->playEffect(lastLayer ? kLastLayerSound : kLayerSound, kHitSoundInterval);
    // Death comes before the decrement, so whatever dead() reads still sees the old count: with
    // _data 3 this piece dies as 3 and its successor is created with 2.
    dead();
    if (lastLayer) return;
    _data -= 1;
    // The next layer has no colour, whatever this one had.
    if (CtlTileMap* board = game::_ctlTileMap)
        board->createCandy(_logicPos, CANDY_TYPE_COCO, CANDY_COLOR_NONE, _data);
}

void GameCandyCoco::showDeadEfx()
{
    CtlTileMap* board = game::_ctlTileMap;
    if (!board) return;
    board->playEfxInLogicPos("efx_die_Candy_10_" + std::to_string(static_cast<int>(_color)) +
                                 (_data < 2 ? "_1" : "_2") + ".scenova",
                             "impact", _logicPos);
}

void GameCandyCoco::cocoPlayAnimate()
{
    if (_sceneNode) _sceneNode->iPlayAnim("efx");
}

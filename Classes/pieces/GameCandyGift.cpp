/*
 * Peels a gift layer by layer, each layer being a new piece in the same cell. The gift counter is
 * told twice for a whole gift: when the first piece is placed and when the gift finally leaves.
 * Layers in between are re-created with a flag that skips the registration, so the count stays
 * even.
 */
#include "GameCandyGift.h"

#include "CtlAudioMgr.h"
#include "CtlCandyNum.h"
#include "CtlTileMap.h"
#include "RIdezLayer.h"
#include "game.h"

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
    atLeastOneLayer();
    _sceneNode = addSceneNode(initSceneFile());
    // Each new piece starts out changeable, a re-created layer too; a merge has to withdraw the
    // right again before the hit.
    _canChange = true;
    if (fake == CANDY_FAKE_NONE) CtlCandyNumGift::getInstance()->createOneCandy();
}

void GameCandyGift::beatSelf(bool)
{
    CtlAudioMgr::getInstance()->playEffect(kHitSound, kHitSoundInterval);
    dead();
    // With _data 3 and the right to change, a gift of 2 takes the cell and nothing is collected.
    // Without the right, the same gift drops to 2, leaves no successor and is collected below.
    if (_data > 1 && _canChange) {
        _data -= 1;
        if (game::_ctlTileMap)
            game::_ctlTileMap->createCandyWithFake(_logicPos, CANDY_TYPE_GIFT, CANDY_COLOR_NONE, _data,
                                                   CANDY_FAKE_RECREATE);
        return;
    }
    if (_data > 1) _data -= 1;
    // The gift leaves the board: its last layer, or merged into the tapped gift.
    if (_data >= 1) CtlCandyNumGift::getInstance()->collectCandy();
}

void GameCandyGift::showDeadEfx()
{
    if (CtlTileMap* board = game::_ctlTileMap)
        board->playEfxInLogicPos("efx_die_Candy_33_" + std::to_string(static_cast<int>(_color)) + "_" +
                                     std::to_string(_data) + ".scenova",
                                 "impact", _logicPos);
}

void GameCandyGift::giftPlayAnimate()
{
    if (_sceneNode) _sceneNode->iPlayAnim("efx");
}

/*
 * Plays a layered piece that is replaced at each hit: the object dies and, while layers remain,
 * the board creates a successor with one layer less. The data word holds the layer count and the
 * swap bit; candyInit splits them and beatSelf joins them again for the successor.
 * CtlCandyNumPiggy is told of a piggy made without a fake flag and of the loss of a last layer, so
 * successors, made with CANDY_FAKE_RECREATE, do not count as new ones.
 */
#include "GameCandyPiggy.h"

#include <string>

#include "CtlAudioMgr.h"
#include "CtlCandyNum.h"
#include "CtlCandyPiggy.h"
#include "CtlTileMap.h"
#include "RIdezLayer.h"
#include "base/Log.h"
#include "game.h"

GameCandyPiggy::GameCandyPiggy()
{
    setBehaviour(CandyBehaviour::kFalling);
}

GameCandyPiggy::~GameCandyPiggy()
{
    CtlCandyPiggy::getInstance()->forgetPiece(this);
}

void GameCandyPiggy::candyInit(fenmo2d::Vec2 cell, CANDY_TYPE type, CANDY_COLOR colour, int data,
                               CANDY_FAKE fake)
{
    GameCandy::candyInit(cell, type, colour, data, fake);
    _canSwap = (data & kSwapBit) != 0;
    _layerNum = data & kLayerMask;
    // A word without layer bits is treated as one layer, so a single hit collects it. _data is not
    // corrected, and the file name below is built from it.
    if (_layerNum < 1) {
        fenmo2d::logError("[ERROR]: layer number can not < 1\n");
        _layerNum = 1;
    }
    const std::string file = "Candy_Init_29_" + std::to_string(static_cast<int>(_color)) + "_" +
                             std::to_string(_data) + ".scenova";
    _sceneNode = dynamic_cast<RIdezLayer*>(RIdezLayer::Layer(file));
    if (_sceneNode)
        addChild(_sceneNode);
    else
        fenmo2d::logError("[ERROR]: GameCandyPiggy: %s could not be read; piggy %d shows nothing",
                          file.c_str(), _candyId);
    if (fake != CANDY_FAKE_NONE) return;
    if (_canSwap) {
        fenmo2d::logDebug("tCtlCandyGinger.registerPiggy\n");
        CtlCandyPiggy::getInstance()->registerPiggy(this);
    }
    CtlCandyNumPiggy::getInstance()->createOneCandy();
}

void GameCandyPiggy::beatSelf(bool)
{
    // Only these three data words have a sound, and the word is part of its name: data 2 plays
    // "sound_bird_ring2.mp3".
    if (_data == 1 || _data == 2 || _data == 17)
        CtlAudioMgr::getInstance()->playEffect("sound_bird_ring" + std::to_string(_data) + ".mp3",
                                               kSoundInterval);
    // The cell, layers and swap flag are read after this call, so the object has to outlive
    // dead().
    dead();
    // With 3 layers the successor's data is 2, plus the swap bit if this piggy had it. With 1
    // layer nothing is created and the piggy counts as collected.
    if (_layerNum > 1) {
        if (CtlTileMap* board = game::_ctlTileMap)
            board->createCandyWithFake(_logicPos, CANDY_TYPE_PIGGY, CANDY_COLOR_NONE,
                                       (_layerNum - 1) + (_canSwap ? kSwapBit : 0), CANDY_FAKE_RECREATE);
    } else {
        CtlCandyNumPiggy::getInstance()->collectCandy();
    }
    if (_canSwap) CtlCandyPiggy::getInstance()->removePiggy(this);
}

void GameCandyPiggy::showDeadEfx()
{
    // A piggy that can be swapped shows no effect, nor does one on its last layer: without the
    // swap bit, data 2 shows it and data 1 does not.
    if (_canSwap || _data <= 1) return;
    if (CtlTileMap* board = game::_ctlTileMap) board->playEfxInLogicPos(kDeathEffect, "impact", _logicPos);
}

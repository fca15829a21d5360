/*
 * Models the ufo's states as separate pieces: a hit or a power-off kills this object and has the
 * board create another in the same cell with different data. Each new object registers itself with
 * CtlCandyUfo and starts with zero steps. The goal counter sees only the first creation of a
 * shielded ufo and the hit that ends an open one.
 */
#include "GameCandyUfo.h"

#include <string>

#include "CtlAudioMgr.h"
#include "CtlCandyNum.h"
#include "CtlCandyUfo.h"
#include "CtlTileMap.h"
#include "RIdezLayer.h"
#include "base/Log.h"
#include "game.h"

GameCandyUfo::GameCandyUfo()
{
    setBehaviour(CandyBehaviour::kFalling);
}

GameCandyUfo::~GameCandyUfo()
{
    // Covers a piece destroyed without a hit, so that the controller keeps no pointer to it.
    CtlCandyUfo::getInstance()->forgetPiece(this);
}

void GameCandyUfo::candyInit(fenmo2d::Vec2 cell, CANDY_TYPE type, CANDY_COLOR colour, int data,
                             CANDY_FAKE fake)
{
    GameCandy::candyInit(cell, type, colour, data, fake);
    _step = 0;
    _powerOff = false;
    const std::string file = "Candy_Init_36_" + std::to_string(static_cast<int>(_color)) + "_" +
                             std::to_string(_data) + ".scenova";
    _sceneNode = dynamic_cast<RIdezLayer*>(RIdezLayer::Layer(file));
    if (_sceneNode)
        addChild(_sceneNode);
    else
        fenmo2d::logError("[ERROR]: GameCandyUfo: %s could not be read; ufo %d shows nothing", file.c_str(),
                          _candyId);
    if (_data < kOpen)
        fenmo2d::logError(
            "[ERROR]: GameCandyUfo: ufo %d has data %d; it never opens and the first hit ends it", _candyId,
            _data);
    // Any other fake value gets a picture only: it is neither registered nor counted.
    if (fake != CANDY_FAKE_NONE && fake != CANDY_FAKE_RECREATE) return;
    fenmo2d::logDebug("tCtlCandyGinger.registerUfo\n");
    CtlCandyUfo::getInstance()->registerUfo(this);
    // A ufo re-created at data 2 after a power-off is the same goal unit as before, so it must not
    // be counted again.
    if (fake == CANDY_FAKE_NONE && _data == kShielded) CtlCandyNumUfo::getInstance()->createOneCandy();
}

void GameCandyUfo::beatSelf(bool)
{
    CtlAudioMgr::getInstance()->playEffect(kHitSound, kSoundInterval);
    dead();
    CtlCandyUfo::getInstance()->removeUfo(this);
    // With data 2, the first hit re-creates the ufo with data 1 and collects nothing; the second
    // finds data 1 and collects it. _data and _logicPos are read after dead(), so this object has
    // to outlive that call.
    if (_data > kOpen) {
        if (CtlTileMap* board = game::_ctlTileMap)
            board->createCandyWithFake(_logicPos, CANDY_TYPE_UFO, CANDY_COLOR_NONE, _data - 1,
                                       CANDY_FAKE_RECREATE);
    } else if (_data == kOpen) {
        CtlCandyNumUfo::getInstance()->collectCandy();
    }
}

void GameCandyUfo::poweroff()
{
    if (_data != kOpen) return;
    // Set before dead(), so that getRealNum already gives 0 if it is asked while the piece dies.
    _powerOff = true;
    dead();
    CtlCandyUfo::getInstance()->pushToRemoveArray(this);
    if (CtlTileMap* board = game::_ctlTileMap)
        board->createCandyWithFake(_logicPos, CANDY_TYPE_UFO, CANDY_COLOR_NONE, kShielded,
                                   CANDY_FAKE_RECREATE);
}

void GameCandyUfo::ufoPlayAnimate()
{
    if (_data == kShielded && _sceneNode) _sceneNode->iPlayAnim("efx");
}

/*
 * Shows an eater and keeps CtlCandyIceEat informed of it: candyInit registers a new board piece, a
 * deadly hit removes it, and the destructor has it forgotten in any case. Data above 0 makes a
 * machine, which is fixed and ignores hits. The four direction methods differ only in timeline and
 * key; they share eatAnim, which owns the lifetime of the eaten candy's sprite.
 */
#include "GameCandyIceEat.h"

#include <string>

#include "2d/Sprite.h"
#include "CtlAudioMgr.h"
#include "CtlCandyIceEat.h"
#include "CtlTileMap.h"
#include "RIdezLayer.h"
#include "base/Log.h"
#include "game.h"

GameCandyIceEat::GameCandyIceEat()
{
    setBehaviour({});
}

GameCandyIceEat::~GameCandyIceEat()
{
    CtlCandyIceEat::getInstance()->forgetPiece(this);
}

void GameCandyIceEat::candyInit(fenmo2d::Vec2 cell, CANDY_TYPE type, CANDY_COLOR colour, int data,
                                CANDY_FAKE fake)
{
    GameCandy::candyInit(cell, type, colour, data, fake);
    _sceneNode = dynamic_cast<RIdezLayer*>(RIdezLayer::Layer(kSceneFile));
    if (_sceneNode)
        addChild(_sceneNode, kSceneZOrder);
    else
        fenmo2d::logError("[ERROR]: GameCandyIceEat: %s could not be read; eater %d shows nothing",
                          kSceneFile, _candyId);
    // Copies made with a fake flag get the picture only; the controller does not hear of them
    // here.
    if (fake == CANDY_FAKE_NONE) {
        fenmo2d::logDebug("tCtlCandyIceEat.registerMouse");
        CtlCandyIceEat::getInstance()->registerIceEat(this);
        if (_sceneNode) _sceneNode->iPlayAnim(data < 1 ? "iceEat" : "iceEat_machine");
    }
    // Assigned after registerIceEat has run, so code called from there should ask isMachine() and
    // not rely on _isFixed. It applies to fake copies too.
    _isFixed = data > 0;
}

void GameCandyIceEat::beatSelf(bool)
{
    // Returns before the controller is touched, so a machine that is hit stays registered and
    // makes no sound.
    if (isMachine()) return;
    CtlCandyIceEat::getInstance()->removeIceEat(this);
    CtlAudioMgr::getInstance()->playEffect(kDieSound, kDieSoundInterval);
    dead();
}

void GameCandyIceEat::showDeadEfx()
{
    if (CtlTileMap* board = game::_ctlTileMap) board->playEfxInLogicPos(kDeathEffect, "impact", _logicPos);
}

void GameCandyIceEat::iceEatPlayAnimate()
{
    if (_sceneNode) _sceneNode->iPlayAnim("iceEatEfx");
}

void GameCandyIceEat::upEatAnim(CANDY_TYPE type, CANDY_COLOR colour, int data)
{
    eatAnim("upEat", "ICEEAT_UPEAT", type, colour, data);
}

void GameCandyIceEat::downEatAnim(CANDY_TYPE type, CANDY_COLOR colour, int data)
{
    eatAnim("downEat", "ICEEAT_DOWNEAT", type, colour, data);
}

void GameCandyIceEat::leftEatAnim(CANDY_TYPE type, CANDY_COLOR colour, int data)
{
    eatAnim("leftEat", "ICEEAT_LEFTEAT", type, colour, data);
}

void GameCandyIceEat::rightEatAnim(CANDY_TYPE type, CANDY_COLOR colour, int data)
{
    eatAnim("rightEat", "ICEEAT_RIGHTEAT", type, colour, data);
}

void GameCandyIceEat::eatAnim(const char* timeline, const char* key, CANDY_TYPE type, CANDY_COLOR colour,
                              int data)
{
    const std::string c = std::to_string(static_cast<int>(colour));
    // A clock's picture has no data part: a clock of colour 3 gives "candy_12_3.png", a candy of
    // colour 3 with data 1 gives "candy_1_3_1.png".
    const std::string picture = type == CANDY_TYPE_CLOCK
                                    ? "candy_12_" + c + ".png"
                                    : "candy_1_" + c + "_" + std::to_string(data) + ".png";
    if (!_sceneNode) return;
    // An earlier eat animation may not have ended yet; its sprite goes first, otherwise the
    // pointer would be overwritten and that picture would stay on the piece.
    if (_eatenSprite) {
        _eatenSprite->removeFromParent();
        _eatenSprite = nullptr;
    }
    _eatenSprite = fenmo2d::Sprite::createWithSpriteFrameName(picture);
    if (_eatenSprite)
        addChild(_eatenSprite, kEatenZOrder);
    else
        fenmo2d::logWarning("GameCandyIceEat: no picture %s of the eaten candy", picture.c_str());
    // Plays even when the eaten candy's picture was not found; the callback then has nothing to
    // remove. Clearing the pointer there keeps a later eatAnim from removing the same sprite
    // again.
    _sceneNode->iPlayAnim(
        timeline,
        [this](float) {
            if (!_eatenSprite) return;
            _eatenSprite->removeFromParent();
            _eatenSprite = nullptr;
        },
        key);
}

/*
 * Keeps a coloured candy's picture, colour list and controller registration in step. candyInit
 * builds the picture, decodes the list and then registers a new board piece; beatSelf takes it out
 * again, and the destructor does so whichever way the piece goes. The hint and the conversion look
 * share the one _picture: the first hides it, the second moves it under another parent.
 */
#include "GameCandyDiamond.h"

#include <cstdint>

#include "2d/Sprite.h"
#include "CandyTipLight.h"
#include "ClightSprite.h"
#include "CnormalMappedSprite.h"
#include "CtlCandyDiamond.h"
#include "GameCandyNormal.h"
#include "RIdezLayer.h"
#include "base/Log.h"

// A zero code ends the list even if higher bits are set: 66 (octal 102) gives only 2, and 8 (octal
// 10) gives an empty list. A 32-bit word holds at most eleven codes, the last of just two bits.
std::vector<int> GameCandyDiamond::colourList(int data)
{
    std::vector<int> colours;
    // Unsigned, so that a negative word ends too.
    for (auto word = static_cast<uint32_t>(data); (word & 7u) != 0; word >>= 3)
        colours.push_back(static_cast<int>(word & 7u));
    return colours;
}

GameCandyDiamond::GameCandyDiamond()
{
    setBehaviour(CandyBehaviour::kColourCandy);
}

GameCandyDiamond::~GameCandyDiamond()
{
    CtlCandyDiamond::getInstance()->forgetPiece(this);
}

std::string GameCandyDiamond::plainPicture() const
{
    return "candy_30_" + std::to_string(static_cast<int>(_color)) + "_0.png";
}

void GameCandyDiamond::candyInit(fenmo2d::Vec2 cell, CANDY_TYPE type, CANDY_COLOR colour, int data,
                                 CANDY_FAKE fake)
{
    GameCandy::candyInit(cell, type, colour, data, fake);
    const std::string name = plainPicture();
    _picture = fenmo2d::Sprite::createWithSpriteFrameName(name);
    if (_picture)
        addChild(_picture);
    else
        fenmo2d::logError("[ERROR]: GameCandyDiamond: no picture %s; piece %d shows nothing", name.c_str(),
                          _candyId);
    _colours = colourList(_data);
    // Registered last, when the list is already filled. Display copies and re-created pieces stay
    // out of the controller.
    if (fake == CANDY_FAKE_NONE) CtlCandyDiamond::getInstance()->registerDiamond(this);
}

void GameCandyDiamond::changeData(int)
{
    if (!_picture) return;
    _picture->setSpriteFrame(plainPicture());
}

void GameCandyDiamond::beatSelf(bool)
{
    dead();
    CtlCandyDiamond::getInstance()->removeDiamond(this);
}

void GameCandyDiamond::showDeadEfx()
{
    GameCandyNormal::showColourDeadEfx(*this);
}

std::string GameCandyDiamond::getPngTipName(CANDY_TYPE, CANDY_COLOR, int)
{
    return "candy_" + std::to_string(static_cast<int>(_type)) + "_" +
           std::to_string(static_cast<int>(_color)) + "_0_tip.png";
}

void GameCandyDiamond::tipAnim(int)
{
    if (!_picture) return;
    // The plain picture is hidden only after the tip has started, so a failed start leaves the
    // candy visible.
    if (!_tip.start(this, getPngTipName(_type, _color, _data), kNormalMap)) return;
    _picture->setVisible(false);
}

void GameCandyDiamond::tipAnimStop()
{
    if (!_picture || !_tip.stop()) return;
    _picture->setVisible(true);
}

void GameCandyDiamond::setWaitForDeadForSpe()
{
    if (_dead) return;
    setLocalZOrder(kConversionZOrder);
    // A second call finds the look in place.
    if (_conversionNode) return;
    // Only the parent changes; _picture still points at the same sprite, so changeData goes on
    // working after the conversion.
    _conversionNode = GameCandyNormal::addConversionLook(*this, [this](fenmo2d::Node* holder) {
        if (_picture) _picture->changeToOtherParent(holder);
    });
}

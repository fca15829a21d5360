/*
 * Keeps a clock's count in its data word and mirrors it in a label inside the scene picture.
 * candyInit must run first, since it loads the picture and finds the label that the later methods
 * use. If the scene cannot be read, both stay null: counting still works, while the animations and
 * hints are skipped.
 */
#include "GameCandyClock.h"

#include <algorithm>

#include "2d/ActionInstant.h"
#include "2d/ActionInterval.h"
#include "2d/Label.h"
#include "CandyTipLight.h"
#include "ClightSprite.h"
#include "CnormalMappedSprite.h"
#include "GameCandyNormal.h"
#include "RIdezLayer.h"
#include "base/Log.h"

using fenmo2d::Vec2;

namespace {

// Seconds of each half of the number's pulse when steps are added.
constexpr float kPulseHalf = 0.05f;

} // namespace

GameCandyClock::GameCandyClock()
{
    setBehaviour(CandyBehaviour::kColourCandy);
}

void GameCandyClock::candyInit(Vec2 cell, CANDY_TYPE type, CANDY_COLOR colour, int data, CANDY_FAKE fake)
{
    // The base call comes first because the file name, the log and the count use the colour, id
    // and data it stores.
    GameCandy::candyInit(cell, type, colour, data, fake);
    const std::string file = "Candy_Init_12_" + std::to_string(static_cast<int>(_color)) + ".scenova";
    _sceneNode = dynamic_cast<RIdezLayer*>(RIdezLayer::Layer(file));
    if (_sceneNode)
        addChild(_sceneNode);
    else
        fenmo2d::logError("[ERROR]: GameCandyClock: %s could not be read; clock %d shows nothing",
                          file.c_str(), _candyId);
    // A data word of 12 becomes 30; 45 stays 45.
    if (_data <= kMinStartCount) _data = kMinStartCount;
    _countLabel = _sceneNode ? _sceneNode->getLabel(kCountMember) : nullptr;
    showCount();
}

void GameCandyClock::showCount()
{
    if (_countLabel) _countLabel->setString(std::to_string(_data));
}

void GameCandyClock::beatSelf(bool)
{
    dead();
}

void GameCandyClock::showDeadEfx()
{
    GameCandyNormal::showColourDeadEfx(*this);
}

int GameCandyClock::reduceCloNum()
{
    _data = std::max(_data - 1, 0);
    showCount();
    if (_sceneNode) {
        setLocalZOrder(kReduceZOrder);
        // The z-order is worked out when the timeline ends, so a clock that changed row meanwhile
        // gets its current row's value: row 4 gives 3 * (10 - 4) + 3 = 21.
        _sceneNode->iPlayAnim(
            "reduce", [this](float) { setLocalZOrder(candyZOrder(_type, _logicPos.y)); }, kReduceKey);
    }
    return _data;
}

void GameCandyClock::addCloNum(int n)
{
    _data += n;
    if (!_countLabel) return;
    // The text changes at scale 0, and showCount reads the count at that moment, so it includes
    // later changes.
    _countLabel->runAction(fenmo2d::Sequence::create(fenmo2d::ScaleTo::create(kPulseHalf, 0.f),
                                                     fenmo2d::CallFunc::create([this] { showCount(); }),
                                                     fenmo2d::ScaleTo::create(kPulseHalf, 1.f)));
}

std::string GameCandyClock::getPngTipName(CANDY_TYPE, CANDY_COLOR, int)
{
    return "candy_" + std::to_string(static_cast<int>(_type)) + "_" +
           std::to_string(static_cast<int>(_color)) + "_tip.png";
}

void GameCandyClock::tipAnim(int)
{
    if (!_sceneNode) return;
    if (!_tip.start(this, getPngTipName(_type, _color, _data), kNormalMap, /*tipZ=*/1)) return;
    // Puts the picture above the tip, which is at 1.
    _sceneNode->setLocalZOrder(2);
    _sceneNode->iPlayAnim("tip");
    candy_tip::runRock(_sceneNode);
}

void GameCandyClock::tipAnimStop()
{
    if (!_sceneNode || !_tip.stop()) return;
    _sceneNode->stopAllActions();
    _sceneNode->iPlayAnim("init");
}

void GameCandyClock::setWaitForDeadForSpe()
{
    if (_dead) return;
    // Set before the check below, so a repeated call still raises the clock again.
    setLocalZOrder(kConversionZOrder);
    // A second call finds the look in place.
    if (_conversionNode) return;
    _conversionNode = GameCandyNormal::addConversionLook(*this, [this](fenmo2d::Node* holder) {
        if (_sceneNode) _sceneNode->changeToOtherParent(holder);
    });
}

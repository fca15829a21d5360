/*
 * Refills the player's lives through a timed machine scene. onEnter matches the number of fruits
 * to the missing lives and, when there is something to make, starts two things side by side: the
 * fruits' flights and a countdown. Each tick lowers _remaining and sends kEventRefresh, whose
 * listener moves the bar or, at zero, calls powerMakeFinish. A heart then flies, and only its
 * landing fills the lives and allows closing. game::_lyPowerEnter, raised while the scene loads
 * and lowered on exit, keeps open() from making a second layer.
 */
#include "LyPower.h"

#include <algorithm>
#include <new>
#include <string>

#include "2d/ActionEase.h"
#include "2d/ActionInstant.h"
#include "2d/ActionInterval.h"
#include "2d/ActionProgressTimer.h"
#include "2d/Label.h"
#include "2d/ProgressTimer.h"
#include "2d/Scene.h"
#include "2d/Sprite.h"
#include "CtlAudioMgr.h"
#include "LevelEndLinks.h"
#include "NoNetworkNotice.h"
#include "PlayerData.h"
#include "QJAVA.h"
#include "RIdezBtn.h"
#include "UIUtil.h"
#include "base/Director.h"
#include "base/Log.h"
#include "game.h"

using fenmo2d::Node;
using fenmo2d::Vec2;

namespace {

// The bar's animation, stopped by the next one.
constexpr int kBarActionTag = 0x504f57;

void setShown(Node* node, bool shown)
{
    if (node) node->setVisible(shown);
}

} // namespace

LyPower* LyPower::create()
{
    auto* layer = new (std::nothrow) LyPower();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

LyPower::~LyPower()
{
    // A layer read but never shown still lets the next opener in.
    if (_entered) game::_lyPowerEnter = false;
}

LyPower* LyPower::Layer(const char* file)
{
    auto* layer = dynamic_cast<LyPower*>(readScene(file, {{"LyPower", LyPowerLoader::create()},
                                                          {"RIdezBtn", RIdezBtnLoader::create()},
                                                          {"RIdezLayer", RIdezLayerLoader::create()}}));
    if (!layer) fenmo2d::log("LyPower: %s holds no power layer", file);
    return layer;
}

LyPower* LyPower::open(bool callbackFlag, bool guide)
{
    if (game::_lyPowerEnter) return nullptr;
    fenmo2d::Scene* scene = fenmo2d::Director::getInstance()->getRunningScene();
    if (!scene) {
        fenmo2d::log("LyPower: no running scene to open the power layer on");
        return nullptr;
    }
    // The file is read before the ad is requested, so an unreadable file shows no ad. The two
    // flags are set before addChild because entering the scene starts the work that uses them.
    LyPower* layer = Layer(kSceneFile);
    if (!layer) return nullptr;
    layer->setCallbackFlag(callbackFlag);
    layer->setGuideEnable(guide);
    if (PlayerData::getInstance()->getMaxLevel() > kBeforeAboveLevel)
        LevelEndLinks::showInterstitial(kBeforePage, {});
    scene->addChild(layer);
    return layer;
}

void LyPower::onNodeLoaded(Node* node, scenova::NodeLoader* nodeLoader)
{
    RIdezLayer::onNodeLoaded(node, nodeLoader);
    _btnClose = bindMember<RIdezBtn>("btnClose", __func__, __LINE__);
    _btnPowerSpeed = bindMember<RIdezBtn>("btnPowerSpeed", __func__, __LINE__);
    // Names count from 1 and the arrays from 0: "fruit1" and "fruitTargetPos1" go to index 0.
    for (int k = 0; k < kFruits; ++k) {
        const std::string n = std::to_string(k + 1);
        _fruits[k] = bindMember<fenmo2d::Sprite>(("fruit" + n).c_str(), __func__, __LINE__);
        _fruitTargets[k] = bindMember<Node>(("fruitTargetPos" + n).c_str(), __func__, __LINE__);
    }
    _spTimeProgress = bindMember<fenmo2d::Sprite>("spTimeProgress", __func__, __LINE__);
    _lbSpeed = bindMember<fenmo2d::Label>("lbSpeed", __func__, __LINE__);
    _lbPowerNum = bindMember<fenmo2d::Label>("lbPowerNum", __func__, __LINE__);
    _powerBornNode = bindMember<Node>("powerBornNode", __func__, __LINE__);
    _powerBornPos = bindMember<fenmo2d::Sprite>("powerBornPos", __func__, __LINE__);
    _powerTargetPos = bindMember<fenmo2d::Sprite>("powerTargetPos", __func__, __LINE__);
    _fruitTargetPos = bindMember<Node>("fruitTargetPos", __func__, __LINE__);
    _guideNodeSpeed = bindMember<Node>("guideNodeSpeed", __func__, __LINE__);
    _guideNodeClose = bindMember<Node>("guideNodeClose", __func__, __LINE__);
    _adsNode = bindMember<Node>("adsNode", __func__, __LINE__);
    _imgBg = bindMember<Node>("imgBg", __func__, __LINE__);
    _boxNode = bindMember<Node>("boxNode", __func__, __LINE__);

    game::_lyPowerEnter = true;
    // Remembers that this layer raised the shared flag, so the destructor lowers it only if onExit
    // has not done so.
    _entered = true;
    if (_imgBg) SmartScaleHeightNode(_imgBg, fenmo2d::Size(kDesignWidth, kDesignHeight));
    if (_btnPowerSpeed) _btnPowerSpeed->clickCallback = [this](RIdezBtn* b, int tag) { onSpeed(b, tag); };
    if (_btnClose) _btnClose->clickCallback = [this](RIdezBtn* b, int tag) { onClose(b, tag); };
    setKeyboardEnabled(true);
}

void LyPower::onEnter()
{
    RIdezLayer::onEnter();
    setShown(_guideNodeSpeed, false);
    setShown(_guideNodeClose, false);
    // A bar that fills from the left.
    if (!_bar && _spTimeProgress)
        _bar = UIUtil::createCCProgressTimeFromCCSprite(_spTimeProgress, {0.f, 0.f, 1.f, 0.f, false, 1});

    PlayerData* player = PlayerData::getInstance();
    const int lives = player->getLife();
    const int highest = player->getMaxLevel();
    const int stored = player->getPowerFruitNum();
    int fruits = stored < kFruits + 1 ? stored : kFruits;
    // Above kActiveAboveLevel there must be one fruit for each missing life, and a stored count
    // that differs is corrected and saved. Were kMaxLife 5, a player with 3 lives would get 2
    // fruits whatever was stored. With full lives the stored count stands, capped at kFruits.
    if (lives < PlayerData::kMaxLife && highest > kActiveAboveLevel &&
        fruits != PlayerData::kMaxLife - lives) {
        fruits = PlayerData::kMaxLife - lives;
        player->updatePowerFruitNum(fruits);
    }
    for (int k = 0; k < kFruits; ++k)
        setShown(_fruits[k], k < fruits);

    // An inactive layer runs no countdown and offers its close button at once. An active one hides
    // the button until the lives are filled.
    _active = fruits >= 1 && highest > kActiveAboveLevel;
    setShown(_btnClose, !_active);
    if (_lbSpeed) _lbSpeed->setString(std::to_string(_speedLevel));
    if (_lbPowerNum) _lbPowerNum->setString(std::to_string(lives));
    if (_active) {
        // The listener and both counters must be ready first: startScheduleUpdateTime sends a
        // refresh immediately, and refreshUI takes a remaining count below 1 as the end.
        _refreshListener.attach(kEventRefresh, 1, [this](fenmo2d::EventCustom*) { refreshUI(); });
        _remaining = _total = kSteps;
        startScheduleUpdateTime();
    }
    setLocalZOrder(kTopZOrder);
    if (_active) powerMakeStart();
    setShown(_adsNode, false);
}

void LyPower::onExit()
{
    RIdezLayer::onExit();
    // Stops the ticks and the listener together, so no refresh reaches a layer that has left the
    // scene.
    unschedule(kUpdateKey);
    _refreshListener.detach();
    game::_lyPowerEnter = false;
    _entered = false;
}

void LyPower::onKeyBack()
{
    // Back follows the same rule as the close button: an active layer cannot be left before the
    // heart has landed.
    if (_active && !_refilled) return;
    close();
}

void LyPower::startScheduleUpdateTime()
{
    // Sent at once so that the bar starts moving now instead of after the first full step.
    fenmo2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kEventRefresh);
    schedule([this](float) { updateTime(); }, kStepSeconds, kUpdateKey);
}

void LyPower::updateTime()
{
    _remaining -= 1;
    // The timer stops before the last event goes out, yet that event is still sent: it is the one
    // that makes refreshUI finish the job.
    if (_remaining <= 0) unschedule(kUpdateKey);
    fenmo2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kEventRefresh);
}

void LyPower::refreshUI()
{
    if (_remaining < 1) {
        fenmo2d::log("power system end surplusTime: %d", _remaining);
        powerMakeFinish();
        return;
    }
    fenmo2d::log("power system surplusTime: %d", _remaining);
    if (!_finished) updateProgress();
}

void LyPower::updateProgress()
{
    // The extra 100 aims at the end of the step now starting, because the animation lasts one
    // step. With a total of 20 and 15 remaining, (5 * 100 + 100) / 20 gives 30; with 1 remaining
    // it gives 100, so the bar is full as the countdown ends. A zero total gives 0 rather than a
    // division by zero.
    const int percent = _total == 0 ? 0 : std::min(100, ((_total - _remaining) * 100 + 100) / _total);
    if (_bar) {
        // Two running animations would both set the bar's percentage, so the previous one goes
        // first. The new one starts from that one's target, kept in _shownPercent.
        _bar->stopActionByTag(kBarActionTag);
        fenmo2d::Action* animation =
            fenmo2d::ProgressFromTo::create(kStepSeconds, _shownPercent, static_cast<float>(percent));
        if (animation) {
            animation->setTag(kBarActionTag);
            _bar->runAction(animation);
        }
    }
    _shownPercent = static_cast<float>(percent);
}

void LyPower::powerMakeStart()
{
    _finished = false;
    const int stored = PlayerData::getInstance()->getPowerFruitNum();
    // Reads the count onEnter may just have corrected; the cap keeps the index k - 1 inside
    // _fruits. The sequence waits only the interval, not the whole flight: three fruits start at
    // 0, 1 and 2 intervals, and the guide step follows after the third.
    const int flights = std::min(stored, kFruits);
    fenmo2d::Vector<fenmo2d::FiniteTimeAction*> steps;
    for (int k = 1; k <= flights; ++k) {
        steps.pushBack(fenmo2d::CallFunc::create([this, k] { bezierFly(_fruits[k - 1], k); }));
        steps.pushBack(fenmo2d::DelayTime::create(kFruitInterval));
    }
    steps.pushBack(fenmo2d::CallFunc::create([this] {
        if (_guide) {
            addHand(_guideNodeSpeed, true);
            addHand(_guideNodeClose, false);
        } else {
            setShown(_guideNodeSpeed, false);
        }
        // Its hand shows at the end of the countdown.
        setShown(_guideNodeClose, false);
    }));
    runAction(fenmo2d::Sequence::create(steps));
}

void LyPower::addHand(Node* holder, bool show)
{
    // A missing holder and an unreadable hand file end the same way, with a log line and no hand.
    auto* hand = holder ? dynamic_cast<RIdezLayer*>(RIdezLayer::Layer(kHandFile)) : nullptr;
    if (!hand) {
        fenmo2d::log("LyPower: no tutorial hand (%s)", kHandFile);
        return;
    }
    holder->addChild(hand);
    hand->iPlayAnim("Init in");
    if (show) holder->setVisible(true);
}

Vec2 LyPower::positionIn(Node* node, Node* space) const
{
    // Goes through world space, because a node's position counts in its parent's space. Without a
    // parent or a target space the raw position is returned, and a null node gives zero.
    if (!node || !node->getParent() || !space) return node ? node->getPosition() : Vec2::ZERO;
    return space->convertToNodeSpace(node->getParent()->convertToWorldSpace(node->getPosition()));
}

void LyPower::bezierFly(Node* fruit, int k)
{
    // The path has two straight legs, first to a point above the machine, then straight down: the
    // second leg keeps above.x and takes only the y of the intake. Both points are converted to
    // the space of the fruit's parent, where MoveTo works.
    if (!fruit || k < 1 || k > kFruits || !_fruitTargets[k - 1] || !_fruitTargetPos) return;
    const Vec2 above = positionIn(_fruitTargets[k - 1], fruit->getParent());
    const Vec2 intake = positionIn(_fruitTargetPos, fruit->getParent());
    // The fruits pass in front of the machine, then the machine covers them.
    auto layer = [this](int boxZ) {
        if (_boxNode) _boxNode->setLocalZOrder(boxZ);
        for (int i = 0; i < kFruits; ++i)
            if (_fruits[i]) _fruits[i]->setLocalZOrder(i + 1);
    };
    // One flight lasts 1.3 seconds: 0.9 to the upper point while shrinking to 0.8, 0.3 down and
    // 0.1 to vanish, then the sound.
    fruit->runAction(fenmo2d::Sequence::create(
        fenmo2d::CallFunc::create([layer] { layer(0); }),
        fenmo2d::Spawn::create(fenmo2d::EaseInOut::create(fenmo2d::MoveTo::create(0.9f, above), 5.f),
                               fenmo2d::ScaleTo::create(0.9f, 0.8f)),
        fenmo2d::CallFunc::create([layer] { layer(kFruits + 1); }),
        fenmo2d::EaseIn::create(fenmo2d::MoveTo::create(0.3f, Vec2(above.x, intake.y)), 3.f),
        fenmo2d::ScaleTo::create(0.1f, 0.f),
        fenmo2d::CallFunc::create([] { CtlAudioMgr::getInstance()->playEffect(kCollectSound); })));
}

void LyPower::powerMakeFinish()
{
    // Set at the start of the finish, so a further refresh cannot launch a second heart. _refilled
    // follows only on landing, and until then Back stays blocked.
    if (_finished) return;
    _finished = true;
    setShown(_guideNodeSpeed, false);
    // The one place where the lives are filled and the fruits used up. It is shared by the
    // animated and the immediate path, so the refill does not depend on the heart's picture;
    // setShown accepts the null heart of the latter.
    auto landed = [this](Node* heart) {
        CtlAudioMgr::getInstance()->playEffect(kAddLifeSound);
        setShown(heart, false);
        if (_lbPowerNum) _lbPowerNum->setString(std::to_string(PlayerData::kMaxLife));
        PlayerData::getInstance()->addLifeToFull();
        PlayerData::getInstance()->updatePowerFruitNum(0);
        if (_guide) setShown(_guideNodeClose, true);
        setShown(_btnClose, true);
        _refilled = true;
    };
    fenmo2d::Sprite* heart =
        _powerBornNode ? fenmo2d::Sprite::createWithSpriteFrameName(kHeartFrame) : nullptr;
    if (!heart) {
        fenmo2d::log("LyPower: no flying heart (%s); the lives fill at once", kHeartFrame);
        landed(nullptr);
        return;
    }
    _powerBornNode->addChild(heart);
    heart->setPosition(positionIn(_powerBornPos, _powerBornNode));
    heart->setScale(0.f);
    // The lives fill about 2.5 seconds after the countdown ends: 0.4 growing, 0.6 waiting and 1.5
    // jumping to the target.
    heart->runAction(fenmo2d::Sequence::create(
        fenmo2d::ScaleTo::create(0.4f, 1.25f), fenmo2d::DelayTime::create(0.6f),
        fenmo2d::EaseIn::create(
            fenmo2d::JumpTo::create(1.5f, positionIn(_powerTargetPos, _powerBornNode), 100.f, 1), 3.f),
        fenmo2d::CallFunc::create([landed, heart] { landed(heart); })));
}

void LyPower::onSpeed(RIdezBtn* button, int)
{
    // The guided run skips the network check, so the tutorial can go on offline.
    if (!_guide && !QJAVA::isNetwork()) {
        NoNetworkNotice::show("LyPower", this);
        if (button) button->ResetButton();
        return;
    }
    if (_speedLevel < kMaxSpeed && _remaining > kSpeedMinSteps && _active) {
        if (button) button->ResetButton();
        // Cutting both counters equally keeps the number of steps done while shortening the whole,
        // so the bar's next target jumps ahead. Were the cut 4, a total of 20 with 12 remaining
        // would become 16 with 8: still 8 done, but the target goes from 45 to 56 percent.
        _remaining -= kSpeedStepCut;
        _total -= kSpeedStepCut;
        _speedLevel += 1;
        if (_lbSpeed) _lbSpeed->setString(std::to_string(_speedLevel));
        setAnimSpeed(static_cast<float>(_speedLevel) * kSpeedAnimFactor);
        iPlayAnim("in1");
        if (_speedLevel >= kMaxSpeed) setShown(_guideNodeSpeed, false);
        return;
    }
    // Reached when the top speed, too few remaining steps or an inactive layer rules out a
    // speed-up; the button is not reset here.
    setShown(_guideNodeSpeed, false);
}

void LyPower::onClose(RIdezBtn*, int)
{
    close();
}

void LyPower::close()
{
    if (_closed) return;
    _closed = true;
    // The unlock's listeners may move this layer: it lives until the removal.
    retain();
    // The unlock is announced while the layer is still in the scene, and only to openers that
    // asked for it through callbackFlag.
    if (_finished && _callbackFlag)
        fenmo2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kEventUnlockLevel);
    removeFromParent();
    // May destroy the layer, so nothing after it may touch a member.
    release();
}

Node* LyPowerLoader::createNode(Node*, scenova::SNVReader*)
{
    return LyPower::create();
}

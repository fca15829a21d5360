/*
 * Counts down to a gift booster and hands it to the booster bar. Refresh events drive the bar and
 * label until the time is up, then the "finish" animation makes the bag ready. A tap or a replay
 * opens a popup on the level layer, and closing it runs confirmCallBack, which puts the gift in a
 * free slot, records it and hides the bag's container. The retained popup pointer marks the bag as
 * open, so a second open is refused until the hand-over clears it.
 */
#include "IG_BoostGiftBag.h"

#include <algorithm>
#include <new>

#include "2d/ActionInterval.h"
#include "2d/ActionProgressTimer.h"
#include "2d/Label.h"
#include "2d/ProgressTimer.h"
#include "2d/Scene.h"
#include "2d/Sprite.h"
#include "CtlCandyIdel.h"
#include "CtlGameGiftBag.h"
#include "CtlGameInput.h"
#include "CtlTileMap.h"
#include "CtlUserActRec.h"
#include "GameTables.h"
#include "IG_Boost.h"
#include "IG_BoostBar.h"
#include "LyBoostColorShow.h"
#include "LyGame.h"
#include "NoNetworkNotice.h"
#include "PlayerData.h"
#include "QJAVA.h"
#include "UIUtil.h"
#include "base/Director.h"
#include "base/EventDispatcher.h"
#include "base/EventListenerCustom.h"
#include "base/Log.h"
#include "game.h"

using fenmo2d::Node;
using fenmo2d::Vec2;

IG_BoostGiftBag* IG_BoostGiftBag::create()
{
    auto* bag = new (std::nothrow) IG_BoostGiftBag();
    if (bag && bag->init()) {
        bag->autorelease();
        return bag;
    }
    delete bag;
    return nullptr;
}

IG_BoostGiftBag* IG_BoostGiftBag::Layer()
{
    auto* bag = dynamic_cast<IG_BoostGiftBag*>(
        readScene(kSceneFile, {{"IG_BoostGiftBag", IG_BoostGiftBagLoader::create()},
                               {"RIdezLayer", RIdezLayerLoader::create()}}));
    if (!bag) fenmo2d::log("IG_BoostGiftBag: %s holds no gift bag", kSceneFile);
    return bag;
}

IG_BoostGiftBag::~IG_BoostGiftBag()
{
    forgetListener();
    forgetPopup();
}

void IG_BoostGiftBag::onNodeLoaded(Node* node, scenova::NodeLoader* nodeLoader)
{
    RIdezLayer::onNodeLoaded(node, nodeLoader);
    _spProgress = bindMember<fenmo2d::Sprite>("sp_progress", __func__, __LINE__);
    _lbTime = bindMember<fenmo2d::Label>("lbTime", __func__, __LINE__);
    _rootNode = bindMember<Node>("rootNode", __func__, __LINE__);
}

scenova::SEL_ControlHandler IG_BoostGiftBag::onResolveSNVCCControlSelector(fenmo2d::Ref* target,
                                                                           const std::string& selectorName)
{
    // Binds the scene's tap selector to onBoostTapped for this object only; any other target or
    // name gets null.
    if (target == this && selectorName == kTapSelector)
        return snv_control_selector(IG_BoostGiftBag::onBoostTapped);
    return nullptr;
}

void IG_BoostGiftBag::onEnter()
{
    RIdezLayer::onEnter();
    const int last = BOOST_IN_GIFT_SUIPIAN[boost_in_gift_suipian_len() - 1];
    // Below the last table level the bag stays hidden and registers no listener, so no countdown
    // runs on it.
    if (PlayerData::getInstance()->getMaxLevel() < last) {
        setVisible(false);
        return;
    }
    fenmo2d::Director* director = fenmo2d::Director::getInstance();
    if (!_listener && director && director->getEventDispatcher()) {
        _dispatcher = director->getEventDispatcher();
        // The reference keeps the dispatcher valid until forgetListener has removed the listener
        // from it.
        _dispatcher->retain();
        _listener = fenmo2d::EventListenerCustom::create(CtlGameGiftBag::kEventRefresh,
                                                         [this](fenmo2d::EventCustom*) { refreshUI(); });
        // A fixed-priority listener is not tied to a node's life, and its callback holds a bare
        // this, so onExit and the destructor must both remove it.
        _dispatcher->addEventListenerWithFixedPriority(_listener, 1);
        fenmo2d::logDebug("******add lisnter");
    }
    if (!_bar && _spProgress) {
        // A vertical bar filling from the bottom.
        _bar = UIUtil::createCCProgressTimeFromCCSprite(_spProgress, {0.f, 0.f, 0.f, 1.f, false, 1});
        // The bar joins its parent last: the label that rides on it stays in front.
        if (_bar && _lbTime && _lbTime->getParent() == _bar->getParent())
            _lbTime->setLocalZOrder(_bar->getLocalZOrder() + 1);
    }
    // Bar and stored percentage restart together, because refreshUI animates from the stored
    // value.
    if (_bar) _bar->setPercentage(0.f);
    _percent = 0.f;
    refreshUI();
    iPlayAnim("init");
    _ready = false;
}

void IG_BoostGiftBag::onExit()
{
    forgetListener();
    fenmo2d::logDebug("~~~~~~~~~~~~~~~~remove listener2222");
    RIdezLayer::onExit();
}

void IG_BoostGiftBag::forgetListener()
{
    // Clearing both pointers makes repeated calls harmless, so open, onExit and the destructor can
    // each call this, and a later onEnter can register again.
    if (!_dispatcher) return;
    if (_listener) _dispatcher->removeEventListener(_listener);
    _listener = nullptr;
    _dispatcher->release();
    _dispatcher = nullptr;
}

void IG_BoostGiftBag::forgetPopup()
{
    if (_popup) _popup->release();
    _popup = nullptr;
}

void IG_BoostGiftBag::refreshUI()
{
    const int left = CtlGameGiftBag::getInstance()->getSurplusTime();
    if (left >= 1) {
        if (!_lbTime) return;
        _lbTime->setString(std::to_string(left) + "s");
        // Each second is worth ten percent: 10 s left gives 10, 5 s gives 60 and 1 s gives 100.
        const float percent = static_cast<float>(std::min(100, (11 - left) * 10));
        if (_bar) {
            _bar->stopAllActions();
            _bar->runAction(fenmo2d::ProgressFromTo::create(kBarTime, _percent, percent));
            // The label rides on the top of the filling bar.
            const Vec2 at = _bar->getPosition();
            const float height = _bar->getContentSize().height;
            // The bottom edge lies half a height below the position, which assumes the bar is
            // anchored at its middle.
            const float bottom = at.y - 0.5f * height - kLabelDrop;
            _lbTime->stopAllActions();
            // The label starts at the old fill level and moves for the same kBarTime as the bar.
            // With a height of 200, going from 10 to 20 percent lifts it from 20 to 40 above the
            // bottom.
            _lbTime->setPosition(at.x, bottom + height * _percent / 100.f);
            _lbTime->runAction(
                fenmo2d::MoveTo::create(kBarTime, Vec2(at.x, bottom + height * percent / 100.f)));
        }
        // Stored only after both animations have used the old value as their start.
        _percent = percent;
        return;
    }
    fenmo2d::log("IG_BoostGiftBag: %d s left", left);
    if (_lbTime) {
        // The entry goes before removal can free the label, and the null pointer makes later
        // refreshes skip it.
        _members.erase("lbTime");
        _lbTime->removeFromParent();
        _lbTime = nullptr;
    }
    // The bag cannot be opened until this animation has ended and set _ready.
    iPlayAnim(
        "finish", [this](float) { _ready = true; }, kFinishKey);
}

bool IG_BoostGiftBag::canOpen() const
{
    CtlGameGiftBag* gift = CtlGameGiftBag::getInstance();
    // open() reads the front of the gift list without checking, so the list must not be empty
    // here.
    return gift->getSurplusTime() < 1 && gift->getEnable() && _ready && !_popup &&
           !gift->getBoostGiftArray().empty();
}

void IG_BoostGiftBag::onBoostTapped(fenmo2d::Ref*, fenmo2d::extension::Control::EventType)
{
    if (!CtlGameInput::getInstance()->canInput()) return;
    if (!QJAVA::isNetwork()) {
        NoNetworkNotice::show("IG_BoostGiftBag");
        return;
    }
    if (!canOpen()) return;
    LyBoostColorShow* popup = open();
    if (!popup) return;
    // The popup is a child of the level layer, not of the bag, and can outlive it, hence the
    // guarded hand-over.
    popup->registerCallBack([popup, handOver = _alive.guard([this] { confirmCallBack(); })](RIdezBtn*, int) {
        handOver();
        // The popup is freed here: nothing may touch it afterwards.
        popup->removeFromParent();
    });
}

void IG_BoostGiftBag::playBoostTapped()
{
    if (!CtlGameInput::getInstance()->canInput() || !canOpen()) return;
    // The board's timer closes the popup in a replay, so the board is checked before anything
    // opens.
    CtlTileMap* board = game::_ctlTileMap;
    if (!board) {
        fenmo2d::log("IG_BoostGiftBag: no board to replay the gift's hand-over on");
        return;
    }
    LyBoostColorShow* popup = open();
    if (!popup) return;
    board->scheduleOnce([handOver = _alive.guard([this] {
                            LyBoostColorShow* shown = _popup;
                            // confirmCallBack releases the bag's reference and clears _popup, so
                            // this extra one keeps the popup valid until it has been removed.
                            if (shown) shown->retain();
                            confirmCallBack();
                            if (shown) {
                                shown->removeFromParent();
                                shown->release();
                            }
                        })](float) { handOver(); },
                        kReplayDelay, kReplayKey);
}

LyBoostColorShow* IG_BoostGiftBag::open()
{
    LyGame* host = game::_lyGame;
    if (!host) {
        fenmo2d::log("IG_BoostGiftBag: no level layer to show the gift on");
        return nullptr;
    }
    // The countdown is over once the bag can open, so refresh events are no longer needed.
    forgetListener();
    fenmo2d::logDebug("~~~~~~~~~~~~~~~~remove listener");
    CtlCandyIdel::getInstance()->stopTip();
    LyBoostColorShow* popup = LyBoostColorShow::Layer();
    if (!popup) return nullptr;
    popup->setBoostType(CtlGameGiftBag::getInstance()->getBoostGiftArray().front().boostId);
    host->addChild(popup);
    forgetPopup();
    _popup = popup;
    _popup->retain();
    return popup;
}

void IG_BoostGiftBag::confirmCallBack()
{
    // Dropped first, so that the early returns below also leave the bag free to open again.
    forgetPopup();
    const std::vector<s_boost_cfg>& gifts = CtlGameGiftBag::getInstance()->getBoostGiftArray();
    IG_BoostBar* bar = game::_igBoostBar;
    if (gifts.empty() || !bar) {
        fenmo2d::log("IG_BoostGiftBag: no gift or no booster bar to hand the gift to");
        return;
    }
    // Kind and count are copied out before the calls below, which then do not depend on the gift
    // list.
    const int kind = gifts.front().boostId;
    const int count = gifts.front().cnt;
    const int slot = bar->giftSlotIndex();
    if (slot < 0) {
        fenmo2d::log("IG_BoostGiftBag: every booster slot holds a booster; the gift stays in its bag");
        return;
    }
    // Must follow giftSlotIndex, which starts its search from this count; raising it earlier would
    // skip a slot.
    bar->addBoostLen();
    IG_Boost* button = bar->getBoostArray()[static_cast<size_t>(slot)];
    // onEnter of the bar hid most slots, so the chosen one has to be shown.
    button->setVisible(true);
    button->initWithName(kind, count);
    CtlUserActRec* record = CtlUserActRec::getInstance();
    record->recordOneBoost(static_cast<uint8_t>(kind), static_cast<uint8_t>(count), 0);
    record->recordBoostStep(Vec2(kRecordCell, kRecordCell), static_cast<uint8_t>(kRecordValue));
    // The button takes the bag's horizontal place, converted through world space because the two
    // have different parents; its height stays.
    if (Node* buttonParent = button->getParent())
        button->setPositionX(buttonParent->convertToNodeSpace(convertToWorldSpace(Vec2::ZERO)).x);
    if (Node* container = getParent()) container->setVisible(false);
}

Node* IG_BoostGiftBagLoader::createNode(Node*, scenova::SNVReader*)
{
    return IG_BoostGiftBag::create();
}

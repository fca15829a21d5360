/*
 * Shows the life count, the countdown text and one of two plus sprites, and turns a shop tap into
 * a life gift. Two listeners attached in init() feed the labels: the life event makes updateLb()
 * read the count again, while the countdown event brings its own text. Loading runs from Layer()
 * through the loader's create() to onNodeLoaded(), which binds the members the update methods test
 * for null. A shop tap registers giveGift() on the popup's box; that adds the life first, then
 * chains animations, each started by the end of the one before.
 */
#include "IG_MapHeart.h"

#include <functional>
#include <memory>
#include <new>
#include <optional>

#include "2d/ActionEase.h"
#include "2d/ActionInstant.h"
#include "2d/ActionInterval.h"
#include "2d/Label.h"
#include "2d/Scene.h"
#include "2d/Sprite.h"
#include "CtlAudioMgr.h"
#include "CtlLifeCD.h"
#include "LyBoostHeartShow.h"
#include "NoNetworkNotice.h"
#include "PlayerData.h"
#include "QJAVA.h"
#include "RIdezBtn.h"
#include "base/Director.h"
#include "base/EventCustom.h"
#include "base/Log.h"
#include "game.h"

using fenmo2d::Node;
using fenmo2d::Vec2;

IG_MapHeart* IG_MapHeart::create()
{
    auto* widget = new (std::nothrow) IG_MapHeart();
    if (widget && widget->init()) {
        widget->autorelease();
        return widget;
    }
    delete widget;
    return nullptr;
}

IG_MapHeart* IG_MapHeart::Layer()
{
    // The map ties the class name in the scene file to the loader that builds it. The cast gives
    // null both for a failed read and for a root of another type.
    auto* widget =
        dynamic_cast<IG_MapHeart*>(readScene(kSceneFile, {{"IG_MapHeart", IG_MapHeartLoader::create()}}));
    if (!widget) fenmo2d::log("IG_MapHeart: %s holds no lives widget", kSceneFile);
    return widget;
}

bool IG_MapHeart::init()
{
    if (!RIdezLayer::init()) return false;
    // The members are still unbound here, so an event that arrives before onNodeLoaded() finds
    // null labels and changes nothing.
    _lifeListener.attach(PlayerData::kEventLifeChange, 1, [this](fenmo2d::EventCustom*) { updateLb(); });
    _countdownListener.attach(CtlLifeCD::kEventCDUpdate, 1, [this](fenmo2d::EventCustom* event) {
        const auto* text = static_cast<const char*>(event ? event->getUserData() : nullptr);
        if (text) updateLifeCD(text);
    });
    return true;
}

void IG_MapHeart::onNodeLoaded(Node* node, scenova::NodeLoader* nodeLoader)
{
    RIdezLayer::onNodeLoaded(node, nodeLoader);
    _btnLifeShop = bindMember<fenmo2d::extension::Control>("btnLifeShop", __func__, __LINE__);
    _lbLife = bindMember<fenmo2d::Label>("lbLife", __func__, __LINE__);
    _lbLifeCD = bindMember<fenmo2d::Label>("lbLifeCD", __func__, __LINE__);
    _imgPlus = bindMember<fenmo2d::Sprite>("imgPlus", __func__, __LINE__);
    _imgPlusFull = bindMember<fenmo2d::Sprite>("imgPlusFull", __func__, __LINE__);
    _spLbBg = bindMember<fenmo2d::Sprite>("sp_lbBg", __func__, __LINE__);
    updateLb();
    // At full lives no countdown is asked for and the label starts at "00:00"; below that it
    // starts with the current text instead of waiting for the next event.
    const bool full = PlayerData::getInstance()->getLife() >= PlayerData::kMaxLife;
    updateLifeCD(full ? std::string(kFullCountdown) : CtlLifeCD::getInstance()->getCDStr());
    setLifePlusVisible();
}

scenova::SEL_ControlHandler IG_MapHeart::onResolveSNVCCControlSelector(fenmo2d::Ref* target,
                                                                       const std::string& selectorName)
{
    if (target == this && selectorName == kShopSelector) return snv_control_selector(IG_MapHeart::onLifeShop);
    return nullptr;
}

void IG_MapHeart::onEnter()
{
    RIdezLayer::onEnter();
    // The background's position is in its parent's space, so the parent has to convert it. The
    // widget publishes it only on entering; the gift's flight measures it afresh.
    if (_spLbBg && _spLbBg->getParent())
        game::_ig_mapHeart_wldpos = _spLbBg->getParent()->convertToWorldSpace(_spLbBg->getPosition());
}

void IG_MapHeart::updateLife()
{
    if (_lbLife) _lbLife->setString(std::to_string(PlayerData::getInstance()->getLife()));
}

void IG_MapHeart::updateLifeCD(const std::string& text)
{
    if (_lbLifeCD) _lbLifeCD->setString(text);
}

void IG_MapHeart::setLifePlusVisible()
{
    // A count above the maximum is full as well, and one flag drives both sprites, so they never
    // show together.
    const bool full = PlayerData::getInstance()->getLife() >= PlayerData::kMaxLife;
    if (_imgPlus) _imgPlus->setVisible(!full);
    if (_imgPlusFull) _imgPlusFull->setVisible(full);
}

void IG_MapHeart::updateLb()
{
    updateLife();
    setLifePlusVisible();
}

void IG_MapHeart::setBtnEnable(bool enabled)
{
    if (_btnLifeShop) _btnLifeShop->setEnabled(enabled);
}

void IG_MapHeart::onLifeShop(fenmo2d::Ref*, fenmo2d::extension::Control::EventType)
{
    // The network test comes first, so an offline tap gets the notice even at full lives.
    if (!QJAVA::isNetwork()) {
        NoNetworkNotice::show("IG_MapHeart");
        return;
    }
    if (PlayerData::getInstance()->getLife() >= PlayerData::kMaxLife) return;
    CtlAudioMgr::getInstance()->playEffect(kClickSound);
    fenmo2d::Scene* scene = fenmo2d::Director::getInstance()->getRunningScene();
    LyBoostHeartShow* popup = scene ? LyBoostHeartShow::Layer() : nullptr;
    IG_HeartGiftBox* box = popup ? popup->getHeartGiftBox() : nullptr;
    // A null box stands for three cases: no running scene, no readable popup, or a popup without
    // its box.
    if (!box) {
        fenmo2d::log("IG_MapHeart: no out-of-lives popup to offer a life with");
        return;
    }
    // The life and the popup's course do not need the widget; what touches
    // the widget runs only while it lives (the map may go first).
    GiftHooks hooks;
    hooks.showFull = _alive.guard([this] { updateLifeCD(kFullCountdown); });
    // Copies of the hooks share this one value: locate writes it and the flight step reads it. It
    // stays empty when the widget is gone or has no placed background.
    hooks.target = std::make_shared<std::optional<Vec2>>();
    hooks.locate = _alive.guard([this, target = hooks.target] {
        if (_spLbBg && _spLbBg->getParent())
            *target = _spLbBg->getParent()->convertToWorldSpace(_spLbBg->getPosition());
    });
    // Registered before the popup joins the scene, so its first tap already gives the life.
    box->registerCallBack([popup, box, hooks](RIdezBtn*, int) { giveGift(popup, box, hooks); });
    scene->addChild(popup);
}

void IG_MapHeart::giveGift(LyBoostHeartShow* popup, IG_HeartGiftBox* box, const GiftHooks& hooks)
{
    // Runs in the popup's button: the popup and its box outlive every step
    // below (the popup removes itself last).
    PlayerData::getInstance()->addLife(kGiftLives);
    // Tested after the gift: one life below the maximum becomes full here, and the countdown then
    // reads "00:00".
    if (PlayerData::getInstance()->getLife() >= PlayerData::kMaxLife) hooks.showFull();
    if (Node* hand = popup->getGiftHand()) hand->setVisible(false);
    // The animation callbacks can run after this method has returned, so they capture copies and
    // not the `hooks` reference.
    const std::shared_ptr<std::optional<Vec2>> target = hooks.target;
    const std::function<void()> locate = hooks.locate;
    box->iPlayAnim(
        "open",
        [popup, box, target, locate](float) {
            popup->iPlayAnim(
                "out",
                [popup, box, target, locate](float) {
                    // Measured only once "out" has ended, so the box flies to where the widget
                    // stands then. Without a target the popup just goes; the life is already
                    // given.
                    locate();
                    Node* space = box->getParent();
                    if (!*target || !space) {
                        popup->removeFromParent();
                        return;
                    }
                    // The jump moves the box in its parent's space, hence the conversion. The
                    // negative height bends the path below the straight line. Jump and shrink take
                    // 0.5 s each, so the popup is removed about 1 s after the flight starts.
                    const Vec2 to = space->convertToNodeSpace(**target);
                    box->runAction(fenmo2d::Sequence::create(
                        fenmo2d::EaseIn::create(
                            fenmo2d::JumpTo::create(kFlightSeconds, to, kFlightJumpHeight, 1),
                            kFlightEaseRate),
                        fenmo2d::ScaleTo::create(kShrinkSeconds, kShrinkScale),
                        fenmo2d::CallFunc::create([popup] { popup->removeFromParent(); })));
                },
                kGiftOutKey);
        },
        kGiftOpenKey);
}

Node* IG_MapHeartLoader::createNode(Node*, scenova::SNVReader*)
{
    return IG_MapHeart::create();
}

/*
 * Drives one level button of the map: it picks the button's timeline from the player's progress
 * and decides what a tap leads to. A tap on the newest level, while that level still needs
 * opening, costs a life, usually through flyLife and then landLife, before the level popup is
 * requested. Other reachable levels go to the popup directly, or to the heart-gift popup when
 * lives are out and the power system is off. _btnDisable blocks taps from the start of a flight
 * until its outcome is settled.
 */
#include "IG_LevelNormal.h"

#include <new>

#include "2d/ActionEase.h"
#include "2d/ActionInstant.h"
#include "2d/ActionInterval.h"
#include "2d/Label.h"
#include "2d/Scene.h"
#include "2d/Sprite.h"
#include "CtlAudioMgr.h"
#include "DavMapLayer.h"
#include "GameTables.h"
#include "LyBoostHeartShow.h"
#include "LyMap.h"
#include "PlayerData.h"
#include "QJAVA.h"
#include "RIdezBtn.h"
#include "base/Director.h"
#include "base/Log.h"
#include "game.h"

using fenmo2d::Node;
using fenmo2d::Vec2;

namespace {

bool isBoostInGiftLevel(int level)
{
    for (int i = 0; i < boost_in_gift_suipian_len(); ++i)
        if (BOOST_IN_GIFT_SUIPIAN[i] == level) return true;
    return false;
}

fenmo2d::Scene* runningScene()
{
    return fenmo2d::Director::getInstance()->getRunningScene();
}

} // namespace

IG_LevelNormal* IG_LevelNormal::create()
{
    auto* button = new (std::nothrow) IG_LevelNormal();
    if (button && button->init()) {
        button->autorelease();
        return button;
    }
    delete button;
    return nullptr;
}

IG_LevelNormal* IG_LevelNormal::Layer()
{
    // The cast yields null both for a failed read and for a root node of another class, so one
    // check covers both.
    auto* button = dynamic_cast<IG_LevelNormal*>(
        readScene(kSceneFile, {{"IG_LevelNormal", IG_LevelNormalLoader::create()},
                               {"RIdezBtn", RIdezBtnLoader::create()}}));
    if (!button) fenmo2d::log("IG_LevelNormal: %s holds no level button", kSceneFile);
    return button;
}

void IG_LevelNormal::onNodeLoaded(Node* node, scenova::NodeLoader* nodeLoader)
{
    RIdezLayer::onNodeLoaded(node, nodeLoader);
    bindMember<fenmo2d::Sprite>("imgLevelOpen", __func__, __LINE__);
    _stars[0] = bindMember<fenmo2d::Sprite>("sp_star1", __func__, __LINE__);
    _stars[1] = bindMember<fenmo2d::Sprite>("sp_star2", __func__, __LINE__);
    _stars[2] = bindMember<fenmo2d::Sprite>("sp_star3", __func__, __LINE__);
}

// The gift tests come first and win over the plain states. Away from gift levels, with maxLevel 20
// and the power system on, level 15 gives "pass", level 20 gives "unlock_flower" until it is
// opened and "now" afterwards, and level 21 gives "unlock_flower". With the power system off,
// level 20 gives "now" and level 21 "unlock".
std::string IG_LevelNormal::stateTimeline(int level, int giftLevel, int maxLevel, bool powerSystem,
                                          bool opened)
{
    const int lastOutGift = BOOST_OUT_GIFT_SUIPIAN[boost_out_gift_suipian_len() - 1];
    if (giftLevel == lastOutGift && maxLevel <= lastOutGift) return "boostout";
    // The suffix is the entry's position counted from 1, so the second gift level gives
    // "boostin_2" for as long as maxLevel has not gone past it.
    for (int i = 0; i < boost_in_gift_suipian_len(); ++i)
        if (giftLevel == BOOST_IN_GIFT_SUIPIAN[i] && maxLevel <= BOOST_IN_GIFT_SUIPIAN[i])
            return "boostin_" + std::to_string(i + 1);
    if (level < maxLevel) return "pass";
    if (level == maxLevel) return powerSystem && level > 10 && !opened ? "unlock_flower" : "now";
    return level < 11 || !powerSystem ? "unlock" : "unlock_flower";
}

void IG_LevelNormal::initLevel(int level)
{
    _level = level;
    for (fenmo2d::Sprite* star : _stars)
        if (star) star->setVisible(false);
    PlayerData* player = PlayerData::getInstance();
    const std::string timeline = stateTimeline(level, level, player->getMaxLevel(), game::_powerSystemEnable,
                                               player->getMaxLevelOpened());
    iPlayAnim(timeline);
    // Only passed levels show stars, so the level's record is read just for them.
    if (timeline != "pass") return;
    const int stars = player->getLevelMes(level)->star;
    for (int i = 0; i < 3; ++i)
        if (_stars[i]) _stars[i]->setVisible(stars >= i + 1);
}

void IG_LevelNormal::updateLevel(int level)
{
    PlayerData* player = PlayerData::getInstance();
    // The gift tests get the level the button had until now, so _level may be overwritten only
    // after this call.
    iPlayAnim(stateTimeline(level, _level, player->getMaxLevel(), game::_powerSystemEnable,
                            player->getMaxLevelOpened()));
    _level = level;
}

void IG_LevelNormal::onPlay()
{
    PlayerData* player = PlayerData::getInstance();
    const int level = _level;
    const int maxLevel = player->getMaxLevel();
    // Levels beyond the highest one reached do not react, nor does a button whose life is still in
    // flight.
    if (level > maxLevel || _btnDisable) return;

    // The same conditions under which stateTimeline picks "unlock_flower" for the newest level:
    // levels up to 10 never need a life to open.
    if (level > 10 && game::_powerSystemEnable && level == maxLevel && !player->getMaxLevelOpened()) {
        if (player->getLife() < 1) {
            DavMapLayer::openPowerSystem(true);
            return;
        }
        // Gift levels have no flower timeline to play, so the life is taken here and the popup is
        // requested without a flight.
        if (isBoostInGiftLevel(level)) {
            iPlayAnim("now");
            player->reduceLife(1);
            showLabel();
            if (game::_lyMap) {
                game::_lyMap->setOpenPopupLevel(level);
                game::_lyMap->openPopupLevel();
            }
            return;
        }
        // No life is deducted yet: landLife does that on arrival and runs this callback after the
        // flower's opening timeline.
        flyLife(kFlowerOpenKey, [this, level] {
            showLabel();
            if (game::_lyMap) {
                game::_lyMap->setOpenPopupLevel(level);
                game::_lyMap->openPopupLevel();
            }
        });
        return;
    }

    CtlAudioMgr::getInstance()->playEffect(kClickSound);
    // With the power system on, the popup opens even at 0 lives; with it off, a player without
    // lives is offered the heart gift instead.
    if (player->getLife() > 0 || game::_powerSystemEnable)
        LyMap::showLevelPopup(level);
    else
        openHeartGift();
}

// False means a flight is already under way and neither callback will run. True means the request
// was accepted, not that the level opened: the outcome comes through opened or refused, and
// refused may run before this returns when there is nothing to fly.
bool IG_LevelNormal::flyLife(const char* flowerKey, std::function<void()> opened, std::function<void()> refused)
{
    if (_btnDisable) return false;
    _btnDisable = true;
    Node* counter = game::_davMapLayer ? game::_davMapLayer->getMapPower() : nullptr;
    auto* flyer = counter ? dynamic_cast<RIdezLayer*>(RIdezLayer::Layer(kFlightFile)) : nullptr;
    if (!flyer) {
        fenmo2d::log("IG_LevelNormal: no lives counter or %s for the life's flight; it lands at once",
                     kFlightFile);
        landLife(nullptr, flowerKey, opened, refused);
        return true;
    }
    counter->addChild(flyer, kFlightZOrder);
    flyer->iPlayAnim("whole");
    // The flyer is a child of the counter, so the stored world position is converted into the
    // counter's space before the start offset is added.
    flyer->setPosition(counter->convertToNodeSpace(game::_ig_mapPower_wldpos) +
                       Vec2(kFlightStartDx, kFlightStartDy));
    // The landing point is this button's origin, taken through world space into the same space as
    // the flyer.
    const Vec2 target = counter->convertToNodeSpace(convertToWorldSpace(Vec2::ZERO));
    // flowerKey is captured as a bare pointer and used only on landing, so its text has to outlive
    // the flight, as a constant string does.
    flyer->runAction(fenmo2d::Sequence::create(
        fenmo2d::EaseOut::create(fenmo2d::JumpTo::create(kFlightSeconds, target, kFlightJumpHeight, 1),
                                 kFlightEaseRate),
        fenmo2d::DelayTime::create(kFlightLandWait),
        fenmo2d::CallFunc::create([this, flyer, flowerKey, opened = std::move(opened),
                                   refused = std::move(refused)] { landLife(flyer, flowerKey, opened, refused); })));
    return true;
}

void IG_LevelNormal::landLife(Node* flyer, const char* flowerKey, const std::function<void()>& opened,
                              const std::function<void()>& refused)
{
    PlayerData* player = PlayerData::getInstance();
    // Lives may have gone while the life flew (a popup, the countdown): no free opening then.
    if (player->getLife() < 1) {
        // Released before refused runs, so the button can already be tapped again when the caller
        // hears of the refusal.
        _btnDisable = false;
        if (flyer) flyer->setVisible(false);
        if (refused) refused();
        DavMapLayer::openPowerSystem(true);
        return;
    }
    // The life is paid before the flower's timeline starts, so the cost does not depend on that
    // timeline reaching its end.
    player->reduceLife(1);
    const char* open =
        player->getMaxLevel() <= kSlowFlowerMaxLevel ? "unlock_flower_open" : "unlock_flower_open_quick";
    // opened is captured by copy: the reference belongs to the caller and may be gone by the time
    // the timeline calls back.
    iPlayAnim(
        open,
        [this, flyer, opened](float) {
            // The button stays blocked until opened has returned, so a tap cannot start a second
            // opening in between.
            iPlayAnim("now");
            if (opened) opened();
            _btnDisable = false;
            if (flyer) flyer->setVisible(false);
        },
        flowerKey);
}

void IG_LevelNormal::showLabel() const
{
    if (!game::_lyMap) return;
    if (fenmo2d::Label* label = game::_lyMap->getLevelLabel(_level)) label->setVisible(true);
}

void IG_LevelNormal::openHeartGift()
{
    LyBoostHeartShow* popup = LyBoostHeartShow::Layer();
    fenmo2d::Scene* scene = runningScene();
    if (!popup || !scene || !popup->getHeartGiftBox()) {
        fenmo2d::log("IG_LevelNormal: the heart-gift popup cannot be opened");
        return;
    }
    const int level = _level;
    IG_HeartGiftBox* box = popup->getHeartGiftBox();
    // The callback holds a copy of the level and not this button, so a later updateLevel does not
    // change which level opens.
    box->registerCallBack([popup, box, level](RIdezBtn*, int) {
        fenmo2d::Scene* scene = runningScene();
        // Without a network no life is granted: the notice plays and then the popup is removed, or
        // the popup is removed at once if the notice cannot be shown.
        if (!QJAVA::isNetwork()) {
            auto* notice = dynamic_cast<RIdezLayer*>(RIdezLayer::Layer(kNoNetworkFile));
            if (!notice || !scene) {
                popup->iPlayAnimOnce("remove");
                return;
            }
            scene->addChild(notice);
            notice->iPlayAnim(
                "init",
                [notice, popup](float) {
                    notice->removeFromParent();
                    popup->iPlayAnimOnce("remove");
                },
                "IPLAYANIM_NOWIFI");
            return;
        }
        // The life is credited at the tap, ahead of the chain of animations, so cutting that chain
        // short does not lose it.
        PlayerData::getInstance()->addLife(1);
        if (Node* hand = popup->getGiftHand()) hand->setVisible(false);
        // Each step starts from the callback of the one before: "open", then "out", then the box's
        // jump and shrink, and finally the level popup.
        box->iPlayAnim(
            "open",
            [popup, box, level](float) {
                popup->iPlayAnim(
                    "out",
                    [popup, box, level](float) {
                        Node* parent = box->getParent();
                        // JumpTo works in the parent's coordinates, so the heart counter's world
                        // position is converted first.
                        const Vec2 target =
                            parent ? parent->convertToNodeSpace(game::_ig_mapHeart_wldpos) : Vec2::ZERO;
                        box->runAction(fenmo2d::Sequence::create(
                            fenmo2d::EaseIn::create(
                                fenmo2d::JumpTo::create(kGiftJumpSeconds, target, kGiftJumpHeight, 1),
                                kGiftEaseRate),
                            fenmo2d::ScaleTo::create(kGiftShrinkSeconds, kGiftShrinkScale),
                            fenmo2d::CallFunc::create([popup, level] {
                                LyMap::showLevelPopup(level);
                                popup->removeFromParent();
                            })));
                    },
                    "ANIM_LYSHOW_OUT");
            },
            "ANIM_OPEN_HEART1");
    });
    // Added only after the callback is registered, so a tap on the box cannot come before its
    // handler.
    scene->addChild(popup);
}

Node* IG_LevelNormalLoader::createNode(Node*, scenova::SNVReader*)
{
    return IG_LevelNormal::create();
}

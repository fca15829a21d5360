/*
 * Records a lost level and leads the player out of it. Reading the scene file ends in
 * onNodeLoaded, which reports the loss and wires the buttons; onEnter then picks a face and keeps
 * the choice in _videoFace, which later selects the timers to cancel and the leaving timeline.
 * Retry, close and the back key meet in leave(), which hands over to game::_lyGame only once that
 * timeline has ended. The static helpers for the interstitial, the pointing hand and the report
 * values also serve the win popup.
 */
#include "LyGameLose.h"

#include <new>
#include <string>

#include "2d/Label.h"
#include "2d/Scene.h"
#include "CtlAudioMgr.h"
#include "CtlGameLose.h"
#include "CtlGameScore.h"
#include "CtlLevelData.h"
#include "CtlUserActRec.h"
#include "LevelEndLinks.h"
#include "LyBoostHeartShow.h"
#include "LyGame.h"
#include "PlayerData.h"
#include "RIdezBtn.h"
#include "TamblinGameOverIconAdLayer.h"
#include "base/Director.h"
#include "base/Log.h"
#include "game.h"

using fenmo2d::Node;

namespace {

// Reached from animation callbacks, so the level layer is looked up at the moment of the call and
// may be gone by then; in that case the retry is only logged.
void retryCurrentLevel()
{
    if (game::_lyGame)
        game::_lyGame->backToMapAndRetry(CtlLevelData::getInstance()->getLvId());
    else
        fenmo2d::log("LyGameLose: no level layer to leave for the retry");
}

} // namespace

int LyGameLose::balanceRatePercent()
{
    // The cast cuts the fraction off instead of rounding: a rate of 0.125 becomes 12.5 and is
    // reported as 12.
    return static_cast<int>(PlayerData::getInstance()->getBalanceDropRate() * 100.f);
}

std::string LyGameLose::actionRecordText(int level)
{
    // Level 100 still sends its record; from 101 on the text is empty and the save below is
    // skipped too.
    if (level > kActionRecordMaxLevel) return "";
    CtlUserActRec* record = CtlUserActRec::getInstance();
    // The save has to come first, because the text returned is the saved one.
    record->saveFile();
    return record->getSavedStr();
}

LyGameLose* LyGameLose::create()
{
    // A failed allocation gives null, which skips init and makes the delete below a no-op. On
    // success the popup is autoreleased, so the caller must give it a parent or retain it before
    // the pool drains.
    auto* popup = new (std::nothrow) LyGameLose();
    if (popup && popup->init()) {
        popup->autorelease();
        return popup;
    }
    delete popup;
    return nullptr;
}

LyGameLose::~LyGameLose()
{
    // Cleared only while it still points here, so the late destruction of an old popup does not
    // wipe the pointer to a newer one.
    if (game::_lyGameLose == this) game::_lyGameLose = nullptr;
}

LyGameLose* LyGameLose::Layer()
{
    // The names are the classes the scene file may mention, each paired with the loader that
    // builds it. The cast also gives null when the file's root is some other type.
    auto* popup = dynamic_cast<LyGameLose*>(
        readScene(kSceneFile, {{"LyGameLose", LyGameLoseLoader::create()},
                               {"RIdezLayer", RIdezLayerLoader::create()},
                               {"RIdezBtn", RIdezBtnLoader::create()},
                               // The house-ad list fills itself as it enters.
                               {"TamblinGameOverIconAdLayer", TamblinGameOverIconAdLayerLoader::create()}}));
    if (!popup) fenmo2d::log("LyGameLose: %s holds no lose popup", kSceneFile);
    return popup;
}

void LyGameLose::onNodeLoaded(Node* node, scenova::NodeLoader* nodeLoader)
{
    RIdezLayer::onNodeLoaded(node, nodeLoader);
    _btnAdsVideo = bindMember<RIdezBtn>("btnAdsVideo", __func__, __LINE__);
    _btnAdsRetry = bindMember<RIdezBtn>("btnAdsRetry", __func__, __LINE__);
    _btnRetry = bindMember<RIdezBtn>("btnRetry", __func__, __LINE__);
    _btnClose = bindMember<RIdezBtn>("btnClose", __func__, __LINE__);
    _lbLevel = bindMember<fenmo2d::Label>("lbLevel", __func__, __LINE__);
    _ndHandPlay = bindMember<Node>("nd_shouzhi_play", __func__, __LINE__);
    _handPlay = bindMember<RIdezLayer>("shouzhi_play", __func__, __LINE__);
    _ndHandAdsVideo = bindMember<Node>("nd_shouzhi_ads_video", __func__, __LINE__);
    _handAdsVideo = bindMember<RIdezLayer>("shouzhi_ads_video", __func__, __LINE__);
    _ndHandAdsPlay = bindMember<Node>("nd_shouzhi_ads_play", __func__, __LINE__);
    _handAdsPlay = bindMember<RIdezLayer>("shouzhi_ads_play", __func__, __LINE__);
    _tamblinAds = bindMember<Node>("tamblinAds", __func__, __LINE__);

    // The report is filled before the balance is fed below, so its drop rate is the one from
    // before this loss was added.
    const int level = game::_lvId;
    LevelEndLinks::LevelReport report;
    report.levelType = game::_levelType;
    report.levelId = level;
    report.skillScore = CtlGameScore::getInstance()->getSkillScore();
    report.dropRatePercent = balanceRatePercent();
    report.actionRecord = actionRecordText(level);
    LevelEndLinks::levelFailStatistics(report);

    PlayerData* player = PlayerData::getInstance();
    if (game::_dropRateBalanceEnable) {
        // A lost level counts as all moves left.
        player->addOneLeftMoveRate(1.f);
        // A loss is stored as 1; the win popup passes 2 in the same place.
        player->setBalanceLastLv(level, 1);
    }

    for (RIdezBtn* retry : {_btnRetry, _btnAdsRetry})
        if (retry) retry->clickCallback = [this](RIdezBtn* b, int tag) { onRetry(b, tag); };
    if (_btnClose) _btnClose->clickCallback = [this](RIdezBtn* b, int tag) { onBacktoMap(b, tag); };
    if (_btnAdsVideo) _btnAdsVideo->clickCallback = [this](RIdezBtn* b, int tag) { onAdsVideo(b, tag); };

    PlayLvMes* record = player->getLevelMes(level);
    // Counted at load, before the player chooses, so a level continued through the video has its
    // failure counted as well. A win sets the counter back to 0.
    record->failCounter += 1;
    player->saveLevelMes(level);

    if (_lbLevel) _lbLevel->setString(std::to_string(level));
    setKeyboardEnabled(true);
}

void LyGameLose::showLevelEndInterstitial(std::function<void()> onClosed)
{
    // The counter is shared by won and lost levels. Starting at 0, three level ends that find
    // "Before" ready raise it to 3, and the fourth shows "After". An end at which "Before" is not
    // ready leaves it unchanged.
    if (game::_fbAdsShowCnt >= kBeforePageShows) {
        LevelEndLinks::showInterstitial("After", std::move(onClosed));
        return;
    }
    if (LevelEndLinks::isInterstitialReady("Before")) game::_fbAdsShowCnt += 1;
    LevelEndLinks::showInterstitial("Before", std::move(onClosed));
}

RIdezLayer* LyGameLose::replaceHand(Node* holder, Node* hand)
{
    // The old hand is hidden, not removed, and this happens even if no new one can be built. A
    // null holder also yields null, so a caller that got a hand back may use its holder unchecked.
    if (hand) hand->setVisible(false);
    auto* fresh = dynamic_cast<RIdezLayer*>(RIdezLayer::Layer(kHandFile));
    if (!fresh || !holder) {
        fenmo2d::log("LyGameLose: no pointing hand (%s)", kHandFile);
        return nullptr;
    }
    if (hand) fresh->setPosition(hand->getPosition());
    holder->addChild(fresh);
    return fresh;
}

void LyGameLose::onEnter()
{
    RIdezLayer::onEnter();
    // hasVideo is asked first: it also starts loading videos when none is ready.
    if (LevelEndLinks::hasVideo(kVideoPage) && game::_loseCountInLevel <= 0) {
        _videoFace = true;
        fenmo2d::logDebug("[videoads] ads ready");
        iPlayAnim("in ads");
        scheduleOnce([this](float) { showVideoHand(); }, kVideoHandDelay, kVideoHandKey);
        // The hand moves to the retry button when both timelines have had their time: with 1 s for
        // "in ads" and 4 s for "on ads", 5 s after entry.
        scheduleOnce([this](float) { moveVideoHandToRetry(); }, iAnimTime("in ads") + iAnimTime("on ads"),
                     kStopVideoKey);
        return;
    }
    _videoFace = false;
    fenmo2d::logDebug("[videoads] ads is not exist");
    iPlayAnim("in");
    // The plain hand waits until the ad has closed or failed. The guard drops the callback if the
    // popup is gone by then.
    showLevelEndInterstitial(_alive.guard([this] { showPlainHand(); }));
}

void LyGameLose::onExit()
{
    RIdezLayer::onExit();
    // Done at exit and not in leave(), because a continue takes the popup away without passing
    // through leave().
    CtlGameLose::getInstance()->resetLost();
}

void LyGameLose::showPlainHand()
{
    RIdezLayer* hand = replaceHand(_ndHandPlay, _handPlay);
    if (!hand) return;
    _handPlay = hand;
    // The new hand is in place at once, but its holder is shown and its timeline started only
    // after the delay. leave() cancels this by its key.
    scheduleOnce(
        [this, hand](float) {
            if (_ndHandPlay) _ndHandPlay->setVisible(true);
            hand->iPlayAnim(kHandTimeline);
        },
        kPlainHandDelay, kPlainHandKey);
}

void LyGameLose::showVideoHand()
{
    RIdezLayer* hand = replaceHand(_ndHandAdsVideo, _handAdsVideo);
    if (!hand) return;
    _handAdsVideo = hand;
    _ndHandAdsVideo->setVisible(true);
    hand->iPlayAnim(kHandTimeline);
}

void LyGameLose::moveVideoHandToRetry()
{
    // The first holder is hidden before the second is shown, so the two video-face hands are not
    // visible together.
    if (_ndHandAdsVideo) _ndHandAdsVideo->setVisible(false);
    RIdezLayer* hand = replaceHand(_ndHandAdsPlay, _handAdsPlay);
    if (!hand) return;
    _handAdsPlay = hand;
    _ndHandAdsPlay->setVisible(true);
    hand->iPlayAnim(kHandTimeline);
}

void LyGameLose::onAdsVideo(RIdezBtn*, int)
{
    if (_leaving) return;
    if (_handAdsVideo) _handAdsVideo->setVisible(false);
    iPlayAnim("on ads after 5s");
    // Asked again because the video that was ready at entry may no longer be available when the
    // button is tapped.
    if (!LevelEndLinks::hasVideo(kVideoPage)) return;
    LevelEndLinks::showVideo(kVideoPage, _alive.guard([] {
        if (game::_lyGame)
            game::_lyGame->addStepCallback();
        else
            fenmo2d::log("LyGameLose: no level layer to continue");
    }),
                             [] {});
}

void LyGameLose::onRetry(RIdezBtn*, int)
{
    leave(true);
}

void LyGameLose::onBacktoMap(RIdezBtn*, int)
{
    leave(false);
}

void LyGameLose::onKeyBack()
{
    if (isBackKeyPressed()) return;
    leave(false);
}

void LyGameLose::leave(bool retry)
{
    // The first of the popup's ways out wins: a second tap or the back key while leaving does nothing.
    if (_leaving) return;
    _leaving = true;
    unschedule(kPlainHandKey);
    // The win popup sets this flag to true when it leaves; clearing it keeps a value from an
    // earlier win from reaching the map.
    game::_showNextLvInMap = false;
    if (_videoFace) {
        unschedule(kVideoHandKey);
        unschedule(kStopVideoKey);
    }
    // The timeline must match the face shown at entry. The level layer is looked up when it ends,
    // not when the button is tapped.
    iPlayAnim(
        _videoFace ? "out ads" : "out",
        [this, retry](float) {
            if (retry) {
                retryAfterLeaving();
            } else if (game::_lyGame) {
                game::_lyGame->backToMap();
            } else {
                fenmo2d::log("LyGameLose: no level layer to leave for the map");
            }
        },
        kOutKey);
}

void LyGameLose::retryAfterLeaving()
{
    CtlAudioMgr::getInstance()->stopMusic();
    // With the power system on, lives are not considered. With it off, one life is enough to retry
    // and zero leads to the gift.
    if (PlayerData::getInstance()->getLife() > 0 || game::_powerSystemEnable) {
        retryCurrentLevel();
        return;
    }
    CtlAudioMgr::getInstance()->playEffect(kClickSound);
    openHeartGiftForRetry();
}

void LyGameLose::openHeartGiftForRetry()
{
    fenmo2d::Scene* running = fenmo2d::Director::getInstance()->getRunningScene();
    LyBoostHeartShow* gift = running ? LyBoostHeartShow::Layer() : nullptr;
    IG_HeartGiftBox* box = gift ? gift->getHeartGiftBox() : nullptr;
    // Covers three cases at once: no running scene, no popup from the file, or a popup without its
    // gift box.
    if (!box) {
        // Without the gift the player could not go on: the level is left for the map.
        fenmo2d::log("LyGameLose: no out-of-lives popup; back to the map");
        if (game::_lyGame) game::_lyGame->backToMap();
        return;
    }
    // The life is added on the tap, before the two timelines, so it is already there when the
    // retry starts. The steps are nested to run strictly in order: "open", then "out", then the
    // retry.
    box->registerCallBack([gift, box](RIdezBtn*, int) {
        PlayerData::getInstance()->addLife(1);
        if (Node* hand = gift->getGiftHand()) hand->setVisible(false);
        box->iPlayAnim(
            "open",
            [gift](float) {
                gift->iPlayAnim(
                    "out",
                    [gift](float) {
                        retryCurrentLevel();
                        gift->setVisible(false);
                    },
                    kGiftOutKey);
            },
            kGiftOpenKey);
    });
    // Added only after the callback is registered, and to the scene instead of the lose popup, so
    // the gift does not depend on that popup staying alive.
    running->addChild(gift);
}

Node* LyGameLoseLoader::createNode(Node*, scenova::SNVReader*)
{
    return LyGameLose::create();
}

/*
 * Shows the confirm popup and carries out the player's answer. Layer() reads the scene file, whose
 * loader makes the popup through create(), and onNodeLoaded() binds the buttons and hearts. Once
 * the popup enters the scene, onEnter() picks a timeline for each heart from PlayerData's life
 * count. Confirm hides the popup, runs the opener's callback and then follows the kind that was
 * set, so the opener must set both before the player can answer. Leaving the level goes through
 * game::_lyGame.
 */
#include "LyConfirm.h"

#include <new>
#include <string>
#include <utility>

#include "CtlAudioMgr.h"
#include "CtlLevelData.h"
#include "CtlTileMap.h"
#include "LyGame.h"
#include "LyGameLose.h"
#include "PlayerData.h"
#include "QJAVA.h"
#include "RIdezBtn.h"
#include "base/Log.h"
#include "game.h"

using fenmo2d::Node;

LyConfirm* LyConfirm::create()
{
    // The nothrow new gives null instead of throwing, and a popup whose init() fails is deleted
    // here because it has not reached the autorelease pool.
    auto* popup = new (std::nothrow) LyConfirm();
    if (popup && popup->init()) {
        popup->autorelease();
        return popup;
    }
    delete popup;
    return nullptr;
}

LyConfirm* LyConfirm::Layer()
{
    // The cast gives null both for an unread file and for a root node of another class, so one
    // test covers both.
    auto* popup = dynamic_cast<LyConfirm*>(readScene(kSceneFile, {{"RIdezLayer", RIdezLayerLoader::create()},
                                                                  {"RIdezBtn", RIdezBtnLoader::create()},
                                                                  {"LyConfirm", LyConfirmLoader::create()}}));
    if (!popup) fenmo2d::log("LyConfirm: %s holds no confirm popup", kSceneFile);
    return popup;
}

void LyConfirm::onNodeLoaded(Node* node, scenova::NodeLoader* nodeLoader)
{
    RIdezLayer::onNodeLoaded(node, nodeLoader);
    _btnCancel = bindMember<RIdezBtn>("btnCancel", __func__, __LINE__);
    _btnOk = bindMember<RIdezBtn>("btnOk", __func__, __LINE__);
    // The names count from 1 and the array from 0: i = 0 binds "heart1" into _hearts[0].
    for (int i = 0; i < kHearts; ++i)
        _hearts[i] = bindMember<RIdezLayer>(("heart" + std::to_string(i + 1)).c_str(), __func__, __LINE__);
    if (_btnCancel) {
        _btnCancel->clickCallback = [this](RIdezBtn* b, int tag) { onCancel(b, tag); };
        _btnCancel->ResetButton();
    }
    if (_btnOk) {
        _btnOk->clickCallback = [this](RIdezBtn* b, int tag) { onConfirm(b, tag); };
        _btnOk->ResetButton();
    }
    setKeyboardEnabled(true);
}

RIdezLayer* LyConfirm::getHeart(int i) const
{
    return i >= 1 && i <= kHearts ? _hearts[i - 1] : nullptr;
}

void LyConfirm::onEnter()
{
    RIdezLayer::onEnter();
    // It lies over the level: nothing under it takes a tap meanwhile.
    takeTouchesBelow();
    CtlAudioMgr::getInstance()->playEffect(kWindowSound);
    // With 3 lives, hearts 1 to 3 are whole, heart 4 breaks and heart 5 is already broken. With 5
    // lives none breaks.
    const int lives = PlayerData::getInstance()->getLife();
    for (int i = 1; i <= kHearts; ++i) {
        RIdezLayer* heart = _hearts[i - 1];
        if (!heart) continue;
        if (i <= lives) {
            heart->iPlayAnim("whole");
        } else if (i == lives + 1) {
            heart->iPlayAnim("wholeToBroken");
            // On the board, so that the sound plays even when the popup has closed.
            if (Node* board = game::_ctlTileMap)
                board->scheduleOnce([](float) { CtlAudioMgr::getInstance()->playEffect(kHeartSound); },
                                    kHeartSoundDelay, kHeartSoundKey);
            else
                fenmo2d::log("LyConfirm: no board to play the breaking heart's sound on");
        } else {
            heart->iPlayAnim("broken");
        }
    }
}

void LyConfirm::onConfirm(RIdezBtn*, int)
{
    setVisible(false);
    if (_onConfirmed) {
        // Moved to a local first, so a callback that sets a new _onConfirmed does not destroy
        // itself while it runs.
        std::function<void()> confirmed = std::move(_onConfirmed);
        confirmed();
    }
    if (_kind == kKindRetry)
        onRetryCallback();
    else if (_kind == kKindBackToMap)
        onBackToMapCallback();
}

void LyConfirm::onRetryCallback()
{
    LyGame* layer = game::_lyGame;
    // A retry needs a life. With none left, the heart gift is offered when there is a network;
    // offline, the player goes back to the map.
    if (PlayerData::getInstance()->getLife() != 0) {
        if (layer)
            layer->backToMapAndRetry(CtlLevelData::getInstance()->getLvId());
        else
            fenmo2d::log("LyConfirm: no level layer to leave for the retry");
    } else if (QJAVA::isNetwork()) {
        LyGameLose::openHeartGiftForRetry();
    } else {
        onBackToMapCallback();
    }
}

void LyConfirm::onBackToMapCallback()
{
    if (game::_lyGame)
        game::_lyGame->backToMap();
    else
        fenmo2d::log("LyConfirm: no level layer to leave for the map");
}

void LyConfirm::onCancel(RIdezBtn*, int)
{
    // The breaking heart is number lives + 1, at index lives: 3 lives give _hearts[3]. The range
    // test keeps 5 lives, where no heart broke, from reading past the array.
    const int lives = PlayerData::getInstance()->getLife();
    if (lives >= 0 && lives <= kHearts - 1)
        if (RIdezLayer* breaking = _hearts[lives]) breaking->iPlayAnim("whole");
    iPlayAnim(
        "out", [this](float) { removeFromParent(); }, kOutKey);
}

// Back stays in the level, as cancel does; a second Back during "out" is ignored.
void LyConfirm::onKeyBack()
{
    // Confirm hides the popup without removing it, so a hidden popup must not take Back as a
    // cancel.
    if (isBackKeyPressed() || !isVisible()) return;
    onCancel(nullptr, 0);
}

Node* LyConfirmLoader::createNode(Node*, scenova::SNVReader*)
{
    return LyConfirm::create();
}

/*
 * Builds the level screen's settings popup from its scene file, wires its buttons and carries out
 * the ways out of a level. Layer() has the scene reader make the object through LySettingsLoader
 * and create(); onNodeLoaded() looks up the buttons and routes their clicks to the handlers. Back
 * to map and retry both end in leaveLevel(), which branches on game::_powerSystemEnable: one
 * branch goes straight through the level layer, the other hands over to a confirmation and removes
 * the popup.
 */
#include "LySettings.h"

#include <new>

#include "CtlGameScore.h"
#include "CtlLevelData.h"
#include "LevelEndLinks.h"
#include "LyConfirm.h"
#include "LyGame.h"
#include "LyGameLose.h"
#include "MySwitchBtn.h"
#include "RIdezBtn.h"
#include "2d/Scene.h"
#include "base/Director.h"
#include "base/Log.h"
#include "game.h"

using fenmo2d::Node;

// The popup is returned autoreleased, so the caller must give it a parent or retain it to keep it.
// If allocation fails, the delete below gets null, which is harmless.
LySettings* LySettings::create()
{
    auto* popup = new (std::nothrow) LySettings();
    if (popup && popup->init()) {
        popup->autorelease();
        return popup;
    }
    delete popup;
    return nullptr;
}

LySettings* LySettings::Layer()
{
    // The cast gives null for a failed read and for a root of another type alike, so one check
    // covers both.
    auto* popup = dynamic_cast<LySettings*>(readScene(kSceneFile, {{"LySettings", LySettingsLoader::create()},
                                                                   {"RIdezBtn", RIdezBtnLoader::create()},
                                                                   {"MySwitchBtn", MySwitchBtnLoader::create()}}));
    if (!popup) fenmo2d::log("LySettings: %s holds no settings popup", kSceneFile);
    return popup;
}

void LySettings::onNodeLoaded(Node* node, scenova::NodeLoader* nodeLoader)
{
    RIdezLayer::onNodeLoaded(node, nodeLoader);
    const char* const where = "onAssignSNVMemberVariable";
    _btnClose = bindMember<RIdezBtn>("btnClose", where, __LINE__);
    _btnSwitchMusic = bindMember<MySwitchBtn>("btnSwitchMusic", where, __LINE__);
    _btnSwitchSound = bindMember<MySwitchBtn>("btnSwitchSound", where, __LINE__);
    _btnBackToMap = bindMember<RIdezBtn>("btnBackToMap", where, __LINE__);
    _btnRetry = bindMember<RIdezBtn>("btnRetry", where, __LINE__);
    if (_btnClose) _btnClose->clickCallback = [this](RIdezBtn* b, int tag) { onClose(b, tag); };
    if (_btnSwitchMusic) {
        _btnSwitchMusic->clickCallback = [this](RIdezBtn* b, int tag) { onMusic(b, tag); };
        _btnSwitchMusic->setMusic(true);
    }
    if (_btnSwitchSound) {
        _btnSwitchSound->clickCallback = [this](RIdezBtn* b, int tag) { onSound(b, tag); };
        _btnSwitchSound->setMusic(false);
    }
    if (_btnBackToMap) _btnBackToMap->clickCallback = [this](RIdezBtn* b, int tag) { onBackToMap(b, tag); };
    if (_btnRetry) _btnRetry->clickCallback = [this](RIdezBtn* b, int tag) { onRetry(b, tag); };
    // The casts give the braced list a single element type; mixing RIdezBtn* and MySwitchBtn*
    // would leave nothing to deduce and not compile.
    for (RIdezBtn* button :
         {_btnClose, static_cast<RIdezBtn*>(_btnSwitchMusic), static_cast<RIdezBtn*>(_btnSwitchSound), _btnBackToMap,
          _btnRetry})
        if (button) button->ResetButton();
    setKeyboardEnabled(true);
    takeTouchesBelow();
}

void LySettings::disPlayToMap()
{
    if (_btnBackToMap) _btnBackToMap->setVisible(false);
    if (_btnRetry) _btnRetry->setVisible(false);
}

// The close button is not re-armed: the popup goes.
void LySettings::onClose(RIdezBtn*, int)
{
    iPlayAnim(
        "out", [this](float) { removeFromParent(); }, kRemoveKey);
}

// Back takes the close button's path; null and 0 will do because onClose() ignores both arguments.
void LySettings::onKeyBack()
{
    if (isBackKeyPressed()) return;
    onClose(nullptr, 0);
}

void LySettings::onMusic(RIdezBtn* button, int)
{
    if (button) button->ResetButton();
}

void LySettings::onSound(RIdezBtn* button, int)
{
    if (button) button->ResetButton();
}

void LySettings::onBackToMap(RIdezBtn*, int)
{
    leaveLevel(false);
}

void LySettings::onRetry(RIdezBtn*, int)
{
    leaveLevel(true);
}

void LySettings::rearmWayOut()
{
    if (_btnBackToMap) _btnBackToMap->ResetButton();
    if (_btnRetry) _btnRetry->ResetButton();
}

// Static, so that leaveLevel() can hand it to the confirmation, which runs it after this popup has
// been removed. The level and score are read when it runs, not when the popup opens.
void LySettings::reportQuit()
{
    LevelEndLinks::LevelReport report;
    report.levelType = game::_levelType;
    report.levelId = game::_lvId;
    report.skillScore = CtlGameScore::getInstance()->getSkillScore();
    report.dropRatePercent = LyGameLose::balanceRatePercent();
    report.actionRecord = LyGameLose::actionRecordText(game::_lvId);
    LevelEndLinks::levelQuitStatistics(report);
}

void LySettings::leaveLevel(bool retry)
{
    // Cleared ahead of both branches, so it stays false even when the way out then fails.
    game::_showNextLvInMap = false;
    if (game::_powerSystemEnable) {
        reportQuit();
        LyGame* level = game::_lyGame;
        if (!level) {
            fenmo2d::log("LySettings: no level layer to leave");
            rearmWayOut();
            return;
        }
        // The popup stays until the loading overlay replaces the scene.
        if (retry)
            level->backToMapAndRetry(CtlLevelData::getInstance()->getLvId());
        else
            level->backToMap();
        return;
    }
    LyConfirm* confirm = LyConfirm::Layer();
    Node* scene = fenmo2d::Director::getInstance()->getRunningScene();
    // Without a confirmation or a running scene the popup stays, with its two ways out armed for
    // another try.
    if (!confirm || !scene) {
        fenmo2d::log("LySettings: no quit confirmation can be shown");
        rearmWayOut();
        return;
    }
    confirm->setLyConfirmCallback(retry ? LyConfirm::kKindRetry : LyConfirm::kKindBackToMap);
    confirm->setOnConfirmed(reportQuit);
    scene->addChild(confirm);
    // Removal comes last because it can destroy this object; no member may be touched after it.
    removeFromParent();
}

Node* LySettingsLoader::createNode(Node*, scenova::SNVReader*)
{
    return LySettings::create();
}

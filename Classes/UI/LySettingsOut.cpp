/*
 * Builds the map's settings popup and runs its rating and exit actions. Creation and button wiring
 * go through Layer(), create() and onNodeLoaded(). Exit is a chain of callbacks: the "out"
 * animation, then the interstitial, then showExitConfirmation(), which swaps the popup for the
 * confirmation. The popup has to stay in the scene until that last step, since the earlier ones
 * call back into it.
 */
#include "LySettingsOut.h"

#include <new>

#include "LevelEndLinks.h"
#include "LyExitGame.h"
#include "LyMark.h"
#include "MySwitchBtn.h"
#include "RIdezBtn.h"
#include "2d/Scene.h"
#include "base/Director.h"
#include "base/Log.h"

using fenmo2d::Node;

LySettingsOut* LySettingsOut::create()
{
    auto* popup = new (std::nothrow) LySettingsOut();
    if (popup && popup->init()) {
        popup->autorelease();
        return popup;
    }
    delete popup;
    return nullptr;
}

LySettingsOut* LySettingsOut::Layer()
{
    // The name keys pair the classes named in the scene file with the loaders that create them;
    // the root must come out as LySettingsOut or the result is null.
    auto* popup = dynamic_cast<LySettingsOut*>(readScene(kSceneFile, {{"LySettingsOut", LySettingsOutLoader::create()},
                                                                      {"RIdezBtn", RIdezBtnLoader::create()},
                                                                      {"MySwitchBtn", MySwitchBtnLoader::create()}}));
    if (!popup) fenmo2d::log("LySettingsOut: %s holds no settings popup", kSceneFile);
    return popup;
}

void LySettingsOut::onNodeLoaded(Node* node, scenova::NodeLoader* nodeLoader)
{
    RIdezLayer::onNodeLoaded(node, nodeLoader);
    const char* const where = "onAssignSNVMemberVariable";
    _btnClose = bindMember<RIdezBtn>("btnClose", where, __LINE__);
    _btnMark = bindMember<RIdezBtn>("btnMark", where, __LINE__);
    _btnSwitchMusic = bindMember<MySwitchBtn>("btnSwitchMusic", where, __LINE__);
    _btnSwitchSound = bindMember<MySwitchBtn>("btnSwitchSound", where, __LINE__);
    _btnExit = bindMember<RIdezBtn>("btnExit", where, __LINE__);
    if (_btnClose) _btnClose->clickCallback = [this](RIdezBtn* b, int tag) { onClose(b, tag); };
    if (_btnMark) _btnMark->clickCallback = [this](RIdezBtn* b, int tag) { onMark(b, tag); };
    // Both switches are the same class; setMusic() tells them apart, true for the music switch and
    // false for the sound switch.
    if (_btnSwitchMusic) {
        _btnSwitchMusic->clickCallback = [this](RIdezBtn* b, int tag) { onMusic(b, tag); };
        _btnSwitchMusic->setMusic(true);
    }
    if (_btnSwitchSound) {
        _btnSwitchSound->clickCallback = [this](RIdezBtn* b, int tag) { onSound(b, tag); };
        _btnSwitchSound->setMusic(false);
    }
    if (_btnExit) _btnExit->clickCallback = [this](RIdezBtn* b, int tag) { onExit(b, tag); };
    for (RIdezBtn* button : {_btnClose, _btnMark, static_cast<RIdezBtn*>(_btnSwitchMusic),
                             static_cast<RIdezBtn*>(_btnSwitchSound), _btnExit})
        if (button) button->ResetButton();
    setKeyboardEnabled(true);
    takeTouchesBelow();
}

// The close button is not re-armed: the popup goes.
void LySettingsOut::onClose(RIdezBtn*, int)
{
    iPlayAnim(
        "out", [this](float) { removeFromParent(); }, kRemoveKey);
}

// Shares the close button's path, so the "out" animation runs before the popup is removed.
void LySettingsOut::onKeyBack()
{
    if (isBackKeyPressed()) return;
    onClose(nullptr, 0);
}

void LySettingsOut::onMusic(RIdezBtn* button, int)
{
    if (button) button->ResetButton();
}

void LySettingsOut::onSound(RIdezBtn* button, int)
{
    if (button) button->ResetButton();
}

void LySettingsOut::onMark(RIdezBtn* button, int)
{
    // Re-armed at once because the popup stays underneath; the prompt becomes its child and so
    // goes away with it. If the prompt cannot be read, the tap has no further effect.
    if (button) button->ResetButton();
    if (LyMark* mark = LyMark::Layer()) addChild(mark);
}

// The exit button is not re-armed: the popup goes.
void LySettingsOut::onExit(RIdezBtn*, int)
{
    // This overload handles the button's click; the inherited onExit() without arguments is the
    // node's own scene exit. The guard wraps the last step because its lambda uses this popup,
    // which may be gone by then.
    iPlayAnim(
        "out",
        [this](float) { LevelEndLinks::showInterstitial(kExitPage, _alive.guard([this] { showExitConfirmation(); })); },
        kExitOutKey);
}

void LySettingsOut::showExitConfirmation()
{
    Node* scene = fenmo2d::Director::getInstance()->getRunningScene();
    // The confirmation is read only when there is a running scene to hold it, so one null check
    // covers both failures.
    LyExitGame* exit = scene ? LyExitGame::Layer() : nullptr;
    if (!exit) {
        fenmo2d::log("LySettingsOut: no exit confirmation can be shown; the popup closes");
        removeFromParent();
        return;
    }
    scene->addChild(exit);
    // Comes after the confirmation is added, and last, since it may destroy this popup.
    removeFromParent();
}

Node* LySettingsOutLoader::createNode(Node*, scenova::SNVReader*)
{
    return LySettingsOut::create();
}

/*
 * Asks whether to leave the application and acts on the answer. onNodeLoaded() wires the three
 * buttons: confirm ends the director, while both close buttons and Back share onCloseClick(),
 * which plays "out" before removing the popup.
 */
#include "LyExitGame.h"

#include <new>

#include "RIdezBtn.h"
#include "base/Director.h"
#include "base/Log.h"

using fenmo2d::Node;

LyExitGame* LyExitGame::create()
{
    // Ownership passes to the autorelease pool only after init() succeeds; until then a failure
    // has to delete the popup here.
    auto* popup = new (std::nothrow) LyExitGame();
    if (popup && popup->init()) {
        popup->autorelease();
        return popup;
    }
    delete popup;
    return nullptr;
}

LyExitGame* LyExitGame::Layer()
{
    auto* popup = dynamic_cast<LyExitGame*>(
        readScene(kSceneFile, {{"LyExitGame", LyExitGameLoader::create()}, {"RIdezBtn", RIdezBtnLoader::create()}}));
    if (!popup) fenmo2d::log("LyExitGame: %s holds no exit popup", kSceneFile);
    return popup;
}

void LyExitGame::onNodeLoaded(Node* node, scenova::NodeLoader* nodeLoader)
{
    RIdezLayer::onNodeLoaded(node, nodeLoader);
    const char* const where = "onAssignSNVMemberVariable";
    // The buttons are kept in no member, since nothing uses them after the wiring. A button that
    // is not found is skipped and the others still work.
    if (auto* b = bindMember<RIdezBtn>("btnConfirm", where, __LINE__))
        b->clickCallback = [this](RIdezBtn* button, int tag) { onConfirmClick(button, tag); };
    if (auto* b = bindMember<RIdezBtn>("btnClose", where, __LINE__))
        b->clickCallback = [this](RIdezBtn* button, int tag) { onCloseClick(button, tag); };
    if (auto* b = bindMember<RIdezBtn>("btnCloseX", where, __LINE__))
        b->clickCallback = [this](RIdezBtn* button, int tag) { onCloseXClick(button, tag); };
    setKeyboardEnabled(true);
    takeTouchesBelow();
}

void LyExitGame::onConfirmClick(RIdezBtn*, int)
{
    fenmo2d::Director::getInstance()->end();
}

void LyExitGame::onCloseClick(RIdezBtn*, int)
{
    // The removal runs as the timeline's end callback; removing at once would cut "out" short.
    iPlayAnim(
        "out", [this](float) { remove(); }, kRemoveKey);
}

void LyExitGame::onCloseXClick(RIdezBtn* button, int tag)
{
    onCloseClick(button, tag);
}

void LyExitGame::onKeyBack()
{
    if (isBackKeyPressed()) return;
    onCloseClick(nullptr, 0);
}

void LyExitGame::remove()
{
    removeFromParent();
}

Node* LyExitGameLoader::createNode(Node*, scenova::SNVReader*)
{
    return LyExitGame::create();
}

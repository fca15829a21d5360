/*
 * Runs the rating prompt: Layer() reads the scene file, LyMarkLoader constructs the node, and
 * onNodeLoaded binds the buttons and the text. Both answers go through answer(), which re-arms the
 * pressed button, so a player can answer more than once. The close button and the Back key share
 * onClose, which tells the map only when the flag set through setCallbackEnable is on as "out"
 * ends.
 */
#include "LyMark.h"

#include <new>

#include "2d/Label.h"
#include "MapEntry.h"
#include "PlayerData.h"
#include "QJAVA.h"
#include "RIdezBtn.h"
#include "RidezLocalization.h"
#include "base/Log.h"

using fenmo2d::Node;

LyMark* LyMark::create()
{
    auto* popup = new (std::nothrow) LyMark();
    if (popup && popup->init()) {
        popup->autorelease();
        return popup;
    }
    delete popup;
    return nullptr;
}

LyMark* LyMark::Layer()
{
    auto* popup = dynamic_cast<LyMark*>(
        readScene(kSceneFile, {{"LyMark", LyMarkLoader::create()}, {"RIdezBtn", RIdezBtnLoader::create()}}));
    if (!popup) fenmo2d::log("LyMark: %s holds no rating prompt", kSceneFile);
    return popup;
}

void LyMark::onNodeLoaded(Node* node, scenova::NodeLoader* nodeLoader)
{
    RIdezLayer::onNodeLoaded(node, nodeLoader);
    const char* const where = "onAssignSNVMemberVariable";
    if (auto* b = bindMember<RIdezBtn>("btnClose", where, __LINE__)) {
        b->clickCallback = [this](RIdezBtn* button, int tag) { onClose(button, tag); };
        b->ResetButton();
    }
    if (auto* b = bindMember<RIdezBtn>("btnUp", where, __LINE__)) {
        b->clickCallback = [this](RIdezBtn* button, int tag) { onUp(button, tag); };
        b->ResetButton();
    }
    if (auto* b = bindMember<RIdezBtn>("btnDown", where, __LINE__)) {
        b->clickCallback = [this](RIdezBtn* button, int tag) { onDown(button, tag); };
        b->ResetButton();
    }
    setKeyboardEnabled(true);
    // The width limit counts in the label's unscaled units, hence the division: at scale 0.5 the
    // limit is 880, drawn as 440. A scale of zero or less sets no limit.
    if (auto* text = bindMember<fenmo2d::Label>("lbStr", where, __LINE__)) {
        // The text of any language wraps inside the panel.
        if (text->getScale() > 0.f) text->setMaxLineWidth(kTextWidth / text->getScale());
        text->setAlignment(fenmo2d::TextHAlignment::CENTER);
        text->setString(RidezLocalization::getInstance()->getString(kTextKey));
    }
    takeTouchesBelow();
}

void LyMark::answer(RIdezBtn* button)
{
    if (button) button->ResetButton();
    PlayerData::getInstance()->setPlayerMarked(true);
    QJAVA::ShowRateGame();
}

void LyMark::onUp(RIdezBtn* button, int)
{
    answer(button);
}

void LyMark::onDown(RIdezBtn* button, int)
{
    answer(button);
}

// The close button is not re-armed: the prompt goes.
void LyMark::onClose(RIdezBtn*, int)
{
    // The map is told before removeFromParent, because the removal may destroy the prompt and with
    // it the captured this.
    iPlayAnim(
        "out",
        [this](float) {
            if (_callbackEnable) MapEntry::ratingClosed();
            removeFromParent();
        },
        kRemoveKey);
}

void LyMark::onKeyBack()
{
    if (isBackKeyPressed()) return;
    onClose(nullptr, 0);
}

Node* LyMarkLoader::createNode(Node*, scenova::SNVReader*)
{
    return LyMark::create();
}

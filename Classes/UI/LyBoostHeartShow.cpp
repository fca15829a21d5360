/*
 * Offers a gift box whose tap runs an action supplied by whoever opens the popup. The box holds
 * the button and its callback; the popup finds the box while loading, hands it out for
 * registration and sends the back key to it. Nothing here gives a life or closes the popup: the
 * registered callback has to do both.
 */
#include "LyBoostHeartShow.h"

#include <new>

#include "LevelEndLinks.h"
#include "RIdezBtn.h"
#include "base/Log.h"

using fenmo2d::Node;

IG_HeartGiftBox* IG_HeartGiftBox::create()
{
    auto* box = new (std::nothrow) IG_HeartGiftBox();
    if (box && box->init()) {
        box->autorelease();
        return box;
    }
    delete box;
    return nullptr;
}

void IG_HeartGiftBox::onNodeLoaded(Node* node, scenova::NodeLoader* nodeLoader)
{
    RIdezLayer::onNodeLoaded(node, nodeLoader);
    _btnOpenGift = bindMember<RIdezBtn>("btnOpenGift", __func__, __LINE__);
    // Until an opener registers its action a tap only re-arms the button.
    if (_btnOpenGift) _btnOpenGift->clickCallback = [](RIdezBtn* button, int) { button->ResetButton(); };
}

void IG_HeartGiftBox::registerCallBack(std::function<void(RIdezBtn*, int)> callback)
{
    // Without a bound button the callback is dropped.
    if (!_btnOpenGift) return;
    _btnOpenGift->clickCallback = std::move(callback);
    // Re-arms the button after the swap, so a tap made earlier does not keep the new action from
    // running.
    _btnOpenGift->ResetButton();
}

void IG_HeartGiftBox::tap()
{
    // Takes the button's own click path, so a tap from code runs the same callback as a finger's;
    // there is no sender to pass.
    if (_btnOpenGift)
        _btnOpenGift->OnClickCCBButton(nullptr, fenmo2d::extension::Control::EventType::TOUCH_UP_INSIDE);
}

LyBoostHeartShow* LyBoostHeartShow::create()
{
    auto* popup = new (std::nothrow) LyBoostHeartShow();
    if (popup && popup->init()) {
        popup->autorelease();
        return popup;
    }
    delete popup;
    return nullptr;
}

LyBoostHeartShow* LyBoostHeartShow::Layer()
{
    // The box's loader must be listed so that the scene yields an IG_HeartGiftBox for
    // onNodeLoaded() to bind.
    auto* popup = dynamic_cast<LyBoostHeartShow*>(
        readScene(kSceneFile, {{"LyBoostHeartShow", LyBoostHeartShowLoader::create()},
                               {"RIdezBtn", RIdezBtnLoader::create()},
                               {"RIdezLayer", RIdezLayerLoader::create()},
                               {"IG_HeartGiftBox", IG_HeartGiftBoxLoader::create()}}));
    if (!popup) fenmo2d::log("LyBoostHeartShow: %s holds no out-of-lives popup", kSceneFile);
    return popup;
}

void LyBoostHeartShow::onNodeLoaded(Node* node, scenova::NodeLoader* nodeLoader)
{
    RIdezLayer::onNodeLoaded(node, nodeLoader);
    _heartGiftBox = bindMember<IG_HeartGiftBox>("heartGiftBox", __func__, __LINE__);
    _giftHand = bindMember<Node>("nd_shouzhi_gift", __func__, __LINE__);
    setKeyboardEnabled(true);
}

void LyBoostHeartShow::onEnter()
{
    RIdezLayer::onEnter();
    // The empty callback means that nothing waits for the ad to close.
    LevelEndLinks::showInterstitial("Before", {});
}

void LyBoostHeartShow::onKeyBack()
{
    // The back key opens the gift instead of closing the popup, so leaving this way also goes
    // through the registered callback.
    if (isBackKeyPressed() || !_heartGiftBox) return;
    _heartGiftBox->tap();
}

Node* IG_HeartGiftBoxLoader::createNode(Node*, scenova::SNVReader*)
{
    return IG_HeartGiftBox::create();
}

Node* LyBoostHeartShowLoader::createNode(Node*, scenova::SNVReader*)
{
    return LyBoostHeartShow::create();
}

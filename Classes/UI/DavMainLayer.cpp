/*
 * Runs the title screen: the buttons are wired while the scene file is read, and entering fits the
 * layout, shows the stored privacy state and starts the poll for an interstitial. The flag
 * game::_gameLunchShowed is shared with the map, which polls in the same way, so the screen that
 * shows the ad first keeps the other from starting a poll later. A tap on play puts a DavLoading
 * overlay on this layer's parent and leaves the scene change to it.
 */
#include "DavMainLayer.h"

#include <new>

#include "2d/Sprite.h"
#include "CtlAudioMgr.h"
#include "DavLoading.h"
#include "LevelEndLinks.h"
#include "RIdezBtn.h"
#include "base/Log.h"
#include "base/UserDefault.h"
#include "game.h"
#include "platform/Application.h"

using fenmo2d::Node;

DavMainLayer* DavMainLayer::create()
{
    auto* layer = new (std::nothrow) DavMainLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

DavMainLayer* DavMainLayer::Layer()
{
    auto* layer = dynamic_cast<DavMainLayer*>(readScene(
        kSceneFile, {{"DavMainLayer", DavMainLayerLoader::create()}, {"RIdezBtn", RIdezBtnLoader::create()}}));
    if (!layer) fenmo2d::log("DavMainLayer: %s holds no title", kSceneFile);
    return layer;
}

DavMainLayer::~DavMainLayer()
{
    unschedule(kPollKey);
}

std::string& DavMainLayer::privacyPolicyUrl()
{
    // A function-local static is built on first use, so the address can be set at any point of
    // start-up. The setter writes through the returned reference.
    static std::string url;
    return url;
}

void DavMainLayer::onNodeLoaded(Node* node, scenova::NodeLoader* nodeLoader)
{
    RIdezLayer::onNodeLoaded(node, nodeLoader);
    _btnPlayGuest = bindMember<RIdezBtn>("btnPlayGuest", "onAssignSNVMemberVariable", __LINE__);
    _btnPrivacyLink = bindMember<RIdezBtn>("btnPrivacyLink", "onAssignSNVMemberVariable", __LINE__);
    _btnPrivacyCheck = bindMember<RIdezBtn>("btnPrivacyCheck", "onAssignSNVMemberVariable", __LINE__);
    bindMember<fenmo2d::Sprite>("logoAndroid", "onAssignSNVMemberVariable", __LINE__);
    // No platform test guards this: the iOS logo is hidden wherever the title runs.
    if (auto* ios = bindMember<fenmo2d::Sprite>("logoIOS", "onAssignSNVMemberVariable", __LINE__))
        ios->setVisible(false);
    if (_btnPlayGuest) _btnPlayGuest->clickCallback = [this](RIdezBtn* b, int tag) { onPlayAsGuest(b, tag); };
    if (_btnPrivacyLink)
        _btnPrivacyLink->clickCallback = [this](RIdezBtn* b, int tag) { onClickPrivacyLink(b, tag); };
    if (_btnPrivacyCheck)
        _btnPrivacyCheck->clickCallback = [this](RIdezBtn* b, int tag) { onCheckPrivacy(b, tag); };
    setKeyboardEnabled(true);
    CtlAudioMgr::getInstance()->playMusicFadeIn(kMusic);
}

void DavMainLayer::onEnter()
{
    RIdezLayer::onEnter();
    SmartScaleHeight(this, fenmo2d::Size(kDesignWidth, kDesignHeight));
    if (!game::_gameLunchShowed) schedule([this](float) { pollLaunchInterstitial(); }, kPollInterval, kPollKey);
    getPrivacyState(false);
}

void DavMainLayer::pollLaunchInterstitial()
{
    // With nothing ready the poll stays scheduled and asks again 0.2 s later.
    if (!LevelEndLinks::isInterstitialReady(kLaunchPage)) return;
    unschedule(kPollKey);
    // Set before the ad is shown, so entering the title or the map again starts no second poll.
    game::_gameLunchShowed = true;
    LevelEndLinks::showInterstitial(kLaunchPage, [] {});
}

void DavMainLayer::getPrivacyState(bool toggle)
{
    fenmo2d::UserDefault* store = fenmo2d::UserDefault::getInstance();
    const bool stored = store->getBoolForKey(kPrivacyKey, true);
    if (toggle) {
        // A missing key reads as true, so the first toggle on a fresh store writes false.
        _privacyChecked = !stored;
        store->setBoolForKey(kPrivacyKey, _privacyChecked);
        store->flush();
    } else {
        _privacyChecked = stored;
    }
    if (_btnPrivacyCheck) _btnPrivacyCheck->iPlayAnim(_privacyChecked ? "checked" : "unchecked");
}

void DavMainLayer::onCheckPrivacy(RIdezBtn* button, int)
{
    // A tapped button stays disarmed until it is reset; without this the box could be switched
    // just once.
    if (button) button->ResetButton();
    getPrivacyState(true);
}

void DavMainLayer::onClickPrivacyLink(RIdezBtn* button, int)
{
    if (button) button->ResetButton();
    const std::string& url = privacyPolicyUrl();
    if (url.empty()) {
        fenmo2d::log("DavMainLayer: no privacy-policy address is set; nothing opens");
        return;
    }
    if (fenmo2d::Application* app = fenmo2d::Application::getInstance())
        app->openURL(url);
    else
        fenmo2d::log("DavMainLayer: no application to open %s", url.c_str());
}

// The button stays disarmed: the title takes one play tap.
void DavMainLayer::onPlayAsGuest(RIdezBtn*, int)
{
    // Ends the poll so that it opens no interstitial over the loading overlay.
    unschedule(kPollKey);
    Node* parent = getParent();
    DavLoading* loading = parent ? DavLoading::Layer() : nullptr;
    if (!loading) {
        fenmo2d::log("DavMainLayer: no scene to put the loading overlay on");
        return;
    }
    // Set before addChild(), because joining a running parent enters the overlay and starts its
    // chain.
    loading->setResType(RES_LOAD_MAP);
    parent->addChild(loading);
}

Node* DavMainLayerLoader::createNode(Node*, scenova::SNVReader*)
{
    return DavMainLayer::create();
}

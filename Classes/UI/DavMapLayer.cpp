/*
 * Runs the screen between levels: onNodeLoaded() binds the widgets and publishes the layer through
 * game::_davMapLayer, and onEnter() chooses which lives display to show and whether to start the
 * level or poll for an interstitial. setGotoDavGameLayer() therefore has to be called before the
 * layer enters its scene. A level start builds the new root first and replaces the running scene
 * last, so a failed build leaves the map in place.
 */
#include "DavMapLayer.h"

#include <new>

#include "2d/Scene.h"
#include "CtlAudioMgr.h"
#include "CtlLifeCD.h"
#include "DavGameLayer.h"
#include "LevelEndLinks.h"
#include "LyMap.h"
#include "LySettingsOut.h"
#include "MapLinks.h"
#include "PlayerData.h"
#include "QJAVA.h"
#include "RIdezBtn.h"
#include "TamblinMapIconAdLayer.h"
#include "base/Director.h"
#include "base/Log.h"
#include "game.h"

using fenmo2d::Node;

DavMapLayer* DavMapLayer::create()
{
    auto* layer = new (std::nothrow) DavMapLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

DavMapLayer* DavMapLayer::Layer()
{
    auto* layer = dynamic_cast<DavMapLayer*>(
        readScene(kSceneFile, {{"DavMapLayer", DavMapLayerLoader::create()},
                               {"LyMap", LyMapLoader::create()},
                               {"RIdezLayer", RIdezLayerLoader::create()},
                               {"RIdezBtn", RIdezBtnLoader::create()},
                               {"IG_MapHeart", IG_MapHeartLoader::create()},
                               {"IG_MapPower", IG_MapPowerLoader::create()},
                               {"TamblinMapIconAdLayer", TamblinMapIconAdLayerLoader::create()}}));
    if (!layer) fenmo2d::log("DavMapLayer: %s holds no map scene", kSceneFile);
    return layer;
}

DavMapLayer::~DavMapLayer()
{
    unschedule(kLaunchPollKey);
    // A new map can be loaded while the old one is still alive and has then already taken this
    // pointer; the check keeps the old layer from clearing it.
    if (game::_davMapLayer == this) game::_davMapLayer = nullptr;
}

void DavMapLayer::onNodeLoaded(Node* node, scenova::NodeLoader* nodeLoader)
{
    RIdezLayer::onNodeLoaded(node, nodeLoader);
    _btnSetting = bindMember<RIdezBtn>("btnSetting", __func__, __LINE__);
    _lyMap = bindMember<LyMap>("lyMap", __func__, __LINE__);
    _updateVersion = bindMember<RIdezBtn>("IG_UpdateVersion", __func__, __LINE__);
    _mapHeart = bindMember<IG_MapHeart>("IG_MapHeart", __func__, __LINE__);
    _mapPower = bindMember<IG_MapPower>("IG_MapPower", __func__, __LINE__);
    _mapFruit = bindMember<RIdezBtn>("IG_MapFruit", __func__, __LINE__);
    _tamblinAds = bindMember<TamblinMapIconAdLayer>("tamblinAds", __func__, __LINE__);

    game::_davMapLayer = this;
    if (_btnSetting) _btnSetting->clickCallback = [this](RIdezBtn* b, int tag) { onSetting(b, tag); };
    if (_mapFruit) _mapFruit->clickCallback = [this](RIdezBtn* b, int tag) { onPowerSystem(b, tag); };
    setKeyboardEnabled(true);
    CtlAudioMgr::getInstance()->playMusicFadeIn(kMusic);

    if (_updateVersion) {
        if (QJAVA::Java_isMaxVersion()) {
            _updateVersion->setVisible(false);
        } else {
            _updateVersion->setVisible(true);
            _updateVersion->clickCallback = [this](RIdezBtn* b, int tag) { onUpdateVersion(b, tag); };
        }
    }

    // Without the power system the life countdown starts whatever the level. With it, a highest
    // level of 11 does not start it here and 12 does.
    if (!game::_powerSystemEnable || PlayerData::getInstance()->getMaxLevel() >= kPowerAdsFromLevel)
        CtlLifeCD::getInstance()->start();
    // getPosition() is relative to the parent, so the parent does the conversion. In world space
    // the spot can be used by nodes under other parents.
    if (_mapFruit && _mapFruit->getParent())
        game::_ig_mapFruit_wldpos = _mapFruit->getParent()->convertToWorldSpace(_mapFruit->getPosition());
}

void DavMapLayer::onEnter()
{
    RIdezLayer::onEnter();
    const bool power = game::_powerSystemEnable;
    // The power widget and the heart widget get opposite values, so one lives display shows at a
    // time.
    if (_mapFruit) _mapFruit->setVisible(power);
    if (_mapPower) _mapPower->setVisible(power);
    if (_mapHeart) _mapHeart->setVisible(!power);

    if (_gotoDavGameLayer) {
        // The automatic start excludes the poll below, so this layer opens no interstitial during
        // the 0.8 s before the level. The callback captures nothing, as startLevelScene() is
        // static.
        scheduleOnce([](float) { startLevelScene(); }, kAutoStartDelay, kAutoStartKey);
    } else if (!game::_gameLunchShowed) {
        schedule([this](float) { pollLaunchInterstitial(); }, kLaunchPollInterval, kLaunchPollKey);
    }
}

void DavMapLayer::onExit()
{
    RIdezLayer::onExit();
}

void DavMapLayer::startLevelScene()
{
    fenmo2d::Scene* scene = fenmo2d::Scene::create();
    // Without a scene the level file is not read at all, and both failures end in the same log
    // line.
    DavGameLayer* level = scene ? DavGameLayer::Layer() : nullptr;
    if (!level) {
        fenmo2d::log("DavMapLayer: the level scene cannot be built; the map stays");
        return;
    }
    scene->addChild(level);
    fenmo2d::Director::getInstance()->replaceScene(scene);
}

void DavMapLayer::pollLaunchInterstitial()
{
    if (!MapLinks::isLaunchInterstitialReady()) return;
    unschedule(kLaunchPollKey);
    // Marked before the call, so a title or map entered later in this run does not poll again.
    game::_gameLunchShowed = true;
    LevelEndLinks::showInterstitial(kInterstitialPage, {});
}

void DavMapLayer::setMapBtnEnable(bool enable)
{
    MapLinks::setHeartButtonEnabled(_mapHeart, enable);
}

void DavMapLayer::onSetting(RIdezBtn* button, int)
{
    if (button) button->ResetButton();
    Node* parent = getParent();
    // The popup is looked up by tag on the parent it would join. The button was armed again above,
    // so a second tap is possible and must not open a second popup.
    if (!parent || parent->getChildByTag(kOnePopupTag)) return;
    LySettingsOut::open(parent);
}

void DavMapLayer::onUpdateVersion(RIdezBtn* button, int)
{
    if (button) button->ResetButton();
    QJAVA::Java_showUpdateVersionDialog();
}

void DavMapLayer::onPowerSystem(RIdezBtn* button, int)
{
    if (button) button->ResetButton();
    // Going through the static method puts the button under the same one-popup check as its other
    // callers.
    openPowerSystem(false);
}

void DavMapLayer::openPowerSystem(bool callbackFlag, bool guide)
{
    if (game::_lyPowerEnter) return;
    MapLinks::openPowerPopup(callbackFlag, guide);
}

Node* DavMapLayerLoader::createNode(Node*, scenova::SNVReader*)
{
    return DavMapLayer::create();
}

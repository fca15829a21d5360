#include "MapLinks.h"

#include "2d/Scene.h"
#include "DavGameLayer.h"
#include "MapEntry.h"
#include "base/Director.h"
#include "base/Log.h"

using fenmo2d::log;

MapLinks::Fakes& MapLinks::fakes()
{
    static Fakes fakes;
    return fakes;
}

void MapLinks::openLevelPopup(int level)
{
    if (fakes().levelPopup) {
        fakes().levelPopup(level);
        return;
    }
    log("LyPopupLevel::Layer not built yet: level %d starts directly", level);
    DavGameLayer* root = MapEntry::levelScene(level);
    fenmo2d::Scene* scene = root ? fenmo2d::Scene::create() : nullptr;
    if (!scene) return;
    scene->addChild(root);
    fenmo2d::Director::getInstance()->replaceScene(scene);
}

void MapLinks::openPowerPopup(bool callbackFlag)
{
    if (fakes().powerPopup) {
        fakes().powerPopup(callbackFlag);
        return;
    }
    log("LyPower::Layer not built yet: no power-system popup opens");
}

void MapLinks::setHeartButtonEnabled(fenmo2d::Node* heart, bool enable)
{
    if (fakes().heartButton) {
        fakes().heartButton(heart, enable);
        return;
    }
    log("IG_MapHeart::setBtnEnable(%s) not built yet", enable ? "true" : "false");
}

bool MapLinks::isLaunchInterstitialReady(bool notice)
{
    if (fakes().launchInterstitialReady) return fakes().launchInterstitialReady();
    if (notice)
        log("ad::AdUtilsInterstitial::isReady(\"Before\") not built yet: the launch interstitial is never "
            "ready");
    return false;
}

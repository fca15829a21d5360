/*
 * Forwards the map's calls to the screens and the interstitial check, unless a fake is installed
 * for that call. Each fake is tested separately, so one can be replaced while the others stay
 * real.
 */
#include "MapLinks.h"

#include "DavMapLayer.h"
#include "IG_MapHeart.h"
#include "LevelEndLinks.h"
#include "LyPopupLevel.h"
#include "LyPower.h"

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
    LyPopupLevel::open(level);
}

void MapLinks::openPowerPopup(bool callbackFlag, bool guide)
{
    if (fakes().powerPopup) {
        fakes().powerPopup(callbackFlag, guide);
        return;
    }
    LyPower::open(callbackFlag, guide);
}

void MapLinks::setHeartButtonEnabled(fenmo2d::Node* heart, bool enable)
{
    if (fakes().heartButton) {
        fakes().heartButton(heart, enable);
        return;
    }
    // A null heart or another node type fails the cast, and the call does nothing.
    if (auto* widget = dynamic_cast<IG_MapHeart*>(heart)) widget->setBtnEnable(enable);
}

bool MapLinks::isLaunchInterstitialReady()
{
    if (fakes().launchInterstitialReady) return fakes().launchInterstitialReady();
    return LevelEndLinks::isInterstitialReady(DavMapLayer::kInterstitialPage);
}

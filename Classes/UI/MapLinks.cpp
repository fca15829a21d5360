#include "MapLinks.h"

#include "LevelEndLinks.h"
#include "LyMap.h"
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
    LevelEndLinks::startLevel(level);
}

void MapLinks::openPowerPopup(bool callbackFlag)
{
    if (fakes().powerPopup) {
        fakes().powerPopup(callbackFlag);
        return;
    }
    log("LyPower::Layer not built yet: no power-system popup opens");
}

void MapLinks::openSettingsPopup(fenmo2d::Node* parent)
{
    if (fakes().settingsPopup) {
        fakes().settingsPopup(parent);
        return;
    }
    log("LySettingsOut::Layer not built yet: no settings popup opens");
}

void MapLinks::openRatingPrompt(LyMap* map)
{
    if (fakes().ratingPrompt) {
        fakes().ratingPrompt(map);
        return;
    }
    log("LyMark::Layer not built yet: the rating prompt counts as closed");
    if (!map) return;
    map->setHasEntered(true);
    map->openPopupLevel();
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

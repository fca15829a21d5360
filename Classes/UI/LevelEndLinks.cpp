#include "LevelEndLinks.h"

#include <set>

#include "2d/Scene.h"
#include "DavLoading.h"
#include "base/Director.h"
#include "base/Log.h"

using fenmo2d::log;

LevelEndLinks::Fakes& LevelEndLinks::fakes()
{
    static Fakes fakes;
    return fakes;
}

bool LevelEndLinks::isInterstitialReady(const std::string& page)
{
    if (fakes().interstitialReady) return fakes().interstitialReady(page);
    static std::set<std::string> logged;
    if (logged.insert(page).second)
        log("ad::AdUtilsInterstitial::isReady(\"%s\") not built yet: no interstitial is ready", page.c_str());
    return false;
}

void LevelEndLinks::showInterstitial(const std::string& page, Callback onClosed)
{
    if (fakes().showInterstitial) {
        fakes().showInterstitial(page, std::move(onClosed));
        return;
    }
    log("ad::AdUtilsInterstitial::show(\"%s\") not built yet: the show fails", page.c_str());
    if (onClosed) onClosed();
}

bool LevelEndLinks::hasVideo(const std::string& page)
{
    if (fakes().hasVideo) return fakes().hasVideo(page);
    log("ad::AdUtilsVideo::hasVideo(\"%s\") not built yet: no video is ready", page.c_str());
    return false;
}

void LevelEndLinks::showVideo(const std::string& page, Callback onReward, Callback onClose)
{
    if (fakes().showVideo) {
        fakes().showVideo(page, std::move(onReward), std::move(onClose));
        return;
    }
    log("ad::AdUtilsVideo::showVideo(\"%s\") not built yet: the show is refused", page.c_str());
    if (onClose) onClose();
}

void LevelEndLinks::levelFailStatistics(const LevelReport& r)
{
    if (fakes().levelFail) {
        fakes().levelFail(r);
        return;
    }
    log("TamblinLevelStatistics::levelFail_statistics(%d, %d, %d, %d, %zu bytes) not built yet", r.levelType,
        r.levelId, r.skillScore, r.dropRatePercent, r.actionRecord.size());
}

void LevelEndLinks::levelFinishStatistics(const LevelReport& r)
{
    if (fakes().levelFinish) {
        fakes().levelFinish(r);
        return;
    }
    log("TamblinLevelStatistics::levelFinish_statistics(%d, %d, %d, %d, %d, %d, %d, %zu bytes) not built yet",
        r.levelType, r.levelId, r.movesUsed, r.score, r.stars, r.skillScore, r.dropRatePercent,
        r.actionRecord.size());
}

void LevelEndLinks::levelQuitStatistics(const LevelReport& r)
{
    if (fakes().levelQuit) {
        fakes().levelQuit(r);
        return;
    }
    log("TamblinLevelStatistics::levelQuit_statistics(%d, %d, %d, %d, %zu bytes) not built yet", r.levelType,
        r.levelId, r.skillScore, r.dropRatePercent, r.actionRecord.size());
}

void LevelEndLinks::loadMap(int openId, fenmo2d::Node* parent)
{
    if (fakes().loadMap) {
        fakes().loadMap(openId);
        return;
    }
    if (!parent) parent = fenmo2d::Director::getInstance()->getRunningScene();
    DavLoading* loading = parent ? DavLoading::Layer() : nullptr;
    if (!loading) {
        log("LevelEndLinks: no scene to put the loading overlay on");
        return;
    }
    loading->setResType(RES_LOAD_MAP);
    loading->setOpenId(openId);
    parent->addChild(loading);
}

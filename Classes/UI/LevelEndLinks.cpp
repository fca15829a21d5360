/*
 * Routes ads, level statistics and scene changes either to a fake or to the real service. Each
 * call looks up its own entry in the shared fakes() object first and returns after running it; an
 * empty entry lets the call go on to the service. Ad calls also cope with a missing controller,
 * and the two load calls end in putLoading().
 */
#include "LevelEndLinks.h"

#include "2d/Scene.h"
#include "CtlLevelData.h"
#include "DavLoading.h"
#include "ad/AdUtils.h"
#include "ad/AdUtilsInterstitial.h"
#include "ad/AdUtilsVideo.h"
#include "base/Director.h"
#include "base/Log.h"
#include "game.h"
#include "stats/TamblinLevelStatistics.h"

using fenmo2d::log;

namespace {

// A loading overlay of that type (and level to open) on `parent`, the running scene when null.
void putLoading(fenmo2d::Node* parent, ResLoadType type, int openId)
{
    // The overlay is built only once there is a node to hold it, so the log covers both a missing
    // scene and an overlay that could not be built.
    if (!parent) parent = fenmo2d::Director::getInstance()->getRunningScene();
    DavLoading* loading = parent ? DavLoading::Layer() : nullptr;
    if (!loading) {
        log("LevelEndLinks: no scene to put the loading overlay on");
        return;
    }
    // Type and id are set before addChild(), so they are in place when the overlay enters.
    loading->setResType(type);
    loading->setOpenId(openId);
    parent->addChild(loading);
}

} // namespace

LevelEndLinks::Fakes& LevelEndLinks::fakes()
{
    // Built empty on first use and shared by all callers, so an entry stays in force until it is
    // replaced or resetFakes() runs.
    static Fakes fakes;
    return fakes;
}

bool LevelEndLinks::isInterstitialReady(const std::string& page)
{
    if (fakes().interstitialReady) return fakes().interstitialReady(page);
    ad::AdUtilsInterstitial* interstitials = ad::AdUtils::shared()->getInterstitial();
    return interstitials && interstitials->isReady(page);
}

void LevelEndLinks::showInterstitial(const std::string& page, Callback onClosed)
{
    if (fakes().showInterstitial) {
        fakes().showInterstitial(page, std::move(onClosed));
        return;
    }
    // With no controller the completion runs at once, inside this call, so a caller that waits for
    // it still goes on. An empty callback is allowed.
    ad::AdUtilsInterstitial* interstitials = ad::AdUtils::shared()->getInterstitial();
    if (interstitials)
        interstitials->show(page, std::move(onClosed));
    else if (onClosed)
        onClosed();
}

bool LevelEndLinks::hasVideo(const std::string& page)
{
    if (fakes().hasVideo) return fakes().hasVideo(page);
    ad::AdUtilsVideo* videos = ad::AdUtils::shared()->getVideo();
    return videos && videos->hasVideo(page);
}

void LevelEndLinks::showVideo(const std::string& page, Callback onReward, Callback onClose)
{
    if (fakes().showVideo) {
        fakes().showVideo(page, std::move(onReward), std::move(onClose));
        return;
    }
    // Without a controller only onClose runs: the flow continues, but no reward is granted.
    ad::AdUtilsVideo* videos = ad::AdUtils::shared()->getVideo();
    if (videos)
        videos->showVideo(page, std::move(onReward), std::move(onClose));
    else if (onClose)
        onClose();
}

void LevelEndLinks::levelStartStatistics(int levelId)
{
    if (fakes().levelStart) {
        fakes().levelStart(levelId);
        return;
    }
    // The level type comes from the global at the time of the call, whereas the other reports
    // carry their own.
    TamblinLevelStatistics::getInstance()->levelStart_statistics(game::_levelType, levelId);
}

void LevelEndLinks::levelFailStatistics(const LevelReport& r)
{
    if (fakes().levelFail) {
        fakes().levelFail(r);
        return;
    }
    // Moves, score and stars are not passed on; only a finished level sends them.
    TamblinLevelStatistics::getInstance()->levelFail_statistics(r.levelType, r.levelId, r.skillScore,
                                                                r.dropRatePercent, r.actionRecord);
}

void LevelEndLinks::levelFinishStatistics(const LevelReport& r)
{
    if (fakes().levelFinish) {
        fakes().levelFinish(r);
        return;
    }
    TamblinLevelStatistics::getInstance()->levelFinish_statistics(r.levelType, r.levelId, r.movesUsed, r.score,
                                                                  r.stars, r.skillScore, r.dropRatePercent,
                                                                  r.actionRecord);
}

void LevelEndLinks::levelQuitStatistics(const LevelReport& r)
{
    if (fakes().levelQuit) {
        fakes().levelQuit(r);
        return;
    }
    TamblinLevelStatistics::getInstance()->levelQuit_statistics(r.levelType, r.levelId, r.skillScore,
                                                                r.dropRatePercent, r.actionRecord);
}

void LevelEndLinks::loadMap(int openId, fenmo2d::Node* parent)
{
    if (fakes().loadMap) {
        fakes().loadMap(openId);
        return;
    }
    putLoading(parent, RES_LOAD_MAP, openId);
}

void LevelEndLinks::loadGame(fenmo2d::Node* parent, int level)
{
    if (fakes().loadGame) {
        fakes().loadGame(parent, level);
        return;
    }
    CtlLevelData* holder = CtlLevelData::getInstance();
    // The overlay gets no level number, so the holder must have the right level before it is put
    // up. With 12 in the holder, entering 12 reads nothing and entering 13 reads 13.
    if (holder->getLvId() != level) holder->initLvMesById(level);
    putLoading(parent, RES_LOAD_GAME, 0);
}

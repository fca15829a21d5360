#include "LevelEndLinks.h"

#include "2d/Scene.h"
#include "CtlLevelData.h"
#include "DavGameLayer.h"
#include "base/Director.h"
#include "base/Log.h"
#include "game.h"
#include "stats/TamblinLevelStatistics.h"

using fenmo2d::log;

LevelEndLinks::Fakes& LevelEndLinks::fakes()
{
    static Fakes fakes;
    return fakes;
}

bool LevelEndLinks::isInterstitialReady(const std::string& page)
{
    if (fakes().interstitialReady) return fakes().interstitialReady(page);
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
    TamblinLevelStatistics::getInstance()->levelFail_statistics(r.levelType, r.levelId, r.skillScore,
                                                                r.dropRatePercent, r.actionRecord);
}

void LevelEndLinks::levelFinishStatistics(const LevelReport& r)
{
    if (fakes().levelFinish) {
        fakes().levelFinish(r);
        return;
    }
    TamblinLevelStatistics::getInstance()->levelFinish_statistics(r.levelType, r.levelId, r.movesUsed,
                                                                  r.score, r.stars, r.skillScore,
                                                                  r.dropRatePercent, r.actionRecord);
}

void LevelEndLinks::loadMap(int openId)
{
    if (fakes().loadMap) {
        fakes().loadMap(openId);
        return;
    }
    if (openId <= 0) {
        log("DavLoading to the map (RES_LOAD_MAP) not built yet: the level stays");
        return;
    }
    log("DavLoading to the map (RES_LOAD_MAP) opening level %d not built yet: the level starts directly",
        openId);
    startLevel(openId);
}

bool LevelEndLinks::startLevel(int level)
{
    if (level < 1 || level > game::_game_level_len) {
        log("LevelEndLinks: level %d is outside the set (1 to %d)", level, game::_game_level_len);
        return false;
    }
    CtlLevelData* holder = CtlLevelData::getInstance();
    holder->initLvMesById(level);
    if (holder->getLvId() != level) {
        log("LevelEndLinks: level %d cannot be read", level);
        return false;
    }
    game::_lvId = level;
    fenmo2d::Scene* scene = fenmo2d::Scene::create();
    DavGameLayer* root = scene ? DavGameLayer::Layer() : nullptr;
    if (!root) {
        log("LevelEndLinks: the level scene of level %d cannot be built", level);
        return false;
    }
    scene->addChild(root);
    fenmo2d::Director* director = fenmo2d::Director::getInstance();
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
    return true;
}

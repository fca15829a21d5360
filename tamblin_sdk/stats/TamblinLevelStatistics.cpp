/*
 * Turns each level event into local bookkeeping, a report to the server and an entry for the
 * level-action table. The public methods differ mainly in the state they pass to _levelInfoEvent,
 * which updates counters, tracking and the SDK first, then builds and posts the record if the
 * player is sampled. A start stores the enter time that the following end turns into play seconds,
 * so starts and ends have to come in pairs. Marks for data already delivered are set only when the
 * server confirms a report, and they decide what later records carry.
 */
#include "TamblinLevelStatistics.h"

#include <new>

#include "AdMediationLink.h"
#include "AdWorthEventDataUtils.h"
#include "CompactJson.h"
#include "GTUser.h"
#include "LevelActionStatistics.h"
#include "StatsLinks.h"
#include "TamblinClass/Tool/TamblinFile.h"
#include "TamblinClass/Tool/TamblinNet.h"
#include "TamblinClass/Tool/TamblinPlatform.h"
#include "TamblinClass/Tool/TamblinTool.h"
#include "TamblinClass/Tool/TamblinUserData.h"
#include "TamblinClass/Tool/UrlEncodeHelper.h"
#include "base/Clock.h"
#include "base/Log.h"

namespace {

TamblinLevelStatistics* s_instance = nullptr;

// The SDK level end's own codes.
constexpr int kSdkLevelEndWin = 1;
// The SDK's codes differ from the level states: 2 is a fail here but a win to levelActionHandle,
// so states are translated and not passed through.
constexpr int kSdkLevelEndFail = 2;
constexpr int kSdkLevelEndQuit = 3;

// A count of the previous level as the record carries it: 1 for any positive count.
int capped(int count)
{
    // A count of 4 becomes 1, while 0 and negative values pass unchanged.
    return count <= 0 ? count : 1;
}

// The reply of a self-push report: JSON whose "status" is the number 1.
bool confirmed(const std::string& reply)
{
    const json11::Json value = parseJsonOrNull(reply);
    // A status sent as the string "1" does not count as confirmed.
    return value["status"].is_number() && value["status"].number_value() == 1;
}

std::string packedRecord(const std::string& record)
{
    // An empty record stays empty without going through compress, which lets levelInfoRecord leave
    // its key out.
    return record.empty() ? std::string() : TamblinTool::getInstance()->compress(record);
}

} // namespace

TamblinLevelStatistics* TamblinLevelStatistics::getInstance()
{
    if (!s_instance) s_instance = new (std::nothrow) TamblinLevelStatistics();
    return s_instance;
}

void TamblinLevelStatistics::destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

// The table entry is made even for players who are not sampled, because the early return for them
// sits inside _levelInfoEvent.
void TamblinLevelStatistics::levelStart_statistics(int levelType, int levelId)
{
    _levelInfoEvent(levelType, levelId, LEVEL_STATE_START, 0, 0, 0, 0, 0, "", levelId);
    _levelAction_statistics(levelType, levelId, LEVEL_STATE_START);
}

void TamblinLevelStatistics::levelFinish_statistics(int levelType, int levelId, int movesUsed, int score,
                                                    int stars, int skillScore, int dropRatePercent,
                                                    const std::string& actionRecord)
{
    _levelInfoEvent(levelType, levelId, LEVEL_STATE_FINISH, movesUsed, score, stars, skillScore,
                    dropRatePercent, actionRecord, levelId);
    _levelAction_statistics(levelType, levelId, LEVEL_STATE_FINISH);
}

void TamblinLevelStatistics::levelFail_statistics(int levelType, int levelId, int skillScore,
                                                  int dropRatePercent, const std::string& actionRecord)
{
    // Moves, score and stars go out as 0 for every end other than a finish.
    _levelInfoEvent(levelType, levelId, LEVEL_STATE_FAIL, 0, 0, 0, skillScore, dropRatePercent, actionRecord,
                    levelId);
    _levelAction_statistics(levelType, levelId, LEVEL_STATE_FAIL);
}

void TamblinLevelStatistics::levelQuit_statistics(int levelType, int levelId, int skillScore,
                                                  int dropRatePercent, const std::string& actionRecord)
{
    _levelInfoEvent(levelType, levelId, LEVEL_STATE_QUIT, 0, 0, 0, skillScore, dropRatePercent, actionRecord,
                    levelId);
    _levelAction_statistics(levelType, levelId, LEVEL_STATE_QUIT);
}

void TamblinLevelStatistics::levelReplay_statistics(int levelType, int levelId, int skillScore,
                                                    int dropRatePercent, const std::string& actionRecord)
{
    _levelInfoEvent(levelType, levelId, LEVEL_STATE_REPLAY, 0, 0, 0, skillScore, dropRatePercent,
                    actionRecord, levelId);
    _levelAction_statistics(levelType, levelId, LEVEL_STATE_REPLAY);
}

// Runs the full start bookkeeping and report, including a new enter time, but leaves the
// level-action table alone, so no play is opened there.
void TamblinLevelStatistics::statistics_event_with_level(int levelType, int levelId)
{
    _levelInfoEvent(levelType, levelId, LEVEL_STATE_START, 0, 0, 0, 0, 0, "", levelId);
}

void TamblinLevelStatistics::_levelAction_statistics(int levelType, int levelId, int state)
{
    LevelActionStatistics::getInstance()->levelActionHandle(levelType, levelId, state);
}

// Applies the event to the stored counters, the tracking model, the ad mediation and the SDK, and
// returns the play time in seconds, 0 for a start. It runs before the sampling check, so these
// stay up to date for players whose levels are not reported.
int64_t TamblinLevelStatistics::_bookkeeping(int levelId, int state, int movesUsed)
{
    TamblinFile* file = TamblinFile::getInstance();
    TamblinUserData* user = TamblinUserData::getInstance();
    gtuser2::GTUser* tracking = gtuser2::GTUser::getInstance();
    const int64_t now = TamblinTool::getInstance()->getCurTimeSec();
    if (state == LEVEL_STATE_START) {
        file->aLSN();
        AdMediationLink::setAdShowing(false);
        AdMediationLink::setAdShowingVideo(false);
        tracking->addStartLevel(levelId);
        AdMediationLink::floorPriceOnLevelStart(levelId);
        // The level-start banner check is made only when the 120-second refresh answers false.
        if (!AdMediationLink::bannerRefreshWith120Second()) AdMediationLink::bannerOnLevelStartCheck();
        if (levelId > user->getMaxLevel()) tracking->setMaxLv(levelId);
        file->setMaxLevel(levelId);
        user->setCurLevel(levelId);
        // A second start without an end between them overwrites this, so play time counts from the
        // latest start.
        _enterTime = now;
        StatsLinks::sdkLevelStart(levelId);
        AdMediationLink::adTimeSetLevelStartTime();
        return 0;
    }

    // An end with no level open (no start since the last end) reports no play time.
    const int64_t playSeconds = _enterTime < 0 ? 0 : now - _enterTime;
    // Entered at 1000 and ended at 1090, the play lasted 90 seconds.
    if (state == LEVEL_STATE_FINISH) {
        file->aLFN();
        tracking->addWinLevel(levelId, movesUsed);
        // A win unlocks the next level, hence >= here and > in the other branches: winning level
        // 12 with a maximum of 12 reports 13, while failing it changes nothing in the tracking
        // model.
        if (levelId >= user->getMaxLevel()) tracking->setMaxLv(levelId + 1);
        file->setMaxLevel(levelId + 1);
        user->setCurLevel(levelId);
        AdMediationLink::adTimeCountLevelStartTime();
        StatsLinks::sdkLevelEnd(levelId, kSdkLevelEndWin);
    } else {
        // Every state other than start, finish, fail and quit is handled as a replay.
        if (state == LEVEL_STATE_FAIL)
            tracking->addFailLevel(levelId);
        else if (state == LEVEL_STATE_QUIT)
            tracking->addQuitLevel(levelId);
        else
            tracking->addReplayLevel(levelId);
        if (levelId > user->getMaxLevel()) tracking->setMaxLv(levelId);
        file->setMaxLevel(levelId);
        user->setCurLevel(levelId);
        AdMediationLink::adTimeCountLevelStartTime();
        // A replay has no SDK code, so the SDK gets no level end for it.
        if (state == LEVEL_STATE_FAIL)
            StatsLinks::sdkLevelEnd(levelId, kSdkLevelEndFail);
        else if (state == LEVEL_STATE_QUIT)
            StatsLinks::sdkLevelEnd(levelId, kSdkLevelEndQuit);
    }
    // Marks that no level is open; without it a repeated end would report the time since the old
    // start again.
    _enterTime = -1;
    ad::AdWorthEventDataUtils::getInstance()->updatetLastStartLevelTimeStampSeconds();
    // These counts are read back by levelInfoRecord when the following level is reported; wins and
    // replays add nothing to them.
    if (state == LEVEL_STATE_FAIL)
        file->addLevelFailNum(levelId);
    else if (state == LEVEL_STATE_QUIT)
        file->addLevelQuitNum(levelId);
    return playSeconds;
}

// Builds the report from the arguments and the stored counters. The values in the arrays carry no
// names and are known by position alone, so inserting or removing one shifts the meaning of all
// that follow.
json11::Json TamblinLevelStatistics::levelInfoRecord(int levelType, int levelId, int state, int movesUsed,
                                                     int score, int stars, int skillScore,
                                                     int dropRatePercent, const std::string& actionRecord,
                                                     int64_t playSeconds, int reportLevel)
{
    TamblinFile* file = TamblinFile::getInstance();
    TamblinUserData* user = TamblinUserData::getInstance();
    const int appVersion = user->getAppVersion();
    const int sinceFirstLaunch = TamblinTool::getInstance()->getIntervalSecForFirstLaunch();
    // Failures, quits and ad clicks are reported one level late: a report on level 8 carries those
    // of level 7.
    const int previous = levelId - 1;
    const int previousClicks = file->getLevelAdClick(previous);

    // Twenty fixed values come first, so the spare values begin at index 20. The constant zeros
    // hold their places. Play seconds are cast to double because json11 has no 64-bit integer
    // constructor; whole seconds stay exact in it. The click flag is 1 only if the previous level
    // has clicks and its sent mark is still 0.
    json11::Json::array f{
        levelId,
        appVersion,
        levelType,
        state,
        file->getFirstLevelState(levelType, levelId, state) ? 1 : 0,
        static_cast<double>(playSeconds),
        sinceFirstLaunch,
        movesUsed,
        score,
        stars,
        skillScore,
        dropRatePercent,
        capped(file->getLevelFailNum(previous)),
        previousClicks,
        previousClicks >= 1 && file->getLevelAdClickSend(previous) == 0 ? 1 : 0,
        0,
        capped(file->getLevelQuitNum(previous)),
        0,
        0,
        0,
    };
    for (int32_t value : _levelSpare)
        f.push_back(value);

    json11::Json::array g{
        file->getRandomUUID(),
        file->getMaxLevel(),
        file->getTotalAdShowNum(),
        file->getTotalInterstitialAdClickNum(),
        dropRatePercent,
        appVersion,
        sinceFirstLaunch,
        0,
        file->getTotalBannerAdClickNum(),
        file->getTotalInterstitialAdValidClickNum(),
        file->getTotalInterstitialAdValidClickNum_admob(),
        file->getTotalInterstitialAdValidClickNum_facebook(),
        file->getTotalInterstitialAdClickNum_admob(),
    };
    // The spare slots go in whether or not they were set, which keeps the five values after them
    // at fixed positions.
    for (int32_t value : _playerSpare)
        g.push_back(value);
    // This call can write to the settings: the first one stores the day it returns.
    g.push_back(static_cast<double>(getUpladReplayFirstTime()));
    g.push_back(levelType);
    g.push_back(user->getFirstAppVersion());
    g.push_back(file->getTotalInterstitialAdClickNum_facebook());
    g.push_back(0);

    json11::Json::object record{
        {"f", f},
        {"g", g},
        {"p", TamblinPlatform::getPackageName()},
        {"rl", reportLevel},
    };
    // The device description travels with every report until one is confirmed, then it is left
    // out.
    if (!file->isDeviceInfoSendFinished_levelStatistics()) {
        record["h"] =
            json11::Json::array{user->getAndroidVersion(), user->getDeviceName(), user->getDeviceResolution(),
                                user->getCurrentLanguageCode(), user->getCountryCode()};
    }
    // A level whose recording is already marked as sent skips the compression altogether.
    const std::string packed =
        file->isSendScreenRecordFinished(levelId) ? std::string() : packedRecord(actionRecord);
    if (!packed.empty()) record["r"] = packed;
    return record;
}

// Carries one event from bookkeeping to the posted report. Bookkeeping has to come first: it
// yields the play seconds and updates stored values, such as the maximum level, that the record
// then reads.
void TamblinLevelStatistics::_levelInfoEvent(int levelType, int levelId, int state, int movesUsed, int score,
                                             int stars, int skillScore, int dropRatePercent,
                                             const std::string& actionRecord, int reportLevel)
{
    const int64_t playSeconds = _bookkeeping(levelId, state, movesUsed);
    // For an unsampled player the method ends here, so the Unity event scan at the bottom is
    // skipped as well.
    if (TamblinFile::getInstance()->getLevelStatisticsUserState() < 1) {
        TamblinTool::Log("%s", kNotSampledLog);
        return;
    }
    const json11::Json record =
        levelInfoRecord(levelType, levelId, state, movesUsed, score, stars, skillScore, dropRatePercent,
                        actionRecord, playSeconds, reportLevel);
    // Only the JSON is URL-encoded; the brackets around it stay plain and make the data a list of
    // one record.
    const std::string body =
        "act=203&data=[" + UrlEncodeHelper::url_encode(toCompactJson(record)) + "]&test=1";
    TamblinNet::getInstance()->post(
        NET_ACT_LEVEL_INFO, body,
        [levelType, levelId, state](const std::string& reply) {
            // An unconfirmed report changes no marks, so the next one still carries the device
            // description and the first-time flag for this state. The level and state are captured
            // by value because the reply may arrive when another level is being played.
            if (!confirmed(reply)) {
                fenmo2d::log("TamblinLevelStatistics: level %d state %d not confirmed", levelId, state);
                return;
            }
            TamblinFile* file = TamblinFile::getInstance();
            file->setFirstLevelState(levelType, levelId, state);
            // The record described the previous level's clicks, so it is that level, not the
            // reported one, that is marked as sent and set back to 0.
            file->setLevelAdClickSendFinished(levelId - 1);
            file->setLevelAdClick(levelId - 1, 0);
            file->setDeviceInfoSendFinish_levelStatistics(true);
        },
        1, 5);
    // Runs as soon as the post is handed over, without waiting for its reply.
    StatsLinks::unityScanEventLogSend();
}

// Posts a replay record under the same sampling rule as the level reports, but with no
// bookkeeping, so for an unsampled player it does nothing beyond the log line.
void TamblinLevelStatistics::statistics_uploadReplay(int a1, int a2, REPLAY_STATE replayState,
                                                     const std::string& actionRecord, int b1, int b2, int b3,
                                                     int b4, int b5, int b6, int b7, int b8)
{
    if (TamblinFile::getInstance()->getLevelStatisticsUserState() < 1) {
        TamblinTool::Log("%s", kNotSampledLog);
        return;
    }
    // In the array b2 stands ahead of b1, unlike the parameter order. An empty action record still
    // sends its key, with an empty string, whereas levelInfoRecord drops it.
    const json11::Json record = json11::Json::object{
        {"p", TamblinPlatform::getPackageName()},
        {"p_i", json11::Json::array{static_cast<double>(getUpladReplayFirstTime()),
                                    TamblinUserData::getInstance()->getRandomUUID(),
                                    TamblinUserData::getInstance()->getAppVersion(), a1, a2, replayState, b2,
                                    b1, b3, b4, b5, b6, b7, b8}},
        {"r", packedRecord(actionRecord)},
    };
    const std::string body =
        "act=301&data=[" + UrlEncodeHelper::url_encode(toCompactJson(record)) + "]&test=1";
    // The reply is only logged: no mark is stored and a failed replay record is not kept for
    // another try.
    TamblinNet::getInstance()->post(
        NET_ACT_LEVEL_REPLAY, body,
        [](const std::string& reply) {
            fenmo2d::log("TamblinLevelStatistics: replay record %s",
                         confirmed(reply) ? "confirmed" : "not confirmed");
        },
        1, 5);
}

// Gives the local midnight of the day of its first call and keeps it in the settings. A first call
// at 15:42:10 stores 00:00:00 of that day, and later calls return the same value.
int64_t TamblinLevelStatistics::getUpladReplayFirstTime()
{
    const int64_t stored = TamblinPlatform::getLongForKey(kKeyReplayFirstTime, 0);
    // 0 doubles as the default for a missing key, so it cannot stand for a stored time.
    if (stored != 0) return stored;
    std::tm local =
        fenmo2d::Clock::localTime(static_cast<std::time_t>(TamblinTool::getInstance()->getCurTimeSec()));
    // The time is cut in local calendar fields because rounding the seconds down to a multiple of
    // 86400 would give midnight in UTC.
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    const int64_t midnight = fenmo2d::Clock::makeTime(local);
    TamblinPlatform::setLongForKey(kKeyReplayFirstTime, midnight);
    return midnight;
}

void TamblinLevelStatistics::setLevelGameSpareForIndex(int index, int32_t value)
{
    // An index outside the range is dropped silently. A value set here goes into every later level
    // record until it is overwritten, as building or sending a record does not clear it.
    if (index >= 0 && index < kLevelSpareCount) _levelSpare[static_cast<size_t>(index)] = value;
}

void TamblinLevelStatistics::setPlayerGameSpareForIndex(int index, int32_t value)
{
    // Follows the same range rule, but these values go into the player array "g", between the ad
    // totals and the replay day.
    if (index >= 0 && index < kPlayerSpareCount) _playerSpare[static_cast<size_t>(index)] = value;
}

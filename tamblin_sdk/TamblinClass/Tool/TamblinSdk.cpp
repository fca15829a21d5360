/*
 * Starts the SDK from a table of ordered steps and turns each app and level notice into a fixed
 * sequence of calls on the service singletons. Three named stopwatches in TamblinTool carry the
 * timing from one notice to the next: session, level and shot. The session one is started in init,
 * read at level end and on the way to the background, and restarted at level end and on return, so
 * that one booking begins where the last left off. Behaviour records are filled in first and sent
 * afterwards, which makes the order of the calls inside the level hooks matter.
 */
#include "TamblinSdk.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "ServerSendController.h"
#include "TamblinAppConfig.h"
#include "TamblinClass/AdSource/AdSourceUtils.h"
#include "TamblinClass/AdSource/OrvGoogleAnalytics.h"
#include "TamblinClass/AdSource/UnityEventManager.h"
#include "TamblinFile.h"
#include "TamblinLanguage.h"
#include "TamblinPlatform.h"
#include "TamblinServerConfig.h"
#include "TamblinTool.h"
#include "TamblinUserData.h"
#include "TamblinWiring.h"
#include "UserBehaviorData.h"
#include "ad/AdTimeCountUtils.h"
#include "ad/AdUtils.h"
#include "stats/AdWorthDataUtils.h"
#include "stats/AdWorthEventDataUtils.h"
#include "stats/AdWorthEventUtils.h"
#include "stats/AdWorthLogSender.h"
#include "stats/AdWorthUtils.h"
#include "stats/GTUser.h"
#include "stats/GameTimeDataMonitor.h"
#include "stats/LevelActionStatistics.h"
#include "stats/TamblinLevelStatistics.h"
#include "stats/TamblinRetained.h"

namespace {

// Null until the first getInstance and again after destroyInstance. Creation takes no lock, so it
// relies on the main-thread rule.
TamblinSdk* s_instance = nullptr;

// Either flag counts as an ad on screen. The background and foreground handlers both ask this, so
// the analytics do not take an ad covering the game for the player leaving or returning.
bool isFullScreenAdShowing()
{
    ad::AdUtils* ads = ad::AdUtils::shared();
    return ads->getAdShowing() || ads->getAdShowingVideo();
}

// Clamps while the value is still 64 bits wide, so the narrowing cast cannot overflow. For example
// 40000 gives 36000, and -5, as after a clock set back, gives 0.
int cappedSeconds(int64_t seconds)
{
    return static_cast<int>(std::clamp<int64_t>(seconds, 0, TamblinSdk::kMaxBookedSec));
}

} // namespace

TamblinSdk* TamblinSdk::getInstance()
{
    // With nothrow, a failed allocation leaves the pointer null: the caller receives null and the
    // next call tries again.
    if (!s_instance) s_instance = new (std::nothrow) TamblinSdk();
    return s_instance;
}

void TamblinSdk::destroyInstance()
{
    delete s_instance;
    // Without this reset getInstance would go on returning the deleted object. Pointers fetched
    // earlier dangle from here on.
    s_instance = nullptr;
}

void TamblinSdk::init(TamblinDelegate* delegate, int levelType, int group)
{
    // Lives only while the loop runs, so a step may copy values out of it but must not keep the
    // reference.
    const InitArgs args{delegate, levelType, group};
    for (const InitStep& step : initSteps())
        step.run(*this, args);
}

// Built once, on the first call. The lambdas capture nothing, which lets them convert to plain
// function pointers; a step therefore reaches this run's values only through sdk and args. Order
// comes from the position in the list: the numbers are labels that nothing sorts by.
const std::vector<TamblinSdk::InitStep>& TamblinSdk::initSteps()
{
    using A = const InitArgs&;
    static const std::vector<InitStep> steps = {
        {1, "listener and group",
         [](TamblinSdk& sdk, A a) {
             sdk._group = a.group;
             // Stored in the first step, so getTamblinDelegate already answers while the later
             // steps run.
             sdk._delegate = a.delegate;
             sdk._wentToBackground = false;
         }},
        {2, "ad time counters", [](TamblinSdk&, A) { ad::AdTimeCountUtils::getInstance(); }},
        {3, "app and server configurations",
         [](TamblinSdk&, A) {
             TamblinAppConfig::getInstance();
             TamblinServerConfig::getInstance();
         }},
        {4, "Java side told of the launch; privacy texts",
         [](TamblinSdk&, A) {
             TamblinPlatform::getInstance();
             TamblinPlatform::setGameLaunchFinished();
             TamblinLanguage::getInstance();
         }},
        {5, "first-launch counters and one more launch",
         [](TamblinSdk&, A) {
             TamblinFile* file = TamblinFile::getInstance();
             file->getFirstLaunchMin();
             file->getFirstLaunchSec();
             file->getFirstVersionCode();
             file->addLoginGameNum();
         }},
        {6, "login time of this run",
         [](TamblinSdk&, A) {
             TamblinUserData::getInstance()->setCurLoginGameTimeSec(
                 TamblinTool::getInstance()->getCurTimeSec());
         }},
        {7, "play-time monitor and ad-value tables",
         [](TamblinSdk&, A) {
             GameTimeDataMonitor::getInstance();
             ad::AdWorthUtils::getInstance();
             ad::AdWorthDataUtils::getInstance();
             ad::AdWorthEventDataUtils::getInstance();
             ad::AdWorthEventUtils::getInstance();
         }},
        {8, "retention module", [](TamblinSdk&, A) { TamblinRetained::getInstance()->init(); }},
        {9, "per-user tracking", [](TamblinSdk&, A a) { gtuser2::GTUser::getInstance()->setup(a.group); }},
        {10, "install-attribution sources",
         [](TamblinSdk&, A) { adsource::AdSourceUtils::getInstance()->requestAllSource(); }},
        {11, "retention group",
         [](TamblinSdk&, A a) { TamblinRetained::getInstance()->setGroup1_10(a.group); }},
        // Steps 12 to 14: the banner's refresh switch, the mediation, the eCPM table.
        {12, "ad mediation", [](TamblinSdk&, A) { TamblinWiring::startAds(); }},
        {15, "first run: level 0 started",
         [](TamblinSdk&, A a) {
             if (TamblinFile::getInstance()->isFirstLaunchGame())
                 TamblinLevelStatistics::getInstance()->levelStart_statistics(a.levelType, 0);
         }},
        {16, "retention level type",
         [](TamblinSdk&, A a) { TamblinPlatform::setReturnLevelType(a.levelType); }},
        {17, "session stopwatch",
         [](TamblinSdk&, A) { TamblinTool::getInstance()->setStartTime(kGameTotalTime); }},
        {18, "behaviour uploads",
         [](TamblinSdk&, A) {
             // This is the one place that passes true to sendGameOutInfo; the background and
             // level-end paths pass false.
             UserBehaviorData* behavior = UserBehaviorData::getInstance();
             behavior->sendUserInfo();
             behavior->sendGameOutInfo(true);
         }},
        {19, "analytics", [](TamblinSdk&, A) { orvAnalytics::OrvGoogleAnalytics::getInstance(); }},
        {20, "configuration request", [](TamblinSdk& sdk, A) { sdk.requestConfigDataFromServer(); }},
        {21, "retention resume",
         [](TamblinSdk&, A) { TamblinRetained::getInstance()->applicationOnResume(); }},
        {22, "Unity session event",
         [](TamblinSdk&, A) { UnityEventManager::GetUnityEventManager()->SendSessionEventByAuto(); }},
        {23, "Unity revenue scan and the game-start worth event",
         [](TamblinSdk&, A) {
             UnityEventManager::GetUnityEventManager()->scanUnityEventRevenue();
             ad::AdWorthEventUtils::getInstance()->sendTotalWorthForEventByGame();
         }},
    };
    return steps;
}

void TamblinSdk::requestDeviceId()
{
    // The answer comes back later through a native callback, so the id is still empty when this
    // returns, and a second call before then asks again.
    if (TamblinFile::getInstance()->getDeviceId().empty()) TamblinPlatform::requestDeviceId();
}

void TamblinSdk::setLogMode(bool on)
{
    TamblinTool::SetLogMode(on);
    TamblinPlatform::setLogMode(on);
}

bool TamblinSdk::isLogMode() const
{
    // Reads the native switch alone. Calling TamblinPlatform::setLogMode directly would let the
    // two sides differ unnoticed.
    return TamblinTool::IsLogMode();
}

// Measures without restarting the stopwatch; the caller must see that it is restarted before the
// next booking. Otherwise 100 seconds booked now and 50 more played would book 150 next time, 250
// in total.
int TamblinSdk::gameTimeToBook()
{
    return cappedSeconds(TamblinTool::getInstance()->getIntervalTimeForStart(kGameTotalTime));
}

void TamblinSdk::bookGameTime(int seconds)
{
    TamblinFile::getInstance()->addGameTotalTimeSec(seconds);
    TamblinUserData::getInstance()->addCurPlayGameTimeSec(seconds);
}

void TamblinSdk::applicationDidEnterBackground()
{
    ServerSendController::getInstance()->resetAllOnPause();
    ad::AdUtils::shared()->onPause();
    gtuser2::GTUser::getInstance()->onPause();
    ad::AdWorthLogSender::getInstance()->onAppPause();
    // Read before the ad clocks pause, booked after.
    const int seconds = gameTimeToBook();
    ad::AdTimeCountUtils::getInstance()->onAppPause();
    bookGameTime(seconds);
    // Despite its name, this checkpoint is also called at level end and at both the start and the
    // end of a shot.
    GameTimeDataMonitor::getInstance()->onApplicationPauseOrLeverStart();
    LevelActionStatistics::getInstance()->onPause();
    UserBehaviorData* behavior = UserBehaviorData::getInstance();
    behavior->sendUserInfo();
    behavior->sendGameOutInfo(false);
    behavior->sendPlayLevelInfo();
    TamblinRetained::getInstance()->applicationOnPause();
    if (!isFullScreenAdShowing()) orvAnalytics::OrvGoogleAnalytics::getInstance()->onAppPause();
    _wentToBackground = true;
}

void TamblinSdk::applicationWillEnterForeground()
{
    // The flag keeps a foreground notice with no background before it, such as one at launch, from
    // reporting a resume. It is cleared even when an ad blocks the report, so a skipped resume is
    // not sent later.
    if (!isFullScreenAdShowing() && _wentToBackground)
        orvAnalytics::OrvGoogleAnalytics::getInstance()->onAppResume();
    _wentToBackground = false;
    ad::AdUtils::shared()->onResume();
    gtuser2::GTUser::getInstance()->onResume();
    ad::AdWorthLogSender::getInstance()->onAppResume();
    // Keeps time away out of the play time. Leaving at 300 seconds books 300; after 1000 seconds
    // away, a level ended 50 seconds later books 50, not 1350.
    TamblinTool::getInstance()->setStartTime(kGameTotalTime);
    ad::AdTimeCountUtils::getInstance()->onAppResume();
    TamblinRetained::getInstance()->applicationOnResume();
    UnityEventManager::GetUnityEventManager()->scanUnityEventLogSend();
}

void TamblinSdk::levelStart(int level)
{
    // Both levelShootStart and levelEnd measure from this mark.
    TamblinTool::getInstance()->setStartTime(kLevelTotalTime);
    TamblinFile::getInstance()->addPlayNumForLevel(level);
    GameTimeDataMonitor::getInstance()->onApplicationPauseOrLeverStart();
    UserBehaviorData* behavior = UserBehaviorData::getInstance();
    // The leftovers of the previous level are cleared before sendPlayLevelInfo, so the opening
    // record carries no old steps or stars, and a state of 0, which is none of the end states 1 to
    // 3.
    behavior->resetCurShootStepNum();
    behavior->setCurLevelStar(0);
    behavior->setCurGameState(0);
    behavior->resetCurAreaVer2();
    behavior->sendPlayLevelInfo();
}

void TamblinSdk::levelEnd(int, int state)
{
    TamblinTool* tool = TamblinTool::getInstance();
    // Read once, so the stored level total and the behaviour record get the same figure. The
    // kMaxBookedSec cap applies to session time only.
    const int levelSeconds = static_cast<int>(tool->getIntervalTimeForStart(kLevelTotalTime));
    TamblinFile::getInstance()->addLevelTotalTimeSec(levelSeconds);
    UserBehaviorData* behavior = UserBehaviorData::getInstance();
    behavior->setCurPlayLevelTimeSec(levelSeconds);
    behavior->setCurGameState(state);
    behavior->sendPlayLevelInfo();
    // Booked ahead of the two uploads below, so they go out after the totals have been raised.
    bookGameTime(gameTimeToBook());
    behavior->sendUserInfo();
    behavior->sendGameOutInfo(false);
    GameTimeDataMonitor::getInstance()->onApplicationPauseOrLeverStart();
    // The next booking counts from here: levels ending 120 and 200 seconds into a session book 120
    // and then 80.
    tool->setStartTime(kGameTotalTime);
}

void TamblinSdk::levelShootStart()
{
    UserBehaviorData* behavior = UserBehaviorData::getInstance();
    behavior->addCurShootStepNum();
    TamblinTool* tool = TamblinTool::getInstance();
    tool->setStartTimeMsec(kCurShootTime);
    // The record gets the level time at which the shot began, in whole seconds, while the shot's
    // own length is measured in milliseconds.
    behavior->setCurPlayLevelTimeSec(static_cast<int>(tool->getIntervalTimeForStart(kLevelTotalTime)));
    // These resets limit the record that levelShootEnd builds to what happens during this one
    // shot.
    behavior->resetCurMoveTimeMsecString();
    behavior->resetCurClickSwapNum();
    behavior->resetCurShootCollisionNum();
    behavior->resetCurShootExplodeNum();
    behavior->resetCurShootDropNum();
    behavior->resetCurContinueShootNum();
    behavior->resetCurShootScoreNum();
    GameTimeDataMonitor::getInstance()->onApplicationPauseOrLeverStart();
}

void TamblinSdk::levelShootEnd()
{
    UserBehaviorData* behavior = UserBehaviorData::getInstance();
    const int level = TamblinUserData::getInstance()->getCurLevel();
    const int play = TamblinUserData::getInstance()->getPlayNumForLevel(level);
    // Turns the counters gathered since levelShootStart, plus the elapsed milliseconds, into one
    // text line. It must be built before the area data is reset at the end.
    const std::string line = behavior->shootStepRecord(
        static_cast<int>(TamblinTool::getInstance()->getIntervalTimeMsecForStart(kCurShootTime)));
    behavior->addLevelInfoForShootStep(level, play, line);
    GameTimeDataMonitor::getInstance()->onApplicationPauseOrLeverStart();
    behavior->resetCurAreaVer2();
}

// Also run as step 20 of init, well after step 3 has brought up the configuration object.
void TamblinSdk::requestConfigDataFromServer()
{
    TamblinServerConfig::getInstance()->requestConfigFromServer();
}

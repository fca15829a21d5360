#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "../adsource/attribution_fixture.h"
#include "TamblinClass/AdSource/AdSource.h"
#include "TamblinClass/AdSource/AdSourceData.h"
#include "TamblinClass/Tool/TamblinDelegate.h"
#include "TamblinClass/Tool/TamblinSdk.h"
#include "TamblinClass/Tool/TamblinWiring.h"
#include "ad/AdUtilsBanner.h"

namespace {

class SdkStart : public adsource_test::AttributionTest
{
  protected:
    void SetUp() override
    {
        AttributionTest::SetUp();
        quiet();
        TamblinTool::getInstance()->resetStartTime(TamblinSdk::kLevelTotalTime);
    }

    void TearDown() override
    {
        TamblinTool::SetLogMode(false);
        TamblinWiring::unwire();
        TamblinTool::getInstance()->resetStartTime(TamblinSdk::kLevelTotalTime);
        AttributionTest::TearDown();
    }

    TamblinSdk* sdk() { return TamblinSdk::getInstance(); }
    static DesktopSdkStore& javaStore() { return DesktopSdkPlatform::store(); }

    // An install attributed to the Unity channel, with the advertising id and the Unity ids.
    void unityUser()
    {
        adsource::AdSource* source = adsource::AdSource::create();
        source->init(1, "unityads", "", "", "", "", "", 0.f);
        adsource::AdSourceData::getInstance()->saveMaxPrioritySource(source);
        adsource::AdSourceUtils::destroyInstance();
        setIdfa("ad-id-1");
        UnityEventManager::GetUnityEventManager()->SaveActData("camp1", "gamer1", "game1");
    }

    std::vector<std::string> analyticsLifecycle() const
    {
        std::vector<std::string> out;
        for (const std::string& name : analyticsNames())
            if (name == "ANA_kAppOnPause" || name == "ANA_kAppOnResume") out.push_back(name);
        return out;
    }

    // Whether the stopwatch reads `seconds` once the wall clock has moved on by that much.
    bool runsFromNow(const char* stopwatch, int seconds)
    {
        wall += seconds;
        const bool runs = TamblinTool::getInstance()->getIntervalTimeForStart(stopwatch) == seconds;
        wall -= seconds;
        return runs;
    }

    TamblinDelegate listener;
};

// Each start-up step, run one at a time: its effect is absent before it runs and present from its end on.
TEST_F(SdkStart, EachInitStepTakesEffectAtItsPlace)
{
    startGateway();
    unityUser();
    writeAsset("app.txt", "[FacebookBid]\nFacebookRefreshWith120Second = true\n");
    TamblinTool::SetLogMode(true);
    const int64_t start = static_cast<int64_t>(wall);

    struct Case
    {
        int step;
        const char* what;
        std::function<bool()> holds;
    };
    const std::vector<Case> cases = {
        {1, "listener and group kept",
         [this] { return sdk()->getTamblinDelegate() == &listener && sdk()->getGroup() == 3; }},
        {3, "sampling drawn", [] { return javaStore().getInt("isLevelStatisticsUserState", -1) != -1; }},
        {4, "Java side told of the launch", [] { return DesktopSdkPlatform::appState().gameLaunchFinished; }},
        {5, "one launch counted", [] { return javaStore().getInt("TamblinLoginGameNum", 0) == 1; }},
        {6, "login time of the run",
         [start] { return TamblinUserData::getInstance()->getCurLoginGameTimeSec() == start; }},
        {9, "per-user tracking set up",
         [] { return gtuser2::GTUser::getInstance()->getUserRecord() != nullptr; }},
        {10, "attribution sources asked", [] { return !attributionCalls().empty(); }},
        {11, "retention group", [] { return TamblinRetained::getInstance()->getGroup1_10() == 3; }},
        {12, "banner refresh switch from app.txt",
         [] {
             const ad::AdUtilsBanner* banner = ad::AdUtils::shared()->getBanner();
             return banner && banner->isFacebookRefreshWith120Second();
         }},
        {15, "first run: one level start reported", [] { return javaStore().getInt("mLSN", 0) == 1; }},
        {16, "retention level type", [] { return TamblinRetained::getInstance()->getLevelType() == 2; }},
        {17, "session stopwatch runs", [this] { return runsFromNow(TamblinSdk::kGameTotalTime, 7); }},
        {20, "configuration requested", [this] { return contains("发送广告配置请求:"); }},
        {22, "session event queued",
         [] {
             return !fenmo2d::UserDefault::getInstance()
                         ->getStringForKey(UnityEventManager::kKeySessionQueue, "")
                         .empty();
         }},
        {23, "revenue timer scheduled",
         [] {
             return fenmo2d::Director::getInstance()->getScheduler()->isScheduled(
                 UnityEventManager::kRevenueTimerKey, UnityEventManager::GetUnityEventManager());
         }},
    };

    std::vector<int> numbers;
    for (const TamblinSdk::InitStep& step : TamblinSdk::initSteps())
        numbers.push_back(step.number);
    // Steps 12 to 14 (banner switch, mediation, eCPM table) are one.
    EXPECT_EQ(numbers,
              (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15, 16, 17, 18, 19, 20, 21, 22, 23}));

    const TamblinSdk::InitArgs args{&listener, 2, 3};
    for (const Case& c : cases)
        EXPECT_FALSE(c.holds()) << "before the start: " << c.what;
    for (const TamblinSdk::InitStep& step : TamblinSdk::initSteps()) {
        step.run(*sdk(), args);
        for (const Case& c : cases)
            EXPECT_EQ(c.holds(), c.step <= step.number) << "after step " << step.number << ": " << c.what;
    }

    // What the start sent, once the replies are in.
    settle();
    for (const auto& [path, act] : std::vector<std::pair<std::string, std::string>>{
             {"/adsaccount/www/gateway.php", "105"}, {kRemain, "303"}, {kUnity, ""}})
        EXPECT_FALSE(received(path, act).empty()) << path << " act " << act;
    // One session event, with the advertising id.
    ASSERT_EQ(received(kUnity).size(), 1u);
    EXPECT_EQ(received(kUnity)[0].param("aid"), "ad-id-1");
    EXPECT_FALSE(contains("not built yet")) << joined();
}

TEST_F(SdkStart, WithoutAnAdvertisingIdOnlyTheLogTextAndTheLevelZeroOnlyOnTheFirstRun)
{
    startGateway();
    sdk()->init(&listener, 2, 0);
    settle();
    const std::string expected = "SendSessionEvent_ParaIDFAError_" +
                                 TamblinFile::getInstance()->getRandomUUID() + "_" +
                                 std::to_string(static_cast<int64_t>(wall));
    EXPECT_EQ(unityLines, std::vector<std::string>{expected});
    EXPECT_TRUE(received(kUnity).empty());
    EXPECT_EQ(javaStore().getInt("mLSN", 0), 1);

    // The next run of the app reports no level start of its own.
    TamblinWiring::unwire();
    restartStats();
    quiet();
    startGateway();
    wall += 60;
    sdk()->init(&listener, 2, 0);
    settle();
    EXPECT_EQ(javaStore().getInt("mLSN", 0), 1);
    EXPECT_EQ(javaStore().getInt("TamblinLoginGameNum", 0), 2);
}

// Background and foreground, each from the state the one before left.
TEST_F(SdkStart, BackgroundAndForegroundPairTheAnalyticsAndBookThePlayTime)
{
    startGateway();
    // An install ten days old: the upload throttle spaces uploads.
    TamblinFile::getInstance()->setFirstLaunchSec(static_cast<int>(wall) - 10 * 86400);
    sdk()->init(&listener, 2, 0);
    settle();
    ServerSendController* throttle = ServerSendController::getInstance();
    auto throttled = [throttle] {
        return !throttle->isSendCheckOk(ServerSendController::SERVER_TYPE_GT_USER);
    };

    struct Case
    {
        const char* what;
        double seconds; // play before the call
        bool interstitial;
        bool background; // else foreground
        std::vector<std::string> analytics;
        int booked; // seconds added to the stored play time
        bool throttleCleared;
    };
    const std::vector<Case> cases = {
        {"foreground without a background", 5, false, false, {}, 0, false},
        // The foreground restarted the session stopwatch.
        {"background", 30, false, true, {"ANA_kAppOnPause"}, 30, true},
        {"foreground", 600, false, false, {"ANA_kAppOnResume"}, 0, false},
        {"background over an interstitial", 20, true, true, {}, 20, false},
        {"foreground over it", 50, true, false, {}, 0, false},
        {"12 hours without a booking", 12 * 3600, false, true, {"ANA_kAppOnPause"}, 36000, true},
        {"back again", 10, false, false, {"ANA_kAppOnResume"}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ad::AdUtils::shared()->setAdShowing(c.interstitial);
        const size_t analyticsBefore = analyticsLifecycle().size();
        const int storedBefore = TamblinFile::getInstance()->getGameTotalTimeSec();
        const int sessionBefore = TamblinUserData::getInstance()->getCurPlayGameTimeSec();
        wall += c.seconds;
        throttle->onSendSuccess(ServerSendController::SERVER_TYPE_GT_USER);
        if (c.background)
            sdk()->applicationDidEnterBackground();
        else
            sdk()->applicationWillEnterForeground();
        const std::vector<std::string> all = analyticsLifecycle();
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(analyticsBefore), all.end()),
                  c.analytics);
        EXPECT_EQ(TamblinFile::getInstance()->getGameTotalTimeSec() - storedBefore, c.booked);
        EXPECT_EQ(TamblinUserData::getInstance()->getCurPlayGameTimeSec() - sessionBefore, c.booked);
        EXPECT_EQ(!throttled(), c.throttleCleared);
    }
    ad::AdUtils::shared()->setAdShowing(false);
}

TEST_F(SdkStart, TheForegroundSendsTheQueuedUnityRecords)
{
    unityUser();
    // The gateway is down at the start: the session record stays queued.
    sdk()->init(&listener, 2, 0);
    settle();
    const std::string queued =
        fenmo2d::UserDefault::getInstance()->getStringForKey(UnityEventManager::kKeySessionQueue, "");
    ASSERT_FALSE(queued.empty());

    const std::string record = std::to_string(static_cast<int64_t>(wall));
    EXPECT_EQ(queued, record + "*");

    startGateway();
    sdk()->applicationDidEnterBackground();
    EXPECT_TRUE(received(kUnity).empty());
    wall += 60;
    sdk()->applicationWillEnterForeground();
    settle();
    std::vector<std::string> times;
    for (const auto& r : received(kUnity))
        times.push_back(r.param("ts"));
    EXPECT_NE(std::find(times.begin(), times.end(), record), times.end()) << ::testing::PrintToString(times);
    EXPECT_EQ(fenmo2d::UserDefault::getInstance()
                  ->getStringForKey(UnityEventManager::kKeySessionQueue, "")
                  .find(record),
              std::string::npos);
}

TEST_F(SdkStart, ALevelEndBooksBothStopwatchesAndRestartsTheSession)
{
    sdk()->init(&listener, 2, 0);
    settle();
    TamblinFile* file = TamblinFile::getInstance();
    const int playsBefore = file->getPlayNumForLevel(4);

    wall += 100;
    sdk()->levelStart(4);
    EXPECT_EQ(file->getPlayNumForLevel(4), playsBefore + 1);
    wall += 45;
    sdk()->levelEnd(4, 1);
    // The level's 45 s; the session's 145 s since the start.
    EXPECT_EQ(file->getLevelTotalTimeSec(), 45);
    EXPECT_EQ(file->getGameTotalTimeSec(), 145);
    EXPECT_EQ(TamblinUserData::getInstance()->getCurPlayGameTimeSec(), 145);
    EXPECT_EQ(UserBehaviorData::getInstance()->getCurGameState(), 1);
    EXPECT_EQ(UserBehaviorData::getInstance()->getCurPlayLevelTimeSec(), 45);
    // "GameTotalTime" starts again at the end: the next booking covers only what follows.
    EXPECT_TRUE(runsFromNow(TamblinSdk::kGameTotalTime, 9));
    wall += 9;
    sdk()->applicationDidEnterBackground();
    EXPECT_EQ(file->getGameTotalTimeSec(), 154);

    // A level end after 12 hours books at most 10 hours of session.
    sdk()->applicationWillEnterForeground();
    sdk()->levelStart(5);
    wall += 12 * 3600;
    sdk()->levelEnd(5, 2);
    EXPECT_EQ(file->getGameTotalTimeSec(), 154 + TamblinSdk::kMaxBookedSec);
    EXPECT_EQ(file->getLevelTotalTimeSec(), 45 + 12 * 3600);
}

TEST_F(SdkStart, LogModeAndDeviceIdReachTheJavaSide)
{
    sdk()->setLogMode(true);
    EXPECT_TRUE(sdk()->isLogMode());
    EXPECT_TRUE(DesktopSdkPlatform::appState().logMode);
    sdk()->setLogMode(false);
    EXPECT_FALSE(TamblinTool::IsLogMode());
    EXPECT_FALSE(DesktopSdkPlatform::appState().logMode);

    sdk()->requestDeviceId();
    EXPECT_EQ(DesktopSdkPlatform::appState().deviceIdRequests, 1);
    fenmo2d::Director::getInstance()->getScheduler()->update(0.0f);
    ASSERT_FALSE(TamblinFile::getInstance()->getDeviceId().empty());
    // With the id stored nothing more is asked.
    sdk()->requestDeviceId();
    EXPECT_EQ(DesktopSdkPlatform::appState().deviceIdRequests, 1);
}

} // namespace

// End to end against the loopback gateway: the launch's SDK steps, level 1
// won through the level screen and its win popup to the map, the app sent to
// the background and back, then quit. A second run starts with the gateway
// down and plays and pauses while it is down; what the SDK keeps for later
// arrives once the gateway is back, each record once.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "BoardTestEnv.h"
#include "DesktopPlatform.h"
#include "DesktopSdkPlatform.h"
#include "GameApplication.h"
#include "LevelEndLinks.h"
#include "LevelPlayer.h"
#include "LyGame.h"
#include "LyGameWin.h"
#include "LyPopupLevel.h"
#include "MainThreadPump.h"
#include "PublisherGateway.h"
#include "PlayerData.h"
#include "PublisherRoutes.h"
#include "RIdezBtn.h"
#include "SdkSingletons.h"
#include "TamblinClass/AdSource/AdSource.h"
#include "TamblinClass/AdSource/AdSourceData.h"
#include "TamblinClass/AdSource/AdSourceUtils.h"
#include "TamblinClass/AdSource/UnityEventManager.h"
#include "TamblinClass/Tool/IDFATool.h"
#include "TamblinClass/Tool/NetAct.h"
#include "TamblinClass/Tool/TamblinFile.h"
#include "TamblinClass/Tool/TamblinNet.h"
#include "TamblinClass/Tool/TamblinTool.h"
#include "TamblinClass/Tool/TamblinUserData.h"
#include "TamblinClass/Tool/TamblinWiring.h"
#include "base/UserDefault.h"
#include "game.h"
#include "json11.hpp"
#include "stats/TamblinLevelStatistics.h"
#include "network/HttpClient.h"
#include "platform/JniHelper.h"

namespace {

constexpr double kStart = 1700000000.0;

class SdkRoad : public board_test::BoardTest
{
  protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        dropProcess();
        fenmo2d::JniHelper::clearRegistry();
        DesktopSdkPlatform::reset();
        DesktopPlatform::resetSettings();
        DesktopPlatform::registerDefaults();
        DesktopPlatform::setSetting("network", "on");
        fenmo2d::Clock::setWallClock([this] { return wall; });
        fenmo2d::Clock::setMonotonicClock([this] { return static_cast<int64_t>(wall * 1000.0); });
        TamblinTool::getInstance()->resetStartTime("GameTotalTime");
        saved = {game::_heroLevelId, game::_popPlayerMarkCnt, game::_showNextLvInMap, game::_gameLunchShowed,
                 game::_lvId, game::_levelType};
        game::_popPlayerMarkCnt = 0;
        game::_gameLunchShowed = true;
        LevelEndLinks::Fakes& f = LevelEndLinks::fakes();
        f.interstitialReady = [](const std::string&) { return false; };
        f.showInterstitial = [](const std::string&, LevelEndLinks::Callback done) {
            if (done) done();
        };
        // The attribution server names the Unity channel and the install's Unity ids.
        routes.attributionData = "[\"unityads\",\"\",\"\",\"US\",\"0\",\"camp1\",\"gamer1\",\"game1\",\"1699990000\"]";
        ASSERT_TRUE(gateway.start());
        addPublisherRoutes(gateway, routes);
        NetGatewayHosts::setAllHosts(gateway.baseUrl());
        port = gateway.port();
        // An install from the Unity channel with an advertising id: the session records go out too
        // once the attribution reply has named the Unity ids.
        adsource::AdSource* source = adsource::AdSource::create();
        source->init(1, "unityads", "", "", "", "", "", 0.f);
        adsource::AdSourceData::getInstance()->saveMaxPrioritySource(source);
        adsource::AdSourceUtils::destroyInstance();
        fenmo2d::UserDefault::getInstance()->setStringForKey("adsource_idfa_real", "ad-id-1");
    }

    void TearDown() override
    {
        fenmo2d::Director::getInstance()->replaceScene(fenmo2d::Scene::create());
        step(0.f);
        LevelEndLinks::resetFakes();
        TamblinWiring::unwire();
        dropProcess();
        TamblinTool::getInstance()->resetStartTime("GameTotalTime");
        fenmo2d::network::HttpClient::destroyInstance();
        gateway.stop();
        NetGatewayHosts::clear();
        DesktopSdkPlatform::reset();
        DesktopPlatform::resetSettings();
        fenmo2d::JniHelper::clearRegistry();
        game::_heroLevelId = saved.hero;
        game::_popPlayerMarkCnt = saved.marks;
        game::_showNextLvInMap = saved.showNext;
        game::_gameLunchShowed = saved.lunch;
        game::_lvId = saved.lvId;
        game::_levelType = saved.levelType;
        BoardTest::TearDown();
    }

    // The SDK's singletons, the device's and the stored files' ones with them.
    static void dropProcess()
    {
        sdk_test::dropSdkSingletons();
        IDFATool::destroyInstance();
        TamblinUserData::destroyInstance();
        TamblinFile::destroyInstance();
    }

    // The launch's SDK steps: log mode, the SDK's start, the device id.
    void launchSdk()
    {
        for (const auto& s : GameApplication::launchSteps())
            if (s.number == 6 || s.number == 8 || s.number == 10) s.run(app);
    }

    // Seconds of frames (the wall clock with them), each after every request in flight has its reply.
    void settle(int seconds = 3)
    {
        auto idle = [] {
            return TamblinNet::getInstance()->getPendingRequestCount() == 0 &&
                   fenmo2d::network::HttpClient::getInstance()->getPendingCount() == 0;
        };
        for (int i = 0; i <= seconds; ++i) {
            EXPECT_TRUE(fenmo2d::test::pumpUntil(idle, std::chrono::milliseconds(5000))) << "replies still due";
            if (i == seconds) break;
            wall += 1.0;
            fenmo2d::Director::getInstance()->getScheduler()->update(1.f);
        }
    }

    // Level 1 won by the headless player, Continue on the win popup, the map with level 2's popup.
    void winLevelOne()
    {
        ASSERT_TRUE(levelplay::LevelPlayer::prepare(PLUMORA_PACKAGE_DIR));
        game::_heroLevelId = PlayerData::getInstance()->getMaxLevel();
        levelplay::Options options;
        options.level = 1;
        options.levelType = game::_levelType;
        levelplay::LevelPlayer player(options, levelplay::largestGroup());
        const double before = wall;
        fenmo2d::Clock::setWallClock([&player, before] { return before + player.clock(); });
        const levelplay::Result result = player.play();
        wall = before + player.clock();
        fenmo2d::Clock::setWallClock([this] { return wall; });
        ASSERT_EQ(result.end, levelplay::EndState::Won) << levelplay::endStateName(result.end);
        LyGameWin* popup = nullptr;
        for (fenmo2d::Node* child : player.levelLayer()->getChildren())
            if (auto* win = dynamic_cast<LyGameWin*>(child)) popup = win;
        ASSERT_NE(popup, nullptr);
        player.stepFrames(60 * 2);
        auto* next = dynamic_cast<RIdezBtn*>(popup->getByName("btnContinue"));
        ASSERT_NE(next, nullptr);
        next->OnClickCCBButton(nullptr, fenmo2d::extension::Control::EventType::TOUCH_UP_INSIDE);
        bool atMap = false;
        for (int frame = 0; frame < 640 && !atMap; ++frame) {
            atMap = game::_lyPopupLevel != nullptr;
            step(1.f / 64.f);
        }
        ASSERT_TRUE(atMap) << "the map's level popup after Continue";
    }

    // "path act=N" for each request received, in order.
    std::vector<std::string> kinds() const
    {
        std::vector<std::string> out;
        for (const auto& r : gateway.requests())
            out.push_back(r.path + (r.param("act").empty() ? "" : " act=" + r.param("act")) +
                          (r.param("ts").empty() ? "" : " ts=" + r.param("ts")));
        return out;
    }

    // Each request received with what tells its records apart.
    std::vector<std::string> records() const
    {
        std::vector<std::string> out;
        for (const auto& r : gateway.requests()) {
            const std::string body = r.param("data").empty() ? r.target : r.param("data");
            out.push_back(r.path + " act=" + r.param("act") + " ts=" + r.param("ts") + " " + body.substr(0, 160));
        }
        return out;
    }

    struct Saved
    {
        int hero, marks;
        bool showNext, lunch;
        int lvId, levelType;
    };
    Saved saved{};
    double wall = kStart;
    int port = 0;
    PublisherRouteOptions routes;
    PublisherGateway gateway;
    GameApplication app;
};

std::string listed(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& l : lines)
        out += "  " + l + "\n";
    return out;
}

// The kinds of request each phase of the road sends (each at least once; the
// retention and tracking records may go more than once).
TEST_F(SdkRoad, LaunchWinBackgroundForegroundQuit)
{
    using Kinds = std::set<std::string>;
    const std::string remain = "/remain/www/wwwroot/gateway.php act=";
    const std::string levels = "/kelvane/selfpush/gameframe/www/wwwroot/gateway.php act=203";
    const std::vector<std::pair<std::string, Kinds>> expected = {
        {"launch",
         {"/adsaccount/www/getCountry.php", "/adtrack/www/wwwroot/gateway.php act=114", remain + "303",
          "/adsaccount/www/gateway.php act=105", "/v1/events ts=1700000000", "/quorval/getecpm.php", remain + "304",
          remain + "307", "/newPush/www/wwwroot/gateway.php act=106"}},
        {"level", {"/quorval/getsmaatoecpm.php", levels, remain + "304", remain + "307"}},
        {"background", {remain + "304"}},
        {"foreground", {remain + "304"}},
        {"quit", {}},
    };
    std::vector<std::vector<std::string>> got;
    size_t seen = 0;
    auto phase = [&] {
        settle();
        const std::vector<std::string> all = kinds();
        got.emplace_back(all.begin() + static_cast<long>(seen), all.end());
        seen = all.size();
    };
    launchSdk();
    TamblinFile::getInstance()->setLevelStatisticsUser(true);
    phase();
    winLevelOne();
    if (HasFatalFailure()) return;
    phase();
    wall += 30;
    app.applicationDidEnterBackground();
    phase();
    wall += 60;
    app.applicationWillEnterForeground();
    phase();
    fenmo2d::Director::getInstance()->end();
    step(1.f);
    phase();

    std::string report;
    for (size_t i = 0; i < got.size(); ++i)
        report += expected[i].first + ":\n" + listed(got[i]);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(Kinds(got[i].begin(), got[i].end()), expected[i].second) << expected[i].first << "\n" << report;
    // The configuration and the launch's Unity session (sent once the attribution reply names the
    // Unity ids) go once on the whole road; the level's start record before its finish record.
    const std::vector<std::string> all = kinds();
    EXPECT_EQ(std::count(all.begin(), all.end(), "/adsaccount/www/gateway.php act=105"), 1) << report;
    EXPECT_EQ(std::count(all.begin(), all.end(), "/v1/events ts=1700000000"), 1) << report;
    EXPECT_EQ(fenmo2d::UserDefault::getInstance()->getStringForKey(UnityEventManager::kKeySessionQueue, ""), "");
    std::vector<int> states;
    for (const auto& r : gateway.requests())
        if (r.param("act") == "203") {
            std::string error;
            states.push_back(json11::Json::parse(r.param("data"), error)[0]["f"][3].int_value());
        }
    EXPECT_EQ(states, (std::vector<int>{LEVEL_STATE_START, LEVEL_STATE_FINISH})) << report;
}

// Disabled: after the first run's Unity session request is answered OK, the
// record stays in the stored queue (and the loopback attribution reply leaves
// the Unity ids empty, so later sends stop at the id check); what the second
// run must receive is not settled yet.
TEST_F(SdkRoad, WhatIsQueuedWhileTheGatewayIsDownArrivesOnceWhenItIsBack)
{
    launchSdk();
    TamblinFile::getInstance()->setLevelStatisticsUser(true);
    settle();
    winLevelOne();
    if (HasFatalFailure()) return;
    settle();
    wall += 30;
    app.applicationDidEnterBackground();
    settle();
    app.applicationWillEnterForeground();
    settle();

    // A second run: the process restarts with the gateway down.
    fenmo2d::Director::getInstance()->replaceScene(fenmo2d::Scene::create());
    step(0.f);
    TamblinWiring::unwire();
    dropProcess();
    fenmo2d::network::HttpClient::destroyInstance();
    gateway.stop();
    gateway.clearRequests();
    PlayerData::destroyInstance();
    fenmo2d::UserDefault::getInstance()->flush();
    fenmo2d::UserDefault::destroyInstance();
    wall += 3600;
    const int64_t secondStart = static_cast<int64_t>(wall);
    launchSdk();
    TamblinFile::getInstance()->setLevelStatisticsUser(true);
    settle();
    winLevelOne();
    if (HasFatalFailure()) return;
    settle();
    wall += 30;
    app.applicationDidEnterBackground();
    settle();
    ASSERT_FALSE(gateway.isRunning());

    // The gateway is back on its address; the app comes to the foreground.
    PublisherGateway::Options back;
    back.port = port;
    ASSERT_TRUE(gateway.start(back));
    addPublisherRoutes(gateway, routes);
    wall += 60;
    app.applicationWillEnterForeground();
    settle(30);
    // The first run's session went out while the gateway was up; the second run's, queued while it was
    // down, arrives once after the foreground, and nothing stays queued.
    std::map<std::string, int> sessions;
    for (const auto& r : gateway.requests())
        if (r.path == "/v1/events") ++sessions[r.param("ts")];
    EXPECT_EQ(sessions, (std::map<std::string, int>{{std::to_string(secondStart), 1}})) << listed(records());
    EXPECT_EQ(fenmo2d::UserDefault::getInstance()->getStringForKey(UnityEventManager::kKeySessionQueue, ""), "");
}

} // namespace

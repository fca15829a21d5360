/*
 * Drives the level hooks (start, finish, fail, quit, replay) against a local gateway and checks
 * what reaches it and what is left in the stored player data. A test sets up counters in
 * TamblinFile, moves the fake clock through wall, calls the hooks, and uses settle() before
 * reading the requests back through records(). Sending depends on the sampled flag, while
 * counters, highest level and neighbouring services are updated without it. Order matters: a start
 * must be confirmed before the next report if that report is to lack the one-off values the start
 * carried.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/UserDefault.h"
#include "stats/GTDataDay.h"
#include "stats/GTDataUser.h"
#include "stats_fixture.h"

namespace {

// Both the record filter and the scripted replies use this path, so requests to other paths do not
// disturb the counts.
constexpr const char* kSelfPush = "/kelvane/selfpush/gameframe/www/wwwroot/gateway.php";
constexpr const char* kUuid = "u0123456789abcdefghijklmnopqrstuvwxyz0123456789abc";
// 2023-11-14 22:13:20 UTC; its local midnight (UTC) is 1699920000.
constexpr double kNow = 1700000000.0;

// The fixed device, player and clock values make the reports fully predictable, so tests can
// compare whole JSON strings.
class LevelStatisticsTest : public stats_test::StatsTest
{
  protected:
    void SetUp() override
    {
        // The base fixture is set up first, and this class then puts its own clock and settings on
        // top.
        StatsTest::SetUp();
        wall = kNow;
        DesktopPlatform::setSetting("package_name", "com.plumora.candy");
        DesktopPlatform::setSetting("android_version", "14");
        DesktopPlatform::setSetting("device_name", "Pixel 7");
        DesktopPlatform::setSetting("device_resolution", "1080x2400");
        DesktopPlatform::setSetting("country_code", "DE");
        TamblinPlatform::setStringForKey("RandomUUID", kUuid);
        // The launch lies one hour back, so the first report shows 3600 seconds since launch, and
        // later ones add what a test puts on wall.
        TamblinFile::getInstance()->setFirstLaunchSec(static_cast<int>(kNow) - 3600);
        // The ad mediation's part of a level start (floor-price requests) stays out of these records.
        AdMediationLink::Links ad;
        ad.floorPriceOnLevelStart = [](int) {};
        AdMediationLink::set(ad);
    }

    TamblinLevelStatistics* stats() { return TamblinLevelStatistics::getInstance(); }
    TamblinFile* file() { return TamblinFile::getInstance(); }

    // Player data starts without a choice (state -1), so a test that expects requests must call
    // this with true first.
    void sampled(bool on) { file()->setLevelStatisticsUser(on); }

    // The level-info records the gateway received, as the decoded "data" text.
    std::vector<std::string> records(const char* act = "203") const
    {
        // Order of arrival is kept, which lets a test compare the whole list. Replay uploads share
        // the path and differ by act 301.
        std::vector<std::string> out;
        for (const auto& r : gateway.requests())
            if (r.path == kSelfPush && r.param("act") == act) out.push_back(r.param("data"));
        return out;
    }

    // The received record of one level and state (null when none).
    json11::Json recordOf(int level, int state) const
    {
        // The data text is an array with one record, hence the [0]. In "f", index 0 is the level
        // and index 3 the state. The first match wins, so a level started twice yields its earlier
        // start.
        for (const std::string& data : records()) {
            const json11::Json r = parseJsonOrNull(data)[0];
            if (r["f"][0].int_value() == level && r["f"][3].int_value() == state) return r;
        }
        return json11::Json();
    }

    static json11::Json only(const std::string& data)
    {
        const json11::Json list = parseJsonOrNull(data);
        // The size check does not stop the test. For an empty or unreadable list, list[0] is a
        // null Json, so the checks that follow fail instead of crashing.
        EXPECT_EQ(list.array_items().size(), 1u) << data;
        return list[0];
    }
};

// Start, win, fail and quit of a sampled user, each confirmed before the next.
TEST_F(LevelStatisticsTest, TheLevelInfoBodiesOfAStartAWinAFailAndAQuit)
{
    startGateway();
    sampled(true);
    // Level 11 failed twice, quit once, with three unreported ad clicks; distinct ad totals.
    file()->addLevelFailNum(11);
    file()->addLevelFailNum(11);
    file()->addLevelQuitNum(11);
    file()->setLevelAdClick(11, 3);
    for (int i = 0; i < 5; ++i)
        file()->addTotalAdShowNum();
    for (int i = 0; i < 4; ++i)
        file()->addTotalInterstitialAdClickNum();
    file()->addTotalInterstitialAdClickNum_admob();
    file()->addTotalInterstitialAdClickNum_facebook();
    file()->addTotalInterstitialAdClickNum_facebook();
    for (int i = 0; i < 3; ++i)
        file()->addTotalInterstitialAdValidClickNum();
    file()->addTotalInterstitialAdValidClickNum_admob();
    for (int i = 0; i < 6; ++i)
        file()->addTotalBannerAdClickNum();
    for (int i = 0; i < 7; ++i)
        file()->addTotalInterstitialAdValidClickNum_facebook();
    // With 12 as the stored maximum, winning level 12 is a win of the highest level and lifts the
    // value in "g" to 13.
    file()->setMaxLevel(12);

    // The ten level spares close the "f" list. They stay zero as long as setLevelGameSpareForIndex
    // is not called.
    const std::string zeros10 = "0,0,0,0,0,0,0,0,0,0";
    const std::string uuid = std::string("\"") + kUuid + "\"";
    const std::string h = "\"h\":[\"14\",\"Pixel 7\",\"1080x2400\",\"\",\"DE\"],";
    // g: uuid, max, shows, inter clicks, drop, version, since launch, 0, banner, valid, valid admob,
    // valid facebook, admob clicks, six spares, midnight, type, first version, facebook clicks, 0.
    auto g = [&](int max, int drop, int since) {
        // Three values change between the reports: the highest level, the drop and the seconds
        // since launch. The drop equals the last number given to an end hook, such as 37 for the
        // win, and is 0 for a start.
        return "\"g\":[" + uuid + "," + std::to_string(max) + ",5,4," + std::to_string(drop) + ",7," +
               std::to_string(since) + ",0,6,3,1,7,1,0,0,0,0,0,0,1699920000,1,7,2,0]";
    };

    stats()->levelStart_statistics(1, 12);
    // Settling here lets the confirmation arrive before the win is built. Without it the win could
    // still carry the device info and the clicks of level 11.
    settle();
    // The clock steps of 95, 40 and 12 seconds become the play times in f[5] and add up in the
    // time since launch: 3600, 3695, 3735, 3747.
    wall += 95;
    stats()->levelFinish_statistics(1, 12, 18, 4200, 2, 55, 37, "");
    settle();
    stats()->levelStart_statistics(1, 13);
    settle();
    wall += 40;
    stats()->levelFail_statistics(1, 13, 21, 44, "");
    settle();
    // Starting level 13 again after its confirmed first start turns f[4] from 1 to 0. The quit
    // that follows is the first of its kind and still reports 1.
    stats()->levelStart_statistics(1, 13);
    settle();
    wall += 12;
    stats()->levelQuit_statistics(1, 13, 8, 50, "");
    settle();

    const std::vector<std::string> expected = {
        // The start: level 11's capped fail and quit counts, its 3 clicks unreported, and the device info.
        "[{\"f\":[12,7,1,1,1,0,3600,0,0,0,0,0,1,3,1,0,1,0,0,0," + zeros10 + "]," + g(12, 0, 3600) + "," + h +
            "\"p\":\"com.plumora.candy\",\"rl\":12}]",
        // The win after 95 s raises the highest level to 13; the confirmed start cleared the clicks and
        // the device info.
        "[{\"f\":[12,7,1,2,1,95,3695,18,4200,2,55,37,1,0,0,0,1,0,0,0," + zeros10 + "]," + g(13, 37, 3695) +
            ",\"p\":\"com.plumora.candy\",\"rl\":12}]",
        "[{\"f\":[13,7,1,1,1,0,3695,0,0,0,0,0,0,0,0,0,0,0,0,0," + zeros10 + "]," + g(13, 0, 3695) +
            ",\"p\":\"com.plumora.candy\",\"rl\":13}]",
        "[{\"f\":[13,7,1,3,1,40,3735,0,0,0,21,44,0,0,0,0,0,0,0,0," + zeros10 + "]," + g(13, 44, 3735) +
            ",\"p\":\"com.plumora.candy\",\"rl\":13}]",
        // The second start of level 13 is no longer a first report.
        "[{\"f\":[13,7,1,1,0,0,3735,0,0,0,0,0,0,0,0,0,0,0,0,0," + zeros10 + "]," + g(13, 0, 3735) +
            ",\"p\":\"com.plumora.candy\",\"rl\":13}]",
        "[{\"f\":[13,7,1,4,1,12,3747,0,0,0,8,50,0,0,0,0,0,0,0,0," + zeros10 + "]," + g(13, 50, 3747) +
            ",\"p\":\"com.plumora.candy\",\"rl\":13}]",
    };
    // Comparing the full text fixes the number, order and type of the values as well as the key
    // order. A value added to "f" or "g" breaks this check even if it is zero.
    EXPECT_EQ(records(), expected);

    // The body: the record URL-encoded between "act=203&data=[" and "]&test=1", posted.
    const auto requests = gateway.requests();
    // Stops the test here if nothing arrived, because the next lines index the first request.
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests[0].method, "POST");
    // Searching backwards from position 0 can match only at the start, so this is a prefix check.
    // The encoded part reads {"f":[12,7, while the square brackets around the record stay
    // unencoded.
    EXPECT_EQ(requests[0].body.rfind("act=203&data=[%7B%22f%22%3A%5B12%2C7%2C", 0), 0u) << requests[0].body;
    EXPECT_EQ(requests[0].body.substr(requests[0].body.size() - 8), "]&test=1");

    // Each confirmation left its marks.
    EXPECT_FALSE(file()->getFirstLevelState(1, 12, 1));
    EXPECT_FALSE(file()->getFirstLevelState(1, 13, 3));
    // The mark is stored under play type, level and state joined by underscores, so 1_12_2 is the
    // win of level 12 in type 1.
    EXPECT_EQ(TamblinPlatform::getIntForKey("1_12_2", 0), TamblinFile::kFirstLevelStateDone);
    EXPECT_EQ(file()->getLevelAdClickSend(11), 1);
    EXPECT_EQ(file()->getLevelFailNum(13), 1);
    EXPECT_EQ(file()->getLevelQuitNum(13), 1);
    // Three starts were made: level 12 once and level 13 twice. A repeated start counts here
    // although it is no longer a first report.
    EXPECT_EQ(file()->gLSN(), 3);
    EXPECT_EQ(file()->gLFN(), 1);
}

TEST_F(LevelStatisticsTest, AnActionRecordIsSentPackedUnlessEmptyOrMarkedAsSent)
{
    startGateway();
    sampled(true);
    const std::string record = "tap 3 4;tap 5 6;booster 2";
    stats()->levelStart_statistics(1, 5);
    stats()->levelFinish_statistics(1, 5, 10, 900, 1, 3, 20, record);
    stats()->levelStart_statistics(1, 6);
    stats()->levelFail_statistics(1, 6, 3, 20, "");
    // The mark is set before level 7 is played, so its quit must leave out the record even though
    // one is passed in.
    file()->setSendScreenRecordFinished(7);
    stats()->levelStart_statistics(1, 7);
    stats()->levelQuit_statistics(1, 7, 3, 20, record);
    settle();
    // Three starts and three ends were sent without settling in between, so none of them may be
    // lost or merged while others are still pending.
    ASSERT_EQ(records().size(), 6u);
    const json11::Json win = recordOf(5, LEVEL_STATE_FINISH);
    ASSERT_TRUE(win["r"].is_string());
    EXPECT_EQ(TamblinTool::getInstance()->decompress(win["r"].string_value()), record);
    // Plain Base64 uses "+" and "/", which have a meaning of their own in URLs, so the packed text
    // must not contain them.
    EXPECT_EQ(win["r"].string_value().find_first_of("+/"), std::string::npos) << "URL-safe";
    EXPECT_TRUE(recordOf(6, LEVEL_STATE_FAIL)["r"].is_null()) << "an empty record has no \"r\"";
    EXPECT_TRUE(recordOf(7, LEVEL_STATE_QUIT)["r"].is_null()) << "a level whose record was sent has no \"r\"";
    // A lookup that finds nothing also gives a null "r", so this line proves that the quit report
    // itself arrived.
    EXPECT_TRUE(recordOf(7, LEVEL_STATE_QUIT).is_object());
}

TEST_F(LevelStatisticsTest, AReportThatIsNotConfirmedChangesNothingAndIsReportedAgain)
{
    startGateway();
    sampled(true);
    // The clicks belong to level 3 because the reports below start level 4, which carries the
    // counts of the level before it.
    file()->setLevelAdClick(3, 2);
    struct Case
    {
        const char* what;
        // A report is sent once more when the first reply does not confirm it, so a case needs two
        // replies. If the second one confirmed, the marks would be set and the case would prove
        // nothing.
        PublisherGateway::Reply first, resend;
    };
    const Case cases[] = {
        {"HTTP 500 twice", PublisherGateway::Reply::text(500, ""), PublisherGateway::Reply::text(500, "")},
        {"status 0", PublisherGateway::Reply::json("{\"status\":0}"), PublisherGateway::Reply::json("{}")},
        {"status as text", PublisherGateway::Reply::json("{\"status\":\"1\"}"),
         PublisherGateway::Reply::json("")},
        {"not JSON", PublisherGateway::Reply::text(200, "ok"), PublisherGateway::Reply::json("")},
    };
    for (const Case& c : cases) {
        gateway.clearRequests();
        gateway.script("POST", kSelfPush, c.first);
        gateway.script("POST", kSelfPush, c.resend);
        stats()->levelStart_statistics(2, 4);
        settle();
        // Six seconds give the resend time to go out and use up the second scripted reply.
        advance(6);
        settle();
        // Replies left over would otherwise answer the next case, or the good report after the
        // loop.
        gateway.clearScripts();
        EXPECT_TRUE(file()->getFirstLevelState(2, 4, 1)) << c.what;
        EXPECT_EQ(file()->getLevelAdClick(3), 2) << c.what;
        EXPECT_EQ(file()->getLevelAdClickSend(3), 0) << c.what;
        EXPECT_FALSE(file()->isDeviceInfoSendFinished_levelStatistics()) << c.what;
    }
    // The next report carries the device info and the clicks again, and its confirmation marks them.
    gateway.clearRequests();
    stats()->levelStart_statistics(2, 4);
    settle();
    // Taking the record with at(0) throws if no report arrived, which fails the test instead of
    // reading past the end.
    const json11::Json record = only(records().at(0));
    EXPECT_TRUE(record["h"].is_array());
    EXPECT_EQ(record["f"][4].int_value(), 1);
    // The two clicks survived four unconfirmed reports unchanged. They are sent as 2 and drop to 0
    // once this report is confirmed.
    EXPECT_EQ(record["f"][13].int_value(), 2);
    EXPECT_EQ(record["f"][14].int_value(), 1);
    EXPECT_FALSE(file()->getFirstLevelState(2, 4, 1));
    EXPECT_EQ(file()->getLevelAdClick(3), 0);
    EXPECT_TRUE(file()->isDeviceInfoSendFinished_levelStatistics());
}

TEST_F(LevelStatisticsTest, UnsampledPlayersGetTheBookkeepingAndNoRequest)
{
    startGateway();
    TamblinTool::SetLogMode(true);
    // A player with no choice yet (-1) and one chosen against (0) must behave alike. The levels
    // follow the state: 19 for -1 and 20 for 0.
    for (int state : {-1, 0}) {
        SCOPED_TRACE(state);
        if (state == 0) sampled(false);
        EXPECT_EQ(file()->getLevelStatisticsUserState(), state);
        // Empties the captured log so that the count of two below covers this round's start and
        // finish alone.
        clear();
        const int starts = file()->gLSN();
        stats()->levelStart_statistics(1, 20 + state);
        wall += 30;
        stats()->levelFinish_statistics(1, 20 + state, 5, 100, 3, 1, 1, "x");
        wall += 1;
        EXPECT_EQ(file()->gLSN(), starts + 1);
        // The start raises the maximum to the level itself and the win opens the next one: 19
        // gives 20, then 20 gives 21.
        EXPECT_EQ(file()->getMaxLevel(), 21 + state);
        EXPECT_EQ(count(TamblinLevelStatistics::kNotSampledLog), 2);
        EXPECT_EQ(LevelActionStatistics::getInstance()->getLastLevelAction(1).at(0).levelId, 20 + state);
    }
    settle();
    EXPECT_TRUE(gateway.requests().empty());
    TamblinTool::SetLogMode(false);
}

TEST_F(LevelStatisticsTest, TheHighestLevelRisesOnlyPastItself)
{
    struct Case
    {
        int storedMax;
        int state;
        int level;
        int expectedMax;
    };
    const Case cases[] = {
        {10, LEVEL_STATE_FINISH, 10, 11}, // winning the highest level opens the next
        {10, LEVEL_STATE_FINISH, 4, 10},  // winning an older level leaves it
        {10, LEVEL_STATE_FAIL, 12, 12},   {10, LEVEL_STATE_QUIT, 9, 10},
        {10, LEVEL_STATE_START, 15, 15},  {10, LEVEL_STATE_REPLAY, 3, 10},
    };
    for (const Case& c : cases) {
        // Writing the stored key and reloading gives the case its exact starting maximum, whatever
        // the case before it left behind.
        TamblinPlatform::setIntForKey("CurMaxLevel", c.storedMax);
        file()->reload();
        switch (c.state) {
        case LEVEL_STATE_START:
            stats()->levelStart_statistics(1, c.level);
            break;
        case LEVEL_STATE_FINISH:
            stats()->levelFinish_statistics(1, c.level, 1, 1, 1, 1, 1, "");
            break;
        case LEVEL_STATE_FAIL:
            stats()->levelFail_statistics(1, c.level, 1, 1, "");
            break;
        case LEVEL_STATE_QUIT:
            stats()->levelQuit_statistics(1, c.level, 1, 1, "");
            break;
        default:
            stats()->levelReplay_statistics(1, c.level, 1, 1, "");
        }
        EXPECT_EQ(file()->getMaxLevel(), c.expectedMax) << c.state << " " << c.level;
        // The current level follows the last hook even when it is below the maximum, as with the
        // win of level 4 while the maximum stays 10.
        EXPECT_EQ(TamblinUserData::getInstance()->getCurLevel(), c.level);
    }
}

TEST_F(LevelStatisticsTest, TheHooksReachTheNeighbouringServicesInTheirOrder)
{
    std::vector<std::string> calls;
    bool refresh120 = false;
    // These links replace the ones from SetUp as a whole, so the floor-price call is recorded here
    // instead of being ignored.
    AdMediationLink::Links ad;
    ad.setAdShowing = [&](bool on) { calls.push_back("showing " + std::to_string(on)); };
    ad.setAdShowingVideo = [&](bool on) { calls.push_back("video " + std::to_string(on)); };
    ad.floorPriceOnLevelStart = [&](int id) { calls.push_back("floor " + std::to_string(id)); };
    ad.bannerRefreshWith120Second = [&] { return refresh120; };
    ad.bannerOnLevelStartCheck = [&] { calls.push_back("banner"); };
    ad.adTimeSetLevelStartTime = [&] { calls.push_back("time start"); };
    ad.adTimeCountLevelStartTime = [&] { calls.push_back("time count"); };
    AdMediationLink::set(ad);
    StatsLinks::Links sdk;
    sdk.sdkLevelStart = [&](int id) { calls.push_back("sdk start " + std::to_string(id)); };
    sdk.sdkLevelEnd = [&](int id, int state) {
        calls.push_back("sdk end " + std::to_string(id) + " " + std::to_string(state));
    };
    sdk.unityScanEventLogSend = [&] { calls.push_back("unity scan"); };
    StatsLinks::set(sdk);

    // Clears the shared list before the hook and returns a copy, so an expected list holds the
    // calls of one hook in order.
    auto run = [&](auto hook) {
        calls.clear();
        hook();
        return calls;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(run([&] { stats()->levelStart_statistics(1, 7); }),
              (V{"showing 0", "video 0", "floor 7", "banner", "sdk start 7", "time start"}));
    // The entry time is set by the start and goes back to -1 at the end. That value tells a later
    // end that no play is running.
    EXPECT_EQ(stats()->getCurEnterLevelTimeSec(), static_cast<int64_t>(kNow));
    // The end codes given to the SDK are 1 for a win, 2 for a fail and 3 for a quit, one lower
    // than the states in the report. A replay counts the ad time but sends no SDK end.
    EXPECT_EQ(run([&] { stats()->levelFinish_statistics(1, 7, 1, 1, 1, 1, 1, ""); }),
              (V{"time count", "sdk end 7 1"}));
    EXPECT_EQ(stats()->getCurEnterLevelTimeSec(), -1);
    EXPECT_EQ(run([&] { stats()->levelFail_statistics(1, 7, 1, 1, ""); }), (V{"time count", "sdk end 7 2"}));
    EXPECT_EQ(run([&] { stats()->levelQuit_statistics(1, 7, 1, 1, ""); }), (V{"time count", "sdk end 7 3"}));
    EXPECT_EQ(run([&] { stats()->levelReplay_statistics(1, 7, 1, 1, ""); }), (V{"time count"}));
    // When the banner refreshes on its own 120 second rhythm, the start skips the banner check and
    // makes the other calls in the same order.
    refresh120 = true;
    EXPECT_EQ(run([&] { stats()->levelStart_statistics(1, 8); }),
              (V{"showing 0", "video 0", "floor 8", "sdk start 8", "time start"}));
    // A sampled user's report also scans the Unity event log.
    sampled(true);
    EXPECT_EQ(run([&] { stats()->statistics_event_with_level(1, 8); }).back(), "unity scan");
    EXPECT_EQ(LevelActionStatistics::getInstance()->getCurrentAction().levelId, 8)
        << "the event without a record leaves the running play alone";
}

TEST_F(LevelStatisticsTest, TheFirstLaunchStartAndAnEndWithoutAStart)
{
    startGateway();
    sampled(true);
    file()->addLevelFailNum(-1);
    file()->setLevelAdClick(-1, 4);
    // The SDK start's first-launch report: level 0, counts of level -1, no level-action play.
    stats()->levelStart_statistics(2, 0);
    // An end state of -1 shows that starting level 0 opened no play in LevelActionStatistics.
    EXPECT_EQ(LevelActionStatistics::getInstance()->getCurrentAction().endState, -1);
    // An end without its start reports no play seconds.
    stats()->levelFinish_statistics(2, 0, 0, 0, 0, 0, 0, "");
    wall += 500;
    stats()->levelFail_statistics(2, 9, 0, 0, "");
    settle();
    ASSERT_EQ(records().size(), 3u);
    const json11::Json start = recordOf(0, LEVEL_STATE_START);
    EXPECT_EQ(start["f"][12].int_value(), 1);
    EXPECT_EQ(start["f"][13].int_value(), 4);
    EXPECT_EQ(start["f"][14].int_value(), 1);
    const json11::Json fail = recordOf(9, LEVEL_STATE_FAIL);
    EXPECT_EQ(fail["f"][5].int_value(), 0);
    EXPECT_EQ(fail["f"].array_items().size(), TamblinLevelStatistics::kLevelValues);
    EXPECT_EQ(fail["g"].array_items().size(), TamblinLevelStatistics::kPlayerValues);
}

TEST_F(LevelStatisticsTest, TheReplayRecordAndItsFirstDay)
{
    startGateway();
    // The offset moves the clock past local midnight: 1700000000 plus 7200 is 800 seconds into the
    // new local day. Taking those 800 seconds off gives 1699999200.
    fenmo2d::Clock::setLocalTimeZone(2 * 3600);
    // 2023-11-15 00:13:20 local: the local midnight is 1699999200.
    EXPECT_EQ(stats()->getUpladReplayFirstTime(), 1699999200);
    wall += 3 * 86400;
    EXPECT_EQ(stats()->getUpladReplayFirstTime(), 1699999200) << "kept from the first call on";
    EXPECT_EQ(TamblinPlatform::getLongForKey(TamblinLevelStatistics::kKeyReplayFirstTime), 1699999200);

    stats()->statistics_uploadReplay(1, 2, 3, "", 11, 12, 13, 14, 15, 16, 17, 18);
    settle();
    EXPECT_TRUE(records("301").empty()) << "unsampled";
    sampled(true);
    stats()->statistics_uploadReplay(1, 2, 3, "", 11, 12, 13, 14, 15, 16, 17, 18);
    settle();
    // The empty record before this one is sent as an empty "r", unlike a level report, which drops
    // the key. This one is packed like a level record.
    stats()->statistics_uploadReplay(1, 2, 3, "abc", 11, 12, 13, 14, 15, 16, 17, 18);
    settle();
    const std::vector<std::string> sent = records("301");
    ASSERT_EQ(sent.size(), 2u);
    // The values 11 and 12 appear in swapped order, 12 before 11. The rest keep the order of the
    // arguments.
    EXPECT_EQ(sent[0], std::string("[{\"p\":\"com.plumora.candy\",\"p_i\":[1699999200,\"") + kUuid +
                           "\",7,1,2,3,12,11,13,14,15,16,17,18],\"r\":\"\"}]");
    EXPECT_EQ(TamblinTool::getInstance()->decompress(only(sent[1])["r"].string_value()), "abc");
}

TEST_F(LevelStatisticsTest, SparesAreSetOnlyWithinTheirListsAndTheEntryTimeReachesTheUserData)
{
    // The level list has ten places and the player list six, so 9 and 5 are the last valid
    // indexes. Writes to 10, -1 and 6 must be ignored.
    stats()->setLevelGameSpareForIndex(9, 5);
    stats()->setLevelGameSpareForIndex(10, 6);
    stats()->setLevelGameSpareForIndex(-1, 7);
    stats()->setPlayerGameSpareForIndex(5, 8);
    stats()->setPlayerGameSpareForIndex(6, 9);
    EXPECT_EQ(stats()->getLevelGameSpareList()[9], 5);
    EXPECT_EQ(stats()->getLevelGameSpareList()[0], 0);
    EXPECT_EQ(stats()->getPlayerGameSpareList()[5], 8);
    const json11::Json record = stats()->levelInfoRecord(1, 2, 1, 0, 0, 0, 0, 0, "", 0, 2);
    // The spares sit behind 20 level values, so spare 9 is f[29]. In "g" they follow 13 values, so
    // spare 5 is g[18].
    EXPECT_EQ(record["f"][29].int_value(), 5);
    EXPECT_EQ(record["g"][18].int_value(), 8);

    stats()->levelStart_statistics(1, 3);
    EXPECT_EQ(TamblinUserData::getInstance()->getCurEnterLevelTimeSec(), static_cast<int64_t>(kNow));
}

TEST_F(LevelStatisticsTest, TheLevelHooksFeedTheTrackingModel)
{
    gtuser2::GTUser* tracking = gtuser2::GTUser::getInstance();
    // The tracking model is prepared before the first hook, and the stored maximum of 4 makes the
    // win below a win of the highest level.
    tracking->setup(0);
    file()->setMaxLevel(4);
    stats()->levelStart_statistics(1, 4);
    wall += 25;
    stats()->levelFinish_statistics(1, 4, 9, 100, 3, 0, 0, "");
    stats()->levelStart_statistics(1, 5);
    stats()->levelQuit_statistics(1, 5, 0, 0, "");
    stats()->levelStart_statistics(1, 5);
    stats()->levelReplay_statistics(1, 5, 0, 0, "");
    stats()->levelFail_statistics(1, 5, 0, 0, "");
    const gtuser2::GTDataDay* day = tracking->getUserRecord()->daySlot(0);
    // A missing day stops the test here, before the pointer is used.
    ASSERT_NE(day, nullptr);
    // The win shows up in the play list as 4*1*25: level 4, won, 25 seconds. The clock stands
    // still for level 5, so its plays end in 0.
    EXPECT_EQ(day->toJsonString(), "1,25,1,3,1,1,1,1,0.000,0,0,4*1*25|5*4*0|5*2*0,N,-1*0");
    EXPECT_EQ(tracking->getUserRecord()->maxLevel, 5) << "the win of the highest level opened level 5";
}

} // namespace

/*
 * Drives the behaviour uploads from the counters to the gateway and checks both when a record is
 * sent and what it holds. A test fills the counters in the user data, the file and the behaviour
 * object, then calls a send method or an SDK hook, and uploads() decodes what arrived. The tests
 * share the clock "wall" and the level entry time, which they move by hand. Sending needs
 * switchOn() first, and the singletons carry state from one call to the next, so the order of
 * steps inside a test matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../stats/stats_fixture.h"
#include "TamblinClass/Tool/PayloadScramble.h"
#include "TamblinClass/Tool/TamblinSdk.h"
#include "TamblinClass/Tool/UserBehaviorData.h"

namespace {

constexpr const char* kGeneral = "/other/www/wwwroot/gateway.php";

class BehaviorUploads : public stats_test::StatsTest
{
  protected:
    void SetUp() override
    {
        StatsTest::SetUp();
        startGateway();
        // These settings come back in the records: the package name as "packname", the others,
        // together with the language code, as the "deviceInfo" text.
        DesktopPlatform::setSetting("package_name", "com.plumora.candy");
        DesktopPlatform::setSetting("device_name", "Pixel 7");
        DesktopPlatform::setSetting("device_resolution", "1080x2400");
        DesktopPlatform::setSetting("android_version", "14");
        DesktopPlatform::setSetting("country_code", "DE");
        file()->setFirstLaunchSec(static_cast<int>(wall));
        TamblinUserData::setCurEnterLevelTimeSource([this] { return enterTime; });
    }

    void TearDown() override
    {
        // The source captured this fixture by pointer, so it has to be removed before the fixture
        // is gone; a later call would otherwise read a dead object.
        TamblinUserData::setCurEnterLevelTimeSource(nullptr);
        TamblinSdk::destroyInstance();
        UserBehaviorData::destroyInstance();
        StatsTest::TearDown();
    }

    static UserBehaviorData* behavior() { return UserBehaviorData::getInstance(); }
    static TamblinFile* file() { return TamblinFile::getInstance(); }
    // The switch outlasts UserBehaviorData::destroyInstance(): the start cases below recreate that
    // object and still send.
    static void switchOn() { TamblinSdk::getInstance()->setIsUserBehaviorData(true); }

    // Every upload of the three kinds so far, in order: its act and its JSON.
    struct Upload
    {
        std::string act;
        json11::Json body;
    };
    // Reading consumes: the request list is cleared at the end, so each call returns only what
    // came in since the last one. Requests to other paths are skipped and dropped with it. Keep
    // the result in a local if it is needed twice.
    std::vector<Upload> uploads()
    {
        settle();
        std::vector<Upload> out;
        for (const auto& r : gateway.requests()) {
            if (r.path != kGeneral) continue;
            EXPECT_EQ(r.param("test"), "1");
            out.push_back({r.param("act"), parseJsonOrNull(PayloadScramble::unscramble(r.param("data")))});
        }
        gateway.clearRequests();
        return out;
    }

    std::vector<std::string> acts()
    {
        std::vector<std::string> out;
        for (const Upload& u : uploads())
            out.push_back(u.act);
        return out;
    }

    // -1 means that no level has been entered, which holds back the play-level record.
    int64_t enterTime = -1;
};

TEST_F(BehaviorUploads, SwitchedOffNothingIsSentWhateverTheCountersHold)
{
    // The entry time and a level within the first ten are set so that neither can be the cause of
    // the silence checked below.
    enterTime = static_cast<int64_t>(wall);
    TamblinUserData::getInstance()->setCurLevel(3);
    behavior()->addCurShootStepNum();
    behavior()->setCurGameState(1);
    // Each round tests one gate: the first runs with the switch off, the second with the switch on
    // but level type 5.
    for (int round = 0; round < 2; ++round) {
        behavior()->sendUserInfo();
        behavior()->sendGameOutInfo(true);
        behavior()->sendGameOutInfo(false);
        behavior()->sendPlayLevelInfo();
        TamblinSdk::getInstance()->levelStart(3);
        TamblinSdk::getInstance()->levelEnd(3, 2);
        TamblinSdk::getInstance()->applicationDidEnterBackground();
        EXPECT_TRUE(uploads().empty());
        // Switched on, a level type other than 6 still sends nothing.
        switchOn();
        behavior()->setGameLevelType(5);
    }
    // The hooks still keep the counters.
    EXPECT_EQ(behavior()->getCurGameState(), 2);
    // A step was added before the loop, so 0 shows that the calls in it reset the count although
    // nothing was sent.
    EXPECT_EQ(behavior()->getCurShootStepNum(), 0);
}

// A call with true arms the record and is itself sent; later calls with false are then sent as
// well. One start and two further calls thus give three "502" at highest level 10, and none at 11.
TEST_F(BehaviorUploads, GameOutInfoIsArmedOnlyAtAStartWithALowHighestLevel)
{
    switchOn();
    struct Case
    {
        const char* what;
        int maxLevel;
        std::vector<bool> calls; // the start flags, in order
        std::vector<std::string> acts;
    };
    const std::vector<Case> cases = {
        {"no start before", 3, {false, false}, {}},
        {"highest level 10", 10, {true, false, false}, {"502", "502", "502"}},
        {"highest level 11", 11, {true, false, false}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The arming lives in this object, so without a fresh one a start in one case could carry
        // over into the next.
        UserBehaviorData::destroyInstance(); // a new run of the app
        file()->setMaxLevel(c.maxLevel);
        for (bool start : c.calls)
            behavior()->sendGameOutInfo(start);
        EXPECT_EQ(acts(), c.acts);
    }

    // The record: this run's login second, the run number, the start-screen values and the session time.
    UserBehaviorData::destroyInstance();
    // The last case left the highest level at 11. Writing the stored key and reloading brings it
    // down to 2, so that the start below arms again.
    TamblinPlatform::setIntForKey("CurMaxLevel", 2);
    file()->reload();
    file()->addLoginGameNum();
    TamblinUserData::getInstance()->setCurLoginGameTimeSec(1700000123);
    TamblinUserData::getInstance()->addCurPlayGameTimeSec(77);
    behavior()->setStartButtonTimeMsec(1500);
    behavior()->setStartButtonTimeMsec(2500); // kept only once
    behavior()->addClickNumBeforeStartButton(); // after the press: not counted
    behavior()->sendGameOutInfo(true);
    const std::vector<Upload> sent = uploads();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body["createTime"].number_value(), 1700000123.0);
    EXPECT_EQ(sent[0].body["loginId"].int_value(), 1);
    EXPECT_EQ(sent[0].body["packname"].string_value(), "com.plumora.candy");
    EXPECT_EQ(sent[0].body["uuid"].string_value(), file()->getRandomUUID());
    // The first field is the 1500 of the first press, the last the 77 seconds added above; the
    // click after the press leaves no 1 in between.
    EXPECT_EQ(sent[0].body["loginInfo"].string_value(), "1500,0,0,0,77");
}

TEST_F(BehaviorUploads, PlayLevelInfoGoesOutForTheFirstTenLevelsWithTheirStepRecords)
{
    switchOn();
    TamblinUserData* user = TamblinUserData::getInstance();

    // No level entered yet: nothing.
    user->setCurLevel(10);
    // Level 10 is within the limit, so only the entry time of -1 stops this call.
    behavior()->sendPlayLevelInfo();
    EXPECT_TRUE(uploads().empty());

    // The source reads this member at each call, so the assignment takes effect at once; the same
    // second comes back as "createTime".
    enterTime = 1700000050;
    user->setCurLevel(11);
    behavior()->sendPlayLevelInfo();
    EXPECT_TRUE(uploads().empty()) << "level 11";

    // Level 10 with no move: the records are only "@", then state, time, stars and the two bubble counts.
    user->setCurLevel(10);
    file()->addPlayNumForLevel(10);
    behavior()->setCurGameState(2);
    behavior()->setCurPlayLevelTimeSec(33);
    behavior()->setCurLevelStar(1);
    behavior()->setCurShootBubbleNum(4);
    behavior()->setCurRemainShootBubbleNum(6);
    behavior()->sendPlayLevelInfo();
    std::vector<Upload> sent = uploads();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].act, "503");
    EXPECT_EQ(sent[0].body["lvInfo"].string_value(), "@2,33,1,4,6");
    EXPECT_EQ(sent[0].body["lvId"].int_value(), 10);
    EXPECT_EQ(sent[0].body["playId"].int_value(), 1);
    EXPECT_EQ(sent[0].body["createTime"].number_value(), 1700000050.0);

    // Two moves through the SDK's per-move hooks: the first record starts with "1,", the second with ",2,".
    TamblinSdk* sdk = TamblinSdk::getInstance();
    behavior()->resetCurAreaVer2();
    sdk->levelShootStart();
    behavior()->addCurMoveTimeMsecString(120);
    behavior()->addCurMoveTimeMsecString(80);
    // The two points are kept as a box of lowest x, lowest y, highest x, highest y, cut toward
    // zero: (30.7, 500.2) and (-4.9, 620.9) give "-4,500,30,620".
    behavior()->setCurAreaVec2({30.7f, 500.2f});
    behavior()->setCurAreaVec2({-4.9f, 620.9f});
    behavior()->addCurClickSwapNum();
    behavior()->setCurShootExplodeNum(3);
    wall += 0.25;
    sdk->levelShootEnd();
    sdk->levelShootStart();
    wall += 1;
    sdk->levelShootEnd(); // no point: the area reads as reset
    // In the first record 250 is the quarter second added to the clock between start and end, 120
    // and 80 are the move times, and after the box come the one swap and the 3 exploded bubbles.
    // The second took 1000 ms with no move time, and its untouched box reads 10000,10000,0,0,
    // which shows that the hooks reset the values between moves.
    EXPECT_EQ(behavior()->getLevelInfoForShootStep(10, 1),
              "1,250,120,80@-4,500,30,620,1,0,3,0,0,2,1000,@10000,10000,0,0,0,0,0,0,0@");
    // Each play of a level gathers its own record.
    EXPECT_EQ(behavior()->getLevelInfoForShootStep(10, 2), "@");
}

TEST_F(BehaviorUploads, UserInfoSendsTheDeviceInfoUntilAnUploadSucceedsAndDecidesTheSecondDayOnce)
{
    switchOn();
    file()->addLoginGameNum();
    file()->setMaxLevel(7);
    struct Case
    {
        const char* what;
        double daysLater;
        bool deviceInfo;
        int mark;
        int stored;
    };
    // The rows run in order on the same state. The first upload succeeds, so the later rows carry
    // no device info. While undecided the file holds -2 and the record says 0; the 1 decided on
    // the next day still stands on day five.
    const std::vector<Case> cases = {
        {"install day", 0.5, true, 0, -2},
        {"the next day", 1.0, false, 1, 1},
        {"later still", 5.0, false, 1, 1},
    };
    // Installed at a UTC midnight.
    const int64_t first = 19675LL * 86400;
    // From midnight, 0.5 days is still the install date and 1.0 is the first second of the next.
    file()->setFirstLaunchSec(static_cast<int>(first));
    const std::string language = TamblinTool::getInstance()->getCurrentLanguageCode();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wall = static_cast<double>(first) + c.daysLater * 86400;
        behavior()->sendUserInfo();
        const std::vector<Upload> sent = uploads();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].act, "501");
        const json11::Json& body = sent[0].body;
        EXPECT_EQ(body["createTime"].number_value(), static_cast<double>(first));
        EXPECT_EQ(body["deviceInfo"].is_string(), c.deviceInfo);
        if (c.deviceInfo) {
            EXPECT_EQ(body["deviceInfo"].string_value(), "Pixel 7,1080x2400,14," + language + ",DE");
        }
        const int64_t now = static_cast<int64_t>(wall);
        // On the install day now is 1699920000 + 43200, so the text is
        // "1699963200,1,43200,0,0,7,0": the 7 is the highest level set above and the final 0 the
        // second-day mark.
        EXPECT_EQ(body["usInfo"].string_value(), std::to_string(now) + ",1," + std::to_string(now - first) +
                                                     ",0,0,7," + std::to_string(c.mark));
        EXPECT_EQ(file()->getIs2DayLoginUser(), c.stored);
    }
    // A day later than the next, first decided: not a second-day user.
    file()->setIs2DayLoginUser(-2);
    wall = static_cast<double>(first) + 3 * 86400;
    behavior()->sendUserInfo();
    ASSERT_EQ(uploads().size(), 1u);
    // 0 is a decision, unlike -2. Without the return to -2 above, the 1 stored earlier would have
    // stayed.
    EXPECT_EQ(file()->getIs2DayLoginUser(), 0);
}

} // namespace

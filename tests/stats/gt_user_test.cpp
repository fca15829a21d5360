/*
 * Checks the record the tracking keeps on the device: day index, uses, play time, level entries,
 * ad placements, gems, purchases and custom values. The tests call the hooks on the singleton,
 * move `wall` and read the record through record(), day() and today(), or read the stored text.
 * setup() has to come first, since the record is null until then. A restart throws the singletons
 * away, so what a later setup() finds has come through UserDefault, as it would in a new process.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/UserDefault.h"
#include "stats/GTDataDay.h"
#include "stats/GTDataUser.h"
#include "stats_fixture.h"

using fenmo2d::UserDefault;
using gtuser2::GTDataDay;
using gtuser2::GTDataUser;
using gtuser2::GTUser;

namespace {

// 2023-11-14 10:00:00 UTC, the local time of these tests.
constexpr double kMorning = 1699956000.0;
// A fixed length is enough for a local day because the local time of these tests is UTC, which has
// no clock changes.
constexpr double kDay = 86400.0;

class GTUserTest : public stats_test::StatsTest
{
  protected:
    void SetUp() override
    {
        StatsTest::SetUp();
        // Set after the base SetUp(), so that nothing done there can replace the morning.
        wall = kMorning;
    }

    void TearDown() override
    {
        // The pool is emptied while the base fixture still stands, so autoreleased objects are
        // gone before it tears down what they may refer to.
        fenmo2d::AutoreleasePool::getInstance()->clear();
        StatsTest::TearDown();
    }

    GTUser* gt() { return GTUser::getInstance(); }
    // Null before setup(), and a new object after a restart: fetch it again rather than keep the
    // pointer across restartStats().
    GTDataUser* record() { return gt()->getUserRecord(); }
    GTDataDay* day(int index) { return record()->daySlot(index); }
    // Meant for day indexes 0 to 729. The range test below calls it only for the days that are
    // recorded.
    GTDataDay* today() { return day(gt()->getTodayIndex()); }

    // A user whose first login was `daysAgo` local days before now.
    void firstLoginDaysAgo(int daysAgo)
    {
        // Has to run before setup(), which reads this key. One day ago gives 1699869600; a
        // negative count puts the first login into the future.
        UserDefault::getInstance()->setStringForKey(
            GTDataUser::kStoreKey,
            "{\"firstLoginTime\":" + std::to_string(static_cast<long long>(wall - daysAgo * kDay)) + "}");
    }

    // A new process that keeps what the store wrote.
    void restartWithSave()
    {
        // Written out first, because the new process starts from the stored values and anything
        // still unwritten would be lost.
        UserDefault::getInstance()->flush();
        restartStats();
    }

    // Gives each entry as id*state*seconds with a blank after it, so level 5 won in 50 s reads
    // "5*1*50 ", trailing blank included.
    static std::string levels(const std::vector<GTDataDay::LevelInfo>& list)
    {
        std::string out;
        for (const auto& l : list)
            out += std::to_string(l.levelId) + "*" + std::to_string(l.levelState) + "*" +
                   std::to_string(l.levelSeconds) + " ";
        return out;
    }
};

TEST_F(GTUserTest, AStartCountsOneUseAndRecordsTheLevelLastStarted)
{
    gt()->setup(3);
    EXPECT_EQ(gt()->getUserGroup(), 3);
    EXPECT_EQ(gt()->getTodayIndex(), 0);
    EXPECT_TRUE(today()->loggedIn);
    EXPECT_EQ(today()->useCount, 1);
    EXPECT_EQ(gt()->getUserTotalUseCount(), 1);
    EXPECT_EQ(levels(today()->interruptedLevels), "-1*0*0 ") << "no level was ever started";

    gt()->addStartLevel(8);
    // Level 8 was started and not ended, so the next start finds it open and adds it to the
    // interrupted levels, behind the -1 of the first start.
    restartWithSave();
    gt()->setup(0);
    EXPECT_EQ(today()->useCount, 2);
    EXPECT_EQ(levels(today()->interruptedLevels), "-1*0*0 8*0*0 ");
    EXPECT_EQ(levels(today()->levelList), "8*0*0 ") << "the day came back from its stored line";
}

TEST_F(GTUserTest, AReturnAfterMoreThan120SecondsIsANewUse)
{
    struct Case
    {
        double away;
        int uses;
    };
    // 120 s away is still the same use, 121 s is a new one: the limit itself does not count.
    const Case cases[] = {{100, 1}, {120, 1}, {121, 2}, {3000, 2}};
    for (const Case& c : cases) {
        restartStats();
        // The restart keeps the stored record. Without deleting it the uses of one case would add
        // to those of the next.
        UserDefault::getInstance()->deleteValueForKey(GTDataUser::kStoreKey);
        gt()->setup(0);
        gt()->onPause();
        wall += c.away;
        gt()->onResume();
        EXPECT_EQ(today()->useCount, c.uses) << c.away;
        // A use counted on return adds an interrupted entry just as a start does, so both numbers
        // grow together.
        EXPECT_EQ(today()->interruptedLevels.size(), static_cast<size_t>(c.uses)) << c.away;
    }
}

TEST_F(GTUserTest, PlayTimeCountsForegroundSecondsOnly)
{
    gt()->setup(0);
    wall += 50;
    // Pausing books the 50 s since setup(); from here on the clock runs without adding play time.
    gt()->onPause();
    EXPECT_EQ(today()->playSeconds, 50);
    wall += 1000;
    gt()->onResume();
    EXPECT_EQ(today()->playSeconds, 50) << "the background is not play";
    wall += 30;
    // The hook books the 30 s since the return before anything else is read: 50 + 30 = 80.
    gt()->addStartLevel(1);
    EXPECT_EQ(today()->playSeconds, 80);
    EXPECT_EQ(gt()->getTodayGameTime(), 80);
    EXPECT_EQ(gt()->getTotalGameTime(), 80);
    // A gap of a whole day is not counted.
    wall += kDay;
    // Exactly 86400 s since the last check is dropped as a whole, not capped.
    gt()->_checkUserTimeAndCount();
    EXPECT_EQ(record()->totalPlaySeconds, 80);
    // One second less than a day still counts in full, which shows where the limit lies: 80 +
    // 86399 = 86479.
    wall += kDay - 1;
    gt()->_checkUserTimeAndCount();
    EXPECT_EQ(record()->totalPlaySeconds, 80 + 86399);
}

TEST_F(GTUserTest, LevelSecondsLeaveOutTheBackgroundAndASecondEndGetsNone)
{
    gt()->setup(0);
    gt()->addStartLevel(5);
    wall += 30;
    gt()->onPause();
    wall += 50;
    gt()->onResume();
    // 30 s before the pause and 20.5 s after it make 50.5 s, kept as 50. The 50 s in the
    // background are not part of it.
    wall += 20.5;
    gt()->addWinLevel(5, 12);
    EXPECT_EQ(levels(today()->levelList), "5*1*50 ");
    EXPECT_EQ(today()->winCount, 1);
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey(GTUser::kKeyLastStartLevelState), 1);
    // The second end of that start: 0 s, and it overwrites the state.
    wall += 9;
    // The win has already used up the start time, so the fail gets 0 s. It changes the existing
    // entry from state 1 to 2 and adds no second one.
    gt()->addFailLevel(5);
    EXPECT_EQ(levels(today()->levelList), "5*2*0 ");
    EXPECT_EQ(today()->failCount, 1);
    // An end of another level counts but changes no entry and no stored state.
    gt()->addStartLevel(6);
    // Level 6 is the one last started, so an end of level 7 raises the day's counters but finds no
    // entry to change.
    gt()->addQuitLevel(7);
    gt()->addReplayLevel(7);
    EXPECT_EQ(levels(today()->levelList), "5*2*0 6*0*0 ");
    EXPECT_EQ(today()->quitCount, 1);
    EXPECT_EQ(today()->replayCount, 1);
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey(GTUser::kKeyLastStartLevel), 6);
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey(GTUser::kKeyLastStartLevelState), 0);
    // Levels 5 and 6: the replay has its own counter and is not a start.
    EXPECT_EQ(today()->startCount, 2);
}

TEST_F(GTUserTest, ALevelWonAfterMidnightCountsForTheNewDay)
{
    // 10:00 plus 14 hours is midnight; one minute less leaves the start on day 0 and, two minutes
    // later, the win on day 1.
    wall = kMorning + 14 * 3600 - 60; // 23:59:00
    gt()->setup(0);
    gt()->addStartLevel(9);
    wall += 120; // 00:01:00
    gt()->addWinLevel(9, 3);
    EXPECT_EQ(gt()->getTodayIndex(), 1);
    EXPECT_EQ(day(1)->winCount, 1);
    // The entry of level 9 was made on day 0 and stays there in state 0. The new day gets the win
    // count only, while the stored state of the last start does become 1.
    EXPECT_TRUE(day(1)->levelList.empty());
    EXPECT_EQ(levels(day(0)->levelList), "9*0*0 ");
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey(GTUser::kKeyLastStartLevelState), 1);
}

TEST_F(GTUserTest, OnlyDayIndexes0To729AreRecorded)
{
    struct Case
    {
        int daysAgo;
        bool recorded;
    };
    // 729 is the last recorded index and 730 the first one refused. -1 is a first login that lies
    // after the present time, as when the clock was set back.
    const Case cases[] = {{0, true}, {1, true}, {729, true}, {730, false}, {900, false}, {-1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.daysAgo);
        // The restart comes before the seeding, so that setup() reads the new first login and not
        // a record still in memory.
        restartStats();
        firstLoginDaysAgo(c.daysAgo);
        // Read anew for each case, because only the increase matters and the counter need not
        // start at 0.
        const int assn = TamblinFile::getInstance()->gASSN();
        gt()->setup(0);
        gt()->addStartLevel(2);
        gt()->shouldDisplayPlacement("After");
        gt()->purchase(1, 2, 1.5f, 3, {}, 0, 0);
        // The index itself is still worked out outside the range, for example 900 or -1; it is the
        // recording that stops.
        EXPECT_EQ(gt()->getTodayIndex(), c.daysAgo);
        EXPECT_EQ(TamblinFile::getInstance()->gASSN(), assn + 1) << "counted before the day check";
        if (c.recorded) {
            EXPECT_EQ(today()->startCount, 1);
            EXPECT_EQ(today()->placementMap.at("After").shouldDisplayCount, 1);
            EXPECT_EQ(gt()->getUserTotalUseCount(), 1);
            EXPECT_EQ(gt()->getUserTotalPayCount(), 1);
        } else {
            EXPECT_EQ(gt()->getUserTotalUseCount(), 0);
            EXPECT_EQ(gt()->getUserTotalPayCount(), 0);
            EXPECT_EQ(gt()->getUserTotalUseDays(), 0);
            EXPECT_EQ(gt()->getTodayGameTime(), 0);
            EXPECT_EQ(gt()->getTotalGameTime(), 0);
        }
    }
}

TEST_F(GTUserTest, PlacementHooksCountPerPageAndDay)
{
    gt()->setup(0);
    gt()->shouldDisplayPlacement("Before");
    DesktopPlatform::setSetting("network", "off");
    // Offline the page still counts as about to show, but not as about to show with a network:
    // hence 2 and 1 below.
    gt()->shouldDisplayPlacement("Before");
    gt()->cancelDisplayPlacement("Before"); // offline: nothing
    DesktopPlatform::setSetting("network", "on");
    gt()->cancelDisplayPlacement("After"); // never about to show: stays 0
    gt()->hasDisplayPlacement("Before", true, "house");
    gt()->hasDisplayPlacement("Before", false, "admob");
    // The bar is taken out of the page name, so this click lands on "Before" and the map keeps two
    // entries.
    gt()->clickPlacement("Bef|ore");
    gt()->tamblinDisplayPlacement("After");
    // A reference into today's slot, so the check after the last cancel sees the changed count
    // without a new look-up.
    const auto& p = today()->placementMap;
    ASSERT_EQ(p.size(), 2u);
    const GTDataDay::AdPlacement& before = p.at("Before");
    EXPECT_EQ(before.shouldDisplayCount, 2);
    EXPECT_EQ(before.netShouldDisplayCount, 1);
    EXPECT_EQ(before.displayCount, 2);
    EXPECT_EQ(before.clickCount, 1);
    EXPECT_EQ(before.tamblinDisplayCount, 1);
    EXPECT_EQ(p.at("After").shouldDisplayCount, 0);
    EXPECT_EQ(p.at("After").tamblinDisplayCount, 1);
    EXPECT_EQ(record()->totalAdShow, 2);
    // Online, a cancel takes one display back: 2 becomes 1. The counter behind gASSN() is not
    // taken back and stays at 2.
    gt()->cancelDisplayPlacement("Before");
    EXPECT_EQ(p.at("Before").shouldDisplayCount, 1);
    EXPECT_EQ(TamblinFile::getInstance()->gASSN(), 2);
}

TEST_F(GTUserTest, GemsPurchasesAndFreeValues)
{
    gt()->setup(0);
    gt()->userGotGem(40);
    // Spending 5 lowers the balance to 35 and raises the cost totals, while the gems ever got stay
    // at 40. A change of 0 leaves everything as it is.
    gt()->userAlterGem(-5);
    gt()->userAlterGem(0);
    EXPECT_EQ(record()->gemCount, 35);
    EXPECT_EQ(gt()->getUserTotalCostGems(), 5);
    EXPECT_EQ(today()->gemCost, 5);
    EXPECT_EQ(gt()->getUserTotalGotGems(), 40);

    TamblinFile::getInstance()->setMaxLevel(37);
    TamblinFile::getInstance()->setCurLevel(0);
    // The first purchase fixes firstPayLv at 37; the second one, made at level 12, no longer
    // changes it.
    gt()->purchase(1, 900, 0.99f, 37, {{4, 2}, {1, 1}}, 0, 0);
    TamblinFile::getInstance()->setCurLevel(12);
    gt()->purchase(1, 901, 1.5f, 12, {{4, 3}}, 0, 0);
    EXPECT_EQ(record()->firstPayLv, 37);
    EXPECT_FLOAT_EQ(gt()->getUserTotalPaySum(), 2.49f);
    EXPECT_EQ(gt()->getUserTotalPayCount(), 2);
    EXPECT_EQ(today()->payCount, 2);
    // Item 4 came with both purchases, 2 + 3 = 5, and item 1 once. The purchased ids 900 and 901
    // are not counted as props.
    EXPECT_EQ(record()->props, (std::map<int, int>{{1, 1}, {4, 5}}));
    EXPECT_FLOAT_EQ(ad::AdWorthEventDataUtils::getInstance()->getPurchaseIncreaseValue(), 2.49f);
    EXPECT_FLOAT_EQ(StatsLinks::userTotalPaySum(), 2.49f) << "the value events read the tracking's total";
    gt()->updatePropNum(1, 4, -2, 12, {{9, 1}}, 0, 0);
    EXPECT_EQ(record()->props, (std::map<int, int>{{1, 1}, {4, 3}, {9, 1}}));

    // Slots are numbered from 1, so slot 2 is array index 1. There are five of them, and slot 8
    // changes nothing.
    gt()->customInt(2, 9);
    gt()->customInt(8, 1);
    gt()->setCustomInt4(4);
    gt()->customInt4add(3);
    // The add calls build on the present value: slot 4 goes from 4 to 7, slot 5 from 0 to -2.
    gt()->customInt5add(-2);
    EXPECT_EQ(record()->customInt, (std::array<int, 5>{0, 9, 0, 7, -2}));
    gt()->updateCustomIntDic(100, 5);
    // A value of 0 is not stored, so id 101 gets no entry at all.
    gt()->updateCustomIntDic({{101, 0}, {102, 6}});
    EXPECT_EQ(record()->customInts.count(101), 0u);
    EXPECT_EQ(record()->customInts.at(102), 6);
    EXPECT_EQ(record()->customInts.at(100), 5);
    // Single quotes are dropped, both when the text is set and when more is appended.
    gt()->dbgInfo("it's");
    gt()->appendDbgInfo("'ok'");
    EXPECT_EQ(record()->dbg, "itsok");
}

TEST_F(GTUserTest, ADayCountsAsPlayedWithMoreThanOneLevelEvent)
{
    gt()->setup(0);
    EXPECT_FALSE(gt()->isOneDayUserLoginAndPlay(0));
    gt()->addStartLevel(1);
    EXPECT_FALSE(gt()->isOneDayUserLoginAndPlay(0)) << "one start only";
    // A start and a win make two level events, and more than one is needed. Merely logging in or
    // starting a level does not make a played day.
    gt()->addWinLevel(1, 4);
    EXPECT_TRUE(gt()->isOneDayUserLoginAndPlay(0));
    EXPECT_TRUE(StatsLinks::isOneDayUserLoginAndPlay(0));
    EXPECT_FALSE(gt()->isOneDayUserLoginAndPlay(1)) << "past today";
    EXPECT_FALSE(gt()->isOneDayUserLoginAndPlay(-1));
}

TEST_F(GTUserTest, OldSubmitCountsOfOneAreRaisedOnceAndTheSendCountIsKeptPerDay)
{
    // Four counts and 726 zeros give the 730 entries of the list.
    std::string submit = "1,1,2,1";
    for (int i = 4; i < 730; ++i)
        submit += ",0";
    UserDefault::getInstance()->setStringForKey(
        GTDataUser::kStoreKey,
        "{\"firstLoginTime\":" + std::to_string(static_cast<long long>(wall - 3 * kDay)) + ",\"submit\":\"" +
            submit + "\",\"3\":\"1,0,1,0,0,0,0,0,0.000,0,0,N,N,N\"}");
    // The stored send count is kept only if the day index stored beside it is still today's.
    UserDefault::getInstance()->setIntegerForKey(GTUser::kKeyTodayIndex, 3);
    UserDefault::getInstance()->setIntegerForKey(GTUser::kKeyTodaySendCount, 4);
    gt()->setup(0);
    EXPECT_EQ(gt()->getTodayIndex(), 3);
    const auto& counts = record()->submitCounts;
    // Only past days are raised: the 1 of days 0 and 1 becomes 3, the 2 of day 2 stays, and so
    // does the 1 of day 3, which is today.
    EXPECT_EQ(std::vector<int>(counts.begin(), counts.begin() + 4), (std::vector<int>{3, 3, 2, 1}));
    EXPECT_TRUE(UserDefault::getInstance()->getBoolForKey(GTUser::kKeySubmitUpdated));
    EXPECT_EQ(gt()->getTodaySendCount(), 4) << "the stored count belongs to today";

    // Puts an old-looking 1 back and saves it. Only the stored flag can now keep the next setup()
    // from raising it again.
    record()->submitCounts[0] = 1;
    gt()->_saveToFile();
    restartWithSave();
    wall += kDay;
    gt()->setup(0);
    EXPECT_EQ(record()->submitCounts[0], 1) << "the conversion runs once";
    EXPECT_EQ(gt()->getTodaySendCount(), 0) << "a new day starts at 0";
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey(GTUser::kKeyTodayIndex), 4);
}

TEST_F(GTUserTest, ABlacklistedDeviceIsNoStatisticsUserFromTheNextSetupOn)
{
    UserDefault::getInstance()->setStringForKey(DeviceIdUtils::kKeyDeviceId, "dev-9");
    TamblinFile::getInstance()->setGTStatisticsUser(true);
    gt()->setup(0);
    // The entry is stored at once, but the blacklist is judged in setup(), so the running session
    // keeps its state until the second setup() below.
    gt()->addStatisticsBlacklist("dev-9");
    EXPECT_FALSE(gt()->isInStatisticsBlacklist());
    EXPECT_TRUE(gt()->_isGTStatisticsUser());
    gt()->setup(0);
    EXPECT_TRUE(gt()->isInStatisticsBlacklist());
    EXPECT_FALSE(gt()->_isGTStatisticsUser());
    EXPECT_EQ(TamblinFile::getInstance()->getGTStatisticsUserState(), 0);
}

TEST_F(GTUserTest, TheRecordSurvivesARestartAndADamagedOneStartsAfresh)
{
    gt()->setup(0);
    gt()->addStartLevel(3);
    wall += 40;
    gt()->addWinLevel(3, 9);
    gt()->hasDisplayPlacement("After", false, "");
    gt()->purchase(1, 2, 4.99f, 3, {{7, 1}}, 0, 0);
    restartWithSave();
    gt()->setup(0);
    // The restart counted a use; apart from that the record is the same.
    EXPECT_EQ(today()->useCount, 2);
    EXPECT_EQ(levels(today()->levelList), "3*1*40 ");
    // Compared exactly: the sum must come back from its stored text as the very same float.
    EXPECT_EQ(gt()->getUserTotalPaySum(), 4.99f);
    EXPECT_EQ(record()->props.at(7), 1);
    EXPECT_EQ(record()->totalPlaySeconds, 40);

    // Text that breaks off, text that is no JSON, and valid JSON whose first login has the wrong
    // type.
    for (const char* damaged : {"{\"firstLoginTime\":16", "][", "{\"firstLoginTime\":[1]}"}) {
        UserDefault::getInstance()->setStringForKey(GTDataUser::kStoreKey, damaged);
        // The damaged text must be written out and the record in memory dropped, or setup() would
        // not have to read it.
        restartWithSave();
        gt()->setup(0);
        EXPECT_EQ(record()->firstLoginTime, static_cast<int>(wall)) << damaged;
        gt()->addStartLevel(4);
        EXPECT_EQ(today()->startCount, 1) << "recording goes on: " << damaged;
        // Reads the stored text and not the object, to show that a good record has replaced the
        // damaged one: one use, 0 s, one start.
        EXPECT_EQ(parseJsonOrNull(UserDefault::getInstance()->getStringForKey(GTDataUser::kStoreKey))["0"]
                      .string_value()
                      .substr(0, 6),
                  "1,0,1,")
            << damaged;
    }
}

TEST_F(GTUserTest, BeforeSetupTheHooksDoNothing)
{
    gt()->addStartLevel(1);
    gt()->onPause();
    gt()->onResume();
    gt()->hasDisplayPlacement("After", true, "");
    gt()->userAlterGem(-3);
    gt()->setMaxLv(4);
    gt()->appendDbgInfo("x");
    EXPECT_EQ(gt()->getUserRecord(), nullptr);
    EXPECT_EQ(gt()->getTotalGameTime(), 0);
    EXPECT_EQ(gt()->getUserTotalGotGems(), 0);
    EXPECT_FALSE(gt()->isOneDayUserLoginAndPlay(0));
    // Nothing was stored either. A hook that saved without a record would leave text under this
    // key, which the next setup() would then load.
    EXPECT_EQ(UserDefault::getInstance()->getStringForKey(GTDataUser::kStoreKey), "");
}

} // namespace

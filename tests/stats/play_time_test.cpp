/*
 * Checks how play time is counted in five-second ticks, sorted into days and kept when the process
 * ends. Two day vectors run side by side, one counted from the install minute and one from UTC
 * midnight. A tick updates memory and small stored counters, a pause writes the vectors, and the
 * next start folds counters left by a killed process back into their day. The tests therefore set
 * the first launch, stored keys and clock before calling monitor(), since its creation reads them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stats_fixture.h"

using fenmo2d::UserDefault;

namespace {

// 2023-11-14 12:30:40 UTC: the install day turns at 12:30 each day, the UTC day at midnight.
constexpr double kFirstLaunch = 1699965040.0;

// Starts the clock exactly at the first launch, so by default a monitor begins on day 0 in both
// ways of counting.
class PlayTimeTest : public stats_test::StatsTest
{
  protected:
    void SetUp() override
    {
        StatsTest::SetUp();
        wall = kFirstLaunch;
        firstLaunchAt(kFirstLaunch);
    }

    static void firstLaunchAt(double seconds)
    {
        // The second and the minute are stored separately. The division drops the 40 seconds,
        // which is why the install day turns at 12:30:00 and not at 12:30:40.
        TamblinFile::getInstance()->setFirstLaunchSec(static_cast<int>(seconds));
        TamblinFile::getInstance()->setFirstLaunchMin(static_cast<int>(seconds / 60));
    }

    GameTimeDataMonitor* monitor() { return GameTimeDataMonitor::getInstance(); }
    static std::string stored(const char* key) { return UserDefault::getInstance()->getStringForKey(key, "<none>"); }
    static int counter(const char* key) { return UserDefault::getInstance()->getIntegerForKey(key, -99); }

    // Ends the process without a save.
    void kill() { restartStats(); }
};

TEST_F(PlayTimeTest, AFirstLaunchStartsBothVectorsAtOneDayAndTheTickCountsFiveSeconds)
{
    GameTimeDataMonitor* m = monitor();
    EXPECT_EQ(stored(GameTimeDataMonitor::kKeyDayVector), "[0]");
    EXPECT_EQ(stored(GameTimeDataMonitor::kKeyDayVectorUtc), "[0]");
    EXPECT_EQ(m->getTotalLoginDays(), 1);
    EXPECT_EQ(m->getTotalLoginDaysUTC(), 1);

    advance(4.9, 4.9);
    EXPECT_EQ(m->getPlayTimeInDaySec(0), 0) << "no tick before 5 s";
    advance(0.1, 0.1);
    EXPECT_EQ(m->getPlayTimeInDaySec(0), 5);
    EXPECT_EQ(m->getTodayPlayTimeSecUTC(), 5);
    // The tick stores its running total at once, so a kill can cost at most the time since the
    // last tick.
    EXPECT_EQ(counter(GameTimeDataMonitor::kKeyTodaySeconds), 5);
    EXPECT_EQ(stored(GameTimeDataMonitor::kKeyDayVector), "[0]") << "a tick does not save the vectors";

    m->onApplicationPauseOrLeverStart();
    EXPECT_EQ(stored(GameTimeDataMonitor::kKeyDayVector), "[5]");
    EXPECT_EQ(stored(GameTimeDataMonitor::kKeyDayVectorUtc), "[5]");
    // The stored counter is zeroed because the vector now holds the time. Otherwise the next start
    // would take it for unsaved play.
    EXPECT_EQ(counter(GameTimeDataMonitor::kKeyTodaySeconds), 0);
    EXPECT_EQ(counter(GameTimeDataMonitor::kKeyTodaySecondsUtc), 0);
    EXPECT_EQ(m->getPlayTimeInDaySec(0), 5) << "the counters in memory are not reset";
    // Counting goes on from the 5 in memory, so the next tick gives 10 and the following save can
    // replace the slot instead of adding to it.
    advance(5, 5);
    EXPECT_EQ(m->getPlayTimeInDaySec(0), 10);
}

TEST_F(PlayTimeTest, TheInstallDayTurnsAtTheFirstLaunchMinuteAndTheUtcDayAtMidnight)
{
    GameTimeDataMonitor* m = monitor();
    // Each step is one tick at that many seconds after the first launch (the clock jumps
    // between them; play time counts 5 s per tick). A tick counts its 5 s, then turns the day.
    struct Step
    {
        double at;
        int today, todayUtc;
        std::vector<int> days, daysUtc;
    };
    const Step steps[] = {
        {5, 0, 0, {5}, {5}},
        {41355, 0, 0, {10}, {10}},     // 23:59:55 UTC
        {41360, 0, 1, {15}, {15, 0}},  // 00:00:00 UTC: the UTC day turns
        {41365, 0, 1, {20}, {15, 5}},
        {86355, 0, 1, {25}, {15, 10}}, // 12:29:55, a minute short of 24 h from the first-launch minute
        {86360, 1, 1, {30, 0}, {15, 15}}, // 12:30:00: the install day turns at midday
        {86365, 1, 1, {30, 5}, {15, 20}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        // Sets the clock five seconds early because advance moves it by the same five, so the tick
        // lands exactly on the time of the step. At 86360 the tick first raises day 0 to 30 and
        // then opens day 1 with 0.
        wall = kFirstLaunch + s.at - 5;
        advance(5, 5);
        EXPECT_EQ(m->getToday(), s.today);
        EXPECT_EQ(m->getTodayUTC(), s.todayUtc);
        EXPECT_EQ(m->getDayVector(), s.days);
        EXPECT_EQ(m->getDayVectorUTC(), s.daysUtc);
    }
    // Day 1 counts as a login day in both vectors because each has play in it by now.
    EXPECT_EQ(m->getTotalLoginDays(), 2);
    EXPECT_EQ(m->getTotalLoginDaysUTC(), 2);
    m->onApplicationPauseOrLeverStart();
    EXPECT_EQ(stored(GameTimeDataMonitor::kKeyDayVector), "[30,5]");
    EXPECT_EQ(stored(GameTimeDataMonitor::kKeyDayVectorUtc), "[15,20]");
}

TEST_F(PlayTimeTest, ADayJumpOfTwoAppendsNothingUntilTheNextStartPads)
{
    GameTimeDataMonitor* m = monitor();
    advance(10, 5);
    // Two days in the background: the clock moves, the scheduler does not.
    wall += 2 * 86400;
    // This tick still adds its 5 seconds to day 0, giving 15, and then finds that today is 2. A
    // new slot is added for a step of one day, not for two.
    advance(5, 5);
    EXPECT_EQ(m->getToday(), 2);
    EXPECT_EQ(m->getDayVector(), (std::vector<int>{15})) << "the tick that found the jump counted into day 0";
    advance(5, 5);
    EXPECT_EQ(m->getDayVector(), (std::vector<int>{15})) << "today lies past the vector: nothing written";
    m->onApplicationPauseOrLeverStart();
    kill();
    // The start fills the gap with zeros up to today. The total of 2 login days is made up of day
    // 0 and today, which counts even without play.
    EXPECT_EQ(monitor()->getDayVector(), (std::vector<int>{15, 0, 0}));
    EXPECT_EQ(monitor()->getTotalLoginDays(), 2);
}

TEST_F(PlayTimeTest, TimeOfAKilledProcessIsRecoveredIntoItsDay)
{
    // Day 3 of the install: earlier days 0 and 2 have play.
    firstLaunchAt(kFirstLaunch - 3 * 86400);
    UserDefault::getInstance()->setStringForKey(GameTimeDataMonitor::kKeyDayVector, "[100,0,50]");
    UserDefault::getInstance()->setStringForKey(GameTimeDataMonitor::kKeyDayVectorUtc, "[100,0,50]");
    GameTimeDataMonitor* m = monitor();
    EXPECT_EQ(m->getToday(), 3);
    // The 295 seconds and one tick make 300, which the pause saves into slot 3. The 24 ticks after
    // it bring the counter to 420.
    m->testAddPlayTime(295);
    advance(5, 5); // 300 s
    m->onApplicationPauseOrLeverStart();
    advance(120, 5); // 420 s, not saved
    EXPECT_EQ(counter(GameTimeDataMonitor::kKeyTodaySeconds), 420);

    struct Case
    {
        const char* name;
        double laterDays; // when the next process starts
        std::vector<int> days;
        int todaySeconds; // what the next tick counts on from, minus its 5 s
    };
    const Case cases[] = {
        // The next day: day 3 is the last login day and gets the 420 s.
        {"next day", 1, {100, 0, 50, 420, 0}, 0},
        // The same day: today had saved play, so the 420 s are today's, and counting goes on from them.
        {"same day", 0, {100, 0, 50, 420}, 420},
    };
    // Remembers the time of the kill, because the first case moves the clock a day ahead and the
    // second has to start from here again.
    const double killedAt = wall;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kill();
        // Restores what the killed process left behind, since the start in the case before has
        // already changed both keys. The counter holds the whole day, so 420 replaces the 300 and
        // is not added to it.
        UserDefault::getInstance()->setStringForKey(GameTimeDataMonitor::kKeyDayVector, "[100,0,50,300]");
        UserDefault::getInstance()->setIntegerForKey(GameTimeDataMonitor::kKeyTodaySeconds, 420);
        wall = killedAt + c.laterDays * 86400;
        GameTimeDataMonitor* next = monitor();
        EXPECT_EQ(next->getDayVector(), c.days);
        // Once the time is in the vector the counter must be zero, or another start would recover
        // the same play again.
        EXPECT_EQ(counter(GameTimeDataMonitor::kKeyTodaySeconds), 0);
        EXPECT_EQ(stored(GameTimeDataMonitor::kKeyDayVector), toCompactJson(json11::Json(json11::Json::array(
                                                                   c.days.begin(), c.days.end()))));
        advance(5, 5);
        // After a day change the tick counts from 0 to 5. On the same day it goes on from the
        // recovered 420 to 425.
        EXPECT_EQ(next->getPlayTimeInDaySec(next->getToday()), c.todaySeconds + 5);
        EXPECT_EQ(next->getPlayTimeInDaySec(0), 100) << "an earlier day is never overwritten";
    }
}

TEST_F(PlayTimeTest, QueriesOverTheDayVector)
{
    firstLaunchAt(kFirstLaunch - 5 * 86400);
    UserDefault::getInstance()->setStringForKey(GameTimeDataMonitor::kKeyDayVector, "[0,0,600,0,900,1200]");
    GameTimeDataMonitor* m = monitor();
    ASSERT_EQ(m->getToday(), 5);
    // Today is left out while an earlier day has play, so day 4 is returned although day 5 holds
    // 1200 seconds.
    EXPECT_EQ(m->getLastLoginDay(), std::make_pair(4, 900));
    EXPECT_EQ(m->getTotalLoginDays(), 3);
    struct Case
    {
        const char* query;
        int first, last;
        int loginDays, continuous, overFifteen;
    };
    // The whole range has play on days 2, 4 and 5, and its longest run is 4 and 5. Day 4 has
    // exactly 900 seconds, so 15 minutes are enough to count. A first day after the last is an
    // empty range with 0, while a bound outside the vector gives -1.
    const Case cases[] = {
        {"whole", 0, 5, 3, 2, 2},  {"one day", 2, 2, 1, 1, 0}, {"empty", 3, 2, 0, 0, 0},
        {"before 0", -1, 3, -1, -1, -1}, {"past the end", 0, 6, -1, -1, -1}, {"gap", 1, 3, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(m->loginDaysBetween(c.first, c.last), c.loginDays);
        EXPECT_EQ(m->continuousLoginDayBetween(c.first, c.last), c.continuous);
        EXPECT_EQ(m->continuousLoginDayOverTimeBetween(c.first, c.last, 15), c.overFifteen);
        // The last argument, 99, does not affect the result in these cases, which match the query
        // above.
        EXPECT_EQ(m->OldDataHandle5DayLoginOver30minNum(c.first, c.last, 15, 99), c.overFifteen);
    }
    EXPECT_EQ(m->getPlayTimeInDaySec(-1), -1);
    EXPECT_EQ(m->getPlayTimeInDaySec(6), -1);
    EXPECT_EQ(m->getPlayTimeInDaySec(2), 600);
    EXPECT_TRUE(m->isLoginDay(4));
    EXPECT_FALSE(m->isLoginDay(3));
    EXPECT_FALSE(m->isLoginDay(6));
    EXPECT_FALSE(m->isLoginDayUTC(-1));
    // The value is given in minutes and stored in seconds, so 2 becomes 120.
    m->setOneDayPlayTimeSec(3, 2);
    EXPECT_EQ(m->getPlayTimeInDaySec(3), 120);
    m->setOneDayPlayTimeSec(9, 2); // outside: nothing
    EXPECT_EQ(m->getDayVector().size(), 6u);

    // No earlier day with play: today and today's slot.
    kill();
    firstLaunchAt(kFirstLaunch - 2 * 86400);
    UserDefault::getInstance()->setStringForKey(GameTimeDataMonitor::kKeyDayVector, "[0,0,70]");
    EXPECT_EQ(monitor()->getLastLoginDay(), std::make_pair(2, 70));
}

TEST_F(PlayTimeTest, BadOrLongStoredVectorsAreFittedToToday)
{
    struct Case
    {
        const char* stored;
        const char* fitted;
    };
    // Today is day 1, so the fitted vector has two slots. Unreadable text gives zeros, short lists
    // are padded, long ones lose their tail, 1.9 is cut to 1 and text inside the list becomes 0.
    const Case cases[] = {{"not json", "[0,0]"}, {"{\"a\":1}", "[0,0]"}, {"", "[0,0]"},
                          {"[7]", "[7,0]"},      {"[1,2,3,4]", "[1,2]"}, {"[1.9,\"x\"]", "[1,0]"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The old monitor has to go before the key is written, because the stored text is read
        // when a new one is created.
        kill();
        firstLaunchAt(kFirstLaunch - 86400);
        UserDefault::getInstance()->setStringForKey(GameTimeDataMonitor::kKeyDayVector, c.stored);
        monitor();
        EXPECT_EQ(stored(GameTimeDataMonitor::kKeyDayVector), c.fitted);
    }
}

TEST_F(PlayTimeTest, StartingTwiceLeavesOneTick)
{
    GameTimeDataMonitor* m = monitor();
    auto* scheduler = fenmo2d::Director::getInstance()->getScheduler();
    EXPECT_TRUE(scheduler->isScheduled(GameTimeDataMonitor::kTickKey, m));
    // Twelve ticks give 60 seconds. A second scheduled tick would count the same time twice and
    // give 120.
    advance(60, 5);
    EXPECT_EQ(m->getPlayTimeInDaySec(0), 60);
    GameTimeDataMonitor::destroyInstance();
    // The tick must leave the scheduler together with the monitor, or the scheduler would call
    // into a destroyed object. Here m serves just as the lookup key.
    EXPECT_FALSE(scheduler->isScheduled(GameTimeDataMonitor::kTickKey, m));
}

} // namespace

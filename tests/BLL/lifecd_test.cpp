/*
 * Tests the clock that gives back one life per 1800 seconds until the player has five. The tests
 * set a number of lives, start the clock, move the fixture's time with now or runFor, and then
 * look at the player data, the events and the stored keys. The clock's state is a start time in
 * milliseconds and a stop flag, getLifeCD()[0] and [1], and it outlasts a restart. runFor lets the
 * clock tick, while adding to now only moves the time, as if the program were closed.
 */
#include "bll_fixture.h"

namespace {

using LifeClockTest = BllFixture;

// Tests that use this start the clock themselves, or lose a life through reduceLife, which starts
// it.
PlayerData* withLives(int lives)
{
    PlayerData* pd = PlayerData::getInstance();
    pd->setLife(lives);
    return pd;
}

TEST_F(LifeClockTest, OneLifeComesBackAfterAPeriod)
{
    PlayerData* pd = withLives(0);
    CtlLifeCD* cd = CtlLifeCD::getInstance();
    cd->start();
    EXPECT_TRUE(cd->isRunning());
    EXPECT_EQ(pd->getLifeCD()[0], nowMs()) << "a new installation's clock starts now";
    EXPECT_EQ(pd->getLifeCD()[1], 0);
    EXPECT_EQ(onDisk()["STORAGE_KEY_LIFE_CD_START_STRING"], std::to_string(nowMs()));
    EXPECT_EQ(onDisk()["STORAGE_KEY_LIFE_CD_STOP"], 0);
    EXPECT_EQ(cd->getCDStr(), "30:00");

    events.clear();
    runFor(1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "EVENT_LIFE_CD_UPDATE");
    EXPECT_EQ(events[0].text, "29:59");

    // With the second already run this makes 1799, one short of the period, so no life may have
    // come back yet.
    runFor(1798);
    EXPECT_EQ(events.back().text, "00:01");
    EXPECT_EQ(pd->getLife(), 0);

    events.clear();
    // Taken before the step and one second ahead, because the new period has to begin at the very
    // tick that credits the life.
    const int64_t credited = nowMs() + 1000;
    runFor(1);
    ASSERT_EQ(eventNames(),
              (std::vector<std::string>{"EVENT_LIFE_CHANGE", "EVENT_LIFE_CHANGE", "EVENT_LIFE_CD_UPDATE"}));
    EXPECT_EQ(events[0].lives, 1);
    EXPECT_EQ(events[0].fruits, 0) << "the first announcement comes before the fruits follow";
    EXPECT_EQ(events[1].fruits, 4);
    EXPECT_EQ(events[2].text, "30:00");
    EXPECT_EQ(pd->getLifeCD()[0], credited);
    EXPECT_EQ(onDisk()["STORAGE_KEY_LIFE"], 1);
    EXPECT_EQ(onDisk()["STORAGE_KEY_POWER_FRUIT_NUM"], 4);
    EXPECT_TRUE(lifeClockScheduled());
}

// Whole periods become lives and the rest counts towards the next one. After 7300 seconds that is
// 4 lives and 100 seconds over, so the countdown shows 1700 seconds, "28:20". From 3 lives the
// same time gives only 2, since five is the limit, and the clock stops.
TEST_F(LifeClockTest, CreditingCarriesThePartOfAPeriodAlreadyRun)
{
    struct Case
    {
        int lives;
        int elapsed; // seconds since the clock start at the first step
        int expectedLives;
        bool stops;
        const char* countdown; // after the step (only while running)
    };
    const Case cases[] = {
        {0, 1830, 1, false, "29:30"}, {0, 7300, 4, false, "28:20"}, {3, 7300, 5, true, ""},
        {4, 1800, 5, true, ""},       {2, 1799, 2, false, "00:01"}, {1, 3600, 3, false, "30:00"},
    };
    for (const auto& c : cases) {
        freshInstall();
        PlayerData* pd = withLives(c.lives);
        CtlLifeCD::getInstance()->start();
        const int64_t started = pd->getLifeCD()[0];
        // The last second is left to runFor, so the first tick sees exactly the elapsed time of
        // the case.
        now += c.elapsed - 1;
        events.clear();
        runFor(1);
        EXPECT_EQ(pd->getLife(), c.expectedLives) << c.elapsed;
        // Fruits follow a credited life as 5 minus the lives; without a credit they stay at the 0
        // of a new installation.
        EXPECT_EQ(pd->getPowerFruitNum(), c.expectedLives == c.lives ? 0 : 5 - c.expectedLives) << c.elapsed;
        EXPECT_EQ(CtlLifeCD::getInstance()->isRunning(), !c.stops) << c.elapsed;
        EXPECT_EQ(lifeClockScheduled(), !c.stops) << c.elapsed;
        if (c.stops) {
            EXPECT_EQ(pd->getLifeCD()[1], 1) << c.elapsed;
            EXPECT_EQ(onDisk()["STORAGE_KEY_LIFE_CD_STOP"], 1) << c.elapsed;
            EXPECT_NE(events.back().name, "EVENT_LIFE_CD_UPDATE") << c.elapsed;
        } else {
            EXPECT_EQ(events.back().name, "EVENT_LIFE_CD_UPDATE") << c.elapsed;
            EXPECT_EQ(events.back().text, c.countdown) << c.elapsed;
            // After a credit the start moves to the remainder before now: for 1830 seconds it lies
            // 30 seconds back. Below one period it must not move at all.
            const int64_t carried = c.elapsed >= 1800 ? c.elapsed % 1800 : c.elapsed;
            EXPECT_EQ(pd->getLifeCD()[0], c.elapsed >= 1800 ? nowMs() - carried * 1000 : started)
                << c.elapsed;
        }
    }
}

TEST_F(LifeClockTest, ClosedForTwoHoursFillsTheLivesAtTheFirstStep)
{
    PlayerData* pd = withLives(1);
    CtlLifeCD::getInstance()->start();
    const int64_t started = pd->getLifeCD()[0];
    runFor(5);

    // With the 5 seconds before and the 1 after, 7206 seconds have passed, which is four whole
    // periods and takes 1 life to 5.
    now += 2 * 3600;
    // The player and the clock are fetched again after a restart, as the pointers from before
    // belong to the earlier run.
    pd = restart();
    CtlLifeCD* cd = CtlLifeCD::getInstance();
    EXPECT_FALSE(cd->isRunning());
    cd->start();
    EXPECT_EQ(pd->getLifeCD()[0], started) << "a clock stored as running goes on from its start";
    events.clear();
    runFor(1);
    EXPECT_EQ(pd->getLife(), 5);
    EXPECT_EQ(pd->getPowerFruitNum(), 0);
    EXPECT_FALSE(cd->isRunning());
    EXPECT_FALSE(lifeClockScheduled());
    EXPECT_EQ(eventNames(), (std::vector<std::string>{"EVENT_LIFE_CHANGE", "EVENT_LIFE_CHANGE"}));
    pd = restart();
    EXPECT_EQ(pd->getLife(), 5);
    EXPECT_EQ(pd->getLifeCD()[1], 1);
}

TEST_F(LifeClockTest, RestartInTheMiddleOfACountdownKeepsCounting)
{
    PlayerData* pd = withLives(3);
    pd->reduceLife(1);
    ASSERT_TRUE(CtlLifeCD::getInstance()->isRunning());
    runFor(600);
    EXPECT_EQ(events.back().text, "20:00");

    // 600 + 300 seconds leave 900 of the period, hence "15:00" below.
    now += 300; // the program is not running for five minutes
    pd = restart();
    EXPECT_EQ(pd->getLife(), 2);
    CtlLifeCD::getInstance()->start(); // as the map does when it comes up
    EXPECT_EQ(CtlLifeCD::getInstance()->getCDStr(), "15:00");
    runFor(1);
    EXPECT_EQ(events.back().text, "14:59");
    // Completes the 1800 seconds: 600 + 300 + 1 + 899.
    runFor(899);
    EXPECT_EQ(pd->getLife(), 3);
    EXPECT_EQ(events.back().text, "30:00");
    EXPECT_EQ(pd->getPowerFruitNum(), 2);
}

TEST_F(LifeClockTest, StartDoesNothingAtFullLivesOrWhileRunning)
{
    PlayerData* pd = withLives(5);
    CtlLifeCD* cd = CtlLifeCD::getInstance();
    cd->start();
    EXPECT_FALSE(cd->isRunning());
    EXPECT_EQ(pd->getLifeCD()[0], 0);
    EXPECT_FALSE(onDisk().contains("STORAGE_KEY_LIFE_CD_START_STRING"));

    pd->setLife(4);
    cd->start();
    const int64_t started = pd->getLifeCD()[0];
    runFor(10);
    // A second start must not reset the period, so 10 seconds stay counted and "29:50" is shown.
    cd->start();
    EXPECT_EQ(pd->getLifeCD()[0], started);
    EXPECT_EQ(events.back().text, "29:50");
}

TEST_F(LifeClockTest, StoppedClockStartsAfreshAndAnswersZeroWhenOld)
{
    PlayerData* pd = withLives(4);
    CtlLifeCD* cd = CtlLifeCD::getInstance();
    cd->start();
    runFor(1800);
    ASSERT_FALSE(cd->isRunning());
    EXPECT_EQ(pd->getLife(), 5);

    // More than a period has passed since the stored start, and the answer stops at zero instead
    // of turning negative.
    now += 4000;
    EXPECT_EQ(cd->getCDStr(), "00:00");
    pd->reduceLife(1);
    EXPECT_EQ(pd->getLifeCD()[0], nowMs()) << "a stopped clock begins a new period";
    EXPECT_EQ(cd->getCDStr(), "30:00");
}

// Lives filled by another operation: the clock keeps ticking without effect and
// its start stays, so the time spent at full lives counts after the next loss.
TEST_F(LifeClockTest, TimeAtFullLivesIsCreditedAfterTheNextLoss)
{
    PlayerData* pd = withLives(3);
    CtlLifeCD* cd = CtlLifeCD::getInstance();
    cd->start();
    const int64_t started = pd->getLifeCD()[0];
    runFor(100);
    pd->addLifeToFull();
    events.clear();
    // 2100 seconds have now run since the start, more than one period, so the first tick after the
    // loss below credits the life at once.
    runFor(2000);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(lifeClockScheduled());
    EXPECT_EQ(pd->getLifeCD()[0], started);

    pd->reduceLife(1);
    EXPECT_EQ(pd->getLife(), 4);
    runFor(1);
    EXPECT_EQ(pd->getLife(), 5);
    EXPECT_FALSE(cd->isRunning());
}

TEST_F(LifeClockTest, WallClockSetBackwardsCreditsNothing)
{
    PlayerData* pd = withLives(2);
    CtlLifeCD* cd = CtlLifeCD::getInstance();
    cd->start();
    // After the step the time is 60 seconds before the start, so the countdown shows 1800 + 60
    // seconds, "31:00".
    now -= 61;
    events.clear();
    runFor(1);
    EXPECT_EQ(pd->getLife(), 2);
    EXPECT_EQ(eventNames(), std::vector<std::string>{"EVENT_LIFE_CD_UPDATE"});
    EXPECT_EQ(events[0].text, "31:00");
}

TEST_F(LifeClockTest, TamperedClockStartAndPeriodDoNotBreakTheClock)
{
    fenmo2d::UserDefault* ud = fenmo2d::UserDefault::getInstance();
    // The smallest 64-bit integer: the time since such a start does not fit into int64_t. The
    // clock is expected to show zero and to fill the lives up to five.
    ud->setStringForKey("STORAGE_KEY_LIFE_CD_START_STRING", "-9223372036854775808");
    ud->setIntegerForKey("STORAGE_KEY_LIFE", 2);
    ud->flush();
    PlayerData* pd = restart();
    CtlLifeCD* cd = CtlLifeCD::getInstance();
    cd->start();
    EXPECT_EQ(cd->getCDStr(), "00:00");
    runFor(1);
    EXPECT_EQ(pd->getLife(), 5);

    pd->setLife(1);
    // A period of 0 cannot be divided by, so the step has to log it and credit nothing.
    game::_game_cd_life = 0;
    cd->start();
    runFor(1);
    EXPECT_EQ(pd->getLife(), 1);
    EXPECT_TRUE(logged("regeneration period 0 s is not positive"));
}

// The text shows minutes and seconds only and drops whole hours: 3725 seconds are 1:02:05 and give
// "02:05". getDeltaTime keeps the hours, does not split them into days (90061 seconds give 25) and
// returns its parts without leading zeros.
TEST_F(LifeClockTest, CountdownFormatting)
{
    struct Case
    {
        int64_t seconds;
        const char* text;
        const char* hours;
        const char* minutes;
        const char* secs;
    };
    const Case cases[] = {
        {1800, "30:00", "0", "30", "0"}, {0, "00:00", "0", "0", "0"},      {59, "00:59", "0", "0", "59"},
        {600, "10:00", "0", "10", "0"},  {3599, "59:59", "0", "59", "59"}, {3600, "00:00", "1", "0", "0"},
        {3725, "02:05", "1", "2", "5"},  {90061, "01:01", "25", "1", "1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CtlLifeCD::formatTimeWithSecond(c.seconds), c.text) << c.seconds;
        const deltaTime t = CtlLifeCD::getDeltaTime(c.seconds);
        EXPECT_EQ(t.hours, c.hours) << c.seconds;
        EXPECT_EQ(t.minutes, c.minutes) << c.seconds;
        EXPECT_EQ(t.seconds, c.secs) << c.seconds;
    }
}

} // namespace

// In-game time over pauses and resumes on a stepped wall clock, kept across
// runs in the settings store; the level and in-level banner counters.
#include "ad_fixture.h"

namespace {

using ad::AdTimeCountUtils;
using ad_test::AdTest;

class TimeCountTest : public AdTest
{
  protected:
    static AdTimeCountUtils* counter() { return AdTimeCountUtils::getInstance(); }
    // A new run: the counter and the settings store are read again from the files.
    static void restart()
    {
        AdTimeCountUtils::destroyInstance();
        fenmo2d::UserDefault::destroyInstance();
    }
    static int stored()
    {
        return fenmo2d::UserDefault::getInstance()->getIntegerForKey(AdTimeCountUtils::kSaveKey, -1);
    }
};

TEST_F(TimeCountTest, OnlyForegroundSecondsCountAndTheyAreKeptAcrossRuns)
{
    // First run: nothing stored yet.
    counter();
    step(10);
    EXPECT_EQ(counter()->getInGameTimeTotal(), 0);
    EXPECT_EQ(counter()->getInGameTimeTotalNow(), 10);
    counter()->onAppPause();
    EXPECT_EQ(counter()->getInGameTimeTotal(), 10);
    EXPECT_EQ(stored(), 10);
    // Background time is never counted; a resume without a pause changes nothing.
    step(300);
    counter()->onAppResume();
    counter()->onAppResume();
    step(5);
    EXPECT_EQ(counter()->getInGameTimeTotalNow(), 15);
    counter()->onAppPause();
    EXPECT_EQ(stored(), 15);

    // The next run adds to the stored total, also when it pauses before anything read it.
    restart();
    counter();
    step(7);
    counter()->onAppPause();
    EXPECT_EQ(stored(), 22);
    EXPECT_EQ(counter()->getInGameTimeTotal(), 22);
}

TEST_F(TimeCountTest, TheLastLevelTimeKeepsOnlyLevelsLongerThanFiveSeconds)
{
    struct Case
    {
        double levelSeconds;
        int lastLevelTime;
    };
    const Case cases[] = {
        {4, 30}, // no level counted yet: the default
        {5, 30}, // 5 s is not more than 5
        {6, 6},  // counted
        {3, 6},  // a short level keeps the last one
        {95, 95},
    };
    counter();
    for (const Case& c : cases) {
        counter()->setLevelStartTime();
        step(c.levelSeconds);
        counter()->countLevelStartTime();
        EXPECT_EQ(counter()->getLastLevelTime(), c.lastLevelTime) << c.levelSeconds;
    }
    EXPECT_EQ(links.count("analyticsFacebookBannerBid"), 0);
}

TEST_F(TimeCountTest, ALevelThatEndsBeforeItStartedIsReported)
{
    counter();
    step(100);
    counter()->setLevelStartTime();
    // The wall clock was set back.
    wall -= 40;
    counter()->countLevelStartTime();
    EXPECT_EQ(links.calls, std::vector<std::string>{"analyticsFacebookBannerBid 100 -40"});
    EXPECT_EQ(counter()->getLastLevelTime(), 30);
}

TEST_F(TimeCountTest, TheInLevelBannerTime)
{
    counter();
    EXPECT_EQ(counter()->getFacebookShowTime(), AdTimeCountUtils::kNotShowingSeconds);
    step(20);
    counter()->setFacebookShowTime(true);
    step(12);
    EXPECT_EQ(counter()->getFacebookShowTime(), 12);
    // It counts in-game time: the background does not add to it.
    counter()->onAppPause();
    step(60);
    counter()->onAppResume();
    step(3);
    EXPECT_EQ(counter()->getFacebookShowTime(), 15);
    counter()->setFacebookShowTime(false);
    EXPECT_EQ(counter()->getFacebookShowTime(), 9999999);
}

} // namespace

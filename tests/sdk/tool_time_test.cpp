/*
 * Drives TamblinTool's time functions with fake clocks: the fixture's wall seconds and monotonic
 * milliseconds stand still until a test moves them, so elapsed times can be compared exactly.
 * Stopwatches are kept by name, and days are counted from the first launch that TamblinFile
 * stores. reload() plays the part of a restart, after which stored values are read and the run no
 * longer counts as the first.
 */
#include "TamblinClass/Tool/TamblinPlatform.h"
#include "sdk_fixture.h"

using sdk_test::SdkTest;

namespace {

using ToolTime = SdkTest;

TEST_F(ToolTime, StopwatchesInSecondsAndMilliseconds)
{
    wall = 5000000000; // past the 32-bit seconds
    // Asking about an unknown name gives 0 and does not start it, or the second read would show
    // 100000.
    EXPECT_EQ(tool->getIntervalTimeForStart("NeverStarted"), 0);
    wall += 100000;
    EXPECT_EQ(tool->getIntervalTimeForStart("NeverStarted"), 0);

    tool->setStartTime("GameTotalTime");
    wall += 42;
    EXPECT_EQ(tool->getIntervalTimeForStart("GameTotalTime"), 42);
    wall += 86400LL * 400;
    EXPECT_EQ(tool->getIntervalTimeForStart("GameTotalTime"), 42 + 86400LL * 400);
    tool->resetStartTime("GameTotalTime");
    wall += 1000;
    EXPECT_EQ(tool->getIntervalTimeForStart("GameTotalTime"), 0);

    // Milliseconds are wall time on the monotonic clock: processor time does not count.
    fenmo2d::Clock::setProcessorClock([] { return std::clock_t(0); });
    tool->setStartTimeMsec("CurShootTime");
    monotonic += 250;
    EXPECT_EQ(tool->getIntervalTimeMsecForStart("CurShootTime"), 250);
    wall -= 3600; // the calendar clock going back changes nothing
    monotonic += 1;
    EXPECT_EQ(tool->getIntervalTimeMsecForStart("CurShootTime"), 251);
    EXPECT_EQ(tool->getIntervalTimeMsecForStart("ClickSkipAnimTime"), 0);
}

TEST_F(ToolTime, InstallDayIsOneAndUtcDayIsZero)
{
    // First launch at 23:59:00 UTC.
    const int64_t first = 86400LL * 19700 + 86340;
    wall = first;
    // Asked while the clock still stands at the wanted moment, since the launch time is taken from
    // it.
    EXPECT_EQ(TamblinFile::getInstance()->getFirstLaunchSec(), first);
    EXPECT_EQ(TamblinFile::getInstance()->getFirstLaunchMin(), first / 60);
    struct Case
    {
        int64_t elapsed;
        int day;    // 24-hour periods, install day 1
        int utcDay; // UTC calendar days, install day 0
    };
    // At 60 s the clock reads 86340 + 60 = 86400, the next UTC day, while 60 / 86400 + 1 is still
    // day 1. At 86400 s it is day 2, but 172740 s after the first midnight is still below 172800,
    // so UTC day 1.
    const Case cases[] = {
        {0, 1, 0},     {59, 1, 0},    {60, 1, 1}, // past UTC midnight, still the first 24 hours
        {86399, 1, 1}, {86400, 2, 1}, {86400 + 60, 2, 2}, {86400 * 10, 11, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.elapsed);
        wall = first + c.elapsed;
        EXPECT_EQ(tool->getIntervalSecForFirstLaunch(), c.elapsed);
        EXPECT_EQ(tool->getIntervalDayForFirstLaunch(), c.day);
        EXPECT_EQ(tool->getIntervalDayForFirstLaunchUTC(), c.utcDay);
    }
    // The first launch survives a restart.
    TamblinFile::getInstance()->reload();
    wall = first + 86400 * 3;
    EXPECT_EQ(tool->getIntervalDayForFirstLaunch(), 4);
    EXPECT_EQ(store.ints["TamblinFirstLaunchSec"], first);
}

TEST_F(ToolTime, FirstLaunchDrawsAreKeptForLaterRuns)
{
    const int groups[] = {10, 20, 30};
    int number = tool->getABTestForFirstLaunchRandom("abKey", 1, 1000);
    int group = tool->getABCTestForFirstLaunchRandom("abcKey", groups, 3);
    EXPECT_GE(number, 1);
    EXPECT_LE(number, 1000);
    EXPECT_TRUE(group == 10 || group == 20 || group == 30);
    // The whole first run draws again (its flag stays "first" until a restart).
    EXPECT_TRUE(TamblinFile::getInstance()->isFirstLaunchGame());

    TamblinFile::getInstance()->reload(); // a restart
    EXPECT_FALSE(TamblinFile::getInstance()->isFirstLaunchGame());
    int lastNumber = store.ints["abKey"];
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(tool->getABTestForFirstLaunchRandom("abKey", 1, 1000), lastNumber);
        EXPECT_EQ(tool->getABCTestForFirstLaunchRandom("abcKey", groups, 3), store.ints["abcKey"]);
    }
    // A key with no draw in the first run gives 0, which lies outside the 1 to 9 asked for.
    EXPECT_EQ(tool->getABTestForFirstLaunchRandom("neverDrawn", 1, 9), 0);
}

TEST_F(ToolTime, LogsOnlyInLogModeAndNeverReinterpretTheirArguments)
{
    TamblinTool::SetLogMode(false);
    TamblinTool::Log("quiet %d", 1);
    TamblinTool::AdLog("quiet %d", 2);
    EXPECT_TRUE(lines.empty());

    TamblinTool::SetLogMode(true);
    EXPECT_TRUE(TamblinTool::IsLogMode());
    TamblinTool::Log("level %d of %s", 7, "map");
    const std::string reply = "100%s %n %d%%";
    // The reply goes in as an argument for %s, so its own % signs must come out unchanged; used as
    // a format, its %n would write through a pointer nobody passed.
    TamblinTool::AdLog("reply:%s", reply.c_str());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "【GAME】【TamblinTool.cpp:62】: level 7 of map");
    EXPECT_EQ(lines[1], "【AD】reply:100%s %n %d%%");
}

} // namespace

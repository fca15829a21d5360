#include "ad/AdUtils.h"
#include "TamblinClass/Tool/ServerSendController.h"
#include "base/Ref.h"
#include "platform_fixture.h"

namespace {

using Type = ServerSendController::SERVER_TYPE;
constexpr Type kRetained = ServerSendController::SERVER_TYPE_RETAINED;
constexpr Type kGtUser = ServerSendController::SERVER_TYPE_GT_USER;

// A UTC day some years after 1970; the install is late in it.
constexpr int64_t kInstallDay = 19800;
constexpr int64_t kInstallSec = kInstallDay * 86400 + 70000;

// Over the desktop's Java side, whose stored counters hold the first launch.
class ThrottleTest : public sdk_test::JavaSideTest
{
  protected:
    void SetUp() override
    {
        JavaSideTest::SetUp();
        setNow(kInstallSec);
        ServerSendController::setAdShowingSource([this] { return adShowing; });
    }
    void TearDown() override
    {
        ServerSendController::destroyInstance();
        ServerSendController::setAdShowingSource(nullptr);
        JavaSideTest::TearDown();
    }
    void setNow(int64_t seconds)
    {
        fenmo2d::Clock::setWallClock([seconds] { return static_cast<double>(seconds) + 0.5; });
    }
    // A new process installed at firstLaunch: the last successes start empty.
    ServerSendController* start()
    {
        ServerSendController::destroyInstance();
        TamblinFile::getInstance()->setFirstLaunchSec(static_cast<int>(firstLaunch));
        return ServerSendController::getInstance();
    }

    int64_t firstLaunch = kInstallSec;
    bool adShowing = false;
};

TEST_F(ThrottleTest, SpacingSinceTheLastSuccessGrowsWithTheInstallDay)
{
    struct Case
    {
        int64_t day;     // whole UTC days after the install day
        int64_t elapsed; // seconds since the last success
        bool allowed;
    };
    const Case cases[] = {
        {0, 1, true},      {1, 0, true},     {2, 1, true},        {3, 299, false},
        {3, 300, true},    {4, 299, false},  {4, 300, true},      {5, 299, false},
        {5, 86400, true},  {6, 300, false},  {6, 599, false},     {6, 600, true},
        {400, 599, false}, {400, 600, true}, {-1, 100000, false}, {-30, 100000, false},
    };
    for (const auto& c : cases) {
        for (Type type : {kRetained, kGtUser}) {
            ServerSendController* throttle = start();
            const int64_t now = (kInstallDay + c.day) * 86400 + 43000;
            setNow(now - c.elapsed);
            throttle->onSendSuccess(type);
            setNow(now);
            EXPECT_EQ(throttle->isSendCheckOk(type), c.allowed)
                << "day " << c.day << ", " << c.elapsed << " s";
            // The other kind has no success yet and always may send.
            EXPECT_TRUE(throttle->isSendCheckOk(type == kRetained ? kGtUser : kRetained));
            // The rule on plain numbers agrees.
            EXPECT_EQ(ServerSendController::isSendCheckOk(now - c.elapsed, kInstallSec, kInstallDay, now),
                      c.allowed);
        }
    }
}

TEST_F(ThrottleTest, InstallDaysAreWholeUtcDaysNotPeriodsOfADay)
{
    // Installed one second before a UTC midnight.
    firstLaunch = kInstallDay * 86400 + 86399;
    struct Case
    {
        int64_t now;
        bool allowed; // 200 s after a success
    };
    const Case cases[] = {
        {(kInstallDay + 2) * 86400 + 86399, true}, // almost three days later: still day 2
        {(kInstallDay + 3) * 86400 + 1, false},    // two days and two seconds later: day 3
    };
    for (const auto& c : cases) {
        ServerSendController* throttle = start();
        setNow(c.now - 200);
        throttle->onSendSuccess(kRetained);
        setNow(c.now);
        EXPECT_EQ(throttle->isSendCheckOk(kRetained), c.allowed) << c.now;
    }
}

TEST_F(ThrottleTest, ABackgroundTripClearsTheSpacingUnlessAnInterstitialShows)
{
    const int64_t now = (kInstallDay + 10) * 86400;
    ServerSendController* throttle = start();
    setNow(now - 10);
    throttle->onSendSuccess(kRetained);
    throttle->onSendSuccess(kGtUser);
    setNow(now);
    ASSERT_FALSE(throttle->isSendCheckOk(kRetained));
    ASSERT_FALSE(throttle->isSendCheckOk(kGtUser));

    adShowing = true;
    throttle->resetAllOnPause();
    EXPECT_FALSE(throttle->isSendCheckOk(kRetained));
    EXPECT_FALSE(throttle->isSendCheckOk(kGtUser));

    adShowing = false;
    throttle->resetAllOnPause();
    EXPECT_TRUE(throttle->isSendCheckOk(kRetained));
    EXPECT_TRUE(throttle->isSendCheckOk(kGtUser));

    // A success after the trip throttles again; a restart forgets it.
    throttle->onSendSuccess(kGtUser);
    EXPECT_FALSE(throttle->isSendCheckOk(kGtUser));
    EXPECT_TRUE(start()->isSendCheckOk(kGtUser));
}

TEST_F(ThrottleTest, TheFirstLaunchComesFromTheStoredCounters)
{
    // A first run stores now as the first launch: day 0, every upload may go.
    const int64_t now = (kInstallDay + 50) * 86400;
    setNow(now);
    ServerSendController* throttle = ServerSendController::getInstance();
    EXPECT_EQ(TamblinFile::getInstance()->getFirstLaunchSec(), now);
    throttle->onSendSuccess(kRetained);
    EXPECT_TRUE(throttle->isSendCheckOk(kRetained));

    // A later run on day 50 of that install keeps the spacing.
    restart();
    ServerSendController::destroyInstance();
    setNow(now + 50 * 86400);
    throttle = ServerSendController::getInstance();
    throttle->onSendSuccess(kRetained);
    setNow(now + 50 * 86400 + 599);
    EXPECT_FALSE(throttle->isSendCheckOk(kRetained));

    // Without a source the ad facade answers: an interstitial on screen keeps the spacing.
    ServerSendController::setAdShowingSource(nullptr);
    ServerSendController::destroyInstance();
    throttle = ServerSendController::getInstance();
    throttle->onSendSuccess(kRetained);
    ad::AdUtils::shared()->setAdShowing(true);
    throttle->resetAllOnPause();
    EXPECT_FALSE(throttle->isSendCheckOk(kRetained));
    ad::AdUtils::shared()->setAdShowing(false);
    throttle->resetAllOnPause();
    EXPECT_TRUE(throttle->isSendCheckOk(kRetained));
    ad::AdUtils::destroyInstance();
    // The facade's ad units were made autoreleased: the frame's drain frees them.
    fenmo2d::AutoreleasePool::getInstance()->clear();
}

} // namespace

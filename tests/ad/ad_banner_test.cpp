// The banner controller over the facade: the first banner and the game's
// callback, the refresh timer's periods, the two visibility switches, and the
// in-level mode that holds the timer while a level-only bidder shows.
#include "ad/AdBidder.h"
#include "ad/AdPage.h"
#include "ad/AdTimeCountUtils.h"
#include "ad_controllers_fixture.h"

namespace {

using ad_test::ControllersTest;

class BannerControllerTest : public ControllersTest
{
  protected:
    void SetUp() override
    {
        ControllersTest::SetUp();
        configure();
        fenmo2d::JniHelper::clearCallLog();
    }
    void TearDown() override
    {
        ad::AdTimeCountUtils::destroyInstance();
        ControllersTest::TearDown();
    }

    // The Java layer's banner shows ("show" of a unit) since the last clear, as unit keys.
    std::vector<std::string> shows() const
    {
        std::vector<std::string> keys;
        const std::string prefix = "show(Ljava/lang/String;)V(\"";
        for (const std::string& c : javaCalls())
            if (c.rfind(prefix, 0) == 0) keys.push_back(c.substr(prefix.size(), c.size() - prefix.size() - 2));
        return keys;
    }
    // The page's Facebook bidder, priced and with its unit loaded.
    ad::AdBidder* readyFacebookBidder(float price)
    {
        ad::AdPage* page = banner()->getRegistry()->getPage("banner");
        EXPECT_NE(page, nullptr);
        if (!page || page->getBidders().empty()) return nullptr;
        ad::AdBidder* bidder = page->getBidders().at(0);
        bidder->requestPrice(nullptr);
        bidder->nativeCallbackOnPriceReady(price);
        bidder->setState(ad::AD_READY);
        bidder->getAdapter()->sdkCallbackOnAdLoaded();
        return bidder;
    }
    static void unready(ad::AdBidder* bidder) { bidder->setState(ad::INIT); }
    // Moves on by the seconds and answers the banners shown meanwhile.
    std::vector<std::string> after(double seconds)
    {
        fenmo2d::JniHelper::clearCallLog();
        step(seconds);
        return shows();
    }
    int timerResets() const { return countOf("AdUtils[banner]::计时器重置"); }
    int countOf(const std::string& part) const
    {
        int n = 0;
        for (const std::string& line : lines)
            if (line.find(part) != std::string::npos) ++n;
        return n;
    }
};

using Keys = std::vector<std::string>;

TEST_F(BannerControllerTest, TheFirstAuctionEndWithoutAUnitStillStartsTheFiftySecondTimer)
{
    banner()->onBannerAdReadyToShow();
    EXPECT_TRUE(contains("AdUtils[banner]::没有Banner可供展示，展示失败"));
    EXPECT_TRUE(banner()->isTimerScheduled());
    EXPECT_TRUE(banner()->isFirstBannerPending());
    EXPECT_TRUE(delegate.calls.empty());
    // The first tick comes 50 s later and, with a unit loaded by then, shows it.
    load("ban_admob");
    EXPECT_EQ(after(49), Keys{});
    EXPECT_EQ(after(1), Keys{"ban_admob"});
    // A tick is not a first show: the game's callback never runs for it.
    EXPECT_TRUE(delegate.calls.empty());
}

TEST_F(BannerControllerTest, TheFirstBannerRunsTheGamesCallbackOnce)
{
    load("ban_admob");
    banner()->onBannerAdReadyToShow();
    EXPECT_EQ(shows(), Keys{"ban_admob"});
    EXPECT_FALSE(banner()->isFirstBannerPending());
    EXPECT_EQ(banner()->getCurrentBanner(), unit("ban_admob"));
    // Later auction ends show nothing of their own and keep the timer as it runs.
    fenmo2d::JniHelper::clearCallLog();
    banner()->onBannerAdReadyToShow();
    banner()->onBannerAdReadyToShow();
    EXPECT_EQ(shows(), Keys{});
    EXPECT_EQ(delegate.calls, std::vector<std::string>{"bannerFirstShow"});
    EXPECT_EQ(links.count("analyticsAdShouldShow 1 banner 0"), 1);
}

// The period after each shown banner: 120 s after a Facebook one, else 50 s, rescheduled only on a change.
TEST_F(BannerControllerTest, TimerPeriods)
{
    banner()->setFacebookRefreshWith120Second(true);
    load("ban_admob");
    load("ban_applovin");
    banner()->onBannerAdReadyToShow();
    ASSERT_EQ(shows(), Keys{"ban_admob"});
    EXPECT_EQ(banner()->getRefreshPeriod(), 50);

    ad::AdBidder* facebook = readyFacebookBidder(9.f);
    ASSERT_NE(facebook, nullptr);
    EXPECT_EQ(after(50), Keys{"ban_fb_bid"});
    EXPECT_EQ(banner()->getRefreshPeriod(), 120);

    // Back to the pools: the next tick is 120 s on, and brings back 50 s. A shown
    // unit is ready again only once it reloaded: the applovin unit is the best.
    unready(facebook);
    EXPECT_EQ(after(119), Keys{});
    EXPECT_EQ(after(1), Keys{"ban_applovin"});
    EXPECT_EQ(banner()->getRefreshPeriod(), 50);

    // Two non-Facebook banners in a row: the timer runs on untouched.
    lines.clear();
    load("ban_admob");
    EXPECT_EQ(after(50), Keys{"ban_admob"});
    load("ban_applovin");
    unit("ban_admob")->sdkCallbackOnAdLoadError(false, "no fill");
    EXPECT_EQ(after(50), Keys{"ban_applovin"});
    EXPECT_EQ(timerResets(), 0);
    EXPECT_EQ(banner()->getRefreshPeriod(), 50);
}

TEST_F(BannerControllerTest, ATickWithNothingReadyKeepsTheBannerAndReloadsEveryPool)
{
    load("ban_admob");
    banner()->onBannerAdReadyToShow();
    unit("ban_admob")->sdkCallbackOnAdLoadError(false, "no fill");
    EXPECT_EQ(after(50), Keys{});
    EXPECT_TRUE(contains("AdUtils[banner]::无可更换banner，重新加载"));
    EXPECT_EQ(javaCount("preload(Ljava/lang/String;)V(\"ban_admob\")"), 1);
    EXPECT_EQ(javaCount("preload(Ljava/lang/String;)V(\"ban_applovin\")"), 1);
    EXPECT_EQ(banner()->getCurrentBanner(), unit("ban_admob"));
}

// Either switch off: the first-banner step and the ticks show nothing; switching back shows the current banner.
TEST_F(BannerControllerTest, HiddenBannersShowNothingUntilTheirSwitchIsBack)
{
    struct Case
    {
        const char* what;
        void (ad::AdUtilsBanner::*hide)();
        void (ad::AdUtilsBanner::*show)();
    };
    const std::vector<Case> cases = {
        {"hidden by the SDK", &ad::AdUtilsBanner::_setHide, &ad::AdUtilsBanner::_setShow},
        {"hidden by the game", &ad::AdUtilsBanner::visibleHide, &ad::AdUtilsBanner::visibleShow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ad::AdUtils::destroyInstance();
        fenmo2d::AutoreleasePool::getInstance()->clear(); // the old controllers go with their timers
        configure();
        load("ban_admob");
        (banner()->*c.hide)();
        banner()->onBannerAdReadyToShow();
        EXPECT_EQ(after(120), Keys{});
        EXPECT_TRUE(banner()->isFirstBannerPending());
        EXPECT_TRUE(delegate.calls.empty());

        // Shown, then hidden: the unit is hidden, stays current and comes back with the switch.
        (banner()->*c.show)();
        EXPECT_EQ(after(50), Keys{"ban_admob"});
        fenmo2d::JniHelper::clearCallLog();
        (banner()->*c.hide)();
        EXPECT_EQ(javaCount("hideBanner(Ljava/lang/String;)V(\"ban_admob\")"), 1);
        EXPECT_EQ(banner()->getCurrentBanner(), unit("ban_admob"));
        EXPECT_EQ(after(50), Keys{});
        (banner()->*c.show)();
        EXPECT_EQ(javaCount("showBanner(Ljava/lang/String;)V(\"ban_admob\")"), 1);
        delegate.calls.clear();
    }
}

// Level starts with the 120-second switch off: the Facebook bidder runs only inside levels.
TEST_F(BannerControllerTest, TheInLevelMode)
{
    ad::AdTimeCountUtils::getInstance()->onAppResume();
    load("ban_admob");
    banner()->onBannerAdReadyToShow();
    ASSERT_EQ(banner()->getCurrentBanner(), unit("ban_admob"));

    // A level start without a level-only bidder ready changes nothing.
    fenmo2d::JniHelper::clearCallLog();
    banner()->onLevelStartCheckIsShowOnlyInLevelReady();
    EXPECT_EQ(shows(), Keys{});
    EXPECT_FALSE(banner()->isTimerPaused());

    // Entering: the regular banner goes aside, the bidder's shows, the timer is held.
    ad::AdBidder* facebook = readyFacebookBidder(0.5f);
    ASSERT_NE(facebook, nullptr);
    ASSERT_TRUE(facebook->isInLevelOnly());
    banner()->onLevelStartCheckIsShowOnlyInLevelReady();
    EXPECT_EQ(shows(), Keys{"ban_fb_bid"});
    EXPECT_EQ(javaCount("hideBanner(Ljava/lang/String;)V(\"ban_admob\")"), 1);
    EXPECT_TRUE(banner()->isTimerPaused());
    EXPECT_EQ(banner()->getPausedBanner(), unit("ban_admob"));
    // The in-level banner is swapped at a level start only after 30 s of play.
    step(10);
    fenmo2d::JniHelper::clearCallLog();
    banner()->onLevelStartCheckIsShowOnlyInLevelReady();
    EXPECT_EQ(shows(), Keys{});
    step(25);
    readyFacebookBidder(0.5f); // its next banner loaded
    banner()->onLevelStartCheckIsShowOnlyInLevelReady();
    EXPECT_EQ(shows(), Keys{"ban_fb_bid"});
    EXPECT_TRUE(banner()->isTimerPaused());
    EXPECT_EQ(after(300), Keys{}) << "the held timer never ticks";

    // Leaving with the put-aside banner still fresh brings it back.
    unready(facebook);
    fenmo2d::JniHelper::clearCallLog();
    banner()->onLevelStartCheckIsShowOnlyInLevelReady();
    EXPECT_FALSE(banner()->isTimerPaused());
    EXPECT_EQ(javaCount("showBanner(Ljava/lang/String;)V(\"ban_admob\")"), 1);
    EXPECT_EQ(banner()->getCurrentBanner(), unit("ban_admob"));
    EXPECT_EQ(banner()->getPausedBanner(), nullptr);
}

TEST_F(BannerControllerTest, LeavingTheInLevelModeWithAnExpiredBannerShowsTheBestRegularOne)
{
    ad::AdTimeCountUtils::getInstance()->onAppResume();
    load("ban_admob");
    banner()->onBannerAdReadyToShow();
    ad::AdBidder* facebook = readyFacebookBidder(0.5f);
    ASSERT_NE(facebook, nullptr);
    banner()->onLevelStartCheckIsShowOnlyInLevelReady();
    ASSERT_EQ(banner()->getPausedBanner(), unit("ban_admob"));

    // 20 minutes later the put-aside unit has expired; a fresh applovin unit is ready.
    step(20 * 60);
    load("ban_applovin");
    unready(facebook);
    fenmo2d::JniHelper::clearCallLog();
    banner()->onLevelStartCheckIsShowOnlyInLevelReady();
    EXPECT_TRUE(contains("AdUtils[banner]::ban_admob已超时，展示失败")) << joined();
    EXPECT_EQ(shows(), Keys{"ban_applovin"});
    EXPECT_EQ(banner()->getCurrentBanner(), unit("ban_applovin"));
    EXPECT_EQ(banner()->getPausedBanner(), nullptr);
    EXPECT_FALSE(banner()->isTimerPaused());
}

} // namespace

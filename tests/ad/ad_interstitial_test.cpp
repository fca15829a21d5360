// The interstitial controller over the facade: an accepted show and its
// reports, every way a show is refused, the silent ad that times out, clicks
// and valid clicks, house ads and app-open ads; each show's completion runs
// exactly once.
#include "TamblinClass/Tool/TamblinUserData.h"
#include "ad/AdGlobalData.h"
#include "ad_controllers_fixture.h"

namespace {

using ad_test::ControllersTest;
using Calls = std::vector<std::string>;

std::string shown(const std::string& key)
{
    return "show(Ljava/lang/String;)V(\"" + key + "\")";
}

class InterstitialTest : public ControllersTest
{
  protected:
    void SetUp() override
    {
        ControllersTest::SetUp();
        configure();
    }
};

TEST_F(InterstitialTest, AnAcceptedShowReportsItsShowAndClosesOnce)
{
    load("int_admob");
    load("int_unity");
    EXPECT_EQ(interstitials()->getCurrentShowingPageName(), "Unknown");
    ASSERT_TRUE(interstitials()->isReady("Before"));
    const int showsBefore = TamblinFile::getInstance()->getTotalAdShowNum();

    interstitials()->show("Before", done.make());
    // The best-priced unit of the page goes to the Java layer; the game's callbacks wait for its reports.
    EXPECT_EQ(javaCount(shown("int_admob")), 1);
    EXPECT_EQ(javaCount(shown("int_unity")), 0);
    EXPECT_TRUE(facade()->getAdShowing());
    EXPECT_TRUE(interstitials()->isShowing());
    EXPECT_EQ(callsOf("shouldDisplayPlacement"), Calls{"shouldDisplayPlacement Before"});
    EXPECT_EQ(callsOf("logAdShouldShowInterstitial").size(), 1u);
    EXPECT_EQ(callsOf("analyticsAdShouldShow"), Calls{"analyticsAdShouldShow 2 Before 0"});
    EXPECT_EQ(done.runs[0], 0);
    EXPECT_TRUE(delegate.calls.empty());

    unit("int_admob")->sdkCallbackOnAdShow();
    EXPECT_EQ(callsOf("sendAdPositionShow"), Calls{"sendAdPositionShow Before"});
    EXPECT_EQ(callsOf("userHasDisplayPlacement"), Calls{"userHasDisplayPlacement Before network int_admob"});
    EXPECT_EQ(TamblinFile::getInstance()->getTotalAdShowNum(), showsBefore + 1);
    EXPECT_EQ(delegate.calls, Calls{"open"});
    EXPECT_EQ(done.runs[0], 0);

    step(2);
    const int preloadsBefore = javaCount("preload");
    unit("int_admob")->sdkCallbackOnAdClosed();
    EXPECT_EQ(done.runs[0], 1);
    EXPECT_EQ(delegate.calls, (Calls{"open", "close"}));
    EXPECT_FALSE(facade()->getAdShowing());
    EXPECT_FALSE(interstitials()->isShowing());
    EXPECT_EQ(ad::AdGlobalData::getInstance()->getLastInterstitialShowTime(), fenmo2d::Clock::nowMs());
    // Every pool loads again: the shown unit is asked for a new ad.
    EXPECT_GT(javaCount("preload"), preloadsBefore);
    // The page stays the last one shown.
    EXPECT_EQ(interstitials()->getCurrentShowingPageName(), "Before");

    // A repeated report changes nothing; the completion never runs twice.
    unit("int_admob")->sdkCallbackOnAdClosed();
    EXPECT_EQ(done.runs[0], 1);
}

// Each refusal runs the caller's completion at once and shows nothing.
TEST_F(InterstitialTest, ARefusedShowCompletesAtOnce)
{
    struct Case
    {
        const char* what;
        std::function<void()> setup;
        const char* page;
    };
    const std::vector<Case> cases = {
        {"unknown page", [] { load("int_admob"); }, "Nowhere"},
        {"disabled page",
         [] {
             load("int_admob");
             interstitials()->disableAdPage("Before");
         },
         "Before"},
        {"checks fail (level 50)", [] { load("int_admob"); }, "LuckOut"},
        {"gap of 5 s after the last close", [this] {
             load("int_admob");
             ad::AdGlobalData::getInstance()->updateLastInstersitialAdShowTime();
             step(4);
         },
         "Before"},
        {"the facade says an ad is on screen (a house-ad layer)",
         [] {
             load("int_admob");
             facade()->setAdShowing(true);
         },
         "Before"},
        {"nothing loaded", [] {}, "Before"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ad::AdUtils::destroyInstance();
        ad::AdAdapterFactory::destroyInstance();
        ad::AdBidderFactory::destroyInstance();
        ad::AdGlobalData::destroyInstance();
        fenmo2d::JniHelper::clearCallLog();
        configure();
        delegate.calls.clear();
        ad_test::Completions completions;
        c.setup();
        const bool facadeFlag = facade()->getAdShowing();
        interstitials()->show(c.page, completions.make());
        EXPECT_EQ(completions.runs[0], 1);
        EXPECT_EQ(javaCount("show("), 0);
        EXPECT_FALSE(interstitials()->isShowing());
        EXPECT_EQ(facade()->getAdShowing(), facadeFlag);
        EXPECT_TRUE(delegate.calls.empty());
        step(ad::AdUtilsInterstitial::kShowReportTimeoutSeconds);
        EXPECT_EQ(completions.runs[0], 1);
    }
}

TEST_F(InterstitialTest, NothingReadyOnAnAcceptedPageLoadsEveryPoolAgain)
{
    ASSERT_FALSE(interstitials()->isReady("Before"));
    interstitials()->show("Before", done.make());
    EXPECT_EQ(done.runs[0], 1);
    EXPECT_GE(javaCount("preload(Ljava/lang/String;)V(\"int_admob\")"), 1);
    EXPECT_GE(javaCount("preload(Ljava/lang/String;)V(\"int_unity\")"), 1);
    // The page was accepted: it is the page last shown.
    EXPECT_EQ(interstitials()->getCurrentShowingPageName(), "Before");
}

// A second show while an ad is on screen completes at once and leaves the first show's completion in place.
TEST_F(InterstitialTest, ASecondShowWhileShowingKeepsTheFirstCompletion)
{
    load("int_admob");
    interstitials()->show("Before", done.make());
    unit("int_admob")->sdkCallbackOnAdShow();
    interstitials()->show("Before", done.make());
    EXPECT_EQ(done.runs, (std::vector<int>{0, 1}));
    EXPECT_EQ(javaCount("show("), 1);
    unit("int_admob")->sdkCallbackOnAdClosed();
    EXPECT_EQ(done.runs, (std::vector<int>{1, 1}));
}

TEST_F(InterstitialTest, AnAdThatNeverReportsBackFailsAfterItsTimeOut)
{
    load("int_admob");
    interstitials()->show("Before", done.make());
    step(ad::AdUtilsInterstitial::kShowReportTimeoutSeconds - 1);
    EXPECT_EQ(done.runs[0], 0);
    EXPECT_TRUE(facade()->getAdShowing());
    step(1);
    EXPECT_EQ(done.runs[0], 1);
    EXPECT_FALSE(facade()->getAdShowing());
    EXPECT_FALSE(interstitials()->isShowing());
    EXPECT_TRUE(delegate.calls.empty());

    // The next show is not blocked; a late close of the silent ad does not complete it.
    load("int_unity");
    interstitials()->show("Before", done.make());
    EXPECT_EQ(javaCount("show("), 2);
    unit("int_admob")->sdkCallbackOnAdClosed();
    EXPECT_EQ(done.runs, (std::vector<int>{1, 1}));
    // An ad that reported its show is waited for however long it stays.
    load("int_admob");
    step(6);
    interstitials()->show("Before", done.make());
    unit("int_admob")->sdkCallbackOnAdShow();
    step(120);
    EXPECT_EQ(done.runs[2], 0);
    unit("int_admob")->sdkCallbackOnAdClosed();
    EXPECT_EQ(done.runs[2], 1);
}

// A click counts; it is a valid click when the player stays away more than 4 s before closing.
TEST_F(InterstitialTest, ClickThenCloseAfterThreeOrFiveSeconds)
{
    struct Case
    {
        int secondsAway;
        int validClicks;
    };
    TamblinFile* file = TamblinFile::getInstance();
    TamblinUserData::getInstance()->setCurLevel(7);
    for (const Case& c : {Case{3, 0}, Case{5, 1}}) {
        SCOPED_TRACE(c.secondsAway);
        const int clicks = file->getTotalInterstitialAdClickNum();
        const int admobClicks = file->getTotalInterstitialAdClickNum_admob();
        const int valid = file->getTotalInterstitialAdValidClickNum();
        const int admobValid = file->getTotalInterstitialAdValidClickNum_admob();
        const int levelClicks = file->getLevelAdClick(7);
        links.calls.clear();
        step(6); // past the show gap
        load("int_admob");
        interstitials()->show("Before", done.make());
        unit("int_admob")->sdkCallbackOnAdShow();
        unit("int_admob")->sdkCallbackOnAdClicked();
        step(c.secondsAway);
        unit("int_admob")->sdkCallbackOnAdClosed();
        EXPECT_EQ(file->getTotalInterstitialAdClickNum(), clicks + 1);
        EXPECT_EQ(file->getTotalInterstitialAdClickNum_admob(), admobClicks + 1);
        EXPECT_EQ(file->getTotalInterstitialAdValidClickNum(), valid + c.validClicks);
        EXPECT_EQ(file->getTotalInterstitialAdValidClickNum_admob(), admobValid + c.validClicks);
        EXPECT_EQ(file->getLevelAdClick(7), levelClicks + 1);
        EXPECT_EQ(callsOf("clickPlacement"), Calls{"clickPlacement Before"});
        EXPECT_EQ(done.runs.back(), 1);
    }
    // The Facebook counters saw nothing.
    EXPECT_EQ(file->getTotalInterstitialAdClickNum_facebook(), 0);
}

TEST_F(InterstitialTest, AHouseAdShowIsReportedAsAHouseAdDisplay)
{
    links.houseAdHas = true;
    unit("115")->preload();
    ASSERT_TRUE(interstitials()->isReady("House"));
    interstitials()->show("House", done.make());
    EXPECT_EQ(callsOf("houseAdOpenInterstitial"), Calls{"houseAdOpenInterstitial 115"});
    EXPECT_TRUE(ad::AdConditionGameResume::shared()->isHouseAdLayerShowing());
    unit("115")->sdkCallbackOnAdShow();
    EXPECT_EQ(callsOf("userHasDisplayPlacement"), Calls{"userHasDisplayPlacement House house 115"});
    unit("115")->sdkCallbackOnAdClosed();
    EXPECT_FALSE(ad::AdConditionGameResume::shared()->isHouseAdLayerShowing());
    EXPECT_EQ(done.runs[0], 1);

    // With house ads switched off the show fails at once, completing once.
    step(6);
    links.houseAdHas = true;
    unit("115")->preload();
    facade()->setTamblinAdActivate(false);
    interstitials()->show("House", done.make());
    EXPECT_EQ(done.runs[1], 1);
    EXPECT_FALSE(interstitials()->isShowing());
}

TEST_F(InterstitialTest, AnAppOpenAdHidesTheBannerUntilItCloses)
{
    load("int_open");
    facade()->setAppOpenAdsShowing(true);
    interstitials()->show("Open", done.make());
    EXPECT_EQ(javaCount(shown("int_open")), 1);
    EXPECT_FALSE(banner()->isSdkVisible());
    unit("int_open")->sdkCallbackOnAdShow();
    unit("int_open")->sdkCallbackOnAdClosed();
    EXPECT_TRUE(banner()->isSdkVisible());
    EXPECT_FALSE(facade()->isAppOpenAdsShowing());
    EXPECT_EQ(done.runs[0], 1);
}

} // namespace

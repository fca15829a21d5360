// The rewarded-video controller over the facade: readiness and its preload,
// the report sequences and which callbacks they run, refusals, the silent
// video, and clicks. Each show's close runs exactly once.
#include "TamblinClass/Tool/TamblinUserData.h"
#include "ad_controllers_fixture.h"

namespace {

using ad_test::ControllersTest;
using Calls = std::vector<std::string>;

class VideoTest : public ControllersTest
{
  protected:
    void SetUp() override
    {
        ControllersTest::SetUp();
        configure();
    }
    // A show whose callbacks note "reward" and "close" in order.
    void showVideo(const std::string& page)
    {
        videos()->showVideo(
            page, [this] { events.push_back("reward"); }, [this] { events.push_back("close"); });
    }
    std::vector<std::string> events;
};

TEST_F(VideoTest, HasVideoLoadsAgainWhenNothingIsReady)
{
    fenmo2d::JniHelper::clearCallLog();
    // An unknown page has none, and every pool starts loading.
    EXPECT_FALSE(videos()->hasVideo("Nowhere"));
    EXPECT_EQ(javaCount("preload(Ljava/lang/String;)V(\"rv_admob\")"), 1);
    EXPECT_EQ(javaCount("preload(Ljava/lang/String;)V(\"rv_unity\")"), 1);
    step(60); // those loads time out
    fenmo2d::JniHelper::clearCallLog();
    EXPECT_FALSE(videos()->hasVideo("LevelFail"));
    EXPECT_EQ(javaCount("preload(Ljava/lang/String;)V(\"rv_admob\")"), 1);
    load("rv_unity");
    fenmo2d::JniHelper::clearCallLog();
    EXPECT_TRUE(videos()->hasVideo("LevelFail"));
    EXPECT_EQ(javaCount("preload"), 0);
}

// The Java layer's reports after an accepted show, and what each sequence runs.
TEST_F(VideoTest, ReportSequences)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> reports; // of the shown unit
        Calls events;
        Calls game;
    };
    const std::vector<Case> cases = {
        {"reward then close", {"shown", "reward", "close"}, {"reward", "close"}, {"open", "close"}},
        {"close only", {"shown", "close"}, {"close"}, {"open", "close"}},
        {"a close repeated", {"shown", "reward", "close", "close"}, {"reward", "close"}, {"open", "close", "close"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        delegate.calls.clear();
        load("rv_admob");
        showVideo("LevelFail");
        EXPECT_TRUE(facade()->getAdShowingVideo());
        EXPECT_TRUE(events.empty());
        ad::AdAdapter* shownUnit = unit("rv_admob");
        for (const std::string& r : c.reports) {
            if (r == "shown") shownUnit->sdkCallbackOnAdShow();
            if (r == "reward") {
                shownUnit->sdkCallbackOnAdVideoAdRewardGot();
                // Both on-screen flags are down once the reward came.
                EXPECT_FALSE(facade()->getAdShowingVideo());
                EXPECT_FALSE(videos()->isShowing());
            }
            if (r == "close") shownUnit->sdkCallbackOnAdClosed();
        }
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(delegate.calls, c.game);
        EXPECT_FALSE(facade()->getAdShowingVideo());
        EXPECT_EQ(videos()->getCurrentShowingPageName(), "LevelFail");
    }
    EXPECT_EQ(callsOf("shouldDisplayPlacement").size(), 3u);
    EXPECT_EQ(callsOf("analyticsAdShouldShow").front(), "analyticsAdShouldShow 3 LevelFail 0");
    EXPECT_EQ(callsOf("userHasDisplayPlacement").front(), "userHasDisplayPlacement LevelFail network rv_admob");
}

// Refused or without a video: only the caller's close runs, at once; the game hears nothing.
TEST_F(VideoTest, RefusalsRunOnlyTheCallersClose)
{
    struct Case
    {
        const char* what;
        const char* page;
        bool loaded;
    };
    for (const Case& c : {Case{"checks fail (level 50)", "Gated", true}, Case{"unknown page", "Nowhere", true},
                          Case{"no video ready", "LevelFail", false}}) {
        SCOPED_TRACE(c.what);
        ad::AdUtils::destroyInstance();
        ad::AdAdapterFactory::destroyInstance();
        fenmo2d::JniHelper::clearCallLog();
        configure();
        if (c.loaded) load("rv_admob");
        events.clear();
        delegate.calls.clear();
        showVideo(c.page);
        EXPECT_EQ(events, Calls{"close"});
        EXPECT_TRUE(delegate.calls.empty());
        EXPECT_FALSE(videos()->isShowing());
        EXPECT_FALSE(facade()->getAdShowingVideo());
        EXPECT_EQ(javaCount("show("), 0);
        // A late reward of any unit gives nothing.
        unit("rv_admob")->sdkCallbackOnAdVideoAdRewardGot();
        EXPECT_EQ(events, Calls{"close"});
    }
}

TEST_F(VideoTest, AShowWhileAVideoIsOnScreenClosesAtOnce)
{
    load("rv_admob");
    showVideo("LevelFail");
    unit("rv_admob")->sdkCallbackOnAdShow();
    ad_test::Completions second;
    std::function<void()> reward = second.make();
    std::function<void()> close = second.make();
    videos()->showVideo("LevelFail", reward, close);
    EXPECT_EQ(second.runs, (std::vector<int>{0, 1}));
    EXPECT_EQ(javaCount("show("), 1);
    unit("rv_admob")->sdkCallbackOnAdVideoAdRewardGot();
    unit("rv_admob")->sdkCallbackOnAdClosed();
    EXPECT_EQ(events, (Calls{"reward", "close"}));
    EXPECT_EQ(second.runs, (std::vector<int>{0, 1}));
}

TEST_F(VideoTest, AVideoThatNeverReportsClosesAfterItsTimeOutAndMayStillReward)
{
    load("rv_admob");
    showVideo("LevelFail");
    step(ad::AdUtilsVideo::kShowReportTimeoutSeconds - 1);
    EXPECT_TRUE(events.empty());
    step(1);
    EXPECT_EQ(events, Calls{"close"});
    EXPECT_FALSE(videos()->isShowing());
    // It comes late and runs to its end: the reward, and no second close.
    unit("rv_admob")->sdkCallbackOnAdShow();
    unit("rv_admob")->sdkCallbackOnAdVideoAdRewardGot();
    unit("rv_admob")->sdkCallbackOnAdClosed();
    EXPECT_EQ(events, (Calls{"close", "reward"}));
}

TEST_F(VideoTest, AClickFiveSecondsBeforeTheCloseIsAValidClick)
{
    TamblinFile* file = TamblinFile::getInstance();
    TamblinUserData::getInstance()->setCurLevel(4);
    load("rv_admob");
    showVideo("LevelFail");
    unit("rv_admob")->sdkCallbackOnAdShow();
    unit("rv_admob")->sdkCallbackOnAdClicked();
    step(5);
    unit("rv_admob")->sdkCallbackOnAdVideoAdRewardGot();
    unit("rv_admob")->sdkCallbackOnAdClosed();
    EXPECT_EQ(file->getTotalInterstitialAdValidClickNum(), 1);
    EXPECT_EQ(file->getTotalInterstitialAdValidClickNum_admob(), 0);
    // A video click is no interstitial click; it counts for the level.
    EXPECT_EQ(file->getTotalInterstitialAdClickNum(), 0);
    EXPECT_EQ(file->getLevelAdClick(4), 1);
    EXPECT_EQ(callsOf("clickPlacement"), Calls{"clickPlacement LevelFail"});

    // A click 3 s before the close is not valid.
    load("rv_admob");
    showVideo("LevelFail");
    unit("rv_admob")->sdkCallbackOnAdShow();
    unit("rv_admob")->sdkCallbackOnAdClicked();
    step(3);
    unit("rv_admob")->sdkCallbackOnAdClosed();
    EXPECT_EQ(file->getTotalInterstitialAdValidClickNum(), 1);
}

} // namespace

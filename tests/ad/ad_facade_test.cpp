// The ad facade: the resume interstitial's rules, the "global" values read
// from the configuration, and isUseAdSdk switching the whole mediation off.
#include <fstream>

#include "TamblinClass/Tool/TamblinAppConfig.h"
#include "TamblinClass/Tool/TamblinServerConfig.h"
#include "ad/AdGlobalData.h"
#include "ad/AdPage.h"
#include "ad_controllers_fixture.h"

namespace {

using ad_test::ControllersTest;
using Calls = std::vector<std::string>;

class FacadeTest : public ControllersTest
{
  protected:
    void TearDown() override
    {
        // The app configuration is a singleton, and one test here writes its own app.txt. Dropped
        // after each test, the instance can't carry that test's isUseAdSdk into the next.
        TamblinAppConfig::destroyInstance();
        ControllersTest::TearDown();
    }
};

// From the app's return on: what the resume step does, with a custom resume noting its page.
TEST_F(FacadeTest, ResumeRules)
{
    struct Case
    {
        const char* what;
        // Runs after onPause where the row has a pause, so an ad's mark is set with the app
        // already in the background.
        std::function<void()> before; // before the return to the foreground
        bool pause;                   // the app went to the background
        Calls resumed;                // the custom resume's pages, 0.3 s after the return
        const char* logLine;
    };
    ad::AdConditionGameResume* condition = ad::AdConditionGameResume::shared();
    // The rows share one facade and one condition, so their order matters: the fourth sets nothing
    // itself and proves that the return in the third ended the ad's mark.
    const std::vector<Case> cases = {
        {"no pause came", [] {}, false, {}, "后台返回不生效，没有onPause"},
        {"the player's own pause", [] {}, true, {"OnResume"}, nullptr},
        {"a pause caused by an ad", [condition] { condition->resumeBySdk(); }, true, {}, nullptr},
        {"the next pause is the player's again", [] {}, true, {"OnResume"}, nullptr},
        {"a house-ad layer on screen", [condition] { condition->setHouseAdLayerShowing(true); }, true, {},
         nullptr},
    };
    Calls pages;
    facade()->setOnResumePage("OnResume");
    facade()->setCustomOnResume([&pages](std::string& page) { pages.push_back(page); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pages.clear();
        lines.clear();
        condition->setHouseAdLayerShowing(false);
        if (c.pause) facade()->onPause();
        c.before();
        // Both flags go up first, so finding them down afterwards is the work of onResume.
        facade()->setAdShowing(true);
        facade()->setAdShowingVideo(true);
        facade()->onResume();
        // Every foreground takes an ad that was on screen as gone.
        EXPECT_FALSE(facade()->getAdShowing());
        EXPECT_FALSE(facade()->getAdShowingVideo());
        // 0.29 s and then 0.31 s in all stand on either side of the 0.3 s delay: nothing may have
        // run at the first, and the row's result must be there at the second.
        step(0.29);
        EXPECT_TRUE(pages.empty());
        step(0.02);
        EXPECT_EQ(pages, c.resumed);
        if (c.logLine) {
            EXPECT_TRUE(contains(c.logLine));
        }
        // The return made the next trip the player's own.
        EXPECT_TRUE(condition->isUserPause());
    }
}

// Without a custom resume the facade shows the page's own interstitial after the same delay. The
// page has the one pool admob, so int_admob is the unit Java must be asked to show.
TEST_F(FacadeTest, TheResumeAdIsTheResumePagesInterstitial)
{
    // Must come before load, which asserts that the unit exists.
    configure();
    load("int_admob");
    facade()->setOnResumePage("OnResume");
    facade()->onPause();
    facade()->onResume();
    EXPECT_TRUE(facade()->isResumeAdPending());
    step(0.3);
    EXPECT_EQ(javaCount("show(Ljava/lang/String;)V(\"int_admob\")"), 1);
    EXPECT_EQ(interstitials()->getCurrentShowingPageName(), "OnResume");
    // The resume ad has an empty completion; its close reaches the game.
    unit("int_admob")->sdkCallbackOnAdShow();
    unit("int_admob")->sdkCallbackOnAdClosed();
    EXPECT_EQ(delegate.calls, (Calls{"open", "close"}));
}

// bci has a floor of 30: 10 and 29 become 30, while 70 and 120 stay. A member of the wrong type
// reads as 0 without a log line, so "x" gives 0 and "y" ends at the floor. A missing showGap or
// bci falls back to 5 or 50 and is logged; a missing request_time_out gives 45 silently.
TEST_F(FacadeTest, GlobalValues)
{
    struct Case
    {
        const char* global;
        int showGap;
        int bannerCheckInterval;
        int requestTimeOut;
        bool logged; // a required member is missing
    };
    const std::vector<Case> cases = {
        {R"({"showGap": 7, "bci": 10})", 7, 30, 45, false},
        {R"({"showGap": 7, "bci": 29, "request_time_out": 20})", 7, 30, 20, false},
        {R"({"showGap": 0, "bci": 30})", 0, 30, 45, false},
        {R"({"showGap": 60, "bci": 120})", 60, 120, 45, false},
        {R"({"showGap": "x", "bci": "y"})", 0, 30, 45, false},
        {R"({"bci": 70})", 5, 70, 45, true},
        {R"({})", 5, 50, 45, true},
        {R"([1])", 5, 50, 45, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.global);
        // A fresh facade for each row, so that the {} row is judged by the defaults and not by the
        // 70 read in the row before it.
        ad::AdUtils::destroyInstance();
        lines.clear();
        configure(std::string(R"({"global": )") + c.global + "}");
        EXPECT_EQ(facade()->getShowGap(), c.showGap);
        EXPECT_EQ(facade()->getBannerCheckInterval(), c.bannerCheckInterval);
        EXPECT_EQ(banner()->getBannerRefreshTime(), c.bannerCheckInterval);
        EXPECT_EQ(facade()->getRequestTimeOut(), c.requestTimeOut);
        EXPECT_EQ(contains("\"global\" lacks"), c.logged);
    }
}

TEST_F(FacadeTest, TheGlobalShowGapIsThePageGapWithoutItsOwn)
{
    configure(R"({"global": {"showGap": 20, "bci": 50},
      "interstitials": {"pools": {"admob": {"int_admob": 5}},
        "pools_load_strategy": {"admob": {"root": "int_admob", "strategy": {"int_admob": {"platform": "admob"}}}},
        "pages": {"Before": {"ctrl": {}, "pools": ["admob"]}}}})");
    load("int_admob");
    // Starts the gap now without showing an ad. With a gap of 20 the page is blocked at 19 s and
    // open at 20 s, so reaching the limit is enough.
    ad::AdGlobalData::getInstance()->updateLastInstersitialAdShowTime();
    ad::AdPage* page = interstitials()->getRegistry()->getPage("Before");
    step(19);
    EXPECT_FALSE(page->isCheckChainOK());
    step(1);
    EXPECT_TRUE(page->isCheckChainOK());
}

// A part the configuration lacks is logged and left out; the rest still reads and the program goes on.
TEST_F(FacadeTest, MissingPartsOfTheConfiguration)
{
    configure(R"({"global": {"showGap": 5, "bci": 50},
      "videos": {"pools": {"admob": {"rv_admob": 5}},
        "pools_load_strategy": {"admob": {"root": "rv_admob", "strategy": {"rv_admob": {"platform": "admob"}}}},
        "pages": {"LevelFail": {"ctrl": {}, "pools": ["admob"]}}}})");
    EXPECT_TRUE(contains("\"platform_ids\" is missing"));
    EXPECT_TRUE(contains("section \"interstitials\" is not an object"));
    EXPECT_TRUE(contains("section \"banners\" is not an object"));
    load("rv_admob");
    EXPECT_TRUE(videos()->hasVideo("LevelFail"));
    // The page belongs to the absent section, yet the completion runs without a step of the clock,
    // so a caller waiting for it isn't left hanging.
    interstitials()->show("Before", done.make());
    EXPECT_EQ(done.runs[0], 1);

    ad::AdUtils::destroyInstance();
    lines.clear();
    facade()->initWithAdObject(json11::Json("not an object"));
    EXPECT_TRUE(contains("has no \"ad\" object"));
}

// The entry without "extra" goes to the two-argument Java method, the one with "extra" to the
// three-argument one.
TEST_F(FacadeTest, TheNetworksAreInitialisedFromPlatformIds)
{
    configure();
    EXPECT_EQ(javaCount("initPlatformAdpters(ILjava/lang/String;)V(1, \"app-admob\")"), 1);
    EXPECT_EQ(javaCount("initPlatformAdpters(ILjava/lang/String;Ljava/lang/String;)V(4, \"app-iron\", "
                        "\"interstitial\")"),
              1);
}

// init() reads the server configuration, unless the app configuration turns the ad SDK off.
TEST_F(FacadeTest, IsUseAdSdkSwitchesTheMediation)
{
    // An ofstream makes no directories, so the folder must exist before the loop writes app.txt.
    std::filesystem::create_directories(dir + "pkg/assets");
    fenmo2d::FileUtils::getInstance()->setPackageBaseDir(dir + "pkg/");
    TamblinServerConfig::Hooks hooks;
    const std::string config = std::string(R"({"ad": )") + ad_test::kAdObject + R"(, "parameters": "{}"})";
    hooks.getServerConfig = [config] { return config; };
    TamblinServerConfig::setHooks(hooks);
    // The server configuration is the same in both rounds; only app.txt differs. The singletons
    // and the call log are reset so that the second round's counts owe nothing to the first.
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        ad::AdUtils::destroyInstance();
        ad::AdAdapterFactory::destroyInstance();
        TamblinAppConfig::destroyInstance();
        fenmo2d::JniHelper::clearCallLog();
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before init runs.
        std::ofstream(dir + "pkg/assets/app.txt") << "[ad]\nisUseAdSdk = " << (on ? "true" : "false") << "\n";
        facade()->init();
        // The counts are those of kAdObject: six interstitial pages, two video pages and one
        // banner page. Its two platform_ids entries give the two initialisations.
        EXPECT_EQ(interstitials()->getRegistry()->getPages().size(), on ? 6u : 0u);
        EXPECT_EQ(videos()->getRegistry()->getPages().size(), on ? 2u : 0u);
        EXPECT_EQ(banner()->getRegistry()->getPages().size(), on ? 1u : 0u);
        EXPECT_EQ(javaCount("initPlatformAdpters"), on ? 2 : 0);
        step(ad::AdPreloader::kFirstPreloadSeconds);
        EXPECT_EQ(javaCount("preload") > 0, on);
        if (!on) {
            // Every page is unknown: nothing is ready, a show completes at once.
            EXPECT_FALSE(interstitials()->isReady("Before"));
            EXPECT_FALSE(videos()->hasVideo("LevelFail"));
            interstitials()->show("Before", done.make());
            EXPECT_EQ(done.runs.back(), 1);
        }
    }
}

} // namespace

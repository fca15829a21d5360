// The banner adapter's own state beside the adapter state, its readiness and
// its request timeout; the house-ad adapter, answered within the call by the
// house-ad controller.
#include "ad/AdAdapterBanner.h"
#include "TamblinClass/TamblinAd/TamblinAdController.h"
#include "TamblinClass/TamblinAd/layer/OrvAdLayerController.h"
#include "ad/AdAdapterTamblin.h"
#include "ad_fixture.h"

namespace {

using ad::AdAdapterBanner;
using ad::AdAdapterTamblin;
using ad_test::AdTest;
using ad_test::RecordingListener;

// Puts banner adapters and the house-ad adapter through their lives by calling the SDK callbacks
// by hand, then compares state, readiness, Java calls and what the listener heard. The banner
// cases install the Java layer first and read its call log; the house-ad cases get their answers
// from the fixture's link hooks, except the last, which clears the hooks and lets the controllers
// answer. Expiry and timeouts depend on the fixture's clock, which the tests move themselves.
class BannerTest : public AdTest
{
  protected:
    void SetUp() override
    {
        AdTest::SetUp();
        installJavaAdLayer();
    }
    // An ASSERT cannot stand in a function that returns a value, so a unit of another adapter
    // class is reported here with its key and the null still reaches the caller.
    AdAdapterBanner* banner(ad::AdType type, const std::string& key)
    {
        auto* b = dynamic_cast<AdAdapterBanner*>(adapter(type, key));
        EXPECT_NE(b, nullptr) << key;
        return b;
    }
};

TEST_F(BannerTest, TheFactoryMakesABannerAdapterForEveryBannerTypeButCriteo)
{
    for (ad::AdType t : {ad::AdType_Banner_Admob, ad::AdType_Banner_Facebook, ad::AdType_Banner_Facebook_Bid,
                         ad::AdType_Banner_Smaato, ad::AdType_Banner_Applovin, ad::AdType_Banner_Pangle,
                         ad::AdType_Banner_Pangle_Bid})
        EXPECT_NE(dynamic_cast<AdAdapterBanner*>(adapter(t, "b" + std::to_string(t))), nullptr) << t;
    ad::AdAdapter* criteo = adapter(ad::AdType_Banner_Criteo_Bid, "criteo");
    EXPECT_EQ(dynamic_cast<AdAdapterBanner*>(criteo), nullptr);
    EXPECT_NE(dynamic_cast<AdAdapterTamblin*>(adapter(ad::AdType_Native_Tamblin, "115", "tamblin")), nullptr);
}

TEST_F(BannerTest, ReadinessOfABanner)
{
    struct Case
    {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing. It
        // runs after the unit has loaded, so each row starts from Loaded.
        void (*act)(AdAdapterBanner*);
        bool ready;
        const char* bannerState;
    };
    // In this table Loaded and ShowPause count as ready, and Show, Error and Loading do not: a
    // paused banner can be put up again, while one on screen is used up until it is paused.
    const Case cases[] = {
        {"loaded", [](AdAdapterBanner*) {}, true, "Loaded"},
        {"shown", [](AdAdapterBanner* b) { b->showBanner(nullptr); }, false, "Show"},
        {"shown then paused",
         [](AdAdapterBanner* b) {
             b->showBanner(nullptr);
             b->pauseBanner();
         },
         true, "ShowPause"},
        {"paused then resumed",
         [](AdAdapterBanner* b) {
             b->showBanner(nullptr);
             b->pauseBanner();
             b->resumeBanner();
         },
         false, "Show"},
        {"load error", [](AdAdapterBanner* b) { b->sdkCallbackOnAdLoadError(false, "x"); }, false, "Error"},
        {"loading again", [](AdAdapterBanner* b) { b->sdkCallbackOnAdStartLoading(); }, false, "Loading"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each row takes a new key, because the row begins by expecting the Inited state of an
        // adapter that has done nothing yet.
        AdAdapterBanner* b = banner(ad::AdType_Banner_Admob, "ban" + std::to_string(n++));
        EXPECT_EQ(b->getStateString(), "Inited");
        b->sdkCallbackOnAdStartLoading();
        EXPECT_EQ(b->getStateString(), "Loading");
        b->sdkCallbackOnAdLoaded();
        c.act(b);
        EXPECT_EQ(b->isReady(), c.ready) << c.name;
        EXPECT_EQ(b->getStateString(), c.bannerState) << c.name;
    }
}

TEST_F(BannerTest, APausedBannerExpiresTwentyMinutesAfterItsLoad)
{
    // The wall clock is set before the load, since the age of the ad is counted from the time of
    // the load and not from the show or the pause.
    wall = 1700000040.0;
    AdAdapterBanner* b = banner(ad::AdType_Banner_Admob, "ban");
    b->sdkCallbackOnAdLoaded();
    b->showBanner(nullptr);
    b->pauseBanner();
    // 19 * 60 + 59 is 1199 s, still ready; one second more makes 1200 s and the banner is expired,
    // so the limit itself no longer counts as ready.
    wall += 19 * 60 + 59;
    EXPECT_TRUE(b->isReady());
    wall += 1;
    EXPECT_FALSE(b->isReady());
    // Expiry shows only in the answer of isReady: the logged banner state is still ShowPause.
    EXPECT_TRUE(contains("AdAdapter[banner]::isReady ban state = ShowPause"));
}

TEST_F(BannerTest, TheGatedBannerTypesNeedCountryAndEcpmToBeReady)
{
    AdAdapterBanner* smaato = banner(ad::AdType_Banner_Smaato, "smaato");
    smaato->sdkCallbackOnAdLoaded();
    links.ecpm["smaato"] = 1.f;
    // Loaded and priced at 1, the unit is still held back by the unknown country. The two changes
    // below come without a new load or callback, so both conditions are read at the time of each
    // isReady call.
    EXPECT_FALSE(smaato->isReady());
    links.countryKnown = true;
    EXPECT_TRUE(smaato->isReady());
    links.ecpm["smaato"] = 0.f;
    EXPECT_FALSE(smaato->isReady());
}

TEST_F(BannerTest, WhatTheBannerCallsOfTheJavaLayer)
{
    RecordingListener listener;
    AdAdapterBanner* b = banner(ad::AdType_Banner_Facebook, "fb_ban");
    // The log is cleared after the adapter is made, so that the exact list below holds only what
    // the following calls caused.
    fenmo2d::JniHelper::clearCallLog();
    b->preload();
    b->sdkCallbackOnAdLoaded();
    b->showBanner(&listener);
    b->pauseBanner();
    b->resumeBanner();
    b->visibleHide();
    // Six calls on the adapter leave five entries, as the load callback calls nothing in Java.
    // pauseBanner and visibleHide end in the same hideBanner call and differ only in what they do
    // to the banner state.
    EXPECT_EQ(javaCalls(), (std::vector<std::string>{"preload(Ljava/lang/String;)V(\"fb_ban\")",
                                                     "show(Ljava/lang/String;)V(\"fb_ban\")",
                                                     "hideBanner(Ljava/lang/String;)V(\"fb_ban\")",
                                                     "showBanner(Ljava/lang/String;)V(\"fb_ban\")",
                                                     "hideBanner(Ljava/lang/String;)V(\"fb_ban\")"}));
    EXPECT_EQ(b->getStateString(), "Show") << "visibility changes leave the banner state";
    b->sdkCallbackOnAdShow();
    EXPECT_EQ(listener.calls, std::vector<std::string>{"onBannerAdShown fb_ban"});
    // A later show replaces the listener, also by none.
    b->showBanner(nullptr);
    b->sdkCallbackOnAdShow();
    EXPECT_EQ(listener.calls.size(), 1u);
    // The placement is looked up at both show callbacks, also at the second one, where no listener
    // is left to hear it.
    EXPECT_EQ(links.count("hasDisplayPlacement fb_ban 401"), 2);
}

TEST_F(BannerTest, ABannerLoadWithoutAnAnswerTimesOut)
{
    // The plain preload arms the request timeout too, so the banner does not stay Loading for good.
    RecordingListener listener;
    AdAdapterBanner* b = banner(ad::AdType_Banner_Admob, "ban");
    // This first request is there to register the listener; the error ends it, so the plain
    // preload below starts a request of its own.
    b->preload(&listener);
    b->sdkCallbackOnAdLoadError(false, "first");
    listener.calls.clear();
    b->preload();
    EXPECT_EQ(b->getStateString(), "Loading");
    EXPECT_EQ(b->getPreloadListener(), &listener) << "the plain preload keeps the listener";
    // 44 s leave the request open and the next one ends it: the timeout is 45 s, counted from the
    // plain preload.
    step(44);
    EXPECT_EQ(b->getStateString(), "Loading");
    step(1);
    // getStateString gives the banner's own state and getState the adapter's, so both are checked:
    // a timeout has to move the two together.
    EXPECT_EQ(b->getStateString(), "Error");
    EXPECT_EQ(b->getState(), ad::LoadFailed);
    EXPECT_EQ(listener.calls, std::vector<std::string>{"onLoadTimeout ban"});
    // The listener form: the adapter state fails after 45 s, the listener hears the timeout.
    b->preload(&listener);
    step(45);
    EXPECT_EQ(listener.calls.back(), "onLoadTimeout ban");
    EXPECT_EQ(b->getState(), ad::LoadFailed);
}

class HouseAdTest : public AdTest
{
  protected:
    void TearDown() override
    {
        // Both controllers are singletons; without this, placements registered and layer data set
        // by one test would still be there in the next.
        OrvAdLayerController::destroyInstance();
        TamblinAdController::destroyInstance();
        AdTest::TearDown();
    }
    AdAdapterTamblin* house()
    {
        return dynamic_cast<AdAdapterTamblin*>(adapter(ad::AdType_Native_Tamblin, "115", "tamblin"));
    }
};

TEST_F(HouseAdTest, ALoadIsAnsweredWithinTheCall)
{
    RecordingListener listener;
    AdAdapterTamblin* a = house();
    ASSERT_NE(a, nullptr);
    struct Case
    {
        bool active;
        bool has;
        const char* answer;
        bool ready;
    };
    const Case cases[] = {
        {true, true, "onLoadSuccess 115", true},
        {true, false, "onLoadFail 115", false},
        {false, true, "onLoadFail 115", false},
    };
    // One adapter goes through the rows in order, so the second row also shows that a no fill ends
    // the readiness left by the first.
    for (const Case& c : cases) {
        links.houseAdsActive = c.active;
        links.houseAdHas = c.has;
        listener.calls.clear();
        links.calls.clear();
        a->preload(&listener);
        EXPECT_EQ(listener.calls, std::vector<std::string>{c.answer});
        EXPECT_EQ(a->isReady(), c.ready);
        // The answer has already come when preload returns. A timeout left armed would later
        // report a failure for a request that is over.
        EXPECT_FALSE(a->isRequestTimeoutArmed());
        // A switched-off house ad is logged with the same reason as one that has nothing to show,
        // so the log alone does not tell the two apart.
        EXPECT_EQ(links.count("logAdLoadFailed 115 false Tamblin No Fill"), c.ready ? 0 : 1);
        // A switched-off house ad does not even ask the controller.
        EXPECT_EQ(links.count("houseAdHasInterstitial 115"), c.active ? 1 : 0);
    }
}

TEST_F(HouseAdTest, TheShowsOfAHouseAd)
{
    RecordingListener listener;
    AdAdapterTamblin* a = house();
    links.houseAdHas = true;
    a->preload(&listener);
    a->show(&listener);
    EXPECT_FALSE(a->isReady()) << "a show uses the ad up";
    EXPECT_EQ(links.count("houseAdOpenInterstitial 115"), 1);
    EXPECT_EQ(links.count("markHouseAdShown"), 1);
    // The layer reports back through the adapter.
    a->sdkCallbackOnAdShow();
    // The hook stands in for the layer and opens nothing, so the test sends the shown and closed
    // callbacks itself.
    a->sdkCallbackOnAdClosed();
    EXPECT_EQ(listener.calls.back(), "onIntersitialAdClosed 115");

    // The switch is read again at the show, not only at the load, and the refusal reaches the
    // listener within the call.
    links.houseAdsActive = false;
    links.calls.clear();
    a->show(&listener);
    EXPECT_EQ(listener.calls.back(), "onIntersitialAdShowFailed Tamblin was set not to show");
    EXPECT_EQ(links.count("houseAdOpenInterstitial"), 0);
}

TEST_F(HouseAdTest, WithoutHooksTheHouseAdControllerRegistersAndAnswers)
{
    // The hooks have to go before the adapter is made, because its set-up is what registers the
    // placement with the controller.
    ad::AdLinks::setHooks({});
    RecordingListener listener;
    AdAdapterTamblin* a = house();
    ASSERT_NE(a, nullptr);
    // Set-up registered the key's placement with the controller.
    TamblinInterstitialAd* placement = TamblinAdController::getInstance()->getTamblinInterstitialAd("115");
    ASSERT_NE(placement, nullptr);
    EXPECT_EQ(placement->getAdPlacementId(), "115");
    // No house ad stored: a no fill, and a show opens nothing.
    a->preload(&listener);
    EXPECT_EQ(listener.calls, std::vector<std::string>{"onLoadFail 115"});
    a->show(&listener);
    // The reason differs from that of a switched-off house ad: here the show was allowed but no ad
    // was found.
    EXPECT_EQ(listener.calls.back(), "onIntersitialAdShowFailed Tamblin No Fill");
    EXPECT_TRUE(OrvAdLayerController::getInstance()->getResData().is_null());
}

} // namespace

// The ad adapter over a recording Java ad layer on a stepped clock: loads,
// the request timeout, expiry, the load gates and cool-down, shows and the
// reports each callback makes; the factory's type table and its registry.
#include "ad/AdAdapter.h"
#include "ad/AdAdapterFactory.h"
#include "ad_fixture.h"

namespace {

using ad::AdAdapter;
using ad::AdAdapterFactory;
using ad_test::AdTest;
using ad_test::RecordingListener;

// Fixture for the adapter tests. The tests set the clock in wall directly when only the time
// matters, and call step() when a timer has to fire on the way. They play the ad SDK themselves by
// calling the sdkCallback methods, then read the results from the recording listener, links and
// the Java call list.
class AdapterTest : public AdTest
{
  protected:
    void SetUp() override
    {
        AdTest::SetUp();
        installJavaAdLayer();
        // Start on a whole minute, so that minute arithmetic reads plainly.
        wall = 1700000040.0; // minute 28333334
    }
    // A load the Java layer answered.
    static void loaded(AdAdapter* a)
    {
        // Both callbacks run, in the order a real load gives them. No preload() is needed first,
        // so a test about showing can get a loaded ad without making a request.
        a->sdkCallbackOnAdStartLoading();
        a->sdkCallbackOnAdLoaded();
    }
};

// Expiry counts whole clock minutes, not elapsed seconds: the minute of the load is stored and
// compared with the current minute.
TEST_F(AdapterTest, ALoadedAdIsReadyForNineteenMinutesAndExpiresAtTwenty)
{
    AdAdapter* a = adapter(ad::AdType_Interstitial_Admob, "int_admob");
    EXPECT_EQ(a->getStateString(), "Inited");
    EXPECT_FALSE(a->isReady());
    a->preload();
    loaded(a);
    // The same truncation the adapter is expected to use: 1700000040 / 60 gives 28333334.
    const int m = static_cast<int>(static_cast<int64_t>(wall) / 60);
    EXPECT_EQ(a->getLoadedMinute(), m);
    struct Case
    {
        int minute;
        bool ready;
        const char* state;
    };
    const Case cases[] = {
        {m, true, "LoadSuccessed"},
        {m + 19, true, "LoadSuccessed"},
        {m + 20, false, "Expired"},
        {m + 24, false, "Expired"},
    };
    for (const Case& c : cases) {
        // The last second of the minute is the hardest moment for each row. At m + 19 the ad is 19
        // minutes 59 seconds old and still ready; one second later the minute is m + 20 and it has
        // expired.
        wall = c.minute * 60.0 + 59.0;
        EXPECT_EQ(a->isReady(), c.ready) << c.minute - m;
        EXPECT_EQ(a->getStateString(), c.state) << c.minute - m;
    }
    // A later start of a load does not make it ready; only a new load does.
    wall = (m + 25) * 60.0;
    // The old load is 25 minutes old here. Only the loaded callback stamps a new minute, m + 25,
    // so the ad is ready through m + 44 and expired at m + 45.
    a->sdkCallbackOnAdStartLoading();
    EXPECT_FALSE(a->isReady());
    a->sdkCallbackOnAdLoaded();
    EXPECT_TRUE(a->isReady());
    wall = (m + 44) * 60.0;
    EXPECT_TRUE(a->isReady());
    wall = (m + 45) * 60.0;
    EXPECT_FALSE(a->isReady());
}

// The limit is strict: with a failure at t, a load is still refused at t + 60 and allowed at t +
// 61. The last two rows are other networks, which may load again at once.
TEST_F(AdapterTest, AFacebookUnitMayLoadAgainOnlyMoreThanSixtySecondsAfterAFailure)
{
    struct Case
    {
        ad::AdType type;
        bool coolsDown;
    };
    const Case cases[] = {
        {ad::AdType_Interstitial_Facebook, true}, {ad::AdType_Interstitial_Facebook_Bid, true},
        {ad::AdType_Video_Facebook, true},        {ad::AdType_Video_Facebook_Bid, true},
        {ad::AdType_Banner_Facebook, true},       {ad::AdType_Banner_Facebook_Bid, true},
        {ad::AdType_Interstitial_Admob, false},   {ad::AdType_Video_Unity, false},
    };
    for (const Case& c : cases) {
        // The type number makes the key unique, so no failure time carries over from the row
        // before. It also gives the unit_101 looked for in the log below, 101 being the Facebook
        // interstitial.
        AdAdapter* a = adapter(c.type, "unit_" + std::to_string(c.type));
        EXPECT_TRUE(a->isCanLoad()) << c.type;
        const double t = wall;
        a->sdkCallbackOnAdLoadError(false, "no network");
        // The failure time is kept in whole seconds, hence the cast.
        EXPECT_EQ(a->getLastFailTime(), static_cast<int>(t));
        wall = t + 60;
        EXPECT_EQ(a->isCanLoad(), !c.coolsDown) << c.type;
        wall = t + 61;
        EXPECT_TRUE(a->isCanLoad()) << c.type;
        // The clock goes back so that each row starts from the same time.
        wall = t;
    }
    // Written by the refused check at t + 60 on the first row.
    EXPECT_TRUE(contains("Facebook失败冷却未完成：unit_101 [60 --> 60]"));
}

// No error callback arrives here. The request timeout alone, 45 seconds after preload(), marks the
// load failed and records the failure time, so the cool-down runs from the timeout and not from
// the request.
TEST_F(AdapterTest, TheRequestTimeoutStartsTheCoolDownToo)
{
    AdAdapter* a = adapter(ad::AdType_Interstitial_Facebook, "fb_int", "facebook");
    a->preload();
    step(45);
    EXPECT_EQ(a->getStateString(), "LoadFailed");
    const double timedOutAt = wall;
    EXPECT_EQ(a->getLastFailTime(), static_cast<int>(timedOutAt));
    step(60);
    EXPECT_FALSE(a->isCanLoad());
    step(1);
    EXPECT_TRUE(a->isCanLoad());
}

// Both conditions must hold for a gated type: a known country with an eCPM of 0 is refused, and so
// is an eCPM of 3 without the country. Any amount above zero is enough, as the 0.01 row shows.
TEST_F(AdapterTest, TheGatedNetworksNeedTheCountryAndAPositiveEcpm)
{
    struct Case
    {
        ad::AdType type;
        bool country;
        float ecpm;
        bool canLoad;
    };
    const Case cases[] = {
        {ad::AdType_Banner_Smaato, false, 3.f, false},
        {ad::AdType_Banner_Smaato, true, 0.f, false},
        {ad::AdType_Banner_Smaato, true, 0.01f, true},
        {ad::AdType_Interstitial_Pangel, false, 1.f, false},
        {ad::AdType_Interstitial_Pangel, true, 1.f, true},
        {ad::AdType_Video_Pangle, true, 0.f, false},
        {ad::AdType_Banner_Pangle, false, 1.f, false},
        {ad::AdType_Banner_Pangle, true, 2.f, true},
        // The bidding Pangle types and the others are not gated.
        {ad::AdType_Interstitial_Pangel_Bid, false, 0.f, true},
        {ad::AdType_Video_Pangle_Bid, false, 0.f, true},
        {ad::AdType_Banner_Pangle_Bid, false, 0.f, true},
        {ad::AdType_Banner_Admob, false, 0.f, true},
    };
    for (const Case& c : cases) {
        // The key spells out the row, so each row has its own eCPM entry and log line. Type 405
        // without the country at 3.0 becomes gate_405300; with the country at 0.01 it becomes
        // gate_405_c1.
        const std::string key = "gate_" + std::to_string(c.type) + (c.country ? "_c" : "") +
                                std::to_string(static_cast<int>(c.ecpm * 100));
        // The country flag is shared by all adapters, so it has to be set again before each check.
        links.countryKnown = c.country;
        links.ecpm[key] = c.ecpm;
        EXPECT_EQ(adapter(c.type, key)->isCanLoad(), c.canLoad) << key;
    }
    EXPECT_TRUE(contains("AdAdapter[banner]::gate_405300 isCanLoad:false"));
    EXPECT_TRUE(contains("AdAdapter[banner]::gate_405_c1 isCanLoad:true"));
}

TEST_F(AdapterTest, TheRequestTimeoutAndALateErrorAfterIt)
{
    RecordingListener listener;
    AdAdapter* a = adapter(ad::AdType_Video_Admob, "rv_admob");
    a->preload(&listener);
    EXPECT_TRUE(a->isRequestTimeoutArmed());
    step(44.5);
    // A request alone does not change the state: it stays Inited until the SDK reports a start or
    // the timeout fires.
    EXPECT_EQ(a->getStateString(), "Inited");
    EXPECT_TRUE(listener.calls.empty());
    step(0.5);
    EXPECT_EQ(a->getStateString(), "LoadFailed");
    EXPECT_EQ(listener.calls, std::vector<std::string>{"onLoadTimeout rv_admob"});
    EXPECT_FALSE(a->isRequestTimeoutArmed());
    // The Java layer's error that comes after the timeout tells the listener nothing more.
    a->sdkCallbackOnAdLoadError(true, "late");
    // The late error is still logged, but the listener has had its one answer for this request.
    // Telling it again would report two failures for one load.
    EXPECT_EQ(listener.calls, std::vector<std::string>{"onLoadTimeout rv_admob"});
    EXPECT_EQ(links.count("logAdLoadFailed rv_admob true late"), 1);
    // The next request is told again.
    a->preload();
    // The listener given to the first preload() is still in place, and the new request lets it be
    // told once more.
    a->sdkCallbackOnAdLoadError(false, "again");
    EXPECT_EQ(listener.calls.back(), "onLoadFail rv_admob");
    // Longer than the 45 second timeout, so an error that left the timer armed would add a third
    // call here.
    step(60);
    EXPECT_EQ(listener.calls.size(), 2u);
}

// At most one timeout is pending per adapter. The second request comes at 30 s, so the timeout
// fires at 75 s and not at 45 s.
TEST_F(AdapterTest, ASecondRequestRestartsTheTimeoutAndTheFirstListenerStays)
{
    RecordingListener first;
    RecordingListener second;
    AdAdapter* a = adapter(ad::AdType_Interstitial_Unity, "int_unity", "unity");
    a->preload(&first);
    step(30);
    a->preload();
    step(44);
    EXPECT_TRUE(first.calls.empty()) << "the timer was restarted at 30 s";
    step(1);
    EXPECT_EQ(first.calls, std::vector<std::string>{"onLoadTimeout int_unity"});
    // A null listener, like a missing one, leaves the current listener in place. Only a non-null
    // one replaces it, as the second listener does below.
    a->preload(nullptr);
    loaded(a);
    EXPECT_EQ(first.calls.back(), "onLoadSuccess int_unity");
    a->preload(&second);
    loaded(a);
    EXPECT_EQ(first.calls.size(), 2u);
    EXPECT_EQ(second.calls, std::vector<std::string>{"onLoadSuccess int_unity"});
    // Each of the four preload() calls reaches the Java layer, also the one made while a request
    // was still pending.
    EXPECT_EQ(javaCount("preload(Ljava/lang/String;)V(\"int_unity\")"), 4);
}

// Named hooks run sorted by name, not in the order they were registered: "b" is registered first
// but runs after "a".
TEST_F(AdapterTest, ALoadAnsweredDisarmsTheTimeoutAndRunsTheHooksInNameOrder)
{
    std::vector<std::string> order;
    AdAdapter* a = adapter(ad::AdType_Interstitial_Admob, "int_a");
    a->registOnAdLoaded("b", [&](AdAdapter*) { order.push_back("b"); });
    a->registOnAdLoaded("a", [&](AdAdapter* self) {
        order.push_back("a");
        // Added while the hooks run: counts from the next event.
        self->registOnAdLoaded("0", [&](AdAdapter*) { order.push_back("0"); });
    });
    // The name is already taken, so the first hook stays and this one never runs.
    a->registOnAdLoaded("a", [&](AdAdapter*) { order.push_back("a twice"); });
    a->registOnAdStartLoad("s", [&](AdAdapter*) { order.push_back("start"); });
    RecordingListener listener;
    a->preload(&listener);
    loaded(a);
    EXPECT_EQ(order, (std::vector<std::string>{"start", "a", "b"}));
    EXPECT_EQ(links.count("logAdLoadSuccessed int_a"), 1);
    // Passes the 45 second mark: a timer still armed after the load would add an onLoadTimeout.
    step(50);
    EXPECT_EQ(listener.calls, std::vector<std::string>{"onLoadSuccess int_a"});
    a->unregistOnAdLoaded("b");
    order.clear();
    a->sdkCallbackOnAdLoaded();
    // The hook added during the first event now runs, and first, since "0" sorts before "a". The
    // "b" hook is gone.
    EXPECT_EQ(order, (std::vector<std::string>{"0", "a"}));
}

// A continue runs the load-failed hooks but leaves the state at Loading, so a loaded callback can
// still follow. Turning a loaded ad to failed takes its readiness away although it has not
// expired.
TEST_F(AdapterTest, AnSdkContinueAndALoadedAdTurnedFailed)
{
    RecordingListener listener;
    int failedHooks = 0;
    AdAdapter* a = adapter(ad::AdType_Interstitial_Admob, "int_c");
    a->registOnAdLoadFailed("x", [&](AdAdapter*) { ++failedHooks; });
    a->preload(&listener);
    a->sdkCallbackOnAdStartLoading();
    a->sdkCallbackOnSdkAdContinue();
    EXPECT_EQ(a->getStateString(), "Loading");
    EXPECT_EQ(failedHooks, 1);
    step(60);
    EXPECT_TRUE(listener.calls.empty()) << "the continue disarmed the timeout and told nobody";
    a->sdkCallbackOnAdLoaded();
    a->sdkCallbackChangeLoadedState2Failed();
    EXPECT_EQ(a->getStateString(), "LoadFailed");
    EXPECT_FALSE(a->isReady());
}

TEST_F(AdapterTest, ARewardedVideoRewardsThenCloses)
{
    AdAdapter* a = adapter(ad::AdType_Video_Admob, "rv");
    loaded(a);
    std::vector<std::string> seen;
    a->showVideo([&] { seen.push_back("reward"); }, [&] { seen.push_back("close"); });
    EXPECT_EQ(javaCalls().back(), "show(Ljava/lang/String;)V(\"rv\")");
    a->sdkCallbackOnAdShow();
    EXPECT_EQ(a->getStateString(), "Showing");
    a->sdkCallbackOnAdVideoAdRewardGot();
    // The reward already moves the state to Closed, before the SDK reports the close. The close
    // callback still waits for that report.
    EXPECT_EQ(a->getStateString(), "Closed");
    EXPECT_EQ(seen, std::vector<std::string>{"reward"});
    a->sdkCallbackOnAdClosed();
    EXPECT_EQ(seen, (std::vector<std::string>{"reward", "close"}));
    // A new show replaces both callbacks, also by empty ones.
    a->showVideo(nullptr, nullptr);
    // Empty callbacks must be skipped, and the old pair must not run again: the count stays at the
    // two calls of the first show.
    a->sdkCallbackOnAdVideoAdRewardGot();
    a->sdkCallbackOnAdClosed();
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(AdapterTest, WhatAShowAClickAndACloseReport)
{
    RecordingListener interstitial;
    RecordingListener video;
    AdAdapter* a = adapter(ad::AdType_Interstitial_Facebook, "fb1", "facebook");
    loaded(a);
    a->show(&interstitial);
    a->showVideo(&video);
    // Both listeners hear every show event, whatever the kind of the adapter.
    a->sdkCallbackOnAdShow();
    a->sdkCallbackOnAdClicked();
    a->sdkCallbackOnAdClosed();
    EXPECT_EQ(interstitial.calls,
              (std::vector<std::string>{"onIntersitialAdShown fb1", "onIntersitialAdClicked fb1",
                                        "onIntersitialAdClosed fb1"}));
    EXPECT_EQ(video.calls, (std::vector<std::string>{"onVideoAdShown fb1", "onVideoAdClicked fb1",
                                                     "onVideoAdClosed fb1"}));
    // The whole list is compared, so an extra, missing or reordered report fails the test. It
    // starts with the load, because loaded() ran before the show.
    EXPECT_EQ(links.calls,
              (std::vector<std::string>{"logAdLoadSuccessed fb1", "logAdShow fb1",
                                        "hasDisplayPlacement fb1 101 Name101", "logAdClicked fb1",
                                        "analyticsAdClicked fb1", "sendAdVipUser", "bannerShowAfterClose"}));
    // The click above was on an interstitial, so the banner count has not moved.
    EXPECT_EQ(TamblinFile::getInstance()->getTotalBannerAdClickNum(), 0);

    // A banner's click is counted; an app-open ad's close clears the facade's flag.
    AdAdapter* banner = adapter(ad::AdType_Banner_Admob, "ban");
    banner->sdkCallbackOnAdClicked();
    EXPECT_EQ(TamblinFile::getInstance()->getTotalBannerAdClickNum(), 1);
    // Drops the reports made so far, so that the comparison below sees just the app-open ad's
    // close.
    links.calls.clear();
    adapter(ad::AdType_AppOpen_Admob, "open", "admob_open")->sdkCallbackOnAdClosed();
    EXPECT_EQ(links.calls, (std::vector<std::string>{"bannerShowAfterClose", "setAppOpenAdsShowing false"}));
}

// These hooks have no name and one slot each, so the last registration wins, unlike the named load
// hooks, where the first one stays.
TEST_F(AdapterTest, TheSingleHooksAndStateNames)
{
    AdAdapter* a = adapter(ad::AdType_Interstitial_Admob, "h");
    std::vector<std::string> seen;
    a->registOnAdShow([&](AdAdapter*) { seen.push_back("show 1"); });
    a->registOnAdShow([&](AdAdapter*) { seen.push_back("show 2"); });
    a->registOnAdClicked([&](AdAdapter*) { seen.push_back("click"); });
    a->registOnAdClosed([&](AdAdapter*) { seen.push_back("closed"); });
    a->sdkCallbackOnAdShow();
    a->sdkCallbackOnAdClicked();
    a->sdkCallbackOnAdVideoAdRewardGot();
    a->sdkCallbackOnAdClosed();
    // "closed" appears twice because the reward callback runs the closed hook as well as the close
    // itself.
    EXPECT_EQ(seen, (std::vector<std::string>{"show 2", "click", "closed", "closed"}));

    // The delay check: nothing arms it in the system, but when armed it reports.
    RecordingListener listener;
    a->preload(&listener);
    a->scheduleRequestDelayChecker();
    // 10 seconds is the delay check's time and is well before the 45 second timeout, so the delay
    // is the one call the listener gets.
    step(10);
    EXPECT_EQ(a->getStateString(), "LoadingDelayed");
    EXPECT_EQ(listener.calls, std::vector<std::string>{"onLoadDelay h"});
}

// 999 is the answer for no such type: an unknown platform, or a known one without that kind of ad,
// such as a vungle banner. Keys match exactly, so "Admob" and "admob " with a space are unknown.
TEST_F(AdapterTest, PlatformKeysToTypeCodes)
{
    struct Row
    {
        const char* key;
        int banner, interstitial, video;
    };
    const Row rows[] = {
        {"tamblin", 206, 206, 206},    {"facebook", 401, 101, 301}, {"admob", 400, 100, 300},
        {"admob_open", 999, 500, 999}, {"unity", 999, 105, 305},    {"ironsource", 999, 107, 307},
        {"vungle", 999, 104, 999},     {"smaato", 405, 999, 999},   {"applovin", 406, 999, 999},
        {"pangle", 407, 111, 310},     {"criteo", 999, 999, 999},   {"Admob", 999, 999, 999},
        {"", 999, 999, 999},           {"admob ", 999, 999, 999},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(AdAdapterFactory::adTypeForPlatform(ad::AD_SHOW_TYPE_BANNER, r.key), r.banner) << r.key;
        EXPECT_EQ(AdAdapterFactory::adTypeForPlatform(ad::AD_SHOW_TYPE_INTERSTITIAL, r.key), r.interstitial)
            << r.key;
        EXPECT_EQ(AdAdapterFactory::adTypeForPlatform(ad::AD_SHOW_TYPE_VIDEO, r.key), r.video) << r.key;
        EXPECT_EQ(AdAdapterFactory::adTypeForPlatform(ad::AD_SHOW_TYPE_UNKNOWN, r.key), 999) << r.key;
    }
}

TEST_F(AdapterTest, TheFactoryKeepsOneAdapterPerKey)
{
    AdAdapterFactory* factory = AdAdapterFactory::getInstance();
    EXPECT_EQ(factory->getAdapter("k"), nullptr);
    AdAdapter* first = factory->getOrCreateAdapter(ad::AdType_Interstitial_Admob, "k", "id1", "admob");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(factory->getAdapter("k"), first);
    EXPECT_EQ(first->getAdId(), "id1");
    EXPECT_EQ(first->getPlatformKey(), "admob");
    // The same key with another type and id: the first adapter, unchanged.
    AdAdapter* again = factory->getOrCreateAdapter(ad::AdType_Video_Unity, "k", "id2", "unity");
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->getAdType(), ad::AdType_Interstitial_Admob);
    EXPECT_EQ(again->getAdId(), "id1");
    EXPECT_EQ(factory->size(), 1u);
    // The Java layer heard of it once; an unknown platform makes a plain adapter of type 999.
    EXPECT_EQ(javaCalls(),
              std::vector<std::string>{"init(Ljava/lang/String;Ljava/lang/String;I)V(\"id1\", \"k\", 100)"});
    AdAdapter* odd = factory->getOrCreateAdapter(
        AdAdapterFactory::adTypeForPlatform(ad::AD_SHOW_TYPE_VIDEO, "x"), "odd", "odd", "x");
    EXPECT_EQ(odd->getAdType(), 999);
    EXPECT_EQ(javaCalls().back(), "init(Ljava/lang/String;Ljava/lang/String;I)V(\"odd\", \"odd\", 999)");
    // The house ad registers with the house-ad controller instead.
    factory->getOrCreateAdapter(ad::AdType_Native_Tamblin, "115", "115", "tamblin");
    // The two are "k" and "odd"; the house ad added none.
    EXPECT_EQ(javaCount("init"), 2);
    EXPECT_EQ(links.count("houseAdInit 115 115"), 1);
}

// The callbacks set the state without checking the one before it: a show straight after a failed
// load gives Showing.
TEST_F(AdapterTest, StateNames)
{
    AdAdapter* a = adapter(ad::AdType_Interstitial_Admob, "s");
    EXPECT_EQ(a->getStateString(), "Inited");
    a->sdkCallbackOnAdStartLoading();
    EXPECT_EQ(a->getStateString(), "Loading");
    a->sdkCallbackOnAdLoadError(false, "x");
    EXPECT_EQ(a->getStateString(), "LoadFailed");
    a->sdkCallbackOnAdShow();
    EXPECT_EQ(a->getStateString(), "Showing");
    a->sdkCallbackOnAdClosed();
    EXPECT_EQ(a->getStateString(), "Closed");
}

} // namespace

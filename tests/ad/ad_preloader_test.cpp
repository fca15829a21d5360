// The pool walkers and the kind preloader on a stepped clock over a recording
// Java ad layer: walks answered within the call, a second start, the offline
// retry, the price round and the auction, the five-failure restart, and late
// results after a walk.
#include "ad/AdAdapter.h"
#include "ad/AdAuction.h"
#include "ad/AdBidder.h"
#include "ad/AdBidderFactory.h"
#include "ad/AdPoolPreloader.h"
#include "ad/AdPreloader.h"
#include "ad/AdRegistry.h"
#include "ad/PreloadStrategy.h"
#include "ad_fixture.h"

namespace {

using ad::AdPoolPreloader;
using ad::AdPreloader;
using ad::AdRegistry;
using ad_test::AdTest;
using fenmo2d::JniValue;

using Names = std::vector<std::string>;

// A text that does not parse fails the test through EXPECT_TRUE but does not stop it: the caller
// goes on with the null Json that json11 returns together with the error text.
json11::Json parse(const std::string& text)
{
    std::string err;
    json11::Json j = json11::Json::parse(text, err);
    EXPECT_TRUE(err.empty()) << err;
    return j;
}

// Walkers and registries made here are retained in `kept`, so they stay alive while a test steps
// the clock, and are released in TearDown. Adapters are not kept here: they are looked up by key
// in the factory singleton.
class PreloaderTest : public AdTest
{
  protected:
    void SetUp() override
    {
        AdTest::SetUp();
        installJavaAdLayer();
        // The lambda reads `online` at the moment of the call, so a test can go offline after
        // SetUp has run.
        fenmo2d::JniHelper::registerStaticMethod(
            "a/a/a/platform", "isNetworkAvailable", "()Z",
            [this](const std::vector<JniValue>&) { return JniValue(online); });
    }
    void TearDown() override
    {
        // The loop variable is a reference to the pointer, so the slot in the vector itself is
        // cleared and not a copy of it.
        for (fenmo2d::Ref*& r : kept)
            FENMO_SAFE_RELEASE_NULL(r);
        AdTest::TearDown();
    }
    template <class T> T* keep(T* object)
    {
        // This retain is balanced by the release in TearDown. A test that lets an object go
        // earlier must also take it out of `kept`, or it would be released twice.
        object->retain();
        kept.push_back(object);
        return object;
    }
    // A walker over a strategy, with the adapters it names.
    AdPoolPreloader* walker(const std::string& strategyText,
                            ad::AdShowType kind = ad::AD_SHOW_TYPE_INTERSTITIAL)
    {
        ad::PreloadStrategy* s = ad::PreloadStrategy::create();
        s->init(parse(strategyText));
        // The adapters have to exist before a test calls unit() with a key of the strategy, and
        // they are made for the given kind of ad. The walker itself is given only the strategy.
        ad::AdAdapterFactory::getInstance()->createAllAdaptersFromStrategy(s, kind);
        return keep(AdPoolPreloader::create(s));
    }
    static ad::AdAdapter* unit(const std::string& key)
    {
        return ad::AdAdapterFactory::getInstance()->getAdapter(key);
    }
    AdRegistry* registry(ad::AdShowType kind, const std::string& section)
    {
        AdRegistry* r = keep(AdRegistry::create());
        r->read(kind, parse(section));
        return r;
    }

    bool online = true;
    std::vector<fenmo2d::Ref*> kept;
};

// Records what a walker reports.
struct Report
{
    // One entry for each finish, holding the keys in the order reported. An empty entry therefore
    // means a walk that ended with nothing loaded, while an empty list means no walk has ended.
    std::vector<Names> finished;
    int eachLoaded = 0;
    AdPoolPreloader::Finished onFinished()
    {
        // The callback holds a pointer to this Report, which must outlive every clock step that
        // can still reach it. Keys are copied out, so later changes to the adapters do not alter
        // what was recorded.
        return [this](const fenmo2d::Vector<ad::AdAdapter*>& loaded) {
            Names keys;
            for (ad::AdAdapter* a : loaded)
                keys.push_back(a->getAdKey());
            finished.push_back(keys);
        };
    }
    std::function<void()> onEach()
    {
        return [this] { ++eachLoaded; };
    }
};

// Success and failure lead to the same next unit, so a walk visits A, B and C whatever the answers
// are. C has no next unit of either kind and ends the walk.
const char* kChain = R"({"root": "A", "strategy": {
    "A": {"platform": "admob", "suc": 1, "suc_next": "B", "fail": 1, "fail_next": "B"},
    "B": {"platform": "admob", "suc": 1, "suc_next": "C", "fail": 1, "fail_next": "C"},
    "C": {"platform": "admob"}}})";

TEST_F(PreloaderTest, AllLoadedWithinTheCallAndReportedATenthOfASecondLater)
{
    AdPoolPreloader* w = walker(kChain);
    // The units are loaded before the walk starts, so it meets each of them ready and has no
    // answer to wait for.
    for (const char* key : {"A", "B", "C"})
        unit(key)->sdkCallbackOnAdLoaded();
    fenmo2d::JniHelper::clearCallLog();
    Report report;
    w->start(report.onFinished(), report.onEach());
    // All three units were counted inside start(), yet the walk still counts as running until the
    // delayed finish has been reported.
    EXPECT_EQ(report.eachLoaded, 3);
    EXPECT_TRUE(report.finished.empty());
    EXPECT_TRUE(w->isRunning());
    step(0.1);
    EXPECT_EQ(report.finished, std::vector<Names>{Names({"A", "B", "C"})});
    EXPECT_FALSE(w->isRunning());
    EXPECT_EQ(javaCount("preload"), 0) << "nothing was asked of the Java layer";
}

TEST_F(PreloaderTest, AWalkWaitsForEachResult)
{
    AdPoolPreloader* w = walker(kChain);
    Report report;
    w->start(report.onFinished(), report.onEach());
    // Only the root is requested at first. The last Java call shows how far the walk has come: B
    // is asked for when A fails, and C when B loads.
    EXPECT_EQ(javaCalls().back(), "preload(Ljava/lang/String;)V(\"A\")");
    unit("A")->sdkCallbackOnAdLoadError(false, "x");
    EXPECT_EQ(javaCalls().back(), "preload(Ljava/lang/String;)V(\"B\")");
    unit("B")->sdkCallbackOnAdLoaded();
    // C's request times out after 45 s, which counts as a failure.
    step(44.9);
    // This completes the 45 s of C's request. The timeout ends the walk here, and the finish then
    // needs another 0.1 s of its own.
    step(0.1);
    EXPECT_TRUE(report.finished.empty()) << "the finish comes 0.1 s after the walk ends";
    step(0.1);
    EXPECT_EQ(report.finished, std::vector<Names>{Names{"B"}});
    // Only B counts: A failed and C timed out.
    EXPECT_EQ(report.eachLoaded, 1);
}

TEST_F(PreloaderTest, AStartWhileAWalkRunsIsRefusedButTakesTheNewEachLoaded)
{
    AdPoolPreloader* w = walker(kChain);
    Report first;
    Report second;
    w->start(first.onFinished(), first.onEach());
    // The refused start replaces one callback and not the other: loaded units now count for
    // `second`, while the finish still goes to `first`. A is not requested again either.
    w->start(second.onFinished(), second.onEach());
    EXPECT_TRUE(contains("AdPoolPreloader::上次请求尚未结束，不可执行"));
    EXPECT_EQ(javaCount("preload(Ljava/lang/String;)V(\"A\")"), 1);
    for (const char* key : {"A", "B", "C"})
        unit(key)->sdkCallbackOnAdLoaded();
    step(0.1);
    EXPECT_EQ(first.eachLoaded, 0);
    EXPECT_EQ(second.eachLoaded, 3);
    EXPECT_EQ(first.finished.size(), 1u);
    EXPECT_TRUE(second.finished.empty());
}

TEST_F(PreloaderTest, ALateResultAfterTheWalkChangesNothing)
{
    AdPoolPreloader* w = walker(R"({"root": "A", "strategy": {"A": {"platform": "admob"}}})");
    Report report;
    w->start(report.onFinished(), report.onEach());
    // The only unit times out at 45 s, and the next 0.1 s delivers the finish with an empty list.
    step(45);
    step(0.1);
    EXPECT_EQ(report.finished, std::vector<Names>{Names{}});
    // The Java layer's answer comes at last: the adapter is loaded, the finished walk is not told.
    unit("A")->sdkCallbackOnAdLoaded();
    step(1);
    EXPECT_EQ(report.finished.size(), 1u);
    EXPECT_EQ(report.eachLoaded, 0);
    EXPECT_TRUE(unit("A")->isReady());
    // The next walk finds it loaded.
    w->start(report.onFinished(), report.onEach());
    step(0.1);
    EXPECT_EQ(report.finished.back(), Names{"A"});
}

TEST_F(PreloaderTest, AResultOfAnEarlierUnitDoesNotStepTheWalk)
{
    AdPoolPreloader* w = walker(kChain);
    Report report;
    w->start(report.onFinished(), report.onEach());
    step(45); // A timed out: the walk moved on to B
    EXPECT_EQ(javaCalls().back(), "preload(Ljava/lang/String;)V(\"B\")");
    // If this late answer stepped the walk, C would be requested now while B is still open. The
    // last Java call stays at B, and the walk moves on only with B's own answer.
    unit("A")->sdkCallbackOnAdLoaded();
    EXPECT_EQ(javaCalls().back(), "preload(Ljava/lang/String;)V(\"B\")");
    EXPECT_EQ(report.eachLoaded, 0);
    unit("B")->sdkCallbackOnAdLoaded();
    EXPECT_EQ(javaCalls().back(), "preload(Ljava/lang/String;)V(\"C\")");
}

TEST_F(PreloaderTest, ALongChainAnsweredWithinTheCallIsWalkedInALoop)
{
    // House ads answer at once: without an ad each fails and the walk moves on, 3000 times in one call.
    std::string text = R"({"root": "h0", "strategy": {)";
    // With one nested call per unit the walk would be thousands of calls deep, which is why the
    // chain is this long.
    const int n = 3000;
    for (int i = 0; i < n; ++i) {
        text += "\"h" + std::to_string(i) + "\": {\"platform\": \"tamblin\"";
        // Each unit but the last names its follower, so h0 leads to h1 and so on up to h2999,
        // which has no next unit and ends the walk.
        if (i + 1 < n) text += ", \"fail\": 1, \"fail_next\": \"h" + std::to_string(i + 1) + "\"";
        text += i + 1 < n ? "}," : "}";
    }
    text += "}}";
    AdPoolPreloader* w = walker(text);
    Report report;
    w->start(report.onFinished(), report.onEach());
    // No clock step has been made yet: every unit was asked exactly once inside start().
    EXPECT_EQ(links.count("houseAdHasInterstitial"), n);
    step(0.1);
    EXPECT_EQ(report.finished, std::vector<Names>{Names{}});
}

TEST_F(PreloaderTest, OfflineTheFirstPreloadRetriesOnceAfterThreeMinutes)
{
    online = false;
    AdRegistry* r = registry(ad::AD_SHOW_TYPE_VIDEO, R"({"pools": {"unity": {"rv": 1}},
        "pools_load_strategy": {"unity": {"root": "rv", "strategy": {"rv": {"platform": "unity"}}}}, "pages": {}})");
    AdPreloader* p = r->getPreloader();
    // This only schedules the first preload, which comes 5 s later. Until then the preloader
    // reports a pending retry, and the direct preloadAllPool() below does nothing, not even log
    // that the network is absent.
    r->startPreloading();
    EXPECT_TRUE(p->isRetryPending()) << "the first preload counts as pending";
    p->preloadAllPool();
    EXPECT_FALSE(contains("无网络，等待3分钟尝试重新加载"));
    step(5);
    EXPECT_TRUE(contains("AdPreloader[Video]::无网络，等待3分钟尝试重新加载"));
    EXPECT_TRUE(p->isRetryPending());
    // Dropping the lines so far lets the next check tell whether the call during the wait logs a
    // second notice.
    clear();
    step(100);
    p->preloadAllPool();
    EXPECT_FALSE(contains("等待3分钟"));
    EXPECT_EQ(javaCount("preload"), 0);
    // 100 s and 79 s make 179 s, one short of the three minutes. The call made at 100 s neither
    // loaded anything nor started the wait again.
    step(79);
    EXPECT_EQ(javaCount("preload"), 0);
    // The retry loads without asking for the network again.
    step(1);
    // `online` is still false here, so the request shows that the retry goes ahead without a
    // network.
    EXPECT_EQ(javaCount("preload(Ljava/lang/String;)V(\"rv\")"), 1);
    EXPECT_FALSE(p->isRetryPending());
}

TEST_F(PreloaderTest, OnlineThePoolsLoadThenThePricesThenTheAuction)
{
    AdRegistry* r = registry(ad::AD_SHOW_TYPE_INTERSTITIAL, R"({
        "pools": {"admob": {"int_admob": 1}, "unity": {"int_unity": 1}},
        "pools_load_strategy": {
          "admob": {"root": "int_admob", "strategy": {"int_admob": {"platform": "admob"}}},
          "unity": {"root": "int_unity", "strategy": {"int_unity": {"platform": "unity"}}}},
        "bidders": {"facebook": {"fb_bid": 1}, "pangle": {"pg_bid": 1}},
        "pages": {}})");
    // This eCPM is the price that the bidders have to beat in the auction at the end.
    links.ecpm["int_admob"] = 1.f;
    r->startPreloading();
    step(5);
    EXPECT_EQ(javaCount("preload"), 2);
    unit("int_admob")->sdkCallbackOnAdLoaded();
    step(0.1);
    EXPECT_EQ(javaCount("bidQueryPrice"), 0) << "the unity pool is still walking";
    // A failed walk is finished too. The price round needs every pool to be done, not every pool
    // to have an ad.
    unit("int_unity")->sdkCallbackOnAdLoadError(false, "x");
    step(0.1);
    EXPECT_EQ(javaCount("bidQueryPrice"), 2);
    ad::AdBidderFactory* bidders = ad::AdBidderFactory::getInstance();
    bidders->getBidder("fb_bid")->nativeCallbackOnPriceReady(3.f);
    EXPECT_EQ(javaCount("bidNotify"), 0) << "the auction waits for every price";
    // The other bidder's 4 s timeout ends the round.
    step(4);
    // The bidder that never answered is given up, and the auction goes on with the price that did
    // arrive.
    EXPECT_EQ(bidders->getBidder("pg_bid")->getStateString(), "HANG_UP");
    // The bid of 3 beats int_admob at 1, and the winner is told the 1 it had to beat, not its own
    // price. It then starts loading its ad.
    EXPECT_EQ(javaCount("bidNotifyWin(Ljava/lang/String;F)V(\"fb_bid\", 1)"), 1);
    EXPECT_EQ(bidders->getBidder("fb_bid")->getStateString(), "PRELOADING_AD");
}

TEST_F(PreloaderTest, ABidderHoldingItsAdMakesTheAuctionRunWithoutAskingForPrices)
{
    AdRegistry* r = registry(ad::AD_SHOW_TYPE_BANNER, R"({"pools": {}, "pools_load_strategy": {},
        "bidders": {"facebook": {"fb_ban": 1}, "pangle": {"pg_ban": 1}}, "pages": {}})");
    ad::AdBidder* ready = ad::AdBidderFactory::getInstance()->getBidder("fb_ban");
    // The state is set directly, so the bidder holds an ad without having gone through a price
    // request or a load.
    ready->setState(ad::AD_READY);
    r->getPreloader()->preloadAllPool();
    // One ready bidder is enough to skip the price round for all: pg_ban, which has no ad, is not
    // asked either.
    EXPECT_EQ(javaCount("bidQueryPrice"), 0);
    EXPECT_TRUE(contains("AdPreloader[banner]::加载全部完成，比价就绪"));
    EXPECT_EQ(links.count("bannerReadyToShow"), 1) << "the auction found no winner and ended";
}

TEST_F(PreloaderTest, NoPoolsAndNoBiddersGoStraightToTheAuction)
{
    AdRegistry* r =
        registry(ad::AD_SHOW_TYPE_BANNER, R"({"pools": {}, "pools_load_strategy": {}, "pages": {}})");
    r->getPreloader()->preloadAllPool();
    EXPECT_EQ(links.count("bannerReadyToShow"), 1);
    // With nothing to wait for, the auction has started and ended inside preloadAllPool(), without
    // a clock step.
    EXPECT_FALSE(r->getAuction()->isRunning());
}

TEST_F(PreloaderTest, APoolThatLostFiveTimesStartsAgainFromItsRoot)
{
    AdRegistry* r = registry(ad::AD_SHOW_TYPE_BANNER, R"({
        "pools": {"admob": {"ban_admob": 1}, "applovin": {"ban_al": 1}},
        "pools_load_strategy": {
          "admob": {"root": "ban_admob", "strategy": {"ban_admob": {"platform": "admob"}}},
          "applovin": {"root": "ban_al", "strategy": {"ban_al": {"platform": "applovin"}}}},
        "pages": {}})");
    ad::AdPool* admob = r->getPools().at("admob");
    // The restart needs a count above 4, so this value is the last one that leaves the pool alone.
    admob->setPriceFailureCount(4);
    r->getPreloader()->preload("applovin");
    EXPECT_EQ(javaCount("preload(Ljava/lang/String;)V(\"ban_admob\")"), 0) << "4 is not more than 4";
    EXPECT_EQ(javaCount("preload(Ljava/lang/String;)V(\"ban_al\")"), 1);
    admob->setPriceFailureCount(5);
    // The name matches no pool, so nothing is loaded for it, but the call still looks through the
    // pools for those that lost too often. That check restarts admob and puts its count back to 0.
    r->getPreloader()->preload("no such pool");
    EXPECT_EQ(javaCount("preload(Ljava/lang/String;)V(\"ban_admob\")"), 1);
    EXPECT_EQ(admob->getPriceFailureCount(), 0);
    EXPECT_TRUE(contains("AdPreloader[banner]::[admob]累计5次比价失败，从头开始加载"));
    // A pool that is walking refuses a second start; the auction waits for both walks.
    r->getPreloader()->preload("admob");
    EXPECT_EQ(javaCount("preload(Ljava/lang/String;)V(\"ban_admob\")"), 1);
    // Neither unit has answered, so both walks are still open.
    EXPECT_EQ(links.count("bannerReadyToShow"), 0);
}

TEST_F(PreloaderTest, AWalkerGoneWhileItsUnitLoadsIsNotCalled)
{
    AdPoolPreloader* w = walker(R"({"root": "A", "strategy": {"A": {"platform": "admob"}}})");
    Report report;
    w->start(report.onFinished(), report.onEach());
    // walker() put the walker last in `kept`. It is released and removed together, so that
    // TearDown does not release it again.
    kept.back()->release();
    kept.pop_back();
    // Clearing the pool gives up the reference still held from create(), which was the last one.
    fenmo2d::AutoreleasePool::getInstance()->clear();
    // The walker is gone; the answer reaches nobody.
    unit("A")->sdkCallbackOnAdLoaded();
    // 60 s is well past the 45 s timeout and the 0.1 s finish, so a timer left over from the walk
    // would have fired by now.
    step(60);
    EXPECT_TRUE(report.finished.empty());
}

} // namespace

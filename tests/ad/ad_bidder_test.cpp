// Bidders on a stepped clock: price answers, errors and timeouts, the 120 s
// hang-up, win and loss notices, the won ad's load, the converted prices and
// the factory.
#include "ad/AdAdapter.h"
#include "ad/AdBidder.h"
#include "ad/AdBidderFactory.h"
#include "ad_fixture.h"

namespace {

using ad::AdBidder;
using ad::AdBidderFactory;
using ad_test::AdTest;
using ad_test::RecordingListener;

// Takes bidders through their states by calling the native callbacks and stepping the clock. The
// usual path is INIT, REQUETING_PRICE, PRICE_READY, AUCTION_WIN, PRELOADING_AD, AD_READY and, once
// the ad is shown, INIT again; a loss or an error leaves it for a state from which a new request
// is possible. A price or a won ad that does not come in time parks the bidder in HANG_UP, where a
// late answer still counts. Bidders come from a factory that keeps them by key, so reusing a key
// continues with the old bidder and its state.
class BidderTest : public AdTest
{
  protected:
    void SetUp() override
    {
        AdTest::SetUp();
        installJavaAdLayer();
    }
    // For a key already in use the factory returns the existing bidder and ignores kind and
    // platform, so a test that needs a fresh bidder has to pass a new key.
    AdBidder* bidder(ad::AdShowType kind, const char* platform, const std::string& key)
    {
        return AdBidderFactory::getInstance()->getOrCreateAdapter(kind, platform, key);
    }
    AdBidder* interstitialBidder(const std::string& key = "fb_bid")
    {
        return bidder(ad::AD_SHOW_TYPE_INTERSTITIAL, "facebook", key);
    }
    // A bidder holding a price.
    AdBidder* priced(float price, const std::string& key = "fb_bid")
    {
        // The price comes through a real request and answer. The state check fails for a price of
        // 0 or less, for one under the key's floor, and for a bidder whose state refuses a
        // request.
        AdBidder* b = interstitialBidder(key);
        b->requestPrice(nullptr);
        b->nativeCallbackOnPriceReady(price);
        EXPECT_EQ(b->getStateString(), "PRICE_READY") << key;
        return b;
    }
};

TEST_F(BidderTest, PriceAnswers)
{
    struct Case
    {
        float answer;
        float floor; // the bidder's default eCPM
        const char* state;
        float price;
    };
    // A price under the floor is not an error: 1.5 against a floor of 2 puts the bidder back to
    // INIT with price 0, while 0 and -1 end in REQUEST_PRICE_ERROR even with no floor set.
    const Case cases[] = {
        {0.f, 0.f, "REQUEST_PRICE_ERROR", 0.f},
        {-1.f, 0.f, "REQUEST_PRICE_ERROR", 0.f},
        {1.5f, 2.f, "INIT", 0.f},         // below the floor: dropped
        {2.f, 2.f, "PRICE_READY", 2.f},   // at the floor: kept
        {1.5f, 0.f, "PRICE_READY", 1.5f}, // no floor
    };
    for (const Case& c : cases) {
        // The bidder is the same in every row, so a changed floor takes effect on a bidder that
        // already exists.
        links.bidderDefault["fb_bid"] = c.floor;
        AdBidder* b = interstitialBidder();
        // The row before may have left PRICE_READY, in which requestPrice does nothing; the reset
        // makes each row's request go out.
        b->setState(ad::INIT);
        int called = 0;
        b->requestPrice([&] { ++called; });
        EXPECT_EQ(b->getStateString(), "REQUETING_PRICE");
        b->nativeCallbackOnPriceReady(c.answer);
        EXPECT_EQ(b->getStateString(), c.state) << c.answer << " floor " << c.floor;
        EXPECT_FLOAT_EQ(b->getPrice(), c.price) << c.answer;
        // The callback runs for each outcome, also for an error or a dropped price, so that a
        // caller waiting for it is not left waiting.
        EXPECT_EQ(called, 1) << c.answer;
        // The price timeout was disarmed.
        step(5);
        // The 5 s are longer than the 4 s price timeout; had it stayed armed, the bidder would now
        // be in HANG_UP and the callback would have run twice.
        EXPECT_EQ(b->getStateString(), c.state) << c.answer;
    }
    EXPECT_EQ(javaCount("bidQueryPrice(Ljava/lang/String;)V(\"fb_bid\")"), 5);
}

TEST_F(BidderTest, APriceErrorEndsTheRequest)
{
    // The price of 1 is there to show that the error wipes it. The state is then set to
    // AUCTION_LOSS because a bidder in PRICE_READY would refuse the request.
    AdBidder* b = priced(1.f);
    b->setState(ad::AUCTION_LOSS);
    int called = 0;
    b->requestPrice([&] { ++called; });
    b->nativeCallbackOnPriceError("no bid");
    EXPECT_EQ(b->getStateString(), "REQUEST_PRICE_ERROR");
    EXPECT_FLOAT_EQ(b->getPrice(), 0.f);
    EXPECT_EQ(called, 1);
    // It may ask again.
    b->requestPrice([&] { ++called; });
    EXPECT_EQ(b->getStateString(), "REQUETING_PRICE");
}

TEST_F(BidderTest, ALateAnswerAfterTheTimeoutEndsTheHangUp)
{
    AdBidder* b = interstitialBidder();
    int called = 0;
    b->requestPrice([&] { ++called; });
    // 3.9 s and 0.1 s make 4 s, the price timeout. It parks the bidder and runs the callback, so
    // the caller can go on without this price.
    step(3.9);
    EXPECT_EQ(called, 0);
    step(0.1);
    EXPECT_EQ(b->getStateString(), "HANG_UP");
    EXPECT_EQ(called, 1);
    // Parked: no new request.
    b->requestPrice([&] { called += 10; });
    EXPECT_EQ(javaCount("bidQueryPrice"), 1);
    step(1);
    b->nativeCallbackOnPriceReady(1.25f);
    EXPECT_EQ(b->getStateString(), "PRICE_READY");
    EXPECT_EQ(called, 1) << "the callback ran once, at the timeout";
    // The hang-up was disarmed by the answer: nothing happens at 120 s.
    step(130);
    EXPECT_EQ(b->getStateString(), "PRICE_READY");
    EXPECT_EQ(javaCount("destructCallback"), 0);
}

TEST_F(BidderTest, AHangUpEndsAfter120SecondsWithTheJavaSidesCleanUp)
{
    AdBidder* b = interstitialBidder();
    b->requestPrice(nullptr);
    step(4);
    ASSERT_EQ(b->getStateString(), "HANG_UP");
    // The 120 s run from the start of the hang-up, not from the request 4 s earlier; counted from
    // the request, the bidder would already be free here.
    step(119);
    EXPECT_EQ(b->getStateString(), "HANG_UP");
    step(1);
    EXPECT_EQ(b->getStateString(), "INIT");
    EXPECT_EQ(javaCalls().back(), "destructCallback(Ljava/lang/String;)V(\"fb_bid\")");
    // A late error during a hang-up ends it too, without a second callback.
    int called = 0;
    b->requestPrice([&] { ++called; });
    step(4);
    b->nativeCallbackOnPriceError("late");
    EXPECT_EQ(b->getStateString(), "REQUEST_PRICE_ERROR");
    // 121 s would have ended the second hang-up. The count stays at the one call from the first,
    // so the late error also disarmed the timer.
    step(121);
    EXPECT_EQ(javaCount("destructCallback"), 1);
    EXPECT_EQ(called, 1);
}

TEST_F(BidderTest, ARequestInAStateThatHoldsOrUsesAPriceDoesNothing)
{
    // setState puts the bidder straight into each state without arming any timer, so whatever
    // happens afterwards comes from the request.
    for (ad::AdBidderState s :
         {ad::PRICE_READY, ad::AUCTION_WIN, ad::PRELOADING_AD, ad::AD_READY, ad::HANG_UP}) {
        AdBidder* b = interstitialBidder();
        b->setState(s);
        fenmo2d::JniHelper::clearCallLog();
        bool called = false;
        b->requestPrice([&] { called = true; });
        EXPECT_EQ(b->getState(), s);
        // The answer is wider than the name: it is also true for a held price, a won auction and a
        // hang-up. In both loops it is true exactly for the states in which requestPrice is
        // refused.
        EXPECT_TRUE(b->isPreloadingOrReady());
        EXPECT_EQ(javaCount("bidQueryPrice"), 0);
        // A refused request must not arm the 4 s timeout either. Its callback is dropped without
        // running, so a caller has to check the state before it waits for one.
        step(5);
        EXPECT_FALSE(called);
    }
    // REQUETING_PRICE is in this list: a bidder that is already asking accepts another request.
    for (ad::AdBidderState s :
         {ad::INIT, ad::REQUETING_PRICE, ad::AUCTION_LOSS, ad::PRELOAD_ERROR, ad::REQUEST_PRICE_ERROR}) {
        AdBidder* b = interstitialBidder();
        b->setState(s);
        EXPECT_FALSE(b->isPreloadingOrReady());
        b->requestPrice(nullptr);
        EXPECT_EQ(b->getState(), ad::REQUETING_PRICE);
        // The error closes the request and its timeout, so the next row does not start with a
        // timer from this one.
        b->nativeCallbackOnPriceError("");
    }
}

TEST_F(BidderTest, WinAndLossNotices)
{
    AdBidder* b = priced(2.f);
    b->notifyLoss(0.f);
    EXPECT_EQ(b->getStateString(), "PRICE_READY") << "a loss at 0 never changes the state";
    b->notifyWin(1.5f);
    EXPECT_EQ(b->getStateString(), "AUCTION_WIN");
    EXPECT_EQ(javaCalls().back(), "bidNotifyWin(Ljava/lang/String;F)V(\"fb_bid\", 1.5)");
    b->notifyWin(1.f);
    b->notifyLoss(3.f);
    EXPECT_EQ(b->getStateString(), "AUCTION_WIN") << "only a bidder holding a price is told";
    // Of the four notices only the win at 1.5 reached Java. The loss at 0 sent nothing, and the
    // win at 1 and the loss at 3 came when the price was no longer on offer.
    EXPECT_EQ(javaCount("bidNotify"), 1);

    // The first bidder stays in AUCTION_WIN and would refuse a new request, hence the second key.
    AdBidder* loser = priced(1.f, "other_bid");
    loser->notifyLoss(2.f);
    EXPECT_EQ(loser->getStateString(), "AUCTION_LOSS");
    EXPECT_EQ(javaCalls().back(), "bidNotifyLoss(Ljava/lang/String;F)V(\"other_bid\", 2)");
}

TEST_F(BidderTest, TheWonAdsLoad)
{
    RecordingListener auction;
    struct Case
    {
        const char* name;
        // Null stands for an ad that never answers. Otherwise the answer is given after the row's
        // seconds have passed.
        void (*answer)(ad::AdAdapter*);
        double after;
        const char* state;
        int told;
    };
    // The load timeout has struck by 6 s. In the last row it has already told the listener when
    // the ad loads at 7 s: the bidder still goes from HANG_UP to AD_READY, but the listener is not
    // told again, so the count stays 1.
    const Case cases[] = {
        {"loaded", [](ad::AdAdapter* a) { a->sdkCallbackOnAdLoaded(); }, 1, "AD_READY", 1},
        {"failed", [](ad::AdAdapter* a) { a->sdkCallbackOnAdLoadError(false, "x"); }, 1, "PRELOAD_ERROR", 1},
        {"no answer", nullptr, 6, "HANG_UP", 1},
        {"an answer after the timeout", [](ad::AdAdapter* a) { a->sdkCallbackOnAdLoaded(); }, 7, "AD_READY",
         1},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A new key for each row, since a bidder left in AD_READY would refuse the next price
        // request.
        AdBidder* b = priced(1.f, "bid" + std::to_string(n++));
        auction.calls.clear();
        // A win at 0 counts, unlike a loss at 0: it is what a bidder without competitors gets.
        b->notifyWin(0.f);
        b->preloadAd(&auction);
        EXPECT_EQ(b->getStateString(), "PRELOADING_AD");
        EXPECT_EQ(javaCalls().back(),
                  "preload(Ljava/lang/String;)V(\"" + b->getAdapter()->getAdKey() + "\")");
        step(c.after);
        if (c.answer) c.answer(b->getAdapter());
        EXPECT_EQ(b->getStateString(), c.state) << c.name;
        EXPECT_EQ(auction.calls.size(), static_cast<size_t>(c.told)) << c.name;
        // A loaded winner keeps its ad until it is shown: no new price request.
        if (b->getState() == ad::AD_READY) {
            b->requestPrice(nullptr);
            EXPECT_EQ(b->getStateString(), "AD_READY");
            // 130 s is past the 120 s of a hang-up. In the last row a timer left from the load
            // timeout would put the bidder back to INIT and lose the loaded ad.
            step(130);
            EXPECT_EQ(b->getStateString(), "AD_READY") << c.name << ": no hang-up left behind";
        }
    }
}

TEST_F(BidderTest, AfterItsAdIsShownTheBidderCanBidAgain)
{
    RecordingListener page;
    AdBidder* b = priced(1.f);
    b->notifyWin(0.f);
    b->preloadAd(nullptr);
    b->getAdapter()->sdkCallbackOnAdLoaded();
    b->showAd(&page);
    EXPECT_EQ(javaCalls().back(), "show(Ljava/lang/String;)V(\"fb_bid\")");
    b->getAdapter()->sdkCallbackOnAdShow();
    // The reported show frees the bidder, without waiting for the close. The close that follows
    // still reaches the page's listener.
    EXPECT_EQ(b->getStateString(), "INIT");
    b->getAdapter()->sdkCallbackOnAdClosed();
    EXPECT_EQ(page.calls,
              (std::vector<std::string>{"onIntersitialAdShown fb_bid", "onIntersitialAdClosed fb_bid"}));
    b->requestPrice(nullptr);
    EXPECT_EQ(b->getStateString(), "REQUETING_PRICE");

    // A video bidder passes its video's reward on.
    AdBidder* v = bidder(ad::AD_SHOW_TYPE_VIDEO, "pangle", "pg_rv");
    // No price or load comes first; the point is only that the adapter's callback finds its way to
    // the listener given to the bidder.
    v->showVideo(&page);
    v->getAdapter()->sdkCallbackOnAdVideoAdRewardGot();
    EXPECT_EQ(page.calls.back(), "onVideoAdRewardGot pg_rv");
    // A banner bidder shows through its banner adapter; a criteo banner has none and shows nothing.
    AdBidder* ban = bidder(ad::AD_SHOW_TYPE_BANNER, "facebook", "fb_ban");
    ban->showBanner(&page);
    EXPECT_EQ(javaCalls().back(), "show(Ljava/lang/String;)V(\"fb_ban\")");
    ban->getAdapter()->sdkCallbackOnAdShow();
    EXPECT_EQ(page.calls.back(), "onBannerAdShown fb_ban");
    AdBidder* criteo = bidder(ad::AD_SHOW_TYPE_BANNER, "criteo", "cr_ban");
    // The Facebook banner's show is still in the log and would be counted below.
    fenmo2d::JniHelper::clearCallLog();
    criteo->showBanner(&page);
    EXPECT_EQ(javaCount("show"), 0);
}

TEST_F(BidderTest, ConvertedPrices)
{
    struct Case
    {
        ad::AdShowType kind;
        const char* platform;
        bool inLevelOnly;
        float averageLevelTime;
        float price;
        float converted;
    };
    // Only banners are converted, to the worth of 50 s. Facebook: 0.6 / 120 x 50 = 0.25, whatever
    // the level time. In-level only, for Facebook and Pangle alike, the level time takes the place
    // of the 120: 0.6 / 100 x 50 = 0.3 and 0.6 / 25 x 50 = 1.2. A time of 0 gives 0.6 / 1 x 50 =
    // 30. A regular Pangle banner keeps its 0.6.
    const Case cases[] = {
        // A Facebook banner bid per 120 s of refresh, counted per 50 s.
        {ad::AD_SHOW_TYPE_BANNER, "facebook", false, 50.f, 0.6f, 0.25f},
        // In-level only: per the average level time.
        {ad::AD_SHOW_TYPE_BANNER, "facebook", true, 100.f, 0.6f, 0.3f},
        {ad::AD_SHOW_TYPE_BANNER, "facebook", true, 100.9f, 0.6f, 0.3f}, // the time is cut to whole seconds
        {ad::AD_SHOW_TYPE_BANNER, "pangle", true, 25.f, 0.6f, 1.2f},
        // An average of 0 counts as 1 s: a number, not infinity.
        {ad::AD_SHOW_TYPE_BANNER, "facebook", true, 0.f, 0.6f, 30.f},
        {ad::AD_SHOW_TYPE_BANNER, "facebook", true, 0.4f, 0.f, 0.f},
        // The criteo banner type is no banner type for the conversion; other kinds keep their bid.
        {ad::AD_SHOW_TYPE_BANNER, "criteo", true, 100.f, 0.6f, 0.6f},
        {ad::AD_SHOW_TYPE_BANNER, "pangle", false, 100.f, 0.6f, 0.6f},
        {ad::AD_SHOW_TYPE_INTERSTITIAL, "facebook", true, 100.f, 0.6f, 0.6f},
        {ad::AD_SHOW_TYPE_VIDEO, "facebook", false, 100.f, 0.6f, 0.6f},
    };
    int n = 0;
    for (const Case& c : cases) {
        links.averageLevelTime = c.averageLevelTime;
        // Kind and platform are fixed when a key is first used, so the rows cannot share one.
        AdBidder* b = bidder(c.kind, c.platform, "conv" + std::to_string(n++));
        b->setInLevelOnly(c.inLevelOnly);
        b->requestPrice(nullptr);
        b->nativeCallbackOnPriceReady(c.price);
        // A price of 0 is refused as an error, so this row converts the cleared price: 0 / 1 x 50
        // = 0, again a number.
        if (c.price == 0.f) {
            EXPECT_EQ(b->getState(), ad::REQUEST_PRICE_ERROR);
        }
        EXPECT_FLOAT_EQ(b->getConvertedPrice(), c.converted) << c.platform << " " << c.averageLevelTime;
    }
}

TEST_F(BidderTest, TheStatisticPriceAndTheEncryptedCpm)
{
    AdBidder* fb = priced(1.5f);
    // Its own bid of 1.5 is not used as a stand-by: the value is 0 until setStatisticPrice is
    // called, which the auction does for a winner.
    EXPECT_FLOAT_EQ(fb->getStatisticPrice(), 0.f) << "a Facebook bidder reports the auction's price";
    fb->setStatisticPrice(0.9f);
    EXPECT_FLOAT_EQ(fb->getStatisticPrice(), 0.9f);
    AdBidder* pangle = bidder(ad::AD_SHOW_TYPE_INTERSTITIAL, "pangle", "pg");
    pangle->requestPrice(nullptr);
    pangle->nativeCallbackOnPriceReady(1.25f);
    // For other platforms the value set here is ignored and the bidder's own price of 1.25 is
    // reported.
    pangle->setStatisticPrice(9.f);
    EXPECT_FLOAT_EQ(pangle->getStatisticPrice(), 1.25f);
    fb->nativeCallbackOnFacebookGotEncryptCPM("enc:abc");
    EXPECT_EQ(fb->getFacebookEncryptedCpm(), "enc:abc");
}

TEST_F(BidderTest, TheFactory)
{
    struct Row
    {
        const char* key;
        int banner, interstitial, video;
    };
    // 999 is the answer where there is no bid type: criteo has no video, admob no bidding at all,
    // and the capital in the last row shows that platform names are matched by case.
    const Row rows[] = {{"criteo", 402, 110, 999},
                        {"facebook", 403, 109, 309},
                        {"pangle", 408, 112, 311},
                        {"admob", 999, 999, 999},
                        {"Facebook", 999, 999, 999}};
    for (const Row& r : rows) {
        EXPECT_EQ(AdBidderFactory::adTypeForPlatform(ad::AD_SHOW_TYPE_BANNER, r.key), r.banner) << r.key;
        EXPECT_EQ(AdBidderFactory::adTypeForPlatform(ad::AD_SHOW_TYPE_INTERSTITIAL, r.key), r.interstitial)
            << r.key;
        EXPECT_EQ(AdBidderFactory::adTypeForPlatform(ad::AD_SHOW_TYPE_VIDEO, r.key), r.video) << r.key;
        EXPECT_EQ(AdBidderFactory::adTypeForPlatform(ad::AD_SHOW_TYPE_UNKNOWN, r.key), 999) << r.key;
    }
    AdBidderFactory* factory = AdBidderFactory::getInstance();
    // getBidder only looks up; it does not create a bidder for an unknown key.
    EXPECT_EQ(factory->getBidder("k"), nullptr);
    AdBidder* b = factory->getOrCreateAdapter(ad::AD_SHOW_TYPE_VIDEO, "pangle", "k");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(factory->getBidder("k"), b);
    // The key alone decides. Asking for a Facebook banner under a known key returns the Pangle
    // video bidder unchanged, as the type check below confirms.
    EXPECT_EQ(factory->getOrCreateAdapter(ad::AD_SHOW_TYPE_BANNER, "facebook", "k"), b);
    // Making a bidder also registers its adapter with the adapter factory under the same key, and
    // that key serves as the ad id too.
    EXPECT_EQ(b->getAdapter(), ad::AdAdapterFactory::getInstance()->getAdapter("k"));
    EXPECT_EQ(b->getAdapter()->getAdId(), "k");
    EXPECT_EQ(b->getAdapter()->getPlatformKey(), "pangle");
    EXPECT_EQ(b->getAdapter()->getAdType(), ad::AdType_Video_Pangle_Bid);
    EXPECT_EQ(b->getStateString(), "INIT");
}

} // namespace

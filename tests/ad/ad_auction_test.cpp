// The auction of one kind over pools and bidders: who wins, what winners and
// losers are told, the won bid's load, the statistic price of a Facebook
// winner, the banner controller's notice and a second run during a load.
#include "ad/AdAuction.h"
#include "ad/AdBidder.h"
#include "ad/AdBidderFactory.h"
#include "ad/AdUtils.h"
#include "ad/AdUtilsBanner.h"
#include "ad_fixture.h"

namespace {

using ad::AdAuction;
using ad::AdBidder;
using ad_test::AdTest;

class AuctionTest : public AdTest
{
  protected:
    void SetUp() override
    {
        AdTest::SetUp();
        installJavaAdLayer();
    }
    void TearDown() override
    {
        pools.clear();
        bidders.clear();
        AdTest::TearDown();
    }
    // A pool unit with its eCPM, loaded or not.
    ad::AdAdapter* poolUnit(ad::AdShowType kind, const char* platform, const std::string& key, float ecpm,
                            bool loaded)
    {
        ad::AdPool* pool = pools.at(platform);
        if (!pool) {
            pool = ad::AdPool::create(platform);
            pools.insert(platform, pool);
        }
        pool->addItem(ad::AdPoolItem::create(key, platform, 1));
        links.ecpm[key] = ecpm;
        ad::AdAdapter* a = ad::AdAdapterFactory::getInstance()->getOrCreateAdapter(
            ad::AdAdapterFactory::adTypeForPlatform(kind, platform), key, key, platform);
        if (loaded) a->sdkCallbackOnAdLoaded();
        return a;
    }
    // A bidder of the kind holding a price.
    AdBidder* pricedBidder(ad::AdShowType kind, const char* platform, const std::string& key, float price)
    {
        AdBidder* b = ad::AdBidderFactory::getInstance()->getOrCreateAdapter(kind, platform, key);
        b->requestPrice(nullptr);
        b->nativeCallbackOnPriceReady(price);
        bidders.pushBack(b);
        return b;
    }
    AdAuction* auction(ad::AdShowType kind)
    {
        AdAuction* a = AdAuction::create();
        a->init(kind, pools, bidders);
        return a;
    }

    ad::AdPoolMap pools;
    ad::AdBidderList bidders;
};

TEST_F(AuctionTest, APoolUnitAndABidderTiedAt2GoToThePool)
{
    poolUnit(ad::AD_SHOW_TYPE_INTERSTITIAL, "admob", "int_admob", 2.f, true);
    AdBidder* fb = pricedBidder(ad::AD_SHOW_TYPE_INTERSTITIAL, "facebook", "fb_bid", 2.f);
    AdAuction* a = auction(ad::AD_SHOW_TYPE_INTERSTITIAL);
    ASSERT_EQ(a->getBiddables().size(), 2u);
    EXPECT_FALSE(a->getBiddables()[0].isBidder) << "the pool entries come first";
    a->doAuction();
    EXPECT_EQ(javaCount("bidNotifyLoss(Ljava/lang/String;F)V(\"fb_bid\", 2)"), 1);
    EXPECT_EQ(javaCount("bidNotifyWin"), 0);
    EXPECT_EQ(fb->getStateString(), "INIT");
    EXPECT_FALSE(a->isRunning()) << "a pool winner ends the run at once";
    EXPECT_EQ(links.count("bannerReadyToShow"), 0);
}

TEST_F(AuctionTest, TwoBiddersTheHigherWinsAtTheOthersPrice)
{
    poolUnit(ad::AD_SHOW_TYPE_INTERSTITIAL, "admob", "int_admob", 9.f, false);
    AdBidder* pangle = pricedBidder(ad::AD_SHOW_TYPE_INTERSTITIAL, "pangle", "pg_bid", 1.5f);
    AdBidder* fb = pricedBidder(ad::AD_SHOW_TYPE_INTERSTITIAL, "facebook", "fb_bid", 2.5f);
    AdAuction* a = auction(ad::AD_SHOW_TYPE_INTERSTITIAL);
    a->doAuction();
    EXPECT_EQ(javaCount("bidNotifyWin(Ljava/lang/String;F)V(\"fb_bid\", 1.5)"), 1);
    EXPECT_EQ(javaCount("bidNotifyLoss(Ljava/lang/String;F)V(\"pg_bid\", 2.5)"), 1);
    EXPECT_EQ(javaCount("preload(Ljava/lang/String;)V(\"fb_bid\")"), 1);
    EXPECT_EQ(fb->getStateString(), "PRELOADING_AD");
    EXPECT_EQ(pangle->getStateString(), "INIT");
    // The run lasts until the won bid's ad is loaded.
    EXPECT_TRUE(a->isRunning());
    fb->getAdapter()->sdkCallbackOnAdLoaded();
    EXPECT_FALSE(a->isRunning());
    EXPECT_EQ(fb->getStateString(), "AD_READY");
}

TEST_F(AuctionTest, ASingleBidderWinsAtZeroAndItsLoadTimeoutEndsTheRun)
{
    AdBidder* b = pricedBidder(ad::AD_SHOW_TYPE_VIDEO, "pangle", "pg_rv", 0.8f);
    AdAuction* a = auction(ad::AD_SHOW_TYPE_VIDEO);
    a->doAuction();
    EXPECT_EQ(javaCount("bidNotifyWin(Ljava/lang/String;F)V(\"pg_rv\", 0)"), 1);
    EXPECT_TRUE(a->isRunning());
    // A second request while the won bid loads is dropped.
    clear();
    a->doAuction();
    EXPECT_TRUE(contains("AdAuction[Video]::正在比价中，不可重复执行"));
    EXPECT_EQ(b->getStateString(), "PRELOADING_AD");
    EXPECT_EQ(javaCount("bidNotifyWin"), 1);
    step(6);
    EXPECT_EQ(b->getStateString(), "HANG_UP");
    EXPECT_FALSE(a->isRunning());
    // Not a Facebook type: the statistic price is the converted bid.
    EXPECT_FLOAT_EQ(b->getStatisticPrice(), 0.8f);
}

TEST_F(AuctionTest, AFacebookWinnersStatisticPriceComesFromTheNearestOtherEntry)
{
    // Converted 2.4 / 120 x 50 = 1.0; the search runs over every entry, loaded or not.
    poolUnit(ad::AD_SHOW_TYPE_BANNER, "admob", "ban_admob", 1.2f, false);
    poolUnit(ad::AD_SHOW_TYPE_BANNER, "applovin", "ban_applovin", 0.4f, false);
    AdBidder* fb = pricedBidder(ad::AD_SHOW_TYPE_BANNER, "facebook", "fb_ban", 2.4f);
    AdAuction* a = auction(ad::AD_SHOW_TYPE_BANNER);
    a->doAuction();
    EXPECT_EQ(fb->getStateString(), "PRELOADING_AD");
    EXPECT_FLOAT_EQ(fb->getStatisticPrice(), 1.2f);
    EXPECT_EQ(links.count("bannerReadyToShow"), 0) << "the banner hears when the load ends";
    fb->getAdapter()->sdkCallbackOnAdLoadError(false, "x");
    EXPECT_EQ(links.count("bannerReadyToShow"), 1);
}

TEST_F(AuctionTest, TheNearestEntryLeavesOutTheWinnersTypeAndTheHouseAd)
{
    poolUnit(ad::AD_SHOW_TYPE_INTERSTITIAL, "tamblin", "115", 1.0f, false);
    poolUnit(ad::AD_SHOW_TYPE_INTERSTITIAL, "unity", "int_unity", 3.0f, false);
    poolUnit(ad::AD_SHOW_TYPE_INTERSTITIAL, "admob", "int_admob", 0.5f, false);
    AdBidder* fb = pricedBidder(ad::AD_SHOW_TYPE_INTERSTITIAL, "facebook", "fb_bid", 1.0f);
    pricedBidder(ad::AD_SHOW_TYPE_INTERSTITIAL, "facebook", "fb_bid2", 0.9f);
    links.ecpm["int_admob"] = 0.5f;
    auction(ad::AD_SHOW_TYPE_INTERSTITIAL)->doAuction();
    // Distances: house ad 0 (left out), the other Facebook bidder 0.1 (same type, left out),
    // admob 0.5, unity 2.0.
    EXPECT_FLOAT_EQ(fb->getStatisticPrice(), 0.5f);
}

TEST_F(AuctionTest, AFacebookWinnerAloneHasItsOwnBidAsStatisticPrice)
{
    AdBidder* fb = pricedBidder(ad::AD_SHOW_TYPE_VIDEO, "facebook", "fb_rv", 1.75f);
    auction(ad::AD_SHOW_TYPE_VIDEO)->doAuction();
    EXPECT_FLOAT_EQ(fb->getStatisticPrice(), 1.75f);
}

TEST_F(AuctionTest, LosersHearThePriceThatRankedThem)
{
    // The Facebook banner bid of 2.4 ranks at 1.0; the Pangle banner bid of 0.8 at 0.8.
    AdBidder* fb = pricedBidder(ad::AD_SHOW_TYPE_BANNER, "facebook", "fb_ban", 2.4f);
    AdBidder* pangle = pricedBidder(ad::AD_SHOW_TYPE_BANNER, "pangle", "pg_ban", 0.8f);
    auction(ad::AD_SHOW_TYPE_BANNER)->doAuction();
    EXPECT_EQ(fb->getStateString(), "PRELOADING_AD");
    EXPECT_EQ(javaCount("bidNotifyWin(Ljava/lang/String;F)V(\"fb_ban\", 0.8)"), 1);
    EXPECT_EQ(javaCount("bidNotifyLoss(Ljava/lang/String;F)V(\"pg_ban\", 1)"), 1);
    EXPECT_EQ(pangle->getStateString(), "INIT");
}

TEST_F(AuctionTest, ABannerAuctionWithNoCandidatesStillTellsTheBannerController)
{
    poolUnit(ad::AD_SHOW_TYPE_BANNER, "admob", "ban_admob", 1.f, false);
    AdBidder* b =
        ad::AdBidderFactory::getInstance()->getOrCreateAdapter(ad::AD_SHOW_TYPE_BANNER, "facebook", "fb");
    bidders.pushBack(b);
    AdAuction* a = auction(ad::AD_SHOW_TYPE_BANNER);
    a->doAuction();
    EXPECT_EQ(links.calls.back(), "bannerReadyToShow");
    EXPECT_FALSE(a->isRunning());
    EXPECT_EQ(javaCount("bidNotify"), 0);
    // Without hooks the facade's banner controller hears it: with no page it shows nothing and starts its timer.
    ad::AdLinks::setHooks({});
    a->doAuction();
    EXPECT_TRUE(ad::AdUtils::shared()->getBanner()->isTimerScheduled());
    EXPECT_EQ(javaCount("show"), 0);
}

TEST_F(AuctionTest, AnAuctionGoneWhileItsWonBidLoadsIsNotCalled)
{
    AdBidder* b = pricedBidder(ad::AD_SHOW_TYPE_BANNER, "pangle", "pg_ban", 1.f);
    AdAuction* a = auction(ad::AD_SHOW_TYPE_BANNER);
    a->retain();
    a->doAuction();
    a->release();
    fenmo2d::AutoreleasePool::getInstance()->clear();
    b->getAdapter()->sdkCallbackOnAdLoaded();
    EXPECT_EQ(b->getStateString(), "AD_READY");
    EXPECT_EQ(links.count("bannerReadyToShow"), 0);
}

TEST_F(AuctionTest, TheEntriesAndTheRankingHelpers)
{
    // A pool item that its strategy does not name has no adapter and no entry.
    poolUnit(ad::AD_SHOW_TYPE_INTERSTITIAL, "admob", "int_a", 1.f, true);
    pools.at("admob")->addItem(ad::AdPoolItem::create("no_adapter", "admob", 1));
    poolUnit(ad::AD_SHOW_TYPE_INTERSTITIAL, "admob", "int_b", 3.f, false);
    poolUnit(ad::AD_SHOW_TYPE_INTERSTITIAL, "unity", "int_u", 3.f, true);
    std::vector<ad::AdBiddable> all = AdAuction::poolsToBiddables(pools, false);
    ASSERT_EQ(all.size(), 3u);
    std::vector<ad::AdBiddable> ready = AdAuction::poolsToBiddables(pools, true);
    ASSERT_EQ(ready.size(), 2u);
    // Highest first, equal prices in their order.
    links.ecpm["int_a"] = 3.f;
    AdAuction::updateBiddablesPrice(all);
    AdAuction::sortPrice(all);
    EXPECT_EQ(all[0].adapter->getAdKey(), "int_a");
    EXPECT_EQ(all[1].adapter->getAdKey(), "int_b");
    EXPECT_EQ(all[2].adapter->getAdKey(), "int_u");
    links.ecpm["int_b"] = std::nanf("");
    AdAuction::updateBiddablesPrice(all);
    AdAuction::sortPrice(all);
    EXPECT_EQ(all.back().adapter->getAdKey(), "int_b") << "a price that is no number ranks last";
}

} // namespace

// The ad layer and its neighbours without test hooks: the ad-worth side reads
// bidders, adapters, configured units and type helpers of the ad mediation,
// and the ad layer hands its records and analytics to the units built for
// them; what is not built yet says so.
#include <fstream>
#include <sstream>

#include "TamblinClass/AdSource/OrvGoogleAnalytics.h"
#include "ad/AdBidder.h"
#include "TamblinClass/Tool/TamblinFile.h"
#include "ad/AdBidderFactory.h"
#include "ad/AdUtils.h"
#include "ad_fixture.h"
#include "stats/AdMediationLink.h"
#include "stats/AdWorthLogSender.h"

namespace {

using ad_test::AdTest;

class NeighboursTest : public AdTest
{
  protected:
    void SetUp() override
    {
        AdTest::SetUp();
        installJavaAdLayer();
        AdMediationLink::set({});
    }
    void TearDown() override
    {
        AdMediationLink::set({});
        ad::AdWorthLogSender::setRecordObserver(nullptr);
        ad::AdWorthLogSender::destroyInstance();
        orvAnalytics::OrvGoogleAnalytics::destroyInstance();
        AdTest::TearDown();
    }
};

TEST_F(NeighboursTest, TheAdWorthSideReadsTheMediation)
{
    ad::AdBidder* fb = ad::AdBidderFactory::getInstance()->getOrCreateAdapter(ad::AD_SHOW_TYPE_INTERSTITIAL,
                                                                              "facebook", "fb_bid");
    fb->requestPrice(nullptr);
    fb->nativeCallbackOnFacebookGotEncryptCPM("enc");
    fb->nativeCallbackOnPriceReady(1.5f);
    fb->setStatisticPrice(0.7f);
    const std::optional<AdMediationLink::Bidder> bidder = AdMediationLink::bidder("fb_bid");
    ASSERT_TRUE(bidder.has_value());
    EXPECT_FLOAT_EQ(bidder->bidPrice, 1.5f);
    EXPECT_FLOAT_EQ(bidder->statisticPrice, 0.7f);
    EXPECT_EQ(bidder->adapterAdType, 109);
    EXPECT_EQ(bidder->facebookEncryptedCpm, "enc");
    EXPECT_FALSE(AdMediationLink::bidder("nobody").has_value());
    // The adapter's extra text is its network key.
    EXPECT_EQ(AdMediationLink::adapterExtraText("fb_bid"), std::optional<std::string>("facebook"));
    EXPECT_FALSE(AdMediationLink::adapterExtraText("nobody").has_value());
    EXPECT_TRUE(AdMediationLink::isAdTypeFacebookAd(309));
    EXPECT_EQ(AdMediationLink::getAdShowTypeByAdType(402), 0);
    EXPECT_EQ(AdMediationLink::getAdshowTypeString(300), "Video");

    // The configured units of the test's "ad" object.
    std::ifstream in(std::string(PLUMORA_TEST_DATA) + "/ad/small_ad.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string err;
    const json11::Json adObject = json11::Json::parse(text.str(), err);
    const auto units = AdMediationLink::readAdUnits(adObject.object_items());
    EXPECT_EQ(units.size(), 9u);
    ASSERT_EQ(units.count("rv_unity"), 1u);
    EXPECT_EQ(units.at("rv_unity").showType, 2);
    EXPECT_EQ(units.at("rv_unity").adType, 305);
    EXPECT_EQ(units.at("rv_unity").network, "unity");
    EXPECT_EQ(units.at("rv_unity").priority, 4);
    EXPECT_FALSE(contains("not built yet")) << joined();
    // The show controllers' units, highest priority first, and their showing pages.
    EXPECT_TRUE(AdMediationLink::poolAdKeys(1).empty());
    ad::AdUtils::shared()->initWithAdObject(adObject);
    EXPECT_EQ(AdMediationLink::poolAdKeys(1), (std::vector<std::string>{"int_a_high", "int_fb", "115", "int_a_low"}));
    EXPECT_EQ(AdMediationLink::poolAdKeys(0), std::vector<std::string>{"ban_admob"});
    EXPECT_EQ(AdMediationLink::poolAdKeys(2), (std::vector<std::string>{"int_a_high", "rv_unity"}));
    EXPECT_EQ(AdMediationLink::currentShowingPageName(1), "Unknown");
    EXPECT_EQ(AdMediationLink::currentShowingPageName(2), "Unknown");
}

TEST_F(NeighboursTest, TheAdLayerReportsToTheAdWorthLogAndAnalytics)
{
    ad::AdLinks::setHooks({});
    std::vector<std::string> records;
    ad::AdWorthLogSender::setRecordObserver([&](const ad::AdWorthLogSender::Record& r) {
        auto it = r.find("id");
        records.push_back(it == r.end() ? std::string("?") : it->second.dump());
    });
    ad::AdAdapter* a = adapter(ad::AdType_Interstitial_Admob, "int_admob");
    a->sdkCallbackOnAdLoaded();
    a->sdkCallbackOnAdLoadError(true, "No Fill");
    a->sdkCallbackOnAdClicked();
    // A load success, a load failure and a click record, by record kind.
    EXPECT_EQ(records, (std::vector<std::string>{"4", "4", "6"}));
    // The analytics names of the types; 500 has none.
    EXPECT_EQ(ad::AdLinks::adTypeName(100), "AdType_Interstitial_Admob");
    EXPECT_EQ(ad::AdLinks::adTypeName(206), "AdType_Native_Tamblin");
    EXPECT_EQ(ad::AdLinks::adTypeName(500), "");
    // The click reached the ad statistics (its VIP report waits for the tenth click).
    EXPECT_FALSE(contains("TamblinAdStatistics::sendAdVipUser not built yet"));
    EXPECT_FALSE(TamblinFile::getInstance()->getAdVipUserSend());
    EXPECT_FALSE(contains("ad::AdWorthLogSender")) << joined();
    EXPECT_FALSE(contains("orvAnalytics::OrvGoogleAnalytics::onAdClicked not built yet"));
}

} // namespace

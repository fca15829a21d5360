// The ad configuration reader on a small "ad" object: item order, the pools,
// strategies, adapters, bidders and pages it builds, the switches, the
// ad-unit index, a page's choice, members that are missing or of the wrong
// type, and the shipped "ad.json".
#include <fstream>
#include <sstream>

#include "TamblinClass/Tool/TamblinServerConfig.h"
#include "ad/AdAdapterFactory.h"
#include "ad/AdBidder.h"
#include "ad/AdBidderFactory.h"
#include "ad/AdRegistry.h"
#include "ad/AdUtilsReader.h"
#include "ad_fixture.h"

namespace {

using ad::AdRegistry;
using ad::AdUtilsReader;
using ad_test::AdTest;

// As the check does not stop the test, a broken text shows up twice: once here, and again in
// whatever is then read from the null value.
json11::Json parse(const std::string& text)
{
    std::string err;
    json11::Json j = json11::Json::parse(text, err);
    EXPECT_TRUE(err.empty()) << err;
    return j;
}

// The "ad" object of the tests (also a seed of the reader's fuzz target).
json11::Json smallAd()
{
    // If the file cannot be opened the text stays empty, which is no valid JSON, so parse()
    // reports the failure.
    std::ifstream in(std::string(PLUMORA_TEST_DATA) + "/ad/small_ad.json");
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str());
}

// Every registry a test reads is retained in `registries` in reading order, so tests can come back
// to one by its index. The adapters and bidders built on the way live in factory singletons and
// are looked up there by key.
class ReaderTest : public AdTest
{
  protected:
    void SetUp() override
    {
        AdTest::SetUp();
        installJavaAdLayer();
        installToday();
        // Level 20 is high enough for the page checks of the small configuration. Tests that need
        // a failing level check lower it themselves.
        setMaxLevel(20);
        ad = smallAd();
    }
    void TearDown() override
    {
        for (AdRegistry*& r : registries)
            FENMO_SAFE_RELEASE_NULL(r);
        AdTest::TearDown();
    }
    AdRegistry* read(ad::AdShowType kind, const json11::Json& section)
    {
        AdRegistry* r = AdRegistry::create();
        // The registry is retained and listed before it is read, so TearDown releases it however
        // the test ends.
        r->retain();
        registries.push_back(r);
        r->read(kind, section);
        return r;
    }
    AdRegistry* readSection(ad::AdShowType kind)
    {
        // The kind picks its section by name. A name that is absent gives a null value in json11,
        // which the reader then handles as a section that is not an object.
        return read(kind, ad[AdUtilsReader::getAdTypeKeyString(kind)]);
    }
    static std::vector<std::string> names(const ad::AdPoolMap& pools) { return pools.keys(); }
    static std::vector<std::string> keys(const ad::AdBidderList& bidders)
    {
        // The keys come in the order of the list, so comparing them also checks the order in which
        // the bidders were built.
        std::vector<std::string> out;
        for (ad::AdBidder* b : bidders)
            out.push_back(b->getAdapter()->getAdKey());
        return out;
    }

    // A member named like the namespace does no harm to `ad::` in this class, because the lookup
    // of a name before `::` skips variables.
    json11::Json ad;
    std::vector<AdRegistry*> registries;
};

using Names = std::vector<std::string>;

TEST_F(ReaderTest, WhatAnInterstitialSectionBuilds)
{
    AdRegistry* r = readSection(ad::AD_SHOW_TYPE_INTERSTITIAL);
    // Items by priority, highest first; equal ones in reading order.
    std::vector<std::string> items;
    std::vector<int> priorities;
    for (ad::AdPoolItem* item : r->getAllPoolMap()) {
        items.push_back(item->getAdKey());
        priorities.push_back(item->getPriority());
    }
    // The two items of priority 5 come from different pools, so the order runs across the whole
    // section and not pool by pool.
    EXPECT_EQ(priorities, (std::vector<int>{5, 5, 3, 1}));
    EXPECT_EQ(items, (Names{"int_a_high", "int_fb", "115", "int_a_low"}));
    EXPECT_EQ(names(r->getPools()), (Names{"admob", "facebook", "tamblin"}));
    // A walker per strategy, and an adapter per strategy item, of the pool's type.
    for (const auto& [name, pool] : r->getPools())
        EXPECT_NE(pool->getPreloader(), nullptr) << name;
    ad::AdAdapterFactory* adapters = ad::AdAdapterFactory::getInstance();
    // The type follows from the platform and the kind of the section. The house ad unit is the odd
    // one: in an interstitial section it gets a native type.
    EXPECT_EQ(adapters->getAdapter("int_a_low")->getAdType(), ad::AdType_Interstitial_Admob);
    EXPECT_EQ(adapters->getAdapter("int_fb")->getAdType(), ad::AdType_Interstitial_Facebook);
    EXPECT_EQ(adapters->getAdapter("115")->getAdType(), ad::AdType_Native_Tamblin);
    // Bidders in both shapes.
    EXPECT_EQ(keys(r->getBidders()), (Names{"int_fb_bid", "int_pg_bid"}));
    // Bidder units get types of their own: facebook appears above as a plain interstitial for
    // int_fb and here as a bid for int_fb_bid.
    EXPECT_EQ(adapters->getAdapter("int_fb_bid")->getAdType(), ad::AdType_Interstitial_Facebook_Bid);
    EXPECT_EQ(adapters->getAdapter("int_pg_bid")->getAdType(), ad::AdType_Interstitial_Pangel_Bid);
    EXPECT_FALSE(r->getBidders().at(0)->isInLevelOnly()) << "the switch is for banners";
    // Pages: a name that is a pool and a bidder platform gives both; an unknown name nothing.
    ad::AdPage* before = r->getPage("Before");
    // The page is used in the next lines, so the test must stop here if it was not built.
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(names(before->getPools()), (Names{"admob", "facebook", "tamblin"}));
    EXPECT_EQ(keys(before->getBidders()), Names{"int_fb_bid"});
    EXPECT_EQ(before->getCheckChain()->size(), 2u) << "level and gap";
    ad::AdPage* after = r->getPage("After");
    // This page names only a bidder platform, so it has a bidder to show but no pool unit to fall
    // back on.
    EXPECT_TRUE(after->getPools().empty());
    EXPECT_EQ(keys(after->getBidders()), Names{"int_pg_bid"});
    EXPECT_EQ(after->getCheckChain()->size(), 1u) << "the global gap";
    EXPECT_EQ(r->getPage("Nothing"), nullptr);
    // The auction covers the whole section, whatever the pages name: four pool items and two
    // bidders.
    EXPECT_EQ(r->getAuction()->getBiddables().size(), 6u);
    EXPECT_EQ(r->getPreloader()->getShowType(), ad::AD_SHOW_TYPE_INTERSTITIAL);
}

TEST_F(ReaderTest, TheHouseAdAndTheFacebookBannerSwitches)
{
    struct Case
    {
        bool interstitialHouseAds;
        bool refresh120;
        Names beforePools;
        bool inLevelOnly;
    };
    // The first case is the starting point, and each of the others flips one switch, so a changed
    // result can be put down to that switch alone.
    const Case cases[] = {
        {true, false, {"admob", "facebook", "tamblin"}, true},
        {false, false, {"admob", "facebook"}, true},
        {true, true, {"admob", "facebook", "tamblin"}, false},
    };
    for (const Case& c : cases) {
        links.interstitialHouseAdsActive = c.interstitialHouseAds;
        links.facebookRefresh120 = c.refresh120;
        // The hooks are installed again after the switches change, before any section is read.
        ad::AdLinks::setHooks(links.hooks());
        // Bidders are shared by key through the factory. It is dropped in each round so that the
        // banner bidder is built under the current switch and does not keep its mark from the
        // round before.
        ad::AdBidderFactory::destroyInstance();
        AdRegistry* r = readSection(ad::AD_SHOW_TYPE_INTERSTITIAL);
        EXPECT_EQ(names(r->getPage("Before")->getPools()), c.beforePools);
        // The house ad switch works on the page's list alone: with it off, "tamblin" is gone from
        // the page but still loads as part of the section.
        EXPECT_EQ(r->getPools().size(), 3u) << "the house ad stays a pool of the section";
        AdRegistry* banners = readSection(ad::AD_SHOW_TYPE_BANNER);
        // The loop reads the first bidder next, so an empty list has to end the test here.
        ASSERT_EQ(banners->getBidders().size(), 1u);
        EXPECT_EQ(banners->getBidders().at(0)->isInLevelOnly(), c.inLevelOnly);
        // Banners ignore "msg"; the same level check as elsewhere.
        EXPECT_EQ(banners->getPage("banner")->getCheckChain()->size(), 1u);
    }
}

TEST_F(ReaderTest, TheAdUnitIndexAndTheSectionNames)
{
    std::map<std::string, ad::AdIdInfo> index;
    // The index is made from the whole "ad" object, without building a registry for any of its
    // sections.
    AdUtilsReader::create(ad)->readMapAdIdAdIdInfo(index);
    struct Case
    {
        const char* key;
        ad::AdShowType kind;
        int type;
        const char* platform;
        int priority;
    };
    const Case cases[] = {
        // The interstitial section comes first: it keeps the key the video section names too.
        {"int_a_high", ad::AD_SHOW_TYPE_INTERSTITIAL, 100, "admob", 5},
        {"115", ad::AD_SHOW_TYPE_INTERSTITIAL, 206, "tamblin", 3},
        {"int_fb_bid", ad::AD_SHOW_TYPE_INTERSTITIAL, 101, "facebook", 0},
        {"int_pg_bid", ad::AD_SHOW_TYPE_INTERSTITIAL, 111, "pangle", 0},
        {"ban_admob", ad::AD_SHOW_TYPE_BANNER, 400, "admob", 2},
        {"ban_fb_bid", ad::AD_SHOW_TYPE_BANNER, 401, "facebook", 0},
        {"rv_unity", ad::AD_SHOW_TYPE_VIDEO, 305, "unity", 4},
    };
    // The interstitial section gives six keys, four pool units and two bidders. The banner and
    // video sections add ban_admob, ban_fb_bid and rv_unity. The second int_a_high does not add an
    // entry, so the total is 9.
    EXPECT_EQ(index.size(), 9u);
    for (const Case& c : cases) {
        auto it = index.find(c.key);
        // The iterator is read below, so a key that was not found must end the test. The key in
        // the message tells which case it was.
        ASSERT_NE(it, index.end()) << c.key;
        EXPECT_EQ(it->second.adKey, c.key);
        EXPECT_EQ(it->second.showType, c.kind) << c.key;
        EXPECT_EQ(it->second.adType, c.type) << c.key;
        EXPECT_EQ(it->second.platform, c.platform) << c.key;
        // Bidders have no priority in the configuration and are listed with 0.
        EXPECT_EQ(it->second.priority, c.priority) << c.key;
    }
    EXPECT_EQ(AdUtilsReader::getAdTypeKeyString(0), "banners");
    EXPECT_EQ(AdUtilsReader::getAdTypeKeyString(1), "interstitials");
    EXPECT_EQ(AdUtilsReader::getAdTypeKeyString(2), "videos");
    // 3 is the first value after the three known kinds and 999 is far outside them: neither names
    // a section.
    EXPECT_EQ(AdUtilsReader::getAdTypeKeyString(999), "");
    EXPECT_EQ(AdUtilsReader::getAdTypeKeyString(3), "");
}

TEST_F(ReaderTest, APageChoosesAReadyBidderOverAnyPoolUnit)
{
    AdRegistry* r = readSection(ad::AD_SHOW_TYPE_INTERSTITIAL);
    ad::AdPage* page = r->getPage("Before");
    ad::AdAdapterFactory* adapters = ad::AdAdapterFactory::getInstance();
    // Nothing ready: the empty choice.
    ad::AdBiddable none = page->getMaxPriceBiddable(true);
    // With no ad ready the result is still a valid object, and callers tell by the null adapter
    // that there is nothing to show.
    EXPECT_EQ(none.adapter, nullptr);
    EXPECT_FALSE(none.isBidder);
    EXPECT_FLOAT_EQ(none.price, 0.f);
    EXPECT_FALSE(page->isReady());
    // Two ready pool units: the higher eCPM.
    links.ecpm["int_a_high"] = 3.f;
    // Both units have priority 5, and the cheaper one is loaded first below, so neither priority
    // nor loading order can explain why int_a_high is chosen.
    links.ecpm["int_fb"] = 1.f;
    adapters->getAdapter("int_fb")->sdkCallbackOnAdLoaded();
    adapters->getAdapter("int_a_high")->sdkCallbackOnAdLoaded();
    EXPECT_EQ(page->getMaxPriceBiddable(true).adapter->getAdKey(), "int_a_high");
    EXPECT_TRUE(page->isReady());
    // The argument decides whether pool units take part. With false only bidders are considered,
    // and none has an ad yet.
    EXPECT_EQ(page->getMaxPriceBiddable(false).adapter, nullptr) << "never a pool unit without pools";
    // A ready bidder at 0.2 beats the pool unit at 3.0.
    ad::AdBidder* bidder = ad::AdBidderFactory::getInstance()->getBidder("int_fb_bid");
    // A bidder gets its ad in a fixed order: ask for the price, receive it, win, load, and report
    // the load. Until the last of these it is not a choice for the page.
    bidder->requestPrice(nullptr);
    bidder->nativeCallbackOnPriceReady(0.2f);
    EXPECT_EQ(page->getMaxPriceBiddable(true).adapter->getAdKey(), "int_a_high") << "a price is not an ad";
    // Winning alone brings no ad: the load has to be started and answered separately.
    bidder->notifyWin(0.f);
    bidder->preloadAd(nullptr);
    bidder->getAdapter()->sdkCallbackOnAdLoaded();
    ad::AdBiddable choice = page->getMaxPriceBiddable(true);
    EXPECT_TRUE(choice.isBidder);
    EXPECT_EQ(choice.bidder, bidder);
    // The choice carries the bidder's own 0.2. Bidders are preferred for being ready, so the pool
    // unit's 3.0 does not matter.
    EXPECT_FLOAT_EQ(choice.price, 0.2f);
    EXPECT_EQ(page->getMaxPriceBiddable(false).bidder, bidder);
    // The ready bidder is an ordinary one, and this question is only about units reserved for use
    // inside a level.
    EXPECT_FALSE(page->isReadyToShowOnlyPlayWithinLevelAd());
    // The checks come first: below the page's level it is not ready.
    setMaxLevel(2);
    // The bidder and both pool units are still loaded, so the failing level check alone makes the
    // page not ready.
    EXPECT_FALSE(page->isReady());
}

TEST_F(ReaderTest, AnInLevelBannerBidIsLeftOutOfTheChoiceWithPools)
{
    AdRegistry* r = readSection(ad::AD_SHOW_TYPE_BANNER);
    ad::AdPage* page = r->getPage("banner");
    ad::AdBidder* bidder = r->getBidders().at(0);
    // The rest of the test means nothing unless the bidder carries the mark, so it stops here if
    // the switch did not set it.
    ASSERT_TRUE(bidder->isInLevelOnly());
    // The bidder is taken through the full round, from price to loaded ad, so that being left out
    // below cannot be due to a missing ad.
    bidder->requestPrice(nullptr);
    bidder->nativeCallbackOnPriceReady(1.f);
    bidder->notifyWin(0.f);
    bidder->preloadAd(nullptr);
    bidder->getAdapter()->sdkCallbackOnAdLoaded();
    EXPECT_TRUE(page->isReadyToShowOnlyPlayWithinLevelAd());
    // The loaded bid is passed over and no pool unit is ready yet, so the choice is empty even
    // though an ad is there.
    EXPECT_EQ(page->getMaxPriceBiddable(true).adapter, nullptr);
    ad::AdAdapterFactory::getInstance()->getAdapter("ban_admob")->sdkCallbackOnAdLoaded();
    // The pool unit wins now, although an unmarked bidder would have gone before it.
    EXPECT_EQ(page->getMaxPriceBiddable(true).adapter->getAdKey(), "ban_admob");
}

TEST_F(ReaderTest, MissingOrWronglyTypedMembersLeaveTheirPartEmptyWithOneLine)
{
    // `line` is a part of the expected log line. `pools` and `pages` tell how much is still built
    // in spite of the fault.
    struct Case
    {
        const char* name;
        const char* section;
        const char* line;
        size_t pools;
        size_t pages;
    };
    // The counts show how far a fault reaches. A pool with a bad priority is kept and counts 1,
    // while a pool that is no object is dropped. In the same way a page without "ctrl" or "pools"
    // is kept, but one that is an array is not.
    const Case cases[] = {
        {"no pools", R"({"pools_load_strategy": {}, "pages": {}})",
         "\"pools\" of section \"interstitials\" is missing", 0, 0},
        {"pools not an object", R"({"pools": [], "pools_load_strategy": {}, "pages": {}})",
         "\"pools\" of section \"interstitials\" is not an object", 0, 0},
        {"a pool not an object", R"({"pools": {"admob": 3}, "pools_load_strategy": {}, "pages": {}})",
         "pool \"admob\" is not an object", 0, 0},
        {"a priority not a number",
         R"({"pools": {"admob": {"k": "9"}}, "pools_load_strategy": {}, "pages": {}})",
         "the priority of \"k\" in pool \"admob\" is not a number", 1, 0},
        {"no strategies", R"({"pools": {"admob": {"k": 1}}, "pages": {}})",
         "\"pools_load_strategy\" of section", 1, 0},
        {"a strategy without its pool", R"({"pools": {}, "pools_load_strategy": {"unity": {}}, "pages": {}})",
         "load strategy of \"unity\", which is no pool", 0, 0},
        {"bidders not an object", R"({"pools": {}, "pools_load_strategy": {}, "bidders": 4, "pages": {}})",
         "\"bidders\" of section \"interstitials\" is not an object", 0, 0},
        {"bidders of a platform neither object nor key",
         R"({"pools": {}, "pools_load_strategy": {}, "bidders": {"facebook": 4}, "pages": {}})",
         "bidders of \"facebook\" are neither an object nor an ad key", 0, 0},
        {"no pages", R"({"pools": {}, "pools_load_strategy": {}})",
         "\"pages\" of section \"interstitials\" is missing", 0, 0},
        {"a page not an object", R"({"pools": {}, "pools_load_strategy": {}, "pages": {"Before": []}})",
         "page \"Before\" is not an object", 0, 0},
        {"a page without ctrl",
         R"({"pools": {}, "pools_load_strategy": {}, "pages": {"Before": {"pools": []}}})",
         "page \"Before\" has no \"ctrl\" object", 0, 1},
        {"a page without pools",
         R"({"pools": {}, "pools_load_strategy": {}, "pages": {"Before": {"ctrl": {}}}})",
         "page \"Before\" has no \"pools\" array", 0, 1},
        {"a pool name not a text",
         R"({"pools": {}, "pools_load_strategy": {}, "pages": {"Before": {"ctrl": {}, "pools": [1]}}})",
         "page \"Before\" names a pool that is not a text", 0, 1},
        {"a section not an object", R"([])", "section \"interstitials\" is not an object", 0, 0},
        {"no section", R"(null)", "section \"interstitials\" is not an object", 0, 0},
    };
    for (const Case& c : cases) {
        // The lines of the round before must go, or the count of one line below would add up over
        // the cases.
        clear();
        AdRegistry* r = read(ad::AD_SHOW_TYPE_INTERSTITIAL, parse(c.section));
        // Exactly one line is wanted: this catches a fault that is passed over in silence as well
        // as one that is reported twice.
        EXPECT_EQ(lines.size(), 1u) << c.name << ":\n" << joined();
        EXPECT_TRUE(contains(c.line)) << c.name << ":\n" << joined();
        EXPECT_EQ(r->getPools().size(), c.pools) << c.name;
        EXPECT_EQ(r->getPages().size(), c.pages) << c.name;
    }
    // Without "ctrl" an interstitial page keeps only the global gap.
    AdRegistry* r = read(ad::AD_SHOW_TYPE_INTERSTITIAL,
                         parse(R"({"pools": {}, "pools_load_strategy": {}, "pages": {"P": {"pools": []}}})"));
    EXPECT_EQ(r->getPage("P")->getCheckChain()->size(), 1u);
    // An "ad" object that is no object indexes nothing.
    std::map<std::string, ad::AdIdInfo> index;
    AdUtilsReader::create(parse("[1]"))->readMapAdIdAdIdInfo(index);
    // The same value given to read() would be a section fault. Here it just leaves the map as it
    // was.
    EXPECT_TRUE(index.empty());
}

TEST_F(ReaderTest, TheShippedConfigurationReadsWithoutALogLine)
{
    // The server configuration with the packaged "ad.json" (no stored copy, no reply yet); the
    // debug lines of the log mode are not what is counted.
    TamblinTool::SetLogMode(false);
    TamblinServerConfig::setHooks({});
    // The directory must be set before the first getInstance() below, so that the packaged
    // "ad.json" can be found when the configuration is set up.
    fenmo2d::FileUtils::getInstance()->setPackageBaseDir(std::string(PLUMORA_TEST_DATA) +
                                                         "/../../Resources/");
    TamblinServerConfig::getInstance();
    // Lines logged while the server configuration started up are dropped, so that only those of
    // the reading are judged.
    clear();
    for (ad::AdShowType kind :
         {ad::AD_SHOW_TYPE_BANNER, ad::AD_SHOW_TYPE_INTERSTITIAL, ad::AD_SHOW_TYPE_VIDEO}) {
        AdRegistry* r = read(kind, AdRegistry::sectionFromServerConfig(kind));
        // The kind is printed because the same checks run for all three sections.
        EXPECT_FALSE(r->getPools().empty()) << kind;
        EXPECT_FALSE(r->getPages().empty()) << kind;
        for (const auto& [name, pool] : r->getPools())
            EXPECT_NE(pool->getPreloader(), nullptr) << name;
    }
    // The index is read from the same configuration as the registries, and its lines are judged
    // together with theirs.
    std::map<std::string, ad::AdIdInfo> index;
    AdUtilsReader::create(TamblinServerConfig::getInstance()->getJsonServerConfig()["ad"])
        ->readMapAdIdAdIdInfo(index);
    // Every pool unit and bidder of the three sections, each key once.
    EXPECT_EQ(index.size(), 20u);
    // Only the ad layer's own notices of units built elsewhere.
    std::vector<std::string> others;
    // Any line without this notice is collected, so a single complaint about the configuration
    // fails the test. The message then prints all lines for context.
    for (const std::string& line : lines)
        if (line.find("not built yet") == std::string::npos) others.push_back(line);
    EXPECT_TRUE(others.empty()) << joined();
    // The indexes follow the loop above: 0 is banners, 1 interstitials and 2 videos.
    EXPECT_NE(registries[1]->getPage("Before"), nullptr);
    EXPECT_NE(registries[2]->getPage("LevelFail"), nullptr);
    EXPECT_NE(registries[0]->getPage("banner"), nullptr);
    // The singleton would otherwise carry the shipped configuration over into the next test.
    TamblinServerConfig::destroyInstance();
}

} // namespace

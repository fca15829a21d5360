/*
 * Checks the eCPM table that AdWorthUtils keeps per ad key: where it comes from, how a key is
 * looked up in it, and how the country that selects it is found. Country and table text are read
 * from the settings store and the package asset when the singleton is first used, so a test
 * prepares these before its first utils() call. The later tests run against a local gateway, where
 * a country reply leads to a table request whose answer is merged and stored. Since the replies
 * arrive asynchronously, settle() comes before the checks on them.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "mediation_fake.h"
#include "stats_fixture.h"

using ad::AdWorthUtils;
using fenmo2d::UserDefault;

namespace {

// A table file of two countries; its "FR" entry has no bidder defaults.
const char* kAsset = R"({
  "countries": {"US": {"u1": 2.0, "u2": 1.5, "inter_x": 0.5}, "FR": {"u1": 1.0}},
  "bidder_default": {"US": {"bid1": 0.75, "u1": 9}, "JP": {"bid1": 0.1}},
  "other": 1
})";

class WorthTableTest : public stats_test::StatsTest
{
  protected:
    void SetUp() override
    {
        // The base set-up comes first, then the asset and the mediation, so that both are ready
        // before a test creates AdWorthUtils.
        StatsTest::SetUp();
        writeAsset("ad_worth.json", kAsset);
        mediation.install();
    }

    AdWorthUtils* utils() { return AdWorthUtils::getInstance(); }
    UserDefault* store() { return UserDefault::getInstance(); }

    // The default tells a table that was never stored from one stored as an empty object.
    std::string storedTable() { return store()->getStringForKey(AdWorthUtils::kKeySavedTable, "<none>"); }

    stats_test::FakeMediation mediation;
};

TEST_F(WorthTableTest, AKeyAnswersItsEntryElseItsSuffixEntryElseZeroAndABidderItsStatisticPrice)
{
    AdWorthUtils* u = utils(); // no country: the tables stay empty
    EXPECT_TRUE(u->country.empty());
    EXPECT_TRUE(u->getEcpmMap().empty());
    u->setEcpmForAdKey("u1", 2.f);
    u->setEcpmForAdKey("suffix", 1.5f);
    u->setEcpmForAdKey("", 0.75f);
    u->setEcpmForAdKey("b_c", 3.f);
    u->setEcpmForAdKey("bid", 9.f);
    // The first number is the statistic price, the second the bid. The table holds 9 for the same
    // key, so an answer of 4 shows that the bidder goes before the table.
    mediation.bidders["bid"] = {4.f, 5.f, 109, ""};
    struct Case
    {
        const char* key;
        float ecpm;
    };
    // The suffix starts after the first underscore: a_b_c finds b_c, where the last underscore
    // would leave c and answer 0. A key ending in an underscore has the empty suffix and finds the
    // empty key's entry, but nounder has no underscore and gets 0. x_bid is no bidder itself, so
    // its suffix reads the table's 9 and not the statistic price.
    const Case cases[] = {
        {"u1", 2.f},     {"pre_suffix", 1.5f}, {"pre_none", 0.f}, {"end_", 0.75f}, {"a_b_c", 3.f},
        {"b_c", 3.f},    {"nounder", 0.f},     {"_suffix", 1.5f}, {"bid", 4.f},    {"x_bid", 9.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(u->getEcpmForAdKey(c.key), c.ecpm);
    }
    // Every value set is stored with the whole table, negative floors included.
    u->setEcpmForAdKey("floor", -1.f);
    EXPECT_EQ(storedTable(), R"({"":0.75,"b_c":3,"bid":9,"floor":-1,"suffix":1.5,"u1":2})");
}

TEST_F(WorthTableTest, TheUnitNextBelowABidIsTheHighestStrictlyBelowIt)
{
    AdWorthUtils* u = utils();
    u->setEcpmForAdKey("i1", 2.f);
    u->setEcpmForAdKey("i2", 1.5f);
    u->setEcpmForAdKey("s", 1.f);
    u->setEcpmForAdKey("v1", 5.f);
    u->setEcpmForAdKey("b1", 0.5f);
    u->setEcpmForAdKey("twin", 1.5f);
    // i3_none has no entry and counts as 0, and pre_s gets its 1.0 through the suffix s. Pool
    // units are thus priced by the same rule as single look-ups.
    mediation.pools[1] = {"i1", "i2", "i3_none", "pre_s", "twin"};
    mediation.pools[2] = {"v1"};
    mediation.pools[0] = {"b1"};
    struct Case
    {
        int bidderType;
        float bid;
        const char* answer;
    };
    // The bidder type picks the pool: 109 and 110 search kind 1, 309 kind 2 and 403 kind 0, while
    // 101 searches none and returns the bidder even at 9. A bid of 1.0 also returns the bidder,
    // since the only unit below it is i3_none and a unit worth 0 is not offered.
    const Case cases[] = {
        {109, 1.8f, "i2"},    {109, 1.5f, "pre_s"}, {109, 1.f, "bid"},  {109, 2.5f, "i1"}, {109, 1.2f, "pre_s"}, {109, 0.f, "bid"},
        {110, 1.8f, "i2"},    {309, 6.f, "v1"},    {309, 5.f, "bid"}, {403, 1.f, "b1"},     {101, 9.f, "bid"},
        {309, -1.f, "bid"},   {110, 100.f, "i1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bidderType) + " " + std::to_string(c.bid));
        mediation.bidders["bid"] = {0.f, c.bid, c.bidderType, ""};
        EXPECT_EQ(u->getAdKeyPriceLessThanBidder("bid"), c.answer);
    }
    // Two units of 2.0 and 1.5: a bid of 1.8 answers the 1.5 unit, a bid of 1.5 the bidder itself.
    mediation.pools[1] = {"i1", "i2"};
    // The pool now lacks pre_s, which answered a bid of 1.5 above, so nothing strictly below 1.5
    // is left.
    mediation.bidders["bid"] = {0.f, 1.8f, 109, ""};
    EXPECT_EQ(u->getAdKeyPriceLessThanBidder("bid"), "i2");
    mediation.bidders["bid"] = {0.f, 1.5f, 109, ""};
    EXPECT_EQ(u->getAdKeyPriceLessThanBidder("bid"), "bid");
    // Equal eCPMs: the first in pool order.
    mediation.pools[1] = {"twin", "i2"};
    mediation.bidders["bid"] = {0.f, 1.8f, 109, ""};
    EXPECT_EQ(u->getAdKeyPriceLessThanBidder("bid"), "twin");
    // A key without a bidder is its own answer.
    EXPECT_EQ(u->getAdKeyPriceLessThanBidder("i1"), "i1");
}

TEST_F(WorthTableTest, ThousandLookupsLeaveNoPoolCopyBehind)
{
    utils()->setEcpmForAdKey("i1", 1.f);
    mediation.pools[1] = {"i1"};
    mediation.bidders["bid"] = {0.f, 2.f, 109, ""};
    // Counted after the pool is filled, so that only copies left by the look-ups can change the
    // number.
    const int before = stats_test::PoolCopy::live();
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(utils()->getAdKeyPriceLessThanBidder("bid"), "i1");
    // One copy per look-up proves that copies were really made; without this check the next one
    // would also pass if none ever were.
    EXPECT_EQ(mediation.poolCopiesMade, 1000);
    EXPECT_EQ(stats_test::PoolCopy::live(), before);
}

TEST_F(WorthTableTest, TheTableComesFromTheSavedTextOrTheAssetAndTheAssetIsMergedOncePerVersion)
{
    struct Case
    {
        const char* name;
        const char* country;
        const char* saved; // nullptr: none stored
        int lastVersion;   // -1: none stored
        std::map<std::string, float> table;
        std::map<std::string, float> bidderDefaults;
    };
    // Saved entries win over the asset, and after an update the asset only adds missing keys: u1
    // stays 5 while u2 and inter_x come in. An empty, corrupt or non-object saved text falls back
    // to the asset's table for the country. Bidder defaults come from the asset in every case,
    // even for JP, which has no table of its own.
    const Case cases[] = {
        {"asset", "US", nullptr, -1, {{"u1", 2.f}, {"u2", 1.5f}, {"inter_x", 0.5f}}, {{"bid1", 0.75f}, {"u1", 9.f}}},
        {"country not in the asset", "JP", nullptr, -1, {}, {{"bid1", 0.1f}}},
        {"no bidder defaults", "FR", "{}", 7, {{"u1", 1.f}}, {}},
        {"saved, same version", "US", R"({"u1":5,"z":1})", 7, {{"u1", 5.f}, {"z", 1.f}}, {{"bid1", 0.75f}, {"u1", 9.f}}},
        {"saved, after an update", "US", R"({"u1":5,"z":1})", 6,
         {{"u1", 5.f}, {"z", 1.f}, {"u2", 1.5f}, {"inter_x", 0.5f}}, {{"bid1", 0.75f}, {"u1", 9.f}}},
        {"saved text corrupt", "US", "{bad", 7, {{"u1", 2.f}, {"u2", 1.5f}, {"inter_x", 0.5f}},
         {{"bid1", 0.75f}, {"u1", 9.f}}},
        {"saved text no object", "US", "[1]", 7, {{"u1", 2.f}, {"u2", 1.5f}, {"inter_x", 0.5f}},
         {{"bid1", 0.75f}, {"u1", 9.f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartStats();
        // The store carries over from case to case, so values a case leaves out must be deleted or
        // the previous ones would count.
        store()->deleteValueForKey(AdWorthUtils::kKeySavedTable);
        store()->deleteValueForKey(AdWorthUtils::kKeyLastVersion);
        if (c.saved) store()->setStringForKey(AdWorthUtils::kKeySavedTable, c.saved);
        if (c.lastVersion >= 0) store()->setIntegerForKey(AdWorthUtils::kKeyLastVersion, c.lastVersion);
        // Has to be stored before the first utils() call below, which creates the instance and
        // picks the table by this country.
        store()->setStringForKey(AdWorthUtils::kKeyCountryIp, c.country);
        EXPECT_EQ(utils()->country, c.country);
        EXPECT_EQ(utils()->getEcpmMap(), c.table);
        EXPECT_EQ(utils()->getBidderDefaultEcpmMap(), c.bidderDefaults);
        // 7 is the running version; it is recorded whether or not anything was merged.
        EXPECT_EQ(store()->getIntegerForKey(AdWorthUtils::kKeyLastVersion), 7);
    }
    // The merged table stays in memory only.
    EXPECT_EQ(storedTable(), "[1]");

    // A refresh in the same run finds the version stored: nothing merged again.
    store()->setStringForKey(AdWorthUtils::kKeySavedTable, R"({"only":1})");
    utils()->refreshOnCountryChanged("US");
    // The refresh replaces the table in memory as a whole: u2 and inter_x from the last case are
    // gone, and the asset does not bring them back.
    EXPECT_EQ(utils()->getEcpmMap(), (std::map<std::string, float>{{"only", 1.f}}));

    // Bidder defaults answer only for keys that have a bidder.
    mediation.bidders["bid1"] = {1.f, 1.f, 109, ""};
    EXPECT_EQ(utils()->getBidderDefaultEcpm("bid1"), 0.75f);
    // The asset lists 9 for u1 in the US, but without a bidder of that key the answer is 0.
    EXPECT_EQ(utils()->getBidderDefaultEcpm("u1"), 0.f);
}

TEST_F(WorthTableTest, WithTheAdSdkOffNothingIsInitialised)
{
    // Written before the first utils() call, because the switch has to be off when the instance is
    // created. The stored country and the asset would otherwise fill the table.
    writeAsset("app.txt", "[ad]\nisUseAdSdk = false\n");
    store()->setStringForKey(AdWorthUtils::kKeyCountryIp, "US");
    EXPECT_TRUE(utils()->country.empty());
    EXPECT_TRUE(utils()->getEcpmMap().empty());
    EXPECT_TRUE(analyticsEvents().empty());
}

TEST_F(WorthTableTest, TheTableFileIsReadFromThePackageOnly)
{
    // A downloaded package in the writable folder, searched first, holds its own table file.
    std::ofstream(dir + "writable/ad_worth.json") << R"({"countries":{"US":{"forged":100}}})";
    fenmo2d::FileUtils::getInstance()->addSearchPath(dir + "writable/", true);
    // Makes sure that an ordinary file look-up does find the writable copy; otherwise the checks
    // below would pass without proving anything.
    ASSERT_NE(fenmo2d::FileUtils::getInstance()->getStringFromFile("ad_worth.json").find("forged"),
              std::string::npos);
    store()->setStringForKey(AdWorthUtils::kKeyCountryIp, "US");
    EXPECT_EQ(utils()->getEcpmMap().count("forged"), 0u);
    // The value from the asset shows that the package's table was really loaded, not that both
    // files were passed over.
    EXPECT_EQ(utils()->getEcpmMap().at("u1"), 2.f);
}

TEST_F(WorthTableTest, TheCountryIsTheFirstNewValidCandidateAndIsReportedOnce)
{
    struct Case
    {
        const char* source;
        const char* ci1;
        const char* ci2;
        const char* ci3;
        const char* country;
    };
    // The order is the source country, then the three stored ones. US1, x and "d e" are passed
    // over for a digit, a single letter and a blank, so JPN is taken; with no candidate at all the
    // country stays empty.
    const Case cases[] = {
        {"BR", "US", "DE", "FR", "BR"}, {"", "US", "DE", "FR", "US"},  {"", "", "DE", "FR", "DE"},
        {"", "", "", "FR", "FR"},       {"US1", "x", "d e", "JPN", "JPN"}, {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.country);
        restartStats();
        mediation.install();
        const std::string source = c.source;
        setSourceCountry(source);
        store()->setStringForKey(AdWorthUtils::kKeyCountryIp, c.ci1);
        store()->setStringForKey(AdWorthUtils::kKeyCountryCache2, c.ci2);
        store()->setStringForKey(AdWorthUtils::kKeyCountryCache3, c.ci3);
        EXPECT_EQ(utils()->country, c.country);
    }
    // The country went to the log records and to analytics (once per change).
    EXPECT_EQ(store()->getStringForKey("adwls_w12"), "JPN");
    EXPECT_EQ(analyticsEvents().back().name, "ANA_kUpdateCountry");
    EXPECT_EQ(analyticsEvents().back().params["country"].string_value(), "JPN");
    // Without hosts no look-up leaves.
    EXPECT_TRUE(contains("the ads-account host is not set"));
}

TEST_F(WorthTableTest, TheIpReplyIsTakenOnlyWhenItIsTwoOrThreeLetters)
{
    startGateway();
    struct Case
    {
        int status;
        const char* body;
        const char* country;
    };
    // Length alone is not enough, as "D\n" has two characters but only one letter. The status
    // counts too: DE is dropped with 500 and also with 204.
    const Case cases[] = {{200, "", ""},    {200, "U", ""},    {200, "DE", "DE"}, {200, "DEU", "DEU"},
                          {200, "DEUT", ""}, {200, "D3", ""},  {200, "D\n", ""},  {500, "DE", ""},
                          {204, "DE", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.body) + " " + std::to_string(c.status));
        restartStats();
        mediation.install();
        gateway.clearRequests();
        // A country accepted in an earlier case is stored under this key and would be used in
        // place of asking again.
        store()->deleteValueForKey(AdWorthUtils::kKeyCountryIp);
        // Scripted before utils(), since creating the instance sends the request.
        gateway.script("GET", AdWorthUtils::kCountryPath, PublisherGateway::Reply::text(c.status, c.body));
        utils();
        // Two rounds are needed: the table request goes out only after the country reply has been
        // taken.
        settle();
        settle();
        EXPECT_EQ(gateway.requestCount(AdWorthUtils::kCountryPath), 1u);
        EXPECT_EQ(utils()->country, c.country);
        EXPECT_EQ(store()->getStringForKey(AdWorthUtils::kKeyCountryIp), c.country);
        // A country taken asks for its table.
        EXPECT_EQ(gateway.requestCount(AdWorthUtils::kEcpmPath), std::string(c.country).empty() ? 0u : 1u);
    }
}

TEST_F(WorthTableTest, ACachedCountryEqualToTheSourceCountryAsksTheIpOnEveryRefresh)
{
    startGateway();
    setSourceCountry("US");
    store()->setStringForKey(AdWorthUtils::kKeyCountryIp, "US");
    EXPECT_EQ(utils()->country, "US");
    settle();
    // Creating the instance with a cached country sends no look-up; the two refreshes below send
    // one each, which is why the count goes from 0 to 1 to 2.
    EXPECT_EQ(gateway.requestCount(AdWorthUtils::kCountryPath), 0u);

    gateway.script("GET", AdWorthUtils::kCountryPath, PublisherGateway::Reply::text(200, "US"));
    utils()->refreshOnCountryChanged("US");
    settle();
    EXPECT_EQ(gateway.requestCount(AdWorthUtils::kCountryPath), 1u);
    EXPECT_EQ(utils()->country, "US");

    gateway.script("GET", AdWorthUtils::kCountryPath, PublisherGateway::Reply::text(200, "FR"));
    utils()->refreshOnCountryChanged("US");
    settle();
    settle();
    EXPECT_EQ(gateway.requestCount(AdWorthUtils::kCountryPath), 2u);
    // The reply outranks the cached and the source country, both US, and replaces the stored one.
    EXPECT_EQ(utils()->country, "FR");
    EXPECT_EQ(store()->getStringForKey(AdWorthUtils::kKeyCountryIp), "FR");
}

TEST_F(WorthTableTest, TheServerTableAddsAndOverwritesInGroupOrderAndIsStored)
{
    PublisherRouteOptions routes;
    // Groups are applied in key order, not in the order of the text: x sets u1 to 1, then y
    // overwrites it with 2. The groups z and w are no objects and are skipped.
    routes.ecpmTable = R"({"y":{"u1":2,"u2":5},"x":{"u1":1,"u9":0.1},"z":"no object","w":[1]})";
    startGateway(routes);
    DesktopPlatform::setSetting("package_name", "org.plumora game&x");
    store()->setStringForKey(AdWorthUtils::kKeySavedTable, R"({"u3":7,"u1":0.5})");
    // The running version is marked as seen, so the asset's entries are not merged and the
    // expected text holds saved and server entries only.
    store()->setIntegerForKey(AdWorthUtils::kKeyLastVersion, 7);
    store()->setStringForKey(AdWorthUtils::kKeyCountryIp, "US");
    utils();
    settle();
    // u3 survives because the server does not name it. u9 shows its float value written out as a
    // double.
    EXPECT_EQ(storedTable(), R"({"u1":2,"u2":5,"u3":7,"u9":0.10000000149011612})");
    EXPECT_EQ(utils()->getEcpmMap().at("u1"), 2.f);

    const auto requests = gateway.requests();
    ASSERT_FALSE(requests.empty());
    const auto& asked = requests.back();
    EXPECT_EQ(asked.path, AdWorthUtils::kEcpmPath);
    EXPECT_EQ(asked.param("packagename"), "org.plumora game&x");
    EXPECT_EQ(asked.param("country"), "US");
    // The blank and the ampersand of the package name must be encoded, or the name would end at
    // the ampersand and the rest would read as another parameter.
    EXPECT_NE(asked.target.find("packagename=org.plumora+game%26x&country=US"), std::string::npos) << asked.target;

    // A reply that does not parse changes nothing; one of groups that are no objects stores the table as it is.
    gateway.script("GET", AdWorthUtils::kEcpmPath, PublisherGateway::Reply::json("{not json"));
    utils()->readEcpmFromServer();
    settle();
    EXPECT_EQ(storedTable(), R"({"u1":2,"u2":5,"u3":7,"u9":0.10000000149011612})");
    // Overwrites the saved text alone, so the full table found there afterwards must have been
    // written from memory by the next reply.
    store()->setStringForKey(AdWorthUtils::kKeySavedTable, "{}");
    gateway.script("GET", AdWorthUtils::kEcpmPath, PublisherGateway::Reply::json(R"({"a":1,"b":"x"})"));
    utils()->readEcpmFromServer();
    settle();
    EXPECT_EQ(storedTable(), R"({"u1":2,"u2":5,"u3":7,"u9":0.10000000149011612})");
}

TEST_F(WorthTableTest, RequestsGoOverHttpsUnlessTheHostSettingSaysHttp)
{
    // A host setting without a scheme is HTTPS: the loopback gateway (plain HTTP) does not answer it.
    startGateway();
    // Replaces the gateway's host setting with the bare host and port, and has to happen before
    // utils() sends its first request.
    NetGatewayHosts::setHost(NetGateway::USER_TRACK, gateway.hostAndPort());
    EXPECT_EQ(NetGatewayHosts::getHost(NetGateway::USER_TRACK), "https://" + gateway.hostAndPort());
    store()->setStringForKey(AdWorthUtils::kKeyCountryIp, "US");
    utils();
    settle();
    EXPECT_EQ(gateway.requestCount(AdWorthUtils::kEcpmPath), 0u);
    // The US table is in memory from the asset, but only a server reply would have stored it here.
    EXPECT_EQ(storedTable(), "<none>");
}

} // namespace

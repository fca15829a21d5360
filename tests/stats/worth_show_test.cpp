/*
 * Follows ad shows from the mediation layer to where they are counted and reported. A fake
 * mediation supplies units, bidders and showing pages; show() reports one display, which adds to
 * the per-key and overall totals, produces an analytics event and, for some bidders, a post to the
 * log server. The tests then read the stored texts, the events and the gateway's requests. Totals
 * live in the user defaults and in a singleton that loads them on creation, so the tests that
 * change or reread stored data first drop that instance.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mediation_fake.h"
#include "stats_fixture.h"

using ad::AdWorthDataUtils;
using ad::AdWorthUtils;
using fenmo2d::UserDefault;

namespace {

// Units of the three kinds, the house ad and two bidders; eCPMs set in the table.
class WorthShowTest : public stats_test::StatsTest
{
  protected:
    void SetUp() override
    {
        StatsTest::SetUp();
        DesktopPlatform::setSetting("package_name", "org.plumora.test");
        mediation.addUnit("int_a", 1, 100, "admob", 3);
        mediation.addUnit("ban_b", 0, 400, "admob", 2);
        mediation.addUnit("vid_c", 2, 300, "admob", 1);
        mediation.addUnit("115", 1, 206, "tamblin", 1);
        // A show counts the first number as its worth: fb_bid adds 4, not 4.5. The third is the ad
        // type, which decides whether the bidder is treated as Facebook.
        mediation.bidders["fb_bid"] = {4.f, 4.5f, 109, "ENC+/="};
        mediation.bidders["crit_bid"] = {1.f, 3.f, 110, "not facebook"};
        mediation.install();
        ad::AdWorthStatistic::getInstance()->initWithAdJson({});
        AdWorthUtils* u = AdWorthUtils::getInstance();
        // These worths are exact in binary, so the sums below can be compared without a tolerance.
        // Unit "115" gets no eCPM and counts as 0.
        u->setEcpmForAdKey("int_a", 2.5f);
        u->setEcpmForAdKey("ban_b", 0.25f);
        u->setEcpmForAdKey("vid_c", 8.f);
    }

    void show(const std::string& key, int adType)
    {
        // The platform text is built from the ad type, so an expected event shows at once which
        // call it came from.
        AdWorthUtils::getInstance()->hasDisplayPlacement(key, adType, "platform_" + std::to_string(adType));
    }

    std::string stored(const char* key) { return UserDefault::getInstance()->getStringForKey(key, "<none>"); }

    stats_test::FakeMediation mediation;
};

TEST_F(WorthShowTest, AScriptedRunOfShowsLeavesTheGoldenTotals)
{
    startGateway();
    mediation.pages[1] = "Before";
    // Worth: 3 x 2.5 + 0.25 + 0 + 4 + 8 = 19.75. Shows: 3 + 1 + 1 + 1 + 1 = 7.
    const std::vector<std::pair<std::string, int>> shows = {
        {"int_a", 100}, {"int_a", 100}, {"ban_b", 400}, {"115", 206}, {"fb_bid", 109}, {"int_a", 100}, {"vid_c", 300}};
    for (const auto& [key, type] : shows)
        show(key, type);
    settle();

    // "115" is listed with 0 because a show creates the entry even when it is worth nothing.
    EXPECT_EQ(stored(AdWorthDataUtils::kKeyWorthByAdKey), R"({"115":0,"ban_b":0.25,"fb_bid":4,"int_a":7.5,"vid_c":8})");
    EXPECT_EQ(stored(AdWorthDataUtils::kKeyShowsByAdKey), R"({"115":1,"ban_b":1,"fb_bid":1,"int_a":3,"vid_c":1})");
    EXPECT_EQ(UserDefault::getInstance()->getFloatForKey(AdWorthDataUtils::kKeyTotalWorth), 19.75f);
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey(AdWorthDataUtils::kKeyTotalShows), 7);

    // One analytics event per show, in order, priced and timed.
    std::vector<std::string> seen;
    for (const auto& e : analyticsEvents()) {
        if (e.name != "ANA_kAdShow") continue;
        const auto& p = e.params;
        // The event carries the eCPM in thousandths as an integer, so 2.5 becomes 2500 and 0.25
        // becomes 250.
        seen.push_back(p["ad_id"].string_value() + " " + std::to_string(p["ecpm"].int_value()) + " " +
                       std::to_string(p["ad_type"].int_value()) + " " + p["ad_platform"].string_value() + " " +
                       p["less_adkey"].string_value() + " " + p["timing"].string_value() + " [" +
                       p["fb_encrypted_cpm"].string_value() + "]");
    }
    // A bidder's less_adkey names a unit, here int_a, while units name themselves. vid_c is
    // "Unknown" because no page was set for kind 2, and the banner needs no page at all.
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "int_a 2500 100 platform_100 int_a Before []",
                        "int_a 2500 100 platform_100 int_a Before []",
                        "ban_b 250 400 platform_400 ban_b banner []",
                        "115 0 206 platform_206 115 Before []",
                        "fb_bid 4000 109 platform_109 int_a Before [ENC+/=]",
                        "int_a 2500 100 platform_100 int_a Before []",
                        "vid_c 8000 300 platform_300 vid_c Unknown []",
                    }));
    // The price held is the 8 of vid_c, the last show, and not the running total of 19.75.
    EXPECT_EQ(orvAnalytics::OrvGoogleAnalytics::getInstance()->getPrice(), 8.f);

    // The Facebook bidder's encrypted CPM went to the log server, once.
    std::vector<PublisherGateway::Request> posts;
    for (const auto& r : gateway.requests())
        if (r.path == AdWorthUtils::kFacebookCpmPath) posts.push_back(r);
    // Checked with ASSERT because posts[0] is read below. fb_bid was shown once, and crit_bid not
    // at all.
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].method, "POST");
    EXPECT_EQ(posts[0].header("Content-Type"), "application/json");
    // Keys are in alphabetical order. The UUID differs between runs, so it is read from the same
    // source and spliced in.
    EXPECT_EQ(posts[0].body, R"({"cpm":"ENC+/=","local_time":1700000000,"pkg":"org.plumora.test","uuid":")" +
                                 TamblinFile::getInstance()->getRandomUUID() + "\"}");

    // The totals read back after a restart.
    restartStats();
    AdWorthDataUtils* data = AdWorthDataUtils::getInstance();
    EXPECT_EQ(data->getUserTotalAdWorth(), 19.75f);
    EXPECT_EQ(data->getUserTotalAdShow(), 7);
    EXPECT_EQ(data->getUserTotalAdWorthForAdKey("int_a"), 7.5f);
    EXPECT_EQ(data->getUserTotalAdShowForKey("int_a"), 3);
}

TEST_F(WorthShowTest, OnlyAFacebookBidderWithAnEncryptedCpmPostsIt)
{
    startGateway();
    struct Case
    {
        const char* key;
        int bidderType;
        // A std::string, since the b4 value starts with a zero byte and a plain literal would be
        // cut to nothing there.
        std::string cpm;
        bool posted;
    };
    // Types 109, 309, 403 and 101 are treated as Facebook and 110 is not. b4 has a value of two
    // bytes, but its leading zero byte makes it count as empty for the post.
    const Case cases[] = {{"b1", 109, "", false},
                          {"b2", 110, "E1", false},
                          {"b3", 309, "E2", true},
                          {"b4", 403, std::string("\0E", 2), false},
                          {"b5", 101, "E3", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Drops the requests of the case before, so the count below belongs to this bidder alone.
        gateway.clearRequests();
        mediation.bidders[c.key] = {1.f, 1.f, c.bidderType, c.cpm};
        show(c.key, c.bidderType);
        settle();
        EXPECT_EQ(gateway.requestCount(AdWorthUtils::kFacebookCpmPath), c.posted ? 1u : 0u);
        const bool facebook = c.bidderType != 110;
        // The event has its own rule: a Facebook bidder's value is passed on as it is, so b4 posts
        // nothing yet its two bytes still appear here.
        EXPECT_EQ(analyticsEvents().back().params["fb_encrypted_cpm"].string_value(), facebook ? c.cpm : "");
    }
}

TEST_F(WorthShowTest, TheTimingNamesThePageOrKindOfTheUnit)
{
    // Pages are keyed by unit kind: 1 for interstitials, 2 for videos.
    mediation.pages[1] = "LevelFail";
    mediation.pages[2] = "Revive";
    mediation.bidders["bid_banner"] = {0.f, 0.f, 403, ""};
    mediation.bidders["bid_video"] = {0.f, 0.f, 309, ""};
    mediation.bidders["bid_open"] = {0.f, 0.f, 500, ""};
    mediation.bidders["bid_odd"] = {0.f, 0.f, 999, ""};
    struct Case
    {
        const char* key;
        const char* timing;
    };
    // Bidders have no unit, so their ad type picks the kind: 403 is a banner, 309 takes the video
    // page and 500 the interstitial page. Type 999 and a key known to nobody both end as
    // "Unknown".
    const Case cases[] = {{"int_a", "LevelFail"}, {"ban_b", "banner"},    {"vid_c", "Revive"},
                          {"115", "LevelFail"},   {"bid_banner", "banner"}, {"bid_video", "Revive"},
                          {"bid_open", "LevelFail"}, {"bid_odd", "Unknown"}, {"nobody", "Unknown"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(AdWorthUtils::getInstance()->getAdShowTimingString(c.key), c.timing);
    }
    // An interstitial unit with no showing page at that moment.
    mediation.pages.erase(1);
    EXPECT_EQ(AdWorthUtils::getInstance()->getAdShowTimingString("int_a"), "Unknown");
}

TEST_F(WorthShowTest, TheFirebaseTestEventGoesOutOnlyWithItsSwitch)
{
    // Joins the four arguments with "|". std::to_string prints a double with six decimals, which
    // is why 2.5 is expected as 2.500000.
    auto firebaseCalls = [this] {
        std::vector<std::string> calls;
        for (const auto& e : loggedEvents())
            if (e.method == "sendOnAdShowEvent")
                calls.push_back(e.args[0].string_value() + "|" + e.args[1].string_value() + "|" +
                                e.args[2].string_value() + "|" + std::to_string(e.args[3].number_value()));
        return calls;
    };
    // int_a gets an adapter name and vid_c none, so the second expected call starts with an empty
    // field.
    mediation.adapters["int_a"] = "admob-extra";
    show("int_a", 100);
    EXPECT_TRUE(firebaseCalls().empty());

    writeAsset("app.txt", "[is_test_open]\nisSendGoogleAROTestFirebaseEvent = true\n");
    // The config instance has already read the old app.txt. Dropping it makes the next use read
    // the switch just written.
    TamblinAppConfig::destroyInstance();
    show("int_a", 100);
    show("vid_c", 300);
    EXPECT_EQ(firebaseCalls(), (std::vector<std::string>{"admob-extra|interstitial|Unknown|2.500000",
                                                         "|Video|Unknown|8.000000"}));
}

TEST_F(WorthShowTest, PerKeyTotalsAndTheirStoredText)
{
    AdWorthDataUtils* data = AdWorthDataUtils::getInstance();
    // Asking for a key that never showed adds a zero entry, stored with the next show of any key.
    EXPECT_EQ(data->getUserTotalAdWorthForAdKey("never"), 0.f);
    EXPECT_EQ(data->getUserTotalAdShowForKey("never2"), 0);
    data->addUserTotalAdWorthForAdType("k", -0.5f); // negative worths count like any other
    // A show of worth 0 leaves the sum at -0.5 but still counts, so "k" has 2 shows.
    data->addUserTotalAdWorthForAdType("k", 0.f);
    EXPECT_EQ(stored(AdWorthDataUtils::kKeyWorthByAdKey), R"({"k":-0.5,"never":0})");
    // The value-event counters' sum over the interstitial units left their zero entry too.
    EXPECT_EQ(stored(AdWorthDataUtils::kKeyShowsByAdKey), R"({"int_a":0,"k":2,"never2":0})");
    EXPECT_EQ(data->getUserTotalAdWorth(), -0.5f);
    EXPECT_EQ(data->getUserTotalAdShow(), 2);

    // A corrupt per-key text starts an empty map; the totals still load, so sums and totals differ from then on.
    UserDefault::getInstance()->setStringForKey(AdWorthDataUtils::kKeyWorthByAdKey, "{\"k\":");
    UserDefault::getInstance()->setStringForKey(AdWorthDataUtils::kKeyShowsByAdKey, "[3]");
    // The live instance holds its maps in memory and would not see the damaged texts, so it is
    // dropped and the pointer fetched again.
    AdWorthDataUtils::destroyInstance();
    data = AdWorthDataUtils::getInstance();
    // This read also adds the zero entry for "k" that shows up in the stored text below.
    EXPECT_EQ(data->getUserTotalAdShowForKey("k"), 0);
    EXPECT_EQ(data->getUserTotalAdWorth(), -0.5f);
    EXPECT_EQ(data->getUserTotalAdShow(), 2);
    data->addUserTotalAdWorthForAdType("j", 1.f);
    EXPECT_EQ(stored(AdWorthDataUtils::kKeyWorthByAdKey), R"({"j":1})");
    EXPECT_EQ(stored(AdWorthDataUtils::kKeyShowsByAdKey), R"({"j":1,"k":0})");
    // The total goes on from the 2 that was loaded, while the new map holds a single show.
    EXPECT_EQ(data->getUserTotalAdShow(), 3);
    EXPECT_TRUE(contains("is no JSON object"));
}

} // namespace

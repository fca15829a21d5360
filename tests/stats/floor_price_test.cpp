// The floor-price requests of the ad mediation against the loopback gateway:
// when a level start asks, what the query carries, how each reply changes the
// ad value table and the stored floor map.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ad/AdAdapterFactory.h"
#include "ad/AdBidderFactory.h"
#include "ad/AdUtils.h"
#include "ad/AdWorthRequestController.h"
#include "base/Ref.h"
#include "base/Base64.h"
#include "base/UserDefault.h"
#include "stats_fixture.h"

using ad::AdWorthRequestController;
using ad::AdWorthUtils;

namespace {

// Units of the two floor-priced networks and of one other, in each kind; the higher number is the higher priority.
const char* kAdObject = R"({
  "platform_ids": [],
  "global": {"showGap": 5, "bci": 50},
  "banners": {
    "pools": {"smaato": {"ban_sm_1": 5, "ban_sm_2": 3}, "admob": {"ban_admob": 4}},
    "pools_load_strategy": {
      "smaato": {"root": "ban_sm_1", "strategy": {"ban_sm_1": {"platform": "smaato", "next": "ban_sm_2"},
                                                  "ban_sm_2": {"platform": "smaato"}}},
      "admob": {"root": "ban_admob", "strategy": {"ban_admob": {"platform": "admob"}}}},
    "pages": {"banner": {"ctrl": {}, "pools": ["smaato", "admob"]}}},
  "interstitials": {
    "pools": {"smaato": {"int_sm": 5}, "pangle": {"int_pg": 2}, "admob": {"int_admob": 1}},
    "pools_load_strategy": {
      "smaato": {"root": "int_sm", "strategy": {"int_sm": {"platform": "smaato"}}},
      "pangle": {"root": "int_pg", "strategy": {"int_pg": {"platform": "pangle"}}},
      "admob": {"root": "int_admob", "strategy": {"int_admob": {"platform": "admob"}}}},
    "pages": {"Before": {"ctrl": {}, "pools": ["smaato", "pangle", "admob"]}}},
  "videos": {
    "pools": {"smaato": {"rv_sm": 5}},
    "pools_load_strategy": {"smaato": {"root": "rv_sm", "strategy": {"rv_sm": {"platform": "smaato"}}}},
    "pages": {"LevelFail": {"ctrl": {}, "pools": ["smaato"]}}}
})";

class FloorPriceTest : public stats_test::StatsTest
{
  protected:
    void SetUp() override
    {
        StatsTest::SetUp();
        DesktopPlatform::setSetting("package_name", "com.plumora.game");
        std::string err;
        ad::AdUtils::shared()->initWithAdObject(json11::Json::parse(kAdObject, err));
        ASSERT_TRUE(err.empty()) << err;
        worth()->country = "US";
        TamblinTool::SetLogMode(true);
    }
    void TearDown() override
    {
        TamblinTool::SetLogMode(false);
        AdWorthRequestController::destroyInstance();
        ad::AdUtils::destroyInstance();
        ad::AdBidderFactory::destroyInstance();
        ad::AdAdapterFactory::destroyInstance();
        fenmo2d::AutoreleasePool::getInstance()->clear();
        StatsTest::TearDown();
    }

    static AdWorthUtils* worth() { return AdWorthUtils::getInstance(); }
    static AdWorthRequestController* floors() { return AdWorthRequestController::getInstance(); }
    static std::string stored()
    {
        return fenmo2d::UserDefault::getInstance()->getStringForKey(AdWorthRequestController::kSaveKey, "<none>");
    }
    // The requests of the floor-price path the gateway received.
    std::vector<PublisherGateway::Request> floorRequests() const
    {
        std::vector<PublisherGateway::Request> found;
        for (const PublisherGateway::Request& r : gateway.requests())
            if (r.path == AdWorthRequestController::kPath) found.push_back(r);
        return found;
    }
    // The value table's entry of each key.
    static std::map<std::string, float> pricesOf(const std::vector<std::string>& keys)
    {
        std::map<std::string, float> prices;
        const auto& table = worth()->getEcpmMap();
        for (const std::string& key : keys) {
            auto it = table.find(key);
            prices[key] = it == table.end() ? 0.f : it->second;
        }
        return prices;
    }
};

const std::vector<std::string> kUnits = {"ban_sm_1", "ban_sm_2", "ban_admob", "int_sm", "int_pg", "int_admob", "rv_sm"};

// Which level starts send a request: (seconds since the previous start, level) in order.
TEST_F(FloorPriceTest, RequestGating)
{
    struct Start
    {
        double after;
        int level;
        bool requests;
    };
    struct Case
    {
        const char* what;
        const char* country;
        std::vector<Start> starts;
    };
    const std::vector<Case> cases = {
        {"levels 10, 12, 15 more than 3 minutes apart", "US", {{0, 10, true}, {200, 12, false}, {200, 15, true}}},
        {"100 s apart", "US", {{0, 10, true}, {100, 20, false}, {100, 30, true}}},
        {"exactly 180 s after", "US", {{0, 10, true}, {180, 20, false}, {1, 20, true}}},
        {"a lower level than the last", "US", {{0, 10, true}, {400, 3, false}}},
        {"unknown country", "", {{0, 10, false}, {400, 20, false}}},
        {"a text that is no country code", "US&x=1", {{0, 10, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AdWorthRequestController::destroyInstance();
        worth()->country = c.country;
        for (const Start& s : c.starts) {
            SCOPED_TRACE(s.level);
            wall += s.after;
            const int64_t before = floors()->getLastRequestTime();
            floors()->onLevelStart(s.level);
            EXPECT_EQ(floors()->getLastRequestTime() != before, s.requests);
            if (s.requests) {
                EXPECT_EQ(floors()->getLastRequestLevel(), s.level);
            }
        }
        wall += 1000;
    }
}

// Crafted countries never reach the query: a code is sent encoded, anything else not at all.
TEST_F(FloorPriceTest, TheQueryCarriesTheCountryAndPackageEncoded)
{
    startGateway();
    DesktopPlatform::setSetting("package_name", "com.plumora game&x=1");
    const std::string longText(40, 'A');
    for (const char* country : {"US&x=1", "", longText.c_str(), "U S", "FR"}) {
        AdWorthRequestController::destroyInstance();
        worth()->country = country;
        floors()->onLevelStart(10);
        settle();
    }
    const std::vector<PublisherGateway::Request> sent = floorRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].target, "/quorval/getsmaatoecpm.php?country=FR&packagename=com.plumora+game%26x%3D1");
    EXPECT_EQ(sent[0].param("packagename"), "com.plumora game&x=1");
    EXPECT_EQ(sent[0].params.count("x"), 0u);
}

TEST_F(FloorPriceTest, TheGatewaysReplySetsTheThreePricesAndSavesThem)
{
    startGateway();
    floors()->onLevelStart(10);
    settle();
    ASSERT_EQ(floorRequests().size(), 1u);
    // The highest-priority smaato unit of each kind; the default reply is banner 0.5, inter 1.25, video 4.
    const std::map<std::string, float> expected = {{"ban_sm_1", 0.5f}, {"ban_sm_2", 0.f}, {"ban_admob", 0.f},
                                                   {"int_sm", 1.25f},  {"int_pg", 0.f},   {"int_admob", 0.f},
                                                   {"rv_sm", 4.f}};
    EXPECT_EQ(pricesOf(kUnits), expected);
    EXPECT_EQ(stored(), R"({"smaato_banner":0.5,"smaato_inter":1.25,"smaato_video":4})");
}

// Reply bodies as they come over the wire (base64 of the text), from a floor map restored with one entry.
TEST_F(FloorPriceTest, Replies)
{
    struct Case
    {
        const char* what;
        std::string body;
        std::map<std::string, float> prices; // of kUnits
        const char* stored;
    };
    const float none = AdWorthRequestController::kNoPrice;
    auto b64 = [](const std::string& text) { return fenmo2d::base64Encode(text); };
    const std::vector<Case> cases = {
        {"only banner 0.5",
         b64(R"({"banner":0.5})"),
         {{"ban_sm_1", 0.5f}, {"ban_sm_2", 1.f}, {"ban_admob", 1.f}, {"int_sm", 1.f}, {"int_pg", 1.f},
          {"int_admob", 1.f}, {"rv_sm", 1.f}},
         R"({"old":2,"smaato_banner":0.5})"},
        {"both forms",
         b64(R"({"banner":0.5,"inter":"x","video":3,
                 "floor_prices":{"banners":{"ban_sm_2":0.25},"inters":{"int_pg":0.75,"int_admob":-1}}})"),
         {{"ban_sm_1", 0.5f}, {"ban_sm_2", 0.25f}, {"ban_admob", 1.f}, {"int_sm", 1.f}, {"int_pg", 0.75f},
          {"int_admob", 1.f}, {"rv_sm", 3.f}},
         R"({"ban_sm_2":0.25,"int_pg":0.75,"old":2,"smaato_banner":0.5,"smaato_video":3})"},
        {"empty: every smaato and pangle unit loses its price",
         "",
         {{"ban_sm_1", none}, {"ban_sm_2", none}, {"ban_admob", 1.f}, {"int_sm", none}, {"int_pg", none},
          {"int_admob", 1.f}, {"rv_sm", none}},
         R"({"old":2})"},
        {"not JSON", b64("<html>"), {}, R"({"old":2})"},
        {"a JSON array", b64("[0.5]"), {}, R"({"old":2})"},
        {"not base64: nothing is reset", "%%%", {}, R"({"old":2})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fenmo2d::UserDefault::getInstance()->setStringForKey(AdWorthRequestController::kSaveKey, R"({"old":2})");
        AdWorthRequestController::destroyInstance();
        for (const std::string& key : kUnits)
            worth()->setEcpmForAdKey(key, 1.f);
        floors()->onReplyBody("smaato", c.body);
        std::map<std::string, float> expected = c.prices;
        if (expected.empty())
            for (const std::string& key : kUnits)
                expected[key] = 1.f;
        EXPECT_EQ(pricesOf(kUnits), expected);
        EXPECT_EQ(stored(), c.stored);
    }
    // The empty reply cleared the map without saving; the next saved reply stores only its own entries.
    AdWorthRequestController::destroyInstance();
    floors()->onReplyBody("smaato", "");
    EXPECT_TRUE(floors()->getAdEcpmMap().empty());
    floors()->onReplyBody("smaato", b64(R"({"video":2})"));
    EXPECT_EQ(stored(), R"({"smaato_video":2})");
}

TEST_F(FloorPriceTest, FailedRequestsChangeNothing)
{
    startGateway();
    struct Case
    {
        const char* what;
        PublisherGateway::Reply reply;
    };
    const std::vector<Case> cases = {
        {"not 200", PublisherGateway::Reply::text(500, fenmo2d::base64Encode(R"({"banner":0.5})"))},
        {"a 204", PublisherGateway::Reply::text(204, "")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AdWorthRequestController::destroyInstance();
        worth()->setEcpmForAdKey("ban_sm_1", 1.f);
        gateway.script("GET", AdWorthRequestController::kPath, c.reply);
        lines.clear();
        floors()->onLevelStart(10);
        settle();
        EXPECT_TRUE(contains("AdWorthRequestController:HTTP smaato banner get error : http")) << joined();
        EXPECT_EQ(pricesOf({"ban_sm_1"}).at("ban_sm_1"), 1.f);
        EXPECT_EQ(stored(), "<none>");
        EXPECT_GT(floors()->getLastRequestTime(), 0) << "the request's time is taken when it goes out";
    }
}

// The floor map survives a restart through the settings store; a stored text that doesn't parse gives none.
TEST_F(FloorPriceTest, TheStoredMapRoundTrip)
{
    floors()->_setAdEcpmMapValue("smaato_banner", 0.5f);
    floors()->_setAdEcpmMapValue("ban_sm_2", 1.75f);
    floors()->_setAdEcpmMapValue("negative", -0.5f);
    floors()->saveAdEcpmMap();
    AdWorthRequestController::destroyInstance();
    const std::map<std::string, float> expected = {{"ban_sm_2", 1.75f}, {"smaato_banner", 0.5f}};
    EXPECT_EQ(floors()->getAdEcpmMap(), expected);

    struct Case
    {
        const char* text;
        std::map<std::string, float> read;
    };
    const std::vector<Case> cases = {
        {"{not json", {}},
        {"[1,2]", {}},
        {R"({"a":"x","b":3})", {{"b", 3.f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        fenmo2d::UserDefault::getInstance()->setStringForKey(AdWorthRequestController::kSaveKey, c.text);
        AdWorthRequestController::destroyInstance();
        EXPECT_EQ(floors()->getAdEcpmMap(), c.read);
    }
}

} // namespace

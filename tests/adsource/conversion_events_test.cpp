/*
 * Exercises the conversion event path from the public send functions to the string a callback
 * hears, against a stub gateway that records requests and can be scripted with replies. An event
 * first needs an advertising id, then a time look-up, and only then does the conversion request go
 * out; its reply is turned into a result for the callback. The callbacks write into two
 * process-wide lists, which the fixture empties before each test, and requests are read back from
 * the gateway. Because sending is asynchronous, tests call settle() or advance() before checking
 * anything. The reply parser, the campaign name decoder and the splitter are also called directly,
 * with tables of cases.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../stats/stats_fixture.h"
#include "TamblinClass/AdSource/AdMobNetWork.h"
#include "TamblinClass/AdSource/S2SCountryCodes.h"
#include "TamblinClass/Tool/IDFATool.h"
#include "base/UserDefault.h"

namespace {

// What the callbacks heard, as "type|channel|subchannel|material|country|price|error".
std::vector<std::string>& heardA()
{
    // The callbacks are plain functions without a context argument, so what they hear must live in
    // static storage. It outlasts a single test, hence the clearing in SetUp().
    static std::vector<std::string> lines;
    return lines;
}
std::vector<std::string>& heardB()
{
    static std::vector<std::string> lines;
    return lines;
}

std::string describe(const AdMobResponseEvent& e)
{
    char price[32];
    // "%g" drops trailing zeros, so a price of 2.0 reads "2" and an unset one "0" in the expected
    // strings.
    std::snprintf(price, sizeof(price), "%g", e.GetPrice());
    return std::to_string(e.GetResultType()) + "|" + e.GetChannel() + "|" + e.GetSubchannel() + "|" +
           e.GetMaterial() + "|" + e.GetCountry() + "|" + price + "|" + e.GetErrorMsg();
}

void callbackA(AdMobResponseEvent* e)
{
    heardA().push_back(describe(*e));
}
void callbackB(AdMobResponseEvent* e)
{
    heardB().push_back(describe(*e));
}

// Passes a parsed result through an event object, so that parser results and callback results
// share one text form and can be compared with the same literals. The error text is not a
// constructor argument and has to be set separately.
std::string describe(const AdMobNetWork::Result& r)
{
    AdMobResponseEvent e(r.channel.c_str(), r.subchannel.c_str(), r.material.c_str(), r.country.c_str(), r.price,
                         r.type);
    e.SetErrorMsg(r.errorMsg);
    return describe(e);
}

class ConversionTest : public stats_test::StatsTest
{
  protected:
    void SetUp() override
    {
        StatsTest::SetUp();
        // Results from an earlier test in the same process would otherwise be counted here.
        heardA().clear();
        heardB().clear();
        // This setting and the id below reappear in each expected URL, as os_version=30 and
        // rdid=ad-id-1; changing one means changing url() too.
        DesktopPlatform::setSetting("android_api_version", "30");
        fenmo2d::UserDefault::getInstance()->setStringForKey(IDFATool::kKeyIdfa, "ad-id-1");
        PublisherRouteOptions routes;
        // A fixed clock keeps the gateway's answers repeatable.
        routes.now = [] { return int64_t{1700000000}; };
        startGateway(routes);
    }

    // The conversion requests the gateway received, as path and query.
    std::vector<std::string> conversions() const
    {
        // The gateway also receives the time look-ups, so requests are filtered by path. The order
        // of arrival is kept, which lets a test compare the whole list.
        std::vector<std::string> targets;
        for (const auto& r : gateway.requests())
            if (r.path == AdMobNetWork::kConversionPath) targets.push_back(r.method + " " + r.target);
        return targets;
    }

    // Builds the full expected request for the token "tok+1" and the link id "link id", whose
    // encoded forms are tok%2B1 and link+id. eventPart brings its own leading "&", since none is
    // added here; tail holds what follows the timestamp, such as the purchase value.
    static std::string url(const std::string& eventPart, const std::string& tail = "")
    {
        return "POST /pagead/conversion/app/1.0?dev_token=tok%2B1&link_id=link+id" + eventPart +
               "&rdid=ad-id-1&id_type=advertisingid&lat=0&app_version=7&os_version=30&sdk_version=7"
               "&timestamp=1700000000.123456" +
               tail;
    }
};

TEST_F(ConversionTest, TheThreeUrlFormsWithTheFirstTokenAndLinkId)
{
    // Only this first call carries the real token and link id. The later ones pass "other", yet
    // every expected URL shows the first pair, which proves that the first values stick.
    SendGoogleEvent("tok+1", "link id", callbackA, S2SEVENT_TYPE_SESSION_START);
    // Settling after each send finishes one event before the next starts, so the order of the
    // requests is fixed.
    settle();
    SendCustomEvent("other", "other", "level_10", callbackA);
    settle();
    SendGoogleEventInAppPurchase("other", "other", callbackA, 1.5f);
    settle();
    SendFirstOpenEvent("other", "other", callbackA);
    settle();
    SendGoogleEvent("other", "other", nullptr, 77); // no name, standard form, nobody told
    settle();
    EXPECT_EQ(conversions(), (std::vector<std::string>{
                                 url("&app_event_type=session_start"),
                                 url("&&app_event_type=custom&app_event_name=level_10"),
                                 url("&app_event_type=in_app_purchase", "&value=1.5000&currency_code=USD"),
                                 url("&app_event_type=first_open"),
                                 url("&app_event_type="),
                             }));
    // The gateway's default reply: not attributed.
    EXPECT_EQ(heardA(), std::vector<std::string>(4, "1|||||0|"));
    // The time look-up reported the address once (change-only).
    int gotIp = 0;
    for (const auto& e : analyticsEvents())
        if (e.name == "ANA_kGotIP") {
            ++gotIp;
            EXPECT_EQ(e.params["ip"].string_value(), "203.0.113.7");
        }
    EXPECT_EQ(gotIp, 1);
    // Nothing stays queued, not even the event that had no callback.
    EXPECT_EQ(AdMobNetWork::getInstance("", "")->pendingCount(), 0u);
    EXPECT_FALSE(contains("tok+1")) << "the developer token is never logged";
    EXPECT_FALSE(contains("tok%2B1"));
}

TEST_F(ConversionTest, TheReplyRules)
{
    // Splits into eight "_" pieces, three "@" pieces and three "&" pieces. The country name
    // follows the first character, so 美国 gives US, and the price is 0.5 * 4 = 2.
    const std::string decodable = "C美国_a_b_c_d_e_f_g@0.5@x&4&y";
    struct Case
    {
        bool received, ok;
        std::string body;
        std::string result;
    };
    // The rows follow the order of the checks: transport or status failure (err 4), unparsable
    // body (err 3), ad_events missing or not an array (err 7). An empty array means "not
    // attributed", type 1, only if attributed is exactly false and errors holds no entries; a
    // missing or non-array errors passes, but attributed 0 gives err 6. Otherwise the first
    // element decides: not an object is err 1, no campaign name is err 2, and a name gives type 0.
    // In the last rows the customer id becomes the material, losing its fraction, or "0" when
    // absent.
    const std::vector<Case> cases = {
        {false, false, "", "2|||||0|[err 4]:"},
        {true, false, "oops", "2|||||0|[err 4]:oops"},
        {true, true, "not json", "2|||||0|[err 3]: no Response data"},
        {true, true, R"({"x":1})", R"(2|||||0|[err 7]:{"x":1})"},
        {true, true, R"({"ad_events":"s"})", R"(2|||||0|[err 7]:{"ad_events":"s"})"},
        {true, true, R"({"ad_events":[],"errors":[],"attributed":false})", "1|||||0|"},
        {true, true, R"({"ad_events":[],"attributed":false})", "1|||||0|"},
        {true, true, R"({"ad_events":[],"errors":"x","attributed":false})", "1|||||0|"},
        {true, true, R"({"ad_events":[],"errors":[],"attributed":true})",
         R"(2|||||0|[err 6]:{"ad_events":[],"errors":[],"attributed":true})"},
        {true, true, R"({"ad_events":[],"errors":[]})", R"(2|||||0|[err 6]:{"ad_events":[],"errors":[]})"},
        {true, true, R"({"ad_events":[],"errors":[1],"attributed":false})",
         R"(2|||||0|[err 6]:{"ad_events":[],"errors":[1],"attributed":false})"},
        {true, true, R"({"ad_events":[],"attributed":0})", R"(2|||||0|[err 6]:{"ad_events":[],"attributed":0})"},
        {true, true, R"({"ad_events":["s"]})", R"(2|||||0|[err 1]:{"ad_events":["s"]})"},
        {true, true, R"({"ad_events":[{}]})", "2|||||0|[err 2]:"},
        {true, true, R"({"ad_events":[{"campaign_name":"plain","external_customer_id":12}]})",
         "0|GoogleS2S|plain|||0|"},
        {true, true,
         R"({"ad_events":[{"campaign_name":")" + decodable + R"(","external_customer_id":1234567890123.9},{}]})",
         "0|GoogleS2S|" + decodable + "|1234567890123|US|2|"},
        {true, true, R"({"ad_events":[{"campaign_name":")" + decodable + R"("}]})",
         "0|GoogleS2S|" + decodable + "|0|US|2|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(describe(AdMobNetWork::readConversionReply(c.received, c.ok, c.body)), c.result);
    }
}

TEST_F(ConversionTest, CampaignNamesAndTheirPieces)
{
    struct Case
    {
        std::string name;
        bool decoded;
        std::string country;
        float price;
    };
    // A name decodes only with exactly eight "_" pieces, three "@" pieces and three "&" pieces.
    // The price is the middle "@" piece times the middle "&" piece, so 1.5 and 2 give 3. An
    // unknown country or a non-numeric price does not reject the name: it yields an empty code or
    // 0.
    const Case cases[] = {
        {"C美国_a_b_c_d_e_f_g@0.5@x&4&y", true, "US", 2.f},
        {"X捷克_a_b_c_d_e_f_g@1.5@x&2&y", true, "CS", 3.f},
        {"X火星_a_b_c_d_e_f_g@1.5@x&2&y", true, "", 3.f},
        {"X日本_a_b_c_d_e_f_g@abc@x&2&y", true, "JP", 0.f},
        // Empty pieces do not count: doubled and outer delimiters add none.
        {"_C美国__a_b_c_d_e_f_g@@0.5@x&&4&y&", true, "US", 2.f},
        {"C美国_a_b_c_d_e_f_g@0.5x&4&y", false, "", 0.f},      // one "@"
        {"C美国_a_b_c_d_e_f@0.5@x&4&y", false, "", 0.f},       // seven "_" pieces
        {"C美国_a_b_c_d_e_f_g_h@0.5@x&4&y", false, "", 0.f},   // nine
        {"C美国_a_b_c_d_e_f_g@0.5@x&4", false, "", 0.f},       // two "&" pieces
        {"", false, "", 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Start values that no row expects, so a successful decode that left an output untouched
        // would show up.
        std::string country = "unset";
        float price = -1.f;
        EXPECT_EQ(AdMobNetWork::decodeCampaignName(c.name, country, price), c.decoded);
        // For a rejected name only the return value is checked; the country and price in those
        // rows are fillers.
        if (c.decoded) {
            EXPECT_EQ(country, c.country);
            EXPECT_EQ(price, c.price);
        }
    }
    // An attributed reply with an undecodable name keeps no material although the customer id came.
    EXPECT_EQ(describe(AdMobNetWork::readConversionReply(
                  true, true, R"({"ad_events":[{"campaign_name":"C美国_a_b_c_d_e_f_g@1","external_customer_id":5}]})")),
              "0|GoogleS2S|C美国_a_b_c_d_e_f_g@1|||0|");

    struct Split
    {
        std::string text, delimiters;
        std::vector<std::string> pieces;
    };
    // Each character of the delimiter string separates on its own, so "_@" cuts "a_b@c" into
    // three. An empty delimiter string yields no pieces, not the whole text.
    const Split splits[] = {{"a_b", "_", {"a", "b"}},     {"__a__", "_", {"a"}},   {"", "_", {}},
                            {"abc", "", {}},              {"a_b@c", "_@", {"a", "b", "c"}}, {"___", "_", {}}};
    for (const Split& s : splits) {
        SCOPED_TRACE(s.text);
        // The splitter appends to the vector and returns the number of pieces it added, not the
        // final size; the existing entry makes the two differ.
        std::vector<std::string> out{"kept"};
        EXPECT_EQ(split_nonempty(out, s.text, s.delimiters), static_cast<int>(s.pieces.size()));
        std::vector<std::string> expected{"kept"};
        expected.insert(expected.end(), s.pieces.begin(), s.pieces.end());
        EXPECT_EQ(out, expected);
    }

    // The table: 183 rows in code order, the first of two equal names wins.
    EXPECT_EQ(std::string(S2S_COUNTRY_CODES[0].code), "AD");
    EXPECT_EQ(std::string(S2S_COUNTRY_CODES[kS2SCountryCodeCount - 1].code), "ZW");
    // Strictly less, so this rules out duplicate codes as well as wrong order.
    for (int i = 1; i < kS2SCountryCodeCount; ++i)
        EXPECT_LT(std::string(S2S_COUNTRY_CODES[i - 1].code), std::string(S2S_COUNTRY_CODES[i].code));
    EXPECT_EQ(AdMobNetWork::countryCodeOfName("香港特别行政区"), "HK");
    EXPECT_EQ(AdMobNetWork::countryCodeOfName("捷克"), "CS");
}

TEST_F(ConversionTest, TheFallbackAndEveryFailureEndTheEvent)
{
    // The time service down, the fall-back up: the request still goes out, with the fall-back's values.
    gateway.script("GET", AdMobNetWork::kTimePath, PublisherGateway::Reply::text(503, "down"));
    SendFirstOpenEvent("tok+1", "link id", callbackA);
    settle();
    // Must stop the test on failure, because the next line indexes the first element.
    ASSERT_EQ(conversions().size(), 1u);
    EXPECT_NE(conversions()[0].find("timestamp=1700000000.123456"), std::string::npos);
    EXPECT_EQ(heardA(), (std::vector<std::string>{"1|||||0|"}));

    struct Case
    {
        const char* name;
        std::vector<std::pair<const char*, PublisherGateway::Reply>> scripts;
        const char* result;
    };
    // The second case leaves the fall-back working and still expects err 8: a 200 with an
    // unreadable body ends the event, while a failed status moves on to the fall-back. The third
    // scripts no time reply, so it relies on the earlier scripted ones being used up.
    const Case cases[] = {
        {"both down",
         {{AdMobNetWork::kTimePath, PublisherGateway::Reply::text(500, "")},
          {AdMobNetWork::kTimeFallbackPath, PublisherGateway::Reply::text(404, "")}},
         "2|||||0|[err 5]: ip time"},
        {"time reply not JSON", {{AdMobNetWork::kTimePath, PublisherGateway::Reply::text(200, "<html>")}},
         "2|||||0|[err 8]: ip time reply"},
        {"conversion refused", {{AdMobNetWork::kConversionPath, PublisherGateway::Reply::text(400, "bad")}},
         "2|||||0|[err 4]:bad"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heardA().clear();
        // The conversion is a POST and both time look-ups are GETs. Wrapping one side in
        // std::string compares the text, not the pointers.
        for (const auto& [path, reply] : c.scripts)
            gateway.script(path == std::string(AdMobNetWork::kConversionPath) ? "POST" : "GET", path, reply);
        SendGoogleEvent("tok+1", "link id", callbackA, S2SEVENT_TYPE_VIEW_ITEM);
        settle();
        EXPECT_EQ(heardA(), (std::vector<std::string>{c.result}));
        EXPECT_EQ(AdMobNetWork::getInstance("", "")->pendingCount(), 0u);
    }
    // One request from the fall-back event and one from the refused conversion, which did reach
    // the gateway. The two time failures ended before sending.
    EXPECT_EQ(conversions().size(), 2u);
}

TEST_F(ConversionTest, AnOverlongUrlIsRefusedAndResultsGoToTheirOwnCallbacks)
{
    // Both events are under way together, with different callbacks, so a result handed to the
    // wrong one would appear in the other list. The 3000-character name alone exceeds the 2048
    // limit.
    SendCustomEvent("tok+1", "link id", std::string(3000, 'n'), callbackA);
    SendCustomEvent("tok+1", "link id", "short", callbackB);
    settle();
    EXPECT_EQ(heardA(), (std::vector<std::string>{"2|||||0|[err 9]: url too long"}));
    EXPECT_EQ(heardB(), (std::vector<std::string>{"1|||||0|"}));
    EXPECT_EQ(conversions().size(), 1u);
    EXPECT_TRUE(contains("past 2048; not sent"));
    EXPECT_FALSE(contains("tok+1") || contains("tok%2B1"));
}

TEST_F(ConversionTest, AnEventWaitsForTheAdvertisingIdAndIsDroppedAfterThirtyPolls)
{
    // SetUp() stored an id, so it has to be removed before the event is sent.
    fenmo2d::UserDefault::getInstance()->deleteValueForKey(IDFATool::kKeyIdfa);
    SendFirstOpenEvent("tok+1", "link id", callbackA);
    // Fewer than 30 polls, so the event is still waiting and not yet dropped.
    advance(10);
    settle();
    EXPECT_TRUE(conversions().empty());
    // The id comes before the 30th poll: the event goes out.
    fenmo2d::UserDefault::getInstance()->setStringForKey(IDFATool::kKeyIdfa, "ad-id-1");
    advance(1);
    settle();
    EXPECT_EQ(conversions().size(), 1u);
    EXPECT_EQ(heardA().size(), 1u);

    // A new run without an id: 30 empty polls, then the event is dropped, nobody told.
    restartStats();
    heardA().clear();
    // The request from the first half would otherwise make the final emptiness check fail.
    gateway.clearRequests();
    fenmo2d::UserDefault::getInstance()->deleteValueForKey(IDFATool::kKeyIdfa);
    SendFirstOpenEvent("tok+1", "link id", callbackA);
    advance(31);
    settle();
    EXPECT_TRUE(contains("no advertising id came; the conversion event of type 1 is dropped"));
    // An id arriving after the drop must not revive the event.
    fenmo2d::UserDefault::getInstance()->setStringForKey(IDFATool::kKeyIdfa, "late");
    advance(5);
    settle();
    EXPECT_TRUE(conversions().empty());
    EXPECT_TRUE(heardA().empty());
}

} // namespace

#include <fstream>
#include <optional>

#include "net_fixture.h"

namespace {

using sdk_test::Heard;
using sdk_test::NetTest;
using sdk_test::Reply;

// A reply whose connection closes halfway: the transfer fails after status 200.
Reply cutShort()
{
    return Reply::text(200, std::string(400, 'x')).dropAfter(100);
}

std::string pathOf(NET_ACT kind)
{
    const NetActEndpoint* endpoint = netActEndpoint(kind);
    std::string path = endpoint->path;
    return path.substr(0, path.find('?'));
}

// Sends one request through the kind's own client.
void sendThrough(NET_ACT kind, const std::string& text, SdkNetClient::Callback callback, int retries,
                 int delay)
{
    const NetActEndpoint* endpoint = netActEndpoint(kind);
    if (endpoint->client == NetClient::GAME_TOOL_NET) {
        GameToolNet::getInstance()->sendHttp(kind, text, std::move(callback), retries, delay);
    } else if (endpoint->post) {
        TamblinNet::getInstance()->post(kind, text, std::move(callback), retries, delay);
    } else {
        TamblinNet::getInstance()->sendHttp(kind, text, std::move(callback), retries, delay);
    }
}

TEST_F(NetTest, ResendsFollowFailuresAndTheCallerHearsExactlyOnce)
{
    const std::string good0 = "{\"status\":1,\"data\":\"\"}";
    struct Case
    {
        const char* what;
        NET_ACT kind;
        std::string text;
        int retries;
        int delay;
        std::vector<Reply> replies; // scripted, in order; the gateway's own route after them
        size_t attempts;
        std::string heard;
        double at; // seconds after the first failure
    };
    // clang-format off
    const Case cases[] = {
        {"one retry, two transport failures", NET_ACT_SERVER_CONFIG, "x", 1, 5,
         {cutShort(), cutShort()}, 2, "NETWORK_FAIL", 5},
        {"no retries, HTTP 500", NET_ACT_SERVER_CONFIG, "x", 0, 5,
         {Reply::text(500, "oops")}, 1, "NETWORK_FAIL", 0},
        {"any reply of kind 4, even empty", NET_ACT_BEHAVIOR_USER_INFO, "x", 1, 5,
         {Reply::text(200, "")}, 1, "", 0},
        {"status as text is refused, then a good reply", NET_ACT_HOUSE_AD_REQUEST, "x", 1, 5,
         {Reply::json("{\"status\":\"1\"}"), Reply::json(good0)}, 2, good0, 5},
        {"refused, HTTP 503, then good", NET_ACT_HOUSE_AD_SHOW, "x", 2, 3,
         {Reply::json("{\"status\":0}"), Reply::text(503, ""), Reply::json("{\"status\":1}")}, 3, "{\"status\":1}", 6},
        {"every attempt refused", NET_ACT_HOUSE_AD_CLICK, "x", 3, 5,
         {Reply::json("[]"), Reply::json("no json"), Reply::json("{}"), Reply::json("{\"status\":2}")}, 4,
         "NETWORK_FAIL", 15},
        {"HTTP 204 is not 200", NET_ACT_BEHAVIOR_GAME_OUT, "x", 0, 5,
         {Reply::text(204, "")}, 1, "NETWORK_FAIL", 0},
        {"not found, then the server time", NET_ACT_RETAINED_SERVER_TIME, "", 1, 3,
         {Reply::text(404, "")}, 2, "{\"data\":1700000000,\"status\":1}", 3},
        {"a post resent after a failure", NET_ACT_RETAINED_REPORT, "act=304&data=[%5B1%5D]&test=1", 1, 5,
         {cutShort()}, 2, "{\"status\":1}", 5},
        {"gzip kind, three retries", NET_ACT_GT_NETWORK_CHECK, "", 3, 5,
         {Reply::text(500, ""), Reply::text(500, ""), Reply::text(500, ""), Reply::text(500, "")}, 4,
         "NETWORK_FAIL", 15},
        {"status kind of the second client: inflated, then checked", NET_ACT_GT_USER_DATA, "x", 1, 5,
         {gzipReply("{\"status\":0}"), gzipReply("{\"status\":1}")}, 2, "{\"status\":1}", 5},
        {"no retries, refused status of kind 18", NET_ACT_GT_USER_DATA, "x", 0, 5,
         {gzipReply("{\"status\":0}")}, 1, "NETWORK_FAIL", 0},
        // The gateway refuses the payload, but kind 14 takes any reply.
        {"a zero delay resends on the next frame", NET_ACT_AD_VIP_USER, "x", 1, 0,
         {Reply::text(500, "")}, 2, "{\"msg\":\"bad data\",\"status\":0}", 0},
    };
    // clang-format on
    startGateway({}, PublisherRouteOptions{.now = [] { return int64_t{1700000000}; }});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gateway.clearScripts();
        gateway.clearRequests();
        const NetActEndpoint* endpoint = netActEndpoint(c.kind);
        for (const auto& reply : c.replies)
            gateway.script(endpoint->post ? "POST" : "GET", pathOf(c.kind), reply);
        now = 0;
        auto heard = std::make_shared<Heard>();
        sendThrough(c.kind, c.text, recorder(heard), c.retries, c.delay);
        settle();
        advance(40);
        EXPECT_EQ(gateway.requestCount(pathOf(c.kind)), c.attempts);
        ASSERT_EQ(heard->texts.size(), 1u);
        EXPECT_EQ(heard->texts[0], c.heard);
        EXPECT_DOUBLE_EQ(heard->at[0], c.at);
    }
}

TEST_F(NetTest, RequestsGoToTheKindsPathWithTheTextAppendedOrPosted)
{
    struct Case
    {
        NET_ACT kind;
        std::string text;
        const char* method;
        std::string target; // path and query as the gateway received them
        std::string body;
    };
    const Case cases[] = {
        {NET_ACT_SERVER_CONFIG, "abc%7B%7D", "GET", "/adsaccount/www/gateway.php?act=105&data=abc%7B%7D", ""},
        {NET_ACT_RETAINED_SERVER_TIME, "", "GET", "/remain/www/wwwroot/gateway.php?act=303&data=1&test=1",
         ""},
        {NET_ACT_AD_POSITION_SHOW, "packname=p&pos=Before_1", "GET",
         "/other/www/wwwroot/testAdPos.php?packname=p&pos=Before_1", ""},
        {NET_ACT_LEVEL_INFO, "act=203&data=[%7B%7D]&test=1", "POST",
         "/kelvane/selfpush/gameframe/www/wwwroot/gateway.php", "act=203&data=[%7B%7D]&test=1"},
        // A post body ends at its first zero byte.
        {NET_ACT_LEVEL_REPLAY, std::string("act=301\0tail", 12), "POST",
         "/kelvane/selfpush/gameframe/www/wwwroot/gateway.php", "act=301"},
        {NET_ACT_S2S_SOURCE, "&data=[{}]&test=1", "GET",
         "/adtrack/www/wwwroot/gateway.php?act=114&data=[{}]&test=1", ""},
    };
    for (const auto& c : cases) {
        gateway.clearRequests();
        sendThrough(c.kind, c.text, nullptr, 0, 5);
        settle();
        const auto received = gateway.requests();
        ASSERT_EQ(received.size(), 1u) << c.kind;
        EXPECT_EQ(received[0].method, c.method) << c.kind;
        EXPECT_EQ(received[0].target, c.target) << c.kind;
        EXPECT_EQ(received[0].body, c.body) << c.kind;
    }
}

TEST_F(NetTest, StatusRulesOfBothClients)
{
    struct Case
    {
        std::string reply;
        bool statusOne; // acceptable where the kind needs "status" 1
    };
    const Case cases[] = {
        {"{\"status\":1}", true},
        {"{\"status\":1,\"data\":[1,2]}", true},
        {"{\"status\":1.0}", true},
        {"{\"status\":\"1\"}", false},
        {"{\"status\":0}", false},
        {"{\"status\":2}", false},
        {"{\"status\":true}", false},
        {"{\"status\":null}", false},
        {"{\"Status\":1}", false},
        {"{}", false},
        {"[{\"status\":1}]", false},
        {"1", false},
        {"", false},
        {"NETWORK_FAIL", false},
        {"{\"status\":1", false},
    };
    TamblinNet* net = TamblinNet::getInstance();
    GameToolNet* tool = GameToolNet::getInstance();
    for (const auto& c : cases) {
        for (int kind = -1; kind <= 27; ++kind) {
            const bool netNeeds = (kind >= 0 && kind <= 3) || kind == 23;
            const bool toolNeeds = kind == 13 || kind == 18;
            EXPECT_EQ(net->checkResponeDataStatus(kind, c.reply), netNeeds ? c.statusOne : true)
                << kind << " " << c.reply;
            EXPECT_EQ(tool->checkResponeDataStatus(kind, c.reply), toolNeeds ? c.statusOne : true)
                << kind << " " << c.reply;
        }
    }
}

TEST_F(NetTest, PendingResendsOfOneKindNeverShareAKey)
{
    // Both first attempts fail; with the generator in the same state before
    // each failure both resends would draw the same key.
    gateway.script("GET", "/newPush/www/wwwroot/gateway.php", Reply::text(500, ""));
    gateway.script("GET", "/newPush/www/wwwroot/gateway.php", Reply::text(500, ""));
    const std::string payload = TamblinTool::getInstance()->encrypt("{\"adsId\":\"7\"}");
    auto first = std::make_shared<Heard>();
    auto second = std::make_shared<Heard>();
    TamblinTool::seedRandomState(4242);
    TamblinNet::getInstance()->sendHttp(NET_ACT_HOUSE_AD_SHOW, payload, recorder(first), 1, 5);
    settle();
    TamblinTool::seedRandomState(4242);
    TamblinNet::getInstance()->sendHttp(NET_ACT_HOUSE_AD_SHOW, payload, recorder(second), 1, 5);
    settle();
    advance(4.5);
    EXPECT_TRUE(first->texts.empty());
    EXPECT_TRUE(second->texts.empty());
    advance(10);
    EXPECT_EQ(first->texts, std::vector<std::string>{"{\"status\":1}"});
    EXPECT_EQ(second->texts, std::vector<std::string>{"{\"status\":1}"});
    EXPECT_EQ(gateway.requestCount("/newPush/www/wwwroot/gateway.php"), 4u);
}

TEST_F(NetTest, AKindWithoutAUrlFailsOnceOnALaterFrameWithoutARequest)
{
    NetGatewayHosts::clear();
    NetGatewayHosts::setHost(NetGateway::GENERAL, gateway.baseUrl());
    struct Case
    {
        int kind;
        bool tool;
    };
    const Case cases[] = {
        {NET_ACT_SERVER_CONFIG, false}, // its gateway has no host
        {25, false},                    // not a kind
        {99, true},
        {NET_ACT_GT_PROPS, false}, // a kind of the other client
        {NET_ACT_AD_VIP_USER, true},
    };
    for (const auto& c : cases) {
        auto heard = std::make_shared<Heard>();
        const auto kind = static_cast<NET_ACT>(c.kind);
        if (c.tool)
            GameToolNet::getInstance()->sendHttp(kind, "x", recorder(heard), 3, 5);
        else
            TamblinNet::getInstance()->sendHttp(kind, "x", recorder(heard), 3, 5);
        EXPECT_TRUE(heard->texts.empty()) << c.kind;
        settle();
        advance(30);
        EXPECT_EQ(heard->texts, std::vector<std::string>{"NETWORK_FAIL"}) << c.kind;
        EXPECT_TRUE(contains("request kind " + std::to_string(c.kind) + " has no URL")) << c.kind;
    }
    EXPECT_TRUE(gateway.requests().empty());
}

TEST_F(NetTest, NoGatewayListeningIsATransportFailure)
{
    const std::string base = gateway.baseUrl();
    gateway.stop(); // nothing listens on the port now
    NetGatewayHosts::setAllHosts(base);
    auto heard = std::make_shared<Heard>();
    TamblinNet::getInstance()->sendHttp(NET_ACT_SERVER_CONFIG, "x", recorder(heard), 1, 5);
    settle();
    advance(4.5);
    EXPECT_TRUE(heard->texts.empty());
    advance(30);
    EXPECT_EQ(heard->texts, std::vector<std::string>{"NETWORK_FAIL"});
    EXPECT_DOUBLE_EQ(heard->at[0], 5);
}

TEST_F(NetTest, RepliesPastTheirKindsLimitsFailAndAreLogged)
{
    constexpr size_t kMiB = 1024 * 1024;
    auto gzipped = [](size_t bytes) { return Reply::text(200, GameToolNet::gzip(std::string(bytes, 'a'))); };
    struct Case
    {
        const char* what;
        NET_ACT kind;
        Reply reply;
        std::optional<size_t> heardBytes; // NETWORK_FAIL when null
        const char* logged;               // null: no limit is named
    };
    const Case cases[] = {
        {"a short answer at its limit", NET_ACT_BEHAVIOR_USER_INFO, Reply::generated(1 * kMiB), 1 * kMiB, nullptr},
        {"a short answer past it", NET_ACT_BEHAVIOR_USER_INFO, Reply::generated(1 * kMiB + 1), std::nullopt,
         "passed its limit of 1048576 bytes"},
        {"the configuration may be longer", NET_ACT_SERVER_CONFIG, Reply::generated(3 * kMiB), 3 * kMiB, nullptr},
        {"the configuration past its limit", NET_ACT_SERVER_CONFIG, Reply::generated(4 * kMiB + 1), std::nullopt,
         "passed its limit of 4194304 bytes"},
        {"gzip inflating to its limit", NET_ACT_GT_PROPS, gzipped(4 * kMiB), 4 * kMiB, nullptr},
        // A few kilobytes that would inflate past 4 MiB: kind 19 passes the empty text on.
        {"gzip inflating past it", NET_ACT_GT_PROPS, gzipped(4 * kMiB + 1), 0, "inflates past 4194304 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clear();
        gateway.script("GET", pathOf(c.kind), c.reply);
        auto heard = std::make_shared<Heard>();
        sendThrough(c.kind, "x", recorder(heard), 0, 5);
        settle();
        ASSERT_EQ(heard->texts.size(), 1u);
        if (c.heardBytes) {
            EXPECT_EQ(heard->texts[0].size(), *c.heardBytes);
        } else {
            EXPECT_EQ(heard->texts[0], "NETWORK_FAIL");
        }
        if (c.logged) {
            EXPECT_TRUE(contains(c.logged)) << joined();
        } else {
            EXPECT_FALSE(contains("limit")) << joined();
        }
    }
}

TEST_F(NetTest, LogsNameTheKindAndHostButNeverThePayload)
{
    const std::string secret = "SECRET-PAYLOAD-0f3a";
    gateway.script("GET", "/adsaccount/www/gateway.php", Reply::text(500, ""));
    TamblinNet::getInstance()->sendHttp(NET_ACT_SERVER_CONFIG, secret, nullptr, 1, 5);
    TamblinNet::getInstance()->post(NET_ACT_RETAINED_REPORT, "act=304&data=" + secret, nullptr, 0, 5);
    GameToolNet::getInstance()->sendHttp(NET_ACT_GT_PROPS, secret, nullptr, 0, 5);
    settle();
    advance(10);
    EXPECT_TRUE(contains("sendHttp_url:kind 7 to " + gateway.baseUrl()));
    EXPECT_TRUE(contains("sendHttp_post:kind 24 to " + gateway.baseUrl()));
    EXPECT_TRUE(contains("重发"));
    EXPECT_EQ(count(secret), 0) << joined();
}

TEST_F(NetTest, HttpsHostsCheckTheCertificate)
{
    startGateway(PublisherGateway::Options{.tls = true});
    ASSERT_EQ(gateway.baseUrl().rfind("https://", 0), 0u);
    // Not trusted: the certificate check fails the transfer.
    auto refused = std::make_shared<Heard>();
    TamblinNet::getInstance()->sendHttp(NET_ACT_BEHAVIOR_USER_INFO, "x", recorder(refused), 0, 5);
    settle();
    EXPECT_EQ(refused->texts, std::vector<std::string>{"NETWORK_FAIL"});
    // Trusted: the same request goes through.
    fenmo2d::network::HttpClient::getInstance()->setSSLVerification(
        writeFile("gateway.pem", gateway.certificatePem()));
    auto trusted = std::make_shared<Heard>();
    TamblinNet::getInstance()->sendHttp(NET_ACT_BEHAVIOR_USER_INFO, TamblinTool::getInstance()->encrypt("{}"),
                                        recorder(trusted), 0, 5);
    settle();
    EXPECT_EQ(trusted->texts, std::vector<std::string>{"{\"status\":1}"});
}

TEST_F(NetTest, ACallbackMayDropItsOwnClient)
{
    // The first reply's callback destroys the client while a second request is
    // out and a resend of a third is pending: neither is heard, nothing breaks.
    gateway.script("GET", "/remain/www/wwwroot/gateway.php", Reply::text(500, ""));
    auto third = std::make_shared<Heard>();
    TamblinNet::getInstance()->sendHttp(NET_ACT_RETAINED_REPORT_GET, "", recorder(third), 1, 5);
    settle();
    auto second = std::make_shared<Heard>();
    gateway.script("GET", "/other/www/wwwroot/gateway.php", Reply::stalled());
    TamblinNet::getInstance()->sendHttp(NET_ACT_AD_VIP_USER, "x", recorder(second), 0, 5);
    ASSERT_TRUE(gateway.waitForRequests(2, std::chrono::seconds(20)));
    int firstCalls = 0;
    TamblinNet::getInstance()->sendHttp(
        NET_ACT_BEHAVIOR_PLAY_LEVEL, "x",
        [&](const std::string&) {
            ++firstCalls;
            TamblinNet::destroyInstance();
        },
        0, 5);
    ASSERT_TRUE(fenmo2d::test::pumpUntil([&] { return firstCalls > 0; }));
    advance(20);
    EXPECT_EQ(firstCalls, 1);
    EXPECT_TRUE(second->texts.empty());
    EXPECT_TRUE(third->texts.empty());
}

} // namespace

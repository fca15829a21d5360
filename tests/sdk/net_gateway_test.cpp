#include <functional>

#include "TamblinClass/Tool/TamblinServerConfig.h"
#include "TamblinClass/Tool/UrlEncodeHelper.h"
#include "json11.hpp"
#include "net_fixture.h"
#include "platform_fixture.h"

namespace {

using json11::Json;
using sdk_test::Heard;
using sdk_test::NetTest;

Json parse(const std::string& text)
{
    std::string error;
    Json value = Json::parse(text, error);
    EXPECT_TRUE(error.empty()) << text;
    return value;
}

std::string scrambled(const std::string& json)
{
    return TamblinTool::getInstance()->encrypt(json);
}

// "[<json>]" URL-encoded inside a form body, as the posted uploads send it.
std::string form(const char* act, const std::string& json)
{
    return std::string("act=") + act + "&data=[" + UrlEncodeHelper::url_encode(json) + "]&test=1";
}

void sendThrough(NET_ACT kind, const std::string& text, SdkNetClient::Callback callback)
{
    const NetActEndpoint* endpoint = netActEndpoint(kind);
    if (endpoint->client == NetClient::GAME_TOOL_NET)
        GameToolNet::getInstance()->sendHttp(kind, text, std::move(callback), 0, 5);
    else if (endpoint->post)
        TamblinNet::getInstance()->post(kind, text, std::move(callback), 0, 5);
    else
        TamblinNet::getInstance()->sendHttp(kind, text, std::move(callback), 0, 5);
}

TEST_F(NetTest, TheGatewayAnswersEveryKindAsTheServersDo)
{
    const std::string houseAds =
        "[{\"productId\":\"com.other.game\",\"Path\":\"http://x/p.zip\",\"adsId\":\"12\"}]";
    startGateway({}, PublisherRouteOptions{.serverConfig = "{\"ad\":{\"k\":1},\"parameters\":\"{}\"}",
                                           .serverConfigVersion = 4,
                                           .houseAds = houseAds,
                                           .now = [] { return int64_t{1712345678}; }});
    const std::string ok = "{\"status\":1}";
    const std::string refused = "{\"msg\":\"bad data\",\"status\":0}";
    struct Case
    {
        NET_ACT kind;
        std::string text;
        // The reply heard; empty when `check` judges it.
        std::string heard;
        std::function<void(const std::string&)> check;
    };
    const std::string adRequest = "{\"DeviceID\":\"d1\",\"adPList\":[],\"country\":\"US\",\"lan\":\"en\","
                                  "\"launchDay\":1,\"maxLevel\":3,\"placementId\":\"114\",\"screen\":\"1\","
                                  "\"sdkVersion\":2}";
    const std::string configRequest = "{\"sdkVersion\":\"3\",\"appVersion\":\"57\",\"adVersion\":\"0\","
                                      "\"packname\":\"com.plumora.candy\",\"uid\":\"u1\"}";
    const std::string tracking = "{\"cnt\":\"US\",\"di\":\"d1\",\"v\":203}";
    const Case cases[] = {
        {NET_ACT_HOUSE_AD_REQUEST, scrambled(adRequest), "",
         [&](const std::string& reply) {
             const Json value = parse(reply);
             EXPECT_EQ(value["status"].int_value(), 1);
             EXPECT_EQ(parse(TamblinTool::getInstance()->decrypt(value["data"].string_value())),
                       parse(houseAds));
         }},
        {NET_ACT_HOUSE_AD_SHOW, scrambled("{\"adsId\":\"12\",\"cmd\":\"Impressions\"}"), ok, nullptr},
        {NET_ACT_HOUSE_AD_CLICK, scrambled("{\"adsId\":\"12\",\"cmd\":\"Click\"}"), ok, nullptr},
        {NET_ACT_HOUSE_AD_CLICK_TRACK,
         "dd=" + scrambled("d1") + "&placementId=114&adsId=12&pn=com.other.game", ok, nullptr},
        {NET_ACT_BEHAVIOR_USER_INFO, scrambled("{\"uuid\":\"u1\"}") + "&test=1", ok, nullptr},
        {NET_ACT_BEHAVIOR_GAME_OUT, scrambled("{\"uuid\":\"u1\"}") + "&test=1", ok, nullptr},
        {NET_ACT_BEHAVIOR_PLAY_LEVEL, scrambled("{\"uuid\":\"u1\"}") + "&test=1", ok, nullptr},
        {NET_ACT_SERVER_CONFIG, UrlEncodeHelper::url_encode(configRequest), "",
         [&](const std::string& reply) {
             const Json data = parse(reply)["data"];
             EXPECT_EQ(data["adVersion"].string_value(), "4");
             EXPECT_EQ(parse(TamblinTool::getInstance()->decrypt(data["adJson"].string_value()))["ad"]["k"]
                           .int_value(),
                       1);
         }},
        {NET_ACT_AD_POSITION_SHOW, "packname=com.plumora.candy&pos=Before_1", "1", nullptr},
        {NET_ACT_AD_POSITION_SHOW_DAY, "packname=com.plumora.candy&times=3&spareDay=1", "1", nullptr},
        {NET_ACT_GAME_FRAME, "]&test=1", ok, nullptr},
        {NET_ACT_LEVEL_INFO, form("203", "{\"p\":\"com.plumora.candy\"}"), ok, nullptr},
        {NET_ACT_LEVEL_REPLAY, form("301", "{\"p\":\"com.plumora.candy\"}"), ok, nullptr},
        {NET_ACT_GT_STATISTICS, "", ok, nullptr},
        {NET_ACT_AD_VIP_USER, scrambled("{\"gghm\":\"d1\",\"pn\":\"com.plumora.candy\"}"), ok, nullptr},
        {NET_ACT_S2S_SOURCE, "&data=[{\"ia\":\"a1\",\"pn\":\"com.plumora.candy\",\"ud\":\"u1\"}]&test=1", "",
         [&](const std::string& reply) {
             const Json value = parse(reply);
             EXPECT_EQ(value["status"].int_value(), 1);
             ASSERT_EQ(value["data"].array_items().size(), 9u);
             EXPECT_EQ(value["data"][0].string_value(), ""); // no paid channel
             EXPECT_EQ(value["data"][8].string_value(), "1712345678");
         }},
        {NET_ACT_S2S_IGNORE_USER, "&data=[{\"cn\":\"c\",\"ia\":\"a1\",\"pn\":\"p\"}]&test=1", ok, nullptr},
        // The attribution snapshot holds 30 entries.
        {NET_ACT_AD_SOURCE_LOGS, "&data=[{\"i\":[1,\"u1\",0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0"
                                 ",0,0,0,0,0,0,0,0],\"p\":\"p\"}]&test=1",
         ok, nullptr},
        {NET_ACT_GT_USER_DATA, GameToolNet::encrypt(tracking),
         "{\"data\":{\"info\":\"success\"},\"status\":1}", nullptr},
        {NET_ACT_GT_PROPS, GameToolNet::encrypt("{\"pck\":\"p\",\"props\":[]}"),
         "{\"data\":{\"info\":\"success\"},\"status\":1}", nullptr},
        {NET_ACT_GT_PURCHASE, GameToolNet::encrypt("{\"pck\":\"p\",\"props\":[]}"),
         "{\"data\":{\"info\":\"success\"},\"status\":1}", nullptr},
        {NET_ACT_RETAINED_SERVER_TIME, "", "{\"data\":1712345678,\"status\":1}", nullptr},
        {NET_ACT_RETAINED_EVERYDAY, "{\"i\":[19800,1712345678,60,1,1],\"p\":\"p\"}]&test=1", ok, nullptr},
        {NET_ACT_RETAINED_REPORT_GET, "", ok, nullptr},
        {NET_ACT_RETAINED_REPORT, form("304", "{\"i\":[\"u1\",1712345678],\"p\":\"p\"}"), ok, nullptr},
        {NET_ACT_GT_NETWORK_CHECK, "", ok, nullptr},
        // Payloads the servers cannot read.
        {NET_ACT_HOUSE_AD_SHOW, "not-scrambled", "NETWORK_FAIL", nullptr},
        {NET_ACT_BEHAVIOR_USER_INFO, "x&test=1", refused, nullptr},
        {NET_ACT_SERVER_CONFIG, "%7Bnope", refused, nullptr},
        {NET_ACT_LEVEL_INFO, "act=203&data=oops&test=1", refused, nullptr},
        {NET_ACT_RETAINED_REPORT, "act=999&data=[]", "{\"msg\":\"unknown act\",\"status\":0}", nullptr},
        {NET_ACT_AD_POSITION_SHOW, "pos=Before_1", "0", nullptr},
        {NET_ACT_GT_USER_DATA, "x", "NETWORK_FAIL", nullptr},
        {NET_ACT_GT_PROPS, "x", refused, nullptr},
        {NET_ACT_S2S_SOURCE, "&data=oops", refused, nullptr},
        {NET_ACT_AD_SOURCE_LOGS, "&data=[{\"i\":[1,\"u1\"],\"p\":\"p\"}]&test=1", refused, nullptr},
        {NET_ACT_S2S_IGNORE_USER, "&data=[{\"ia\":\"a1\",\"pn\":\"p\"}]&test=1", refused, nullptr},
    };
    for (const auto& c : cases) {
        auto heard = std::make_shared<Heard>();
        sendThrough(c.kind, c.text, recorder(heard));
        settle();
        ASSERT_EQ(heard->texts.size(), 1u) << c.kind;
        if (c.check) {
            SCOPED_TRACE(c.kind);
            c.check(heard->texts[0]);
        } else {
            EXPECT_EQ(heard->texts[0], c.heard) << c.kind << " " << c.text;
        }
    }
}

// The configuration request of the SDK's start-up, wired as the start-up
// wires it, over the desktop's Java side and the loopback gateway.
class NetServerConfigTest : public sdk_test::JavaSideTest
{
  protected:
    void SetUp() override
    {
        JavaSideTest::SetUp();
        DesktopPlatform::setSetting("app_version", "57");
        ASSERT_TRUE(gateway.start());
        addPublisherRoutes(gateway, PublisherRouteOptions{.serverConfig = served, .serverConfigVersion = 8});
        NetGatewayHosts::setAllHosts(gateway.baseUrl());
    }
    void TearDown() override
    {
        TamblinNet::destroyInstance();
        fenmo2d::network::HttpClient::destroyInstance();
        gateway.stop();
        NetGatewayHosts::clear();
        JavaSideTest::TearDown();
    }

    void settle()
    {
        ASSERT_TRUE(fenmo2d::test::pumpUntil(
            [] { return TamblinNet::getInstance()->getPendingRequestCount() == 0; }));
        fenmo2d::test::pumpOnce();
    }

    static DesktopSdkStore& store() { return DesktopSdkPlatform::store(); }

    const std::string served = "{\"ad\":{\"marker\":\"served\"},\"parameters\":\"{\\\"GV\\\":\\\"90\\\"}\"}";
    PublisherGateway gateway;
};

TEST_F(NetServerConfigTest, KindSevenGoesOutAndANewerConfigurationIsStored)
{
    writeAsset("ad.json", "{\"ad\":{\"marker\":\"packaged\"},\"parameters\":\"{}\"}");
    TamblinServerConfig* config = TamblinServerConfig::getInstance();
    const std::string request = config->buildConfigRequest();
    config->requestConfigFromServer();
    settle();
    const auto received = gateway.requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].path, "/adsaccount/www/gateway.php");
    EXPECT_EQ(received[0].param("act"), "105");
    EXPECT_EQ(received[0].param("data"), request);
    EXPECT_EQ(parse(store().getString("TamblinServerConfig57")), parse(served));
    EXPECT_EQ(store().getInt("TamblinServerConfigAdVersion", -1), 8);
    EXPECT_EQ(config->getParametersForKey("GV"), "90");
    // The running configuration stays the one read at start.
    EXPECT_EQ(config->getJsonServerConfig()["ad"]["marker"].string_value(), "packaged");

    // The next start reads the stored copy and asks with version 8: no configuration comes.
    restart();
    store().setString("TamblinServerConfig57", "{\"ad\":{\"marker\":\"kept\"}}");
    config = TamblinServerConfig::getInstance();
    config->requestConfigFromServer();
    settle();
    ASSERT_EQ(gateway.requests().size(), 2u);
    EXPECT_EQ(parse(gateway.requests()[1].param("data"))["adVersion"].string_value(), "8");
    EXPECT_EQ(store().getString("TamblinServerConfig57"), "{\"ad\":{\"marker\":\"kept\"}}");
    EXPECT_EQ(config->getJsonServerConfig()["ad"]["marker"].string_value(), "kept");
}

} // namespace

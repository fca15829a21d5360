#include <gtest/gtest.h>

#include <string>

#include "LogCapture.h"
#include "TamblinClass/Tool/GameToolNet.h"
#include "TamblinClass/Tool/NetAct.h"
#include "TamblinClass/Tool/TamblinNet.h"
#include "base/Director.h"

namespace {

class NetUrlsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Seven hosts, each named after its gateway, so a kind on the wrong one shows.
        ASSERT_TRUE(NetGatewayHosts::setHost(NetGateway::AD_PUSH, "https://push.test"));
        ASSERT_TRUE(NetGatewayHosts::setHost(NetGateway::AD_TRACKING, "https://track.test"));
        ASSERT_TRUE(NetGatewayHosts::setHost(NetGateway::GENERAL, "https://general.test"));
        ASSERT_TRUE(NetGatewayHosts::setHost(NetGateway::AD_ACCOUNT, "https://account.test"));
        ASSERT_TRUE(NetGatewayHosts::setHost(NetGateway::SELF_PUSH, "https://self.test"));
        ASSERT_TRUE(NetGatewayHosts::setHost(NetGateway::RETAINED, "https://remain.test"));
        ASSERT_TRUE(NetGatewayHosts::setHost(NetGateway::STATISTICS, "http://127.0.0.1:8470"));
    }
    void TearDown() override
    {
        TamblinNet::destroyInstance();
        GameToolNet::destroyInstance();
        NetGatewayHosts::clear();
        fenmo2d::Director::destroyInstance();
    }
    fenmo2d::test::LogCapture logs;
};

struct KindCase
{
    int kind;
    const char* net;  // the URL TamblinNet builds, "" when it does not send the kind
    const char* tool; // the URL GameToolNet builds
    bool post;
};

// Written out from the request-kind table, host by host.
const KindCase kKinds[] = {
    {0, "https://push.test/newPush/www/wwwroot/gateway.php?act=106&data=", "", false},
    {1, "https://push.test/newPush/www/wwwroot/gateway.php?act=105&data=", "", false},
    {2, "https://push.test/newPush/www/wwwroot/gateway.php?act=105&data=", "", false},
    {3, "https://track.test/adtrack/www/wwwroot/push/tracking.php?", "", false},
    {4, "https://general.test/other/www/wwwroot/gateway.php?act=501&data=", "", false},
    {5, "https://general.test/other/www/wwwroot/gateway.php?act=502&data=", "", false},
    {6, "https://general.test/other/www/wwwroot/gateway.php?act=503&data=", "", false},
    {7, "https://account.test/adsaccount/www/gateway.php?act=105&data=", "", false},
    {8, "https://general.test/other/www/wwwroot/testAdPos.php?", "", false},
    {9, "https://general.test/other/www/wwwroot/testAdPosDay.php?", "", false},
    {10, "https://self.test/kelvane/selfpush/gameframe/www/wwwroot/gateway.php?act=203&data=[", "", false},
    {11, "https://self.test/kelvane/selfpush/gameframe/www/wwwroot/gateway.php", "", true},
    {12, "https://self.test/kelvane/selfpush/gameframe/www/wwwroot/gateway.php", "", true},
    {13, "", "http://127.0.0.1:8470/statistics/www/wwwroot/gateway.php?act=109&data=", false},
    {14, "https://general.test/other/www/wwwroot/gateway.php?act=301&data=", "", false},
    {15, "", "https://track.test/adtrack/www/wwwroot/gateway.php?act=114", false},
    {16, "", "https://track.test/adtrack/www/wwwroot/gateway.php?act=112", false},
    {17, "", "https://remain.test/remain/www/wwwroot/gateway.php?act=307", false},
    {18, "", "http://127.0.0.1:8470/statistics/www/wwwroot/gateway.php?act=113&data=", false},
    {19, "", "http://127.0.0.1:8470/statistics/www/wwwroot/gateway.php?act=111&data=", false},
    {20, "", "http://127.0.0.1:8470/statistics/www/wwwroot/gateway.php?act=114&data=", false},
    {21, "https://remain.test/remain/www/wwwroot/gateway.php?act=303&data=1&test=1", "", false},
    {22, "https://remain.test/remain/www/wwwroot/gateway.php?act=305&data=[", "", false},
    {23, "https://remain.test/remain/www/wwwroot/gateway.php?act=304&data=", "", false},
    {24, "https://remain.test/remain/www/wwwroot/gateway.php", "", true},
    {25, "", "", false},
    {26, "", "http://127.0.0.1:8470/statistics/www/wwwroot/gateway.php?act=115&data=", false},
    {-1, "", "", false},
    {27, "", "", false},
    {1000, "", "", false},
};

TEST_F(NetUrlsTest, EveryKindHasItsUrlOnItsOwnClientOnly)
{
    for (const auto& c : kKinds) {
        EXPECT_EQ(TamblinNet::getInstance()->getUrl(c.kind), c.net) << c.kind;
        EXPECT_EQ(GameToolNet::getInstance()->getUrl(c.kind), c.tool) << c.kind;
        const NetActEndpoint* endpoint = netActEndpoint(c.kind);
        const bool known = *c.net || *c.tool;
        ASSERT_EQ(endpoint != nullptr, known) << c.kind;
        if (endpoint) {
            EXPECT_EQ(endpoint->post, c.post) << c.kind;
        }
    }
}

TEST_F(NetUrlsTest, ReplyRulesOfTheKinds)
{
    // Kinds whose reply must carry "status" 1, and those that arrive gzip-compressed.
    for (int kind = 0; kind <= 26; ++kind) {
        const NetActEndpoint* endpoint = netActEndpoint(kind);
        if (kind == 25) {
            EXPECT_EQ(endpoint, nullptr);
            continue;
        }
        ASSERT_NE(endpoint, nullptr) << kind;
        const bool status = kind <= 3 || kind == 23 || kind == 13 || kind == 18;
        const bool gzip = kind == 13 || (kind >= 18 && kind <= 20) || kind == 26;
        EXPECT_EQ(endpoint->needsStatus, status) << kind;
        EXPECT_EQ(endpoint->gzipReply, gzip) << kind;
    }
}

TEST_F(NetUrlsTest, HostSettingsAreHttpsUnlessTheySayHttp)
{
    struct Case
    {
        const char* setting;
        const char* host; // "" when refused
    };
    const Case cases[] = {
        {"https://gw.test", "https://gw.test"},
        {"HTTPS://gw.test:8443/", "https://gw.test:8443"},
        {"gw.test", "https://gw.test"},
        {"gw.test:8080//", "https://gw.test:8080"},
        {"http://127.0.0.1:8470", "http://127.0.0.1:8470"},
        {"Http://localhost", "http://localhost"},
        {"ftp://gw.test", ""},
        {"file:///etc/passwd", ""},
        {"https://", ""},
        {"", ""},
        {"https://gw.test/prefix", ""},
        {"https://user:secret@gw.test", ""},
        {"https://gw.test?x=1", ""},
    };
    for (const auto& c : cases) {
        NetGatewayHosts::clear();
        const bool accepted = NetGatewayHosts::setHost(NetGateway::AD_ACCOUNT, c.setting);
        EXPECT_EQ(accepted, *c.host != 0) << c.setting;
        EXPECT_EQ(NetGatewayHosts::getHost(NetGateway::AD_ACCOUNT), c.host) << c.setting;
        const std::string url = NetGatewayHosts::urlFor(NET_ACT_SERVER_CONFIG, NetClient::TAMBLIN_NET);
        EXPECT_EQ(url, *c.host ? std::string(c.host) + "/adsaccount/www/gateway.php?act=105&data=" : "")
            << c.setting;
    }
    // A refused setting keeps the one before and is logged.
    ASSERT_TRUE(NetGatewayHosts::setHost(NetGateway::GENERAL, "https://kept.test"));
    logs.clear();
    EXPECT_FALSE(NetGatewayHosts::setHost(NetGateway::GENERAL, "gopher://x"));
    EXPECT_EQ(NetGatewayHosts::getHost(NetGateway::GENERAL), "https://kept.test");
    EXPECT_TRUE(logs.contains("gopher://x"));

    // One base for every gateway.
    ASSERT_TRUE(NetGatewayHosts::setAllHosts("http://127.0.0.1:9000"));
    EXPECT_EQ(NetGatewayHosts::urlFor(NET_ACT_HOUSE_AD_REQUEST, NetClient::TAMBLIN_NET),
              "http://127.0.0.1:9000/newPush/www/wwwroot/gateway.php?act=106&data=");
    EXPECT_EQ(NetGatewayHosts::urlFor(NET_ACT_GT_PROPS, NetClient::GAME_TOOL_NET),
              "http://127.0.0.1:9000/statistics/www/wwwroot/gateway.php?act=111&data=");
    EXPECT_FALSE(NetGatewayHosts::setAllHosts("nope://x"));
    EXPECT_EQ(NetGatewayHosts::getHost(NetGateway::RETAINED), "http://127.0.0.1:9000");
}

TEST_F(NetUrlsTest, AKindOfAnUnsetGatewayHasNoUrl)
{
    NetGatewayHosts::clear();
    for (int kind = 0; kind <= 26; ++kind) {
        EXPECT_EQ(NetGatewayHosts::urlFor(kind, NetClient::TAMBLIN_NET), "") << kind;
        EXPECT_EQ(NetGatewayHosts::urlFor(kind, NetClient::GAME_TOOL_NET), "") << kind;
    }
}

} // namespace

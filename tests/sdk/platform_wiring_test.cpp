#include <string>

#include "TamblinClass/Tool/TamblinAppConfig.h"
#include "TamblinClass/Tool/TamblinServerConfig.h"
#include "json11.hpp"
#include "platform_fixture.h"

namespace {

using sdk_test::JavaSideTest;

class WiringTest : public JavaSideTest
{
  protected:
    void SetUp() override
    {
        JavaSideTest::SetUp();
        DesktopPlatform::setSetting("app_version", "57");
        DesktopPlatform::setSetting("network", "on");
    }

    static std::string configWith(const std::string& parameters)
    {
        return "{\"ad\": {\"marker\": \"packaged\"}, \"parameters\": " + json11::Json(parameters).dump() +
               "}";
    }

    static DesktopSdkStore& store() { return DesktopSdkPlatform::store(); }
};

TEST_F(WiringTest, ServerConfigurationKeepsItsCopyAndDrawsInTheJavaSideStore)
{
    const std::string packaged = configWith("{\"LSR\": \"1000\", \"GTSR\": \"0\", \"GV\": \"60\"}");
    writeAsset("ad.json", packaged);
    TamblinServerConfig* config = TamblinServerConfig::getInstance();
    EXPECT_EQ(config->getJsonServerConfig()["ad"]["marker"].string_value(), "packaged");
    EXPECT_EQ(store().getString("TamblinServerConfig57"), packaged);
    // A rate of 1000 samples every user in, 0 none; the draws are kept for the install.
    EXPECT_EQ(store().getInt("isLevelStatisticsUserState", -5), 1);
    EXPECT_EQ(store().getInt("IsGTStatisticsUserState", -5), 0);
    EXPECT_TRUE(config->isGameUpdatePrompt());
    DesktopPlatform::setSetting("network", "off");
    EXPECT_FALSE(config->isGameUpdatePrompt());

    // The next start takes the stored copy of this version, and keeps the draws.
    writeAsset("ad.json", configWith("{\"LSR\": \"0\"}"));
    restart();
    config = TamblinServerConfig::getInstance();
    EXPECT_EQ(config->getParametersForKey("GV"), "60");
    EXPECT_EQ(TamblinFile::getInstance()->getLevelStatisticsUserState(), 1);

    // The request carries this version, the stored ad version, the package and the user id.
    TamblinFile::getInstance()->setServerConfigAdVersion(4);
    const json11::Json request = [&] {
        std::string error;
        return json11::Json::parse(config->buildConfigRequest(), error);
    }();
    EXPECT_EQ(request["appVersion"].string_value(), "57");
    EXPECT_EQ(request["adVersion"].string_value(), "4");
    EXPECT_EQ(request["packname"].string_value(), "com.plumora.candy");
    EXPECT_EQ(request["uid"].string_value(), TamblinFile::getInstance()->getRandomUUID());
    EXPECT_EQ(request["uid"].string_value().size(), 50u);
    for (const char* unit : {"TamblinPlatform::", "TamblinFile::"})
        EXPECT_FALSE(contains(std::string(unit))) << joined();
}

TEST_F(WiringTest, UpdatePromptsReachTheJavaSide)
{
    writeAsset("ad.json", configWith("{\"IFU\": \"1\", \"FUTPN\": \"com.plumora.candy\", \"GVPN\": \"\"}"));
    TamblinServerConfig* config = TamblinServerConfig::getInstance();
    EXPECT_TRUE(contains("forced update to com.plumora.candy")) << joined();
    config->gameUpdateToStore();
    EXPECT_TRUE(contains("update prompt for com.plumora.candy")) << joined();
}

TEST_F(WiringTest, AppConfigurationTakesTheVersionFromTheJavaSide)
{
    writeAsset("app.txt", "[ad]\nisUseAdSdk = true\n");
    EXPECT_EQ(TamblinAppConfig::getInstance()->getAdSourceStartAppVersion(), 57);
    EXPECT_FALSE(contains("not built yet")) << joined();
}

} // namespace

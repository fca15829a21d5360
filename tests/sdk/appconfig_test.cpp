#include <cmath>
#include <functional>
#include <string>

#include "appconfig_fixture.h"

namespace {

using AppConfigTest = sdk_test::SdkProcessTest;

using Reader = std::function<double(TamblinAppConfig*)>;

const Reader useAdSdk = [](TamblinAppConfig* c) { return c->isUseAdSdk(); };
const Reader interval = [](TamblinAppConfig* c) {
    return c->getEventConfig_InGameTimeIntervalForEvent3_Minute();
};
const Reader testInt = [](TamblinAppConfig* c) { return c->getTestInt("n"); };
const Reader bannerTime = [](TamblinAppConfig* c) { return c->getBannerRefreshTime("banner"); };

TEST_F(AppConfigTest, EveryReaderGivesItsDefaultWithoutAFile)
{
    TamblinAppConfig* config = TamblinAppConfig::getInstance();
    struct Case
    {
        const char* what;
        Reader read;
        double expected;
    };
    const Case cases[] = {
        {"isUseAdSdk", useAdSdk, 1},
        {"kInGameTimeIntervalForEvent3", interval, 20},
        {"is_set0_TotalAdWorth3", [](TamblinAppConfig* c) { return c->isSet0_TotalAdWorth3(); }, 1},
        {"isRequestGoogleS2S", [](TamblinAppConfig* c) { return c->isRequestGoogleS2S(); }, 0},
        {"FacebookRefreshWith120Second",
         [](TamblinAppConfig* c) {
             return c->isSectionOpenBool("FacebookBid", "FacebookRefreshWith120Second");
         },
         0},
        {"an event switch", [](TamblinAppConfig* c) { return c->isEventOpen("event_48h5dayslogin_open"); },
         0},
        {"a test switch",
         [](TamblinAppConfig* c) { return c->isTestOpen("isSendGoogleAROTestFirebaseEvent"); }, 0},
        {"a test number", testInt, 0},
        {"a banner refresh time", bannerTime, 50},
        {"token length", [](TamblinAppConfig* c) { return c->getGoogleS2SDeviceToken().size(); }, 0},
        {"link id length", [](TamblinAppConfig* c) { return c->getGoogleS2SLinkId().size(); }, 0},
        {"test text length", [](TamblinAppConfig* c) { return c->getTestString("s").size(); }, 0},
        {"ad id length", [](TamblinAppConfig* c) { return c->getADIDx8x16().size(); }, 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(c.read(config), c.expected) << c.what;
}

TEST_F(AppConfigTest, ValuesReadAsTheIniLibraryReadsThem)
{
    struct Case
    {
        const char* file;
        Reader read;
        double expected;
    };
    const Case cases[] = {
        // Booleans: the first character decides, "on"/"off" by the second; anything else keeps the default.
        {"[ad]\nisUseAdSdk = no\n", useAdSdk, 0},
        {"[ad]\nisUseAdSdk = maybe\n", useAdSdk, 1},
        {"[ad]\nisUseAdSdk = Off\n", useAdSdk, 0},
        {"[ad]\nisUseAdSdk = 0\n", useAdSdk, 0},
        {"[ad]\nisUseAdSdk = FALSE\n", useAdSdk, 0},
        {"[ad]\nisUseAdSdk = o\n", useAdSdk, 1},
        {"[ad]\nisUseAdSdk =\n", useAdSdk, 1},
        {"[ad]\nisUseAdSdk=false\n", useAdSdk, 0},
        {"[is_test_open]\nb = On\n", [](TamblinAppConfig* c) { return c->isTestOpen("b"); }, 1},
        {"[is_test_open]\nb = yes please\n", [](TamblinAppConfig* c) { return c->isTestOpen("b"); }, 1},
        // Names in any case.
        {"[AD]\nISUSEADSDK = no\n", useAdSdk, 0},
        {"[Event_Config]\nKINGAMETIMEINTERVALFOREVENT3 = 7\n", interval, 7},
        // One value per key: the last one written.
        {"[ad]\nisUseAdSdk = no\nisUseAdSdk = yes\n", useAdSdk, 1},
        // Comments and keys of other sections are not values of this one.
        {"[ad]\n; isUseAdSdk = no\n# isUseAdSdk = no\n[other]\nisUseAdSdk = no\n", useAdSdk, 1},
        // Integers: decimal, or hexadecimal after 0x; anything not wholly a number is the default.
        {"[is_test_open]\nn = 0x1F\n", testInt, 31},
        {"[is_test_open]\nn = 0X1f\n", testInt, 31},
        {"[is_test_open]\nn = -12\n", testInt, -12},
        {"[is_test_open]\nn = 0x\n", testInt, 0},
        {"[is_test_open]\nn = 12abc\n", testInt, 0},
        {"[is_test_open]\nn = 1.5\n", testInt, 0},
        {"[event_config]\nkInGameTimeIntervalForEvent3 = \n", interval, 20},
        {"[event_config]\nkInGameTimeIntervalForEvent3 = twenty\n", interval, 20},
        {"[is_test_open]\nn = 99999999999\n", testInt, 2147483647},
        // Floats: the whole text must be a finite number.
        {"[banner_refresh_time]\nbanner = 30.5\n", bannerTime, 30.5},
        {"[banner_refresh_time]\nbanner = 30s\n", bannerTime, 50},
        {"[banner_refresh_time]\nbanner = 1e2\n", bannerTime, 100},
        {"[banner_refresh_time]\nbanner = nan\n", bannerTime, 50},
        {"[banner_refresh_time]\nbanner = inf\n", bannerTime, 50},
        {"[banner_refresh_time]\nbanner = 1e300\n", bannerTime, 50},
        {"[banner_refresh_time]\nbanner =\n", bannerTime, 50},
        // Keys before the first section belong to the unnamed one only.
        {"kInGameTimeIntervalForEvent3 = 5\n", interval, 20},
    };
    for (const auto& c : cases) {
        writeAsset("app.txt", c.file);
        dropProcess();
        EXPECT_DOUBLE_EQ(c.read(TamblinAppConfig::getInstance()), c.expected) << c.file;
    }
    // Number texts are read up to 63 characters.
    struct Length
    {
        std::string file;
        Reader read;
        double expected;
    };
    const Length lengths[] = {
        {"[is_test_open]\nn = " + std::string(62, '0') + "7\n", testInt, 7},
        {"[is_test_open]\nn = " + std::string(63, '0') + "7\n", testInt, 0},
        {"[banner_refresh_time]\nbanner = " + std::string(60, '0') + "1.5\n", bannerTime, 1.5},
        {"[banner_refresh_time]\nbanner = " + std::string(61, '0') + "1.5\n", bannerTime, 50},
    };
    for (const auto& c : lengths) {
        writeAsset("app.txt", c.file);
        dropProcess();
        EXPECT_DOUBLE_EQ(c.read(TamblinAppConfig::getInstance()), c.expected) << c.file;
    }
}

TEST_F(AppConfigTest, TextsAreReadAsWrittenAndTheTokenIsNeverLogged)
{
    const std::string token = "tok-4f0e-credential";
    writeAsset("app.txt", "[gs2s]\ngoogleS2SToken = " + token +
                              "\ngoogleS2SLinkId = LINK-77\n[is_test_open]\ns =  two words  \n"
                              "[adidx8x16]\nadIDStr = 0123456789abcdef\n");
    TamblinAppConfig* config = TamblinAppConfig::getInstance();
    EXPECT_EQ(config->getGoogleS2SDeviceToken(), token);
    EXPECT_EQ(config->getGoogleS2SLinkId(), "LINK-77");
    EXPECT_EQ(config->getTestString("s"), "two words");
    EXPECT_EQ(config->getTestString("missing"), "");
    EXPECT_EQ(config->getADIDx8x16(), "0123456789abcdef");
    // Read once: a changed file does not reach the running process.
    writeAsset("app.txt", "[gs2s]\ngoogleS2SToken = other\n");
    EXPECT_EQ(config->getGoogleS2SDeviceToken(), token);
    EXPECT_EQ(count(token), 0) << joined();
}

TEST_F(AppConfigTest, AttributionVersionIsFixedByTheFirstRunThatAsks)
{
    int appVersion = 57;
    TamblinAppConfig::setAppVersionSource([&appVersion] { return appVersion; });

    // No key in the file: the current version code, stored and flushed.
    EXPECT_EQ(TamblinAppConfig::getInstance()->getAdSourceStartAppVersion(), 57);
    EXPECT_EQ(TamblinAppConfig::getInstance()->getAdSourceStartUseEventAppVersion(), 57);

    // A later run with an update of the app and of the file still answers 57.
    appVersion = 60;
    writeAsset("app.txt", "adSourceStartAppVersion = 70\n");
    dropProcess();
    EXPECT_EQ(TamblinAppConfig::getInstance()->getAdSourceStartAppVersion(), 57);
    EXPECT_EQ(fenmo2d::UserDefault::getInstance()->getIntegerForKey(
                  TamblinAppConfig::kKeyAdSourceFirstSaveVersion, -1),
              57);
}

TEST_F(AppConfigTest, AttributionVersionFromTheFileOrNotYetKnown)
{
    // The file's value wins over the version code on the first run.
    writeAsset("app.txt", "adSourceStartAppVersion = 0x2A\n");
    TamblinAppConfig::setAppVersionSource([] { return 99; });
    EXPECT_EQ(TamblinAppConfig::getInstance()->getAdSourceStartAppVersion(), 42);

    // Without a key and without a version code (the Java side answers 0) nothing is fixed; the next run
    // that has one fixes it.
    std::filesystem::remove_all(dir + "writable");
    std::filesystem::create_directories(dir + "writable");
    writeAsset("app.txt", "");
    TamblinAppConfig::setAppVersionSource([] { return 0; });
    dropProcess();
    EXPECT_EQ(TamblinAppConfig::getInstance()->getAdSourceStartAppVersion(), -1);
    EXPECT_TRUE(contains("TamblinAppConfig: the app version code is not known yet"));
    EXPECT_EQ(fenmo2d::UserDefault::getInstance()->getIntegerForKey(
                  TamblinAppConfig::kKeyAdSourceFirstSaveVersion, -1),
              -1);
    TamblinAppConfig::setAppVersionSource([] { return 58; });
    dropProcess();
    EXPECT_EQ(TamblinAppConfig::getInstance()->getAdSourceStartAppVersion(), 58);
}

TEST_F(AppConfigTest, PackagedFileIsReadAndShipsNoCredential)
{
    usePackage(sdk_test::resourcesBase());
    TamblinAppConfig* config = TamblinAppConfig::getInstance();
    // Values that differ from the defaults show that the file was found and read.
    EXPECT_NE(config->getAdSourceStartAppVersion(), -1);
    EXPECT_FALSE(config->getADIDx8x16().empty());
    EXPECT_TRUE(config->isUseAdSdk());
    EXPECT_FALSE(std::isnan(config->getBannerRefreshTime("banner")));
    // The credential is supplied by the integrator, never shipped; without it no conversion requests.
    EXPECT_EQ(config->getGoogleS2SDeviceToken(), "");
    if (config->isRequestGoogleS2S()) {
        ADD_FAILURE() << "conversion requests on without a token and a link id";
    }
}

} // namespace

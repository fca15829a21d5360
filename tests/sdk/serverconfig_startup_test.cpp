/*
 * Checks what the configuration does as it starts: which text it takes, how it reads parameters,
 * how it draws the statistics sampling, and when it forces or offers an update. A case sets up the
 * asset and the fake's stored state, calls start() and reads the outcome from the instance or the
 * fake. The fake outlives the instances and so plays the device between starts. For that reason
 * the loops reset configs before start(): the copy stored by the case before would otherwise win
 * over the new asset.
 */
#include <optional>

#include "serverconfig_fixture.h"

namespace {

using sdk_test::ServerConfigTest;

// Gives "" for a configuration that is not an object too, since json11 reads a missing member as
// null and null as an empty string. The cases with a failed start rely on that.
std::string markerOf(const json11::Json& config)
{
    return config["ad"]["marker"].string_value();
}

TEST_F(ServerConfigTest, StartUpTakesTheStoredCopyOfThisVersionElseThePackagedOne)
{
    const std::string packaged = configWith("{\"GV\": \"60\"}", "packaged");
    const std::string stored = configWith("{\"GV\": \"70\"}", "stored");
    struct Case
    {
        const char* what;
        std::optional<std::string> asset;
        std::map<int, std::string> store; // by app version; the process runs version 57
        std::string marker;               // of the configuration object; "" when none was read
        // What the store holds under version 57 after the start; null when there is no entry.
        std::optional<std::string> storedAfter;
        const char* logLine;
    };
    // The store is looked up by version, so a copy under 56 does not count for a process at 57. A
    // stored copy that does not parse is not replaced by the packaged one: the marker is "" and
    // the store still holds "{oops". An asset that does not parse is not stored at all.
    const Case cases[] = {
        {"stored copy wins", packaged, {{57, stored}}, "stored", stored, "读取本地存储配置文件"},
        {"nothing stored", packaged, {}, "packaged", packaged, "本地无数据，读取程序内置数据ad.json"},
        {"an older version's copy only",
         packaged,
         {{56, stored}},
         "packaged",
         packaged,
         "读取程序内置数据ad.json"},
        {"no asset", std::nullopt, {}, "", std::nullopt, "no default cfg data or parse error!"},
        {"corrupt asset",
         std::string("{\"ad\": "),
         {},
         "",
         std::nullopt,
         "no default cfg data or parse error!"},
        {"corrupt stored copy",
         packaged,
         {{57, "{oops"}},
         "",
         std::string("{oops"),
         "no default cfg data or parse error!"},
    };
    for (const auto& c : cases) {
        // Removed each time, so that the case without an asset does not find the file of the case
        // before. Removing a file that is not there is no error.
        std::filesystem::remove(dir + "pkg/assets/ad.json");
        if (c.asset) writeAsset("ad.json", *c.asset);
        fake.configs = c.store;
        TamblinServerConfig* config = start();
        EXPECT_EQ(markerOf(config->getJsonServerConfig()), c.marker) << c.what;
        if (c.marker.empty()) {
            // A parse failure keeps the initial value, an empty JSON string.
            EXPECT_TRUE(config->getJsonServerConfig().is_string()) << c.what;
            EXPECT_EQ(config->getJsonServerConfig().string_value(), "") << c.what;
            EXPECT_EQ(config->getParametersForKey("GV"), "") << c.what;
        }
        // count() goes first because operator[] would create the entry, and a missing entry must
        // stay apart from an empty text.
        EXPECT_EQ(fake.configs.count(57) ? std::optional(fake.configs[57]) : std::nullopt, c.storedAfter)
            << c.what;
        EXPECT_TRUE(fake.adLogged(c.logLine)) << c.what;
        // The copy of another version is neither used nor removed.
        if (c.store.count(56)) {
            EXPECT_EQ(fake.configs[56], c.store.at(56)) << c.what;
        }
    }
}

TEST_F(ServerConfigTest, ParametersAreStringsOnly)
{
    struct Case
    {
        std::string config;
        std::string gv;
    };
    // GV is found only when "parameters" is a string holding a JSON object in which GV is itself a
    // string. Parameters given directly as an object read as "", even with a proper "61" inside,
    // and so does a whole configuration that is an array.
    const Case cases[] = {
        {configWith("{\"GV\": \"61\"}"), "61"},
        {configWith("{\"GV\": 61}"), ""},
        {configWith("{\"GV\": null}"), ""},
        {configWith("{}"), ""},
        {configWith("not json"), ""},
        {configWith("[\"61\"]"), ""},
        {"{\"ad\": {}, \"parameters\": {\"GV\": \"61\"}}", ""},
        {"{\"ad\": {}}", ""},
        {"[1, 2]", ""},
    };
    for (const auto& c : cases) {
        writeAsset("ad.json", c.config);
        fake.configs.clear();
        EXPECT_EQ(start()->getParametersForKey("GV"), c.gv) << c.config;
    }
}

TEST_F(ServerConfigTest, SamplingDrawsOncePerInstallAgainstTheRateInThousandths)
{
    struct Case
    {
        const char* rate; // "LSR" text; absent when null
        int draw;
        int expected;
    };
    // A user is sampled when the draw is not above the rate: 999 against a draw of 1000 gives 0, 1
    // against 1 gives 1. Leading spaces and trailing letters do no harm, so " 7" counts as 7 and
    // "12abc" as 12. "abc" and a missing rate act like 0, and a rate too large for an int still
    // samples the highest draw.
    const Case cases[] = {
        {"1000", 1000, 1},        {"999", 1000, 0}, {"1", 1, 1},      {"1", 2, 0},  {"0", 1, 0},
        {nullptr, 1, 0},          {"abc", 1, 0},    {"12abc", 12, 1}, {" 7", 7, 1}, {"-5", 1, 0},
        {"99999999999", 1000, 1},
    };
    for (const auto& c : cases) {
        const std::string parameters = c.rate ? "{\"LSR\": \"" + std::string(c.rate) + "\"}" : "{}";
        writeAsset("ad.json", configWith(parameters));
        fake.configs.clear();
        fake.levelStatisticsState = -1;
        // -1 stands for a state not drawn yet. With this one already set, the single scripted draw
        // goes to the level state.
        fake.gtStatisticsState = 1;
        fake.draws.clear();
        fake.scriptedDraws = {c.draw};
        start();
        EXPECT_EQ(fake.levelStatisticsState, c.expected)
            << (c.rate ? c.rate : "(none)") << " drawing " << c.draw;
        EXPECT_EQ(fake.draws.size(), 1u) << "the tracking state was drawn before";
    }

    // Drawn on the first start only: a later start with another rate keeps the decision.
    fake.levelStatisticsState = -1;
    fake.gtStatisticsState = -1;
    fake.draws.clear();
    // The level state takes the first draw and the GT state the second: 600 is above the rate of
    // 500 and gives 0, 400 is not and gives 1.
    fake.scriptedDraws = {600, 400};
    fake.configs.clear();
    writeAsset("ad.json", configWith("{\"LSR\": \"500\", \"GTSR\": \"500\"}"));
    start();
    EXPECT_EQ(fake.levelStatisticsState, 0);
    EXPECT_EQ(fake.gtStatisticsState, 1);
    EXPECT_TRUE(fake.adLogged("随机关卡统计用户状态:500,600")) << testing::PrintToString(fake.adLogs);
    EXPECT_TRUE(fake.adLogged("随机GT统计用户状态:500,400"));
    // The new rates would turn both results round, 1000 giving 1 and 0 giving 0, so unchanged
    // states show that the first decision was kept.
    fake.configs[57] = configWith("{\"LSR\": \"1000\", \"GTSR\": \"0\"}");
    start();
    EXPECT_EQ(fake.draws.size(), 2u);
    EXPECT_EQ(fake.levelStatisticsState, 0);
    EXPECT_EQ(fake.gtStatisticsState, 1);
    EXPECT_TRUE(fake.adLogged("关卡统计用户状态:0"));
    EXPECT_TRUE(fake.adLogged("GT统计用户状态:1"));
}

TEST_F(ServerConfigTest, SampledShareFollowsTheRateWithASeededGenerator)
{
    // 2,000 fresh installs at 250 thousandths: the expected 500 users with a
    // margin of four standard deviations (about 77).
    writeAsset("ad.json", configWith("{\"LSR\": \"250\", \"GTSR\": \"1000\"}"));
    int sampled = 0;
    for (int install = 0; install < 2000; ++install) {
        // An empty store and both states at -1 make a fresh install. The generator is not reset,
        // so each install draws further along one seeded sequence.
        fake.configs.clear();
        fake.levelStatisticsState = -1;
        fake.gtStatisticsState = -1;
        start();
        // The state is 0 or 1 after start(), so the sum counts the sampled installs.
        sampled += fake.levelStatisticsState;
        // A rate of 1000 covers the highest possible draw, so no install may miss it.
        ASSERT_EQ(fake.gtStatisticsState, 1);
    }
    // The deviation is the root of 2000 * 0.25 * 0.75 = 375, about 19.4; four times that is about
    // 77.
    EXPECT_NEAR(sampled, 500, 77);
    // Every draw lies in 1 to 1000.
    EXPECT_GE(*std::min_element(fake.draws.begin(), fake.draws.end()), 1);
    // No draws are scripted in this test, so these values come from the bounds the configuration
    // passed to randomInt.
    EXPECT_LE(*std::max_element(fake.draws.begin(), fake.draws.end()), 1000);
}

// IFU is compared as exact text: "1" forces, while " 1" and "true" do not, and the number 1 is no
// string and so does not count. Without a package in FUTPN there is nothing to open, and nothing
// is forced.
TEST_F(ServerConfigTest, ForcedUpdateOnlyForOneAndToTheNamedPackage)
{
    struct Case
    {
        const char* parameters;
        std::vector<std::string> forced;
    };
    // The server is authenticated: the package it names is opened, this game's or another.
    const Case cases[] = {
        {"{\"IFU\": \"1\", \"FUTPN\": \"com.plumora.candy\"}", {"com.plumora.candy"}},
        {"{\"IFU\": \"1\", \"FUTPN\": \"\"}", {}},
        {"{\"IFU\": \"1\"}", {}},
        {"{\"IFU\": \"true\", \"FUTPN\": \"com.plumora.candy\"}", {}},
        {"{\"IFU\": 1, \"FUTPN\": \"com.plumora.candy\"}", {}},
        {"{\"IFU\": \" 1\", \"FUTPN\": \"com.plumora.candy\"}", {}},
        {"{\"IFU\": \"0\", \"FUTPN\": \"com.plumora.candy\"}", {}},
        {"{\"IFU\": \"1\", \"FUTPN\": \"com.plumora.candy2\"}", {"com.plumora.candy2"}},
    };
    for (const auto& c : cases) {
        writeAsset("ad.json", configWith(c.parameters));
        fake.configs.clear();
        fake.forcedUpdates.clear();
        clear();
        start();
        EXPECT_EQ(fake.forcedUpdates, c.forced) << c.parameters;
    }
}

TEST_F(ServerConfigTest, UpdatePromptBelowTheServerVersionToTheNamedPackage)
{
    struct Case
    {
        const char* parameters;
        int appVersion;
        bool network;
        bool prompt;
        std::vector<std::string> dialogs;
    };
    // A prompt needs the network and an app version below GV: 57 against "58" prompts, 57 against
    // "57" does not. A GV of "-1" does not prompt even at version 0, nor does the number 99, which
    // is no string.
    const Case cases[] = {
        {"{}", 57, true, false, {"com.plumora.candy"}},
        {"{\"GV\": \"58\"}", 57, true, true, {"com.plumora.candy"}},
        {"{\"GV\": \"58\"}", 57, false, false, {"com.plumora.candy"}},
        {"{\"GV\": \"57\"}", 57, true, false, {"com.plumora.candy"}},
        {"{\"GV\": \"-1\"}", 0, true, false, {"com.plumora.candy"}},
        {"{\"GV\": 99}", 57, true, false, {"com.plumora.candy"}},
        {"{\"GV\": \"99\", \"GVPN\": \"com.plumora.candy\"}", 57, true, true, {"com.plumora.candy"}},
        {"{\"GV\": \"99\", \"GVPN\": \"com.plumora.candy2\"}", 57, true, true, {"com.plumora.candy2"}},
    };
    for (const auto& c : cases) {
        writeAsset("ad.json", configWith(c.parameters));
        fake.configs.clear();
        // Set before start(), since the version is also the key under which the fake stores the
        // configuration.
        fake.appVersion = c.appVersion;
        fake.network = c.network;
        fake.updateDialogs.clear();
        clear();
        TamblinServerConfig* config = start();
        EXPECT_EQ(config->isGameUpdatePrompt(), c.prompt) << c.parameters;
        // The dialog opens whether or not a prompt is due. It names the package in GVPN, or the
        // game's own when that key is absent.
        config->gameUpdateToStore();
        EXPECT_EQ(fake.updateDialogs, c.dialogs) << c.parameters;
    }
}

} // namespace

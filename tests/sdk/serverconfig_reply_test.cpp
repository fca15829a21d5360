/*
 * Takes the configuration through an exchange with the recording HTTP client: building the
 * request, sending it, and handling the reply. A test writes an ad.json asset, starts an instance,
 * hands it a reply directly or through the recorded callback, and reads the effects from the
 * fake's store, ad version and logs. A served configuration acts on two levels: the running
 * configuration object stays as it was at the start, while the parameters follow the served text
 * at once. Payloads are built with fakeScramble, which the fixture's decrypt hook undoes.
 */
#include <optional>

#include "serverconfig_fixture.h"

namespace {

using sdk_test::fakeScramble;
using sdk_test::ServerConfigTest;

// A helper that returns a value cannot use ASSERT, so a text that does not parse records a failure
// and yields a null Json.
json11::Json parse(const std::string& text)
{
    std::string error;
    json11::Json value = json11::Json::parse(text, error);
    EXPECT_EQ(error, "") << text;
    return value;
}

TEST_F(ServerConfigTest, RequestTextHasItsMembersInOrderWithoutSpaces)
{
    writeAsset("ad.json", configWith("{}"));
    fake.adVersion = 12;
    TamblinServerConfig* config = start();
    // Compared as one string, since parsing would lose the order of the members and the spacing.
    // The versions 57 and 12 are numbers in the fake but go out as JSON strings.
    EXPECT_EQ(
        config->buildConfigRequest(),
        "{\"sdkVersion\":\"3\",\"appVersion\":\"57\",\"adVersion\":\"12\",\"packname\":\"com.plumora.candy\","
        "\"uid\":\"u0123456789abcdefghijklmnopqrstuvwxyz0123456789abc\"}");

    // Texts from the Java side are escaped, so the request stays one JSON object.
    fake.packageName = "com.\"odd\"\\pkg";
    fake.uuid = "";
    fake.appVersion = -3;
    fake.adVersion = 0;
    config = start();
    const std::string text = config->buildConfigRequest();
    const json11::Json request = parse(text);
    EXPECT_EQ(request["packname"].string_value(), "com.\"odd\"\\pkg");
    EXPECT_EQ(request["appVersion"].string_value(), "-3");
    EXPECT_EQ(request["adVersion"].string_value(), "0");
    EXPECT_EQ(request["uid"].string_value(), "");
    // Still five members: the quotes and the backslash in the package name did not break out of
    // their string.
    EXPECT_EQ(request.object_items().size(), 5u);
    // json11's dump() puts a space after each colon and comma, so a request written with it would
    // fail here.
    EXPECT_EQ(text.find(' '), std::string::npos);
}

TEST_F(ServerConfigTest, RequestGoesOutAsKindSevenAndItsReplyIsHandled)
{
    writeAsset("ad.json", configWith("{}"));
    TamblinServerConfig* config = start();
    config->requestConfigFromServer();
    // Asserted, because the lines below index sent[0].
    ASSERT_EQ(fake.sent.size(), 1u);
    EXPECT_EQ(fake.sent[0].kind, 7);
    EXPECT_EQ(fake.sent[0].text, "enc(" + config->buildConfigRequest() + ")");
    EXPECT_EQ(fake.sent[0].retries, 1);
    EXPECT_EQ(fake.sent[0].delay, 5);
    EXPECT_TRUE(fake.adLogged("发送广告配置请求:{\"sdkVersion\":\"3\""));
    // The user id goes out in the request and into no log line.
    EXPECT_NE(fake.sent[0].text.find(fake.uuid), std::string::npos);
    for (const auto& line : fake.adLogs)
        EXPECT_EQ(line.find(fake.uuid), std::string::npos) << line;
    EXPECT_FALSE(contains(fake.uuid)) << joined();

    const std::string served = configWith("{\"GV\": \"90\"}", "served");
    // This is the callback that requestConfigFromServer() gave to the client, so the reply runs
    // the full path of unscrambling, parsing and storing. dump() escapes the scrambled text, which
    // contains quotes, so that it fits into the reply as one JSON string.
    fake.sent[0].callback("{\"data\": {\"adJson\": " + json11::Json(fakeScramble(served)).dump() +
                          ", \"adVersion\": \"8\"}}");
    // Compared as parsed JSON, because the stored text is written anew and may be spaced
    // differently from the served one.
    EXPECT_EQ(parse(fake.configs[57]), parse(served));
    EXPECT_EQ(fake.adVersion, 8);

    // A reply that arrives after its instance is gone reaches no one.
    auto late = fake.sent[0].callback;
    TamblinServerConfig::destroyInstance();
    // Emptied only after the instance is gone, so an entry found at the end could come only from
    // the late reply.
    fake.configs.clear();
    late("{\"data\": {\"adJson\": " + json11::Json(fakeScramble(served)).dump() + "}}");
    EXPECT_TRUE(fake.configs.empty());
}

// The cases fall into three groups. A reply without an adJson that decodes to JSON changes
// nothing. One that decodes but lacks an "ad" object leaves the configuration alone and still
// stores its ad version, 4 or 5 here. A good one stores both; an adVersion that is the number 14
// or the text "v2" is stored as 0, and an absent one keeps the old value.
TEST_F(ServerConfigTest, ReplyTable)
{
    const std::string packaged = configWith("{\"GV\": \"60\", \"IFU\": \"0\"}", "packaged");
    const std::string served = configWith("{\"GV\": \"90\"}", "served");
    const std::string adJson = json11::Json(fakeScramble(served)).dump();
    struct Case
    {
        const char* what;
        std::string reply;
        std::optional<std::string> stored; // the configuration stored afterwards; unchanged when null
        std::optional<int> adVersion;      // the ad version stored; unchanged when null
        const char* logLine;
    };
    // "%%%" lacks the "S:" mark, so fakeUnscramble gives "", which is no JSON. The scrambled
    // {"ad": text unscrambles well and fails only at the parse. Both end in the same log line.
    const Case cases[] = {
        {"network failure", "NETWORK_FAIL", std::nullopt, std::nullopt, "TamblinAd_发送失败1"},
        {"not JSON", "<html>502</html>", std::nullopt, std::nullopt, "TamblinAd_发送失败1"},
        {"empty", "", std::nullopt, std::nullopt, "TamblinAd_发送失败1"},
        {"no data", "{\"code\": 0}", std::nullopt, std::nullopt, "广告请求返回数据：没有data字段"},
        {"an array", "[{\"data\": {}}]", std::nullopt, std::nullopt, "广告请求返回数据：没有data字段"},
        {"no adJson", "{\"data\": {\"adVersion\": \"4\"}}", std::nullopt, std::nullopt,
         "广告请求返回数据：没有data.data字段"},
        {"data not an object", "{\"data\": \"adJson\"}", std::nullopt, std::nullopt,
         "广告请求返回数据：没有data.data字段"},
        {"undecodable adJson", "{\"data\": {\"adJson\": \"%%%\", \"adVersion\": \"4\"}}", std::nullopt,
         std::nullopt, "data.adJson不能被解析为json！！！"},
        {"adJson not a string", "{\"data\": {\"adJson\": {\"ad\": {}}, \"adVersion\": \"4\"}}", std::nullopt,
         std::nullopt, "data.adJson不能被解析为json！！！"},
        {"adJson decodes to no JSON",
         "{\"data\": {\"adJson\": " + json11::Json(fakeScramble("{\"ad\": ")).dump() +
             ", \"adVersion\": \"4\"}}",
         std::nullopt, std::nullopt, "data.adJson不能被解析为json！！！"},
        {"no ad",
         "{\"data\": {\"adJson\": " + json11::Json(fakeScramble("{\"x\": 1}")).dump() +
             ", \"adVersion\": \"4\"}}",
         std::nullopt, 4, "data.adJson = {\"x\": 1}"},
        {"ad not an object",
         "{\"data\": {\"adJson\": " + json11::Json(fakeScramble("{\"ad\": [1]}")).dump() +
             ", \"adVersion\": \"5\"}}",
         std::nullopt, 5, "data.adJson = {\"ad\": [1]}"},
        {"good", "{\"data\": {\"adJson\": " + adJson + ", \"adVersion\": \"14\"}}", served, 14,
         "发送广告配置请求回调：{\"data\""},
        {"good without adVersion", "{\"data\": {\"adJson\": " + adJson + "}}", served, std::nullopt,
         "data.adJson = {"},
        {"adVersion not a string", "{\"data\": {\"adJson\": " + adJson + ", \"adVersion\": 14}}", served, 0,
         "data.adJson = {"},
        {"adVersion not a number", "{\"data\": {\"adJson\": " + adJson + ", \"adVersion\": \"v2\"}}", served,
         0, "data.adJson = {"},
    };
    writeAsset("ad.json", packaged);
    for (const auto& c : cases) {
        fake.configs.clear();
        // No case serves the ad version 7, so finding it afterwards means that it was left
        // untouched.
        fake.adVersion = 7;
        TamblinServerConfig* config = start();
        // Establishes the starting point: start() has put the packaged text into the store, so the
        // cases that expect no change compare with a real entry.
        ASSERT_EQ(fake.configs[57], packaged);
        config->handleConfigReply(c.reply);
        EXPECT_TRUE(fake.adLogged(c.logLine)) << c.what << ": " << testing::PrintToString(fake.adLogs);
        EXPECT_EQ(parse(fake.configs[57]), parse(c.stored.value_or(packaged))) << c.what;
        EXPECT_EQ(fake.adVersion, c.adVersion.value_or(7)) << c.what;
        // The running configuration never changes; the parameters follow a stored one at once.
        EXPECT_EQ(config->getJsonServerConfig(), parse(packaged)) << c.what;
        // GV is 90 only in the served text and 60 only in the packaged one, so the value tells
        // where the parameters came from. The reads through config stand before the next start(),
        // which destroys that instance.
        EXPECT_EQ(config->getParametersForKey("GV"), c.stored ? "90" : "60") << c.what;
        // The next start takes what was stored.
        EXPECT_EQ(start()->getJsonServerConfig(), parse(c.stored.value_or(packaged))) << c.what;
    }
}

TEST_F(ServerConfigTest, AServedConfigurationPastTheStoredLimitIsNotStored)
{
    const std::string packaged = configWith("{}", "packaged");
    writeAsset("ad.json", packaged);
    // The stored text is the reply's configuration written again: size it through the same writer.
    auto servedOf = [](size_t bytes) {
        // The frame is what the writer puts around an empty pad: {"ad": {"pad": ""}} is 19 bytes,
        // so a request for 25 bytes gives a pad of six x. The letter x needs no escaping, so each
        // one adds exactly one byte.
        const size_t frame = json11::Json(json11::Json::object{{"ad", json11::Json::object{{"pad", ""}}}}).dump().size();
        const std::string pad(bytes - frame, 'x');
        return json11::Json(json11::Json::object{{"ad", json11::Json::object{{"pad", pad}}}}).dump();
    };
    const size_t limit = TamblinServerConfig::kMaxStoredConfigBytes;
    // The limit is inclusive: a text of exactly that size is stored, one byte more is refused.
    for (size_t bytes : {limit, limit + 1}) {
        fake.configs.clear();
        fake.adVersion = 7;
        TamblinServerConfig* config = start();
        const std::string served = servedOf(bytes);
        ASSERT_EQ(served.size(), bytes);
        config->handleConfigReply("{\"data\": {\"adJson\": " + json11::Json(fakeScramble(served)).dump() +
                                  ", \"adVersion\": \"9\"}}");
        const bool fits = bytes == limit;
        // Here the texts can be compared directly, because served is already in the form the
        // writer produces.
        EXPECT_EQ(fake.configs[57], fits ? served : packaged) << bytes;
        EXPECT_EQ(fake.adVersion, fits ? 9 : 7) << "a refused configuration is asked for again";
        EXPECT_EQ(contains("passes the limit"), !fits) << bytes;
    }
}

TEST_F(ServerConfigTest, ServedParametersRefreshAndMayForceAnUpdateOnce)
{
    writeAsset("ad.json", configWith("{}"));
    TamblinServerConfig* config = start();
    const std::string served = configWith("{\"IFU\": \"1\", \"FUTPN\": \"com.plumora.candy\"}", "served");
    config->handleConfigReply("{\"data\": {\"adJson\": " + json11::Json(fakeScramble(served)).dump() + "}}");
    // The update is forced while the reply is handled, without waiting for the next start.
    EXPECT_EQ(fake.forcedUpdates, std::vector<std::string>{"com.plumora.candy"});

    // A text that does not parse keeps the parameters and forces nothing more.
    config->updateJsonParameters("{broken");
    // The whole log is compared: start() emptied it, and handling the reply before added nothing
    // to it.
    EXPECT_EQ(fake.logs, std::vector<std::string>{"更新失败，数据为nil"});
    // This would read "" if the broken text had replaced the parameters.
    EXPECT_EQ(config->getParametersForKey("IFU"), "1");
    EXPECT_EQ(fake.forcedUpdates.size(), 1u);

    // A served configuration may name a successor package; the update opens it.
    const std::string successor = configWith("{\"IFU\": \"1\", \"FUTPN\": \"com.plumora.candy2\"}", "x");
    config->handleConfigReply("{\"data\": {\"adJson\": " + json11::Json(fakeScramble(successor)).dump() +
                              "}}");
    // One entry for each of the two replies, in order; the broken text between them added none.
    EXPECT_EQ(fake.forcedUpdates, (std::vector<std::string>{"com.plumora.candy", "com.plumora.candy2"}));
}

} // namespace

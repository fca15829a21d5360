#include <random>

#include "base/ZipUtils.h"
#include "net_fixture.h"

namespace {

using sdk_test::Heard;
using sdk_test::NetTest;
using sdk_test::Reply;

const char* kStatistics = "/statistics/www/wwwroot/gateway.php";

// A reply body that is not a gzip stream.
Reply raw(const std::string& bytes)
{
    Reply reply = Reply::text(200, bytes);
    reply.contentType = "application/octet-stream";
    return reply;
}

// The gzip stream of a text as zlib itself writes it, for a second opinion.
std::string zlibGzip(const std::string& text)
{
    std::vector<unsigned char> out;
    EXPECT_TRUE(fenmo2d::ZipUtils::deflateMemory(reinterpret_cast<const unsigned char*>(text.data()),
                                                 text.size(), out, fenmo2d::ZipUtils::Framing::Gzip));
    return std::string(out.begin(), out.end());
}

TEST_F(NetTest, StatisticsRepliesAreInflatedBeforeTheirCheck)
{
    const std::string gzipped = zlibGzip("{\"status\":1}");
    struct Case
    {
        const char* what;
        NET_ACT kind;
        Reply reply;
        std::string heard;
    };
    const Case cases[] = {
        {"kind 18 with status 1, inflated", NET_ACT_GT_USER_DATA, gzipReply("{\"status\":1,\"data\":{}}"),
         "{\"status\":1,\"data\":{}}"},
        {"kind 18 with status 0", NET_ACT_GT_USER_DATA, gzipReply("{\"status\":0}"), "NETWORK_FAIL"},
        {"kind 13 refuses a damaged stream", NET_ACT_GT_STATISTICS, raw("{\"status\":1}"), "NETWORK_FAIL"},
        {"kind 19 takes anything once inflated", NET_ACT_GT_PROPS, gzipReply("whatever"), "whatever"},
        {"kind 20 passes a damaged stream as empty", NET_ACT_GT_PURCHASE, raw("\x1f\x8b\x08garbage"), ""},
        {"kind 26 passes an empty body as empty", NET_ACT_GT_NETWORK_CHECK, raw(""), ""},
        {"kind 19 cut at the first zero byte", NET_ACT_GT_PROPS, gzipReply(std::string("ab\0cd", 5)), "ab"},
        {"a truncated stream is damaged", NET_ACT_GT_PROPS, raw(gzipped.substr(0, gzipped.size() - 9)), ""},
        {"a zlib stream is not a gzip reply", NET_ACT_GT_PROPS,
         raw(std::string("\x78\x9c\xab\x56\x2a\x2e\x49\x2c\x29\x2d\x56\xb2\x32\xac\x05\x00\x1d\x1e\x04\x4c",
                         20)),
         ""},
        // The attribution kinds are not compressed: a gzip body arrives as it was sent.
        {"kind 15 is not inflated", NET_ACT_S2S_SOURCE, raw(gzipped), gzipped},
        {"kind 17 is not inflated", NET_ACT_AD_SOURCE_LOGS, raw("{\"status\":1}"), "{\"status\":1}"},
    };
    for (const auto& c : cases) {
        std::string path = netActEndpoint(c.kind)->path;
        gateway.script("GET", path.substr(0, path.find('?')), c.reply);
        auto heard = std::make_shared<Heard>();
        GameToolNet::getInstance()->sendHttp(c.kind, "", recorder(heard), 0, 5);
        settle();
        EXPECT_EQ(heard->texts, std::vector<std::string>{c.heard}) << c.what;
    }
}

TEST_F(NetTest, ALargeReplyInflatesWhole)
{
    // About 3 MB of level records (under the kind's inflate limit) that
    // compress to about 30 KB: far past twice the compressed size. One record
    // in 25 names a random level.
    std::mt19937 random(7);
    std::string records;
    records.reserve(3u << 20);
    while (records.size() < (3u << 20)) {
        const unsigned level = random() % 25 == 0 ? random() % 1630 : 1;
        records += "{\"level\":" + std::to_string(level) + ",\"stars\":3},";
    }
    const std::string text = "{\"status\":1,\"data\":[" + records + "{}]}";
    const Reply reply = gzipReply(text);
    ASSERT_LT(reply.body.size(), 200u * 1024u);
    gateway.script("GET", kStatistics, reply);
    auto heard = std::make_shared<Heard>();
    GameToolNet::getInstance()->sendHttp(NET_ACT_GT_USER_DATA, "", recorder(heard), 0, 5);
    settle();
    ASSERT_EQ(heard->texts.size(), 1u);
    EXPECT_EQ(heard->texts[0].size(), text.size());
    EXPECT_TRUE(heard->texts[0] == text);
}

TEST_F(NetTest, GzipHelpersRoundTrip)
{
    const std::string texts[] = {"", "a", "{\"status\":1}", std::string(100000, 'q'), "\xc3\xa9\xe4\xb8\xad"};
    for (const auto& t : texts) {
        const std::string stream = GameToolNet::gzip(t);
        ASSERT_GE(stream.size(), 18u);
        EXPECT_EQ(stream.substr(0, 3), "\x1f\x8b\x08");
        // The stream holds zero bytes in its header; it inflates all the same.
        EXPECT_EQ(GameToolNet::UnGzip(stream), t);
        const std::vector<unsigned char> bytes = GameToolNet::zip(t);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), stream);
        // An independent inflate agrees.
        std::vector<unsigned char> inflated;
        ASSERT_TRUE(fenmo2d::ZipUtils::inflateMemory(bytes.data(), bytes.size(), inflated));
        EXPECT_EQ(std::string(inflated.begin(), inflated.end()), t);
    }
    // Only the bytes up to the first zero go in.
    EXPECT_EQ(GameToolNet::UnGzip(GameToolNet::gzip(std::string("ab\0cd", 5))), "ab");
    // A zlib stream is read too; damaged input reads as empty.
    EXPECT_EQ(GameToolNet::UnGzip(std::string("\x78\x9c\xcb\x48\xcd\xc9\xc9\x07\x00\x06\x2c\x02\x15", 13)),
              "hello");
    for (const std::string& bad :
         {std::string(), std::string("plain text"), GameToolNet::gzip("abc").substr(0, 12)})
        EXPECT_EQ(GameToolNet::UnGzip(bad), "");
}

TEST_F(NetTest, TheStatisticsClientsGeneratorIsItsOwn)
{
    GameToolNet::getInstance();
    const uint64_t toolState = TamblinTool::getRandomState();
    // Over the whole range a draw is the state itself: each follows from the one before.
    int previous = GameToolNet::randomIntEx(0, 2147483646);
    for (int i = 0; i < 50; ++i) {
        const int next = GameToolNet::randomIntEx(0, 2147483646);
        ASSERT_GE(next, 1);
        EXPECT_EQ(static_cast<uint64_t>(next), static_cast<uint64_t>(previous) * 48271 % 2147483647);
        previous = next;
    }
    EXPECT_EQ(TamblinTool::getRandomState(), toolState);
    for (int i = 0; i < 200; ++i) {
        const int v = GameToolNet::randomIntEx(-3, 3);
        EXPECT_GE(v, -3);
        EXPECT_LE(v, 3);
    }
    EXPECT_EQ(GameToolNet::randomIntEx(5, 1), 5);
}

} // namespace

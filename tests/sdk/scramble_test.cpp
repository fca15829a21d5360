#include <random>
#include <vector>
#include <zlib.h>

#include "TamblinClass/Tool/GameToolNet.h"
#include "TamblinClass/Tool/UrlEncodeHelper.h"
#include "base/Base64.h"
#include "sdk_fixture.h"

using sdk_test::SdkTest;

namespace {

const std::string kTool36 = "abcdefghijklmnopqrstuvwxyz0123456789";
const std::string kNet62 = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// Undoes the scramble step by step with zlib itself, as a second method.
std::string unscrambleByHand(const std::string& s, std::vector<unsigned char>* packedOut = nullptr)
{
    std::string b;
    for (size_t i = 0; i < s.size(); ++i) {
        if (i % 11 == 0) continue;
        char c = s[i];
        b += c == '-' ? '+' : c == '_' ? '/' : c;
    }
    for (size_t i = 0; i + 1 < b.size(); i += 2)
        std::swap(b[i], b[i + 1]);
    std::vector<unsigned char> packed;
    if (!fenmo2d::base64Decode(b, packed)) return "<bad base64>";
    if (packedOut) *packedOut = packed;
    z_stream z{};
    inflateInit2(&z, 31); // gzip only
    std::string out(1 << 20, '\0');
    z.next_in = packed.data();
    z.avail_in = static_cast<uInt>(packed.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    int ret = inflate(&z, Z_FINISH);
    out.resize(z.total_out);
    inflateEnd(&z);
    return ret == Z_STREAM_END ? out : "<bad gzip>";
}

class Scramble : public SdkTest
{
  protected:
    const std::vector<std::string> texts = {"", "a", "{\"placementId\":\"114\",\"sdkVersion\":2}",
                                            std::string(10000, 'x') + "end",
                                            "\xe4\xb8\xad\xe6\x96\x87 and ~!@#$%^&*()+/="};
};

TEST_F(Scramble, RoundTripsForBothOwnersAndAcrossThem)
{
    for (const auto& t : texts) {
        SCOPED_TRACE(t.substr(0, 30));
        std::string byTool = tool->encrypt(t);
        std::string byNet = GameToolNet::encrypt(t);
        EXPECT_EQ(tool->decrypt(byTool), t);
        EXPECT_EQ(GameToolNet::decrypt(byNet), t);
        EXPECT_EQ(tool->decrypt(byNet), t);
        EXPECT_EQ(GameToolNet::decrypt(byTool), t);
        EXPECT_EQ(tool->decompress(tool->compress(t)), t);
    }
    // The scramble stops at a zero byte; the compact form keeps every byte.
    const std::string withZero("ab\0cd", 5);
    EXPECT_EQ(tool->decrypt(tool->encrypt(withZero)), "ab");
    EXPECT_EQ(tool->decompress(tool->compress(withZero)), withZero);
}

TEST_F(Scramble, LayoutOfTheScrambledText)
{
    for (const auto& t : texts) {
        SCOPED_TRACE(t.substr(0, 30));
        for (int owner = 0; owner < 2; ++owner) {
            std::string s = owner == 0 ? tool->encrypt(t) : GameToolNet::encrypt(t);
            const std::string& fillers = owner == 0 ? kTool36 : kNet62;
            std::vector<unsigned char> packed;
            EXPECT_EQ(unscrambleByHand(s, &packed), t);
            ASSERT_GE(packed.size(), 3u);
            EXPECT_EQ(packed[0], 0x1f);
            EXPECT_EQ(packed[1], 0x8b);
            size_t n = (packed.size() + 2) / 3 * 4; // base64 length
            EXPECT_EQ(s.size(), n + (n + 9) / 10);
            EXPECT_EQ(s.find_first_of("+/"), std::string::npos);
            for (size_t i = 0; i < s.size(); i += 11)
                EXPECT_NE(fillers.find(s[i]), std::string::npos) << i;
        }
    }
}

TEST_F(Scramble, TheEmptyTextAndTheToolsFillers)
{
    TamblinTool::seedRandomState(1);
    std::string s = tool->encrypt("");
    ASSERT_EQ(s.size(), 31u); // 20 gzip bytes: 28 base64 characters and 3 fillers
    // Fillers at 0, 11 and 22 are the tool's next three draws over a-z0-9.
    std::minstd_rand reference(1);
    for (size_t at : {0u, 11u, 22u})
        EXPECT_EQ(s[at], kTool36[reference() % 36]) << at;
    EXPECT_EQ(s[0], '5');
    EXPECT_EQ(tool->decrypt(s), "");
}

TEST_F(Scramble, TextsThatAreNoScrambleGiveNothing)
{
    const std::string good = tool->encrypt("{\"status\":1}");
    // One character of the compressed data changed (header bytes such as the time stamp are not checked).
    std::string oneChanged = good;
    size_t at = good.size() / 2 + (good.size() / 2 % 11 == 0);
    oneChanged[at] = oneChanged[at] == 'A' ? 'B' : 'A';
    const std::string inputs[] = {"",
                                  "{\"status\":1}",
                                  "NETWORK_FAIL",
                                  good.substr(0, good.size() / 2),
                                  good.substr(1),
                                  oneChanged,
                                  std::string(64, '='),
                                  std::string("\0\xff\x80", 3)};
    for (const auto& in : inputs) {
        SCOPED_TRACE(in);
        EXPECT_EQ(tool->decrypt(in), "");
        EXPECT_EQ(tool->decompress(in), "");
    }
}

TEST_F(Scramble, CompactFormIsUrlSafeBase64OfZlib)
{
    const std::string text = std::string(300, '?') + ">>>~~~";
    std::string c = tool->compress(text);
    EXPECT_EQ(c.find_first_of("+/"), std::string::npos);
    std::string b = c;
    for (char& ch : b)
        ch = ch == '-' ? '+' : ch == '_' ? '/' : ch;
    std::vector<unsigned char> packed;
    ASSERT_TRUE(fenmo2d::base64Decode(b, packed));
    std::vector<unsigned char> plain(text.size());
    uLongf size = static_cast<uLongf>(plain.size());
    ASSERT_EQ(uncompress(plain.data(), &size, packed.data(), static_cast<uLong>(packed.size())), Z_OK);
    EXPECT_EQ(std::string(plain.begin(), plain.begin() + static_cast<long>(size)), text);
    EXPECT_EQ(tool->decompress(""), "");
}

TEST(UrlEncode, EncodesAndDecodesByTheFormRules)
{
    struct Case
    {
        std::string plain, encoded;
    };
    const Case cases[] = {
        {" @", "+%40"},
        {"~", "~"},
        {"-._~azAZ09", "-._~azAZ09"},
        {"/?&=+%", "%2F%3F%26%3D%2B%25"},
        {"\xc3\xa9", "%C3%A9"},
        {std::string("\0\x7f", 2), "%00%7F"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoded);
        EXPECT_EQ(UrlEncodeHelper::url_encode(c.plain), c.encoded);
        EXPECT_EQ(UrlEncodeHelper::url_decode(c.encoded), c.plain);
    }
    // Decoding's own rules: letters past F still count (G is 16), missing digits count as 0.
    const Case decodes[] = {
        {std::string(1, '\0'), "%G0"}, // (16 * 16 + 0) mod 256
        {"a" + std::string(1, '\0'), "a%"}, {"@", "%4"}, {"AB", "%41%42"}, {"a b", "a+b"}, {"\xff", "%fF"},
    };
    for (const auto& c : decodes) {
        SCOPED_TRACE(c.encoded);
        EXPECT_EQ(UrlEncodeHelper::url_decode(c.encoded), c.plain);
    }
    std::string all;
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    EXPECT_EQ(UrlEncodeHelper::url_decode(UrlEncodeHelper::url_encode(all)), all);
    EXPECT_EQ(ToHex(0), '0');
    EXPECT_EQ(ToHex(15), 'F');
    EXPECT_EQ(FromHex('z'), 35);
    EXPECT_EQ(FromHex('#'), 0);
}

} // namespace

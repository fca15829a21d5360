/*
 * Checks the base64 and zlib helpers with tables of known answers, round trips and broken input.
 * Streams to inflate come from byte tables or are packed on the spot with zlib itself, so the code
 * under test is measured against an independent encoder. Output vectors are often filled
 * beforehand, since both decoders must replace or empty what the caller passes in, on failure too.
 * The inflate tests also capture the log, because a failure there has to be reported as well as
 * returned.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <zlib.h>

#include "LogCapture.h"
#include "base/Base64.h"
#include "base/Log.h"
#include "base/ZipUtils.h"

using namespace fenmo2d;

namespace {

// Built from the byte range and not from a C string, so zero bytes inside the data survive.
std::string asText(const std::vector<unsigned char>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// Deflates with the given zlib window bits (15 zlib framing, 31 gzip framing).
std::vector<unsigned char> deflateBytes(const std::string& text, int windowBits)
{
    // Zeroed so that zlib finds null allocator pointers, which make it use its own default
    // allocator.
    z_stream s{};
    EXPECT_EQ(deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // Room for the worst case, because the single deflate call below can only report Z_STREAM_END
    // when the whole result fits.
    std::vector<unsigned char> out(deflateBound(&s, text.size()) + 32);
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    s.avail_in = static_cast<uInt>(text.size());
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&s, Z_FINISH), Z_STREAM_END);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

class QuietLog : public ::testing::Test, protected fenmo2d::test::LogCapture
{
};

TEST(FilesBase64, KnownAnswers)
{
    struct Case
    {
        std::string plain;
        std::string encoded;
    };
    // "f" is 01100110: its first six bits give 25, Z, and the other two padded with zeros give 32,
    // g, so the result is Zg==. The last row needs an explicit length because it holds a zero
    // byte, and it also covers the slash in the alphabet.
    const Case cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xff\xfe\x00\x3f", 4), "//4APw=="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(base64Encode(c.plain), c.encoded);
        std::vector<unsigned char> out;
        ASSERT_TRUE(base64Decode(c.encoded, out));
        EXPECT_EQ(asText(out), c.plain);
    }
}

TEST(FilesBase64, RoundTripOfEveryByteAndLength)
{
    std::string all;
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    // Steps of 7 go through the three possible remainders by 3: lengths 0, 7 and 14 leave 0, 1 and
    // 2. Input with no padding, two signs and one sign is thus covered.
    for (size_t len = 0; len <= all.size(); len += 7) {
        std::string part = all.substr(0, len);
        std::vector<unsigned char> out;
        ASSERT_TRUE(base64Decode(base64Encode(part), out));
        EXPECT_EQ(asText(out), part) << len;
    }
}

TEST(FilesBase64, DecodeAcceptsWhitespaceAndMissingPaddingRejectsGarbage)
{
    struct Case
    {
        const char* text;
        bool ok;
        const char* plain;
    };
    // Three characters such as "Zm8" carry 18 bits, enough for two bytes, so the padding can be
    // left out. A lone "Z" carries 6 bits, which is less than a byte, and is rejected.
    const Case cases[] = {
        {"Zm9v\nYmFy\r\n", true, "foobar"},
        {"  Zm 9v ", true, "foo"},
        {"Zm8", true, "fo"},
        {"Zg", true, "f"},
        {"Z", false, ""},        // a dangling 6-bit group
        {"Zm9v!", false, ""},    // outside the alphabet
        {"Zg==Zg==", false, ""}, // data after padding
        {"=Zg=", false, ""},     // padding first
        {"Zm9vY===", false, ""}, // too much padding
        {"Zm-_", false, ""},     // the URL-safe alphabet is not standard base64
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts with stale bytes, so a rejected text must leave the vector empty and an accepted
        // one must not append to them.
        std::vector<unsigned char> out{1, 2};
        EXPECT_EQ(base64Decode(c.text, out), c.ok);
        EXPECT_EQ(asText(out), c.plain);
    }
}

using FilesInflate = QuietLog;

TEST_F(FilesInflate, KnownZlibAndGzipStreams)
{
    // "hello, world" as written by the gzip and zlib tools.
    const std::vector<unsigned char> gzip = {0x1f, 0x8b, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x03, 0xcb,
                                             0x48, 0xcd, 0xc9, 0xc9, 0xd7, 0x51, 0x28, 0xcf, 0x2f, 0xca, 0x49,
                                             0x01, 0x00, 0x3a, 0x72, 0xab, 0xff, 0x0c, 0x00, 0x00, 0x00};
    const std::vector<unsigned char> zlib = {0x78, 0x9c, 0xcb, 0x48, 0xcd, 0xc9, 0xc9, 0xd7, 0x51, 0x28,
                                             0xcf, 0x2f, 0xca, 0x49, 0x01, 0x00, 0x1d, 0x54, 0x04, 0x89};
    // The caller does not say which framing a stream has; inflateMemory has to tell them apart by
    // itself.
    for (const auto* stream : {&gzip, &zlib}) {
        std::vector<unsigned char> out;
        ASSERT_TRUE(ZipUtils::inflateMemory(stream->data(), stream->size(), out));
        EXPECT_EQ(asText(out), "hello, world");
    }
    EXPECT_TRUE(ZipUtils::isGZipBuffer(gzip.data(), gzip.size()));
    EXPECT_FALSE(ZipUtils::isGZipBuffer(zlib.data(), zlib.size()));
}

TEST_F(FilesInflate, LargeOutputAcrossChunksAndEmptyPayload)
{
    std::string big;
    // The letters repeat every 26 characters, so the text packs very small and the output grows
    // far beyond the input size, too large to guess from the packed length.
    for (int i = 0; i < 200000; ++i)
        big += static_cast<char>('a' + (i * 7) % 26);
    for (int bits : {15, 31}) {
        std::vector<unsigned char> out;
        auto packed = deflateBytes(big, bits);
        ASSERT_TRUE(ZipUtils::inflateMemory(packed.data(), packed.size(), out)) << bits;
        EXPECT_EQ(asText(out), big);

        auto empty = deflateBytes("", bits);
        // out still holds the big text from the call above, so success with no payload has to
        // clear it.
        ASSERT_TRUE(ZipUtils::inflateMemory(empty.data(), empty.size(), out)) << bits;
        EXPECT_TRUE(out.empty());
    }
}

TEST_F(FilesInflate, BadStreamsFailWithALoggedError)
{
    auto good = deflateBytes(std::string(5000, 'x'), 31);
    auto truncated =
        std::vector<unsigned char>(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    auto corrupt = good;
    // Damage in the middle leaves the start of the stream readable, so the error shows up after
    // inflating has begun.
    corrupt[good.size() / 2] ^= 0xFF;
    corrupt[good.size() / 2 + 1] ^= 0x55;
    const std::vector<unsigned char> garbage = {'n', 'o', 't', ' ', 'z', 'l', 'i', 'b', 0, 1, 2, 3};
    struct Case
    {
        const char* what;
        std::vector<unsigned char> bytes;
        size_t limit;
    };
    // The last row is a good stream that unpacks to 5000 bytes, one more than its limit of 4999.
    // Going over the limit is a failure, and no partial output is handed back.
    const Case cases[] = {
        {"truncated", truncated, ZipUtils::kMaxInflatedSize},
        {"corrupt", corrupt, ZipUtils::kMaxInflatedSize},
        {"garbage", garbage, ZipUtils::kMaxInflatedSize},
        {"empty", {}, ZipUtils::kMaxInflatedSize},
        {"over the output limit", good, 4999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared per case, so the last line checked below was logged by this call and not by an
        // earlier one.
        lines.clear();
        std::vector<unsigned char> out{1};
        EXPECT_FALSE(ZipUtils::inflateMemory(c.bytes.data(), c.bytes.size(), out, c.limit));
        EXPECT_TRUE(out.empty());
        // Stops here when nothing was logged, as back() on an empty list is undefined.
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.back().find("ZipUtils::inflateMemory"), std::string::npos);
    }
    // Exactly at the limit is fine.
    std::vector<unsigned char> out;
    EXPECT_TRUE(ZipUtils::inflateMemory(good.data(), good.size(), out, 5000));
    EXPECT_EQ(out.size(), 5000u);
}

} // namespace

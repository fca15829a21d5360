#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "BigFile.h"

namespace {

using Bytes = std::vector<unsigned char>;

// The store's cipher written out from its description, independently of the code under test.
Bytes referenceCipher(const std::string& key, Bytes data)
{
    int S[256];
    for (int k = 0; k < 256; ++k)
        S[k] = k;
    int j = 0;
    int L = static_cast<int>(key.size());
    for (int i = 0; i < 256; ++i) {
        j = (j + S[i] + static_cast<unsigned char>(key[i % L])) % 256;
        std::swap(S[i], S[j]);
    }
    for (size_t n = 0; n < data.size(); ++n) {
        int i = static_cast<int>(n % 256);
        j = (j + S[i]) % 256;
        std::swap(S[i], S[j]);
        data[n] ^= static_cast<unsigned char>(S[(S[i] + S[j]) % 256]);
    }
    return data;
}

// The published RC4: j starts again at 0 for the keystream, whose first byte uses i = 1.
Bytes publishedRc4(const std::string& key, Bytes data)
{
    int S[256];
    for (int k = 0; k < 256; ++k)
        S[k] = k;
    int j = 0;
    for (int i = 0; i < 256; ++i) {
        j = (j + S[i] + static_cast<unsigned char>(key[i % key.size()])) % 256;
        std::swap(S[i], S[j]);
    }
    int i = 0;
    j = 0;
    for (auto& b : data) {
        i = (i + 1) % 256;
        j = (j + S[i]) % 256;
        std::swap(S[i], S[j]);
        b ^= static_cast<unsigned char>(S[(S[i] + S[j]) % 256]);
    }
    return data;
}

Bytes storeCipher(const std::string& key, Bytes data)
{
    BigFile::crypt(key, data.data(), static_cast<long>(data.size()));
    return data;
}

Bytes pattern(size_t n)
{
    Bytes b(n);
    for (size_t k = 0; k < n; ++k)
        b[k] = static_cast<unsigned char>(k * 37 + 11);
    return b;
}

struct Case
{
    std::string key;
    size_t length;
};

const std::vector<Case> kCases = {
    {"a", 1},
    {"com.plumora.candy", 16},
    {"com.plumora.candy", 255},
    {"com.plumora.candy", 256}, // the keystream's i wraps here
    {"com.plumora.candy", 1000},
    {std::string(300, 'k') + "z", 600}, // a key longer than the state
    {"org.example.x", 0},
};

TEST(BigFileCipher, MatchesTheDescribedStepsAndRoundTrips)
{
    for (const auto& c : kCases) {
        Bytes plain = pattern(c.length);
        Bytes once = storeCipher(c.key, plain);
        EXPECT_EQ(once, referenceCipher(c.key, plain)) << c.key << " " << c.length;
        EXPECT_EQ(storeCipher(c.key, once), plain) << c.key << " " << c.length;
        if (c.length >= 16) {
            EXPECT_NE(once, plain) << c.key << " " << c.length;
        }
    }
}

TEST(BigFileCipher, DiffersFromThePublishedRc4)
{
    for (const auto& c : kCases) {
        if (c.length < 16) continue;
        Bytes plain = pattern(c.length);
        EXPECT_NE(storeCipher(c.key, plain), publishedRc4(c.key, plain)) << c.key << " " << c.length;
    }
    // Zero bytes expose the keystream itself.
    Bytes zeros(8, 0);
    EXPECT_NE(storeCipher("Key", zeros), publishedRc4("Key", zeros));
}

TEST(BigFileCipher, EveryCallIsAFreshStream)
{
    // A file and the manifest each start the keystream from their first byte.
    Bytes whole = storeCipher("com.plumora.candy", pattern(64));
    Bytes head = storeCipher("com.plumora.candy", pattern(32));
    EXPECT_TRUE(std::equal(head.begin(), head.end(), whole.begin()));
    Bytes again = storeCipher("com.plumora.candy", pattern(32));
    EXPECT_EQ(head, again);
}

TEST(BigFileCipher, AnEmptyKeyOrBufferChangesNothing)
{
    Bytes plain = pattern(20);
    EXPECT_EQ(storeCipher("", plain), plain);
    BigFile::crypt("key", nullptr, 20);
    unsigned char one = 7;
    BigFile::crypt("key", &one, -1);
    EXPECT_EQ(one, 7);
}

} // namespace

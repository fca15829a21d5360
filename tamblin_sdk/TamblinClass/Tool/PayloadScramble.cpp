#include "PayloadScramble.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "base/Base64.h"
#include "base/ZipUtils.h"

using fenmo2d::ZipUtils;

namespace PayloadScramble {

namespace {

// Every tenth base64 character gets a filler in front, so fillers stand at multiples of 11.
constexpr size_t kFillerEvery = 10;

void swapPairs(std::string& s)
{
    for (size_t i = 0; i + 1 < s.size(); i += 2)
        std::swap(s[i], s[i + 1]);
}

char toUrlSafe(char c)
{
    return c == '+' ? '-' : c == '/' ? '_' : c;
}

char fromUrlSafe(char c)
{
    return c == '-' ? '+' : c == '_' ? '/' : c;
}

// Base64 (standard alphabet) decoded and inflated with zlib or gzip framing.
std::string decodeAndInflate(const std::string& base64)
{
    std::vector<unsigned char> packed;
    if (!fenmo2d::base64Decode(base64, packed) || packed.empty()) return {};
    std::vector<unsigned char> plain;
    if (!ZipUtils::inflateMemory(packed.data(), packed.size(), plain, kMaxPlainBytes)) return {};
    return std::string(plain.begin(), plain.end());
}

std::string encodeDeflated(const std::string& bytes, ZipUtils::Framing framing)
{
    std::vector<unsigned char> packed;
    if (!ZipUtils::deflateMemory(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), packed,
                                 framing)) {
        std::printf("compress failed!\n");
        return {};
    }
    return fenmo2d::base64Encode(packed.data(), packed.size());
}

} // namespace

std::string scramble(const std::string& text, const Filler& filler)
{
    std::string plain(text.c_str(), std::strlen(text.c_str()));
    std::string b = encodeDeflated(plain, ZipUtils::Framing::Gzip);
    if (b.empty()) return {};
    swapPairs(b);
    std::string out;
    out.reserve(b.size() + b.size() / kFillerEvery + 1);
    for (size_t i = 0; i < b.size(); ++i) {
        if (i % kFillerEvery == 0) out += filler();
        out += toUrlSafe(b[i]);
    }
    return out;
}

std::string unscramble(const std::string& text)
{
    if (text.empty()) return {};
    std::string b;
    b.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        if (i % (kFillerEvery + 1) != 0) b += fromUrlSafe(text[i]);
    swapPairs(b);
    return decodeAndInflate(b);
}

std::string compact(const std::string& text)
{
    std::string b = encodeDeflated(text, ZipUtils::Framing::Zlib);
    for (char& c : b)
        c = toUrlSafe(c);
    return b;
}

std::string uncompact(const std::string& text)
{
    if (text.empty()) return {};
    std::string b = text;
    for (char& c : b)
        c = fromUrlSafe(c);
    return decodeAndInflate(b);
}

} // namespace PayloadScramble

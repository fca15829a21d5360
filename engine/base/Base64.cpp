/*
 * Converts bytes to base64 text and back, three bytes to four symbols at a time. The decoder's
 * lookup table is built at compile time from the encoder's alphabet, so the two directions cannot
 * drift apart. Its negative entries mark whitespace, padding and invalid characters, so one lookup
 * classifies a character.
 */
#include "base/Base64.h"

#include <array>

namespace fenmo2d {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr signed char kInvalid = -1;
constexpr signed char kSpace = -2;
constexpr signed char kPad = -3;

constexpr std::array<signed char, 256> makeTable()
{
    std::array<signed char, 256> t{};
    for (auto& v : t)
        v = kInvalid;
    for (int i = 0; i < 64; ++i)
        t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
    t[' '] = t['\t'] = t['\n'] = t['\r'] = t['\f'] = t['\v'] = kSpace;
    t['='] = kPad;
    return t;
}

constexpr auto kTable = makeTable();

} // namespace

std::string base64Encode(const unsigned char* bytes, size_t size)
{
    std::string out;
    if (!bytes || size == 0) return out;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((size + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        unsigned v = (unsigned(bytes[i]) << 16) | (unsigned(bytes[i + 1]) << 8) | bytes[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    size_t rest = size - i;
    if (rest == 1) {
        unsigned v = unsigned(bytes[i]) << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        unsigned v = (unsigned(bytes[i]) << 16) | (unsigned(bytes[i + 1]) << 8);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

bool base64Decode(std::string_view text, std::vector<unsigned char>& out)
{
    out.clear();
    out.reserve(text.size() / 4 * 3 + 3);
    auto fail = [&out] {
        out.clear();
        return false;
    };
    unsigned acc = 0;
    int groupCount = 0; // 6-bit symbols in the current 4-symbol group
    int pads = 0;
    for (char ch : text) {
        // Without the cast, bytes above 127 would be negative indexes where char is signed.
        signed char v = kTable[static_cast<unsigned char>(ch)];
        if (v == kSpace) continue;
        if (v == kPad) {
            // Padding only completes a group of 2 or 3 symbols.
            ++pads;
            // "TQ==" passes with 2 + 2 = 4 and a third '=' fails with 5. "TWFu=" fails because a
            // full group has reset groupCount to 0.
            if (groupCount < 2 || groupCount + pads > 4) return fail();
            continue;
        }
        if (v == kInvalid || pads > 0) return fail();
        acc = (acc << 6) | static_cast<unsigned>(v);
        if (++groupCount == 4) {
            out.push_back(static_cast<unsigned char>(acc >> 16));
            out.push_back(static_cast<unsigned char>(acc >> 8));
            out.push_back(static_cast<unsigned char>(acc));
            acc = 0;
            groupCount = 0;
        }
    }
    // Padding may be absent but not partial: "TQ" passes, "TQ=" fails with 2 + 1 = 3.
    if (pads > 0 && groupCount + pads != 4) return fail();
    if (groupCount == 1) return fail();
    if (groupCount == 2) {
        // Two symbols carry 12 bits, of which the low 4 are filler: "TQ" is 19 * 64 + 16 = 1232,
        // and 1232 >> 4 = 77, 'M'.
        out.push_back(static_cast<unsigned char>(acc >> 4));
    } else if (groupCount == 3) {
        // Three symbols carry 18 bits: two bytes and 2 filler bits, which the shifts drop.
        out.push_back(static_cast<unsigned char>(acc >> 10));
        out.push_back(static_cast<unsigned char>(acc >> 2));
    }
    return true;
}

} // namespace fenmo2d

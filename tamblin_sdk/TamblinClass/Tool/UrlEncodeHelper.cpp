/*
 * Converts request parameters to and from form encoding one byte at a time, so a multi-byte UTF-8
 * character becomes several %XX groups and is rebuilt byte by byte.
 */
#include "UrlEncodeHelper.h"

unsigned char ToHex(unsigned char value)
{
    return static_cast<unsigned char>(value < 10 ? '0' + value : 'A' + (value - 10));
}

unsigned char FromHex(unsigned char c)
{
    // Letters beyond F are accepted too: 'G' gives 16, so a result can exceed one hex digit.
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c - 'A' + 10);
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 'a' + 10);
    if (c >= '0' && c <= '9') return static_cast<unsigned char>(c - '0');
    return 0;
}

std::string UrlEncodeHelper::url_encode(const std::string& text)
{
    std::string out;
    // Read as unsigned so that bytes from 0x80 up shift correctly: 0xE4 splits into 14 and 4 and
    // is written as "%E4".
    for (unsigned char c : text) {
        bool alnum = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (alnum || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += static_cast<char>(ToHex(c >> 4));
            out += static_cast<char>(ToHex(c & 0x0f));
        }
    }
    return out;
}

std::string UrlEncodeHelper::url_decode(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            unsigned char high = i + 1 < text.size() ? FromHex(static_cast<unsigned char>(text[i + 1])) : 0;
            unsigned char low = i + 2 < text.size() ? FromHex(static_cast<unsigned char>(text[i + 2])) : 0;
            // "%2F" gives 2 * 16 + 15 = 47, which is '/'; a final "%4" gives 64, which is '@'. The
            // mask keeps one byte when the digits are not hex.
            out += static_cast<char>((high * 16 + low) & 0xff);
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

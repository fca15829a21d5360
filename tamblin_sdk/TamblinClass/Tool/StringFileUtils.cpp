/*
 * Converts between text and numbers, formats, splits, replaces and cuts strings, and appends to or
 * reads small text files. The functions keep no state and give failures back as ordinary values
 * such as 0 or an empty string, so a caller cannot tell an unreadable file from an empty one.
 */
#include "StringFileUtils.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "base/Clock.h"

int string2Int(const std::string& text)
{
    // strtol rather than atoi: the same digits, without undefined behaviour past the int range.
    long v = std::strtol(text.c_str(), nullptr, 10);
    return static_cast<int>(v);
}

float string2Float(const std::string& text)
{
    return static_cast<float>(std::atof(text.c_str()));
}

std::string int2String(int value)
{
    return format("%d", value);
}

std::string long2String(long value)
{
    return format("%ld", value);
}

int getTime()
{
    return static_cast<int>(fenmo2d::Clock::now());
}

std::string format(const char* fmt, ...)
{
    if (!fmt) return {};
    // The extra byte is for the terminating zero that vsnprintf writes within the given size.
    std::string buffer(kFormatMaxLength + 1, '\0');
    va_list args;
    va_start(args, fmt);
    int n = std::vsnprintf(buffer.data(), buffer.size(), fmt, args);
    va_end(args);
    if (n < 0) return {};
    // vsnprintf returns the length the uncut text would have had, so the limit must be applied
    // again: for 200000 characters n is 200000, but the buffer holds 102399.
    buffer.resize(std::min(static_cast<size_t>(n), kFormatMaxLength));
    return std::string(buffer.c_str());
}

// Appends to out without clearing it, so pieces from an earlier call stay in front. With "," the
// text "a,,b" adds "a", "" and "b".
void rt_split(const std::string& text, const std::string& delimiters, std::vector<std::string>& out)
{
    if (text.empty() || delimiters.empty()) {
        out.push_back(text);
        return;
    }
    size_t start = 0;
    for (size_t at = text.find_first_of(delimiters); at != std::string::npos;
         at = text.find_first_of(delimiters, start)) {
        out.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    out.push_back(text.substr(start));
}

std::vector<std::string> split1(const std::string& text, const std::string& delimiters)
{
    std::vector<std::string> out;
    rt_split(text, delimiters, out);
    return out;
}

std::string replace(const std::string& text, const std::string& target, const std::string& replacement)
{
    return replaceString(text, target, replacement);
}

std::string replaceString(const std::string& text, const std::string& pattern, const std::string& replacement)
{
    // An empty pattern would match at start without moving it forward, and the loop below would
    // never end.
    if (pattern.empty() || pattern.size() > text.size()) return text;
    std::string out;
    size_t start = 0;
    for (size_t at = text.find(pattern); at != std::string::npos; at = text.find(pattern, start)) {
        out.append(text, start, at - start);
        out += replacement;
        start = at + pattern.size();
    }
    out.append(text, start, std::string::npos);
    return out;
}

std::string deleteSubString(const std::string& text, const std::string& part)
{
    std::string out = text;
    if (part.empty()) return out;
    // Each search begins at the front again because a removal can form a new match: taking "ab"
    // out of "aabb" leaves "ab", which goes in the next round.
    for (size_t at = out.find(part); at != std::string::npos; at = out.find(part))
        out.erase(at, part.size());
    return out;
}

std::string utf8Prefix(const std::string& text, size_t maxBytes)
{
    if (text.size() <= maxBytes) return text;
    size_t cut = maxBytes;
    // Bytes of the form 10xxxxxx continue a character, so the cut moves back until the first byte
    // left out begins one. For "aé" (61 C3 A9) and a limit of 2, text[2] is A9, the cut moves to 1
    // and "a" remains.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return text.substr(0, cut);
}

int write_string_to_file_append(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::app | std::ios::binary);
    if (out) {
        out << text << '\n';
        out.flush();
    }
    return 0;
}

std::string readFileWithPath(const std::string& path)
{
    std::ifstream in(path);
    std::string all, line;
    while (std::getline(in, line)) {
        // getline removes only the '\n', so a file with CRLF line ends would otherwise keep a '\r'
        // after each line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        all += line;
    }
    return all;
}

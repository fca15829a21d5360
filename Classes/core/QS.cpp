/*
 * Splits, converts, formats and pads strings without keeping any state. The list conversions are
 * built on split, so they share its treatment of empty pieces, and the number-to-text overloads
 * share one padding template.
 */
#include "QS.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

// Width counts the whole text, sign included: -5 at width 4 needs two zeros, inserted after the
// sign, giving "-005". Text already that long is returned uncut.
template <typename T> std::string toPaddedString(T value, int width)
{
    std::ostringstream out;
    out << value;
    std::string text = out.str();
    if (width <= 0 || static_cast<size_t>(width) <= text.size()) return text;
    const size_t zeros = static_cast<size_t>(width) - text.size();
    const size_t signLength = !text.empty() && text[0] == '-' ? 1 : 0;
    text.insert(signLength, zeros, '0');
    return text;
}

} // namespace

void QS::split(const std::string& text, const std::string& separators, std::vector<std::string>& out)
{
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (separators.find(text[i]) == std::string::npos) continue;
        out.push_back(text.substr(start, i - start));
        start = i + 1;
    }
    // The tail after the last separator is added even when empty, so n separators give n + 1
    // pieces: "a,,b" gives "a", "" and "b". Earlier contents of out are kept.
    out.push_back(text.substr(start));
}

std::vector<std::string> QS::split1(const std::string& text, const std::string& separators)
{
    std::vector<std::string> pieces;
    split(text, separators, pieces);
    return pieces;
}

// An empty piece becomes 0 and keeps its place: "1,,3" gives 1, 0, 3.
std::vector<int> QS::split2Int(const std::string& text, const std::string& separators)
{
    std::vector<int> values;
    for (const std::string& piece : split1(text, separators))
        values.push_back(std::atoi(piece.c_str()));
    return values;
}

std::vector<float> QS::split2float(const std::string& text, const std::string& separators)
{
    std::vector<float> values;
    for (const std::string& piece : split1(text, separators))
        values.push_back(static_cast<float>(std::atof(piece.c_str())));
    return values;
}

// Digits from separate places join into one number: "1,250" gives 1250, and "3/10" gives 310.
double QS::_num(std::string text)
{
    std::string kept;
    for (char c : text) {
        if (c == '-' || c == '.' || (c >= '0' && c <= '9')) kept += c;
    }
    return std::atof(kept.c_str());
}

std::string QS::_fS(const char* format, ...)
{
    if (!format) return {};
    std::string buffer(kFormatBufferSize, '\0');
    va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(buffer.data(), buffer.size(), format, args);
    va_end(args);
    if (written < 0) return {};
    // vsnprintf returns the length the full text would have had, so it is capped at the buffer
    // size less the terminating zero.
    buffer.resize(std::min(static_cast<size_t>(written), kFormatBufferSize - 1));
    return buffer;
}

std::string QS::replace(std::string text, std::string pattern, int n)
{
    const size_t at = text.find_first_of(pattern);
    if (at == std::string::npos) return text;
    // "Lv ##!" with pattern "##" and 12 has at = 3 and after = 5, giving "Lv 12!". The size test
    // below matters because substr throws when its start lies past the end.
    const size_t after = at + pattern.size();
    return text.substr(0, at) + std::to_string(n) +
           (after < text.size() ? text.substr(after) : std::string());
}

std::string QS::replace(std::string text, std::string pattern, const char* first, ...)
{
    va_list args;
    va_start(args, first);
    const char* next = first;
    std::string result;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (pattern.find(text[i]) == std::string::npos) continue;
        result.append(text, start, i - start);
        // Once next is null the argument list is not read again, so the terminating null must be
        // passed. "a#b" with "#", "1", "2" and null gives "a1b", and the "2" left over is then
        // appended.
        if (next) {
            result += next;
            next = va_arg(args, const char*);
        }
        start = i + 1;
    }
    result.append(text, start, std::string::npos);
    if (next) result += next;
    va_end(args);
    return result;
}

std::string QS::_2S(int value, int width)
{
    return toPaddedString(value, width);
}
std::string QS::_2S(unsigned int value, int width)
{
    return toPaddedString(value, width);
}
std::string QS::_2S(long value, int width)
{
    return toPaddedString(value, width);
}
std::string QS::_2S(unsigned long value, int width)
{
    return toPaddedString(value, width);
}
std::string QS::_2S(long long value, int width)
{
    return toPaddedString(value, width);
}
std::string QS::_2S(unsigned long long value, int width)
{
    return toPaddedString(value, width);
}
// The stream's default precision applies, six significant digits: 3.14159265 becomes "3.14159".
std::string QS::_2S(float value, int width)
{
    return toPaddedString(value, width);
}
std::string QS::_2S(double value, int width)
{
    return toPaddedString(value, width);
}
std::string QS::_2S(long double value, int width)
{
    return toPaddedString(value, width);
}

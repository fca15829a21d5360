#pragma once

#include <string>
#include <vector>

// Static string operations. A separator argument is a set of characters, any
// of which splits.
class QS
{
  public:
    // _fS formats into a buffer of this many bytes (terminating zero included).
    static constexpr size_t kFormatBufferSize = 102400;

    // Appends the pieces between separators in order, empty pieces included (an
    // empty text gives one empty piece; no separators give the whole text).
    static void split(const std::string& text, const std::string& separators, std::vector<std::string>& out);
    static std::vector<std::string> split1(const std::string& text, const std::string& separators);
    // The pieces as ints / floats by the C conversions (0 for non-numbers).
    static std::vector<int> split2Int(const std::string& text, const std::string& separators);
    static std::vector<float> split2float(const std::string& text, const std::string& separators);

    // Keeps only '-', '.' and digits of text and converts the rest.
    static double _num(std::string text);
    // printf-style formatting; longer results are cut to the buffer.
    static std::string _fS(const char* format, ...) __attribute__((format(printf, 1, 2)));

    // The first character of text that is in pattern starts a placeholder as long
    // as pattern; it is replaced by n in decimal. Text without one is returned as is.
    static std::string replace(std::string text, std::string pattern, int n);
    // Each character of text that is in pattern is replaced by the next C string
    // of the null-terminated list (dropped once the list runs out); one argument
    // left after the last piece is appended.
    static std::string replace(std::string text, std::string pattern, const char* first, ...);

    // The value as an output stream writes it, left-padded with '0' to width
    // characters; a minus sign stays in front of the padding.
    static std::string _2S(int value, int width = 0);
    static std::string _2S(unsigned int value, int width = 0);
    static std::string _2S(long value, int width = 0);
    static std::string _2S(unsigned long value, int width = 0);
    static std::string _2S(long long value, int width = 0);
    static std::string _2S(unsigned long long value, int width = 0);
    static std::string _2S(float value, int width = 0);
    static std::string _2S(double value, int width = 0);
    static std::string _2S(long double value, int width = 0);
};

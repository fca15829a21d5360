#pragma once

#include <string>
#include <vector>

// Small conversions, formatting, splitting and replacing, and two whole-file
// helpers shared by the SDK's statistics, tracking, retention and attribution code.

// atoi: leading blanks, an optional sign, the digits up to the first other character; 0 when none.
int string2Int(const std::string& text);
float string2Float(const std::string& text);
std::string int2String(int value);
std::string long2String(long value);
// The engine's clock in whole seconds since 1970.
int getTime();

// Longest result of format(), in characters.
constexpr size_t kFormatMaxLength = 102399;
// printf-style formatting; a longer result is cut to kFormatMaxLength characters.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Splits at any of the delimiter characters: adjacent delimiters give empty
// pieces, the rest after the last delimiter is always the last piece, and an
// empty text or delimiter set gives the whole text as one piece.
void rt_split(const std::string& text, const std::string& delimiters, std::vector<std::string>& out);
std::vector<std::string> split1(const std::string& text, const std::string& delimiters);

// Every occurrence of target replaced, the scan resuming after each one.
std::string replace(const std::string& text, const std::string& target, const std::string& replacement);
// Every occurrence of pattern in the text replaced (inserted text is never scanned again).
std::string replaceString(const std::string& text, const std::string& pattern,
                          const std::string& replacement);
// Removes part until none is left, including occurrences that earlier removals bring together.
std::string deleteSubString(const std::string& text, const std::string& part);
// The first bytes of a text, at most maxBytes, ending on a UTF-8 character
// boundary (a character that the limit would split is left out whole).
std::string utf8Prefix(const std::string& text, size_t maxBytes);

// Appends the text and a newline to the file (created when missing); always 0.
int write_string_to_file_append(const std::string& path, const std::string& text);
// The file's lines joined without their line ends; "" when it cannot be read.
std::string readFileWithPath(const std::string& path);

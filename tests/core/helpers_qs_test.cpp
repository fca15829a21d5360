/*
 * Fixes the results of the QS text helpers for splitting, number parsing, formatting, placeholder
 * replacement and zero padding. The tests share no state and need no fixture, and the tables hold
 * mainly edge cases such as empty text, missing separators and leftover arguments.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "QS.h"

namespace {

TEST(HelpersQS, SplitKeepsEmptyPieces)
{
    struct Case
    {
        const char* text;
        const char* separators;
        std::vector<std::string> expected;
    };
    // N separators give N + 1 pieces: "a,,b," has three and yields four, the last one empty. The
    // separator string is a set of characters, so ",;" cuts "1;2,3" at both, and an empty set
    // leaves the text whole.
    const Case cases[] = {
        {"a,,b,", ",", {"a", "", "b", ""}},
        {"", ",", {""}},
        {"abc", "", {"abc"}},
        {"1;2,3", ",;", {"1", "2", "3"}},
        {",", ",", {"", ""}},
        {"line1\nline2\n", "\n", {"line1", "line2", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(QS::split1(c.text, c.separators), c.expected);
        std::vector<std::string> appended{"kept"};
        // This form appends to the vector and leaves what it already holds, hence one element more
        // than expected.
        QS::split(c.text, c.separators, appended);
        ASSERT_EQ(appended.size(), c.expected.size() + 1);
        EXPECT_EQ(appended.front(), "kept");
    }
}

TEST(HelpersQS, SplitToNumbersUsesTheCConversions)
{
    // A piece keeps its place even when it is no number: "x" and the empty last piece give 0,
    // "12abc" gives 12.
    EXPECT_EQ(QS::split2Int("3,-4,x,12abc,", ","), (std::vector<int>{3, -4, 0, 12, 0}));
    EXPECT_EQ(QS::split2float("1.5|x|-2", "|"), (std::vector<float>{1.5f, 0.f, -2.f}));
}

TEST(HelpersQS, NumKeepsOnlySignsDotsAndDigits)
{
    struct Case
    {
        const char* text;
        double expected;
    };
    const Case cases[] = {{"x=12.5px", 12.5}, {"-3 lives", -3.0}, {"none", 0.0}, {"1,234", 1234.0}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(QS::_num(c.text), c.expected) << c.text;
}

TEST(HelpersQS, FormatCutsAtTheBuffer)
{
    EXPECT_EQ(QS::_fS("%s-%03d", "lv", 7), "lv-007");
    // The text is longer than the buffer; one place goes to the closing zero, so the result is one
    // shorter than the buffer.
    const std::string big(QS::kFormatBufferSize + 50, 'x');
    EXPECT_EQ(QS::_fS("%s", big.c_str()).size(), QS::kFormatBufferSize - 1);
}

TEST(HelpersQS, ReplaceNumberPlaceholder)
{
    struct Case
    {
        const char* text;
        const char* pattern;
        int n;
        const char* expected;
    };
    // The pattern is matched as one unit here: "%d" is replaced together with its d. The string
    // list form below treats each character as a placeholder of its own.
    const Case cases[] = {
        {"Level %d!", "%d", 12, "Level 12!"},
        {"#lives left", "#", -1, "-1lives left"},
        {"ends with $", "$$", 5, "ends with 5"}, // placeholder longer than the rest of the text
        {"no placeholder", "%", 3, "no placeholder"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QS::replace(c.text, c.pattern, c.n), c.expected) << c.text;
}

TEST(HelpersQS, ReplaceWithStringList)
{
    EXPECT_EQ(QS::replace("a#b#c", "#", "1", "2", nullptr), "a1b2c");
    // Arguments run out: further placeholders are dropped.
    EXPECT_EQ(QS::replace("a#b#c#", "#", "1", nullptr), "a1bc");
    // Arguments left after the last piece: one more is appended.
    EXPECT_EQ(QS::replace("a#b", "#", "1", "2", "3", nullptr), "a1b2");
    // Any character of the pattern is a placeholder.
    EXPECT_EQ(QS::replace("x@y#z", "#@", "[", "]", nullptr), "x[y]z");
    EXPECT_EQ(QS::replace("plain", "#", static_cast<const char*>(nullptr)), "plain");
}

TEST(HelpersQS, ToStringPadsWithZeros)
{
    // The second argument is a minimum width that counts sign and point: -5 at width 3 gives
    // "-05", with the zeros after the sign, and 1234 at width 2 is not cut.
    EXPECT_EQ(QS::_2S(7, 3), "007");
    EXPECT_EQ(QS::_2S(1234, 2), "1234");
    EXPECT_EQ(QS::_2S(1.5f, 0), "1.5");
    EXPECT_EQ(QS::_2S(-5, 3), "-05");
    EXPECT_EQ(QS::_2S(-1.5, 5), "-01.5");
    EXPECT_EQ(QS::_2S(0u, 2), "00");
    EXPECT_EQ(QS::_2S(-12L, 3), "-12");
    EXPECT_EQ(QS::_2S(ULLONG_MAX), "18446744073709551615");
    EXPECT_EQ(QS::_2S(LLONG_MIN, 21), "-09223372036854775808");
    EXPECT_EQ(QS::_2S(1234567.0), "1.23457e+06");
    EXPECT_EQ(QS::_2S(0.0001234), "0.0001234");
    EXPECT_EQ(QS::_2S(2.5L, 4), "02.5");
    EXPECT_EQ(QS::_2S(3UL, 1), "3");
}

} // namespace

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TamblinClass/Tool/StringFileUtils.h"
#include "TempPath.h"
#include "base/Clock.h"

namespace {

using Pieces = std::vector<std::string>;

TEST(StringUtils, NumbersAndTime)
{
    EXPECT_EQ(string2Int("12abc"), 12);
    EXPECT_EQ(string2Int("abc"), 0);
    EXPECT_EQ(string2Int(" -7"), -7);
    EXPECT_EQ(string2Int("+3"), 3);
    EXPECT_EQ(string2Int(""), 0);
    EXPECT_FLOAT_EQ(string2Float("2.5kg"), 2.5f);
    EXPECT_FLOAT_EQ(string2Float("x"), 0.f);
    EXPECT_EQ(int2String(-42), "-42");
    EXPECT_EQ(long2String(9000000000L), "9000000000");
    fenmo2d::Clock::setWallClock([] { return 1700000000.9; });
    EXPECT_EQ(getTime(), 1700000000);
    fenmo2d::Clock::resetToSystem();
}

TEST(StringUtils, SplitAtAnyDelimiter)
{
    struct Case
    {
        std::string text, delimiters;
        Pieces pieces;
    };
    const Case cases[] = {
        {"a||b", "|", {"a", "", "b"}},
        {"a|", "|", {"a", ""}},
        {"", "|", {""}},
        {"a;b|c", "|;", {"a", "b", "c"}},
        {"x", "|", {"x"}},
        {"|", "|", {"", ""}},
        {"a|b", "", {"a|b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " / " + c.delimiters);
        EXPECT_EQ(split1(c.text, c.delimiters), c.pieces);
        Pieces appended = {"kept"};
        rt_split(c.text, c.delimiters, appended);
        Pieces expected = {"kept"};
        expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
        EXPECT_EQ(appended, expected);
    }
}

TEST(StringUtils, ReplaceAndDelete)
{
    EXPECT_EQ(replace("a|b|c", "|", ""), "abc");
    EXPECT_EQ(replace("a,b", ",", ",,"), "a,,b"); // inserted text is not scanned again
    EXPECT_EQ(replace("a", "abc", "x"), "a");
    const std::string create = "CREATE TABLE IF NOT EXISTS level_action (id INTEGER, level_actions TEXT)";
    EXPECT_EQ(replaceString(create, "level_action ", "level_actionNew "),
              "CREATE TABLE IF NOT EXISTS level_actionNew (id INTEGER, level_actions TEXT)");
    EXPECT_EQ(replaceString("aaa", "aa", "b"), "ba");
    EXPECT_EQ(replaceString("abc", "", "x"), "abc");
    EXPECT_EQ(deleteSubString("aabb", "ab"), "");
    EXPECT_EQ(deleteSubString("xaabby", "ab"), "xy");
    EXPECT_EQ(deleteSubString("abc", ""), "abc");
    EXPECT_EQ(deleteSubString("abc", "abcd"), "abc");
}

TEST(StringUtils, FormatCutsAtItsLimit)
{
    EXPECT_EQ(format("%s-%d-%.2f", "a", 7, 1.5), "a-7-1.50");
    std::string longer(kFormatMaxLength + 500, 'q');
    std::string out = format("%s", longer.c_str());
    EXPECT_EQ(out.size(), kFormatMaxLength);
    EXPECT_EQ(out, longer.substr(0, kFormatMaxLength));
    EXPECT_EQ(format("%s", std::string(kFormatMaxLength, 'r').c_str()).size(), kFormatMaxLength);
}

TEST(StringUtils, WholeFileHelpers)
{
    std::string path = fenmo2d::test::tempPath("string_utils_lines.txt");
    std::filesystem::remove(path);
    EXPECT_EQ(readFileWithPath(path), "");
    EXPECT_EQ(write_string_to_file_append(path, "a"), 0);
    EXPECT_EQ(write_string_to_file_append(path, "b"), 0);
    EXPECT_EQ(readFileWithPath(path), "ab");
    std::ifstream in(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "a\nb\n");
    EXPECT_EQ(write_string_to_file_append(fenmo2d::test::tempPath("no/such/dir/f.txt"), "x"), 0);
    std::filesystem::remove(path);
}

} // namespace

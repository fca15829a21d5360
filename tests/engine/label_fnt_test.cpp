/*
 * Checks the reader for text bitmap-font descriptions and the cache in front of it. Most cases
 * start from one valid description and change a single detail, then look at the font or at the
 * error text. parse works on memory and gives the caller a font to release, while getOrLoad reads
 * a file, keeps the font and logs failures. The cache tests write real files and purge the cache
 * afterwards.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "2d/FontFNT.h"
#include "LogCapture.h"
#include "base/Director.h"
#include "base/Log.h"

using namespace fenmo2d;

namespace {

const char* kGood = "info face=\"Test Font\" size=-10 bold=0\n"
                    "common lineHeight=12 base=9 scaleW=64 scaleH=64 pages=1\n"
                    "page id=0 file=\"page one.png\"\n"
                    "chars count=2\n"
                    "char id=65 x=1 y=2 width=8 height=9 xoffset=1 yoffset=-2 xadvance=10 page=0 chnl=15\n"
                    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5 page=0\n"
                    "kernings count=1\n"
                    "kerning first=65 second=32 amount=-3\n";

std::string withLine(const std::string& extra)
{
    return std::string(kGood) + extra;
}

// Changes the first occurrence only. The searched text must be present in kGood: otherwise find
// returns npos and replace throws std::out_of_range.
std::string replaced(const std::string& from, const std::string& to)
{
    std::string s = kGood;
    s.replace(s.find(from), from.size(), to);
    return s;
}

TEST(LabelFntParse, ReadsEveryKnownLine)
{
    std::string error;
    FontFNT* font = FontFNT::parse(kGood, std::strlen(kGood), &error);
    ASSERT_NE(font, nullptr) << error;
    EXPECT_EQ(font->getFace(), "Test Font");
    EXPECT_FLOAT_EQ(font->getFontSize(), 10.f); // negative sizes are taken by magnitude
    EXPECT_FLOAT_EQ(font->getLineHeight(), 12.f);
    EXPECT_FLOAT_EQ(font->getBase(), 9.f);
    ASSERT_EQ(font->getPages().size(), 1u);
    EXPECT_EQ(font->getPages()[0], "page one.png");
    EXPECT_EQ(font->getGlyphCount(), 2u);
    const BMFontGlyph* a = font->getGlyph('A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->rect.origin.x, 1.f);
    EXPECT_EQ(a->rect.origin.y, 2.f);
    EXPECT_EQ(a->rect.size.width, 8.f);
    EXPECT_EQ(a->rect.size.height, 9.f);
    EXPECT_EQ(a->xOffset, 1.f);
    EXPECT_EQ(a->yOffset, -2.f);
    EXPECT_EQ(a->xAdvance, 10.f);
    EXPECT_EQ(font->getGlyph('B'), nullptr);
    EXPECT_FLOAT_EQ(font->getKerning('A', ' '), -3.f);
    // Kerning belongs to an ordered pair: A then space is -3, while the reverse pair has no entry
    // and reads as 0.
    EXPECT_FLOAT_EQ(font->getKerning(' ', 'A'), 0.f);
    font->release();
}

// Accepted and refused inputs share one table; for a refused one, the error must contain the given
// part, so a file rejected for the wrong reason still fails the test.
TEST(LabelFntParse, AcceptsAndRejects)
{
    struct Case
    {
        const char* name;
        std::string text;
        bool ok;
        const char* errorPart; // for rejected files
    };
    std::string crlf;
    for (char c : std::string(kGood)) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    // The ids start at 1000 to stay clear of 65 and 32, and the loop adds MAX_GLYPHS + 1 of them,
    // so the limit is passed even without the two glyphs already present.
    std::string manyGlyphs = replaced("chars count=2\n", "");
    for (size_t i = 0; i <= FontFNT::MAX_GLYPHS; ++i)
        manyGlyphs += "char id=" + std::to_string(1000 + i) + "\n";

    // The NUL and binary rows pass an explicit length, since a std::string built from the bare
    // literal would stop at the first zero byte. Char id 1114112 is one past the last Unicode code
    // point, and the long quoted face alone fills MAX_LINE_LENGTH before the rest of its line is
    // counted.
    const std::vector<Case> cases = {
        {"good", kGood, true, ""},
        {"crlf line ends", crlf, true, ""},
        {"byte order mark", "\xEF\xBB\xBF" + std::string(kGood), true, ""},
        {"unknown lines and keys are ignored", withLine("comment hello=1\nchar id=66 future=7\n"), true, ""},
        {"no trailing newline", replaced("amount=-3\n", "amount=-3"), true, ""},
        {"empty", "", false, "no common"},
        {"no common line", replaced("common lineHeight=12 base=9 scaleW=64 scaleH=64 pages=1\n", ""), false,
         "no common"},
        {"zero line height", replaced("lineHeight=12", "lineHeight=0"), false, "lineHeight"},
        {"missing line height", replaced("lineHeight=12", ""), false, "missing lineHeight"},
        {"no page", replaced("page id=0 file=\"page one.png\"\n", ""), false, "no page"},
        {"page without file", replaced("file=\"page one.png\"", ""), false, "without a file"},
        {"page ids with a gap", replaced("page id=0", "page id=1"), false, "gap"},
        {"page id past the limit", replaced("page id=0", "page id=16"), false, "page id"},
        {"too many pages", replaced("pages=1", "pages=17"), false, "too many pages"},
        {"char on a missing page", withLine("char id=66 page=1\n"), false, "missing page"},
        {"no glyphs",
         replaced("char id=65 x=1 y=2 width=8 height=9 xoffset=1 yoffset=-2 xadvance=10 page=0 "
                  "chnl=15\nchar id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5 page=0\n",
                  ""),
         false, "no glyphs"},
        {"bad number", replaced("x=1 ", "x=1a "), false, "bad number for x"},
        {"number too large", replaced("x=1 ", "x=99999999999999999999 "), false, "bad number"},
        {"empty number", replaced("x=1 ", "x= "), false, "bad number"},
        {"negative rectangle", replaced("width=8", "width=-8"), false, "negative"},
        {"char id out of range", withLine("char id=1114112\n"), false, "char id"},
        {"char without id", withLine("char x=1\n"), false, "missing id"},
        {"kerning without second", withLine("kerning first=65 amount=1\n"), false, "missing second"},
        {"unterminated quote", replaced("\"Test Font\"", "\"Test Font"), false, "unterminated"},
        {"key without value", replaced("bold=0", "bold"), false, "expected '='"},
        {"line too long", withLine("info face=\"" + std::string(FontFNT::MAX_LINE_LENGTH, 'x') + "\"\n"),
         false, "too long"},
        {"NUL byte", withLine(std::string("info size=1\0", 12) + "\n"), false, "NUL"},
        {"binary font", std::string("BMF\3\1\0\0\0", 8), false, "binary"},
        {"too many glyphs", manyGlyphs, false, "too many glyphs"},
    };
    for (const Case& c : cases) {
        std::string error;
        FontFNT* font = FontFNT::parse(c.text.data(), c.text.size(), &error);
        EXPECT_EQ(font != nullptr, c.ok) << c.name << ": " << error;
        if (!c.ok) {
            EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.name << ": " << error;
        }
        if (font) font->release();
    }
}

TEST(LabelFntParse, ErrorsNameTheLine)
{
    std::string text = replaced("x=1 ", "x=oops ");
    std::string error;
    EXPECT_EQ(FontFNT::parse(text.data(), text.size(), &error), nullptr);
    // rfind with position 0 matches at the start only, so the message has to begin with the line
    // number.
    EXPECT_EQ(error.rfind("line 5:", 0), 0u) << error;
    EXPECT_EQ(FontFNT::parse(nullptr, 0, &error), nullptr);
}

// Works on files in a shared output folder. TearDown purges the cache, so a font loaded by one
// test is not handed to the next.
class LabelFntCacheTest : public ::testing::Test, protected fenmo2d::test::LogCapture
{
  protected:
    void SetUp() override
    {
        _dir = std::string(PLUMORA_TEST_OUT) + "/labels_fnt";
        std::filesystem::create_directories(_dir);
    }
    void TearDown() override
    {
        FontFNT::purgeCache();
        Director::destroyInstance();
    }
    std::string write(const std::string& name, const std::string& text)
    {
        // Test processes run in parallel and share the folder: write beside and rename.
        std::string path = _dir + "/" + name;
        // The process id keeps the temporary names of parallel runs apart.
        std::string temp = path + "." + std::to_string(getpid());
        // The stream is a temporary that closes at the end of this statement, so the text is
        // written out before the rename.
        std::ofstream(temp, std::ios::binary) << text;
        std::filesystem::rename(temp, path);
        return path;
    }
    std::string _dir;
};

TEST_F(LabelFntCacheTest, CachesByFileAndResolvesPagesBesideIt)
{
    std::string path = write("good.fnt", kGood);
    FontFNT* a = FontFNT::getOrLoad(path);
    ASSERT_NE(a, nullptr);
    // The same path must give the same object, not an equal copy. The cache keeps the font, so the
    // test does not release it.
    EXPECT_EQ(FontFNT::getOrLoad(path), a);
    // The file says just "page one.png"; loading from disk puts the font's own folder in front,
    // whereas parse leaves the name as written.
    EXPECT_EQ(a->getPages()[0], _dir + "/page one.png");
}

TEST_F(LabelFntCacheTest, FailuresAreLoggedAndKeepEarlierFonts)
{
    std::string good = write("good.fnt", kGood);
    FontFNT* a = FontFNT::getOrLoad(good);
    ASSERT_NE(a, nullptr);

    std::string bad = write("bad.fnt", "info size=10\ncommon lineHeight=x\n");
    EXPECT_EQ(FontFNT::getOrLoad(bad), nullptr);
    EXPECT_EQ(FontFNT::getOrLoad(_dir + "/missing.fnt"), nullptr);
    EXPECT_EQ(FontFNT::getOrLoad(""), nullptr);
    bool sawBad = false, sawMissing = false;
    for (auto& l : lines) {
        // File name and line number must stand in the same log line, so that the message alone is
        // enough to find the fault.
        sawBad |= l.find("bad.fnt") != std::string::npos && l.find("line 2") != std::string::npos;
        sawMissing |= l.find("missing.fnt") != std::string::npos;
    }
    EXPECT_TRUE(sawBad);
    EXPECT_TRUE(sawMissing);
    // Failed loads must not disturb the cache: the font loaded first is still returned as the same
    // object.
    EXPECT_EQ(FontFNT::getOrLoad(good), a);
}

} // namespace

/*
 * Checks label layout by numbers: glyph quad corners, content size, line count, scale, tint and
 * texture coordinates, with no picture drawn. The bitmap tests share a tiny font file which the
 * fixture writes before each test, so expected positions can be worked out by hand from its
 * metrics. The TrueType and system font tests compare sizes with each other or with loose bounds,
 * since real font metrics are not fixed here. Fallbacks are checked through the label's state
 * together with the captured log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "2d/FontFNT.h"
#include "2d/Label.h"
#include "LogCapture.h"
#include "base/Director.h"
#include "base/Log.h"
#include "renderer/Texture2D.h"

using namespace fenmo2d;

namespace {

// Test processes run in parallel and share the output folder: write beside
// the target and rename over it.
void writeFile(const std::string& path, const std::string& text)
{
    // The process id keeps the temporary names of parallel processes apart. The stream is an
    // unnamed object, so it is flushed and closed at the end of its own statement; the rename
    // therefore moves a complete file.
    std::string temp = path + "." + std::to_string(getpid());
    std::ofstream(temp, std::ios::binary) << text;
    std::filesystem::rename(temp, path);
}

// A font with simple metrics: size 10, lines 10 high; A and V are 8x8 at
// offset (1, 2), B is 6x7 at offset (2, 3); every letter advances 10, the
// space 5; the pair A-V kerns by -3. The page is the 128x128 fixture picture.
std::string layoutFont()
{
    // SetUp calls this before every test, so the folder exists by the time a test writes further
    // font files into it.
    std::string dir = std::string(PLUMORA_TEST_OUT) + "/labels_layout";
    std::filesystem::create_directories(dir);
    std::string path = dir + "/layout.fnt";
    writeFile(path, "info face=\"layout\" size=10\n"
                    "common lineHeight=10 base=8 scaleW=128 scaleH=128 pages=1\n"
                    "page id=0 file=\"" PLUMORA_TEST_DATA "/labels/mono16.png\"\n"
                    "char id=65 x=0 y=0 width=8 height=8 xoffset=1 yoffset=2 xadvance=10 page=0\n"
                    "char id=66 x=10 y=0 width=6 height=7 xoffset=2 yoffset=3 xadvance=10 page=0\n"
                    "char id=86 x=20 y=0 width=8 height=8 xoffset=1 yoffset=2 xadvance=10 page=0\n"
                    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5 page=0\n"
                    "kerning first=65 second=86 amount=-3\n");
    return path;
}

// Position in label space, where x grows to the right and y grows upwards from the bottom edge.
// The first of two lines therefore has the larger top.
struct Corner
{
    float left, top;
};

class LabelTest : public ::testing::Test, protected fenmo2d::test::LogCapture
{
  protected:
    void SetUp() override { _font = layoutFont(); }
    void TearDown() override
    {
        // The size rule is static state shared by all labels, so a rule left behind would change
        // the scale in the next test. Labels are dropped before the font cache is purged, and the
        // director goes last.
        Label::setBMFontSizeRule(nullptr);
        AutoreleasePool::getInstance()->clear();
        FontFNT::purgeCache();
        Director::destroyInstance();
    }
    bool logged(const std::string& part) const { return contains(part); }
    // Keeps the quads in the order the label returns them, which the expected lists rely on.
    static std::vector<Corner> corners(const Label* label)
    {
        std::vector<Corner> out;
        for (const auto& q : label->getQuads())
            out.push_back({q.tl.vertices.x, q.tl.vertices.y});
        return out;
    }

    std::string _font;
};

TEST_F(LabelTest, BitmapLayoutPlacesGlyphQuads)
{
    struct Case
    {
        const char* name;
        std::string text;
        TextHAlignment h;
        TextVAlignment v;
        Size dimensions;
        float maxLineWidth;
        bool breakWithoutSpace;
        std::vector<Corner> expected; // top-left corner of each quad
        Size contentSize;
        int lines;
    };
    using H = TextHAlignment;
    using V = TextVAlignment;
    // Worked from the font's metrics: in "AB" the top of A is 10 - 2 = 8 and B starts at 10 + 2 =
    // 12, while the kerned V starts at 10 - 3 + 1 = 8. Centred in a 40 by 30 box, the 20 by 10
    // text moves by (10, 10), so A lands at (11, 18). At a limit of 25, "AB AB" would need 45 and
    // wraps at the space, whereas "ABAB" stays 40 wide unless breaking inside words is allowed.
    const std::vector<Case> cases = {
        {"advance and offsets", "AB", H::LEFT, V::TOP, {}, 0, false, {{1, 8}, {12, 7}}, {20, 10}, 1},
        {"kerning", "AV", H::LEFT, V::TOP, {}, 0, false, {{1, 8}, {8, 8}}, {17, 10}, 1},
        {"space advances without a quad",
         "A B",
         H::LEFT,
         V::TOP,
         {},
         0,
         false,
         {{1, 8}, {17, 7}},
         {25, 10},
         1},
        {"line height", "A\nB", H::LEFT, V::TOP, {}, 0, false, {{1, 18}, {2, 7}}, {10, 20}, 2},
        {"empty lines count", "A\n\nB", H::LEFT, V::TOP, {}, 0, false, {{1, 28}, {2, 7}}, {10, 30}, 3},
        {"centre in a box",
         "AB",
         H::CENTER,
         V::CENTER,
         {40, 30},
         0,
         false,
         {{11, 18}, {22, 17}},
         {40, 30},
         1},
        {"right and bottom in a box",
         "AB",
         H::RIGHT,
         V::BOTTOM,
         {40, 30},
         0,
         false,
         {{21, 8}, {32, 7}},
         {40, 30},
         1},
        {"lines centred on the widest",
         "AB\nA",
         H::CENTER,
         V::TOP,
         {},
         0,
         false,
         {{1, 18}, {12, 17}, {6, 8}},
         {20, 20},
         2},
        {"trailing spaces do not shift",
         "AB  ",
         H::RIGHT,
         V::TOP,
         {30, 0},
         0,
         false,
         {{11, 8}, {22, 7}},
         {30, 10},
         1},
        {"wrap at max line width",
         "AB AB",
         H::LEFT,
         V::TOP,
         {},
         25,
         false,
         {{1, 18}, {12, 17}, {1, 8}, {12, 7}},
         {20, 20},
         2},
        {"wrap at box width",
         "AB AB",
         H::LEFT,
         V::TOP,
         {25, 0},
         0,
         false,
         {{1, 18}, {12, 17}, {1, 8}, {12, 7}},
         {25, 20},
         2},
        {"long word overflows",
         "ABAB",
         H::LEFT,
         V::TOP,
         {},
         25,
         false,
         {{1, 8}, {12, 7}, {21, 8}, {32, 7}},
         {40, 10},
         1},
        {"long word breaks without space",
         "ABAB",
         H::LEFT,
         V::TOP,
         {},
         25,
         true,
         {{1, 18}, {12, 17}, {1, 8}, {12, 7}},
         {20, 20},
         2},
        {"missing glyph is skipped", "A?B", H::LEFT, V::TOP, {}, 0, false, {{1, 8}, {12, 7}}, {20, 10}, 1},
        {"empty text", "", H::LEFT, V::TOP, {}, 0, false, {}, {0, 0}, 0},
        {"empty text keeps the box", "", H::LEFT, V::TOP, {40, 30}, 0, false, {}, {40, 30}, 0},
    };
    for (const Case& c : cases) {
        // Created empty and filled last, so the text is set with the alignment, box and break mode
        // of its case already in place. A maximum line width of 0 means no limit.
        Label* label = Label::createWithBMFont(_font, "", c.h, int(c.maxLineWidth));
        ASSERT_NE(label, nullptr);
        label->setVerticalAlignment(c.v);
        label->setDimensions(c.dimensions.width, c.dimensions.height);
        label->setLineBreakWithoutSpace(c.breakWithoutSpace);
        label->setString(c.text);
        std::vector<Corner> got = corners(label);
        // Stops at a differing count, since the loop below indexes both lists by the same number.
        ASSERT_EQ(got.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_FLOAT_EQ(got[i].left, c.expected[i].left) << c.name << " quad " << i;
            EXPECT_FLOAT_EQ(got[i].top, c.expected[i].top) << c.name << " quad " << i;
        }
        EXPECT_EQ(label->getContentSize(), c.contentSize) << c.name;
        EXPECT_EQ(label->getStringNumLines(), c.lines) << c.name;
    }
    // The question mark has no entry in the font. It is left out of the layout without any
    // advance, and its code point U+003F has to appear in the log.
    EXPECT_TRUE(logged("U+003F"));
}

TEST_F(LabelTest, BitmapQuadSizeAndTextureCoordinates)
{
    // B sits at (10, 0) in the page and measures 6 by 7. The image offset (4, 2) moves its
    // rectangle to x 14 to 20 and y 2 to 9, each divided by the page size of 128. The offset must
    // leave the quad's own size alone.
    Label* label = Label::createWithBMFont(_font, "B", TextHAlignment::LEFT, 0, Vec2(4, 2));
    ASSERT_NE(label, nullptr);
    auto quads = label->getQuads();
    ASSERT_EQ(quads.size(), 1u);
    const auto& q = quads[0];
    EXPECT_FLOAT_EQ(q.br.vertices.x - q.bl.vertices.x, 6.f);
    EXPECT_FLOAT_EQ(q.tl.vertices.y - q.bl.vertices.y, 7.f);
    // Texture v runs down the page; the image offset shifts the rectangle.
    EXPECT_FLOAT_EQ(q.tl.texCoords.u, 14.f / 128.f);
    EXPECT_FLOAT_EQ(q.tl.texCoords.v, 2.f / 128.f);
    EXPECT_FLOAT_EQ(q.br.texCoords.u, 20.f / 128.f);
    EXPECT_FLOAT_EQ(q.br.texCoords.v, 9.f / 128.f);
    ASSERT_NE(label->getQuadTexture(0), nullptr);
    EXPECT_EQ(label->getQuadTexture(0)->getPixelsWide(), 128);
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
}

TEST_F(LabelTest, BitmapFontSizeScalesAndTheRuleHookDecides)
{
    struct Case
    {
        const char* name;
        float requested;
        Label::BMFontSizeRule rule;
        float expectedSize;
    };
    // The rule's second argument is the size stated in the file, here 10, so the last case yields
    // 5. With no rule set, a requested 0 falls back to the file's 10.
    const std::vector<Case> cases = {
        {"zero takes the file size", 0.f, nullptr, 10.f},
        {"a positive size wins", 20.f, nullptr, 20.f},
        {"the hook decides", 0.f, [](float, float file) { return file / 2.f; }, 5.f},
    };
    for (const Case& c : cases) {
        // The rule has to be in place before the font is set, because that call is where the
        // requested size is passed in.
        Label::setBMFontSizeRule(c.rule);
        Label* label = Label::create();
        ASSERT_TRUE(label->setBMFontFilePath(_font, Vec2(0, 0), c.requested)) << c.name;
        label->setString("AB");
        // Everything scales by the chosen size over the file's 10. Size 20 gives a factor of 2, so
        // B starts at 24 and is 12 wide; size 5 gives one half, so it starts at 6 and is 3 wide.
        float scale = c.expectedSize / 10.f;
        EXPECT_FLOAT_EQ(label->getBMFontSize(), c.expectedSize) << c.name;
        EXPECT_EQ(label->getContentSize(), Size(20 * scale, 10 * scale)) << c.name;
        auto quads = label->getQuads();
        ASSERT_EQ(quads.size(), 2u) << c.name;
        EXPECT_FLOAT_EQ(quads[1].tl.vertices.x, 12 * scale) << c.name;
        EXPECT_FLOAT_EQ(quads[1].br.vertices.x - quads[1].bl.vertices.x, 6 * scale) << c.name;
        EXPECT_FLOAT_EQ(label->getLineHeight(), 10 * scale) << c.name;
    }
}

TEST_F(LabelTest, BadFontLeavesLabelEmptyAndKeepsEarlierFont)
{
    // A label is returned even when its font cannot be loaded; it just has no quads and no size.
    Label* missing = Label::createWithBMFont("no_such_font.fnt", "AB");
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->getQuads().empty());
    EXPECT_EQ(missing->getContentSize(), Size(0, 0));
    EXPECT_TRUE(logged("no_such_font.fnt"));

    std::string bad = std::string(PLUMORA_TEST_OUT) + "/labels_layout/bad.fnt";
    // This file fails on a value that is not a number. The next one has readable values but names
    // a page picture that does not exist, so the two reach different stages of loading.
    writeFile(bad, "common lineHeight=10\npage id=0 file=\"x.png\"\nchar id=65 width=oops\n");
    std::string noPage = std::string(PLUMORA_TEST_OUT) + "/labels_layout/nopage.fnt";
    writeFile(noPage, "common lineHeight=10\npage id=0 file=\"absent.png\"\nchar id=65 xadvance=3\n");

    Label* label = Label::createWithBMFont(_font, "AB");
    ASSERT_EQ(label->getQuads().size(), 2u);
    // A failed change of font must be all or nothing: the call returns false, while the old path
    // and both old quads stay as they were.
    for (const std::string& file : {bad, noPage}) {
        EXPECT_FALSE(label->setBMFontFilePath(file)) << file;
        EXPECT_EQ(label->getBMFontFilePath(), _font);
        EXPECT_EQ(label->getQuads().size(), 2u);
    }
    EXPECT_TRUE(logged("bad.fnt"));
    EXPECT_TRUE(logged("absent.png"));
    // The good font is still cached: a new label gets it without reloading.
    EXPECT_EQ(FontFNT::getOrLoad(_font)->getGlyphCount(), 4u);
}

TEST_F(LabelTest, ColourAndOpacityTintTheQuads)
{
    // The quad colour is the product of label colour and text colour, and its alpha combines the
    // text alpha 128 with the full opacity 255, which leaves 128.
    Label* label = Label::createWithBMFont(_font, "A");
    label->setOpacityModifyRGB(false);
    label->setColor(Color3B(200, 100, 50));
    label->setTextColor(Color4B(255, 255, 255, 128));
    label->setOpacity(255);
    auto c = label->getQuads().at(0).tl.colors;
    EXPECT_EQ(c, Color4B(200, 100, 50, 128));
    // With this switch on, the colour is multiplied by the alpha as well: 200 * 128 / 255 is about
    // 100, and likewise 100 becomes 50 and 50 becomes 25. The quads have to follow the switch
    // without the text being set again.
    label->setOpacityModifyRGB(true);
    c = label->getQuads().at(0).br.colors;
    EXPECT_EQ(c, Color4B(100, 50, 25, 128));
    label->setBlendFunc(BlendFunc::ADDITIVE);
    EXPECT_EQ(label->getBlendFunc(), BlendFunc::ADDITIVE);
}

TEST_F(LabelTest, TrueTypeAndSystemFontRenderOneTexture)
{
    Label* sys = Label::createWithSystemFont("Hi", "Arial", 20);
    ASSERT_NE(sys, nullptr);
    EXPECT_EQ(sys->getLabelType(), Label::LabelType::STRING_TEXTURE);
    ASSERT_EQ(sys->getQuads().size(), 1u);
    ASSERT_NE(sys->getQuadTexture(0), nullptr);
    // Kept as the reference for the two-line text below: repeating the same word on a second line
    // must double the height and leave the width unchanged.
    Size one = sys->getContentSize();
    EXPECT_GT(one.width, 10.f);
    EXPECT_GT(sys->getLineHeight(), 15.f);
    EXPECT_FLOAT_EQ(one.height, sys->getLineHeight());

    sys->setString("Hi\nHi");
    EXPECT_FLOAT_EQ(sys->getContentSize().height, 2 * sys->getLineHeight());
    EXPECT_FLOAT_EQ(sys->getContentSize().width, one.width);
    sys->setDimensions(100, 80);
    // Once both box sides are set, the content size is the box and no longer the measured text.
    EXPECT_EQ(sys->getContentSize(), Size(100, 80));
    sys->setSystemFontSize(40);
    EXPECT_FLOAT_EQ(sys->getSystemFontSize(), 40.f);
    EXPECT_GT(sys->getLineHeight(), 30.f);

    TTFConfig config(std::string(PLUMORA_DEFAULT_FONT_DIR) + "/DejaVuSansMono.ttf", 16);
    config.outlineSize = 2;
    Label* ttf = Label::createWithTTF(config, "WW", TextHAlignment::CENTER);
    EXPECT_EQ(ttf->getLabelType(), Label::LabelType::TTF);
    EXPECT_EQ(ttf->getTTFConfig().fontFilePath, config.fontFilePath);
    EXPECT_EQ(ttf->getTTFConfig().outlineSize, 2);
    EXPECT_EQ(ttf->getHorizontalAlignment(), TextHAlignment::CENTER);
    // All letters of a monospaced font advance equally, so four of them are twice as wide as two.
    // Padding added once per string would count twice on the right-hand side, so the tolerance of
    // 1 also limits such padding.
    float monoWidth = ttf->getContentSize().width;
    ttf->setString("WWWW");
    EXPECT_NEAR(ttf->getContentSize().width, 2 * monoWidth, 1.f);
}

TEST_F(LabelTest, MissingTrueTypeFileFallsBackToTheDefaultFont)
{
    Label* label = Label::createWithTTF("Hello", "fonts/missing.ttf", 18);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(logged("fonts/missing.ttf"));
    EXPECT_EQ(label->getQuads().size(), 1u);
    EXPECT_GT(label->getContentSize().width, 0.f);
    // The configuration still reports the path that was asked for, not that of the font used in
    // its place.
    EXPECT_EQ(label->getTTFConfig().fontFilePath, "fonts/missing.ttf");
}

TEST_F(LabelTest, TrueTypeWrapsAtTheBoxWidth)
{
    Label* label =
        Label::createWithTTF("aaa bbb ccc", std::string(PLUMORA_DEFAULT_FONT_DIR) + "/DejaVuSans.ttf", 16);
    float oneLine = label->getContentSize().width;
    // Three quarters of the one-line width holds two of the three similar words but not the third,
    // hence two lines. The height 0 leaves the box open downwards, so the content height follows
    // the line count.
    label->setDimensions(oneLine * 0.75f, 0);
    EXPECT_EQ(label->getStringNumLines(), 2);
    EXPECT_FLOAT_EQ(label->getContentSize().height, 2 * label->getLineHeight());
}

} // namespace

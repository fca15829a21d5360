#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "2d/FontFNT.h"
#include "2d/Label.h"
#include "CtlGamePool.h"
#include "GLTestEnv.h"
#include "GameTables.h"
#include "GoldenImage.h"
#include "platform/FileUtils.h"
#include "renderer/Renderer.h"

namespace fs = std::filesystem;
using fenmo2d::BMFontGlyph;
using fenmo2d::FontFNT;
using fenmo2d::RgbaImage;

namespace {

std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Pixel
{
    int r, g, b, a;
};

Pixel pixelAt(const RgbaImage& image, int x, int y)
{
    const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * static_cast<size_t>(image.width) + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// A bitmap font as a reader of the package sees it: the parsed .fnt and its page picture.
struct LoadedFont
{
    FontFNT* font = nullptr;
    RgbaImage page;

    explicit LoadedFont(const std::string& fntPath)
    {
        const std::string text = readText(fntPath);
        std::string error;
        font = FontFNT::parse(text.data(), text.size(), &error);
        EXPECT_NE(font, nullptr) << fntPath << ": " << error;
        if (font && !font->getPages().empty())
            page = fenmo2d::test::readPng((fs::path(fntPath).parent_path() / font->getPages()[0]).string());
    }
    ~LoadedFont()
    {
        if (font) font->release();
    }
    LoadedFont(const LoadedFont&) = delete;
    LoadedFont& operator=(const LoadedFont&) = delete;

    // The pixel at (x, y) of a glyph's own picture.
    Pixel at(const BMFontGlyph& g, int x, int y) const
    {
        return pixelAt(page, int(g.rect.origin.x) + x, int(g.rect.origin.y) + y);
    }
    // The width of a line of text: advances plus kerning.
    float lineWidth(const std::string& text) const
    {
        float width = 0.f;
        for (size_t i = 0; i < text.size(); ++i) {
            const BMFontGlyph* g = font->getGlyph(static_cast<unsigned char>(text[i]));
            EXPECT_NE(g, nullptr) << text[i];
            if (!g) continue;
            width += g->xAdvance;
            if (i + 1 < text.size())
                width += font->getKerning(static_cast<unsigned char>(text[i]),
                                          static_cast<unsigned char>(text[i + 1]));
        }
        return width;
    }
};

// Runs fontgen over one description with the system's font folder; its exit code and output.
class FontgenRun : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = std::string(PLUMORA_TEST_OUT) + "/fontgen/" + info->name() + "/";
    }

    int run(const std::string& description, int index = 0)
    {
        const std::string base = root + std::to_string(index) + "/";
        fs::remove_all(base);
        fs::create_directories(base);
        std::ofstream(base + "fonts.json", std::ios::binary) << description;
        out = base + "out/";
        const std::string command = std::string(PLUMORA_FONTGEN) + " " + base + "fonts.json " + out +
                                    " --font-dir " + PLUMORA_DEFAULT_FONT_DIR + " > " + base + "log.txt 2>&1";
        const int status = std::system(command.c_str());
        output = readText(base + "log.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // One font on the bold face with the given fields after "file" and "face".
    static std::string oneFont(const std::string& fields, const std::string& file = "t.fnt")
    {
        return R"({"fonts": [{"file": ")" + file + R"(", "face": "DejaVuSans-Bold.ttf", )" + fields + "}]}";
    }

    std::string root, out, output;
};

TEST_F(FontgenRun, BadDescriptionsStopWithTheFieldNamedAndWriteNothing)
{
    const std::string ok = R"("size": 20, "chars": "01", "fill": [[255, 255, 255]])";
    struct Case
    {
        std::string description;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"{\"fonts\": [", "not a JSON object"},
        {"{\"fonts\": []}", "\"fonts\" must be a list"},
        {oneFont(ok, "../t.fnt"), "\"file\" must be a plain file name"},
        {oneFont(ok, "t.png"), "ending in .fnt"},
        {R"({"fonts": [{"file": "t.fnt", "face": "/etc/passwd", "size": 20, "chars": "1", "fill": [[1, 2, 3]]}]})",
         "\"face\" must be a plain font file name"},
        {R"({"fonts": [{"file": "t.fnt", "face": "NoSuchFace.ttf", "size": 20, "chars": "1", "fill": [[1, 2, 3]]}]})",
         "no face NoSuchFace.ttf"},
        {oneFont(R"("size": 3, "chars": "1", "fill": [[1, 2, 3]])"),
         "\"size\" must be a whole number from 4 to 512"},
        {oneFont(R"("size": 20.5, "chars": "1", "fill": [[1, 2, 3]])"), "\"size\""},
        {oneFont(R"("size": 20, "chars": "", "fill": [[1, 2, 3]])"), "\"chars\" must be a text"},
        {oneFont(R"("size": 20, "chars": "1a1", "fill": [[1, 2, 3]])"), "repeats the character '1'"},
        {oneFont(R"("size": 20, "chars": "1\t", "fill": [[1, 2, 3]])"), "control character"},
        {oneFont("\"size\": 20, \"chars\": \"1\xff\", \"fill\": [[1, 2, 3]]"), "not a JSON object"},
        {oneFont(R"("size": 20, "chars": "1", "fill": [])"), "\"fill\" must be a list of 1 to 8 colours"},
        {oneFont(R"("size": 20, "chars": "1", "fill": [[1, 2, 300]])"), "\"fill\""},
        {oneFont(ok + R"(, "outline": {"width": 65, "color": [0, 0, 0]})"), "\"width\""},
        {oneFont(ok + R"(, "outline": {"width": 2})"), "\"outline.color\" is missing"},
        {oneFont(ok + R"(, "shadow": {"offset": [1, 2, 3], "color": [0, 0, 0]})"), "\"shadow\" must be"},
        {oneFont(ok + R"(, "tracking": 99)"), "\"tracking\""},
        // CJK is not in the face: the tool says so rather than writing a font without it.
        {oneFont("\"size\": 20, \"chars\": \"1\xe4\xb8\x80\", \"fill\": [[1, 2, 3]]"),
         "has no glyph for U+4E00"},
        {R"({"fonts": [{"file": "t.fnt", "face": "DejaVuSans.ttf", "size": 20, "chars": "1", "fill": [[1, 2, 3]]},
                       {"file": "t.fnt", "face": "DejaVuSans.ttf", "size": 20, "chars": "1", "fill": [[1, 2, 3]]}]})",
         "repeats an earlier font"},
        // The first font is good; nothing of it is written when the second fails.
        {R"({"fonts": [{"file": "a.fnt", "face": "DejaVuSans.ttf", "size": 20, "chars": "1", "fill": [[1, 2, 3]]},
                       {"file": "b.fnt", "face": "DejaVuSans.ttf", "size": 20, "chars": "1", "fill": [[1, 2]]}]})",
         "fonts[1] (\"b.fnt\"): \"fill\""},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].description);
        EXPECT_EQ(run(cases[i].description, int(i)), 1);
        EXPECT_NE(output.find(cases[i].message), std::string::npos) << output;
        EXPECT_FALSE(fs::exists(out) && !fs::is_empty(out)) << "files were written";
    }
}

// A vertical bar, red at the top fading to blue at the baseline, a 3-pixel
// green outline and a black shadow 4 pixels right and down: each shows where
// the description puts it.
TEST_F(FontgenRun, FillOutlineAndShadowShowWhereTheDescriptionPutsThem)
{
    const std::string plain = R"("size": 48, "chars": "I-", "fill": [[255, 0, 0], [0, 0, 255]])";
    ASSERT_EQ(run(oneFont(plain), 0), 0) << output;
    LoadedFont bare(out + "t.fnt");
    ASSERT_EQ(run(oneFont(plain + R"(, "outline": {"width": 3, "color": [0, 255, 0]},
                                     "shadow": {"offset": [4, 4], "color": [0, 0, 0]})"),
                  1),
              0)
        << output;
    LoadedFont styled(out + "t.fnt");
    ASSERT_TRUE(bare.font && styled.font);
    ASSERT_FALSE(styled.page.empty());
    EXPECT_EQ(styled.font->getGlyphCount(), 2u);
    EXPECT_EQ(styled.page.width & (styled.page.width - 1), 0) << "a power-of-two page";
    EXPECT_EQ(styled.page.height & (styled.page.height - 1), 0);

    const BMFontGlyph* b = bare.font->getGlyph('I');
    const BMFontGlyph* s = styled.font->getGlyph('I');
    ASSERT_TRUE(b && s);
    ASSERT_LE(s->rect.getMaxX(), float(styled.page.width));
    ASSERT_LE(s->rect.getMaxY(), float(styled.page.height));
    // The outline widens the picture by 3 on each side, the shadow by 4 more on the right and below
    // (a pixel either way for the bar's anti-aliased edges).
    EXPECT_NEAR(s->rect.size.width, b->rect.size.width + 3 + 3 + 4, 1.f);
    EXPECT_NEAR(s->rect.size.height, b->rect.size.height + 3 + 3 + 4, 1.f);
    // The outline adds its width to the advance, so neighbours' outlines never cover a fill.
    EXPECT_EQ(s->xAdvance, b->xAdvance + 3);
    // The bar stands on the baseline; the outline and the shadow reach 3 and 4 pixels below it.
    EXPECT_EQ(b->yOffset + b->rect.size.height, bare.font->getBase());
    EXPECT_EQ(s->yOffset + s->rect.size.height, styled.font->getBase() + 3 + 4);

    const int w = int(s->rect.size.width), h = int(s->rect.size.height);
    auto isGreen = [](Pixel p) { return p.a > 200 && p.g > 200 && p.r < 60 && p.b < 60; };
    auto isBlack = [](Pixel p) { return p.a > 200 && p.r < 40 && p.g < 40 && p.b < 40; };
    // Across the middle: outline, then fill, then outline, then the shadow on the right.
    const int mid = h / 2;
    EXPECT_TRUE(isGreen(styled.at(*s, 1, mid)));
    const Pixel centre = styled.at(*s, (w - 4) / 2, mid);
    EXPECT_EQ(centre.a, 255);
    EXPECT_GT(centre.r + centre.b, 200) << "fill at the centre";
    EXPECT_LT(centre.g, 30);
    EXPECT_TRUE(isBlack(styled.at(*s, w - 2, mid)));
    EXPECT_TRUE(isBlack(styled.at(*s, w - 3, mid)));
    // Down the middle: red above, blue below, shadow at the very bottom.
    const int col = (w - 4) / 2;
    const Pixel upper = styled.at(*s, col, 3 + (h - 10) / 5);
    const Pixel lower = styled.at(*s, col, 3 + (h - 10) * 4 / 5);
    EXPECT_GT(upper.r, upper.b + 100) << "red near the top";
    EXPECT_GT(lower.b, lower.r + 100) << "blue near the baseline";
    EXPECT_TRUE(isBlack(styled.at(*s, col + 4, h - 1)));
    // Nothing shows above-left of the outline: the shadow goes only right and down.
    EXPECT_EQ(styled.at(*s, 0, 0).a, 0);
}

// The package's fonts: the score labels' "fnt_commen.fnt" shows any text a
// score pop-up or a scene label may ask for, light so that the score colours
// tint it; the map's "fnt_bian.fnt" shows level numbers. Both are outlined.
TEST(PackagedFonts, CoverTheirTextAndAreOutlined)
{
    struct Case
    {
        const char* file;
        std::string chars;
        bool lightFill; // the label colour tints it
    };
    std::string printable;
    for (char c = ' '; c <= '~'; ++c)
        printable += c;
    const std::vector<Case> cases = {{CtlGamePool::kScoreFont, printable, true},
                                     {"fnt_bian.fnt", "0123456789", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        LoadedFont f(std::string(PLUMORA_PACKAGE_DIR) + "/assets/" + c.file);
        ASSERT_NE(f.font, nullptr);
        ASSERT_FALSE(f.page.empty());
        for (char ch : c.chars) {
            const BMFontGlyph* g = f.font->getGlyph(static_cast<unsigned char>(ch));
            ASSERT_NE(g, nullptr) << "'" << ch << "'";
            EXPECT_GT(g->xAdvance, 0.f) << ch;
            if (ch == ' ') continue;
            ASSERT_LE(g->rect.getMaxX(), float(f.page.width)) << ch;
            ASSERT_LE(g->rect.getMaxY(), float(f.page.height)) << ch;
        }
        // Across the middle of each digit: dark outline pixels at the edges, lit fill inside.
        for (char digit = '0'; digit <= '9'; ++digit) {
            const BMFontGlyph* g = f.font->getGlyph(static_cast<unsigned char>(digit));
            ASSERT_NE(g, nullptr);
            const int row = int(g->rect.size.height) / 2;
            int firstOpaque = -1, brightest = 0;
            for (int x = 0; x < int(g->rect.size.width); ++x) {
                const Pixel p = f.at(*g, x, row);
                if (p.a < 250) continue;
                if (firstOpaque < 0) firstOpaque = x;
                brightest = std::max(brightest, std::min({p.r, p.g, p.b}) + (c.lightFill ? 0 : p.r + p.g));
            }
            ASSERT_GE(firstOpaque, 0) << digit;
            const Pixel edge = f.at(*g, firstOpaque, row);
            EXPECT_LT(std::max({edge.r, edge.g, edge.b}), 140) << digit << ": a dark outline";
            EXPECT_GE(brightest, c.lightFill ? 230 : 400) << digit << ": a lit fill";
        }
    }
}

// The sizes the game shows them at: a score pop-up grows to scale 0.45; a map
// level number (1 to 1630) has 162 by 120 map units, at scale 0.3 up to 999 and 0.24 above.
TEST(PackagedFonts, ReadableAtTheGamesScalesAndFitTheMapButtons)
{
    LoadedFont score(std::string(PLUMORA_PACKAGE_DIR) + "/assets/" + CtlGamePool::kScoreFont);
    LoadedFont map(std::string(PLUMORA_PACKAGE_DIR) + "/assets/fnt_bian.fnt");
    ASSERT_TRUE(score.font && map.font);
    const BMFontGlyph* eight = score.font->getGlyph('8');
    ASSERT_NE(eight, nullptr);
    EXPECT_GE(eight->rect.size.height * 0.45f, 28.f) << "score digits at the pop-up's full size";
    EXPECT_LE(score.lineWidth("12345") * 0.45f, 320.f) << "a five-digit score within half the screen";

    struct Case
    {
        const char* level;
        float scale;
    };
    for (const Case& c : {Case{"1", 0.3f}, Case{"888", 0.3f}, Case{"999", 0.3f}, Case{"1000", 0.24f},
                          Case{"1630", 0.24f}, Case{"8888", 0.24f}}) {
        SCOPED_TRACE(c.level);
        EXPECT_LE(map.lineWidth(c.level) * c.scale, 162.f);
        EXPECT_LE(map.font->getLineHeight() * c.scale, 120.f);
        EXPECT_GE(map.font->getGlyph('1')->rect.size.height * c.scale, 20.f);
    }
}

// A score pop-up in the first score colour and a map level number, drawn from
// the package as the game shows them.
TEST(PackagedFonts, LabelsMatchGolden)
{
    ASSERT_NE(fenmo2d::test::GLTestEnv::setUp(fenmo2d::Size(224, 64)), nullptr);
    fenmo2d::FileUtils::getInstance()->setPackageBaseDir(PLUMORA_PACKAGE_DIR);
    fenmo2d::Label* score = fenmo2d::Label::createWithBMFont(CtlGamePool::kScoreFont, "+360");
    fenmo2d::Label* level = fenmo2d::Label::createWithBMFont("fnt_bian.fnt", "1630");
    ASSERT_TRUE(score && level);
    score->setColor(SCORE_COLOR_ARRAY[1]);
    score->setScale(0.45f);
    score->setAnchorPoint(fenmo2d::Vec2(0.f, 0.f));
    score->setPosition(fenmo2d::Vec2(4.f, 14.f));
    level->setScale(0.24f);
    level->setAnchorPoint(fenmo2d::Vec2(0.f, 0.f));
    level->setPosition(fenmo2d::Vec2(132.f, 18.f));
    const RgbaImage image = fenmo2d::test::GLTestEnv::drawFrame([&](fenmo2d::Renderer* r) {
        score->visit(r, fenmo2d::Mat4(), 0);
        level->visit(r, fenmo2d::Mat4(), 0);
    });
    auto result = fenmo2d::test::compareWithGolden(image, "packaged_fonts", {2, 0});
    EXPECT_TRUE(result.ok) << result.message;
    fenmo2d::AutoreleasePool::getInstance()->clear();
    FontFNT::purgeCache();
    fenmo2d::FileUtils::destroyInstance();
    fenmo2d::test::GLTestEnv::tearDown();
}

} // namespace

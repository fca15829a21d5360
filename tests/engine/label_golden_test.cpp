/*
 * Builds a label from a bitmap or TrueType font, visits it once through a renderer in a 96 by 40
 * GL environment and compares the resulting picture with a stored one. The fixture opens the
 * environment before each test and closes it afterwards, so a label has to be built and drawn in
 * between.
 */
#include <gtest/gtest.h>

#include <string>

#include "2d/FontFNT.h"
#include "2d/Label.h"
#include "GLTestEnv.h"
#include "GoldenImage.h"
#include "renderer/Renderer.h"

using namespace fenmo2d;
using fenmo2d::test::GLTestEnv;

namespace {

class LabelGoldenTest : public ::testing::Test
{
  protected:
    void SetUp() override { ASSERT_NE(GLTestEnv::setUp(Size(96, 40)), nullptr); }
    void TearDown() override
    {
        // Pooled labels go first, then the cached fonts and the GL environment last, so that
        // anything they hold on the GPU is given up while the environment still exists.
        AutoreleasePool::getInstance()->clear();
        FontFNT::purgeCache();
        GLTestEnv::tearDown();
    }

    static RgbaImage draw(Label* label)
    {
        return GLTestEnv::drawFrame([&](Renderer* r) { label->visit(r, Mat4(), 0); });
    }
};

// Two lines of the bitmap fixture font, centred, with a kerned pair and a tint.
TEST_F(LabelGoldenTest, BitmapLabelMatchesGolden)
{
    Label* label = Label::createWithBMFont(std::string(PLUMORA_TEST_DATA) + "/labels/mono16.fnt",
                                           "AV 42\nfen!", TextHAlignment::CENTER);
    ASSERT_NE(label, nullptr);
    // Four glyphs on each line make eight; the space and the line break yield no quad.
    ASSERT_EQ(label->getQuads().size(), 8u);
    label->setColor(Color3B(255, 220, 120));
    label->setAnchorPoint(Vec2(0.f, 0.f));
    label->setPosition(Vec2(8.f, 2.f));
    auto result = fenmo2d::test::compareWithGolden(draw(label), "label_bmfont", {2, 0});
    EXPECT_TRUE(result.ok) << result.message;
}

// The default TrueType font, right-aligned and vertically centred in a box.
TEST_F(LabelGoldenTest, TrueTypeLabelMatchesGolden)
{
    Label* label = Label::createWithTTF("Hi 42", std::string(PLUMORA_DEFAULT_FONT_DIR) + "/DejaVuSans.ttf",
                                        18, Size(88, 36), TextHAlignment::RIGHT, TextVAlignment::CENTER);
    ASSERT_NE(label, nullptr);
    label->setTextColor(Color4B(120, 200, 255, 255));
    label->setAnchorPoint(Vec2(0.f, 0.f));
    label->setPosition(Vec2(4.f, 2.f));
    auto result = fenmo2d::test::compareWithGolden(draw(label), "label_ttf", {2, 0});
    EXPECT_TRUE(result.ok) << result.message;
}

} // namespace

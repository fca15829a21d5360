// Bitmap-font and TrueType label loaders, with the font-is-file flag that
// one TrueType loader carries from label to label.
#include <gtest/gtest.h>

#include "2d/Label.h"
#include "loaders_test_support.h"

using namespace fenmo2d;

namespace {

// The TrueType results depend on the order of the labels in the file, because the loader's flag
// passes from one label to the next while SetUp reads them. The tables below only look at the
// finished labels, so the order of their rows has no effect on the flag.
class LoadersLabelsTest : public loaders_test::LoaderFixture
{
  protected:
    void SetUp() override
    {
        LoaderFixture::SetUp();
        // The reading must start with the flag unset, or the first label's fontSize would go to
        // the TrueType settings and not to the system font.
        ASSERT_NE(read("loaders_labels"), nullptr);
    }
};

TEST_F(LoadersLabelsTest, BitmapFontLabelProperties)
{
    loaders_test::runCases<Label>(
        *owner, {
                    {"bitmap", "fntFile selects the bitmap font with the file's own size",
                     [](Label* l) {
                         EXPECT_EQ(l->getLabelType(), Label::LabelType::BMFONT);
                         EXPECT_EQ(l->getBMFontFilePath(), "labels/mono16.fnt");
                         // The size comes from the font file, so the check asks for a positive
                         // value and does not tie the test to one number.
                         EXPECT_GT(l->getBMFontSize(), 0.f);
                     }},
                    {"bitmap", "string", [](Label* l) { EXPECT_EQ(l->getString(), "Hi 42"); }},
                    {"bitmap", "blendFunc",
                     [](Label* l) {
                         EXPECT_EQ(l->getBlendFunc().src, 1u);
                         EXPECT_EQ(l->getBlendFunc().dst, 771u);
                     }},
                });
}

TEST_F(LoadersLabelsTest, TrueTypeLabelProperties)
{
    // Taken from a fresh TTFConfig, so the checks follow the engine's default. A label that still
    // has this size shows that its fontSize went elsewhere.
    const float defaultTTFSize = TTFConfig().fontSize;
    loaders_test::runCases<Label>(
        *owner,
        {
            {"sizeBeforeFirstFont", "the first label's fontSize before any fontName is a system font size",
             [&](Label* l) {
                 // With the flag unset, 14 goes to the system font size. The fontName that follows
                 // names an existing file, so the TrueType path is filled in while the TrueType
                 // size keeps its default.
                 EXPECT_FLOAT_EQ(l->getSystemFontSize(), 14);
                 EXPECT_FLOAT_EQ(l->getTTFConfig().fontSize, defaultTTFSize);
                 EXPECT_EQ(l->getTTFConfig().fontFilePath, "DejaVuSans.ttf");
             }},
            {"fontFile", "an existing font file becomes the TrueType font; fontSize its size",
             [](Label* l) {
                 EXPECT_EQ(l->getTTFConfig().fontFilePath, "DejaVuSans.ttf");
                 // The opposite order to the label above: the font file is known first, so 20
                 // becomes the TrueType size.
                 EXPECT_FLOAT_EQ(l->getTTFConfig().fontSize, 20);
             }},
            {"fontFile", "string", [](Label* l) { EXPECT_EQ(l->getString(), "Play"); }},
            {"fontFile", "alignments: 2 right, then 1 centre keeping right",
             [](Label* l) {
                 // Setting one alignment must pass the other on unchanged; here the vertical one
                 // is set second and RIGHT has to survive it.
                 EXPECT_EQ(l->getHorizontalAlignment(), TextHAlignment::RIGHT);
                 EXPECT_EQ(l->getVerticalAlignment(), TextVAlignment::CENTER);
             }},
            {"fontFile", "dimensions", [](Label* l) { EXPECT_EQ(l->getDimensions(), Size(200, 50)); }},
            {"fontFile", "blendFunc", [](Label* l) { EXPECT_EQ(l->getBlendFunc().src, 770u); }},
            {"sizeAfterFileFont", "a fontSize before fontName uses the flag the previous label left (file)",
             [](Label* l) { EXPECT_FLOAT_EQ(l->getTTFConfig().fontSize, 30); }},
            {"sizeAfterFileFont", "a name that is no file is a system font name",
             [](Label* l) { EXPECT_EQ(l->getSystemFontName(), "Marker Felt"); }},
            {"systemFont", "after a system font name, fontSize is the system font size",
             [&](Label* l) {
                 // The mirror image of "fontFile": a name that is no file clears the flag, so 18
                 // goes to the system font and the TrueType size stays at its default.
                 EXPECT_FLOAT_EQ(l->getSystemFontSize(), 18);
                 EXPECT_FLOAT_EQ(l->getTTFConfig().fontSize, defaultTTFSize);
             }},
            {"systemFont", "alignments: vertical 2 bottom kept when horizontal becomes 1 centre",
             [](Label* l) {
                 // The order is reversed from "fontFile", with the horizontal alignment set last,
                 // so that keeping the other value is covered in both directions.
                 EXPECT_EQ(l->getHorizontalAlignment(), TextHAlignment::CENTER);
                 EXPECT_EQ(l->getVerticalAlignment(), TextVAlignment::BOTTOM);
             }},
        });
}

} // namespace

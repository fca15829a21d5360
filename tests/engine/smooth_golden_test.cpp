// Scissor clipping of scrolled smooth views, drawn offscreen and compared with a golden image.
#include <gtest/gtest.h>

#include "2d/ClippingRectangleNode.h"
#include "2d/LayerColor.h"
#include "GLTestEnv.h"
#include "GoldenImage.h"
#include "base/Director.h"
#include "extension/ScrollViewSmooth.h"
#include "extension/TableViewCell.h"
#include "extension/TableViewSmooth.h"
#include "platform/GLViewImpl.h"
#include "renderer/Renderer.h"

using namespace fenmo2d;
using namespace fenmo2d::extension;
using fenmo2d::test::GLTestEnv;

namespace {

// 128 x 128 of flat colours on whole points: only rounding at quad edges may differ.
const fenmo2d::test::GoldenTolerance TOLERANCE{2, 8};

const Color4B GREY(40, 40, 40, 255), RED(255, 0, 0, 255), GREEN(0, 255, 0, 255), BLUE(0, 0, 255, 255),
    YELLOW(255, 255, 0, 255), MAGENTA(255, 0, 255, 255), CYAN(0, 255, 255, 255), WHITE(255, 255, 255, 255);
const Color4B STRIPES[] = {BLUE, YELLOW, MAGENTA, CYAN};

LayerColor* colorLayer(const Color4B& color, float x, float y, float w, float h)
{
    LayerColor* layer = LayerColor::create(color, w, h);
    layer->setPosition(x, y);
    return layer;
}

// Cells 20 high, each filled by the colour of its index.
struct StripeSource : TableViewDataSourceSmooth
{
    Size cellSizeForTable(TableViewSmooth*) override { return Size(40, 20); }
    TableViewCell* tableCellAtIndex(TableViewSmooth* table, ssize_t idx) override
    {
        TableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = TableViewCell::create();
            cell->addChild(colorLayer(WHITE, 0, 0, 40, 20), 0, 1);
        }
        auto* fill = static_cast<LayerColor*>(cell->getChildByTag(1));
        const Color4B& c = STRIPES[idx % 4];
        fill->setColor(Color3B(c.r, c.g, c.b));
        return cell;
    }
    ssize_t numberOfCellsInTableView(TableViewSmooth*) override { return 10; }
};

class SmoothGoldenTest : public ::testing::Test
{
  protected:
    void SetUp() override { ASSERT_NE(GLTestEnv::setUp(Size(128.f, 128.f)), nullptr); }
    void TearDown() override { GLTestEnv::tearDown(); }
    static Color4B at(const RgbaImage& image, int x, int y) { return GLTestEnv::pixelAt(image, x, 127 - y); }
};

TEST_F(SmoothGoldenTest, ScrolledViewsClipToTheirWindow)
{
    Node* root = Node::create();
    root->addChild(colorLayer(GREY, 0, 0, 128, 128), -10);

    // A 4 x 4 checker of 24-point squares in a 40 x 40 window at (8, 80), scrolled by (-12, -12).
    ScrollViewSmooth* checker = ScrollViewSmooth::create(Size(40, 40));
    checker->setPosition(8, 80);
    checker->setContentSize(Size(96, 96));
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            checker->addChild(colorLayer((row + col) % 2 ? GREEN : RED, col * 24.f, row * 24.f, 24, 24));
    checker->setContentOffset(Vec2(-12, -12));
    root->addChild(checker);

    // A table of 10 stripes in a 40 x 80 window at (80, 8), scrolled so that cells are cut at both edges.
    StripeSource source;
    TableViewSmooth* table = TableViewSmooth::create(&source, Size(40, 80));
    table->setPosition(80, 8);
    table->setContentOffset(Vec2(0, -70));
    root->addChild(table);

    // Inside a clipping rectangle: one window overlaps it, the other lies wholly outside.
    ClippingRectangleNode* clip = ClippingRectangleNode::create(Rect(0, 0, 48, 48));
    clip->setPosition(8, 8);
    ScrollViewSmooth* inner = ScrollViewSmooth::create(Size(40, 40));
    inner->setPosition(24, 16);
    inner->addChild(colorLayer(WHITE, 0, 0, 200, 200));
    inner->setContentOffset(Vec2(-100, -100));
    clip->addChild(inner);
    ScrollViewSmooth* outside = ScrollViewSmooth::create(Size(16, 16));
    outside->setPosition(56, 0);
    outside->addChild(colorLayer(WHITE, 0, 0, 200, 200));
    outside->setContentOffset(Vec2(-100, -100));
    clip->addChild(outside);
    root->addChild(clip);

    RgbaImage image =
        GLTestEnv::drawFrame([&](Renderer* r) { root->visit(r, Mat4::IDENTITY, FLAGS_TRANSFORM_DIRTY); });

    // Checker: window (8..48, 80..120) shows content from (12, 12).
    EXPECT_EQ(at(image, 9, 81), RED);    // content (13, 13): square (0, 0)
    EXPECT_EQ(at(image, 20, 81), GREEN); // content (24, 13): square (1, 0)
    EXPECT_EQ(at(image, 20, 93), RED);   // content (24, 25): square (1, 1)
    EXPECT_EQ(at(image, 47, 119), RED);  // content (51, 51): square (2, 2)
    EXPECT_EQ(at(image, 6, 90), GREY);   // the content reaches here but is clipped
    EXPECT_EQ(at(image, 52, 90), GREY);
    EXPECT_EQ(at(image, 20, 122), GREY);

    // Table: window (80..120, 8..88) shows content [70, 150]: cells 3 to 7.
    EXPECT_EQ(at(image, 100, 9), STRIPES[3]);  // cell 3, cut at the bottom edge
    EXPECT_EQ(at(image, 100, 20), STRIPES[0]); // cell 4
    EXPECT_EQ(at(image, 100, 87), STRIPES[3]); // cell 7, cut at the top edge
    EXPECT_EQ(at(image, 100, 6), GREY);
    EXPECT_EQ(at(image, 100, 90), GREY);

    // Nested: the inner window (32..72, 24..64) is cut to the clip (8..56, 8..56).
    EXPECT_EQ(at(image, 34, 26), WHITE);
    EXPECT_EQ(at(image, 54, 54), WHITE);
    EXPECT_EQ(at(image, 58, 30), GREY);
    EXPECT_EQ(at(image, 30, 30), GREY);
    EXPECT_EQ(at(image, 34, 58), GREY);
    // The window outside its parent's clip shows nothing, neither in the clip nor in its own place.
    EXPECT_EQ(at(image, 12, 12), GREY);
    EXPECT_EQ(at(image, 70, 12), GREY);

    auto result = fenmo2d::test::compareWithGolden(image, "smooth_scissor", TOLERANCE);
    EXPECT_TRUE(result.ok) << result.message;

    // The scissor is off again after the frame.
    EXPECT_FALSE(GLTestEnv::view()->isScissorEnabled());
}

} // namespace

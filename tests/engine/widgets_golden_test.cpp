// A scroll view clipping its content to the view, drawn offscreen and compared with a golden image.
#include <gtest/gtest.h>

#include "2d/ClippingRectangleNode.h"
#include "2d/LayerColor.h"
#include "GoldenImage.h"
#include "extension/ScrollView.h"
#include "widgets_test_support.h"

using namespace fenmo2d;
using namespace fenmo2d::extension;
using fenmo2d::test::GLTestEnv;
using widgets_test::WidgetFixture;

namespace {

const Color4B GREEN(0, 160, 0, 255), BLUE(0, 0, 255, 255), YELLOW(255, 255, 0, 255);

using ScrollGoldenTest = WidgetFixture;

TEST_F(ScrollGoldenTest, ContentIsClippedToTheView)
{
    scene->addChild(LayerColor::create(GREEN, SIDE, SIDE), -1);
    // An 80 x 80 view at (40, 40) onto 200 x 200 of blue with a yellow square at (60, 60)..(100, 100).
    ScrollView* v = ScrollView::create(Size(80.f, 80.f));
    v->setPosition(Vec2(40.f, 40.f));
    v->setContentSize(Size(200.f, 200.f));
    v->addChild(LayerColor::create(BLUE, 200.f, 200.f));
    LayerColor* square = LayerColor::create(YELLOW, 40.f, 40.f);
    square->setPosition(Vec2(60.f, 60.f));
    v->addChild(square);
    v->setContentOffset(Vec2(-40.f, -40.f));
    scene->addChild(v);

    auto draw = [&] { return GLTestEnv::drawFrame([&](Renderer* r) { scene->visit(r, Mat4(), 0); }); };
    // Screen point (x, y), y up, to the image's top-down rows.
    auto at = [](const RgbaImage& image, int x, int y) {
        return GLTestEnv::pixelAt(image, x, static_cast<int>(SIDE) - 1 - y);
    };

    struct Case
    {
        bool clipping;
        Color4B outside;
    };
    for (const Case& c : {Case{true, GREEN}, Case{false, BLUE}}) {
        SCOPED_TRACE(c.clipping);
        v->setClippingToBounds(c.clipping);
        RgbaImage image = draw();
        ASSERT_FALSE(image.empty());
        EXPECT_EQ(at(image, 20, 20), c.outside);
        EXPECT_EQ(at(image, 140, 140), c.outside);
        EXPECT_EQ(at(image, 45, 45), BLUE);
        EXPECT_EQ(at(image, 80, 80), YELLOW);
        EXPECT_EQ(at(image, 115, 115), BLUE);
        if (c.clipping) {
            auto result = fenmo2d::test::compareWithGolden(image, "widgets_scroll_clip", {2, 0});
            EXPECT_TRUE(result.ok) << result.message;
        }
    }
    // The scissor is off again after the view.
    EXPECT_FALSE(view->isScissorEnabled());

    // Inside an outer clip, the view draws only where both allow.
    v->setClippingToBounds(true);
    v->retain();
    v->removeFromParent();
    ClippingRectangleNode* outer = ClippingRectangleNode::create(Rect(0.f, 0.f, 90.f, SIDE));
    outer->addChild(v);
    v->release();
    scene->addChild(outer);
    RgbaImage image = draw();
    EXPECT_EQ(at(image, 45, 45), BLUE);
    EXPECT_EQ(at(image, 85, 80), YELLOW);
    EXPECT_EQ(at(image, 95, 80), GREEN);
    EXPECT_EQ(at(image, 115, 115), GREEN);
    EXPECT_EQ(at(image, 20, 20), GREEN);
    EXPECT_FALSE(view->isScissorEnabled());
}

} // namespace

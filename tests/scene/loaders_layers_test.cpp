// Colour layer, gradient layer and scroll view loaders.
#include <gtest/gtest.h>

#include "2d/LayerColor.h"
#include "extension/ScrollView.h"
#include "loaders_test_support.h"

using namespace fenmo2d;
using fenmo2d::extension::ScrollView;

namespace {

// Reads "loaders_layers" before each test. A colour layer, a gradient layer and two scroll views
// come from that one file, and the tests differ only in the nodes they inspect.
class LoadersLayersTest : public loaders_test::LoaderFixture
{
  protected:
    void SetUp() override
    {
        LoaderFixture::SetUp();
        // If the file gives no root node, this fatal failure keeps the test body from running, so
        // the failure is reported once and not for each property.
        ASSERT_NE(read("loaders_layers"), nullptr);
    }
};

TEST_F(LoadersLayersTest, ColorLayerProperties)
{
    loaders_test::runCases<LayerColor>(
        *owner,
        {
            {"color", "colour and opacity come from the plain names",
             [](LayerColor* l) {
                 // The four numbers 10, 20, 30 and 40 all differ, so swapped channels, or an
                 // opacity taken from a colour channel, would fail.
                 EXPECT_EQ(l->getColor(), Color3B(10, 20, 30));
                 EXPECT_EQ(l->getOpacity(), 40);
             }},
            {"color", "blendFunc",
             [](LayerColor* l) {
                 EXPECT_EQ(l->getBlendFunc().src, 770u);
                 EXPECT_EQ(l->getBlendFunc().dst, 1u);
             }},
            {"color", "the layer switches apply", [](LayerColor* l) { EXPECT_TRUE(l->isTouchEnabled()); }},
            {"color", "contentSize", [](LayerColor* l) { EXPECT_EQ(l->getContentSize(), Size(50, 60)); }},
        });
}

TEST_F(LoadersLayersTest, GradientLayerProperties)
{
    loaders_test::runCases<LayerGradient>(
        *owner, {
                    {"gradient", "start and end colours (each channel cut to 8 bits)",
                     [](LayerGradient* l) {
                         // Start is pure red and end pure blue, so the check fails if the two ends
                         // are exchanged.
                         EXPECT_EQ(l->getStartColor(), Color3B(255, 0, 0));
                         EXPECT_EQ(l->getEndColor(), Color3B(0, 0, 255));
                     }},
                    {"gradient", "start and end opacities",
                     [](LayerGradient* l) {
                         // The opacities are kept per end, apart from the colours; 200 and 50
                         // differ, so an exchange shows here too.
                         EXPECT_EQ(l->getStartOpacity(), 200);
                         EXPECT_EQ(l->getEndOpacity(), 50);
                     }},
                    {"gradient", "vector", [](LayerGradient* l) { EXPECT_EQ(l->getVector(), Vec2(1, 0)); }},
                    {"gradient", "blendFunc", [](LayerGradient* l) { EXPECT_EQ(l->getBlendFunc().dst, 1u); }},
                    {"gradient", "the layer switches apply",
                     [](LayerGradient* l) { EXPECT_TRUE(l->isTouchEnabled()); }},
                });
}

TEST_F(LoadersLayersTest, ScrollViewProperties)
{
    loaders_test::runCases<ScrollView>(
        *owner,
        {
            {"scroll", "direction 1 is vertical",
             [](ScrollView* v) { EXPECT_EQ(v->getDirection(), ScrollView::Direction::VERTICAL); }},
            {"scroll", "contentSize is the view size",
             [](ScrollView* v) { EXPECT_EQ(v->getViewSize(), Size(300, 400)); }},
            {"scroll", "clipsToBounds and bounces",
             [](ScrollView* v) {
                 EXPECT_TRUE(v->isClippingToBounds());
                 EXPECT_TRUE(v->isBounceable());
             }},
            {"scroll", "container is the embedded file's root; the content size is its",
             [](ScrollView* v) {
                 // Ends this lambda on null, since the next line calls through the container.
                 ASSERT_NE(v->getContainer(), nullptr);
                 // The tag identifies the embedded file's root, which tells it from a container
                 // the view made for itself.
                 EXPECT_EQ(v->getContainer()->getTag(), 77);
                 // The content size follows the container, not the property named contentSize,
                 // which set the view size to 300 x 400 in the case above.
                 EXPECT_EQ(v->getContentSize(), Size(600, 800));
                 // The smallest offset is the view size less the content size: 300 - 600 = -300
                 // and 400 - 800 = -400. The view's own scale of 0.5 does not enter into it.
                 EXPECT_EQ(v->minContainerOffset(), Vec2(-300, -400));
             }},
            {"scroll", "a float scale sets the uniform scale",
             [](ScrollView* v) {
                 // The property holds a single number, so both axes have to receive it.
                 EXPECT_FLOAT_EQ(v->getScaleX(), 0.5f);
                 EXPECT_FLOAT_EQ(v->getScaleY(), 0.5f);
             }},
            {"scrollNoContainer", "a container file that cannot be read keeps the view's own container",
             [](ScrollView* v) {
                 // Null here would mean that the failed read had replaced the view's own container
                 // with nothing.
                 ASSERT_NE(v->getContainer(), nullptr);
                 EXPECT_EQ(v->getDirection(), ScrollView::Direction::HORIZONTAL);
             }},
        });
}

} // namespace

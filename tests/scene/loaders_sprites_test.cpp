// Sprite, frame-index sprite, 9-slice sprite and progress timer loaders.
#include <gtest/gtest.h>

#include "2d/ProgressTimer.h"
#include "2d/Scale9Sprite.h"
#include "2d/Sprite.h"
#include "2d/SpriteFrame.h"
#include "2d/SpriteFrameCache.h"
#include "2d/VXFrameActionSprite.h"
#include "base/Director.h"
#include "loaders_test_support.h"
#include "renderer/TextureCache.h"

using namespace fenmo2d;
using loaders_test::NodeCase;

namespace {

// Prepares the frames that the scene refers to by name, then reads one scene holding the nodes of
// all four tests. Each test checks its own node class through a table of cases.
class LoadersSpritesTest : public loaders_test::LoaderFixture
{
  protected:
    void SetUp() override
    {
        // The base sets up the GL view and the search paths, which the relative image path below
        // depends on.
        LoaderFixture::SetUp();
        // The frame-index sprite's series: "coin<i>.png".
        Texture2D* sheet = Director::getInstance()->getTextureCache()->addImage("sprites/sheet.png");
        ASSERT_NE(sheet, nullptr);
        // Cuts four 8 x 8 frames side by side, at x = 0, 8, 16 and 24, named coin0.png to
        // coin3.png. They must be in the cache before the read, because the frame-index sprite
        // finds its frame by name while it is being loaded.
        for (int i = 0; i < 4; ++i)
            frames()->addSpriteFrame(SpriteFrame::createWithTexture(sheet, Rect(8.f * i, 0, 8, 8)),
                                     "coin" + std::to_string(i) + ".png");
        ASSERT_NE(read("loaders_sprites"), nullptr);
    }
    // This and frame() are static so that the lambdas in the tables, which capture nothing, can
    // call them.
    static SpriteFrameCache* frames() { return SpriteFrameCache::getInstance(); }
    // Hands out the cache's own frame without retaining it. The lookup runs when a case is
    // checked, after the scene has added the frames of its sheets.
    static SpriteFrame* frame(const char* name) { return frames()->getSpriteFrameByName(name); }
};

TEST_F(LoadersSpritesTest, SpriteProperties)
{
    // A missing node or one of another class ends the whole table, while a failed ASSERT inside a
    // lambda ends just that case.
    loaders_test::runCases<Sprite>(
        *owner, {
                    {"sprite", "displayFrame shows the sheet frame (loaded from the named sheet)",
                     [](Sprite* s) { EXPECT_TRUE(s->isFrameDisplayed(frame("rot.png"))); }},
                    {"sprite", "flip sets x from the first flag, y from the second",
                     [](Sprite* s) {
                         // The two flags differ, so a loader that swapped the axes would fail
                         // here.
                         EXPECT_TRUE(s->isFlippedX());
                         EXPECT_FALSE(s->isFlippedY());
                     }},
                    {"sprite", "blendFunc",
                     [](Sprite* s) {
                         EXPECT_EQ(s->getBlendFunc().src, 770u);
                         EXPECT_EQ(s->getBlendFunc().dst, 1u);
                     }},
                    {"sprite", "base position still applies",
                     [](Sprite* s) { EXPECT_EQ(s->getPosition(), Vec2(10, 20)); }},
                    {"spriteNoFrame", "a frame property without a frame name keeps the frame shown",
                     [](Sprite* s) { EXPECT_TRUE(s->isFrameDisplayed(frame("red.png"))); }},
                });
}

TEST_F(LoadersSpritesTest, FrameActionSpriteProperties)
{
    // The shown frame's name is built from prefix, index and ".png": 259 is 256 + 3, the byte
    // keeps 3, and "coin" gives coin3.png. The flip and opacity cases show that properties this
    // loader does not handle itself still reach the loaders it builds on.
    loaders_test::runCases<VXFrameActionSprite>(
        *owner, {
                    {"frameSprite", "frameNamePrefix",
                     [](VXFrameActionSprite* s) { EXPECT_EQ(s->getFrameNamePrefix(), "coin"); }},
                    {"frameSprite", "frameIndex is a byte: 259 keeps its low 8 bits and shows coin3.png",
                     [](VXFrameActionSprite* s) {
                         // Checks the stored index apart from the picture, so a failure tells
                         // whether the narrowing or the frame lookup went wrong.
                         EXPECT_EQ(s->getFrameIndex(), 3);
                         EXPECT_TRUE(s->isFrameDisplayed(frame("coin3.png")));
                     }},
                    {"frameSprite", "the sprite loader's flip applies",
                     [](VXFrameActionSprite* s) { EXPECT_TRUE(s->isFlippedY()); }},
                    {"frameSprite", "other byte names reach the base (opacity)",
                     [](VXFrameActionSprite* s) { EXPECT_EQ(s->getOpacity(), 99); }},
                });
}

TEST_F(LoadersSpritesTest, Scale9SpriteProperties)
{
    // The "ninePercent" size is worked out against the 640 x 1136 container passed to the read:
    // 50% of 640 is 320, and 1136 - 10 is 1126.
    loaders_test::runCases<Scale9Sprite>(
        *owner, {
                    {"nine", "anchor point starts at (0, 0)",
                     [](Scale9Sprite* s) { EXPECT_EQ(s->getAnchorPoint(), Vec2(0, 0)); }},
                    {"nine", "spriteFrame",
                     [](Scale9Sprite* s) { EXPECT_EQ(s->getSpriteFrame(), frame("nine.png")); }},
                    {"nine", "preferedSize sizes it; contentSize has no effect",
                     [](Scale9Sprite* s) {
                         EXPECT_EQ(s->getPreferredSize(), Size(100, 50));
                         // The content size follows the preferred size. Had the scene's own
                         // contentSize been applied, this would differ from the line above.
                         EXPECT_EQ(s->getContentSize(), Size(100, 50));
                     }},
                    {"nine", "the four cap insets",
                     [](Scale9Sprite* s) {
                         // Four different values, so that an inset stored on the wrong side shows
                         // up.
                         EXPECT_FLOAT_EQ(s->getInsetLeft(), 4);
                         EXPECT_FLOAT_EQ(s->getInsetTop(), 5);
                         EXPECT_FLOAT_EQ(s->getInsetRight(), 6);
                         EXPECT_FLOAT_EQ(s->getInsetBottom(), 7);
                     }},
                    {"nine", "blendFunc is taken and ignored",
                     [](Scale9Sprite* s) { EXPECT_NE(s->getBlendFunc().dst, 1u); }},
                    {"ninePercent", "preferedSize arrives unit-converted (50% of 640, 1136 minus 10)",
                     [](Scale9Sprite* s) { EXPECT_EQ(s->getPreferredSize(), Size(320, 1126)); }},
                });
}

TEST_F(LoadersSpritesTest, ProgressTimerProperties)
{
    // "bar" has a frame and "radial" has none, so the two nodes cover both the replaced and the
    // kept inner sprite. The type of "radial" is set to 1, then 0, then 2; ending as radial shows
    // that 0 undoes the bar and that 2 changes nothing.
    loaders_test::runCases<ProgressTimer>(
        *owner, {
                    {"bar", "displayFrame becomes a new inner sprite of that frame",
                     [](ProgressTimer* t) {
                         // Stops this case before the null sprite would be used on the next line.
                         ASSERT_NE(t->getSprite(), nullptr);
                         EXPECT_TRUE(t->getSprite()->isFrameDisplayed(frame("white.png")));
                     }},
                    {"bar", "type 1 is the bar",
                     [](ProgressTimer* t) { EXPECT_EQ(t->getType(), ProgressTimer::Type::BAR); }},
                    {"bar", "midpoint and barChangeRate",
                     [](ProgressTimer* t) {
                         // The two vectors differ, so a mix-up of the two properties cannot pass.
                         EXPECT_EQ(t->getMidpoint(), Vec2(0, 0.5f));
                         EXPECT_EQ(t->getBarChangeRate(), Vec2(1, 0));
                     }},
                    {"bar", "percentage", [](ProgressTimer* t) { EXPECT_FLOAT_EQ(t->getPercentage(), 40); }},
                    {"bar", "opacity", [](ProgressTimer* t) { EXPECT_EQ(t->getOpacity(), 128); }},
                    {"radial", "type 0 after 1 is radial again; a later 2 is ignored",
                     [](ProgressTimer* t) { EXPECT_EQ(t->getType(), ProgressTimer::Type::RADIAL); }},
                    {"radial", "without a frame the timer keeps its empty sprite",
                     [](ProgressTimer* t) { EXPECT_NE(t->getSprite(), nullptr); }},
                    {"radial", "percentage is the timer's (clamped to 100)",
                     [](ProgressTimer* t) { EXPECT_FLOAT_EQ(t->getPercentage(), 100); }},
                });
}

} // namespace

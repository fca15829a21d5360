// The frame-index sprite and the progress timer's frame and opacity additions.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>

#include "2d/Layer.h"
#include "2d/ProgressTimer.h"
#include "2d/Sprite.h"
#include "2d/SpriteFrame.h"
#include "2d/SpriteFrameCache.h"
#include "2d/VXFrameActionSprite.h"
#include "base/Director.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites_test_support.h"
#include "switchboard_test_support.h"

using namespace fenmo2d;
using switchboard_test::testData;

namespace {

// Fills the frame cache with four named frames cut from one texture, as the sprite under test
// picks its picture by cached name. The series has gaps on purpose: there is no coin4.png and no
// coin-1.png.
class SwitchboardFrameSpriteTest : public sprites_test::GLFixture
{
  protected:
    void SetUp() override
    {
        GLFixture::SetUp();
        sheet = Director::getInstance()->getTextureCache()->addImage(testData("sprites/sheet.png"));
        ASSERT_NE(sheet, nullptr);
        float x = 0.f;
        for (const char* name : {"coin3.png", "coin10.png", "gem3.png", "coin-2.png"}) {
            // Each frame is 8x8 and starts 8 further right, at x = 0, 8, 16 and 24. The rects have
            // to differ so that the displayed frame can be told apart.
            frames()->addSpriteFrame(SpriteFrame::createWithTexture(sheet, Rect(x, 0, 8, 8)), name);
            x += 8.f;
        }
    }
    void TearDown() override
    {
        // The frames refer to the sheet texture, so their cache is dropped before the GL
        // environment is torn down.
        SpriteFrameCache::destroyInstance();
        GLFixture::TearDown();
    }
    static SpriteFrameCache* frames() { return SpriteFrameCache::getInstance(); }
    // The cached frame name the sprite shows, or "none".
    static std::string shownName(Sprite* sprite)
    {
        // Has to list the same names as SetUp; a frame added there alone would be reported as
        // "none".
        for (const char* name : {"coin3.png", "coin10.png", "gem3.png", "coin-2.png"})
            if (sprite->isFrameDisplayed(frames()->getSpriteFrameByName(name))) return name;
        return "none";
    }

    switchboard_test::SwitchGuard switches;
    Texture2D* sheet = nullptr;
};

} // namespace

TEST_F(SwitchboardFrameSpriteTest, FrameFollowsPrefixAndIndex)
{
    VXFrameActionSprite* sprite = VXFrameActionSprite::create();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getFrameNamePrefix(), "");
    EXPECT_EQ(sprite->getFrameIndex(), -1);
    EXPECT_EQ(sprite->getSpriteFrame()->getTexture(), sprite->getTexture()); // no frame of the series yet
    EXPECT_EQ(shownName(sprite), "none");

    struct Step
    {
        const char* prefix; // null keeps the prefix
        int index;          // applied after the prefix; INT_MIN skips it
        const char* shown;
        const char* loggedMissing; // a frame name logged as missing, or null
    };
    // -1 and -2 are real indexes in the table, so the marker for "leave the index alone" has to be
    // a value that no row uses.
    constexpr int kKeep = INT_MIN;
    // The rows build on each other, each starting from the prefix and picture the previous one
    // left. The name looked up is prefix + index + ".png", so "coin" with 4 gives "coin4.png",
    // which is not cached, and coin3.png stays on show. The last row has an empty prefix and asks
    // for "3.png".
    const Step steps[] = {
        {"coin", kKeep, "none", nullptr}, // the prefix alone shows nothing
        {nullptr, 3, "coin3.png", nullptr},
        {nullptr, 4, "coin3.png", "coin4.png"}, // missing frame keeps the picture
        {"gem", kKeep, "coin3.png", nullptr},   // prefix waits for the next index
        {nullptr, 3, "gem3.png", nullptr},
        {"coin", 10, "coin10.png", nullptr},       // no leading zeros
        {nullptr, -1, "coin10.png", "coin-1.png"}, // the start index is formatted too
        {nullptr, -2, "coin-2.png", nullptr},      // negative indexes are not clamped
        {"", 3, "coin-2.png", "3.png"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << (s.prefix ? s.prefix : "(kept)") << " " << s.index);
        // A new capture for every step, so the check for an empty log covers this step alone.
        sprites_test::LogCapture logs;
        if (s.prefix) sprite->setFrameNamePrefix(s.prefix);
        if (s.index != kKeep) sprite->setFrameIndex(s.index);
        EXPECT_EQ(shownName(sprite), s.shown);
        if (s.loggedMissing) {
            EXPECT_TRUE(logs.contains(s.loggedMissing));
        } else {
            EXPECT_TRUE(logs.lines.empty());
        }
    }
}

TEST_F(SwitchboardFrameSpriteTest, MissingFrameWithAutoAddLoadsNothing)
{
    // Frame choice only shows cached names, so the auto-add switch does not turn
    // a missing frame name into a file load.
    std::string dir = switchboard_test::freshDir("frames");
    // The copy sits exactly where prefix and index will point: dir + "/p" + 0 + ".png". A file
    // load would find it, so the frame's absence below shows that no load took place.
    std::filesystem::copy_file(testData("sprites/pattern.png"), dir + "/p0.png");
    FenmoConfig::setAutoAddSingleImage2Cache(true);
    VXFrameActionSprite* sprite = VXFrameActionSprite::create();
    sprite->setFrameNamePrefix(dir + "/p");
    sprites_test::LogCapture logs;
    sprite->setFrameIndex(0);
    EXPECT_FALSE(frames()->hasSpriteFrame(dir + "/p0.png"));
    EXPECT_EQ(shownName(sprite), "none");
    EXPECT_TRUE(logs.contains("p0.png"));
}

TEST_F(SwitchboardFrameSpriteTest, ProgressTimerTakesFramesAndFadesWithItsParents)
{
    ProgressTimer* timer = ProgressTimer::create(Sprite::create(testData("sprites/quadrants.png")));
    ASSERT_NE(timer, nullptr);
    // A full timer covers the whole picture, so it has quads whose alpha can be checked.
    timer->setPercentage(100.f);
    SpriteFrame* coin = frames()->getSpriteFrameByName("coin3.png");
    timer->setSpriteFrame(coin);
    EXPECT_TRUE(timer->getSprite()->isFrameDisplayed(coin));
    // The timer takes over the size of the new frame, 8x8, in place of the size of the sprite it
    // was created with.
    EXPECT_EQ(timer->getContentSize(), Size(8, 8));

    Layer* layer = Layer::create();
    layer->setCascadeOpacityEnabled(true);
    layer->addChild(timer);
    // The timer has to pass the switch on to its inner sprite. Without that, opacity would stop at
    // the timer.
    timer->setCascadeOpacityEnabled(true);
    EXPECT_TRUE(timer->getSprite()->isCascadeOpacityEnabled());

    // Opacity travels from the layer to the timer, on to the inner sprite and into the alpha of
    // the timer's quads. The value is checked at each stage, down to fully transparent.
    for (int opacity : {255, 128, 0}) {
        SCOPED_TRACE(opacity);
        layer->setOpacity(static_cast<uint8_t>(opacity));
        EXPECT_EQ(timer->getDisplayedOpacity(), opacity);
        EXPECT_EQ(timer->getSprite()->getDisplayedOpacity(), opacity);
        // Without quads the loop below would check nothing and still pass.
        ASSERT_FALSE(timer->getQuads().empty());
        for (const auto& q : timer->getQuads())
            EXPECT_EQ(q.tl.colors.a, opacity);
    }
}

TEST_F(SwitchboardFrameSpriteTest, ProgressTimerWithoutSpriteIgnoresFrames)
{
    ProgressTimer* timer = ProgressTimer::create(nullptr);
    ASSERT_NE(timer, nullptr);
    // With no inner sprite the frame has nowhere to go, and both this call and the cascade switch
    // must cope with the null sprite.
    timer->setSpriteFrame(frames()->getSpriteFrameByName("coin3.png"));
    timer->setCascadeOpacityEnabled(true);
    Layer* layer = Layer::create();
    layer->setCascadeOpacityEnabled(true);
    layer->addChild(timer);
    layer->setOpacity(64);
    EXPECT_EQ(timer->getSprite(), nullptr);
    // The timer still takes part in the cascade as a node: the layer's 64 reaches it although it
    // has nothing to draw.
    EXPECT_EQ(timer->getDisplayedOpacity(), 64);
}

/*
 * Checks the RIdez and UIUtil helpers that fill labels, skin buttons, preload pictures and swap a
 * sprite for a progress timer. Since these need textures, the fixture sets up a small GL
 * environment and the preload package before each test. The results are read back from the widgets
 * and caches, not from drawn pixels.
 */
#include <gtest/gtest.h>

#include "2d/Label.h"
#include "2d/ProgressTimer.h"
#include "2d/Scale9Sprite.h"
#include "2d/Sprite.h"
#include "2d/SpriteFrame.h"
#include "2d/SpriteFrameCache.h"
#include "GLTestEnv.h"
#include "RIdez.h"
#include "UIUtil.h"
#include "audio/AudioEngine.h"
#include "audio/SimpleAudioEngine.h"
#include "base/Director.h"
#include "extension/ControlButton.h"
#include "helpers_fixture.h"
#include "renderer/TextureCache.h"

using namespace fenmo2d;
using fenmo2d::extension::Control;
using fenmo2d::extension::ControlButton;
using fenmo2d::test::GLTestEnv;

namespace {

class WidgetHelpersTest : public core_test::LoggedTest
{
  protected:
    void SetUp() override
    {
        core_test::LoggedTest::SetUp();
        // A fatal failure in SetUp skips the test body, so no test runs without GL; TearDown is
        // still called.
        ASSERT_NE(GLTestEnv::setUp(Size(16, 16)), nullptr);
        usePackage(core_test::fixtureBase("preload"));
    }
    void TearDown() override
    {
        // The cached frames refer to textures, so they are dropped while the GL environment still
        // stands.
        SpriteFrameCache::destroyInstance();
        GLTestEnv::tearDown();
        core_test::LoggedTest::TearDown();
    }

    TextureCache* textures() { return Director::getInstance()->getTextureCache(); }

    const Control::State kStates[4] = {Control::State::NORMAL, Control::State::HIGH_LIGHTED,
                                       Control::State::DISABLED, Control::State::SELECTED};
};

TEST_F(WidgetHelpersTest, LabelShowsTheKeyAndShrinksToItsBox)
{
    Label* label = Label::createWithSystemFont("", "", 20);
    RIdez::setLabelString(label, "rate_content");
    EXPECT_EQ(label->getString(), "rate_content"); // GetText is never loaded: the key itself
    // The size depends on the font, so the boxes below are multiples of the measured size and not
    // fixed numbers.
    const Size natural = label->getContentSize();
    ASSERT_GT(natural.width, 0.f);

    // Width allows a factor of 0.5 and height 4; the smaller one is used on both axes, which keeps
    // the letters' proportions.
    RIdez::setLabelString(label, "rate_content", Size(natural.width / 2, natural.height * 4));
    EXPECT_FLOAT_EQ(label->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(label->getScaleY(), 0.5f);
    // The box would allow a factor of 3, but 1 is the limit. It also shows that the 0.5 of the
    // call before does not stick.
    RIdez::setLabelString(label, "rate_content", Size(natural.width * 3, natural.height * 3));
    EXPECT_FLOAT_EQ(label->getScaleX(), 1.0f); // never enlarged

    RIdez::setLabelString(nullptr, "rate_content");
    EXPECT_EQ(countLogged("the label is nullptr!! check it!!!!"), 1);
}

TEST_F(WidgetHelpersTest, ButtonSkinsEveryStateFromACachedFrameOrTheWholePicture)
{
    Texture2D* texture = textures()->addImage("pic.png");
    ASSERT_NE(texture, nullptr);
    // Covers only 2 x 2 of the 4 x 2 picture, so a cached frame can be told from the whole
    // picture.
    SpriteFrame* half = SpriteFrame::createWithTexture(texture, Rect(0, 0, 2, 2));
    SpriteFrameCache::getInstance()->addSpriteFrame(half, "btn_half.png");

    ControlButton* cached = ControlButton::create();
    RIdez::setButtonAllStateToSpriteFrame(cached, "btn_half.png");
    for (Control::State state : kStates) {
        Scale9Sprite* background = cached->getBackgroundSpriteForState(state);
        ASSERT_NE(background, nullptr);
        EXPECT_EQ(background->getSpriteFrame(), half);
    }

    ControlButton* whole = ControlButton::create();
    RIdez::setButtonAllStateToSpriteFrame(whole, "pic.png");
    // The missing frame is logged once for the call, not once for each of the four states.
    EXPECT_EQ(countLogged("spriteframe is nullptr {name = pic.png}"), 1);
    for (Control::State state : kStates) {
        Scale9Sprite* background = whole->getBackgroundSpriteForState(state);
        ASSERT_NE(background, nullptr);
        ASSERT_NE(background->getSpriteFrame(), nullptr);
        // The fallback frame uses the very texture loaded above, not a second copy, and spans its
        // full size.
        EXPECT_EQ(background->getSpriteFrame()->getTexture(), texture);
        EXPECT_EQ(background->getSpriteFrame()->getRect().size, Size(4, 2));
    }

    RIdez::setButtonAllStateToTitle(whole, "Play");
    for (Control::State state : kStates)
        EXPECT_EQ(whole->getTitleForState(state), "Play");
}

TEST_F(WidgetHelpersTest, PreloadedPictureLandsInTheTextureCache)
{
    RIdez::preloadResources("preload_list.txt");
    // The cache is keyed by the full path, so the bare name from the list has to be resolved
    // first.
    EXPECT_NE(textures()->getTextureForKey(FileUtils::getInstance()->fullPathForFilename("pic.png")),
              nullptr);
    SimpleAudioEngine::end();
    AudioEngine::end();
}

TEST_F(WidgetHelpersTest, ProgressTimerTakesTheSpritesPlace)
{
    Node* parent = Node::create();
    Sprite* sprite = Sprite::create("pic.png");
    ASSERT_NE(sprite, nullptr);
    parent->addChild(sprite);
    sprite->setPosition(30, 40);
    // The two scales differ, so a helper that copied one of them to both axes would fail.
    sprite->setScale(2.f, 3.f);
    sprite->setRotation(45.f);

    // In order: midpoint (0, 0.5), change rate (1, 0), reverse direction, and 1 for the BAR type.
    // With that rate the bar changes in width only.
    const s_progress_args args{0.f, 0.5f, 1.f, 0.f, true, 1};
    ProgressTimer* timer = UIUtil::createCCProgressTimeFromCCSprite(sprite, args);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->getParent(), parent);
    EXPECT_EQ(timer->getSprite(), sprite);
    EXPECT_EQ(timer->getType(), ProgressTimer::Type::BAR);
    EXPECT_EQ(timer->getMidpoint(), Vec2(0.f, 0.5f));
    EXPECT_EQ(timer->getBarChangeRate(), Vec2(1.f, 0.f));
    EXPECT_TRUE(timer->isReverseDirection());
    EXPECT_EQ(timer->getPosition(), Vec2(30, 40));
    EXPECT_FLOAT_EQ(timer->getScaleX(), 2.f);
    EXPECT_FLOAT_EQ(timer->getScaleY(), 3.f);
    EXPECT_FLOAT_EQ(timer->getRotation(), 45.f);
    // The timer draws the sprite's picture from now on, so the sprite, though still held by the
    // timer, is hidden to keep it from showing twice.
    EXPECT_FALSE(sprite->isVisible());

    EXPECT_EQ(UIUtil::createCCProgressTimeFromCCSprite(nullptr, args), nullptr);
}

} // namespace

#include <gtest/gtest.h>

#include <cstdlib>

#include "2d/ClippingNode.h"
#include "2d/ClippingRectangleNode.h"
#include "2d/DrawNode.h"
#include "2d/LayerColor.h"
#include "2d/ProgressTimer.h"
#include "2d/Scale9Sprite.h"
#include "2d/Sprite.h"
#include "2d/SpriteFrameCache.h"
#include "GoldenImage.h"
#include "base/Director.h"
#include "renderer/RenderStats.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites_test_support.h"

using namespace fenmo2d;
using fenmo2d::test::GLTestEnv;
using sprites_test::dataPath;

namespace {

// Goldens are 128x128; linear filtering on llvmpipe is exact, the tolerance
// covers rounding at quad edges.
const fenmo2d::test::GoldenTolerance TOLERANCE{2, 8};

const Color4B BLACK(0, 0, 0, 255), RED(255, 0, 0, 255), GREEN(0, 255, 0, 255), BLUE(0, 0, 255, 255),
    YELLOW(255, 255, 0, 255), MAGENTA(255, 0, 255, 255), WHITE(255, 255, 255, 255);

class SpritesGoldenTest : public sprites_test::GLFixture
{
  protected:
    void SetUp() override
    {
        GLFixture::SetUp();
        root = Node::create();
        ASSERT_TRUE(
            SpriteFrameCache::getInstance()->addSpriteFramesWithFile(dataPath("sheet_format2.plist")));
    }
    RgbaImage draw()
    {
        return GLTestEnv::drawFrame(
            [&](Renderer* r) { root->visit(r, Mat4::IDENTITY, FLAGS_TRANSFORM_DIRTY); });
    }
    // A pixel at design coordinates (origin bottom left).
    static Color4B at(const RgbaImage& image, int x, int y) { return GLTestEnv::pixelAt(image, x, 127 - y); }
    static void expectNear(const Color4B& actual, const Color4B& expected, int tolerance, const char* what)
    {
        bool near = std::abs(actual.r - expected.r) <= tolerance &&
                    std::abs(actual.g - expected.g) <= tolerance &&
                    std::abs(actual.b - expected.b) <= tolerance;
        EXPECT_TRUE(near) << what << ": got " << int(actual.r) << "," << int(actual.g) << "," << int(actual.b)
                          << " expected " << int(expected.r) << "," << int(expected.g) << ","
                          << int(expected.b);
    }
    void expectGolden(const RgbaImage& image, const char* name)
    {
        auto result = fenmo2d::test::compareWithGolden(image, name, TOLERANCE);
        EXPECT_TRUE(result.ok) << result.message;
    }
    Node* root = nullptr;
};

Sprite* frameSprite(const char* name, float x, float y)
{
    Sprite* s = Sprite::createWithSpriteFrameName(name);
    if (s) s->setPosition(x, y);
    return s;
}

LayerColor* colorLayer(const Color4B& color, float x, float y, float w, float h)
{
    LayerColor* l = LayerColor::create(color, w, h);
    if (l) l->setPosition(x, y);
    return l;
}

} // namespace

// Plain, rotated (also flipped) and trimmed frames of one sheet.
TEST_F(SpritesGoldenTest, SheetFrames)
{
    root->addChild(frameSprite("red.png", 20, 20));
    root->addChild(frameSprite("rot.png", 64, 20));
    Sprite* flipped = frameSprite("rot.png", 64, 50);
    flipped->setFlippedX(true);
    root->addChild(flipped);
    root->addChild(frameSprite("trim.png", 100, 40));
    root->addChild(frameSprite("nine.png", 24, 100));
    Sprite* tinted = frameSprite("white.png", 100, 100);
    tinted->setScale(4.f);
    tinted->setColor(Color3B(0, 255, 255));
    root->addChild(tinted);
    RgbaImage image = draw();

    EXPECT_EQ(at(image, 20, 20), RED);
    // The rotated frame shows its picture upright: blue left half, green right half.
    EXPECT_EQ(at(image, 56, 20), BLUE);
    EXPECT_EQ(at(image, 72, 20), GREEN);
    EXPECT_EQ(at(image, 56, 50), GREEN);
    EXPECT_EQ(at(image, 72, 50), BLUE);
    // 16x8 of a 32x32 picture whose box starts at (84, 24): drawn at (88..104, 28..36).
    EXPECT_EQ(at(image, 96, 32), MAGENTA);
    EXPECT_EQ(at(image, 86, 32), BLACK);
    EXPECT_EQ(at(image, 96, 38), BLACK);
    EXPECT_EQ(at(image, 100, 100), Color4B(0, 255, 255, 255));
    expectGolden(image, "sprites_sheet_frames");
}

TEST_F(SpritesGoldenTest, ColourAndGradientLayers)
{
    root->addChild(colorLayer(Color4B(255, 0, 0, 128), 0, 0, 64, 64));
    root->addChild(colorLayer(Color4B(0, 255, 0, 255), 0, 64, 64, 64));
    LayerGradient* vertical = LayerGradient::create(Color4B(255, 255, 0, 255), Color4B(0, 0, 255, 255));
    vertical->setContentSize(Size(32, 128));
    vertical->setPosition(64, 0);
    root->addChild(vertical);
    LayerGradient* diagonal =
        LayerGradient::create(Color4B(255, 255, 255, 255), Color4B(255, 0, 0, 0), Vec2(1.f, 1.f));
    diagonal->setContentSize(Size(32, 128));
    diagonal->setPosition(96, 0);
    root->addChild(diagonal);
    RgbaImage image = draw();

    expectNear(at(image, 32, 32), Color4B(128, 0, 0, 255), 1, "half-opaque red over black");
    EXPECT_EQ(at(image, 32, 96), GREEN);
    expectNear(at(image, 80, 127), YELLOW, 3, "gradient start at the top");
    expectNear(at(image, 80, 0), BLUE, 3, "gradient end at the bottom");
    expectNear(at(image, 80, 64), Color4B(127, 127, 128, 255), 3, "gradient middle");
    expectGolden(image, "sprites_layers");
}

// Children clip to the node's rectangle; a nested node narrows it and the outer one is restored after it.
TEST_F(SpritesGoldenTest, ScissorClipping)
{
    ClippingRectangleNode* outer = ClippingRectangleNode::create(Rect(0, 0, 80, 80));
    outer->setPosition(10, 10);
    outer->addChild(colorLayer(Color4B(0, 0, 255, 255), -10, -10, 128, 128));
    ClippingRectangleNode* inner = ClippingRectangleNode::create(Rect(0, 0, 100, 20));
    inner->setPosition(40, 40);
    inner->addChild(colorLayer(Color4B(255, 0, 0, 255), -40, -40, 128, 128));
    outer->addChild(inner);
    outer->addChild(frameSprite("red.png", 70, 20)); // after the inner node: outer clip only
    root->addChild(outer);
    root->addChild(frameSprite("nine.png", 110, 110)); // outside every clip
    RgbaImage image = draw();

    EXPECT_EQ(at(image, 20, 20), BLUE);
    EXPECT_EQ(at(image, 5, 20), BLACK);
    EXPECT_EQ(at(image, 20, 95), BLACK);
    EXPECT_EQ(at(image, 60, 60), RED);   // inside both
    EXPECT_EQ(at(image, 95, 60), BLACK); // inner reaches past the outer clip
    EXPECT_EQ(at(image, 80, 28), RED);   // sprite inside the outer clip
    EXPECT_EQ(at(image, 86, 28), RED);
    EXPECT_EQ(at(image, 110, 110), YELLOW);
    expectGolden(image, "sprites_scissor");
}

// 25 %: the radial sweep covers the top-right quadrant; the bar fills the bottom quarter.
TEST_F(SpritesGoldenTest, ProgressTimersAtAQuarter)
{
    ProgressTimer* radial = ProgressTimer::create(Sprite::create(dataPath("quadrants.png")));
    radial->setPosition(32, 64);
    radial->setScale(2.f);
    radial->setPercentage(25.f);
    root->addChild(radial);
    ProgressTimer* bar = ProgressTimer::create(Sprite::create(dataPath("quadrants.png")));
    bar->setType(ProgressTimer::Type::BAR);
    bar->setMidpoint(Vec2(0.f, 0.f));
    bar->setBarChangeRate(Vec2(0.f, 1.f));
    bar->setPosition(96, 64);
    bar->setScale(2.f);
    bar->setPercentage(25.f);
    root->addChild(bar);
    RgbaImage image = draw();

    // Radial: a 64x64 box at (0..64, 32..96).
    EXPECT_EQ(at(image, 48, 80), GREEN);
    EXPECT_EQ(at(image, 16, 80), BLACK);
    EXPECT_EQ(at(image, 16, 48), BLACK);
    EXPECT_EQ(at(image, 48, 48), BLACK);
    // Bar: a 64x64 box at (64..128, 32..96), filled 16 high from the bottom.
    EXPECT_EQ(at(image, 72, 40), BLUE);
    EXPECT_EQ(at(image, 120, 40), YELLOW);
    EXPECT_EQ(at(image, 72, 52), BLACK);
    expectGolden(image, "sprites_progress");
}

TEST_F(SpritesGoldenTest, NineSliceStretched)
{
    Scale9Sprite* nine = Scale9Sprite::createWithSpriteFrameName("nine.png");
    nine->setInsetLeft(6);
    nine->setInsetTop(6);
    nine->setInsetRight(6);
    nine->setInsetBottom(6);
    nine->setPreferredSize(Size(100, 40));
    nine->setPosition(64, 90);
    root->addChild(nine);
    // The rotated frame cut at thirds and stretched sideways.
    Scale9Sprite* rotated = Scale9Sprite::createWithSpriteFrameName("rot.png");
    rotated->setPreferredSize(Size(96, 24));
    rotated->setAnchorPoint(Vec2(0, 0));
    rotated->setPosition(16, 16);
    root->addChild(rotated);
    RgbaImage image = draw();

    // The 100x40 box spans (14..114, 70..110); caps stay 6 points.
    EXPECT_EQ(at(image, 16, 72), RED);
    EXPECT_EQ(at(image, 111, 107), RED);
    EXPECT_EQ(at(image, 64, 108), GREEN);
    EXPECT_EQ(at(image, 64, 72), GREEN);
    EXPECT_EQ(at(image, 16, 90), BLUE);
    EXPECT_EQ(at(image, 112, 90), BLUE);
    EXPECT_EQ(at(image, 40, 90), YELLOW);
    EXPECT_EQ(at(image, 100, 100), YELLOW);
    // The rotated one keeps blue on the left and green on the right.
    EXPECT_EQ(at(image, 24, 28), BLUE);
    EXPECT_EQ(at(image, 104, 28), GREEN);
    expectGolden(image, "sprites_nine_slice");
}

// A rectangle stencil, an inverted circle stencil and an alpha-tested sprite stencil.
TEST_F(SpritesGoldenTest, StencilClipping)
{
    DrawNode* rect = DrawNode::create();
    rect->drawSolidRect(Vec2(8, 72), Vec2(56, 120), Color4F(1, 1, 1, 1));
    ClippingNode* plain = ClippingNode::create(rect);
    plain->addChild(colorLayer(Color4B(0, 255, 0, 255), 0, 64, 64, 64));
    root->addChild(plain);

    DrawNode* circle = DrawNode::create();
    circle->drawDot(Vec2(96, 96), 20, Color4F(1, 1, 1, 1));
    ClippingNode* inverted = ClippingNode::create(circle);
    inverted->setInverted(true);
    inverted->addChild(colorLayer(Color4B(255, 0, 0, 255), 64, 64, 64, 64));
    root->addChild(inverted);

    // pattern.png row 1 has alpha 0, 32, ..., 224; the threshold keeps alpha above one half.
    Texture2D* pattern = Director::getInstance()->getTextureCache()->addImage(dataPath("pattern.png"));
    pattern->setAliasTexParameters();
    Sprite* mask = Sprite::createWithTexture(pattern);
    mask->setAnchorPoint(Vec2(0, 0));
    mask->setScale(8.f);
    ClippingNode* alpha = ClippingNode::create(mask);
    alpha->setAlphaThreshold(0.5f);
    alpha->addChild(colorLayer(Color4B(255, 255, 255, 255), 0, 0, 128, 40));
    root->addChild(alpha);
    RgbaImage image = draw();

    EXPECT_EQ(at(image, 30, 100), GREEN);
    EXPECT_EQ(at(image, 4, 100), BLACK);
    EXPECT_EQ(at(image, 30, 68), BLACK);
    EXPECT_EQ(at(image, 96, 96), BLACK); // inside the circle
    EXPECT_EQ(at(image, 70, 70), RED);
    EXPECT_EQ(at(image, 124, 124), RED);
    // Row 1 of the mask is y 16..24; columns of 8 points.
    EXPECT_EQ(at(image, 4, 20), BLACK);  // alpha 0
    EXPECT_EQ(at(image, 28, 20), BLACK); // alpha 96
    EXPECT_EQ(at(image, 36, 20), WHITE); // alpha 128
    EXPECT_EQ(at(image, 44, 28), BLACK); // row 0, transparent pixel
    EXPECT_EQ(at(image, 4, 4), WHITE);
    EXPECT_EQ(at(image, 100, 20), BLACK); // past the mask
    expectGolden(image, "sprites_stencil");
}

TEST_F(SpritesGoldenTest, DrawNodeShapes)
{
    root->addChild(colorLayer(Color4B(0, 255, 0, 255), 0, 0, 128, 128));
    DrawNode* d = DrawNode::create();
    d->setLineWidth(2.f);
    d->drawSolidRect(Vec2(10, 10), Vec2(60, 60), Color4F(0, 0, 0, 110.f / 255.f));
    d->drawLine(Vec2(70, 10), Vec2(120, 60), Color4F(1, 1, 1, 1));
    d->drawRect(Vec2(10, 70), Vec2(60, 120), Color4F(0, 0, 1, 1));
    d->drawDot(Vec2(95, 95), 15.f, Color4F(1, 0, 0, 1));
    const Vec2 triangle[3] = {Vec2(20, 80), Vec2(50, 80), Vec2(35, 110)};
    d->drawPolygon(triangle, 3, Color4F(1, 1, 0, 1), 1.f, Color4F(1, 0, 1, 1));
    root->addChild(d);
    RgbaImage image = draw();

    expectNear(at(image, 35, 35), Color4B(0, 145, 0, 255), 1, "black at 110/255 over green");
    EXPECT_EQ(at(image, 95, 35), WHITE); // on the line
    EXPECT_EQ(at(image, 100, 35), GREEN);
    EXPECT_EQ(at(image, 10, 95), BLUE);  // the outline's left side
    EXPECT_EQ(at(image, 15, 95), GREEN); // inside the outline
    EXPECT_EQ(at(image, 95, 95), RED);
    EXPECT_EQ(at(image, 35, 90), YELLOW);
    expectGolden(image, "sprites_draw_node");
}

// Sprites of one texture batch into one draw call; alternating textures cannot.
TEST_F(SpritesGoldenTest, HundredSpritesOfOneTextureAreOneDrawCall)
{
    for (int i = 0; i < 100; ++i)
        root->addChild(frameSprite(i % 2 ? "red.png" : "rot.png", float(10 + i), 64.f));
    draw();
    EXPECT_EQ(RenderStats::getInstance().getLastFrameDrawCalls(), 1u);
    EXPECT_EQ(RenderStats::getInstance().getLastFrameQuads(), 100u);

    root->removeAllChildren();
    Texture2D* other = Director::getInstance()->getTextureCache()->addImage(dataPath("other.png"));
    for (int i = 0; i < 100; ++i) {
        Sprite* s = i % 2 ? frameSprite("red.png", float(10 + i), 64.f) : Sprite::createWithTexture(other);
        s->setPosition(float(10 + i), 64.f);
        root->addChild(s);
    }
    draw();
    EXPECT_EQ(RenderStats::getInstance().getLastFrameDrawCalls(), 100u);
}

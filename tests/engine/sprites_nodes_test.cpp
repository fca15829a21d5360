/*
 * Checks the geometry and colours that progress timers, draw nodes and nine-slice sprites produce,
 * without comparing rendered pixels. Nodes are built and configured, their quads are read back,
 * and totalArea() or bounds() reduces those quads to numbers that can be worked out by hand. The
 * fixture first loads a sprite sheet into the shared SpriteFrameCache, from which the tests fetch
 * frames by name. Progress actions are tested by stepping the Director with fixed frame times, so
 * the expected percentages follow from the number of steps.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "2d/ActionProgressTimer.h"
#include "2d/DrawNode.h"
#include "2d/LayerColor.h"
#include "2d/ProgressTimer.h"
#include "2d/Scale9Sprite.h"
#include "2d/Scene.h"
#include "2d/Sprite.h"
#include "2d/SpriteFrame.h"
#include "2d/SpriteFrameCache.h"
#include "base/Director.h"
#include "sprites_test_support.h"

using namespace fenmo2d;
using sprites_test::dataPath;
using sprites_test::LogCapture;

namespace {

// Adds the areas of both halves of the quad, split along bl to tr. For a quad that holds a single
// triangle, br has to lie on that line, for example on top of tr, so that the second half adds
// nothing.
float triangleArea(const V3F_C4B_T2F_Quad& q)
{
    // Quads hold one triangle each (tl, bl, tr) or a full quad (two triangles).
    auto area = [](const Vec3& a, const Vec3& b, const Vec3& c) {
        // Half the cross product of two edges. The absolute value makes winding irrelevant: (0,0),
        // (10,0), (0,10) gives 100 * 0.5 = 50 in either order.
        return std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    };
    return area(q.tl.vertices, q.bl.vertices, q.tr.vertices) +
           area(q.bl.vertices, q.br.vertices, q.tr.vertices);
}

// Overlapping quads are counted once each, not merged, so an expected value must include overlaps
// twice.
float totalArea(const std::vector<V3F_C4B_T2F_Quad>& quads)
{
    float sum = 0.f;
    for (const auto& q : quads)
        sum += triangleArea(q);
    return sum;
}

// Takes all four corners of each quad, including those of a collapsed half. An empty list leaves
// the starting extremes in place and returns a rectangle of negative size, which cannot match an
// expected one.
Rect bounds(const std::vector<V3F_C4B_T2F_Quad>& quads)
{
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const auto& q : quads)
        for (const V3F_C4B_T2F* v : {&q.tl, &q.bl, &q.tr, &q.br}) {
            x0 = std::min(x0, v->vertices.x);
            y0 = std::min(y0, v->vertices.y);
            x1 = std::max(x1, v->vertices.x);
            y1 = std::max(y1, v->vertices.y);
        }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

class SpritesNodesTest : public sprites_test::GLFixture
{
  protected:
    void SetUp() override
    {
        GLFixture::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with its
        // frames missing from the cache.
        ASSERT_TRUE(
            SpriteFrameCache::getInstance()->addSpriteFramesWithFile(dataPath("sheet_format2.plist")));
    }
    ProgressTimer* quadrantTimer()
    {
        return ProgressTimer::create(Sprite::create(dataPath("quadrants.png")));
    }
};

} // namespace

// Around the centre of a square, each eighth of a turn sweeps an eighth of the area.
TEST_F(SpritesNodesTest, RadialSweepCoversItsShare)
{
    struct Case
    {
        float percentage;
        bool reverse;
        float share;
        float centroidX; // sign of the covered part's x against the centre (0: either)
    };
    // The picture is 32x32, so 12.5 percent must cover 0.125 * 1024 = 128 square points. A forward
    // sweep starts on the right of the centre and a reversed one on the left. 150 and -5 are
    // clamped to 100 and 0.
    const Case cases[] = {{0.f, false, 0.f, 0},      {12.5f, false, 0.125f, 1}, {25.f, false, 0.25f, 1},
                          {37.5f, false, 0.375f, 1}, {50.f, false, 0.5f, 1},    {100.f, false, 1.f, 0},
                          {25.f, true, 0.25f, -1},   {150.f, false, 1.f, 0},    {-5.f, false, 0.f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.percentage << (c.reverse ? " reversed" : ""));
        ProgressTimer* t = quadrantTimer();
        ASSERT_NE(t, nullptr);
        t->setReverseDirection(c.reverse);
        t->setPercentage(c.percentage);
        EXPECT_FLOAT_EQ(t->getPercentage(), std::clamp(c.percentage, 0.f, 100.f));
        EXPECT_NEAR(totalArea(t->getQuads()), c.share * 32.f * 32.f, 0.01f);
        // Skipped for the empty and full sweeps: an empty one may have no quads, which would make
        // the divisor below zero, and a full one favours neither side.
        if (c.centroidX != 0) {
            float sx = 0.f;
            for (const auto& q : t->getQuads())
                sx += q.tl.vertices.x + q.bl.vertices.x + q.tr.vertices.x;
            sx /= float(t->getQuads().size() * 3);
            // 16 is the centre of the 32-wide picture. A reversed sweep averages below it, and the
            // negative difference times -1 is positive again. The plain average of the corners is
            // not the true centroid, but only the side matters here.
            EXPECT_GT((sx - 16.f) * c.centroidX, 0.f);
        }
    }
}

TEST_F(SpritesNodesTest, BarGrowsFromTheMidpoint)
{
    struct Case
    {
        Vec2 midpoint, rate;
        float percentage;
        Rect covered;
    };
    // The midpoint is the spot that stays fixed, and the rate says which axes shrink; an axis with
    // rate 0 keeps its full 32. In the third case, 25 percent of 32 is 8, held against the right
    // edge, so x runs from 24 to 32. In the last, both sides are 16, centred on 16, so they start
    // at 8.
    const Case cases[] = {
        {Vec2(0, 0), Vec2(0, 1), 25.f, Rect(0, 0, 32, 8)},        // fills upward
        {Vec2(0, 0), Vec2(1, 0), 50.f, Rect(0, 0, 16, 32)},       // fills rightward
        {Vec2(1, 0), Vec2(1, 0), 25.f, Rect(24, 0, 8, 32)},       // from the right
        {Vec2(0.5f, 0.5f), Vec2(1, 1), 50.f, Rect(8, 8, 16, 16)}, // both axes from the centre
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.percentage << "% mid " << c.midpoint.x << "," << c.midpoint.y);
        ProgressTimer* t = quadrantTimer();
        t->setType(ProgressTimer::Type::BAR);
        t->setMidpoint(c.midpoint);
        t->setBarChangeRate(c.rate);
        t->setPercentage(c.percentage);
        ASSERT_EQ(t->getQuads().size(), 1u);
        EXPECT_EQ(bounds(t->getQuads()), c.covered);
    }
}

// The timer's additions: a frame change through the timer, and opacity cascading through to the inner sprite.
TEST_F(SpritesNodesTest, TimerPassesFrameAndOpacityToItsSprite)
{
    // A timer may be made without a sprite. Changing the frame, percentage or opacity must then
    // neither crash nor produce quads.
    ProgressTimer* none = ProgressTimer::create(nullptr);
    ASSERT_NE(none, nullptr);
    none->setSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName("red.png"));
    none->setPercentage(50.f);
    EXPECT_EQ(none->getSprite(), nullptr);
    EXPECT_TRUE(none->getQuads().empty());
    none->setCascadeOpacityEnabled(true);
    // No opacity was set on this timer, so the parent value of 10 passes through unreduced.
    none->updateDisplayedOpacity(10);
    EXPECT_EQ(none->getDisplayedOpacity(), 10);

    ProgressTimer* t = ProgressTimer::create(Sprite::createWithSpriteFrameName("red.png"));
    t->setPercentage(100.f);
    t->setSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName("rot.png"));
    // The frame lies turned in its texture, but the timer must still measure 24x12 and cover 288
    // square points.
    EXPECT_TRUE(t->getSprite()->isTextureRectRotated());
    EXPECT_EQ(t->getContentSize(), Size(24, 12));
    EXPECT_NEAR(totalArea(t->getQuads()), 24.f * 12.f, 0.01f);

    LayerColor* layer = LayerColor::create(Color4B(0, 0, 0, 255), 10, 10);
    layer->setCascadeOpacityEnabled(true);
    // Opacity travels from layer to timer to inner sprite, and each step needs cascading switched
    // on. The sprite is not set directly: the timer has to pass the switch on.
    t->setCascadeOpacityEnabled(true);
    EXPECT_TRUE(t->getSprite()->isCascadeOpacityEnabled());
    layer->addChild(t);
    layer->setOpacity(0);
    EXPECT_EQ(t->getSprite()->getDisplayedOpacity(), 0);
    EXPECT_EQ(t->getDisplayedOpacity(), 0);
    for (const auto& q : t->getQuads())
        EXPECT_EQ(q.tl.colors.a, 0);
    layer->setOpacity(128);
    // White at opacity 128 is stored premultiplied, so all four channels are 128. The quads were
    // last coloured at opacity 0, so this also shows that they are refreshed.
    for (const auto& q : t->getQuads())
        EXPECT_EQ(q.tl.colors, Color4B(128, 128, 128, 128));

    t->setOpacity(64);
    // getOpacity() returns the node's own value. The displayed one is lower, as the layer's 128
    // still scales it: 64 * 128 / 255 is about 32.
    EXPECT_EQ(t->getSprite()->getOpacity(), 64);
    EXPECT_EQ(t->getOpacity(), 64);
    t->setColor(Color3B(255, 0, 0));
    EXPECT_EQ(t->getSprite()->getColor(), Color3B(255, 0, 0));
}

TEST_F(SpritesNodesTest, ProgressActionsMoveThePercentageOverFrames)
{
    Scene* scene = Scene::create();
    ProgressTimer* to = quadrantTimer();
    ProgressTimer* fromTo = quadrantTimer();
    to->setPercentage(20.f);
    scene->addChild(to);
    scene->addChild(fromTo);
    auto* director = Director::getInstance();
    director->runWithScene(scene);
    director->stepFrame(0.f);
    to->runAction(ProgressTo::create(1.f, 100.f));
    ProgressFromTo* forward = ProgressFromTo::create(1.f, 10.f, 90.f);
    fromTo->runAction(forward->reverse());
    for (int i = 0; i < 30; ++i)
        director->stepFrame(1.f / 60.f);
    // Thirty frames make half a second. The first timer is halfway from 20 to 100, at 60; the
    // reversed action runs from 90 down to 10 and is at 50. Both move about 1.33 per frame, so the
    // tolerance of 3 allows for two frames of start-up delay.
    EXPECT_NEAR(to->getPercentage(), 60.f, 3.f);
    EXPECT_NEAR(fromTo->getPercentage(), 50.f, 3.f);
    for (int i = 0; i < 40; ++i)
        director->stepFrame(1.f / 60.f);
    // Seventy frames exceed the one-second duration, so both must rest exactly on their end values
    // without overshooting.
    EXPECT_FLOAT_EQ(to->getPercentage(), 100.f);
    EXPECT_FLOAT_EQ(fromTo->getPercentage(), 10.f);

    LogCapture logs;
    // ProgressTo is given only a target, with no starting value to run back to, so it has no
    // reverse.
    EXPECT_EQ(ProgressTo::create(1.f, 50.f)->reverse(), nullptr);
    // A target that is not a timer is logged and left alone.
    Node* plain = Node::create();
    scene->addChild(plain);
    plain->runAction(ProgressTo::create(0.1f, 50.f));
    for (int i = 0; i < 10; ++i)
        director->stepFrame(1.f / 60.f);
    EXPECT_TRUE(logs.contains("not a ProgressTimer"));
}

TEST_F(SpritesNodesTest, DrawNodeShapes)
{
    DrawNode* d = DrawNode::create();
    ASSERT_NE(d, nullptr);
    struct Case
    {
        const char* name;
        std::function<void()> draw;
        float area;
    };
    const Vec2 triangle[3] = {Vec2(0, 0), Vec2(10, 0), Vec2(0, 10)};
    const Case cases[] = {
        {"solid rect", [&] { d->drawSolidRect(Vec2(10, 10), Vec2(30, 20), Color4F(0, 0, 0, 0.5f)); }, 200.f},
        {"line (square ends)",
         [&] {
             // The line width stays set on the node, and clear() is not relied on to reset it, so
             // each case that depends on it sets its own.
             d->setLineWidth(2.f);
             d->drawLine(Vec2(0, 0), Vec2(10, 0), Color4F(1, 1, 1, 1));
         },
         24.f},
        {"polygon", [&] { d->drawPolygon(triangle, 3, Color4F(1, 0, 0, 1), 0.f, Color4F()); }, 50.f},
        {"dot", [&] { d->drawDot(Vec2(0, 0), 10.f, Color4F(1, 1, 1, 1)); },
         0.5f * DrawNode::DOT_SEGMENTS * 100.f * std::sin(2.f * float(M_PI) / DrawNode::DOT_SEGMENTS)},
        {"rect outline",
         [&] {
             d->setLineWidth(2.f);
             d->drawRect(Vec2(0, 0), Vec2(10, 10), Color4F(1, 1, 1, 1));
         },
         4 * 2.f * 12.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Triangles pile up from one draw call to the next, so without this each area would
        // include the shapes before it.
        d->clear();
        EXPECT_TRUE(d->getTriangles().empty());
        c.draw();
        EXPECT_NEAR(totalArea(d->getTriangles()), c.area, 0.05f);
    }
    d->clear();
    d->drawSolidRect(Vec2(0, 0), Vec2(1, 1), Color4F(0, 0, 0, 110.f / 255.f));
    // 110 / 255 is not exact in a float. Converting back has to give 110 again, where plain
    // truncation could land on 109.
    EXPECT_EQ(d->getTriangles().front().tl.colors, Color4B(0, 0, 0, 110));

    LogCapture logs;
    d->clear();
    d->drawPolygon(triangle, 2, Color4F(1, 1, 1, 1), 1.f, Color4F(1, 1, 1, 1));
    d->drawPolygon(nullptr, 3, Color4F(1, 1, 1, 1), 1.f, Color4F(1, 1, 1, 1));
    EXPECT_TRUE(d->getTriangles().empty());
    EXPECT_TRUE(logs.contains("refused"));
}

TEST_F(SpritesNodesTest, NineSliceGeometry)
{
    struct Case
    {
        const char* name;
        const char* frame;
        float inset; // all four; negative for the default thirds
        Size preferred;
        size_t quads;
        Rect covered;
    };
    // The frame is 24x24 with 6-point caps, so at 100x40 the centre stretches to 88x28. At 8x8 the
    // caps need 12 on each axis and shrink to 4 apiece, which leaves no centre and only the four
    // corners.
    const Case cases[] = {
        {"stretched", "nine.png", 6.f, Size(100, 40), 9, Rect(0, 0, 100, 40)},
        {"own size without a preferred size", "nine.png", 6.f, Size(0, 0), 9, Rect(0, 0, 24, 24)},
        // Caps wider than the preferred size shrink in proportion; the centre vanishes.
        {"smaller than its caps", "nine.png", 6.f, Size(8, 8), 4, Rect(0, 0, 8, 8)},
        // A trimmed frame: only the part of each slice that has pixels is drawn, where it would be.
        {"trimmed, thirds", "trim.png", -1.f, Size(64, 64), 4, Rect(4, 4, 44, 12)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scale9Sprite* s = Scale9Sprite::createWithSpriteFrameName(c.frame);
        ASSERT_NE(s, nullptr);
        // A negative inset means that no setter is called, so the sprite keeps its default thirds.
        if (c.inset >= 0.f) {
            s->setInsetLeft(c.inset);
            s->setInsetTop(c.inset);
            s->setInsetRight(c.inset);
            s->setInsetBottom(c.inset);
        }
        s->setPreferredSize(c.preferred);
        EXPECT_EQ(s->getQuads().size(), c.quads);
        Rect got = bounds(s->getQuads());
        EXPECT_NEAR(got.origin.x, c.covered.origin.x, 1e-3f);
        EXPECT_NEAR(got.origin.y, c.covered.origin.y, 1e-3f);
        EXPECT_NEAR(got.size.width, c.covered.size.width, 1e-3f);
        EXPECT_NEAR(got.size.height, c.covered.size.height, 1e-3f);
    }

    // Insets set before the frame (scene files set properties in any order) still apply.
    Scale9Sprite* s = Scale9Sprite::create();
    s->setAnchorPoint(Vec2(0, 0));
    s->setInsetLeft(6);
    s->setInsetRight(6);
    s->setInsetTop(6);
    s->setInsetBottom(6);
    s->setPreferredSize(Size(60, 30));
    EXPECT_TRUE(s->getQuads().empty());
    // Assigning the frame must keep the preferred 60x30 rather than fall back to the frame's own
    // 24x24. The centre left between the caps is 24 - 6 - 6 = 12 on each axis.
    s->setSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName("nine.png"));
    EXPECT_EQ(s->getContentSize(), Size(60, 30));
    EXPECT_EQ(s->getCapInsets(), Rect(6, 6, 12, 12));
    ASSERT_EQ(s->getQuads().size(), 9u);
    // The bottom-left corner keeps 6x6 points.
    EXPECT_EQ(bounds({s->getQuads().front()}), Rect(0, 0, 6, 6));
    // The rectangle is the stretchable centre within the 24x24 frame, with y counted from the top.
    // What remains becomes the other insets: 24 - 4 - 10 = 10 on the right and 24 - 8 - 10 = 6 at
    // the bottom.
    s->setCapInsets(Rect(4, 8, 10, 10));
    EXPECT_EQ(s->getInsetLeft(), 4.f);
    EXPECT_EQ(s->getInsetTop(), 8.f);
    EXPECT_EQ(s->getInsetRight(), 10.f);
    EXPECT_EQ(s->getInsetBottom(), 6.f);
}

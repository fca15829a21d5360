#include <gtest/gtest.h>

#include "2d/DrawNode.h"
#include "2d/LayerColor.h"
#include "2d/Sprite.h"
#include "GLTestEnv.h"
#include "LogCapture.h"
#include "base/Director.h"
#include "platform/GLView.h"
#include "platform/GLViewImpl.h"
#include "renderer/GLProgram.h"
#include "renderer/GLProgramCache.h"
#include "renderer/GLProgramState.h"

using namespace fenmo2d;

namespace {

class GLViewTest : public ::testing::Test
{
  protected:
    void TearDown() override
    {
        AutoreleasePool::getInstance()->clear();
        Director::destroyInstance();
    }
};

void expectRect(const Rect& r, float x, float y, float w, float h)
{
    EXPECT_NEAR(r.origin.x, x, 1e-2f);
    EXPECT_NEAR(r.origin.y, y, 1e-2f);
    EXPECT_NEAR(r.size.width, w, 1e-2f);
    EXPECT_NEAR(r.size.height, h, 1e-2f);
}

TEST_F(GLViewTest, DesignResolutionPolicies)
{
    struct Case
    {
        const char* name;
        Size frame;
        ResolutionPolicy policy;
        Size design; // after the policy
        float scaleX, scaleY;
        Rect viewport; // frame pixels
        Rect visible;  // design points
    };
    const Size asked(768, 1136);
    const Case cases[] = {
        {"fixed width, taller phone",
         {720, 1280},
         ResolutionPolicy::FIXED_WIDTH,
         {768, 1365.333f},
         0.9375f,
         0.9375f,
         {0, 0, 720, 1280},
         {0, 0, 768, 1365.333f}},
        {"fixed width, exact shape",
         {768, 1136},
         ResolutionPolicy::FIXED_WIDTH,
         {768, 1136},
         1,
         1,
         {0, 0, 768, 1136},
         {0, 0, 768, 1136}},
        {"fixed width, squat tablet",
         {1536, 2048},
         ResolutionPolicy::FIXED_WIDTH,
         {768, 1024},
         2,
         2,
         {0, 0, 1536, 2048},
         {0, 0, 768, 1024}},
        {"fixed height, tall phone",
         {1080, 1920},
         ResolutionPolicy::FIXED_HEIGHT,
         {639, 1136},
         1.690141f,
         1.690141f,
         {0, 0, 1080, 1920},
         {0, 0, 639, 1136}},
        {"fixed height, landscape",
         {2048, 1536},
         ResolutionPolicy::FIXED_HEIGHT,
         {1514.667f, 1136},
         1.352113f,
         1.352113f,
         {0, 0, 2048, 1536},
         {0, 0, 1514.667f, 1136}},
        {"show all letterboxes",
         {1536, 1136},
         ResolutionPolicy::SHOW_ALL,
         {768, 1136},
         1,
         1,
         {384, 0, 768, 1136},
         {0, 0, 768, 1136}},
        {"no border crops",
         {1536, 1136},
         ResolutionPolicy::NO_BORDER,
         {768, 1136},
         2,
         2,
         {0, -568, 1536, 2272},
         {0, 284, 768, 568}},
        {"exact fit stretches",
         {1536, 1136},
         ResolutionPolicy::EXACT_FIT,
         {768, 1136},
         2,
         1,
         {0, 0, 1536, 1136},
         {0, 0, 768, 1136}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GLView* view = GLView::createHeadless("test", c.frame);
        view->setDesignResolutionSize(asked.width, asked.height, c.policy);
        EXPECT_EQ(view->getResolutionPolicy(), c.policy);
        EXPECT_NEAR(view->getDesignResolutionSize().width, c.design.width, 1e-2f);
        EXPECT_NEAR(view->getDesignResolutionSize().height, c.design.height, 1e-2f);
        EXPECT_NEAR(view->getScaleX(), c.scaleX, 1e-5f);
        EXPECT_NEAR(view->getScaleY(), c.scaleY, 1e-5f);
        expectRect(view->getViewPortRect(), c.viewport.origin.x, c.viewport.origin.y, c.viewport.size.width,
                   c.viewport.size.height);
        expectRect(view->getVisibleRect(), c.visible.origin.x, c.visible.origin.y, c.visible.size.width,
                   c.visible.size.height);
    }
}

TEST_F(GLViewTest, FrameToDesignFlipsAndScales)
{
    struct Case
    {
        const char* name;
        Size frame;
        ResolutionPolicy policy;
        Vec2 framePoint; // origin top left
        Vec2 expected;   // origin bottom left
    };
    const Case cases[] = {
        {"fixed width top-left", {720, 1280}, ResolutionPolicy::FIXED_WIDTH, {0, 0}, {0, 1365.333f}},
        {"fixed width bottom-right", {720, 1280}, ResolutionPolicy::FIXED_WIDTH, {720, 1280}, {768, 0}},
        {"fixed height centre", {1080, 1920}, ResolutionPolicy::FIXED_HEIGHT, {540, 960}, {319.5f, 568}},
        {"show all skips the bar", {1536, 1136}, ResolutionPolicy::SHOW_ALL, {384, 0}, {0, 1136}},
        {"no border crops", {1536, 1136}, ResolutionPolicy::NO_BORDER, {0, 0}, {0, 852}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GLView* view = GLView::createHeadless("test", c.frame);
        view->setDesignResolutionSize(768, 1136, c.policy);
        Vec2 p = view->frameToDesign(c.framePoint.x, c.framePoint.y);
        EXPECT_NEAR(p.x, c.expected.x, 1e-2f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-2f);
    }
}

TEST_F(GLViewTest, ResizingKeepsThePolicyWithoutCompounding)
{
    GLView* view = GLView::createHeadless("test", Size(720, 1280));
    view->setDesignResolutionSize(768, 1136, ResolutionPolicy::FIXED_WIDTH);
    view->setFrameSize(1536, 2048);
    EXPECT_NEAR(view->getDesignResolutionSize().height, 1024.f, 1e-3f);
    view->setFrameSize(720, 1280);
    EXPECT_NEAR(view->getDesignResolutionSize().height, 1365.333f, 1e-2f);
    EXPECT_FLOAT_EQ(view->getDesignResolutionSize().width, 768.f);

    // Bad sizes are refused and change nothing.
    view->setFrameSize(0, 100);
    view->setDesignResolutionSize(-1, 10, ResolutionPolicy::SHOW_ALL);
    EXPECT_EQ(view->getFrameSize(), Size(720, 1280));
    EXPECT_EQ(view->getResolutionPolicy(), ResolutionPolicy::FIXED_WIDTH);
}

TEST_F(GLViewTest, ScissorAndContextAttributes)
{
    GLView* view = GLView::createHeadless("test", Size(100, 100));
    EXPECT_FALSE(view->isScissorEnabled());
    view->setScissorInPoints(1, 2, 3, 4);
    view->setScissorEnabled(true);
    EXPECT_TRUE(view->isScissorEnabled());
    expectRect(view->getScissorRect(), 1, 2, 3, 4);
    EXPECT_FALSE(view->hasGLContext());

    GLContextAttrs attrs;
    attrs.multisamplingCount = 4;
    GLView::setGLContextAttrs(attrs);
    EXPECT_EQ(GLView::getGLContextAttrs().multisamplingCount, 4);
    EXPECT_EQ(GLView::getGLContextAttrs().stencilBits, 8);
    GLView::setGLContextAttrs(GLContextAttrs());
}

// A resized window keeps the design (and the scene laid out for it): the picture is scaled to fit and
// centred between bars, and a touch maps through the same transform.
TEST_F(GLViewTest, AResizedWindowLetterboxesTheDesignAndMapsTouchesAlike)
{
    struct Touch
    {
        Vec2 frame;  // window pixels, origin top left
        Vec2 design; // origin bottom left
    };
    struct Case
    {
        const char* name;
        Size frame;
        Size designAsked;
        ResolutionPolicy policy;
        Size resized;
        Size design; // kept from before the resize
        float scale;
        Rect viewport;
        std::vector<Touch> touches;
    };
    const Case cases[] = {
        // The game on its first window: fixed height, the design 768 wide.
        {"wider: bars left and right",
         {384, 568},
         {640, 1136},
         ResolutionPolicy::FIXED_HEIGHT,
         {768, 568},
         {768, 1136},
         0.5f,
         {192, 0, 384, 568},
         {{{192, 0}, {0, 1136}},
          {{576, 568}, {768, 0}},
          {{384, 284}, {384, 568}},
          {{100, 300}, {-184, 536}}}},
        {"taller: bars above and below",
         {384, 568},
         {640, 1136},
         ResolutionPolicy::FIXED_HEIGHT,
         {384, 1136},
         {768, 1136},
         0.5f,
         {0, 284, 384, 568},
         {{{0, 284}, {0, 1136}}, {{384, 852}, {768, 0}}, {{10, 100}, {20, 1504}}}},
        {"twice as large, no bars",
         {384, 568},
         {640, 1136},
         ResolutionPolicy::FIXED_HEIGHT,
         {768, 1136},
         {768, 1136},
         1.f,
         {0, 0, 768, 1136},
         {{{384, 568}, {384, 568}}, {{0, 1136}, {0, 0}}}},
        {"half as large",
         {384, 568},
         {640, 1136},
         ResolutionPolicy::FIXED_HEIGHT,
         {192, 284},
         {768, 1136},
         0.25f,
         {0, 0, 192, 284},
         {{{96, 142}, {384, 568}}}},
        // A tall first window takes the fixed-width design 640 by 1137.78.
        {"fixed width, widened",
         {720, 1280},
         {640, 1137.7778f},
         ResolutionPolicy::FIXED_WIDTH,
         {1440, 1280},
         {640, 1137.7778f},
         1.125f,
         {360, 0, 720, 1280},
         {{{360, 0}, {0, 1137.7778f}}, {{1080, 1280}, {640, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GLView* view = GLView::createHeadless("test", c.frame);
        view->setDesignResolutionSize(c.designAsked.width, c.designAsked.height, c.policy);
        view->resizeFrameKeepingDesign(c.resized.width, c.resized.height);
        EXPECT_TRUE(view->isLetterboxed());
        EXPECT_EQ(view->getFrameSize(), c.resized);
        EXPECT_NEAR(view->getDesignResolutionSize().width, c.design.width, 1e-2f);
        EXPECT_NEAR(view->getDesignResolutionSize().height, c.design.height, 1e-2f);
        expectRect(view->getVisibleRect(), 0, 0, c.design.width, c.design.height);
        EXPECT_NEAR(view->getScaleX(), c.scale, 1e-5f);
        EXPECT_NEAR(view->getScaleY(), c.scale, 1e-5f);
        expectRect(view->getViewPortRect(), c.viewport.origin.x, c.viewport.origin.y, c.viewport.size.width,
                   c.viewport.size.height);
        for (const Touch& t : c.touches) {
            const Vec2 p = view->frameToDesign(t.frame.x, t.frame.y);
            EXPECT_NEAR(p.x, t.design.x, 1e-2f) << t.frame.x << "," << t.frame.y;
            EXPECT_NEAR(p.y, t.design.y, 1e-2f) << t.frame.x << "," << t.frame.y;
        }
        // A new design request starts from the new frame again.
        view->setDesignResolutionSize(c.designAsked.width, c.designAsked.height, c.policy);
        EXPECT_FALSE(view->isLetterboxed());
    }
}

// The first window: the game's shape, 80 % of the display's usable height, narrower than its width.
TEST_F(GLViewTest, TheFirstWindowFitsTheDisplay)
{
    struct Case
    {
        Size display;
        Size window;
    };
    const Size shape(640, 1136);
    const Case cases[] = {
        {{1920, 1080}, {487, 864}},  // 864 high, 864 * 640 / 1136 = 486.8 wide
        {{800, 600}, {270, 480}},    // 480 * 640 / 1136 = 270.4
        {{1080, 1920}, {864, 1534}}, // 1536 high would be 865 wide: the width share bounds it
        {{100, 100}, {160, 160}},    // never below the smallest window
        {{0, 768}, {384, 568}},      // a display that cannot be asked: the default frame
    };
    for (const Case& c : cases) {
        const Size got = GLViewImpl::fittingWindowSize(c.display, shape, 0.8f);
        EXPECT_EQ(got, c.window) << c.display.width << "x" << c.display.height;
    }
}

// A headless view (no GL context, as the level player's) still gives nodes the built-in programs they ask
// for by name: unlinked, since nothing is drawn.
TEST_F(GLViewTest, HeadlessNodesFindTheBuiltInProgramsByName)
{
    // In a whole run the test program's shared view may be alive, its linked programs in the cache.
    ASSERT_NE(fenmo2d::test::GLTestEnv::setUp(Size(8, 8)), nullptr);
    fenmo2d::test::GLTestEnv::tearDown();

    fenmo2d::test::LogCapture logs;
    // A process that has made no view with a context. The shared view goes with its programs, so the
    // next test that draws makes a new one rather than finding the cache emptied under it.
    fenmo2d::test::GLTestEnv::shutdown();
    GLProgramCache::destroyInstance();
    ASSERT_NE(GLView::createHeadless("headless", Size(640, 1136)), nullptr);
    struct Case
    {
        const char* what;
        Node* node;
    };
    const Case cases[] = {
        {"sprite", Sprite::create()},
        {"colour layer", LayerColor::create(Color4B(1, 2, 3, 4), 10.f, 10.f)},
        {"draw node", DrawNode::create()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.node, nullptr);
        ASSERT_NE(c.node->getGLProgramState(), nullptr);
        GLProgram* program = c.node->getGLProgram();
        ASSERT_NE(program, nullptr);
        EXPECT_FALSE(program->isLinked());
        EXPECT_EQ(program, GLProgramCache::getInstance()->getGLProgram(
                               GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP));
    }
    EXPECT_EQ(logs.count("no program named"), 0) << logs.joined();
    // A second headless view keeps the programs the nodes hold.
    GLProgram* held = cases[0].node->getGLProgram();
    GLView::createHeadless("again", Size(10, 10));
    EXPECT_EQ(
        GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP),
        held);
    AutoreleasePool::getInstance()->clear();
    GLProgramCache::destroyInstance();

    // The shared test view draws again afterwards: its colour layer finds a linked program.
    Director::destroyInstance(); // its texture cache was made without a context
    ASSERT_NE(fenmo2d::test::GLTestEnv::setUp(Size(8, 8)), nullptr);
    LayerColor* layer = LayerColor::create(Color4B(0, 0, 255, 255), 8.f, 8.f);
    ASSERT_NE(layer->getGLProgram(), nullptr);
    EXPECT_TRUE(layer->getGLProgram()->isLinked());
    const RgbaImage image = fenmo2d::test::GLTestEnv::drawFrame(
        [&](Renderer* r) { layer->visit(r, Mat4::IDENTITY, 0); });
    EXPECT_EQ(fenmo2d::test::GLTestEnv::pixelAt(image, 4, 4), Color4B(0, 0, 255, 255));
    fenmo2d::test::GLTestEnv::tearDown();
}

} // namespace

#include <gtest/gtest.h>

#include "base/Director.h"
#include "platform/GLView.h"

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

} // namespace

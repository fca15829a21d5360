#include "GLTestEnv.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/GLViewImpl.h"
#include "renderer/GLProgramState.h"
#include "renderer/GLStateCache.h"
#include "renderer/RenderStats.h"
#include "renderer/Renderer.h"

namespace fenmo2d::test {

namespace {
GLViewImpl* g_view = nullptr; // one reference held here

// Destroys the view (and its context) after the last test.
class GLViewEnvironment : public ::testing::Environment
{
public:
    void TearDown() override { GLTestEnv::shutdown(); }
};
[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new GLViewEnvironment);
} // namespace

GLViewImpl* GLTestEnv::setUp(const Size& frameSize)
{
    if (g_view && g_view->getFrameSize() != frameSize) shutdown();
    if (!g_view) {
        g_view = GLViewImpl::create("plumora-test", frameSize);
        if (!g_view) return nullptr;
        g_view->retain();
    } else {
        g_view->attachToDirector();
    }
    Director::getInstance()->setFrameClock(std::make_shared<ManualFrameClock>());
    g_view->setDesignResolutionSize(frameSize.width, frameSize.height, ResolutionPolicy::EXACT_FIT);
    g_view->getRenderer()->setClearColor(Color4F(0.f, 0.f, 0.f, 1.f));
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    g_view->getRenderer()->invalidateGLState();
    return g_view;
}

void GLTestEnv::tearDown()
{
    Director::destroyInstance();
    // Uniform values set on shared states must not leak into the next test.
    GLProgramState::purgeSharedStates();
    if (g_view) {
        g_view->getRenderer()->clean();
        glDisable(GL_SCISSOR_TEST);
    }
    RenderStats::getInstance().beginFrame();
    RenderStats::getInstance().endFrame();
}

GLViewImpl* GLTestEnv::view()
{
    return g_view;
}

Renderer* GLTestEnv::renderer()
{
    return g_view ? g_view->getRenderer() : nullptr;
}

void GLTestEnv::shutdown()
{
    FENMO_SAFE_RELEASE_NULL(g_view);
}

} // namespace fenmo2d::test

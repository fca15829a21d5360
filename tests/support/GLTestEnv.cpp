/*
 * Keeps one GL view in g_view across tests while the Director is replaced between them: setUp()
 * creates or reuses the view and attaches it, tearDown() destroys the Director, and the registered
 * environment releases the view after the last test. drawFrame() needs the view from setUp(); it
 * renders queued commands without a scene and returns the pixels for pixelAt(). setUp() and
 * createTexture() call GL directly, then invalidate the cached state so that later drawing does
 * not rely on outdated values.
 */
#include "GLTestEnv.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/GLViewImpl.h"
#include "2d/Scene.h"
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
// Registered during static initialisation, so main() needs no call for it. Googletest takes
// ownership of the object.
[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new GLViewEnvironment);
} // namespace

GLViewImpl* GLTestEnv::setUp(const Size& frameSize, Frames frames)
{
    // shutdown() leaves g_view null, which sends a changed size into the creating branch below.
    // Textures of the old context do not carry over.
    if (g_view && g_view->getFrameSize() != frameSize) shutdown();
    if (!g_view) {
        g_view = GLViewImpl::create("plumora-test", frameSize);
        if (!g_view) return nullptr;
        g_view->retain();
    } else {
        g_view->attachToDirector();
    }
    Director::getInstance()->setFrameClock(std::make_shared<ManualFrameClock>());
    if (frames == Frames::Visited) {
        Director::getInstance()->setDrawHook([](Scene* scene) {
            // A window someone may watch, and a frame asked for as a file, are drawn.
            if (!g_view->isOffscreen() || g_view->isCapturePending()) {
                g_view->drawScene(scene);
                return;
            }
            // Visiting queues draw commands that nothing here renders; without clean() they would
            // pile up from frame to frame.
            Renderer* r = g_view->getRenderer();
            scene->visit(r, Mat4::IDENTITY, 0);
            r->clean();
        });
    }
    // The design size equals the frame size, so one design unit is one pixel.
    g_view->setDesignResolutionSize(frameSize.width, frameSize.height, ResolutionPolicy::EXACT_FIT);
    g_view->getRenderer()->setClearColor(Color4F(0.f, 0.f, 0.f, 1.f));
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    // Comes after the direct glDisable calls, which the renderer's own record of GL state does not
    // see.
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

RgbaImage GLTestEnv::drawFrame(const std::function<void(Renderer*)>& queue)
{
    if (!g_view) return RgbaImage();
    Renderer* r = g_view->getRenderer();
    auto* director = Director::getInstance();
    const Size frame = g_view->getFrameSize();
    RenderStats::getInstance().beginFrame();
    glViewport(0, 0, static_cast<GLsizei>(frame.width), static_cast<GLsizei>(frame.height));
    r->clear();
    // The origin is the bottom left corner, while pixelAt() counts from the top: in a frame 480
    // high, a quad over y 20..21 shows in row 480 - 1 - 20 = 459.
    director->loadMatrix(MatrixStackType::MATRIX_STACK_PROJECTION,
                         Mat4::orthographic(0.f, frame.width, 0.f, frame.height, -1024.f, 1024.f));
    director->loadIdentityMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
    if (queue) queue(r);
    r->render();
    RenderStats::getInstance().endFrame();
    return Screenshot::readScreen();
}

Color4B GLTestEnv::pixelAt(const RgbaImage& image, int x, int y)
{
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return Color4B();
    // Four bytes a pixel, row by row: in an image 320 wide, (5, 2) starts at byte (2 * 320 + 5) *
    // 4 = 2580.
    const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
    return Color4B(p[0], p[1], p[2], p[3]);
}

V3F_C4B_T2F_Quad makeQuad(const Rect& rect, const Color4B& color)
{
    V3F_C4B_T2F_Quad q;
    const float x0 = rect.getMinX(), x1 = rect.getMaxX(), y0 = rect.getMinY(), y1 = rect.getMaxY();
    q.tl = {Vec3(x0, y1, 0.f), color, {0.f, 1.f}};
    q.bl = {Vec3(x0, y0, 0.f), color, {0.f, 0.f}};
    q.tr = {Vec3(x1, y1, 0.f), color, {1.f, 1.f}};
    q.br = {Vec3(x1, y0, 0.f), color, {1.f, 0.f}};
    return q;
}

unsigned int createTexture(int width, int height, const std::vector<uint8_t>& rgba)
{
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // GL reads width * height * 4 bytes from the pointer and cannot check the vector's size, so
    // the caller must supply that many.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // Only level 0 exists; with GL's default mipmap filter the texture would be incomplete. GLES2
    // also needs the edge clamping below for sizes that are not powers of two.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    GLStateCache::invalidate();
    return tex;
}

unsigned int createSolidTexture(const Color4B& color)
{
    return createTexture(1, 1, {color.r, color.g, color.b, color.a});
}

void deleteTexture(unsigned int texture)
{
    // GL may hand a deleted name out again, so the deletion goes through the cache rather than
    // straight to GL.
    GLStateCache::deleteTexture(texture);
}

} // namespace fenmo2d::test

/*
 * Feeds real SDL events and GL calls to the view and checks what comes out on the engine's side.
 * Each test gets a 320 x 568 view from GLTestEnv, and the push helpers only queue events: nothing
 * reaches a listener, the application or the director until the test calls pollEvents(). Input is
 * collected by lambdas or a recording Application, while GL state is read back with glGetIntegerv.
 * The close test ends the director, so it also shuts the shared environment down.
 */
#include <GLES2/gl2.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "GLTestEnv.h"
#include "base/EventDispatcher.h"
#include "base/EventKeyboard.h"
#include "base/EventListenerKeyboard.h"
#include "base/EventListenerTouch.h"
#include "base/Touch.h"
#include "platform/Application.h"
#include "platform/GLViewImpl.h"

using namespace fenmo2d;
using fenmo2d::test::GLTestEnv;

namespace {

class GLViewImplTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        view = GLTestEnv::setUp(Size(320, 568));
        // A fatal failure in SetUp keeps the test body from running, so the tests use `view`
        // without checking it.
        ASSERT_NE(view, nullptr);
        // Drops events left by creating the window or by an earlier test, so pollEvents() handles
        // what this test pushes.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override { GLTestEnv::tearDown(); }

    // Takes the event by value because the window id is patched in. SDL_PushEvent returns 1 when
    // the event is queued, 0 when a filter drops it and a negative number on error. A failed
    // ASSERT leaves this helper only; the calling test runs on.
    void push(SDL_Event e)
    {
        if (e.type == SDL_WINDOWEVENT) e.window.windowID = SDL_GetWindowID(view->getWindow());
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void pushKey(Uint32 type, SDL_Keycode key)
    {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        push(e);
    }
    void pushWindow(Uint8 event)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        push(e);
    }
    void pushMouse(Uint32 type, int x, int y)
    {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, so only the member that goes with `type` is filled.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        push(e);
    }

    GLViewImpl* view = nullptr;
};

TEST_F(GLViewImplTest, HasAnEs2ContextWithTheRequestedAttributes)
{
    EXPECT_TRUE(view->hasGLContext());
    EXPECT_TRUE(view->isOpenGLReady());
    EXPECT_TRUE(view->isOffscreen());
    EXPECT_EQ(view->getFrameSize(), Size(320, 568));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // Must stop here on null, since building a std::string from a null pointer is undefined.
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(std::string(version).rfind("OpenGL ES", 0), 0u) << version;
    GLint stencil = 0, depth = 0, alpha = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    glGetIntegerv(GL_ALPHA_BITS, &alpha);
    EXPECT_EQ(stencil, 8);
    EXPECT_GE(depth, 24);
    EXPECT_EQ(alpha, 8);
    EXPECT_EQ(Director::getInstance()->getOpenGLView(), view);
    EXPECT_EQ(Director::getInstance()->getRenderer(), view->getRenderer());
}

// Frame 320x568 with a fixed design width of 640: half a pixel per point.
TEST_F(GLViewImplTest, DesignResolutionScalesScissorAndViewport)
{
    view->setDesignResolutionSize(640, 1136, ResolutionPolicy::FIXED_WIDTH);
    EXPECT_FLOAT_EQ(view->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(view->getScaleY(), 0.5f);
    EXPECT_FLOAT_EQ(view->getVisibleSize().width, 640.f);
    EXPECT_FLOAT_EQ(view->getVisibleSize().height, 1136.f);

    struct Case
    {
        Rect points;
        GLint box[4];
    };
    // The odd rectangle pins the rounding: an origin of 101 * 0.5 = 50.5 becomes 51, while a size
    // of 3 * 0.5 = 1.5 becomes 1.
    const Case cases[] = {
        {Rect(0, 0, 640, 1136), {0, 0, 320, 568}},
        {Rect(100, 200, 50, 30), {50, 100, 25, 15}},
        {Rect(101, 201, 3, 3), {51, 101, 1, 1}},
    };
    // Switched on through GL directly, so the view has to answer from the real GL state.
    glEnable(GL_SCISSOR_TEST);
    EXPECT_TRUE(view->isScissorEnabled());
    for (const auto& c : cases) {
        view->setScissorInPoints(c.points.origin.x, c.points.origin.y, c.points.size.width,
                                 c.points.size.height);
        GLint box[4] = {};
        glGetIntegerv(GL_SCISSOR_BOX, box);
        EXPECT_EQ(std::vector<GLint>(box, box + 4), std::vector<GLint>(c.box, c.box + 4));
    }
    view->setScissorInPoints(100, 200, 50, 30);
    EXPECT_EQ(view->getScissorRect(), Rect(100, 200, 50, 30));
    glDisable(GL_SCISSOR_TEST);
    EXPECT_FALSE(view->isScissorEnabled());

    // 320 x 568 points are half the design size each way, hence 160 x 284 pixels.
    view->setViewPortInPoints(0, 0, 320, 568);
    GLint vp[4] = {};
    glGetIntegerv(GL_VIEWPORT, vp);
    EXPECT_EQ(std::vector<GLint>(vp, vp + 4), (std::vector<GLint>{0, 0, 160, 284}));
}

TEST_F(GLViewImplTest, EscapeAndBackspaceArriveAsTheBackKey)
{
    std::vector<std::pair<int, bool>> keys;
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyPressed = [&](EventKeyboard::KeyCode code, Event*) { keys.emplace_back(int(code), true); };
    listener->onKeyReleased = [&](EventKeyboard::KeyCode code, Event*) {
        keys.emplace_back(int(code), false);
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);

    pushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    pushKey(SDL_KEYUP, SDLK_ESCAPE);
    pushKey(SDL_KEYDOWN, SDLK_BACKSPACE);
    pushKey(SDL_KEYDOWN, SDLK_a); // not forwarded
    view->pollEvents();
    const std::vector<std::pair<int, bool>> expected = {{6, true}, {6, false}, {6, true}};
    EXPECT_EQ(keys, expected);
}

TEST_F(GLViewImplTest, MouseIsTouchZeroInDesignCoordinates)
{
    view->setDesignResolutionSize(640, 1136, ResolutionPolicy::FIXED_WIDTH);
    std::vector<std::pair<char, Vec2>> seen;
    auto* listener = EventListenerTouchOneByOne::create();
    // Returning true claims the touch; without that the moved and ended callbacks would not
    // follow.
    listener->onTouchBegan = [&](Touch* t, Event*) {
        seen.emplace_back('b', t->getLocation());
        return true;
    };
    listener->onTouchMoved = [&](Touch* t, Event*) { seen.emplace_back('m', t->getLocation()); };
    listener->onTouchEnded = [&](Touch* t, Event*) { seen.emplace_back('e', t->getLocation()); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);

    pushMouse(SDL_MOUSEMOTION, 5, 5); // no button held: ignored
    // Window pixels have y pointing down, design points have it pointing up, at two points per
    // pixel: (10, 568) becomes (10 * 2, (568 - 568) * 2) = (20, 0), and the move to (20, 468)
    // becomes (40, 200).
    pushMouse(SDL_MOUSEBUTTONDOWN, 10, 568);
    pushMouse(SDL_MOUSEMOTION, 20, 468);
    pushMouse(SDL_MOUSEBUTTONUP, 160, 284);
    view->pollEvents();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].first, 'b');
    EXPECT_EQ(seen[0].second, Vec2(20, 0));
    EXPECT_EQ(seen[1].second, Vec2(40, 200));
    EXPECT_EQ(seen[2].first, 'e');
    EXPECT_EQ(seen[2].second, Vec2(320, 568));
}

// Records the order of the lifecycle calls. The test hands the object to nobody: constructing it
// has to be enough for the view's events to reach it.
class LifecycleApp : public Application
{
  public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { events.push_back("background"); }
    void applicationWillEnterForeground() override { events.push_back("foreground"); }
    std::vector<std::string> events;
};

TEST_F(GLViewImplTest, MinimiseAndRestoreReachTheApplication)
{
    LifecycleApp app;
    pushWindow(SDL_WINDOWEVENT_RESTORED); // not minimised yet: nothing
    pushWindow(SDL_WINDOWEVENT_MINIMIZED);
    // The repeated minimise must not report a second time: four events, two calls.
    pushWindow(SDL_WINDOWEVENT_MINIMIZED);
    pushWindow(SDL_WINDOWEVENT_RESTORED);
    view->pollEvents();
    EXPECT_EQ(app.events, (std::vector<std::string>{"background", "foreground"}));
}

// TearDown() still runs after this body, so GLTestEnv::tearDown() gets called once the environment
// is already shut down.
TEST_F(GLViewImplTest, CloseEndsTheDirector)
{
    pushWindow(SDL_WINDOWEVENT_CLOSE);
    view->pollEvents();
    EXPECT_TRUE(view->windowShouldClose());
    EXPECT_TRUE(Director::getInstance()->isEnded());
    // The shared view is reused by later tests.
    GLTestEnv::shutdown();
}

} // namespace

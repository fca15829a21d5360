/*
 * Runs the SDL window and its GL context, and turns window events into touches, back-key events
 * and resizes. Initialisation builds in a fixed order: video, window, context, frame size, shader
 * programs, renderer, and last the link to the director. From then on the director's draw hook
 * calls drawScene, which sets viewport and projection afresh for each frame. Scissor and viewport
 * calls in design points go through the scales and viewport rectangle that the base class
 * maintains. The destructor needs the context current to free GL objects before the context and
 * window go.
 */
#include "platform/GLViewImpl.h"

#include <GLES2/gl2.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "2d/Scene.h"
#include "base/Director.h"
#include "base/EventDispatcher.h"
#include "base/EventKeyboard.h"
#include "renderer/TextureCache.h"
#include "base/Log.h"
#include "platform/Application.h"
#include "platform/Screenshot.h"
#include "renderer/Configuration.h"
#include "renderer/GLProgramCache.h"
#include "renderer/GLStateCache.h"
#include "renderer/RenderStats.h"
#include "renderer/Renderer.h"

namespace fenmo2d {

namespace {
// Depth range of the orthographic projection, in design units.
constexpr float PROJECTION_DEPTH = 1024.f;

// Passed to dispatchMouse as a plain int, because the header does not know this enum.
enum MousePhase
{
    MOUSE_BEGIN,
    MOUSE_MOVE,
    MOUSE_END
};

// SDL video and the GL library stay loaded until the process exits: unloading
// the Mesa driver loses allocations it still holds, and views come and go
// (tests create several).
bool initVideoOnce()
{
    // Set after both steps succeed, so a failed start is tried again by the next caller.
    static bool ready = false;
    if (ready) return true;
    TextureCache::joinPrefetchDecoders(); // the video start may fork
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        logWarning("GLViewImpl: SDL video init failed: %s", SDL_GetError());
        return false;
    }
    if (SDL_GL_LoadLibrary(nullptr) != 0) {
        logWarning("GLViewImpl: cannot load the GL library: %s", SDL_GetError());
        return false;
    }
    ready = true;
    return true;
}
} // namespace

GLViewImpl* GLViewImpl::create(const std::string& viewName)
{
    return create(viewName, Size(DEFAULT_FRAME_WIDTH, DEFAULT_FRAME_HEIGHT));
}

GLViewImpl* GLViewImpl::create(const std::string& viewName, const Size& frameSize)
{
    return createWithRect(viewName, Rect(Vec2::ZERO, frameSize));
}

// Height is tried first, then width if the result is too wide. With a 384x568 shape, a 1920x1080
// display at share 0.9 gives 657x972. A 1000x2000 display at 0.5 first gives 676x1000, which
// exceeds 500, so it becomes 500x740.
Size GLViewImpl::fittingWindowSize(const Size& display, const Size& shape, float displayShare)
{
    if (!(display.width > 0.f) || !(display.height > 0.f) || !(shape.width > 0.f) || !(shape.height > 0.f) ||
        !(displayShare > 0.f))
        return Size(DEFAULT_FRAME_WIDTH, DEFAULT_FRAME_HEIGHT);
    const float share = std::min(displayShare, 1.f);
    float height = std::round(display.height * share);
    float width = std::round(height * shape.width / shape.height);
    if (width > display.width * share) {
        width = std::round(display.width * share);
        height = std::round(width * shape.height / shape.width);
    }
    // Applied to each side separately and last, so for a very small display or a very narrow shape
    // the minimum wins over both aspect and share.
    const auto least = static_cast<float>(MIN_WINDOW_SIDE);
    return Size(std::max(width, least), std::max(height, least));
}

GLViewImpl* GLViewImpl::createFittingDisplay(const std::string& viewName, const Size& shape,
                                             float displayShare)
{
    Size size(DEFAULT_FRAME_WIDTH, DEFAULT_FRAME_HEIGHT);
    // The video driver has to be running before it can name itself or report display bounds. If
    // the start fails, create below tries it again and reports the failure by returning null.
    const char* driver = initVideoOnce() ? SDL_GetCurrentVideoDriver() : nullptr;
    SDL_Rect usable{};
    if (driver && std::strcmp(driver, "offscreen") != 0 && SDL_GetDisplayUsableBounds(0, &usable) == 0)
        size = fittingWindowSize(Size(static_cast<float>(usable.w), static_cast<float>(usable.h)), shape,
                                 displayShare);
    return create(viewName, size);
}

GLViewImpl* GLViewImpl::createWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor)
{
    auto* view = new (std::nothrow) GLViewImpl();
    if (view && view->initWithRect(viewName, rect, frameZoomFactor)) {
        view->autorelease();
        return view;
    }
    // The destructor copes with a half-built view, since it checks context, renderer and window
    // separately. This also covers a null view, because deleting null does nothing.
    delete view;
    return nullptr;
}

bool GLViewImpl::initWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor)
{
    _viewName = viewName;
    // A zoom of zero, below zero or NaN falls back to 1. The zoom enlarges the window itself: 384
    // wide at 1.5 asks for 576.
    _frameZoomFactor = frameZoomFactor > 0.f ? frameZoomFactor : 1.f;
    int width = static_cast<int>(std::lround(rect.size.width * _frameZoomFactor));
    int height = static_cast<int>(std::lround(rect.size.height * _frameZoomFactor));
    if (width <= 0 || height <= 0) {
        logWarning("GLViewImpl: bad frame size %dx%d", width, height);
        return false;
    }
    if (!initVideoOnce()) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    _offscreen = driver && std::strcmp(driver, "offscreen") == 0;

    GLContextAttrs attrs = GLView::getGLContextAttrs();
    // SDL uses these attributes when it creates the window and context, so they must be set before
    // both. The reset drops values left by an earlier view.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attrs.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attrs.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attrs.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attrs.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attrs.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attrs.stencilBits);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, attrs.multisamplingCount > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, attrs.multisamplingCount);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    // An origin of exactly (0, 0) stands for no position and centres the window; create relies on
    // this.
    if (rect.origin.x != 0.f || rect.origin.y != 0.f) {
        x = static_cast<int>(rect.origin.x);
        y = static_cast<int>(rect.origin.y);
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
    if (!_offscreen) flags |= SDL_WINDOW_RESIZABLE;
    _window = SDL_CreateWindow(viewName.c_str(), x, y, width, height, flags);
    if (!_window) {
        logWarning("GLViewImpl: cannot create the window (driver %s): %s", driver ? driver : "none",
                   SDL_GetError());
        return false;
    }
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        logWarning("GLViewImpl: cannot create an OpenGL ES 2.0 context: %s", SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_context));
    if (!_offscreen) SDL_SetWindowMinimumSize(_window, MIN_WINDOW_SIDE, MIN_WINDOW_SIDE);
    // The application paces frames itself.
    SDL_GL_SetSwapInterval(0);

    // The drawable can differ in size from the window, and the frame is counted in drawable
    // pixels. The policy is still UNKNOWN here, so the design size becomes the same.
    int drawableW = width, drawableH = height;
    SDL_GL_GetDrawableSize(_window, &drawableW, &drawableH);
    setFrameSize(static_cast<float>(drawableW), static_cast<float>(drawableH));

    // A new context starts with GL's default state, so anything remembered from an earlier context
    // no longer holds. The steps below need the context made current above.
    GLStateCache::invalidate();
    Configuration::getInstance()->gatherGPUInfo();
    GLProgramCache::getInstance()->loadDefaultGLPrograms();
    _renderer = std::make_unique<Renderer>();
    _renderer->initGLView();
    log("GLViewImpl: %s %dx%d on the %s driver", viewName.c_str(), drawableW, drawableH,
        driver ? driver : "?");

    attachToDirector();
    return true;
}

// GL objects can be freed only while their context exists and is current, and another view may
// have made its own current since. Hence the order: programs and renderer objects, then the
// context, then the renderer, then the window. After a failed initialisation the missing parts are
// skipped.
GLViewImpl::~GLViewImpl()
{
    if (_context) {
        SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_context));
        GLProgramCache::destroyInstance();
        if (_renderer) _renderer->releaseGLObjects();
        GLStateCache::invalidate();
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
        _context = nullptr;
    }
    _renderer.reset();
    if (_window) SDL_DestroyWindow(_window);
    _window = nullptr;
}

// The director gets a bare renderer pointer and a hook that captures this, so neither may be used
// once the view is gone. The projection comes last because it is loaded into the director's matrix
// stacks.
void GLViewImpl::attachToDirector()
{
    auto* director = Director::getInstance();
    director->setOpenGLView(this);
    director->setRenderer(_renderer.get());
    director->setDrawHook([this](Scene* scene) { drawScene(scene); });
    setProjection();
}

// Maps design points with the origin at the bottom left, and resets the model-view matrix. While
// the director has no usable size, the frame size stands in, so the projection does not divide by
// zero.
void GLViewImpl::setProjection()
{
    auto* director = Director::getInstance();
    Size size = director->getWinSize();
    if (size.width <= 0.f || size.height <= 0.f) size = _screenSize;
    director->loadMatrix(
        MatrixStackType::MATRIX_STACK_PROJECTION,
        Mat4::orthographic(0.f, size.width, 0.f, size.height, -PROJECTION_DEPTH, PROJECTION_DEPTH));
    director->loadIdentityMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
}

void GLViewImpl::setDesignResolutionSize(float width, float height, ResolutionPolicy policy)
{
    GLView::setDesignResolutionSize(width, height, policy);
    // Even a request the base class refuses gets here; the projection is then rebuilt from the
    // unchanged sizes.
    if (_context) setProjection();
}

void GLViewImpl::drawScene(Scene* scene)
{
    if (!_context || !_renderer) return;
    // Several views can exist, and GL calls go to whichever context is current.
    if (SDL_GL_GetCurrentContext() != _context)
        SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_context));
    auto& stats = RenderStats::getInstance();
    stats.beginFrame();

    // Clear the whole frame, then draw into the policy's viewport.
    glViewport(0, 0, static_cast<GLsizei>(_screenSize.width), static_cast<GLsizei>(_screenSize.height));
    _renderer->clear();
    Rect vp = _viewPortRect;
    // An empty viewport rectangle would draw nothing, so the whole frame is used instead.
    // Otherwise the origin may be negative, as with NO_BORDER, and GL accepts that.
    if (vp.size.width <= 0.f || vp.size.height <= 0.f) vp = Rect(Vec2::ZERO, _screenSize);
    glViewport(static_cast<GLint>(std::lround(vp.origin.x)), static_cast<GLint>(std::lround(vp.origin.y)),
               static_cast<GLsizei>(std::lround(vp.size.width)),
               static_cast<GLsizei>(std::lround(vp.size.height)));
    // Rebuilt for each frame, so a resize needs no projection update of its own.
    setProjection();

    if (scene) scene->visit(_renderer.get(), Mat4::IDENTITY, 0);
    _renderer->render();
    stats.endFrame();

    // The capture must come before the swap, since the back buffer's contents are not dependable
    // afterwards. The path is cleared before writing, because a moved-from string need not be
    // empty, and so a failed capture is not repeated on the next frame.
    if (!_capturePath.empty()) {
        std::string path = std::move(_capturePath);
        _capturePath.clear();
        if (Screenshot::captureScreen(path)) log("GLViewImpl: frame written to %s", path.c_str());
    }
    swapBuffers();
}

void GLViewImpl::end()
{
    _shouldClose = true;
}

void GLViewImpl::swapBuffers()
{
    if (!_window || !_context) return;
    SDL_GL_SwapWindow(_window);
    // An offscreen surface's swap submits nothing: without a flush the driver keeps
    // every frame's commands and buffers, and its memory grows without end.
    if (_offscreen) glFlush();
}

void GLViewImpl::pollEvents()
{
    SDL_Event event;
    while (SDL_PollEvent(&event))
        handleEvent(event);
}

void GLViewImpl::handleEvent(const SDL_Event& event)
{
    const Uint32 ownId = _window ? SDL_GetWindowID(_window) : 0;
    switch (event.type) {
    case SDL_QUIT:
        end();
        Director::getInstance()->end();
        break;
    case SDL_WINDOWEVENT:
        // Events naming another window are ignored. An id of 0 names no window and is accepted,
        // which lets pushed events work without one.
        if (event.window.windowID != 0 && event.window.windowID != ownId) break;
        switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
            if (!_minimized) {
                _minimized = true;
                if (auto* app = Application::getInstance()) app->applicationDidEnterBackground();
            }
            break;
        // SDL also reports a restore when a maximised window returns to normal size. The flag lets
        // a foreground call through only after a background call.
        case SDL_WINDOWEVENT_RESTORED:
            if (_minimized) {
                _minimized = false;
                if (auto* app = Application::getInstance()) app->applicationWillEnterForeground();
            }
            break;
        case SDL_WINDOWEVENT_CLOSE:
            end();
            Director::getInstance()->end();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            int drawableW = 0, drawableH = 0;
            if (_window) SDL_GL_GetDrawableSize(_window, &drawableW, &drawableH);
            // A zero size, or the size already in use, changes nothing. This also keeps a repeated
            // event from replacing a policy viewport with a letterboxed one.
            if (drawableW > 0 && drawableH > 0 &&
                (static_cast<float>(drawableW) != _screenSize.width ||
                 static_cast<float>(drawableH) != _screenSize.height)) {
                resizeFrameKeepingDesign(static_cast<float>(drawableW), static_cast<float>(drawableH));
                log("GLViewImpl: resized to %dx%d, picture %.0fx%.0f at %.0f,%.0f", drawableW, drawableH,
                    double(_viewPortRect.size.width), double(_viewPortRect.size.height),
                    double(_viewPortRect.origin.x), double(_viewPortRect.origin.y));
            }
            break;
        }
        default:
            break;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        // The flag pairs each begin with one end: a second press while held, or a release without
        // a press, is dropped. Motion without the button held is not a touch.
        if (event.button.button == SDL_BUTTON_LEFT && !_mouseDown) {
            _mouseDown = true;
            dispatchMouse(MOUSE_BEGIN, static_cast<float>(event.button.x),
                          static_cast<float>(event.button.y));
        }
        break;
    case SDL_MOUSEMOTION:
        if (_mouseDown)
            dispatchMouse(MOUSE_MOVE, static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && _mouseDown) {
            _mouseDown = false;
            dispatchMouse(MOUSE_END, static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        SDL_Keycode key = event.key.keysym.sym;
        if (key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK) {
            // Holding the key makes SDL repeat the key-down; dropping repeats leaves one press and
            // one release for each stroke.
            if (event.type == SDL_KEYDOWN && event.key.repeat) break;
            dispatchBackKey(event.type == SDL_KEYDOWN);
        }
        break;
    }
    default:
        break;
    }
}

// Scales by frame size over window size: with a 400x600 window and an 800x1200 frame, (100, 50)
// becomes (200, 100). The y axis still runs downwards here. The handlers receive pointers to
// locals, valid for the length of the call.
void GLViewImpl::dispatchMouse(int phase, float x, float y)
{
    // Window coordinates to frame pixels (they differ on high-density displays and with a zoom factor).
    int winW = 0, winH = 0;
    if (_window) SDL_GetWindowSize(_window, &winW, &winH);
    if (winW > 0 && winH > 0) {
        x *= _screenSize.width / static_cast<float>(winW);
        y *= _screenSize.height / static_cast<float>(winH);
    }
    intptr_t id = 0;
    switch (phase) {
    case MOUSE_BEGIN:
        handleTouchesBegin(1, &id, &x, &y);
        break;
    case MOUSE_MOVE:
        handleTouchesMove(1, &id, &x, &y);
        break;
    default:
        handleTouchesEnd(1, &id, &x, &y);
        break;
    }
}

void GLViewImpl::dispatchBackKey(bool pressed)
{
    EventKeyboard event(EventKeyboard::KeyCode::KEY_BACK, pressed);
    if (auto* dispatcher = Director::getInstance()->getEventDispatcher()) dispatcher->dispatchEvent(&event);
}

void GLViewImpl::setScissorInPoints(float x, float y, float w, float h)
{
    GLView::setScissorInPoints(x, y, w, h);
    const float ox = _viewPortRect.origin.x, oy = _viewPortRect.origin.y;
    const long x0 = std::lround(x * _scaleX + ox), x1 = std::lround((x + w) * _scaleX + ox);
    const long y0 = std::lround(y * _scaleY + oy), y1 = std::lround((y + h) * _scaleY + oy);
    glScissor(static_cast<GLint>(x0), static_cast<GLint>(y0), static_cast<GLsizei>(std::max(0L, x1 - x0)),
              static_cast<GLsizei>(std::max(0L, y1 - y0)));
}

void GLViewImpl::setScissorEnabled(bool enabled)
{
    GLView::setScissorEnabled(enabled);
    if (!_context) return;
    if (enabled)
        glEnable(GL_SCISSOR_TEST);
    else
        glDisable(GL_SCISSOR_TEST);
}

// Asks GL rather than the stored flag, so changes made directly through GL are seen too. Without a
// context the answer is false, whatever was stored.
bool GLViewImpl::isScissorEnabled()
{
    return _context && glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
}

// Reads the box back from GL and reverses the mapping, so the result is snapped to whole pixels.
// At scale 1.5 with no offset, a box set as x = 1, w = 1 comes back as about 1.33 and 0.67.
Rect GLViewImpl::getScissorRect() const
{
    if (!_context) return GLView::getScissorRect();
    GLint box[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    const float sx = _scaleX != 0.f ? _scaleX : 1.f, sy = _scaleY != 0.f ? _scaleY : 1.f;
    return Rect((static_cast<float>(box[0]) - _viewPortRect.origin.x) / sx,
                (static_cast<float>(box[1]) - _viewPortRect.origin.y) / sy, static_cast<float>(box[2]) / sx,
                static_cast<float>(box[3]) / sy);
}

// Offsets by the policy's viewport, so design point (0, 0) lands on that viewport's corner and not
// the frame's. The setting lasts until the next glViewport call; drawScene sets its own at the
// start of a frame.
void GLViewImpl::setViewPortInPoints(float x, float y, float w, float h)
{
    const float ox = _viewPortRect.origin.x, oy = _viewPortRect.origin.y;
    glViewport(
        static_cast<GLint>(std::lround(x * _scaleX + ox)), static_cast<GLint>(std::lround(y * _scaleY + oy)),
        static_cast<GLsizei>(std::lround(w * _scaleX)), static_cast<GLsizei>(std::lround(h * _scaleY)));
}

} // namespace fenmo2d

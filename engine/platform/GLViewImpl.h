#pragma once

#include <memory>
#include <string>

#include "platform/GLView.h"

struct SDL_Window;
union SDL_Event;

namespace fenmo2d {

class Renderer;
class Scene;

// The SDL2 window with an OpenGL ES 2.0 context. Works in a real window and
// with SDL_VIDEODRIVER=offscreen (no display; no input but pushed events).
// Owns the renderer; on creation it becomes the director's view and installs
// the draw hook (clear, viewport, visit, render, swap).
class GLViewImpl : public GLView
{
  public:
    // Frame size when none is given (portrait, half the usual design size).
    static constexpr float DEFAULT_FRAME_WIDTH = 384.f;
    static constexpr float DEFAULT_FRAME_HEIGHT = 568.f;

    // Smallest window a player can drag it down to, in window units.
    static constexpr int MIN_WINDOW_SIDE = 160;

    static GLViewImpl* create(const std::string& viewName);
    static GLViewImpl* create(const std::string& viewName, const Size& frameSize);
    // A window of the aspect of `shape`, `displayShare` of the display's usable
    // height (and no wider than that share of its width); offscreen, and when
    // the display cannot be asked, the default frame size.
    static GLViewImpl* createFittingDisplay(const std::string& viewName, const Size& shape,
                                            float displayShare);
    // The window size that rule gives on a display of that usable size.
    static Size fittingWindowSize(const Size& display, const Size& shape, float displayShare);
    static GLViewImpl* createWithRect(const std::string& viewName, const Rect& rect,
                                      float frameZoomFactor = 1.f);
    ~GLViewImpl() override;

    bool isOpenGLReady() override { return _context != nullptr; }
    // Asks the loop to stop: windowShouldClose() turns true.
    void end() override;
    void swapBuffers() override;
    // Handles pending SDL events: mouse as touch 0, Escape/Backspace as the Back
    // key, minimise/restore as background/foreground, close as end, a resize
    // as a letterboxed frame (GLView::resizeFrameKeepingDesign).
    void pollEvents() override;
    bool windowShouldClose() override { return _shouldClose; }
    bool hasGLContext() const override { return _context != nullptr; }

    void setScissorInPoints(float x, float y, float w, float h) override;
    void setScissorEnabled(bool enabled) override;
    bool isScissorEnabled() override;
    Rect getScissorRect() const override;
    void setViewPortInPoints(float x, float y, float w, float h) override;
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy) override;

    Renderer* getRenderer() const { return _renderer.get(); }
    SDL_Window* getWindow() const { return _window; }
    bool isOffscreen() const { return _offscreen; }

    // Makes this view the director's: view, renderer and draw hook (again after
    // Director::destroyInstance, for a view that outlives the director).
    void attachToDirector();
    // One frame of drawing: clear, viewport, projection, visit `scene`, render,
    // a pending capture, swap. This is the body of the draw hook.
    void drawScene(Scene* scene);
    // Writes the next drawn frame to a PNG at `path` (before the swap).
    void captureNextFrame(const std::string& path) { _capturePath = path; }
    bool isCapturePending() const { return !_capturePath.empty(); }
    // Handles one SDL event as pollEvents would.
    void handleEvent(const SDL_Event& event);

  protected:
    GLViewImpl() = default;
    bool initWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor);

  private:
    void setProjection();
    void dispatchMouse(int phase, float x, float y);
    void dispatchBackKey(bool pressed);

    SDL_Window* _window = nullptr;
    void* _context = nullptr; // SDL_GLContext
    std::unique_ptr<Renderer> _renderer;
    bool _shouldClose = false;
    bool _offscreen = false;
    bool _mouseDown = false;
    bool _minimized = false;
    float _frameZoomFactor = 1.f;
    std::string _capturePath;
};

} // namespace fenmo2d

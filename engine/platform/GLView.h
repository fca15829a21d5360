#pragma once

#include <string>
#include <vector>

#include "base/Ref.h"
#include "math/Geometry.h"

namespace fenmo2d {

class Touch;

enum class ResolutionPolicy
{
    EXACT_FIT,
    NO_BORDER,
    SHOW_ALL,
    FIXED_HEIGHT,
    FIXED_WIDTH,
    UNKNOWN
};

// The GL context attributes asked for at start-up.
struct GLContextAttrs
{
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8;
    int depthBits = 24, stencilBits = 8, multisamplingCount = 0;
};

// The view: frame size in pixels, design resolution and its policy, the
// scissor, and the entry for touches and keys from the window. The window
// and GL context live in a subclass of the visual half; this base works
// headless (no context), for tests of layout and input.
class GLView : public Ref
{
  public:
    static GLView* createHeadless(const std::string& name, const Size& frameSize);
    ~GLView() override;

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    virtual bool isOpenGLReady() { return false; }
    virtual void end() {}
    virtual void swapBuffers() {}
    virtual void pollEvents() {}
    virtual bool windowShouldClose() { return false; }
    // True when drawing goes to a real framebuffer (false for the headless view).
    virtual bool hasGLContext() const { return false; }

    const std::string& getViewName() const { return _viewName; }
    // A new frame: the policy derives the design size anew from it.
    virtual void setFrameSize(float width, float height);
    virtual Size getFrameSize() const { return _screenSize; }
    // The window was resized to this frame: the design size (and with it the
    // laid-out scene) stays, the picture is scaled by the smaller of the two
    // ratios and centred, the rest of the frame left as bars. Touches map
    // through the same transform. A later design resolution request ends it.
    void resizeFrameKeepingDesign(float width, float height);
    bool isLetterboxed() const { return _letterboxed; }

    virtual void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return _designResolutionSize; }
    ResolutionPolicy getResolutionPolicy() const { return _resolutionPolicy; }
    virtual Size getVisibleSize() const;
    virtual Vec2 getVisibleOrigin() const;
    virtual Rect getVisibleRect() const;
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    const Rect& getViewPortRect() const { return _viewPortRect; }

    // Scissor in design points.
    virtual void setScissorInPoints(float x, float y, float w, float h);
    // Views with a GL context also switch the scissor test.
    virtual void setScissorEnabled(bool enabled);
    virtual bool isScissorEnabled();
    virtual Rect getScissorRect() const;
    virtual void setViewPortInPoints(float x, float y, float w, float h);
    bool isVrRendererPresent() const { return false; }

    // Input from the window, in frame pixels (origin top left).
    virtual void handleTouchesBegin(int num, const intptr_t ids[], const float xs[], const float ys[]);
    virtual void handleTouchesMove(int num, const intptr_t ids[], const float xs[], const float ys[]);
    virtual void handleTouchesEnd(int num, const intptr_t ids[], const float xs[], const float ys[]);
    virtual void handleTouchesCancel(int num, const intptr_t ids[], const float xs[], const float ys[]);
    // Converts a frame-pixel point into design coordinates (origin bottom left).
    Vec2 frameToDesign(float x, float y) const;

  protected:
    GLView() = default;
    void updateDesignResolutionSize();

    std::string _viewName;
    Size _screenSize;
    Size _designResolutionSize;
    // The design size as asked for; the fixed policies derive one side of
    // _designResolutionSize from the frame.
    Size _requestedDesignSize;
    Rect _viewPortRect;
    float _scaleX = 1.f, _scaleY = 1.f;
    ResolutionPolicy _resolutionPolicy = ResolutionPolicy::UNKNOWN;
    bool _letterboxed = false;
    Rect _scissorRect;
    bool _scissorEnabled = false;
};

} // namespace fenmo2d

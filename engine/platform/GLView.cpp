/*
 * Keeps the mapping between frame pixels and design points as two scales and a viewport rectangle
 * centred in the frame. A new frame size or design request goes through the resolution policy,
 * while a window resize bypasses it and fits the current design inside the frame. The visible area
 * and the touch conversion read the result, so scales, viewport and letterbox flag have to change
 * together. No GL call is made here; the scissor is merely remembered.
 */
#include "platform/GLView.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "renderer/GLProgramCache.h"

namespace fenmo2d {

namespace {
// Shared by the whole process and read while a view creates its context, so a change reaches views
// created afterwards.
GLContextAttrs s_glContextAttrs;
} // namespace

// The new view still has the UNKNOWN policy, so a valid frame size also becomes its design size at
// scale 1. An invalid size is logged and ignored, and the view is returned all the same.
GLView* GLView::createHeadless(const std::string& name, const Size& frameSize)
{
    GLView* view = new (std::nothrow) GLView();
    if (!view) return nullptr;
    view->_viewName = name;
    view->setFrameSize(frameSize.width, frameSize.height);
    GLProgramCache::getInstance()->addUnlinkedDefaultGLPrograms();
    view->autorelease();
    return view;
}

GLView::~GLView() = default;

void GLView::setGLContextAttrs(const GLContextAttrs& attrs)
{
    s_glContextAttrs = attrs;
}

GLContextAttrs GLView::getGLContextAttrs()
{
    return s_glContextAttrs;
}

void GLView::setFrameSize(float width, float height)
{
    // The negated comparisons refuse NaN as well as zero and negative sizes.
    if (!(width > 0.f) || !(height > 0.f)) {
        logWarning("GLView::setFrameSize: invalid frame size %.1f x %.1f", double(width), double(height));
        return;
    }
    _screenSize = Size(width, height);
    _letterboxed = false;
    if (_resolutionPolicy == ResolutionPolicy::UNKNOWN) {
        // No design resolution yet: design space is the frame, one to one.
        _designResolutionSize = _screenSize;
        _scaleX = _scaleY = 1.f;
        _viewPortRect = Rect(0.f, 0.f, width, height);
    } else {
        updateDesignResolutionSize();
    }
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy)
{
    if (!(width > 0.f) || !(height > 0.f) || policy == ResolutionPolicy::UNKNOWN) {
        logWarning("GLView::setDesignResolutionSize: invalid design resolution %.1f x %.1f", double(width),
                   double(height));
        return;
    }
    _designResolutionSize = Size(width, height);
    _requestedDesignSize = _designResolutionSize;
    _resolutionPolicy = policy;
    _letterboxed = false;
    updateDesignResolutionSize();
}

// The policy is kept but not applied until the next setFrameSize or design request. A 768x1136
// design in a 1000x1136 frame gets scale min(1.30, 1) = 1 and a viewport starting at x = 116.
void GLView::resizeFrameKeepingDesign(float width, float height)
{
    if (!(width > 0.f) || !(height > 0.f) || !(_designResolutionSize.width > 0.f) ||
        !(_designResolutionSize.height > 0.f)) {
        logWarning("GLView::resizeFrameKeepingDesign: invalid frame size %.1f x %.1f", double(width),
                   double(height));
        return;
    }
    _screenSize = Size(width, height);
    _letterboxed = true;
    const float scale = std::min(width / _designResolutionSize.width, height / _designResolutionSize.height);
    _scaleX = _scaleY = scale;
    const float viewW = _designResolutionSize.width * scale, viewH = _designResolutionSize.height * scale;
    _viewPortRect = Rect((width - viewW) / 2.f, (height - viewH) / 2.f, viewW, viewH);
}

void GLView::updateDesignResolutionSize()
{
    // A design request may come before the frame size: this returns early, and the later
    // setFrameSize completes the work.
    if (_screenSize.width <= 0.f || _screenSize.height <= 0.f || _requestedDesignSize.width <= 0.f ||
        _requestedDesignSize.height <= 0.f)
        return;

    // The fixed policies derive one design side from the frame; start from
    // the size asked for so that frame changes do not compound.
    _designResolutionSize = _requestedDesignSize;
    _scaleX = _screenSize.width / _designResolutionSize.width;
    _scaleY = _screenSize.height / _designResolutionSize.height;

    switch (_resolutionPolicy) {
    case ResolutionPolicy::NO_BORDER:
        // The larger ratio covers the frame and lets one side overflow. A 480x320 design in a
        // 960x960 frame gives max(2, 3) = 3, so the viewport is 1440x960 at x = -240.
        _scaleX = _scaleY = std::max(_scaleX, _scaleY);
        break;
    case ResolutionPolicy::SHOW_ALL:
        _scaleX = _scaleY = std::min(_scaleX, _scaleY);
        break;
    case ResolutionPolicy::FIXED_HEIGHT:
        _scaleX = _scaleY;
        _designResolutionSize.width = _screenSize.width / _scaleX;
        break;
    case ResolutionPolicy::FIXED_WIDTH:
        _scaleY = _scaleX;
        _designResolutionSize.height = _screenSize.height / _scaleY;
        break;
    case ResolutionPolicy::EXACT_FIT:
    case ResolutionPolicy::UNKNOWN:
        break;
    }

    float viewW = _designResolutionSize.width * _scaleX;
    float viewH = _designResolutionSize.height * _scaleY;
    _viewPortRect = Rect((_screenSize.width - viewW) / 2.f, (_screenSize.height - viewH) / 2.f, viewW, viewH);
}

Size GLView::getVisibleSize() const
{
    if (_resolutionPolicy == ResolutionPolicy::NO_BORDER && !_letterboxed)
        return Size(_screenSize.width / _scaleX, _screenSize.height / _scaleY);
    return _designResolutionSize;
}

// The cropped part is split evenly between both sides. In a 960x960 frame at scale 3, a 480x320
// design shows 320 points of width, starting at (480 - 320) / 2 = 80.
Vec2 GLView::getVisibleOrigin() const
{
    if (_resolutionPolicy == ResolutionPolicy::NO_BORDER && !_letterboxed)
        return Vec2((_designResolutionSize.width - _screenSize.width / _scaleX) / 2.f,
                    (_designResolutionSize.height - _screenSize.height / _scaleY) / 2.f);
    return Vec2::ZERO;
}

Rect GLView::getVisibleRect() const
{
    return Rect(getVisibleOrigin(), getVisibleSize());
}

void GLView::setScissorInPoints(float x, float y, float w, float h)
{
    _scissorRect = Rect(x, y, w, h);
}

void GLView::setScissorEnabled(bool enabled)
{
    _scissorEnabled = enabled;
}

bool GLView::isScissorEnabled()
{
    return _scissorEnabled;
}

Rect GLView::getScissorRect() const
{
    return _scissorRect;
}

void GLView::setViewPortInPoints(float, float, float, float)
{
    // Applied by views that own a GL context.
}

Vec2 GLView::frameToDesign(float x, float y) const
{
    if (_scaleX == 0.f || _scaleY == 0.f) return Vec2::ZERO;
    float dx = (x - _viewPortRect.origin.x) / _scaleX;
    // The viewport is centred, so its bottom margin equals its top margin and origin.y serves for
    // a y counted from the top. The subtraction below then flips the axis.
    float dyFromTop = (y - _viewPortRect.origin.y) / _scaleY;
    return Vec2(dx, _designResolutionSize.height - dyFromTop);
}
} // namespace fenmo2d

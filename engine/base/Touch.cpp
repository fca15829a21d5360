#include "base/Touch.h"

#include "base/Director.h"
#include "platform/GLView.h"

namespace fenmo2d {

namespace {

// Window pixels (origin top left) to design coordinates (origin bottom left).
// With a view this is the view's own mapping (scale and letterbox offset);
// without one, pixels are taken as points and only y is flipped against the
// visible height.
Vec2 viewToDesign(const Vec2& p)
{
    Director* director = Director::getInstance();
    if (GLView* view = director->getOpenGLView()) return view->frameToDesign(p.x, p.y);
    return Vec2(p.x, director->getVisibleSize().height - p.y);
}

} // namespace

void Touch::setTouchInfo(int id, float screenX, float screenY)
{
    _id = id;
    _prevPoint = _point;
    _point = Vec2(screenX, screenY);
    if (!_startPointCaptured) {
        _startPoint = _point;
        _prevPoint = _point;
        _startPointCaptured = true;
    }
}

Vec2 Touch::getLocation() const
{
    return viewToDesign(_point);
}

Vec2 Touch::getPreviousLocation() const
{
    return viewToDesign(_prevPoint);
}

Vec2 Touch::getStartLocation() const
{
    return viewToDesign(_startPoint);
}

} // namespace fenmo2d

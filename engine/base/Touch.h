#pragma once

#include "base/Ref.h"
#include "math/Vec2.h"

namespace fenmo2d {

// One finger. Locations are in the GL view's design coordinates (origin at the
// bottom left); screen locations in window pixels, origin at the top left.
class Touch : public Ref
{
  public:
    Touch() = default;
    void setTouchInfo(int id, float screenX, float screenY);
    int getID() const { return _id; }
    Vec2 getLocation() const;
    Vec2 getPreviousLocation() const;
    Vec2 getStartLocation() const;
    Vec2 getDelta() const { return getLocation() - getPreviousLocation(); }
    Vec2 getLocationInView() const { return _point; }
    Vec2 getPreviousLocationInView() const { return _prevPoint; }
    Vec2 getStartLocationInView() const { return _startPoint; }

  private:
    int _id = 0;
    bool _startPointCaptured = false;
    Vec2 _startPoint, _point, _prevPoint;
};

} // namespace fenmo2d

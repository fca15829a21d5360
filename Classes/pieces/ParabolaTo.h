#pragma once

#include "2d/Action.h"
#include "math/Vec2.h"

// An eased arc to a point: a cubic Bezier from wherever the node is when the
// action starts to `to`, eased in and out at rate 0.5. No instances.
class ParabolaTo
{
  public:
    // The control points are (from.x + d/4, from.y + h + that x * k) and
    // (from.x + d/2, from.y + h + that x * k), d = to.x - from.x, k = cos(angle
    // degrees): the heights use the absolute x of each control point. `from`
    // only places them. Null when the duration is refused.
    static fenmo2d::ActionInterval* create(float duration, const fenmo2d::Vec2& from, const fenmo2d::Vec2& to,
                                           float height, float angle);

    ParabolaTo() = delete;
};

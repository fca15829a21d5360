/*
 * Builds a Bezier curve from two raised control points and wraps it in an ease; the action is
 * returned for the caller to run.
 */
#include "ParabolaTo.h"

#include <cmath>

#include "2d/ActionEase.h"
#include "2d/ActionInterval.h"

namespace {
constexpr float kPi = 3.14159f;
constexpr float kEaseRate = 0.5f;
} // namespace

fenmo2d::ActionInterval* ParabolaTo::create(float duration, const fenmo2d::Vec2& from,
                                            const fenmo2d::Vec2& to, float height, float angle)
{
    const float x1 = from.x + 0.25f * (to.x - from.x);
    const float x2 = from.x + 0.5f * (to.x - from.x);
    const float k = std::cos(angle * kPi / 180.f);
    fenmo2d::BezierConfig config;
    // From (100, 200) to (300, 200) with height 50 and angle 60, k is about 0.5, so the control
    // points are about (150, 325) and (200, 350).
    config.controlPoint_1 = fenmo2d::Vec2(x1, from.y + height + x1 * k);
    config.controlPoint_2 = fenmo2d::Vec2(x2, from.y + height + x2 * k);
    config.endPosition = to;
    fenmo2d::BezierTo* curve = fenmo2d::BezierTo::create(duration, config);
    if (!curve) return nullptr;
    return fenmo2d::EaseInOut::create(curve, kEaseRate);
}

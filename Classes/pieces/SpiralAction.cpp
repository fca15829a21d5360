#include "SpiralAction.h"

#include <algorithm>
#include <cmath>

#include "2d/ActionInterval.h"
#include "2d/Node.h"

namespace {

constexpr double kPi = 3.141592653589793;
// How near (units, on each axis) the trial end must come to the target for the short sweep.
constexpr double kEndTolerance = 2.0;

double radians(double degrees)
{
    return degrees * kPi / 180.0;
}

double distance(const fenmo2d::Vec2& a, const fenmo2d::Vec2& b)
{
    const double dx = double(a.x) - double(b.x), dy = double(a.y) - double(b.y);
    return std::sqrt(dx * dx + dy * dy);
}

// The point at radius r and polar angle (a0 - turn) degrees around the centre.
fenmo2d::Vec2 spiralPoint(const fenmo2d::Vec2& centre, double r, double a0, double turn)
{
    const double b = radians(180.0 - (a0 - turn));
    return fenmo2d::Vec2(static_cast<float>(centre.x - r * std::cos(b)),
                         static_cast<float>(centre.y + r * std::sin(b)));
}

} // namespace

SpiralAction* SpiralAction::create(float duration, const fenmo2d::Vec2& target, const fenmo2d::Vec2& centre)
{
    return fenmo2d::detail::createAction<SpiralAction>(
        [&](SpiralAction* a) { return a->initWithDuration(duration, target, centre); });
}

bool SpiralAction::initWithDuration(float duration, const fenmo2d::Vec2& target, const fenmo2d::Vec2& centre)
{
    if (!ActionInterval::initWithDuration(duration)) return false;
    _targetPoint = target;
    _centre = centre;
    return true;
}

SpiralAction* SpiralAction::clone() const
{
    return create(_duration, _targetPoint, _centre);
}

SpiralAction* SpiralAction::reverse() const
{
    return create(_duration, _targetPoint, _centre);
}

double SpiralAction::startAngle(const fenmo2d::Vec2& centre, const fenmo2d::Vec2& point)
{
    const double dx = double(point.x) - double(centre.x), dy = double(point.y) - double(centre.y);
    if (dy == 0.0) return dx >= 0.0 ? 0.0 : 180.0;
    if (dx == 0.0) return dy > 0.0 ? 90.0 : 270.0;
    double a = std::atan(dy / dx) * 180.0 / kPi;
    if (dx > 0.0 && dy < 0.0) a += 360.0;
    if (dx < 0.0) a += 180.0;
    return a;
}

double SpiralAction::caculateAngle(const fenmo2d::Vec2& centre, const fenmo2d::Vec2& start,
                                   const fenmo2d::Vec2& target)
{
    const double ux = double(centre.x) - double(start.x), uy = double(centre.y) - double(start.y);
    const double vx = double(centre.x) - double(target.x), vy = double(centre.y) - double(target.y);
    if ((ux == 0.0 && uy == 0.0) || (vx == 0.0 && vy == 0.0)) return 0.0;
    // Rounding can put the cosine of (anti)parallel rays just outside [-1, 1].
    const double cosine =
        std::clamp((ux * vx + uy * vy) / std::sqrt((ux * ux + uy * uy) * (vx * vx + vy * vy)), -1.0, 1.0);
    const double a = std::acos(cosine) * 180.0 / kPi;
    // Try the sweep a: turning 360 - a clockwise ends a degrees counter-clockwise of the start.
    const double r = distance(centre, target);
    const fenmo2d::Vec2 end = spiralPoint(centre, r, startAngle(centre, start), 360.0 - a);
    const bool hits = std::fabs(double(end.x) - double(target.x)) <= kEndTolerance &&
                      std::fabs(double(end.y) - double(target.y)) <= kEndTolerance;
    return hits ? a : 360.0 - a;
}

void SpiralAction::startWithTarget(fenmo2d::Node* target)
{
    ActionInterval::startWithTarget(target);
    if (!_target) return;
    _start = _target->getPosition();
    _r0 = distance(_centre, _start);
    _dr = _r0 - distance(_centre, _targetPoint);
    // A start on the centre has no angle of its own: it leaves along the target's,
    // so that the full turn still ends on the target.
    _a0 = _r0 == 0.0 ? startAngle(_centre, _targetPoint) : startAngle(_centre, _start);
    _sweep = caculateAngle(_centre, _start, _targetPoint);
}

void SpiralAction::update(float t)
{
    if (!_target) return;
    const double r = _r0 - _dr * t;
    _target->setPosition(spiralPoint(_centre, r, _a0, (360.0 - _sweep) * t));
}

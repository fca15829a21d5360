/*
 * Moves a node along a shrinking circle around a fixed point. startWithTarget turns the node's
 * position into a radius and an angle about _centre. update then works out each position from
 * those two and t alone, so no step builds on the one before.
 */
#include "SpiralActionNew.h"

#include <cmath>

#include "2d/ActionInterval.h"
#include "2d/Node.h"

namespace {

constexpr float kPi = 3.1415927f;

float degrees(float radians)
{
    return radians * 180.f / kPi;
}

} // namespace

SpiralActionNew* SpiralActionNew::create(float duration, const fenmo2d::Vec2& centre)
{
    return fenmo2d::detail::createAction<SpiralActionNew>(
        [&](SpiralActionNew* a) { return a->initWithDuration(duration, centre); });
}

bool SpiralActionNew::initWithDuration(float duration, const fenmo2d::Vec2& centre)
{
    if (!ActionInterval::initWithDuration(duration)) return false;
    _centre = centre;
    return true;
}

SpiralActionNew* SpiralActionNew::clone() const
{
    return create(_duration, _centre);
}

SpiralActionNew* SpiralActionNew::reverse() const
{
    return create(_duration, _centre);
}

void SpiralActionNew::startWithTarget(fenmo2d::Node* target)
{
    ActionInterval::startWithTarget(target);
    if (!_target) return;
    _start = _target->getPosition();
    _startRadius = _start.distance(_centre);
    const float dx = _start.x - _centre.x, dy = _start.y - _centre.y;
    float a = 0.f;
    // The arctangent of a ratio cannot tell opposite quadrants apart, so each is shifted by hand:
    // an offset of (-1, 1) gives 180 - 45 = 135.
    if (dy == 0.f)
        a = dx >= 0.f ? 0.f : 180.f;
    else if (dx == 0.f)
        a = dy > 0.f ? 90.f : 270.f;
    else if (dx > 0.f && dy > 0.f)
        a = degrees(std::atan(dy / dx));
    else if (dx > 0.f)
        a = 360.f - degrees(std::atan(-dy / dx));
    else if (dy < 0.f)
        a = degrees(std::atan(dy / dx)) + 180.f;
    else
        a = 180.f - degrees(std::atan(-dy / dx));
    _startAngle = static_cast<int>(a);
}

void SpiralActionNew::update(float t)
{
    if (!_target) return;
    const float r = _startRadius * (1.f - t);
    // The 180 and the minus before cos cancel, leaving the angle _startAngle - 360 * t: from 90, t
    // = 0.25 gives 0.
    const float b = (180.f - (static_cast<float>(_startAngle) - 360.f * t)) * kPi / 180.f;
    _target->setPosition(_centre.x - r * std::cos(b), _centre.y + r * std::sin(b));
}

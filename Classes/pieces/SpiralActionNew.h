#pragma once

#include "2d/Action.h"
#include "math/Vec2.h"

// Winds a node into a centre in one full clockwise turn, the radius shrinking
// linearly to 0. Positions are in the node's parent space.
class SpiralActionNew : public fenmo2d::ActionInterval
{
  public:
    // A new autoreleased action; null when the duration is refused.
    static SpiralActionNew* create(float duration, const fenmo2d::Vec2& centre);

    bool initWithDuration(float duration, const fenmo2d::Vec2& centre);
    SpiralActionNew* clone() const override;
    // The same action again: it is not reversed.
    SpiralActionNew* reverse() const override;
    void startWithTarget(fenmo2d::Node* target) override;
    void update(float t) override;

    float getStartRadius() const { return _startRadius; }
    // Whole degrees, 0 to 359, counter-clockwise from +x.
    int getStartAngle() const { return _startAngle; }

  private:
    fenmo2d::Vec2 _centre;
    fenmo2d::Vec2 _start;
    float _startRadius = 0.f;
    int _startAngle = 0;
};

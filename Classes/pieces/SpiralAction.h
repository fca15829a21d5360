#pragma once

#include "2d/Action.h"
#include "math/Vec2.h"

// Carries a node clockwise around a centre to a target point while the radius
// changes linearly from the start's distance to the target's. Positions are in
// the node's parent space; angles in degrees, counter-clockwise from +x.
class SpiralAction : public fenmo2d::ActionInterval
{
  public:
    // A new autoreleased action; null when the duration is refused.
    static SpiralAction* create(float duration, const fenmo2d::Vec2& target, const fenmo2d::Vec2& centre);

    bool initWithDuration(float duration, const fenmo2d::Vec2& target, const fenmo2d::Vec2& centre);
    SpiralAction* clone() const override;
    // The same action again (same duration, target and centre): it is not reversed.
    SpiralAction* reverse() const override;
    void startWithTarget(fenmo2d::Node* target) override;
    void update(float t) override;

    // The sweep s for a start and target around a centre: the node turns 360 - s
    // degrees clockwise. 0 when the start or the target lies on the centre.
    static double caculateAngle(const fenmo2d::Vec2& centre, const fenmo2d::Vec2& start,
                                const fenmo2d::Vec2& target);
    // The polar angle of `point` around `centre`, 0 to 360 (0 when they coincide).
    static double startAngle(const fenmo2d::Vec2& centre, const fenmo2d::Vec2& point);

    double getStartRadius() const { return _r0; }
    double getRadiusChange() const { return _dr; }
    double getStartAngle() const { return _a0; }
    double getSweep() const { return _sweep; }

  private:
    fenmo2d::Vec2 _targetPoint;
    fenmo2d::Vec2 _centre;
    fenmo2d::Vec2 _start;
    double _r0 = 0.0;
    double _dr = 0.0;
    double _a0 = 0.0;
    double _sweep = 0.0;
};

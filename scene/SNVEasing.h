#pragma once

// Keyframe easings: the map from a keyframe's easing code to an ease action,
// and the cubic timing curve through (0, 0) and (1, 1) that scene files use
// for easing code 35, solved for its curve parameter in closed form.

#include "2d/ActionEase.h"

namespace scenova {

// Easing codes that carry options, and the highest code.
constexpr int kEasingInstant = 0;
constexpr int kEasingLinear = 1;
constexpr int kEasingBezier = 35;
constexpr int kEasingLast = kEasingBezier;

// The action eased by `easingType`. `options` points to the keyframe's four
// floats (rate or period first; x1, y1, x2, y2 for the curve) and may be null
// (read as zeros). Sequences come back unchanged, as do the action itself for
// code 1 and, logged, for unknown codes. Null for a null action.
fenmo2d::ActionInterval* getEaseAction(fenmo2d::ActionInterval* action, int easingType, const float* options);

// A cubic timing curve from (0, 0) to (1, 1) with inner control points
// (x1, y1) and (x2, y2); x is the elapsed fraction, y the progress.
class EaseBezierByTimeAction : public fenmo2d::ActionEase
{
  public:
    // A new autoreleased ease around the action (parameters all 0 until
    // setBezierParamer); null for a null action.
    static EaseBezierByTimeAction* create(fenmo2d::ActionInterval* action);
    EaseBezierByTimeAction() = default;

    EaseBezierByTimeAction* clone() const override;
    // The reversed inner action with the parameters in reverse order (y2, x2, y1, x1).
    EaseBezierByTimeAction* reverse() const override;
    void update(float time) override;

    virtual void setBezierParamer(float x1, float y1, float x2, float y2);

    float getX1() const { return _x1; }
    float getY1() const { return _y1; }
    float getX2() const { return _x2; }
    float getY2() const { return _y2; }

  private:
    float _x1 = 0.f, _y1 = 0.f, _x2 = 0.f, _y2 = 0.f;
};

// The curve's progress at elapsed fraction t: exactly 0 for t <= 0 and 1 for t >= 1.
float bezierByTime(float x1, float y1, float x2, float y2, float t);
// The curve parameter at which the x curve reaches t, in [0, 1]: exactly 0
// for t <= 0 and 1 for t >= 1. Control points that make the curve's cubic
// degenerate (x1 = 1/3, x2 = 2/3) are solved as the lower-degree equation.
float cardano(float x1, float x2, float t);
// The real cube root.
float crt(float v);
// a when a > b, else b.
float max(float a, float b);

} // namespace scenova

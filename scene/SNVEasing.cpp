#include "SNVEasing.h"

#include <climits>
#include <cmath>

#include "2d/ActionInterval.h"
#include "SNVActions.h"
#include "base/Log.h"

using fenmo2d::ActionInterval;

namespace scenova {

namespace {

constexpr float kOneThird = 0.33333334f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kFourPi = 12.566371f;
// Roots are cut to four decimals before the progress is computed.
constexpr float kRootCut = 10000.f;
// Below this leading coefficient the cubic is solved as a quadratic.
constexpr float kNearlyFlat = 1e-5f;

bool inUnit(float v)
{
    return v >= 0.f && v <= 1.f;
}

float cutRoot(float root)
{
    const float scaled = root * kRootCut;
    // Out-of-range values cannot be truncated to an int; they are no root of the unit interval anyway.
    if (!(std::fabs(scaled) < static_cast<float>(INT_MAX))) return root;
    return static_cast<float>(static_cast<double>(static_cast<int>(scaled)) / 10000.0);
}

// The root in [0, 1] of a s^2 + b s + c = 0 (the cubic with a zero leading
// coefficient), or t's straight-line value when there is none.
float solveDegenerate(float a, float b, float c, float t)
{
    constexpr float kTiny = 1e-7f;
    if (std::fabs(a) <= kTiny) return std::fabs(b) <= kTiny ? t : -c / b;
    const float disc = b * b - 4.f * a * c;
    if (disc < 0.f) return t;
    // The cancellation-free pair of roots: q / a and c / q.
    const float q = -0.5f * (b + std::copysign(std::sqrt(disc), b));
    const float r1 = q / a;
    const float r2 = q != 0.f ? c / q : r1;
    if (inUnit(r2)) return r2;
    if (inUnit(r1)) return r1;
    return t;
}

template <class T> T* bezierAround(ActionInterval* inner, float x1, float y1, float x2, float y2)
{
    T* ease = T::create(inner);
    if (ease) ease->setBezierParamer(x1, y1, x2, y2);
    return ease;
}

} // namespace

float max(float a, float b)
{
    return a > b ? a : b;
}

float crt(float v)
{
    if (v < 0.f) return static_cast<float>(-std::pow(-static_cast<double>(v), 1.0 / 3.0));
    return static_cast<float>(std::pow(static_cast<double>(v), 1.0 / 3.0));
}

float cardano(float x1, float x2, float t)
{
    // With pa = t, pb = t - x1, pc = t - x2, pd = t - 1 the cubic's
    // coefficients -pa + 3pb - 3pc + pd, 3pa - 6pb + 3pc and 3pb - 3pa do not
    // depend on t; they are formed from x1 and x2 alone so that no rounding of
    // t leaks in (and a degenerate curve such as x1 = 1/3, x2 = 2/3 gives exactly 0).
    const float pa = t;
    const float d = 3.f * (x2 - x1) - 1.f;
    const float ca = 6.f * x1 - 3.f * x2;
    const float cb = -3.f * x1;
    // Near zero the closed form divides by almost nothing and loses the digits
    // that matter; there the curve is the quadratic to well within kNearlyFlat.
    if (std::fabs(d) < kNearlyFlat) return solveDegenerate(ca, cb, pa, t);

    const float a = ca / d;
    const float b = cb / d;
    const float c = pa / d;

    const float p = (3.f * b - a * a) / 3.f;
    const float q = (2.f * a * a * a - 9.f * a * b + 27.f * c) / 27.f;
    const float q2 = q / 2.f;
    const float p3 = p * kOneThird;
    const float discriminant = q2 * q2 + p3 * p3 * p3;
    const float a3 = a * kOneThird;

    float result;
    if (discriminant < 0.f) {
        const float m = -p * kOneThird;
        const float r = std::sqrt(m * m * m);
        float cosphi = static_cast<float>(-static_cast<double>(q) / (2.0 * static_cast<double>(r)));
        if (cosphi < -1.f) cosphi = -1.f;
        if (cosphi > 1.f) cosphi = 1.f;
        const float phi = std::acos(cosphi);
        const float t1 = 2.f * crt(r);
        const float root1 = cutRoot(t1 * std::cos(phi / 3.f) - a3);
        const float root2 = cutRoot(t1 * std::cos((phi + kTwoPi) / 3.f) - a3);
        const float root3 = cutRoot(t1 * std::cos((phi + kFourPi) / 3.f) - a3);
        if (inUnit(root1)) {
            result = root1;
            if (inUnit(root2)) result = max(result, root2);
            if (inUnit(root3)) result = max(result, root3);
        } else if (inUnit(root2)) {
            result = inUnit(root3) ? max(root2, root3) : root2;
        } else {
            result = root3;
        }
    } else if (discriminant == 0.f) {
        const float u = q2 < 0.f ? crt(-q2) : -crt(q2);
        const float r1 = 2.f * u - a3;
        const float r2 = -u - a3;
        if (inUnit(r1))
            result = inUnit(r2) ? max(r1, r2) : r1;
        else
            result = r2;
    } else {
        const float sd = std::sqrt(discriminant);
        result = crt(sd - q2) - crt(q2 + sd) - a3;
    }
    // A cubic that is nearly degenerate overflows the closed form.
    if (!std::isfinite(result)) return solveDegenerate(ca, cb, pa, t);
    return result;
}

float bezierByTime(float x1, float y1, float x2, float y2, float t)
{
    const float s = cardano(x1, x2, t);
    return s * (3.f * (1.f - s) * (y1 + (y2 - y1) * s) + s * s);
}

// ---- EaseBezierByTimeAction ----

EaseBezierByTimeAction* EaseBezierByTimeAction::create(ActionInterval* action)
{
    return fenmo2d::detail::createAction<EaseBezierByTimeAction>(
        [&](EaseBezierByTimeAction* ease) { return ease->initWithAction(action); });
}

void EaseBezierByTimeAction::setBezierParamer(float x1, float y1, float x2, float y2)
{
    _x1 = x1;
    _y1 = y1;
    _x2 = x2;
    _y2 = y2;
}

EaseBezierByTimeAction* EaseBezierByTimeAction::clone() const
{
    if (!_inner) return nullptr;
    return bezierAround<EaseBezierByTimeAction>(_inner->clone(), _x1, _y1, _x2, _y2);
}

EaseBezierByTimeAction* EaseBezierByTimeAction::reverse() const
{
    if (!_inner) return nullptr;
    return bezierAround<EaseBezierByTimeAction>(_inner->reverse(), _y2, _x2, _y1, _x1);
}

void EaseBezierByTimeAction::update(float time)
{
    if (_inner) _inner->update(bezierByTime(_x1, _y1, _x2, _y2, time));
}

// ---- The easing map ----

ActionInterval* getEaseAction(ActionInterval* action, int easingType, const float* options)
{
    using namespace fenmo2d;
    if (!action) return nullptr;
    // Delayed instant keyframes ("visible", "displayFrame", ...) are never eased.
    if (dynamic_cast<Sequence*>(action)) return action;

    static const float kNoOptions[4] = {0.f, 0.f, 0.f, 0.f};
    const float* opt = options ? options : kNoOptions;

    ActionInterval* eased = nullptr;
    switch (easingType) {
    case kEasingInstant:
        eased = SNVEaseInstant::create(action);
        break;
    case kEasingLinear:
        return action;
    case 2:
        eased = EaseIn::create(action, opt[0]);
        break;
    case 3:
        eased = EaseOut::create(action, opt[0]);
        break;
    case 4:
        eased = EaseInOut::create(action, opt[0]);
        break;
    case 5:
        eased = EaseElasticIn::create(action, opt[0]);
        break;
    case 6:
        eased = EaseElasticOut::create(action, opt[0]);
        break;
    case 7:
        eased = EaseElasticInOut::create(action, opt[0]);
        break;
    case 8:
        eased = EaseBounceIn::create(action);
        break;
    case 9:
        eased = EaseBounceOut::create(action);
        break;
    case 10:
        eased = EaseBounceInOut::create(action);
        break;
    case 11:
        eased = EaseBackIn::create(action);
        break;
    case 12:
        eased = EaseBackOut::create(action);
        break;
    case 13:
        eased = EaseBackInOut::create(action);
        break;
    case 14:
        eased = EaseSineIn::create(action);
        break;
    case 15:
        eased = EaseSineOut::create(action);
        break;
    case 16:
        eased = EaseSineInOut::create(action);
        break;
    case 17:
        eased = EaseExponentialIn::create(action);
        break;
    case 18:
        eased = EaseExponentialOut::create(action);
        break;
    case 19:
        eased = EaseExponentialInOut::create(action);
        break;
    case 20:
        eased = EaseCircleActionIn::create(action);
        break;
    case 21:
        eased = EaseCircleActionOut::create(action);
        break;
    case 22:
        eased = EaseCircleActionInOut::create(action);
        break;
    case 23:
        eased = EaseQuadraticActionIn::create(action);
        break;
    case 24:
        eased = EaseQuadraticActionOut::create(action);
        break;
    case 25:
        eased = EaseQuadraticActionInOut::create(action);
        break;
    case 26:
        eased = EaseCubicActionIn::create(action);
        break;
    case 27:
        eased = EaseCubicActionOut::create(action);
        break;
    case 28:
        eased = EaseCubicActionInOut::create(action);
        break;
    case 29:
        eased = EaseQuarticActionIn::create(action);
        break;
    case 30:
        eased = EaseQuarticActionOut::create(action);
        break;
    case 31:
        eased = EaseQuarticActionInOut::create(action);
        break;
    case 32:
        eased = EaseQuinticActionIn::create(action);
        break;
    case 33:
        eased = EaseQuinticActionOut::create(action);
        break;
    case 34:
        eased = EaseQuinticActionInOut::create(action);
        break;
    case kEasingBezier:
        eased = bezierAround<EaseBezierByTimeAction>(action, opt[0], opt[1], opt[2], opt[3]);
        break;
    default:
        log("SNVReader: Unknown easing type %d", easingType);
        return action;
    }
    return eased ? eased : action;
}

} // namespace scenova

#include "SNVEasing.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "2d/ActionInterval.h"
#include "SNVActions.h"
#include "base/Log.h"

using fenmo2d::ActionInterval;

namespace scenova {

namespace {

// Roots are cut to four decimals before the progress is computed.
constexpr float kRootCut = 10000.f;
// Below this leading coefficient the cubic is solved as a quadratic.
constexpr float kNearlyFlat = 1e-5f;
// A root in single precision is kept when x(s) misses t by no more than the
// four-decimal cut explains (slope times the cut, plus float rounding); near a
// degenerate cubic or a flat stretch of the curve single precision loses more,
// and the root is found again in double precision.
constexpr double kCutStep = 1.0 / kRootCut;
constexpr double kFloatMiss = 1e-6;

// The constants of the closed form in each precision; single precision uses
// the float values of the original algorithm.
template <class F> struct Precision;
template <> struct Precision<float>
{
    static constexpr float third = 0.33333334f;
    static constexpr float twoPi = 6.2831855f;
    static constexpr float fourPi = 12.566371f;
    static float cubeRoot(float v) { return crt(v); }
};
template <> struct Precision<double>
{
    static constexpr double third = 1.0 / 3.0;
    static constexpr double twoPi = 6.283185307179586;
    static constexpr double fourPi = 12.566370614359172;
    static double cubeRoot(double v) { return std::cbrt(v); }
};

template <class F> bool inUnit(F v)
{
    return v >= F(0) && v <= F(1);
}

// The x curve at parameter s, and its slope.
double curveX(double x1, double x2, double s)
{
    const double r = 1.0 - s;
    return 3.0 * r * r * s * x1 + 3.0 * r * s * s * x2 + s * s * s;
}

double curveSlope(double x1, double x2, double s)
{
    const double r = 1.0 - s;
    return 3.0 * (r * r * x1 + 2.0 * r * s * (x2 - x1) + s * s * (1.0 - x2));
}

// Of candidate roots, each clamped into [0, 1], the first at which the x curve
// comes nearest to t.
template <class F> F bestUnitRoot(F x1, F x2, F t, std::initializer_list<F> roots)
{
    F best = F(0);
    double bestMiss = INFINITY;
    for (F root : roots) {
        const F s = std::clamp(root, F(0), F(1));
        const double miss = std::fabs(curveX(x1, x2, s) - t);
        if (miss < bestMiss) {
            best = s;
            bestMiss = miss;
        }
    }
    return best;
}

template <class F> F cutRoot(F root)
{
    const F scaled = root * F(kRootCut);
    // Out-of-range values cannot be truncated to an int; they are no root of the unit interval anyway.
    if (!(std::fabs(scaled) < static_cast<F>(INT_MAX))) return root;
    return static_cast<F>(static_cast<double>(static_cast<int>(scaled)) / 10000.0);
}

// The root in [0, 1] of a s^2 + b s + c = 0 (the cubic with a zero leading
// coefficient), or t's straight-line value when there is none.
template <class F> F solveDegenerate(F a, F b, F c, F t)
{
    constexpr F kTiny = F(1e-7);
    if (std::fabs(a) <= kTiny) return std::fabs(b) <= kTiny ? t : -c / b;
    const F disc = b * b - F(4) * a * c;
    if (disc < F(0)) return t;
    // The cancellation-free pair of roots: q / a and c / q.
    const F q = F(-0.5) * (b + std::copysign(std::sqrt(disc), b));
    const F r1 = q / a;
    const F r2 = q != F(0) ? c / q : r1;
    if (inUnit(r2)) return r2;
    if (inUnit(r1)) return r1;
    return t;
}

// The closed-form root of x(s) = t for 0 < t < 1, clamped into [0, 1]; NaN
// for options that are not numbers.
template <class F> F closedFormRoot(F x1, F x2, F t)
{
    using P = Precision<F>;
    // With pa = t, pb = t - x1, pc = t - x2, pd = t - 1 the cubic's
    // coefficients -pa + 3pb - 3pc + pd, 3pa - 6pb + 3pc and 3pb - 3pa do not
    // depend on t; they are formed from x1 and x2 alone so that no rounding of
    // t leaks in (and a degenerate curve such as x1 = 1/3, x2 = 2/3 gives exactly 0).
    const F pa = t;
    const F d = F(3) * (x2 - x1) - F(1);
    const F ca = F(6) * x1 - F(3) * x2;
    const F cb = F(-3) * x1;
    // Near zero the closed form divides by almost nothing and loses the digits
    // that matter; there the curve is the quadratic to well within kNearlyFlat.
    if (std::fabs(d) < F(kNearlyFlat)) return std::clamp(solveDegenerate(ca, cb, pa, t), F(0), F(1));

    const F a = ca / d;
    const F b = cb / d;
    const F c = pa / d;

    const F p = (F(3) * b - a * a) / F(3);
    const F q = (F(2) * a * a * a - F(9) * a * b + F(27) * c) / F(27);
    const F q2 = q / F(2);
    const F p3 = p * P::third;
    const F discriminant = q2 * q2 + p3 * p3 * p3;
    const F a3 = a * P::third;

    F result;
    if (discriminant < F(0)) {
        const F m = -p * P::third;
        const F r = std::sqrt(m * m * m);
        F cosphi = static_cast<F>(-static_cast<double>(q) / (2.0 * static_cast<double>(r)));
        if (cosphi < F(-1)) cosphi = F(-1);
        if (cosphi > F(1)) cosphi = F(1);
        const F phi = std::acos(cosphi);
        const F t1 = F(2) * P::cubeRoot(r);
        const F root1 = cutRoot(t1 * std::cos(phi / F(3)) - a3);
        const F root2 = cutRoot(t1 * std::cos((phi + P::twoPi) / F(3)) - a3);
        const F root3 = cutRoot(t1 * std::cos((phi + P::fourPi) / F(3)) - a3);
        if (inUnit(root1)) {
            result = root1;
            if (inUnit(root2)) result = std::max(result, root2);
            if (inUnit(root3)) result = std::max(result, root3);
        } else if (inUnit(root2)) {
            result = inUnit(root3) ? std::max(root2, root3) : root2;
        } else {
            // Rounding pushed the root of [0, 1] just outside it.
            result = bestUnitRoot(x1, x2, t, {root3, root1, root2});
        }
    } else if (discriminant == F(0)) {
        const F u = q2 < F(0) ? P::cubeRoot(-q2) : -P::cubeRoot(q2);
        const F r1 = F(2) * u - a3;
        const F r2 = -u - a3;
        if (inUnit(r1))
            result = inUnit(r2) ? std::max(r1, r2) : r1;
        else
            result = bestUnitRoot(x1, x2, t, {r2, r1});
    } else {
        // crt(sd - q2) - crt(q2 + sd), with the cube root whose argument
        // cancels taken from the other one: their product is p / 3.
        const F sd = std::sqrt(discriminant);
        F big = P::cubeRoot(sd + std::fabs(q2));
        F small = big != F(0) ? p3 / big : F(0);
        if (q2 >= F(0)) std::swap(big, small);
        const F u = big - small;
        result = u - a3;
        // For 0 <= x1, x2 <= 1 the x curve rises from 0 to 1, so [0, 1] holds a
        // root. A real root outside it is either that root moved out by
        // rounding, or the far root of a double root that rounding turned into
        // the complex pair, whose real part is then the root sought.
        if (!inUnit(result)) result = bestUnitRoot(x1, x2, t, {result, F(-0.5) * u - a3});
    }
    // A cubic that is nearly degenerate overflows the closed form.
    if (!std::isfinite(result)) result = solveDegenerate(ca, cb, pa, t);
    return std::clamp(result, F(0), F(1));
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
    // The curve passes through (0, 0) and (1, 1): the ends are exact. There the
    // root of [0, 1] is often a double root, which rounding would otherwise
    // move into a branch that picks a root far outside.
    if (!(t > 0.f)) return 0.f;
    if (t >= 1.f) return 1.f;
    float s = closedFormRoot<float>(x1, x2, t);
    const double miss = std::fabs(curveX(x1, x2, s) - t);
    if (!(miss <= std::fabs(curveSlope(x1, x2, s)) * kCutStep + kFloatMiss)) {
        const auto precise = static_cast<float>(closedFormRoot<double>(x1, x2, t));
        if (!(std::fabs(curveX(x1, x2, precise) - t) > miss)) s = precise;
    }
    // Options that are not numbers leave only the straight line.
    return std::isfinite(s) ? s : t;
}

float bezierByTime(float x1, float y1, float x2, float y2, float t)
{
    const float s = cardano(x1, x2, t);
    if (s <= 0.f) return 0.f;
    if (s >= 1.f) return 1.f;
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
        logWarning("SNVReader: Unknown easing type %d", easingType);
        return action;
    }
    return eased ? eased : action;
}

} // namespace scenova

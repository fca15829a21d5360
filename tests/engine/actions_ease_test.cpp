/*
 * Checks the engine's easing actions against reference formulas computed in double precision. A
 * table pairs a factory, which wraps an inner action in an ease, with the curve that ease should
 * follow. The tests call update() on the ease directly and read what reaches a probe used as the
 * inner action, so no target, director or frame loop is involved. Clones are checked against the
 * same table, while reversal, creation without an inner action and the plain tween functions have
 * tests of their own. Objects wait in the autorelease pool until teardown, which keeps raw
 * pointers usable throughout a test body.
 */
#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "2d/ActionEase.h"
#include "2d/ActionInterval.h"
#include "2d/ActionTweenFunction.h"
#include "base/Ref.h"

using namespace fenmo2d;

namespace {

// Records the progress an ease hands to its inner action.
class ProbeAction : public ActionInterval
{
  public:
    static ProbeAction* create(float duration)
    {
        return detail::createAction<ProbeAction>(
            [&](ProbeAction* p) { return p->initWithDuration(duration); });
    }
    // Builds a new probe with the same duration but does not carry over the value seen, so a clone
    // starts at -1 and shows only its own updates.
    ProbeAction* clone() const override { return create(_duration); }
    // Returns a probe, not null, because an ease can be reversed only if its inner action can.
    ProbeAction* reverse() const override { return create(_duration); }
    // Stores the progress unclamped, since elastic and back curves leave the range 0 to 1 on
    // purpose.
    void update(float t) override { seen = t; }
    // No curve in the table gives -1 at the tested times, so an update that never arrives fails
    // the comparison.
    float seen = -1.f;
};

constexpr double PI = 3.14159265358979323846;

// Textbook curves in double precision, written independently of the engine's.
double bounceOut(double t)
{
    // Four arcs of one parabola, where 7.5625 is 2.75 squared. The first climbs to 1 at t = 1 /
    // 2.75; the others dip to 0.75, 0.9375 and 0.984375 and return to 1. For t = 0.5 the second
    // arc applies: 0.125 squared plus 0.75 gives 0.765625.
    if (t < 1 / 2.75) return 7.5625 * t * t;
    if (t < 2 / 2.75) return 7.5625 * (t - 1.5 / 2.75) * (t - 1.5 / 2.75) + 0.75;
    if (t < 2.5 / 2.75) return 7.5625 * (t - 2.25 / 2.75) * (t - 2.25 / 2.75) + 0.9375;
    return 7.5625 * (t - 2.625 / 2.75) * (t - 2.625 / 2.75) + 0.984375;
}
double elasticOut(double t, double p)
{
    // The wave has not quite died out at the end: with p = 0.2 the formula gives 1 - 2^-10, about
    // 0.99902, at t = 1. The exact end is therefore returned directly. The shift by p / 4 starts
    // the sine at -1, which makes the curve begin at 0.
    if (t == 0 || t == 1) return t;
    return std::pow(2, -10 * t) * std::sin((t - p / 4) * 2 * PI / p) + 1;
}
double elasticIn(double t, double p)
{
    // The mirror image of elasticOut, equal to 1 - elasticOut(1 - t, p). Here the start needs the
    // early return: with p = 0.3 the formula would leave about -0.0005 at t = 0.
    if (t == 0 || t == 1) return t;
    return -std::pow(2, 10 * (t - 1)) * std::sin((t - 1 - p / 4) * 2 * PI / p);
}
double elasticInOut(double t, double p)
{
    if (t == 0 || t == 1) return t;
    // u runs from -1 to 1 and the halves meet at u = 0. There the sine is -1, and both branches
    // give 0.5, so the curve has no jump. The period is measured in u, not in t.
    double u = 2 * t - 1;
    double s = std::sin((u - p / 4) * 2 * PI / p);
    return u < 0 ? -0.5 * std::pow(2, 10 * u) * s : 0.5 * std::pow(2, -10 * u) * s + 1;
}
double backIn(double t, double s)
{
    // Negative while t is below s / (s + 1), which is the pull back before the movement. With s =
    // 1.70158 that lasts until about 0.63, and t = 0.25 gives about -0.064.
    return t * t * ((s + 1) * t - s);
}
// The in-out form of a power-n curve: in on the first half, mirrored on the second.
double powerInOut(double t, double n)
{
    // For n = 3, t = 0.25 gives 0.5 * 0.5^3 = 0.0625 and t = 0.75 gives 0.9375, the same distance
    // from the other end.
    return t < 0.5 ? 0.5 * std::pow(2 * t, n) : 1 - 0.5 * std::pow(2 - 2 * t, n);
}

using Make = std::function<ActionEase*(ActionInterval*)>;
using Curve = std::function<double(double)>;

// One ease with its expected behaviour. make returns a new ease around the given action on every
// call, so the tests can share the table without sharing actions, and name labels the failures.
struct EaseCase
{
    const char* name;
    Make make;
    Curve curve;
};

// The factories run only when a test calls them, so setting up this global table creates no engine
// objects. Parameters have to agree within a row: an ease made with its default period is compared
// with 0.3. EaseOut uses the inverse of its rate as the exponent, so rate 2 expects the square
// root and 0.25 becomes 0.5.
const EaseCase kEaseCases[] = {
    {"EaseIn 2.5", [](ActionInterval* a) { return EaseIn::create(a, 2.5f); },
     [](double t) { return std::pow(t, 2.5); }},
    {"EaseOut 2", [](ActionInterval* a) { return EaseOut::create(a, 2.f); },
     [](double t) { return std::pow(t, 0.5); }},
    {"EaseInOut 3", [](ActionInterval* a) { return EaseInOut::create(a, 3.f); },
     [](double t) { return powerInOut(t, 3); }},
    {"EaseInOut 0.5", [](ActionInterval* a) { return EaseInOut::create(a, 0.5f); },
     [](double t) { return powerInOut(t, 0.5); }},
    {"EaseElasticIn", [](ActionInterval* a) { return EaseElasticIn::create(a); },
     [](double t) { return elasticIn(t, 0.3); }},
    {"EaseElasticOut 0.2", [](ActionInterval* a) { return EaseElasticOut::create(a, 0.2f); },
     [](double t) { return elasticOut(t, 0.2); }},
    {"EaseElasticInOut", [](ActionInterval* a) { return EaseElasticInOut::create(a); },
     [](double t) { return elasticInOut(t, 0.3); }},
    {"EaseBounceIn", [](ActionInterval* a) { return EaseBounceIn::create(a); },
     [](double t) { return 1 - bounceOut(1 - t); }},
    {"EaseBounceOut", [](ActionInterval* a) { return EaseBounceOut::create(a); }, bounceOut},
    {"EaseBounceInOut", [](ActionInterval* a) { return EaseBounceInOut::create(a); },
     [](double t) { return t < 0.5 ? 0.5 * (1 - bounceOut(1 - 2 * t)) : 0.5 * bounceOut(2 * t - 1) + 0.5; }},
    {"EaseBackIn", [](ActionInterval* a) { return EaseBackIn::create(a); },
     [](double t) { return backIn(t, 1.70158); }},
    {"EaseBackOut", [](ActionInterval* a) { return EaseBackOut::create(a); },
     [](double t) { return 1 - backIn(1 - t, 1.70158); }},
    {"EaseBackInOut", [](ActionInterval* a) { return EaseBackInOut::create(a); },
     [](double t) {
         // The in-out form uses a larger overshoot, about 2.595, because each half is scaled down
         // to half height. At t = 0.25 the result is about -0.0997.
         double s = 1.70158 * 1.525;
         return t < 0.5 ? 0.5 * backIn(2 * t, s) : 1 - 0.5 * backIn(2 - 2 * t, s);
     }},
    {"EaseSineIn", [](ActionInterval* a) { return EaseSineIn::create(a); },
     [](double t) { return 1 - std::cos(t * PI / 2); }},
    {"EaseSineOut", [](ActionInterval* a) { return EaseSineOut::create(a); },
     [](double t) { return std::sin(t * PI / 2); }},
    {"EaseSineInOut", [](ActionInterval* a) { return EaseSineInOut::create(a); },
     [](double t) { return 0.5 * (1 - std::cos(PI * t)); }},
    {"EaseExponentialIn", [](ActionInterval* a) { return EaseExponentialIn::create(a); },
     [](double t) { return t == 0 ? 0 : std::pow(2, 10 * (t - 1)); }},
    {"EaseExponentialOut", [](ActionInterval* a) { return EaseExponentialOut::create(a); },
     [](double t) { return t == 1 ? 1 : 1 - std::pow(2, -10 * t); }},
    {"EaseExponentialInOut", [](ActionInterval* a) { return EaseExponentialInOut::create(a); },
     [](double t) {
         // Without the exact ends the curve would start at 0.5 * 2^-10, about 0.0005, which is far
         // outside the tolerance of 1e-5.
         if (t == 0 || t == 1) return t;
         return t < 0.5 ? 0.5 * std::pow(2, 10 * (2 * t - 1)) : 1 - 0.5 * std::pow(2, -10 * (2 * t - 1));
     }},
    {"EaseCircleActionIn", [](ActionInterval* a) { return EaseCircleActionIn::create(a); },
     [](double t) { return 1 - std::sqrt(1 - t * t); }},
    {"EaseCircleActionOut", [](ActionInterval* a) { return EaseCircleActionOut::create(a); },
     [](double t) { return std::sqrt(1 - (t - 1) * (t - 1)); }},
    {"EaseCircleActionInOut", [](ActionInterval* a) { return EaseCircleActionInOut::create(a); },
     [](double t) {
         // Two quarter circles that meet at 0.5, where both square roots are 0. At t = 0.25 the
         // first gives 0.5 * (1 - sqrt(0.75)), about 0.067.
         return t < 0.5 ? 0.5 * (1 - std::sqrt(1 - 4 * t * t))
                        : 0.5 * (1 + std::sqrt(1 - (2 * t - 2) * (2 * t - 2)));
     }},
    {"EaseQuadraticActionIn", [](ActionInterval* a) { return EaseQuadraticActionIn::create(a); },
     [](double t) { return t * t; }},
    {"EaseQuadraticActionOut", [](ActionInterval* a) { return EaseQuadraticActionOut::create(a); },
     [](double t) { return 1 - (1 - t) * (1 - t); }},
    {"EaseQuadraticActionInOut", [](ActionInterval* a) { return EaseQuadraticActionInOut::create(a); },
     [](double t) { return powerInOut(t, 2); }},
    {"EaseCubicActionIn", [](ActionInterval* a) { return EaseCubicActionIn::create(a); },
     [](double t) { return t * t * t; }},
    {"EaseCubicActionOut", [](ActionInterval* a) { return EaseCubicActionOut::create(a); },
     [](double t) { return 1 - std::pow(1 - t, 3); }},
    {"EaseCubicActionInOut", [](ActionInterval* a) { return EaseCubicActionInOut::create(a); },
     [](double t) { return powerInOut(t, 3); }},
    {"EaseQuarticActionIn", [](ActionInterval* a) { return EaseQuarticActionIn::create(a); },
     [](double t) { return std::pow(t, 4); }},
    {"EaseQuarticActionOut", [](ActionInterval* a) { return EaseQuarticActionOut::create(a); },
     [](double t) { return 1 - std::pow(1 - t, 4); }},
    {"EaseQuarticActionInOut", [](ActionInterval* a) { return EaseQuarticActionInOut::create(a); },
     [](double t) { return powerInOut(t, 4); }},
    {"EaseQuinticActionIn", [](ActionInterval* a) { return EaseQuinticActionIn::create(a); },
     [](double t) { return std::pow(t, 5); }},
    {"EaseQuinticActionOut", [](ActionInterval* a) { return EaseQuinticActionOut::create(a); },
     [](double t) { return 1 - std::pow(1 - t, 5); }},
    {"EaseQuinticActionInOut", [](ActionInterval* a) { return EaseQuinticActionInOut::create(a); },
     [](double t) { return powerInOut(t, 5); }},
    {"EaseBezierAction linear default", [](ActionInterval* a) { return EaseBezierAction::create(a); },
     [](double t) { return t; }},
    {"EaseBezierAction 0 0.8 0.9 1",
     [](ActionInterval* a) {
         // create() takes only the inner action and leaves the curve linear, as the row above
         // expects, so the control values are set afterwards.
         EaseBezierAction* e = EaseBezierAction::create(a);
         e->setBezierParamer(0.f, 0.8f, 0.9f, 1.f);
         return e;
     },
     [](double t) {
         // The cubic Bezier sum for the control values 0, 0.8, 0.9 and 1; the term of the first
         // value is zero and is left out. At t = 0.5 it gives 0.3 + 0.3375 + 0.125 = 0.7625.
         double u = 1 - t;
         return 3 * t * u * u * 0.8 + 3 * t * t * u * 0.9 + t * t * t;
     }},
};

class ActionsEaseTest : public ::testing::Test
{
  protected:
    // No frame runs here, so the test drains the autorelease pool itself.
    void TearDown() override { AutoreleasePool::getInstance()->clear(); }
};

TEST_F(ActionsEaseTest, EachEaseHandsItsCurveToTheInnerAction)
{
    // 0 and 1 check the exact ends, 0.5 the point where the halves of the in-out curves meet, and
    // 0.25 the shape in between.
    const float times[] = {0.f, 0.25f, 0.5f, 1.f};
    for (const EaseCase& c : kEaseCases) {
        ProbeAction* probe = ProbeAction::create(2.f);
        ActionEase* ease = c.make(probe);
        ASSERT_NE(ease, nullptr) << c.name;
        EXPECT_EQ(ease->getInnerAction(), probe) << c.name;
        // The ease is given no duration of its own and must take over the probe's 2 seconds.
        EXPECT_FLOAT_EQ(ease->getDuration(), 2.f) << c.name;
        for (float t : times) {
            ease->update(t);
            // The engine computes in float and the reference in double, so a small difference is
            // allowed.
            EXPECT_NEAR(probe->seen, c.curve(t), 1e-5) << c.name << " at t=" << t;
        }
    }
}

TEST_F(ActionsEaseTest, CloneKeepsTheCurveOnAFreshInnerAction)
{
    for (const EaseCase& c : kEaseCases) {
        ProbeAction* probe = ProbeAction::create(1.f);
        // Each row's parameters have to survive the clone, since the copy is compared with the
        // same curve as the original.
        ActionEase* copy = c.make(probe)->clone();
        ASSERT_NE(copy, nullptr) << c.name;
        // The cast shows that the inner action was cloned as a probe, and it gives access to the
        // value seen.
        auto* innerCopy = dynamic_cast<ProbeAction*>(copy->getInnerAction());
        ASSERT_NE(innerCopy, nullptr) << c.name;
        EXPECT_NE(innerCopy, probe) << c.name;
        // A quarter tells the curves apart better than the middle, where the in-out eases all give
        // 0.5 and a copy with a lost rate would pass.
        copy->update(0.25f);
        EXPECT_NEAR(innerCopy->seen, c.curve(0.25), 1e-5) << c.name;
    }
}

TEST_F(ActionsEaseTest, ReverseSwapsInAndOutAndKeepsParameters)
{
    ProbeAction* probe = ProbeAction::create(1.f);
    // The cast checks that the type has changed from out to in. The rate must stay 3 and not
    // become 1 / 3, because EaseOut inverts it when it is applied.
    auto* in = dynamic_cast<EaseIn*>(EaseOut::create(probe, 3.f)->reverse());
    ASSERT_NE(in, nullptr);
    EXPECT_FLOAT_EQ(in->getRate(), 3.f);

    // 0.4 differs from the default period of 0.3, so a reverse that dropped the parameter would be
    // noticed.
    auto* elastic = dynamic_cast<EaseElasticOut*>(EaseElasticIn::create(probe, 0.4f)->reverse());
    ASSERT_NE(elastic, nullptr);
    EXPECT_FLOAT_EQ(elastic->getPeriod(), 0.4f);

    EXPECT_NE(dynamic_cast<EaseBounceIn*>(EaseBounceOut::create(probe)->reverse()), nullptr);
    // An in-out ease has no counterpart, so its reverse is of the same type.
    EXPECT_NE(dynamic_cast<EaseSineInOut*>(EaseSineInOut::create(probe)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<EaseQuinticActionOut*>(EaseQuinticActionIn::create(probe)->reverse()), nullptr);

    // An inner action without a reverse gives no reversed ease.
    EXPECT_EQ(EaseSineIn::create(MoveTo::create(1.f, Vec2(1.f, 1.f)))->reverse(), nullptr);
}

TEST_F(ActionsEaseTest, CreationFailsWithoutAnInnerAction)
{
    // A null inner action must give a null result, not a half-built ease. The calls cover an ease
    // with a rate, one with a period, one without parameters and the Bezier ease.
    EXPECT_EQ(EaseIn::create(nullptr, 2.f), nullptr);
    EXPECT_EQ(EaseElasticOut::create(nullptr), nullptr);
    EXPECT_EQ(EaseBackInOut::create(nullptr), nullptr);
    EXPECT_EQ(EaseBezierAction::create(nullptr), nullptr);
}

TEST_F(ActionsEaseTest, TweenFunctionsHitTheirEndPoints)
{
    using F = float (*)(float);
    // Only functions that take the progress alone fit this pointer type. The elastic ones also
    // take a period, so one of them is checked separately below.
    const F curves[] = {tweenfunc::sineEaseIn,   tweenfunc::sineEaseOut,   tweenfunc::sineEaseInOut,
                        tweenfunc::quadEaseIn,   tweenfunc::quadEaseOut,   tweenfunc::quadEaseInOut,
                        tweenfunc::cubicEaseIn,  tweenfunc::cubicEaseOut,  tweenfunc::cubicEaseInOut,
                        tweenfunc::quartEaseIn,  tweenfunc::quartEaseOut,  tweenfunc::quartEaseInOut,
                        tweenfunc::quintEaseIn,  tweenfunc::quintEaseOut,  tweenfunc::quintEaseInOut,
                        tweenfunc::expoEaseIn,   tweenfunc::expoEaseOut,   tweenfunc::expoEaseInOut,
                        tweenfunc::circEaseIn,   tweenfunc::circEaseOut,   tweenfunc::circEaseInOut,
                        tweenfunc::backEaseIn,   tweenfunc::backEaseOut,   tweenfunc::backEaseInOut,
                        tweenfunc::bounceEaseIn, tweenfunc::bounceEaseOut, tweenfunc::bounceEaseInOut};
    // The index in a failure message leads back to the table: divided by 3 it gives the row, and
    // the remainder 0, 1 or 2 means in, out or in-out. Curve 16 is row 5, remainder 1, which is
    // expoEaseOut.
    for (size_t i = 0; i < std::size(curves); ++i) {
        // The tolerance is tight enough to catch an exponential curve that does not treat its ends
        // specially, since that would miss by about 0.001.
        EXPECT_NEAR(curves[i](0.f), 0.f, 1e-6) << "curve " << i;
        EXPECT_NEAR(curves[i](1.f), 1.f, 1e-6) << "curve " << i;
    }
    // A zero or negative period falls back to the default instead of dividing by zero.
    EXPECT_FLOAT_EQ(tweenfunc::elasticEaseOut(0.3f, 0.f), tweenfunc::elasticEaseOut(0.3f, 0.3f));
}

} // namespace

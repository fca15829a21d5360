// Keyframe easings: the map from easing codes to ease actions, and the cubic
// timing curve solved in closed form.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "2d/ActionEase.h"
#include "2d/ActionInstant.h"
#include "2d/ActionInterval.h"
#include "2d/ActionTweenFunction.h"
#include "2d/Node.h"
#include "SNVActions.h"
#include "SNVEasing.h"
#include "timeline_test_support.h"

using namespace fenmo2d;
using scenova::EaseBezierByTimeAction;
using scenova::getEaseAction;
using timeline_test::LogCapture;

namespace {

// Records the progress it is handed.
class Probe : public ActionInterval
{
  public:
    static Probe* create()
    {
        return detail::createAction<Probe>([](Probe* p) { return p->initWithDuration(1.f); });
    }
    Probe* clone() const override { return create(); }
    Probe* reverse() const override { return create(); }
    void update(float time) override { last = time; }
    float last = -1.f;
};

// The progress the eased action hands its inner probe at time t.
float easedAt(ActionInterval* eased, Probe* probe, float t)
{
    eased->update(t);
    return probe->last;
}

class TimelineEasingTest : public ::testing::Test
{
  protected:
    void TearDown() override { AutoreleasePool::getInstance()->clear(); }
};

TEST_F(TimelineEasingTest, CodesMapToTheirCurves)
{
    namespace tf = tweenfunc;
    struct Case
    {
        int type;
        float option;
        std::function<float(float)> curve;
    };
    const Case cases[] = {
        {2, 2.5f, [](float t) { return tf::easeIn(t, 2.5f); }},
        {3, 2.5f, [](float t) { return tf::easeOut(t, 2.5f); }},
        {4, 3.f, [](float t) { return tf::easeInOut(t, 3.f); }},
        {5, 0.4f, [](float t) { return tf::elasticEaseIn(t, 0.4f); }},
        {6, 0.4f, [](float t) { return tf::elasticEaseOut(t, 0.4f); }},
        {7, 0.4f, [](float t) { return tf::elasticEaseInOut(t, 0.4f); }},
        {8, 0.f, tf::bounceEaseIn},
        {9, 0.f, tf::bounceEaseOut},
        {10, 0.f, tf::bounceEaseInOut},
        {11, 0.f, tf::backEaseIn},
        {12, 0.f, tf::backEaseOut},
        {13, 0.f, tf::backEaseInOut},
        {14, 0.f, tf::sineEaseIn},
        {15, 0.f, tf::sineEaseOut},
        {16, 0.f, tf::sineEaseInOut},
        {17, 0.f, tf::expoEaseIn},
        {18, 0.f, tf::expoEaseOut},
        {19, 0.f, tf::expoEaseInOut},
        {20, 0.f, tf::circEaseIn},
        {21, 0.f, tf::circEaseOut},
        {22, 0.f, tf::circEaseInOut},
        {23, 0.f, tf::quadEaseIn},
        {24, 0.f, tf::quadEaseOut},
        {25, 0.f, tf::quadEaseInOut},
        {26, 0.f, tf::cubicEaseIn},
        {27, 0.f, tf::cubicEaseOut},
        {28, 0.f, tf::cubicEaseInOut},
        {29, 0.f, tf::quartEaseIn},
        {30, 0.f, tf::quartEaseOut},
        {31, 0.f, tf::quartEaseInOut},
        {32, 0.f, tf::quintEaseIn},
        {33, 0.f, tf::quintEaseOut},
        {34, 0.f, tf::quintEaseInOut},
    };
    for (const Case& c : cases) {
        Probe* probe = Probe::create();
        const float options[4] = {c.option, 9.f, 9.f, 9.f};
        ActionInterval* eased = getEaseAction(probe, c.type, options);
        ASSERT_NE(eased, nullptr);
        ASSERT_NE(eased, probe) << "type " << c.type;
        auto* ease = dynamic_cast<ActionEase*>(eased);
        ASSERT_NE(ease, nullptr) << "type " << c.type;
        EXPECT_EQ(ease->getInnerAction(), probe);
        for (float t : {0.3f, 0.7f})
            EXPECT_FLOAT_EQ(easedAt(eased, probe, t), c.curve(t)) << "type " << c.type << " at " << t;
    }
}

TEST_F(TimelineEasingTest, LinearInstantBezierUnknownAndSequences)
{
    LogCapture log;
    Probe* probe = Probe::create();
    EXPECT_EQ(getEaseAction(probe, 1, nullptr), probe);
    EXPECT_EQ(getEaseAction(nullptr, 5, nullptr), nullptr);

    ActionInterval* instant = getEaseAction(probe, 0, nullptr);
    ASSERT_NE(dynamic_cast<scenova::SNVEaseInstant*>(instant), nullptr);
    EXPECT_FLOAT_EQ(easedAt(instant, probe, 0.f), 1.f);
    EXPECT_FLOAT_EQ(easedAt(instant, probe, 0.3f), 1.f);

    const float curve[4] = {0.25f, 0.1f, 0.25f, 1.f};
    auto* bezier = dynamic_cast<EaseBezierByTimeAction*>(getEaseAction(probe, 35, curve));
    ASSERT_NE(bezier, nullptr);
    EXPECT_EQ(bezier->getX1(), 0.25f);
    EXPECT_EQ(bezier->getY1(), 0.1f);
    EXPECT_EQ(bezier->getX2(), 0.25f);
    EXPECT_EQ(bezier->getY2(), 1.f);

    for (int unknown : {36, -1}) {
        log.lines.clear();
        EXPECT_EQ(getEaseAction(probe, unknown, nullptr), probe);
        EXPECT_TRUE(log.contains("SNVReader: Unknown easing type " + std::to_string(unknown)));
    }

    // Delayed instant keyframes are sequences, and sequences are never eased.
    Sequence* delayed = Sequence::create(DelayTime::create(1.f), Show::create());
    for (int type : {0, 5, 35, 36})
        EXPECT_EQ(getEaseAction(delayed, type, curve), delayed) << "type " << type;
}

TEST_F(TimelineEasingTest, RatesThatMakeNoCurveStillGiveValidBytes)
{
    // Handed straight to the engine's eases (the reader replaces such rates),
    // these make a NaN progress at the first step; a fade or tint between
    // equal ends then holds its value.
    struct Case
    {
        int type;
        float rate;
    };
    const Case cases[] = {{2, -2.f}, {3, -0.5f}, {4, -1.f}, {2, NAN}, {3, NAN}, {4, NAN}};
    for (const Case& c : cases) {
        Node* node = Node::create();
        node->setOpacity(100);
        node->setColor(Color3B(10, 20, 30));
        const float options[4] = {c.rate, 0.f, 0.f, 0.f};
        ActionInterval* fade = getEaseAction(FadeTo::create(1.f, 100), c.type, options);
        ActionInterval* tint = getEaseAction(TintTo::create(1.f, Color3B(10, 20, 30)), c.type, options);
        fade->startWithTarget(node);
        tint->startWithTarget(node);
        for (float t : {0.f, 0.5f, 1.f}) {
            fade->update(t);
            tint->update(t);
            EXPECT_EQ(node->getOpacity(), 100) << "type " << c.type << " rate " << c.rate << " at " << t;
            EXPECT_EQ(node->getColor(), Color3B(10, 20, 30))
                << "type " << c.type << " rate " << c.rate << " at " << t;
        }
    }
}

TEST_F(TimelineEasingTest, BezierProgressAtTheEdgeCases)
{
    const float third = 1.f / 3.f;
    const float twoThirds = 2.f / 3.f;
    struct Case
    {
        float x1, y1, x2, y2, t, expected, tolerance;
    };
    // (0, 0, 1, 1) is the straight line: y(s) = x(s), so the progress is t. The
    // closed form cuts the curve parameter to four decimals before y is taken
    // (kept from the original algorithm, whose curves the scene files were
    // tuned with), which lowers y by up to 1.5e-4 (y's slope is at most 1.5).
    const Case cases[] = {
        {0.f, 0.f, 1.f, 1.f, 0.f, 0.f, 0.f},
        {0.f, 0.f, 1.f, 1.f, 0.25f, 0.25f, 2e-4f},
        {0.f, 0.f, 1.f, 1.f, 0.5f, 0.5f, 2e-4f},
        {0.f, 0.f, 1.f, 1.f, 0.75f, 0.75f, 2e-4f},
        {0.f, 0.f, 1.f, 1.f, 1.f, 1.f, 0.f},
        {0.42f, 0.f, 0.58f, 1.f, 0.5f, 0.5f, 1e-3f},
        // The degenerate cubic (its leading coefficient is 0) is the straight line.
        {third, third, twoThirds, twoThirds, 0.f, 0.f, 1e-5f},
        {third, third, twoThirds, twoThirds, 0.2f, 0.2f, 1e-5f},
        {third, third, twoThirds, twoThirds, 0.5f, 0.5f, 1e-5f},
        {third, third, twoThirds, twoThirds, 0.9f, 0.9f, 1e-5f},
        {third, third, twoThirds, twoThirds, 1.f, 1.f, 1e-5f},
        // Linear in time, eased in progress: y at parameter s = t.
        {third, 0.f, twoThirds, 1.f, 0.25f, 0.25f * 0.25f * (3.f - 2.f * 0.25f), 1e-5f},
    };
    for (const Case& c : cases) {
        const float v = scenova::bezierByTime(c.x1, c.y1, c.x2, c.y2, c.t);
        EXPECT_TRUE(std::isfinite(v));
        EXPECT_NEAR(v, c.expected, c.tolerance)
            << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2 << " at " << c.t;
    }
}

// The curve parameter found by bisection on the monotonic x curve.
float bisect(float x1, float x2, float t)
{
    auto x = [&](double s) { return 3 * (1 - s) * (1 - s) * s * x1 + 3 * (1 - s) * s * s * x2 + s * s * s; };
    double lo = 0, hi = 1;
    for (int i = 0; i < 60; ++i) {
        const double mid = (lo + hi) / 2;
        (x(mid) < t ? lo : hi) = mid;
    }
    return static_cast<float>(lo);
}

TEST_F(TimelineEasingTest, CardanoFindsTheCurveParameterOnEveryBranch)
{
    struct Case
    {
        float x1, x2;
    };
    // Control points that reach the one-root, the three-root and near-degenerate forms.
    const Case cases[] = {{0.25f, 0.75f},    {0.1f, 0.9f}, {0.42f, 0.58f},     {0.9f, 0.1f},
                          {0.f, 1.f},        {0.5f, 0.5f}, {0.05f, 0.2f},      {0.7f, 0.95f},
                          {1.f, 0.f},        {0.3f, 0.7f}, {0.3333f, 0.6667f}, {0.333333f, 0.666667f},
                          {0.3334f, 0.6666f}};
    for (const Case& c : cases) {
        for (int i = 1; i < 20; ++i) {
            const float t = static_cast<float>(i) / 20.f;
            EXPECT_NEAR(scenova::cardano(c.x1, c.x2, t), bisect(c.x1, c.x2, t), 3e-4f)
                << "x1 " << c.x1 << " x2 " << c.x2 << " t " << t;
        }
    }
    EXPECT_FLOAT_EQ(scenova::crt(-8.f), -2.f);
    EXPECT_FLOAT_EQ(scenova::crt(27.f), 3.f);
    EXPECT_EQ(scenova::max(1.f, 2.f), 2.f);
    EXPECT_EQ(scenova::max(2.f, 1.f), 2.f);
}

// The curve's y at parameter s, in double precision.
double curveY(double y1, double y2, double s)
{
    return 3 * (1 - s) * (1 - s) * s * y1 + 3 * (1 - s) * s * s * y2 + s * s * s;
}

TEST_F(TimelineEasingTest, BezierEndsAreExactAndRootsStayInTheUnitIntervalOverAGrid)
{
    // Control points on a 51 x 51 grid of [0, 1]^2 (double roots at an end are
    // common there: x1 = 0 or x2 = 1 flattens the x curve at that end), and
    // the band where the cubic nearly degenerates (x2 - x1 close to 1/3).
    std::vector<std::pair<float, float>> curves;
    for (int i = 0; i <= 50; ++i)
        for (int j = 0; j <= 50; ++j)
            curves.emplace_back(i / 50.f, j / 50.f);
    for (int i = 0; i <= 10; ++i)
        for (float delta : {1e-2f, -1e-2f, 1e-3f, -1e-3f, 1e-4f, -1e-4f}) {
            const float x1 = i / 15.f;
            const float x2 = x1 + (1.f + delta) / 3.f;
            if (x2 <= 1.f) curves.emplace_back(x1, x2);
        }
    const float times[] = {1e-4f, 1e-3f, 1.f / 60.f, 0.3f, 0.5f, 0.7f, 59.f / 60.f, 0.999f, 0.9999f};
    // Progress pairs (y1, y2), overshooting ones included.
    const std::pair<float, float> progress[] = {{0.f, 1.f}, {1.f, 0.f}, {-0.5f, 1.5f}};

    int failures = 0;
    std::string firstFailures;
    auto fail = [&](const std::string& what) {
        if (++failures <= 10) firstFailures += what + "\n";
    };
    auto curveName = [](float x1, float x2) { return std::to_string(x1) + "," + std::to_string(x2); };
    for (const auto& [x1, x2] : curves) {
        for (const auto& [y1, y2] : progress) {
            const float start = scenova::bezierByTime(x1, y1, x2, y2, 0.f);
            const float end = scenova::bezierByTime(x1, y1, x2, y2, 1.f);
            if (start != 0.f || end != 1.f)
                fail("ends of " + curveName(x1, x2) + ": " + std::to_string(start) + " and " +
                     std::to_string(end));
        }
        for (float t : times) {
            const float s = scenova::cardano(x1, x2, t);
            const double expected = bisect(x1, x2, t);
            // The four-decimal cut and single precision: 2e-4 in the parameter.
            if (!(s >= 0.f && s <= 1.f) || std::fabs(s - expected) > 2e-4)
                fail("parameter of " + curveName(x1, x2) + " at " + std::to_string(t) + ": " +
                     std::to_string(s) + ", expected " + std::to_string(expected));
            const double y = scenova::bezierByTime(x1, -0.5f, x2, 1.5f, t);
            if (std::fabs(y - curveY(-0.5, 1.5, expected)) > 1e-3)
                fail("progress of " + curveName(x1, x2) + " at " + std::to_string(t) + ": " +
                     std::to_string(y));
        }
    }
    EXPECT_EQ(failures, 0) << firstFailures;
}

TEST_F(TimelineEasingTest, BezierTrackEndsOnItsLastValue)
{
    // A 0 -> 100 track eased by curves whose ends are double roots of the x curve.
    struct Case
    {
        float x1, y1, x2, y2;
    };
    for (const Case& c : {Case{0.42f, 0.f, 1.f, 1.f}, Case{0.f, 0.f, 0.35f, 1.f}, Case{0.f, 0.f, 1.f, 1.f}}) {
        auto value = [&](float t) { return 100.f * scenova::bezierByTime(c.x1, c.y1, c.x2, c.y2, t); };
        EXPECT_EQ(value(0.f), 0.f) << c.x1 << "," << c.x2;
        EXPECT_EQ(value(1.f), 100.f) << c.x1 << "," << c.x2;
        for (float t : {1.f / 60.f, 0.5f, 59.f / 60.f}) {
            EXPECT_GE(value(t), 0.f) << c.x1 << "," << c.x2 << " at " << t;
            EXPECT_LE(value(t), 100.f) << c.x1 << "," << c.x2 << " at " << t;
        }
    }
}

TEST_F(TimelineEasingTest, BezierCloneAndReverse)
{
    LogCapture quiet;
    Probe* probe = Probe::create();
    EXPECT_EQ(EaseBezierByTimeAction::create(nullptr), nullptr);
    EaseBezierByTimeAction* ease = EaseBezierByTimeAction::create(probe);
    ASSERT_NE(ease, nullptr);
    ease->setBezierParamer(0.1f, 0.2f, 0.3f, 0.4f);

    EaseBezierByTimeAction* copy = ease->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->getInnerAction(), probe);
    EXPECT_EQ((std::array<float, 4>{copy->getX1(), copy->getY1(), copy->getX2(), copy->getY2()}),
              (std::array<float, 4>{0.1f, 0.2f, 0.3f, 0.4f}));

    EaseBezierByTimeAction* back = ease->reverse();
    ASSERT_NE(back, nullptr);
    EXPECT_NE(back->getInnerAction(), probe);
    EXPECT_EQ((std::array<float, 4>{back->getX1(), back->getY1(), back->getX2(), back->getY2()}),
              (std::array<float, 4>{0.4f, 0.3f, 0.2f, 0.1f}));

    // An inner action without a reverse gives no reversed ease.
    EaseBezierByTimeAction* turn = EaseBezierByTimeAction::create(scenova::SNVRotateTo::create(1.f, 90.f));
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->reverse(), nullptr);

    // update hands the curve's progress to the inner action (the straight
    // line, less the four-decimal cut of the curve parameter).
    ease->setBezierParamer(0.f, 0.f, 1.f, 1.f);
    EXPECT_NEAR(easedAt(ease, probe, 0.25f), 0.25f, 2e-4f);
}

} // namespace

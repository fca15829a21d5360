// Keyframe easings: the map from easing codes to ease actions, and the cubic
// timing curve solved in closed form.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>

#include "2d/ActionEase.h"
#include "2d/ActionInstant.h"
#include "2d/ActionInterval.h"
#include "2d/ActionTweenFunction.h"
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

TEST_F(TimelineEasingTest, BezierProgressAtTheEdgeCases)
{
    const float third = 1.f / 3.f;
    const float twoThirds = 2.f / 3.f;
    struct Case
    {
        float x1, y1, x2, y2, t, expected, tolerance;
    };
    const Case cases[] = {
        {0.f, 0.f, 1.f, 1.f, 0.f, 0.f, 1e-6f},
        {0.f, 0.f, 1.f, 1.f, 0.25f, 0.2499f, 5e-5f},
        {0.f, 0.f, 1.f, 1.f, 0.5f, 0.5f, 1e-4f},
        {0.f, 0.f, 1.f, 1.f, 0.75f, 0.7499f, 5e-5f},
        {0.f, 0.f, 1.f, 1.f, 1.f, 1.f, 1e-4f},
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

    // update hands the curve's progress to the inner action.
    ease->setBezierParamer(0.f, 0.f, 1.f, 1.f);
    EXPECT_NEAR(easedAt(ease, probe, 0.25f), 0.2499f, 5e-5f);
}

} // namespace

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "2d/Node.h"
#include "2d/Scene.h"
#include "ParabolaTo.h"
#include "SpiralAction.h"
#include "SpiralActionNew.h"
#include "base/Director.h"

using fenmo2d::Director;
using fenmo2d::Node;
using fenmo2d::Vec2;

namespace {

constexpr double kPi = 3.141592653589793;

// Counter-clockwise polar angle of p around c in degrees, from atan2.
double polar(const Vec2& c, const Vec2& p)
{
    return std::atan2(double(p.y) - c.y, double(p.x) - c.x) * 180.0 / kPi;
}

// Runs an interval action on a bare node by hand: start, then update(t) at each t.
std::vector<Vec2> trace(fenmo2d::ActionInterval* action, const Vec2& start, const std::vector<float>& ts)
{
    Node* node = Node::create();
    node->setPosition(start);
    action->startWithTarget(node);
    std::vector<Vec2> out;
    for (float t : ts) {
        action->update(t);
        out.push_back(node->getPosition());
    }
    action->stop();
    return out;
}

std::vector<float> steps(int n)
{
    std::vector<float> ts;
    for (int i = 0; i <= n; ++i)
        ts.push_back(float(i) / float(n));
    return ts;
}

// The clockwise turn (degrees) summed over a path around c, and the largest
// deviation of its radius from the straight line r0 -> r1.
void measure(const Vec2& c, const std::vector<Vec2>& path, double r0, double r1, double* turn,
             double* radiusError)
{
    *turn = 0.0;
    *radiusError = 0.0;
    for (size_t i = 0; i < path.size(); ++i) {
        const double t = double(i) / double(path.size() - 1);
        const double r = std::hypot(double(path[i].x) - c.x, double(path[i].y) - c.y);
        *radiusError = std::max(*radiusError, std::fabs(r - (r0 + (r1 - r0) * t)));
        if (i == 0) continue;
        const double r0i = std::hypot(double(path[i - 1].x) - c.x, double(path[i - 1].y) - c.y);
        if (r < 1e-3 || r0i < 1e-3) continue; // passing through the centre: no angle
        double d = polar(c, path[i - 1]) - polar(c, path[i]);
        while (d < -180.0)
            d += 360.0;
        while (d > 180.0)
            d -= 360.0;
        *turn += d;
    }
}

class CurveActionsTest : public ::testing::Test
{
  protected:
    void TearDown() override
    {
        fenmo2d::AutoreleasePool::getInstance()->clear();
        Director::destroyInstance();
    }
};

TEST_F(CurveActionsTest, SpiralTurnsClockwiseToItsTargetWithALinearRadius)
{
    struct Case
    {
        Vec2 start, centre, target;
        double clockwise; // degrees the node turns in all
    };
    const std::vector<Case> cases = {
        // Target 90 degrees counter-clockwise of the start: three quarters clockwise.
        {{100, 0}, {0, 0}, {0, 50}, 270},
        // 90 degrees clockwise of it: a quarter.
        {{100, 0}, {0, 0}, {0, -50}, 90},
        {{100, 0}, {0, 0}, {-50, 0}, 180},
        {{100, 0}, {0, 0}, {35.355339f, 35.355339f}, 315},
        {{100, 0}, {0, 0}, {70.710678f, -70.710678f}, 45},
        // Same direction as the start: the rays make no angle, one full turn.
        {{100, 0}, {0, 0}, {40, 0}, 360},
        // Away from the origin: start at 225 degrees around (50, 60), target at 0.
        {{10, 20}, {50, 60}, {90, 60}, 225},
        {{10, 20}, {50, 60}, {50, 100}, 135},
        // Target on the centre: one full turn winding in.
        {{0, 30}, {0, 0}, {0, 0}, 360},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "start " << c.start.x << "," << c.start.y << " target "
                                          << c.target.x << "," << c.target.y);
        SpiralAction* action = SpiralAction::create(1.f, c.target, c.centre);
        ASSERT_NE(action, nullptr);
        const std::vector<Vec2> path = trace(action, c.start, steps(720));
        EXPECT_NEAR(path.front().x, c.start.x, 1e-3);
        EXPECT_NEAR(path.front().y, c.start.y, 1e-3);
        EXPECT_NEAR(path.back().x, c.target.x, 1e-3);
        EXPECT_NEAR(path.back().y, c.target.y, 1e-3);
        double turn = 0.0, radiusError = 0.0;
        measure(c.centre, path, c.start.distance(c.centre), c.target.distance(c.centre), &turn, &radiusError);
        EXPECT_NEAR(turn, c.clockwise, 1.0); // the last step into a centre has no angle
        EXPECT_LT(radiusError, 1e-3);
        EXPECT_NEAR(action->getSweep(), 360.0 - c.clockwise, 1e-6);
    }
}

TEST_F(CurveActionsTest, SpiralStartAnglesCoverEveryQuadrantAndAxis)
{
    struct Case
    {
        Vec2 point;
        double degrees;
    };
    const std::vector<Case> cases = {{{5, 0}, 0},  {{-5, 0}, 180},    {{0, 5}, 90},        {{0, -5}, 270},
                                     {{3, 3}, 45}, {{-3, 3}, 135},    {{-3, -3}, 225},     {{3, -3}, 315},
                                     {{0, 0}, 0},  {{10, 1}, 5.7106}, {{1, -10}, 275.7106}};
    for (const Case& c : cases) {
        EXPECT_NEAR(SpiralAction::startAngle(Vec2(1, 2), Vec2(1 + c.point.x, 2 + c.point.y)), c.degrees, 1e-3)
            << c.point.x << "," << c.point.y;
    }
    // The sweep is 0 when a ray has no length.
    EXPECT_EQ(SpiralAction::caculateAngle(Vec2(0, 0), Vec2(0, 0), Vec2(5, 5)), 0.0);
    EXPECT_EQ(SpiralAction::caculateAngle(Vec2(0, 0), Vec2(5, 5), Vec2(0, 0)), 0.0);
}

TEST_F(CurveActionsTest, SpiralFromTheCentreStillEndsOnItsTarget)
{
    SpiralAction* action = SpiralAction::create(1.f, Vec2(0, 60), Vec2(0, 0));
    const std::vector<Vec2> path = trace(action, Vec2(0, 0), steps(720));
    EXPECT_NEAR(path.back().x, 0.f, 1e-3);
    EXPECT_NEAR(path.back().y, 60.f, 1e-3);
    double turn = 0.0, radiusError = 0.0;
    measure(Vec2(0, 0), path, 0.0, 60.0, &turn, &radiusError);
    EXPECT_NEAR(turn, 360.0, 0.5);
    EXPECT_LT(radiusError, 1e-3);
}

TEST_F(CurveActionsTest, SpiralCloneAndReverseRunTheSameWay)
{
    SpiralAction* action = SpiralAction::create(0.7f, Vec2(0, 50), Vec2(0, 0));
    const std::vector<Vec2> original = trace(action, Vec2(100, 0), steps(16));
    for (SpiralAction* copy : {action->clone(), action->reverse()}) {
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, action);
        EXPECT_FLOAT_EQ(copy->getDuration(), 0.7f);
        const std::vector<Vec2> again = trace(copy, Vec2(100, 0), steps(16));
        for (size_t i = 0; i < again.size(); ++i) {
            EXPECT_NEAR(again[i].x, original[i].x, 1e-4) << i;
            EXPECT_NEAR(again[i].y, original[i].y, 1e-4) << i;
        }
    }
}

TEST_F(CurveActionsTest, SpiralRunsUnderTheActionManager)
{
    Director* director = Director::getInstance();
    fenmo2d::Scene* scene = fenmo2d::Scene::create();
    director->runWithScene(scene);
    director->stepFrame(0.f);
    Node* node = Node::create();
    node->setPosition(100, 0);
    scene->addChild(node);
    node->runAction(SpiralAction::create(1.f, Vec2(0, -50), Vec2(0, 0)));
    director->stepFrame(0.25f); // the first step shows the start
    EXPECT_NEAR(node->getPositionX(), 100.f, 1e-3);
    director->stepFrame(0.5f); // half way: 45 degrees clockwise, radius 75
    EXPECT_NEAR(node->getPositionX(), 75.f * std::cos(kPi / 4), 1e-3);
    EXPECT_NEAR(node->getPositionY(), -75.f * std::sin(kPi / 4), 1e-3);
    director->stepFrame(0.5f);
    EXPECT_NEAR(node->getPositionX(), 0.f, 1e-3);
    EXPECT_NEAR(node->getPositionY(), -50.f, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(CurveActionsTest, SpiralNewWindsIntoTheCentreInOneClockwiseTurn)
{
    // From (0, 10) around (0, 0): start angle 90, quarter turns at each quarter of the time.
    SpiralActionNew* action = SpiralActionNew::create(2.f, Vec2(0, 0));
    const std::vector<Vec2> path = trace(action, Vec2(0, 10), {0.f, 0.25f, 0.5f, 0.75f, 1.f});
    EXPECT_EQ(action->getStartAngle(), 90);
    EXPECT_FLOAT_EQ(action->getStartRadius(), 10.f);
    const std::vector<Vec2> expected = {{0, 10}, {7.5f, 0}, {0, -5}, {-2.5f, 0}, {0, 0}};
    for (size_t i = 0; i < path.size(); ++i) {
        EXPECT_NEAR(path[i].x, expected[i].x, 1e-4) << i;
        EXPECT_NEAR(path[i].y, expected[i].y, 1e-4) << i;
    }
    // Start angles in every quadrant, cut to whole degrees (10, 1 lies at 5.71 degrees).
    struct Case
    {
        Vec2 start;
        int degrees;
    };
    for (const Case& c : std::vector<Case>{{{10, 0}, 0},
                                           {{-10, 0}, 180},
                                           {{0, -10}, 270},
                                           {{10, 10}, 45},
                                           {{-10, 10}, 135},
                                           {{-10, -10}, 225},
                                           {{10, -10}, 315},
                                           {{10, 1}, 5},
                                           {{-10, -1}, 185}}) {
        SpiralActionNew* a = SpiralActionNew::create(1.f, Vec2(3, 4));
        const std::vector<Vec2> p = trace(a, Vec2(3 + c.start.x, 4 + c.start.y), {1.f});
        EXPECT_EQ(a->getStartAngle(), c.degrees) << c.start.x << "," << c.start.y;
        EXPECT_NEAR(p.back().x, 3.f, 1e-4);
        EXPECT_NEAR(p.back().y, 4.f, 1e-4);
    }
    for (SpiralActionNew* copy : {action->clone(), action->reverse()}) {
        const std::vector<Vec2> again = trace(copy, Vec2(0, 10), {0.25f});
        EXPECT_NEAR(again[0].x, 7.5f, 1e-4);
        EXPECT_NEAR(again[0].y, 0.f, 1e-4);
    }
}

// A cubic Bezier and the engine's in-out ease of rate 0.5, written out here.
Vec2 bezier(const Vec2& p0, const Vec2& c1, const Vec2& c2, const Vec2& p1, float s)
{
    const float u = 1.f - s;
    return p0 * (u * u * u) + c1 * (3.f * u * u * s) + c2 * (3.f * u * s * s) + p1 * (s * s * s);
}
float easeInOutHalf(float t)
{
    const float q = 2.f * t;
    return q < 1.f ? 0.5f * std::sqrt(q) : 1.f - 0.5f * std::sqrt(2.f - q);
}

TEST_F(CurveActionsTest, ParabolaArcsThroughItsControlPointsWithTheInOutEase)
{
    // The glove's call: height 0, angle 60; the control points sit at about (150, 275) and (200, 300).
    struct Case
    {
        Vec2 nodeStart, from, to;
        float height, angle;
        Vec2 c1, c2;
    };
    const std::vector<Case> cases = {
        {{100, 200}, {100, 200}, {300, 200}, 0.f, 60.f, {150, 275}, {200, 300}},
        // The control heights use each point's absolute x; height adds on.
        {{-40, 10}, {-40, 10}, {40, 10}, 30.f, 0.f, {-20, 20}, {0, 40}},
        // The curve starts where the node is; `from` only places the control points.
        {{0, 0}, {100, 200}, {300, 200}, 0.f, 60.f, {150, 275}, {200, 300}},
    };
    for (const Case& c : cases) {
        fenmo2d::ActionInterval* action = ParabolaTo::create(0.7f, c.from, c.to, c.height, c.angle);
        ASSERT_NE(action, nullptr);
        EXPECT_FLOAT_EQ(action->getDuration(), 0.7f);
        const std::vector<float> ts = {0.f, 0.1f, 0.25f, 0.5f, 0.8f, 1.f};
        const std::vector<Vec2> path = trace(action, c.nodeStart, ts);
        for (size_t i = 0; i < ts.size(); ++i) {
            const Vec2 want = bezier(c.nodeStart, c.c1, c.c2, c.to, easeInOutHalf(ts[i]));
            EXPECT_NEAR(path[i].x, want.x, 0.01f) << ts[i];
            EXPECT_NEAR(path[i].y, want.y, 0.01f) << ts[i];
        }
    }
}

} // namespace

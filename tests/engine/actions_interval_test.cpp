/*
 * Checks actions that last for some time: where they put a node at a given moment, in which frame
 * they end, and how sequences, spawns, repeats and speed changes share out the time. The fixture
 * runs a scene with one node and steps the director by hand. Each new action first gets a frame at
 * time 0, in which only instant work shows, so the tests call startFrame before they count time.
 * Most steps are quarters or eighths of a second, which floats hold exactly, and looser tolerances
 * are used where rounding comes in.
 */
#include <cmath>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "2d/ActionInstant.h"
#include "2d/ActionInterval.h"
#include "2d/Node.h"
#include "2d/Scene.h"
#include "LogCapture.h"
#include "base/Director.h"
#include "base/Log.h"

using namespace fenmo2d;

namespace {

// A running scene with one node; frames advance by exact steps.
constexpr float QUARTER = 0.25f;

class ActionsIntervalTest : public ::testing::Test
{
  protected:
    // The scene is stepped once with zero time before the node is added, so each test begins with
    // a node that has no actions behind it.
    void SetUp() override
    {
        Director* director = Director::getInstance();
        Scene* scene = Scene::create();
        director->runWithScene(scene);
        director->stepFrame(0.f);
        node = Node::create();
        scene->addChild(node);
    }
    void TearDown() override { Director::destroyInstance(); }
    // The step has no default here, since many tests depend on its exact length.
    void frames(int count, float dt)
    {
        for (int i = 0; i < count; ++i)
            Director::getInstance()->stepFrame(dt);
    }
    // The frame in which new actions take their first step (time 0; instant work runs here).
    void startFrame() { frames(1, QUARTER); }

    Node* node = nullptr;
};

TEST_F(ActionsIntervalTest, MoveReachesMidpointAtHalfTimeAndTargetAtFullTime)
{
    node->setPosition(10.f, 20.f);
    node->runAction(MoveTo::create(1.f, Vec2(110.f, 220.f)));
    startFrame();
    // The frame of 0.25 s has passed, but the move has only been started: its time is still 0.
    EXPECT_EQ(node->getPosition(), Vec2(10.f, 20.f));
    // Half of 1 s: x is 10 + 100 / 2 = 60 and y is 20 + 200 / 2 = 120.
    frames(2, QUARTER);
    EXPECT_FLOAT_EQ(node->getPositionX(), 60.f);
    EXPECT_FLOAT_EQ(node->getPositionY(), 120.f);
    frames(2, QUARTER);
    EXPECT_FLOAT_EQ(node->getPositionX(), 110.f);
    EXPECT_FLOAT_EQ(node->getPositionY(), 220.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(ActionsIntervalTest, MoveAtSixtyFramesPerSecondEndsAfterOneSecond)
{
    node->runAction(MoveBy::create(1.f, Vec2(60.f, 0.f)));
    startFrame();
    frames(30, 1.f / 60.f);
    // A sixtieth of a second has no exact float, so the sum of 30 steps is compared with a
    // tolerance.
    EXPECT_NEAR(node->getPositionX(), 30.f, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);
    frames(30, 1.f / 60.f);
    EXPECT_NEAR(node->getPositionX(), 60.f, 1e-3);
    // One frame to spare, so this test doesn't depend on how the sum of 60 steps rounds.
    frames(1, 1.f / 60.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
    EXPECT_FLOAT_EQ(node->getPositionX(), 60.f);
}

// Frame times summed in float fall a little short of (or beyond) the duration;
// an action still ends on the frame where the time reaches its duration.
TEST_F(ActionsIntervalTest, TimedActionsEndOnTheFrameTheirDurationIsReached)
{
    struct Case
    {
        int fps;
        float duration;
    };
    const Case cases[] = {{50, 1.f}, {60, 1.f}, {120, 1.f}, {50, 2.f}, {60, 2.f}, {120, 2.f}, {30, 1.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fps << " fps, " << c.duration << " s");
        const float dt = 1.f / static_cast<float>(c.fps);
        // The number of steps that make up the duration, for example 100 for 2 s at 50 fps. The
        // frame at time 0 is not among them.
        const int frameCount = static_cast<int>(std::lround(c.duration * static_cast<float>(c.fps)));
        node->stopAllActions();
        node->setPosition(0.f, 0.f);
        // Here -1 means not called yet. The callback sets 0, and the loop then replaces that with
        // the number of the current frame, so a second call would show as a later frame.
        int called = -1, rounds = 0;
        // The repeat gets a node of its own, so the action counts of the two nodes can be checked
        // apart.
        Node* other = Node::create();
        node->getParent()->addChild(other);

        node->runAction(MoveBy::create(c.duration, Vec2(100.f, 0.f)));
        // The call comes halfway: a sequence hands over to its next action on time too.
        node->runAction(Sequence::create(DelayTime::create(c.duration / 2.f),
                                         CallFunc::create([&] { called = 0; }), nullptr));
        other->runAction(Repeat::create(Sequence::create(DelayTime::create(c.duration / 2.f),
                                                         CallFunc::create([&] { ++rounds; }), nullptr),
                                        2));
        frames(1, dt); // time 0
        for (int f = 1; f <= frameCount; ++f) {
            frames(1, dt);
            if (called == 0) called = f;
            // One frame before the end the move must still be there, which catches an action that
            // ends too early. The sequence with the call ended halfway, so the count is 1.
            if (f == frameCount - 1) {
                EXPECT_EQ(node->getNumberOfRunningActions(), 1);
                EXPECT_EQ(rounds, 1);
            }
        }
        // At 50 fps and 1 s, the call has to come in frame 25 exactly.
        EXPECT_EQ(called, frameCount / 2);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0);
        EXPECT_FLOAT_EQ(node->getPositionX(), 100.f);
        EXPECT_EQ(rounds, 2);
        EXPECT_EQ(other->getNumberOfRunningActions(), 0);
        // Takes its node out of the scene, so the next rate starts with the fixture's node alone.
        other->removeFromParent();
    }
}

TEST_F(ActionsIntervalTest, SpeedScalesTimeAndCanChangeWhileRunning)
{
    Speed* speed = Speed::create(MoveTo::create(1.f, Vec2(100.f, 0.f)), 2.f);
    node->runAction(speed);
    startFrame();
    // A quarter second at double speed is half of the move, so x is 50.
    frames(1, QUARTER);
    EXPECT_FLOAT_EQ(node->getPositionX(), 50.f);
    frames(1, QUARTER);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);

    node->setPosition(0.f, 0.f);
    speed = Speed::create(MoveBy::create(1.f, Vec2(100.f, 0.f)), 2.f);
    node->runAction(speed);
    startFrame();
    frames(1, QUARTER);
    // The new factor counts from here on and leaves the distance already covered alone: 0.25 s at
    // 2 gives 50, then 0.25 s at 0.5 gives 12.5 more, together 62.5.
    speed->setSpeed(0.5f);
    EXPECT_FLOAT_EQ(speed->getSpeed(), 0.5f);
    frames(1, QUARTER);
    EXPECT_FLOAT_EQ(node->getPositionX(), 62.5f);
    EXPECT_FALSE(speed->isDone());
}

TEST_F(ActionsIntervalTest, SequenceFiresCallbacksAtTheFrameTheirTurnComes)
{
    struct Case
    {
        const char* name;
        std::function<Sequence*(std::function<void()>)> make;
        int expectedFrame; // 1-based frame (of 0.125 s) in which the callback runs
    };
    const float dt = 0.125f;
    // Frame 1 is time 0, so frame n stands at (n - 1) * 0.125 s. A move of 0.5 s and a delay of
    // 0.25 s end at 0.75 s, which is frame 7.
    const Case cases[] = {
        {"move, delay, call",
         [](std::function<void()> f) {
             return Sequence::create(MoveBy::create(0.5f, Vec2(10.f, 0.f)), DelayTime::create(0.25f),
                                     CallFunc::create(f), nullptr);
         },
         7},
        {"call first",
         [](std::function<void()> f) {
             return Sequence::create(CallFunc::create(f), DelayTime::create(1.f), nullptr);
         },
         1},
        {"zero-length scale then call",
         [](std::function<void()> f) {
             // The scale takes no time, so the call still comes at 0.25 s, in frame 3.
             return Sequence::create(DelayTime::create(0.25f), ScaleTo::create(0.f, 2.f), CallFunc::create(f),
                                     DelayTime::create(0.5f), nullptr);
         },
         3},
        {"nested sequences",
         [](std::function<void()> f) {
             // The inner sequences add up to 0.25 s + 0.25 s, so the call falls in frame 5.
             return Sequence::create(
                 Sequence::create(DelayTime::create(0.125f), DelayTime::create(0.125f), nullptr),
                 Sequence::createWithTwoActions(DelayTime::create(0.25f), CallFunc::create(f)), nullptr);
         },
         5},
        {"from a vector",
         [](std::function<void()> f) {
             Vector<FiniteTimeAction*> list;
             list.pushBack(DelayTime::create(0.375f));
             list.pushBack(CallFunc::create(f));
             return Sequence::create(list);
         },
         4},
    };
    for (const Case& c : cases) {
        node->stopAllActions();
        // Captured by reference and used as the loop variable below, so the callback records the
        // frame that is being stepped.
        int frame = 0;
        std::vector<int> firedAt;
        Sequence* seq = c.make([&] { firedAt.push_back(frame); });
        ASSERT_NE(seq, nullptr) << c.name;
        node->runAction(seq);
        for (frame = 1; frame <= 12; ++frame)
            frames(1, dt);
        // Comparing the whole list checks the frame and also that the callback ran just once.
        EXPECT_EQ(firedAt, std::vector<int>{c.expectedFrame}) << c.name;
    }
}

TEST_F(ActionsIntervalTest, SequenceRunsSkippedActionsInOrderWithinOneLongFrame)
{
    std::vector<int> order;
    node->runAction(
        Sequence::create(CallFunc::create([&] { order.push_back(1); }), MoveBy::create(0.1f, Vec2(5.f, 0.f)),
                         CallFunc::create([&] { order.push_back(2); }), Place::create(Vec2(50.f, 50.f)),
                         CallFunc::create([&] { order.push_back(3); }), nullptr));
    startFrame();
    EXPECT_EQ(order, std::vector<int>{1});
    // One second is far more than the move's 0.1 s, so everything after it falls into this frame.
    // The order must hold, and Place comes after the move, so the node ends at (50, 50) and not at
    // (5, 0).
    frames(1, 1.f);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(node->getPosition(), Vec2(50.f, 50.f));
    frames(3, QUARTER);
    // The three extra frames must not run a callback again.
    EXPECT_EQ(order.size(), 3u);
}

TEST_F(ActionsIntervalTest, SequenceCreationRejectsEmptyLists)
{
    test::LogCapture capture;
    // The null is the end mark of the argument list, so this is a list with no actions.
    EXPECT_EQ(Sequence::create(nullptr), nullptr);
    EXPECT_EQ(Sequence::create(Vector<FiniteTimeAction*>()), nullptr);
    EXPECT_EQ(Spawn::createWithTwoActions(DelayTime::create(1.f), nullptr), nullptr);
    // Each of the three refused calls logs one line.
    EXPECT_EQ(capture.lines.size(), 3u);
    // A single action still makes a sequence.
    Sequence* one = Sequence::create(MoveBy::create(0.5f, Vec2(8.f, 0.f)), nullptr);
    ASSERT_NE(one, nullptr);
    node->runAction(one);
    startFrame();
    frames(2, QUARTER);
    EXPECT_FLOAT_EQ(node->getPositionX(), 8.f);
}

TEST_F(ActionsIntervalTest, SpawnRunsActionsTogetherAndEndsWithTheLongest)
{
    bool called = false;
    node->runAction(Spawn::create(MoveBy::create(1.f, Vec2(100.f, 0.f)), ScaleTo::create(0.5f, 3.f),
                                  CallFunc::create([&] { called = true; }), nullptr));
    startFrame();
    // The call takes no time, so it is done in the first step although the spawn lasts 1 s.
    EXPECT_TRUE(called);
    frames(1, QUARTER);
    // At 0.25 s the move is a quarter done, giving 25, and the shorter scale from 1 to 3 is half
    // done, giving 2.
    EXPECT_FLOAT_EQ(node->getPositionX(), 25.f);
    EXPECT_FLOAT_EQ(node->getScale(), 2.f);
    frames(1, QUARTER);
    EXPECT_FLOAT_EQ(node->getScale(), 3.f);
    frames(1, QUARTER);
    // The scale ended at 0.5 s and must hold its value while the move goes on.
    EXPECT_FLOAT_EQ(node->getScale(), 3.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);
    frames(1, QUARTER);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(ActionsIntervalTest, RepeatRunsTheGivenNumberOfTimes)
{
    struct Case
    {
        const char* name;
        unsigned int times;
        float dt;
        int frameCount;
    };
    // The frame counts include the one at time 0 and leave room at the end. Three rounds of 0.25 s
    // take 0.75 s, so with steps of 0.2 s the rounds end inside frames and the last is reached at
    // 0.8 s. In the long frame, five rounds fit into a single step.
    const Case cases[] = {
        {"one round per frame", 3, 0.25f, 6},
        {"rounds ending between frames", 3, 0.2f, 6},
        {"rounds spread over frames", 4, 0.0625f, 30},
        {"all rounds in one long frame", 5, 10.f, 2},
        {"zero times", 0, 0.25f, 4},
    };
    for (const Case& c : cases) {
        node->stopAllActions();
        node->setPosition(0.f, 0.f);
        int calls = 0;
        node->runAction(Repeat::create(Sequence::create(MoveBy::create(0.25f, Vec2(10.f, 0.f)),
                                                        CallFunc::create([&] { ++calls; }), nullptr),
                                       c.times));
        frames(c.frameCount, c.dt);
        EXPECT_EQ(calls, static_cast<int>(c.times)) << c.name;
        // Each round must add its full 10, also when its end falls inside a frame. With zero
        // rounds the node stays at 0.
        EXPECT_FLOAT_EQ(node->getPositionX(), 10.f * static_cast<float>(c.times)) << c.name;
        EXPECT_EQ(node->getNumberOfRunningActions(), 0) << c.name;
    }

    // Instant actions repeat too, each round once.
    int calls = 0;
    node->runAction(Repeat::create(CallFunc::create([&] { ++calls; }), 3));
    frames(3, QUARTER);
    EXPECT_EQ(calls, 3);
}

TEST_F(ActionsIntervalTest, RepeatForeverCarriesLeftoverTimeIntoTheNextRound)
{
    // The round of 0.3 s doesn't fit the frame of 0.25 s on purpose. At 0.5 s the first round has
    // given 30 and the remaining 0.2 s must give 20 of the next, so x is 50. If the rest were
    // dropped, the node would lag behind 25 per frame.
    RepeatForever* forever = RepeatForever::create(MoveBy::create(0.3f, Vec2(30.f, 0.f)));
    node->runAction(forever);
    startFrame();
    for (int i = 1; i <= 12; ++i) {
        frames(1, QUARTER);
        EXPECT_NEAR(node->getPositionX(), 25.f * static_cast<float>(i), 1e-3) << "frame " << i;
    }
    EXPECT_FALSE(forever->isDone());
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);

    int rounds = 0;
    node->stopAllActions();
    node->runAction(RepeatForever::create(Sequence::create(MoveBy::create(0.5f, Vec2(0.f, 1.f)),
                                                           CallFunc::create([&] { ++rounds; }), nullptr)));
    startFrame();
    frames(8, QUARTER);
    // Eight frames make 2 s, which is four rounds of 0.5 s.
    EXPECT_EQ(rounds, 4);
}

TEST_F(ActionsIntervalTest, JumpFollowsParabolaForAnyHeight)
{
    struct Case
    {
        float height;
        int jumps;
        float midY; // y at half time, starting from y = 0 towards y = 0
    };
    // With one jump, half time is the top, and a negative height goes down instead. With two jumps
    // it is the landing between them, so y is back at 0.
    const Case cases[] = {{100.f, 1, 100.f}, {-320.f, 1, -320.f}, {0.f, 1, 0.f}, {40.f, 2, 0.f}};
    for (const Case& c : cases) {
        node->stopAllActions();
        node->setPosition(0.f, 0.f);
        node->runAction(JumpTo::create(1.f, Vec2(100.f, 0.f), c.height, c.jumps));
        startFrame();
        frames(1, QUARTER);
        // Two jumps in 1 s put the first top at 0.25 s.
        if (c.jumps == 2) {
            EXPECT_NEAR(node->getPositionY(), c.height, 1e-3) << "top of the first of two jumps";
        }
        frames(1, QUARTER);
        EXPECT_NEAR(node->getPositionX(), 50.f, 1e-3) << c.height;
        EXPECT_NEAR(node->getPositionY(), c.midY, 1e-3) << c.height;
        frames(2, QUARTER);
        EXPECT_NEAR(node->getPositionX(), 100.f, 1e-4) << c.height;
        EXPECT_NEAR(node->getPositionY(), 0.f, 1e-4) << c.height;
    }
    // JumpBy over a zero delta lands where it started (a landing bounce).
    node->setPosition(5.f, 5.f);
    node->runAction(JumpBy::create(0.5f, Vec2::ZERO, 20.f, 1));
    startFrame();
    frames(1, QUARTER);
    // Half of 0.5 s is the top of the jump: 5 + 20 = 25.
    EXPECT_NEAR(node->getPositionY(), 25.f, 1e-4);
    frames(1, QUARTER);
    EXPECT_NEAR(node->getPositionY(), 5.f, 1e-4);
}

TEST_F(ActionsIntervalTest, BezierEndsAtItsEndPoint)
{
    // The end point comes first, then the two control points, as the midpoint check below shows.
    BezierConfig config{Vec2(100.f, 50.f), Vec2(0.f, 100.f), Vec2(100.f, 100.f)};
    node->setPosition(20.f, 10.f);
    node->runAction(BezierTo::create(1.f, config));
    startFrame();
    frames(2, QUARTER);
    // Midpoint of a cubic: (p0 + 3 p1 + 3 p2 + p3) / 8.
    EXPECT_NEAR(node->getPositionX(), (20.f + 0.f + 300.f + 100.f) / 8.f, 1e-3);
    // In numbers, the midpoint is x = 420 / 8 = 52.5 and y = 660 / 8 = 82.5.
    EXPECT_NEAR(node->getPositionY(), (10.f + 300.f + 300.f + 50.f) / 8.f, 1e-3);
    frames(2, QUARTER);
    EXPECT_EQ(node->getPosition(), Vec2(100.f, 50.f));

    // The same values now count as offsets from the current position (100, 50), so the end is
    // (200, 100).
    node->runAction(BezierBy::create(0.5f, config));
    startFrame();
    frames(2, QUARTER);
    EXPECT_NEAR(node->getPositionX(), 200.f, 1e-4);
    EXPECT_NEAR(node->getPositionY(), 100.f, 1e-4);
}

TEST_F(ActionsIntervalTest, RotateToTakesTheShortestWay)
{
    struct Case
    {
        float start, target;
        float half, end; // rotation at half time and at the end
    };
    // The end is the start plus the shorter turn and is not brought back into one circle: from 350
    // to 10 it turns by 20 and ends at 370. Whole turns in the start value are dropped first, so
    // 720 to 30 turns from 0 and passes 15.
    const Case cases[] = {
        {0.f, 90.f, 45.f, 90.f},         {350.f, 10.f, 360.f, 370.f}, {10.f, 350.f, 0.f, -10.f},
        {-170.f, 170.f, -180.f, -190.f}, {720.f, 30.f, 15.f, 30.f},   {20.f, -20.f, 0.f, -20.f},
    };
    for (const Case& c : cases) {
        node->stopAllActions();
        node->setRotation(c.start);
        node->runAction(RotateTo::create(0.5f, c.target));
        startFrame();
        frames(1, QUARTER);
        EXPECT_NEAR(node->getRotation(), c.half, 1e-3) << c.start << " -> " << c.target;
        frames(1, QUARTER);
        // A plain rotation is held as two equal skew angles, so both have to arrive.
        EXPECT_NEAR(node->getRotationSkewX(), c.end, 1e-3) << c.start << " -> " << c.target;
        EXPECT_NEAR(node->getRotationSkewY(), c.end, 1e-3) << c.start << " -> " << c.target;
    }
    node->setRotation(0.f);
    // With two angles given, each axis turns to its own target.
    node->runAction(RotateTo::create(0.25f, 30.f, -60.f));
    startFrame();
    frames(1, QUARTER);
    EXPECT_NEAR(node->getRotationSkewX(), 30.f, 1e-4);
    EXPECT_NEAR(node->getRotationSkewY(), -60.f, 1e-4);

    node->setRotation(0.f);
    // A relative turn is not shortened: 360 degrees pass through 180 and end at 360, not at 0.
    node->runAction(RotateBy::create(0.5f, 360.f));
    startFrame();
    frames(1, QUARTER);
    EXPECT_NEAR(node->getRotation(), 180.f, 1e-4);
    frames(1, QUARTER);
    EXPECT_NEAR(node->getRotation(), 360.f, 1e-4);
}

TEST_F(ActionsIntervalTest, ScaleAndSkewInterpolateFromTheCurrentValue)
{
    node->setScale(2.f);
    node->runAction(ScaleTo::create(0.5f, 0.8f, 1.f));
    node->runAction(SkewTo::create(0.5f, 10.f, -20.f));
    startFrame();
    frames(1, QUARTER);
    // Halfway from 2 to 0.8 is 1.4, and from 2 to 1 it is 1.5, so the start is the scale the node
    // had and not 1.
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.4f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 1.5f);
    EXPECT_FLOAT_EQ(node->getSkewX(), 5.f);
    frames(1, QUARTER);
    EXPECT_FLOAT_EQ(node->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(node->getSkewY(), -20.f);

    node->runAction(Sequence::create(ScaleBy::create(0.25f, 2.f), SkewBy::create(0.25f, 5.f, 5.f), nullptr));
    startFrame();
    // One frame for each of the two actions in the sequence.
    frames(2, QUARTER);
    // The scale is multiplied, 0.8 * 2 = 1.6, whereas the skew is added to, 10 + 5 = 15.
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.6f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 2.f);
    EXPECT_FLOAT_EQ(node->getSkewX(), 15.f);
}

TEST_F(ActionsIntervalTest, FadeAndTintProduceExpectedBytes)
{
    struct Case
    {
        const char* name;
        uint8_t startOpacity;
        Color3B startColor;
        std::function<Action*()> make;
        uint8_t halfOpacity, endOpacity;
        Color3B halfColor, endColor;
    };
    // Halves are cut down to whole bytes: 127.5 becomes 127 and 191.5 becomes 191. In the clamped
    // case blue runs from 50 towards 350, so it is 200 at half time and stops at 255.
    const Case cases[] = {
        {"fade to 55", 255, Color3B::WHITE, [] { return FadeTo::create(0.5f, 55); }, 155, 55, Color3B::WHITE,
         Color3B::WHITE},
        {"fade out", 200, Color3B::WHITE, [] { return FadeOut::create(0.5f); }, 100, 0, Color3B::WHITE,
         Color3B::WHITE},
        {"fade in", 0, Color3B::WHITE, [] { return FadeIn::create(0.5f); }, 127, 255, Color3B::WHITE,
         Color3B::WHITE},
        {"tint to", 255, Color3B::WHITE, [] { return TintTo::create(0.5f, 0, 128, 255); }, 255, 255,
         Color3B(127, 191, 255), Color3B(0, 128, 255)},
        {"tint by, clamped", 255, Color3B(200, 100, 50), [] { return TintBy::create(0.5f, -100, 50, 300); },
         255, 255, Color3B(150, 125, 200), Color3B(100, 150, 255)},
    };
    for (const Case& c : cases) {
        // Opacity and colour are both set for each case, so the one an action doesn't touch can be
        // checked as unchanged.
        node->setOpacity(c.startOpacity);
        node->setColor(c.startColor);
        node->runAction(c.make());
        startFrame();
        frames(1, QUARTER);
        EXPECT_EQ(node->getOpacity(), c.halfOpacity) << c.name;
        EXPECT_EQ(node->getColor(), c.halfColor) << c.name;
        frames(1, QUARTER);
        EXPECT_EQ(node->getOpacity(), c.endOpacity) << c.name;
        EXPECT_EQ(node->getColor(), c.endColor) << c.name;
    }
}

TEST_F(ActionsIntervalTest, BlinkTogglesAndRestoresVisibility)
{
    node->runAction(Blink::create(1.f, 2));
    startFrame();
    std::vector<bool> seen;
    for (int i = 0; i < 7; ++i) {
        frames(1, 0.125f);
        seen.push_back(node->isVisible());
    }
    // Each blink takes 0.5 s, hidden up to and including its middle and visible after it. So 0.25
    // s is still hidden, 0.375 s is visible, and 0.5 s begins the next blink.
    EXPECT_EQ(seen, (std::vector<bool>{false, false, true, false, false, false, true}));
    frames(1, 0.125f);
    // The eighth step reaches the full 1 s, where the node must be visible again.
    EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionsIntervalTest, CloneRunsIndependentlyAndReverseRetracesThePath)
{
    Node* other = Node::create();
    node->getParent()->addChild(other);
    Sequence* path = Sequence::create(MoveBy::create(0.5f, Vec2(100.f, 0.f)),
                                      MoveBy::create(0.5f, Vec2(0.f, 40.f)), nullptr);
    path->retain(); // outlives its run
    node->runAction(path);
    // The clone is made while the original is already on a node, and both must cover the whole
    // path on their own targets.
    other->runAction(path->clone());
    startFrame();
    frames(4, QUARTER);
    EXPECT_EQ(node->getPosition(), Vec2(100.f, 40.f));
    EXPECT_EQ(other->getPosition(), Vec2(100.f, 40.f));

    // Reversed from (100, 40), the sequence first undoes the 40 in y and then the 100 in x.
    node->runAction(path->reverse());
    startFrame();
    frames(2, QUARTER);
    EXPECT_EQ(node->getPosition(), Vec2(100.f, 0.f)); // the last leg comes back first
    frames(2, QUARTER);
    EXPECT_EQ(node->getPosition(), Vec2(0.f, 0.f));
    path->release();

    // Reversible wrappers keep their parameters.
    Repeat* rep = Repeat::create(JumpBy::create(0.25f, Vec2(10.f, 0.f), 5.f, 1), 2)->reverse();
    ASSERT_NE(rep, nullptr);
    EXPECT_EQ(rep->getTimes(), 2u);
    // Three times normal speed must carry over to the clone, which is not run here.
    Speed* fast = Speed::create(MoveBy::create(1.f, Vec2(1.f, 0.f)), 3.f)->clone();
    EXPECT_FLOAT_EQ(fast->getSpeed(), 3.f);

    // "To" actions have no reverse, and wrappers around them neither.
    setLogQuiet(true);
    EXPECT_EQ(MoveTo::create(1.f, Vec2::ZERO)->reverse(), nullptr);
    EXPECT_EQ(ScaleTo::create(1.f, 2.f)->reverse(), nullptr);
    // The delay could be reversed, but one part that can't makes the whole sequence return null.
    EXPECT_EQ(Sequence::create(DelayTime::create(1.f), RotateTo::create(1.f, 3.f), nullptr)->reverse(),
              nullptr);
    // Undone by hand, so the checks above use EXPECT: a failed ASSERT would leave the test with
    // the log still quiet.
    setLogQuiet(false);
}

TEST_F(ActionsIntervalTest, MovesStackWithOtherPositionChanges)
{
    node->runAction(MoveBy::create(1.f, Vec2(100.f, 0.f)));
    node->runAction(MoveBy::create(1.f, Vec2(0.f, 100.f)));
    startFrame();
    frames(2, QUARTER);
    EXPECT_EQ(node->getPosition(), Vec2(50.f, 50.f));
    // A shift from outside while both moves are halfway takes the node from (50, 50) to (0, 50).
    // The moves must add their remaining 50 each to that, giving (50, 100). If they wrote
    // positions worked out from their start alone, the shift would be lost.
    node->setPosition(node->getPosition() + Vec2(-50.f, 0.f));
    frames(2, QUARTER);
    EXPECT_EQ(node->getPosition(), Vec2(50.f, 100.f));
}

} // namespace

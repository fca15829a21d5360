/*
 * Checks actions that take no time, and what happens when a callback ends the very action that is
 * running it. The fixture puts one node in a running scene and moves time on by stepping the
 * director by hand, so what a frame does can be stated exactly. A new action takes its first step
 * at time 0, and timed work starts counting from the frame after. Two tables of composites feed
 * the tests in which a callback stops actions or removes the node, and a node that sets a flag in
 * its destructor shows whether anything still holds it.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "2d/ActionEase.h"
#include "2d/ActionInstant.h"
#include "2d/ActionInterval.h"
#include "2d/Node.h"
#include "2d/Scene.h"
#include "base/Director.h"
#include "base/Log.h"

using namespace fenmo2d;

namespace {

// A node that reports its destruction.
class TrackedNode : public Node
{
  public:
    // The caller's flag must outlive the node, because the destructor writes to it. The node comes
    // back autoreleased, so a test that needs it beyond its parent has to retain it.
    static TrackedNode* create(bool* freed)
    {
        auto* n = new (std::nothrow) TrackedNode();
        if (n && n->init()) {
            // Set only after init has succeeded, so the delete on the failure path leaves the
            // caller's flag alone.
            n->_freed = freed;
            n->autorelease();
            return n;
        }
        delete n;
        return nullptr;
    }
    ~TrackedNode() override
    {
        if (_freed) *_freed = true;
    }

  private:
    bool* _freed = nullptr;
};

// An instant action that, like a timeline animation, does not set the done flag.
class CountingInstant : public ActionInstant
{
  public:
    static CountingInstant* create(int* count)
    {
        auto* a = detail::createAction<CountingInstant>([](CountingInstant*) { return true; });
        if (a) a->_count = count;
        return a;
    }
    // The copy shares the counter of its source, so runs of both add up in one number.
    CountingInstant* clone() const override { return create(_count); }
    CountingInstant* reverse() const override { return create(_count); }
    // Counts each call and nothing else. As no done flag is set here, a sequence can't tell from
    // this action that it has already run.
    void update(float) override { ++*_count; }

  private:
    int* _count = nullptr;
};

class ActionsInstantTest : public ::testing::Test
{
  protected:
    // One frame of zero length passes before the node exists, so no action of a test has been
    // stepped when its body begins.
    void SetUp() override
    {
        Director* director = Director::getInstance();
        scene = Scene::create();
        director->runWithScene(scene);
        director->stepFrame(0.f);
        node = TrackedNode::create(&freed);
        scene->addChild(node);
    }
    // The node may be destroyed in here. Its flag is a member of the fixture, which still exists
    // at this point.
    void TearDown() override { Director::destroyInstance(); }
    void frames(int count, float dt = 0.25f)
    {
        for (int i = 0; i < count; ++i)
            Director::getInstance()->stepFrame(dt);
    }

    Scene* scene = nullptr;
    Node* node = nullptr;
    bool freed = false;
};

TEST_F(ActionsInstantTest, InstantActionsChangeTheNodeOnTheirFirstStep)
{
    struct Case
    {
        const char* name;
        std::function<Action*()> make;
        bool visibleBefore, visibleAfter;
        Vec2 positionAfter;
    };
    // The visible state before differs from the one after wherever visibility is under test, so an
    // action that did nothing would fail. Place keeps the node visible and is judged by its
    // position.
    const Case cases[] = {
        {"show", [] { return Show::create(); }, false, true, Vec2::ZERO},
        {"hide", [] { return Hide::create(); }, true, false, Vec2::ZERO},
        {"toggle on", [] { return ToggleVisibility::create(); }, false, true, Vec2::ZERO},
        {"toggle off", [] { return ToggleVisibility::create(); }, true, false, Vec2::ZERO},
        {"place", [] { return Place::create(Vec2(7.f, -3.f)); }, true, true, Vec2(7.f, -3.f)},
        {"hide reversed", [] { return Hide::create()->reverse(); }, false, true, Vec2::ZERO},
    };
    for (const Case& c : cases) {
        // All cases share one node, so position and visibility are put back before each run.
        node->setPosition(Vec2::ZERO);
        node->setVisible(c.visibleBefore);
        node->runAction(c.make());
        // A single frame has to both apply the action and drop it from the node, hence the count
        // of 0 below.
        frames(1);
        EXPECT_EQ(node->isVisible(), c.visibleAfter) << c.name;
        EXPECT_EQ(node->getPosition(), c.positionAfter) << c.name;
        EXPECT_EQ(node->getNumberOfRunningActions(), 0) << c.name;
    }
}

TEST_F(ActionsInstantTest, CallFuncRunsOnceAndCallFuncNGetsTheNode)
{
    int calls = 0;
    Node* seen = nullptr;
    node->runAction(CallFunc::create([&] { ++calls; }));
    node->runAction(CallFuncN::create([&](Node* n) { seen = n; }));
    // Two frames more than needed: an action that stayed on the node would raise the count above
    // 1.
    frames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, node);

    // A clone calls the same function.
    CallFunc* original = CallFunc::create([&] { ++calls; });
    // Only the clone is run, so the step from 1 to 2 comes from the copied function.
    node->runAction(original->clone());
    frames(1);
    EXPECT_EQ(calls, 2);
}

TEST_F(ActionsInstantTest, SequenceDoesNotRerunADoneInstantButRerunsOneWithoutTheFlag)
{
    struct Case
    {
        const char* name;
        bool setsDoneFlag;
        int expected; // calls after update(0), update(1), update(1)
    };
    const Case cases[] = {{"callfunc", true, 1}, {"no done flag", false, 3}};
    for (const Case& c : cases) {
        int count = 0;
        // The two branches have different pointer types, so one is cast to the common base for the
        // conditional to compile.
        FiniteTimeAction* second = c.setsDoneFlag
                                       ? static_cast<FiniteTimeAction*>(CallFunc::create([&] { ++count; }))
                                       : CountingInstant::create(&count);
        Sequence* seq = Sequence::createWithTwoActions(Place::create(Vec2(1.f, 1.f)), second);
        // Driven by hand instead of by the manager, so that the end time can be passed twice. The
        // flagged call runs on one of the three updates and is then skipped, giving 1. The one
        // without a flag runs on each, giving 3.
        seq->startWithTarget(node);
        seq->update(0.f);
        seq->update(1.f);
        seq->update(1.f);
        seq->stop();
        EXPECT_EQ(count, c.expected) << c.name;
    }

    // Run by the manager, a zero-length sequence of calls fires each call once.
    int a = 0, b = 0;
    node->runAction(
        Sequence::create(CallFunc::create([&] { ++a; }), CallFunc::create([&] { ++b; }), nullptr));
    frames(3);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
}

// Wrappers that run a callback; each case must survive the callback stopping or removing the node.
struct Wrapper
{
    const char* name;
    std::function<Action*(FiniteTimeAction* call)> wrap;
};
// Nearly every entry leaves work after the call, such as a further move, a delay or another round,
// so that a wrapper which carried on after being stopped would show it.
const Wrapper kWrappers[] = {
    {"sequence",
     [](FiniteTimeAction* call) {
         return Sequence::create(MoveBy::create(0.25f, Vec2(10.f, 0.f)), call,
                                 MoveBy::create(0.5f, Vec2(0.f, 10.f)), nullptr);
     }},
    {"call at start of sequence",
     [](FiniteTimeAction* call) {
         return Sequence::create(call, MoveBy::create(0.5f, Vec2(0.f, 10.f)), nullptr);
     }},
    {"spawn",
     [](FiniteTimeAction* call) {
         return Spawn::create(Sequence::create(DelayTime::create(0.25f), call, nullptr),
                              MoveBy::create(1.f, Vec2(0.f, 10.f)), nullptr);
     }},
    {"repeat",
     [](FiniteTimeAction* call) {
         return Repeat::create(Sequence::create(DelayTime::create(0.25f), call, nullptr), 3);
     }},
    {"repeat forever",
     [](FiniteTimeAction* call) {
         return RepeatForever::create(Sequence::create(DelayTime::create(0.25f), call, nullptr));
     }},
    {"speed",
     [](FiniteTimeAction* call) {
         // At double speed the delay of 0.5 s is over after 0.25 s of frame time.
         return Speed::create(
             Sequence::create(DelayTime::create(0.5f), call, DelayTime::create(1.f), nullptr), 2.f);
     }},
    {"ease",
     [](FiniteTimeAction* call) {
         return EaseIn::create(
             Sequence::create(DelayTime::create(0.25f), call, DelayTime::create(1.f), nullptr), 2.f);
     }},
};

TEST_F(ActionsInstantTest, CallbackMayStopAllActionsOfItsNode)
{
    for (const Wrapper& w : kWrappers) {
        // Clears what an earlier wrapper may have left, so a failure in one case doesn't spill
        // into the next.
        node->stopAllActions();
        int calls = 0;
        Action* a = w.wrap(CallFunc::create([&] {
            ++calls;
            node->stopAllActions();
        }));
        node->runAction(a);
        // Lasts 10 s, far longer than the test, so it can only be gone because the callback
        // stopped it.
        node->runAction(RotateBy::create(10.f, 100.f));
        // The first step at time 0 plus seven of 0.25 s give 1.75 s, enough for the 1.25 s of the
        // eased sequence to pass.
        frames(8);
        EXPECT_EQ(calls, 1) << w.name;
        EXPECT_EQ(node->getNumberOfRunningActions(), 0) << w.name;
        float rotation = node->getRotation();
        frames(2);
        EXPECT_EQ(node->getRotation(), rotation) << w.name;
    }
}

// Composites in which two callbacks fall in the same step (frames of 1 s); the
// first ends the composite, so the second must not run, nor any later round.
struct TwoCalls
{
    const char* name;
    std::function<Action*(FiniteTimeAction* first, FiniteTimeAction* second)> make;
};
const TwoCalls kTwoCalls[] = {
    {"sequence", [](auto* a, auto* b) { return Sequence::create(a, b, DelayTime::create(1.f), nullptr); }},
    {"sequence after a move",
     [](auto* a, auto* b) {
         return Sequence::create(MoveBy::create(0.25f, Vec2(4.f, 0.f)), a, b,
                                 MoveBy::create(0.5f, Vec2(0.f, 4.f)), nullptr);
     }},
    {"nested sequences",
     [](auto* a, auto* b) {
         return Sequence::create(Sequence::create(DelayTime::create(0.25f), a, nullptr),
                                 Sequence::create(b, DelayTime::create(0.25f), nullptr), nullptr);
     }},
    {"spawn",
     [](auto* a, auto* b) {
         return Spawn::create(Sequence::create(DelayTime::create(0.25f), a, nullptr),
                              Sequence::create(DelayTime::create(0.25f), b, nullptr), nullptr);
     }},
    {"repeat",
     [](auto* a, auto* b) {
         return Repeat::create(Sequence::create(DelayTime::create(0.25f), a, b, nullptr), 3);
     }},
    {"repeat rounds in one frame",
     [](auto* a, auto*) {
         return Repeat::create(Sequence::create(DelayTime::create(0.25f), a, nullptr), 4);
     }},
    {"repeat forever",
     [](auto* a, auto* b) {
         return RepeatForever::create(Sequence::create(DelayTime::create(0.25f), a, b, nullptr));
     }},
    {"repeat forever rounds in one frame",
     [](auto* a, auto*) {
         return RepeatForever::create(Sequence::create(DelayTime::create(0.25f), a, nullptr));
     }},
    {"speed",
     [](auto* a, auto* b) {
         return Speed::create(
             Sequence::create(DelayTime::create(0.5f), a, b, DelayTime::create(1.f), nullptr), 2.f);
     }},
    {"ease",
     [](auto* a, auto* b) {
         return EaseIn::create(
             Sequence::create(DelayTime::create(0.25f), a, b, DelayTime::create(1.f), nullptr), 2.f);
     }},
};

TEST_F(ActionsInstantTest, CallbackThatEndsItsCompositeStopsTheRestOfTheStep)
{
    // Being constexpr, it can be read in the lambda below that has no capture.
    constexpr int kTag = 77;
    struct Ender
    {
        const char* name;
        std::function<void(Node* node, Action* composite)> end;
        // Whether the node must be destroyed by the end, which also decides if the test may still
        // touch it.
        bool nodeRemoved;
        bool siblingRuns; // another action of the node goes on
    };
    const Ender enders[] = {
        {"stop all actions of the node", [](Node* n, Action*) { n->stopAllActions(); }, false, false},
        {"remove the node with clean-up", [](Node* n, Action*) { n->removeFromParent(); }, true, false},
        {"stop the composite", [](Node* n, Action* a) { n->stopAction(a); }, false, true},
        {"stop the composite by tag", [](Node* n, Action*) { n->stopActionByTag(kTag); }, false, true},
    };
    for (const Ender& ender : enders) {
        for (const TwoCalls& c : kTwoCalls) {
            SCOPED_TRACE(std::string(ender.name) + " / " + c.name);
            // The flag is shared by the nodes of all passes, so it is cleared before each new one
            // is made.
            freed = false;
            node = TrackedNode::create(&freed);
            scene->addChild(node);
            Node* target = node;
            // Declared ahead of the callback, which captures it by reference: it is still null
            // when the lambda is made and is read only when the call fires.
            Action* composite = nullptr;
            int first = 0, second = 0;
            composite = c.make(CallFunc::create([&, target] {
                                   ++first;
                                   ender.end(target, composite);
                               }),
                               CallFunc::create([&] { ++second; }));
            composite->setTag(kTag);
            // Keeps the composite alive after the callback has ended it, up to the release at the
            // end of the pass.
            composite->retain();
            target->runAction(composite);
            target->runAction(RotateBy::create(10.f, 100.f));
            frames(1); // the first step, at time 0
            // Three seconds in all, so a sibling that goes on has turned by about 30 degrees and
            // is still running, while one that was stopped at the start has not turned.
            frames(3, 1.f);
            EXPECT_EQ(first, 1);
            EXPECT_EQ(second, 0);
            EXPECT_EQ(freed, ender.nodeRemoved);
            // After a removal the target points to a destroyed node, so it is used only in the
            // other cases.
            if (!ender.nodeRemoved) {
                EXPECT_EQ(target->getNumberOfRunningActions(), ender.siblingRuns ? 1 : 0);
                EXPECT_EQ(target->getRotation() > 0.f, ender.siblingRuns);
                target->removeFromParent();
            }
            composite->release();
        }
    }
    // The last node is gone from the scene, so the fixture's pointer is cleared.
    node = nullptr;
}

TEST_F(ActionsInstantTest, CallbackMayStopItsSequenceAndStartAnother)
{
    bool done = false;
    node->runAction(Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] {
                                         node->stopAllActions();
                                         node->runAction(Sequence::create(
                                             MoveBy::create(0.5f, Vec2(20.f, 0.f)),
                                             CallFunc::create([&] { done = true; }), nullptr));
                                     }),
                                     MoveBy::create(1.f, Vec2(0.f, 99.f)), nullptr));
    // The call fires in the second frame, at 0.25 s. The remaining four leave time for the new
    // move of 0.5 s and its call. A y of 0 proves that the old sequence did not reach its last
    // move.
    frames(6);
    EXPECT_TRUE(done);
    EXPECT_EQ(node->getPosition(), Vec2(20.f, 0.f));
}

TEST_F(ActionsInstantTest, CallbackMayRemoveItsNode)
{
    for (const Wrapper& w : kWrappers) {
        freed = false;
        node = TrackedNode::create(&freed);
        scene->addChild(node);
        Node* target = node;
        int calls = 0;
        // The pointer is captured by value, so the callback doesn't depend on the fixture's
        // member, which changes with each wrapper.
        node->runAction(w.wrap(CallFunc::create([&calls, target] {
            ++calls;
            target->removeFromParent();
        })));
        frames(8);
        EXPECT_EQ(calls, 1) << w.name;
        // Fails if the wrapper or the manager still held the node after the callback had removed
        // it.
        EXPECT_TRUE(freed) << w.name;
    }
    node = nullptr;
}

TEST_F(ActionsInstantTest, RemoveSelfDetachesAndFreesTheNode)
{
    node->runAction(Sequence::create(DelayTime::create(0.25f), RemoveSelf::create(), nullptr));
    // The first frame is the step at time 0, the second ends the delay and removes the node.
    frames(2);
    EXPECT_TRUE(freed);
    EXPECT_EQ(scene->getChildrenCount(), 0);

    // Without clean-up the node keeps its other actions (and lives on through the test's reference).
    bool keptFreed = false;
    Node* kept = TrackedNode::create(&keptFreed);
    // The scene gives up the node when the action detaches it, so this reference is what keeps it
    // alive for the checks.
    kept->retain();
    scene->addChild(kept);
    kept->runAction(RemoveSelf::create(false));
    kept->runAction(MoveBy::create(1.f, Vec2(4.f, 0.f)));
    frames(1);
    EXPECT_EQ(kept->getParent(), nullptr);
    // The one left is the move. The removal itself has finished.
    EXPECT_EQ(kept->getNumberOfRunningActions(), 1);
    // The move is still running on the node, so it is stopped before the last reference goes and
    // the flag is checked.
    kept->stopAllActions();
    kept->release();
    EXPECT_TRUE(keptFreed);
}

} // namespace

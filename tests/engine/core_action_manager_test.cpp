/*
 * Runs actions through hand-stepped director frames and checks which progress values each one
 * received. The fixture rebuilds the director singleton for each test and brings an empty scene to
 * the running state before nodes are added. Probe actions record what the manager passes to them
 * and can call back into nodes mid-frame, which is how the tests change the action lists during
 * the manager's walk. New objects are autoreleased and a frame drains the pool, so a test that
 * reads an action after it may have been dropped holds it with keep() and releases it at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

#include "2d/Action.h"
#include "2d/ActionManager.h"
#include "2d/Node.h"
#include "2d/Scene.h"
#include "base/Director.h"

using namespace fenmo2d;

namespace {

// A minimal timed action that records its progress and can run a hook on
// each update (standing in for a call-func inside a sequence).
class ProbeAction : public ActionInterval
{
  public:
    // The result is autoreleased: it must be retained, by running it or by keep(), before the next
    // frame drains the pool. Without a hook the action only records.
    static ProbeAction* create(float duration, std::function<void(ProbeAction*)> hook = {})
    {
        auto* a = new ProbeAction();
        a->initWithDuration(duration);
        a->_hook = std::move(hook);
        a->autorelease();
        return a;
    }
    // The copy shares the duration and hook but starts with an empty record and no stops.
    ProbeAction* clone() const override { return create(_duration, _hook); }
    ProbeAction* reverse() const override { return clone(); }
    void update(float t) override
    {
        // Recorded before the hook runs, so a hook that reads progress.size() counts the current
        // step: 1 on the first step, 2 on the second.
        progress.push_back(t);
        if (_hook) _hook(this);
    }
    void stop() override
    {
        // Counts calls made when an action finishes. Dropping an action with stopAction does not
        // come through here, which the self-stopping case below checks by expecting 0.
        ++stops;
        ActionInterval::stop();
    }
    std::vector<float> progress;
    int stops = 0;

  private:
    // Hooks capture nodes as raw pointers, so whatever a hook touches has to outlive its last
    // call.
    std::function<void(ProbeAction*)> _hook;
};

// Records the values passed to update; an instant action should receive a single 1.
class ProbeInstant : public ActionInstant
{
  public:
    static ProbeInstant* create()
    {
        auto* a = new ProbeInstant();
        a->autorelease();
        return a;
    }
    ProbeInstant* clone() const override { return create(); }
    ProbeInstant* reverse() const override { return create(); }
    void update(float t) override { calls.push_back(t); }
    std::vector<float> calls;
};

// Reports the moment of its destruction through a flag owned by the test. The destructor writes to
// it unconditionally, so the flag must be non-null and outlive the node.
class TrackedNode : public Node
{
  public:
    static TrackedNode* create(bool* freed)
    {
        auto* n = new TrackedNode();
        n->_freed = freed;
        n->autorelease();
        return n;
    }
    ~TrackedNode() override { *_freed = true; }

  private:
    bool* _freed = nullptr;
};

class ActionManagerTest : public ::testing::Test
{
  public:
    void SetUp() override
    {
        // Drops a director left by an earlier test in the same process, with its scheduled work
        // and scenes.
        Director::destroyInstance();
        director = Director::getInstance();
        scene = Scene::create();
        director->runWithScene(scene);
        // runWithScene only queues the scene. A zero-length frame makes it the running one without
        // advancing time, so nodes added later run at once.
        director->stepFrame(0.f);
    }
    void TearDown() override { Director::destroyInstance(); }

    // A node in the running scene.
    Node* addNode()
    {
        Node* n = Node::create();
        scene->addChild(n);
        return n;
    }
    // An action kept alive by the test so it can be inspected after removal.
    template <class A> A* keep(A* action)
    {
        // TearDown does not undo this retain: a test that uses keep() must release the kept
        // actions itself.
        action->retain();
        kept.push_back(action);
        return action;
    }
    std::vector<Action*> kept;
    Director* director = nullptr;
    Scene* scene = nullptr;
};

TEST_F(ActionManagerTest, IntervalRunsFromZeroToOneThenStopsAndIsRemoved)
{
    Node* node = addNode();
    auto* a = keep(ProbeAction::create(1.f));
    node->runAction(a);
    EXPECT_EQ(a->getTarget(), node);
    EXPECT_EQ(a->getOriginalTarget(), node);
    // The first step only starts the action's clock and reports 0 whatever the frame length, so a
    // 1 s action needs three 0.5 s frames: 0, 0.5, 1.
    for (int i = 0; i < 3; ++i)
        director->stepFrame(0.5f);
    EXPECT_EQ(a->progress, (std::vector<float>{0.f, 0.5f, 1.f}));
    EXPECT_EQ(a->stops, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
    // One more frame shows that the finished action was really removed: a leftover would record a
    // fourth value.
    director->stepFrame(0.5f);
    EXPECT_EQ(a->progress.size(), 3u);
    for (auto* k : kept)
        k->release();
}

TEST_F(ActionManagerTest, ZeroDurationAndInstantActionsFinishOnTheFirstStep)
{
    Node* node = addNode();
    // With no duration there is no separate starting step: the first step reports 1 directly and
    // finishes the action, with no 0 before it.
    auto* zero = keep(ProbeAction::create(0.f));
    auto* instant = keep(ProbeInstant::create());
    node->runAction(zero);
    node->runAction(instant);
    director->stepFrame(0.016f);
    EXPECT_EQ(zero->progress, std::vector<float>{1.f});
    EXPECT_EQ(zero->stops, 1);
    EXPECT_EQ(instant->calls, std::vector<float>{1.f});
    EXPECT_TRUE(instant->isUpdateDone());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
    for (auto* k : kept)
        k->release();
}

TEST_F(ActionManagerTest, ActionsWaitWhileTheirNodeIsPausedOrNotRunning)
{
    Node* node = Node::create();
    auto* a = keep(ProbeAction::create(1.f));
    node->runAction(a);
    // This frame also drains the pool that held the new node. The waiting action's reference to
    // its target keeps the node alive until addChild.
    director->stepFrame(0.5f);
    EXPECT_TRUE(a->progress.empty());
    scene->addChild(node);
    // The 0.5 s spent outside the scene is not counted: this is the first step, and it only starts
    // the clock.
    director->stepFrame(0.5f);
    EXPECT_EQ(a->progress.size(), 1u);
    node->pause();
    EXPECT_TRUE(director->getActionManager()->isTargetPaused(node));
    director->stepFrame(0.5f);
    EXPECT_EQ(a->progress.size(), 1u);
    node->resume();
    director->stepFrame(0.5f);
    // Time spent paused is not made up either. Counting the paused frame would give 1 here instead
    // of 0.5.
    EXPECT_EQ(a->progress.back(), 0.5f);
    for (auto* k : kept)
        k->release();
}

// Callbacks that change the action lists while the manager is updating them.
TEST_F(ActionManagerTest, CallbacksChangingActionsDuringUpdate)
{
    struct Case
    {
        const char* name;
        // Builds the scenario on two nodes and returns a check run after two frames.
        std::function<std::function<void()>(ActionManagerTest*, Node*, Node*)> build;
    };
    const Case cases[] = {
        {"stop all actions of its own node",
         [](ActionManagerTest* t, Node* a, Node*) {
             // Runs after the stopping action on the same node, so it is still due when the list
             // is emptied and must receive no step.
             auto* later = t->keep(ProbeAction::create(5.f));
             a->runAction(ProbeAction::create(5.f, [a](ProbeAction*) { a->stopAllActions(); }));
             a->runAction(later);
             return std::function<void()>([a, later] {
                 EXPECT_EQ(a->getNumberOfRunningActions(), 0);
                 EXPECT_TRUE(later->progress.empty());
             });
         }},
        {"stop itself and keep a sibling",
         [](ActionManagerTest* t, Node* a, Node*) {
             auto* sibling = t->keep(ProbeAction::create(5.f));
             auto* self = t->keep(ProbeAction::create(5.f, [a](ProbeAction* me) { a->stopAction(me); }));
             a->runAction(self);
             a->runAction(sibling);
             return std::function<void()>([a, self, sibling] {
                 EXPECT_EQ(self->progress.size(), 1u);
                 EXPECT_EQ(self->stops, 0) << "a removed action is not stopped again";
                 // The removed action stood before its sibling in the list. A walk that failed to
                 // adjust its position would pass over the sibling in the first frame and leave it
                 // with one step instead of two.
                 EXPECT_EQ(sibling->progress.size(), 2u);
                 EXPECT_EQ(a->getNumberOfRunningActions(), 1);
             });
         }},
        {"start actions on its own node and another",
         [](ActionManagerTest* t, Node* a, Node* b) {
             auto* onA = t->keep(ProbeAction::create(5.f));
             auto* onB = t->keep(ProbeAction::create(5.f));
             auto* starter = ProbeAction::create(5.f, [a, b, onA, onB](ProbeAction*) {
                 // The hook runs in both frames. Once onA has a target it is already running, so
                 // the second call must not start the pair again.
                 if (onA->getTarget()) return;
                 a->runAction(onA);
                 b->runAction(onB);
             });
             a->runAction(starter);
             return std::function<void()>([a, b, onA, onB] {
                 // Started during the first frame, first stepped in the second.
                 EXPECT_EQ(onA->progress, std::vector<float>{0.f});
                 EXPECT_EQ(onB->progress, std::vector<float>{0.f});
                 // The starter itself is still running beside onA.
                 EXPECT_EQ(a->getNumberOfRunningActions(), 2);
                 EXPECT_EQ(b->getNumberOfRunningActions(), 1);
             });
         }},
        {"stop the actions of another node",
         [](ActionManagerTest* t, Node* a, Node* b) {
             auto* victim = t->keep(ProbeAction::create(5.f));
             a->runAction(ProbeAction::create(5.f, [b](ProbeAction*) { b->stopAllActions(); }));
             b->runAction(victim); // b's actions come after a's in the frame
             return std::function<void()>([b, victim] {
                 EXPECT_TRUE(victim->progress.empty());
                 EXPECT_EQ(b->getNumberOfRunningActions(), 0);
             });
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* a = addNode();
        Node* b = addNode();
        auto check = c.build(this, a, b);
        // Hooks act in this first frame; the second shows whether the lists were left in a usable
        // state.
        director->stepFrame(0.1f);
        director->stepFrame(0.1f);
        check();
        // Removal cleans up the node's actions. Without it the 5 s actions would go on running
        // during the next case's frames.
        a->removeFromParent();
        b->removeFromParent();
        for (auto* k : kept)
            k->release();
        // The fixture is shared by the cases, so the list must be emptied or the next round would
        // release these actions twice.
        kept.clear();
    }
}

TEST_F(ActionManagerTest, ActionRemovingItsNodeFreesItAfterTheStep)
{
    bool freed = false;
    // Starts true so that the test also fails if the hook does not run.
    bool freedDuringStep = true;
    TrackedNode* node = TrackedNode::create(&freed);
    scene->addChild(node);
    director->stepFrame(0.f); // drain the pool: the scene holds the only other reference
    node->runAction(ProbeAction::create(5.f, [&, node](ProbeAction*) {
        node->removeFromParent();
        freedDuringStep = freed;
    }));
    // A sibling still due in this frame: the clean-up drops it while the manager is in the middle
    // of this node's list.
    node->runAction(ProbeAction::create(5.f));
    director->stepFrame(0.1f);
    EXPECT_FALSE(freedDuringStep) << "the manager holds the target while stepping it";
    EXPECT_TRUE(freed);
}

// A callback frees other nodes whose only owner is the manager, one already
// stepped in this frame and one still to come; they go once the frame's walk
// is over, and the one to come is not stepped.
TEST_F(ActionManagerTest, CallbackStoppingOtherNodesFreesThemAfterTheWalk)
{
    bool earlierFreed = false, laterFreed = false;
    // Starts true so that a hook that does not reach its second call fails the check.
    bool freedInCallback = true;
    TrackedNode* earlier = TrackedNode::create(&earlierFreed);
    TrackedNode* later = TrackedNode::create(&laterFreed);
    Node* stopper = addNode();
    scene->addChild(earlier);
    scene->addChild(later);
    auto* earlierAction = keep(ProbeAction::create(5.f));
    auto* laterAction = keep(ProbeAction::create(5.f));
    earlier->runAction(earlierAction); // the frame steps nodes in order of their first action
    int calls = 0;
    stopper->runAction(ProbeAction::create(5.f, [&, earlier, later](ProbeAction*) {
        // The first frame gives each action its starting step. The stopping happens in the second,
        // after earlier has been stepped again and before later is.
        if (++calls < 2) return;
        earlier->stopAllActions();
        later->stopAllActions();
        freedInCallback = earlierFreed || laterFreed;
    }));
    later->runAction(laterAction);
    // This frame also drains the pool, which gives up the creation references of both tracked
    // nodes.
    director->stepFrame(0.1f);
    // Out of the tree, the nodes are held by their actions alone.
    earlier->removeFromParentAndCleanup(false);
    later->removeFromParentAndCleanup(false);
    // Leaving the tree paused the nodes' actions. Resuming makes them due again in the next frame;
    // otherwise a missing step on later would prove nothing.
    earlier->resume();
    later->resume();
    director->stepFrame(0.1f);
    EXPECT_FALSE(freedInCallback);
    EXPECT_TRUE(earlierFreed);
    EXPECT_TRUE(laterFreed);
    // Stepped in both frames, the second time just before the callback, while later keeps only its
    // step from the first frame.
    EXPECT_EQ(earlierAction->progress.size(), 2u);
    EXPECT_EQ(laterAction->progress.size(), 1u);
    for (auto* k : kept)
        k->release();
}

// A callback removes (with clean-up) a whole group of nodes with actions,
// its own node among them, in the middle of the frame: the nodes still to
// come are not stepped, and all are freed by the end of the frame.
TEST_F(ActionManagerTest, CallbackRemovingManyNodesMidFrame)
{
    constexpr size_t kNodes = 40;
    // An index into nodes, not a place in the stepping order; the place is looked up after the
    // shuffle.
    constexpr size_t kRemover = 17;
    Node* group = addNode();
    bool freed[kNodes] = {};
    std::vector<TrackedNode*> nodes;
    for (size_t i = 0; i < kNodes; ++i) {
        nodes.push_back(TrackedNode::create(&freed[i]));
        group->addChild(nodes.back());
    }
    // The frame steps nodes in order of their first action: not the tree's order.
    std::vector<size_t> order(kNodes);
    for (size_t i = 0; i < kNodes; ++i)
        order[i] = i;
    // The fixed seed repeats the same order on each run, so a failure can be reproduced.
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    std::vector<ProbeAction*> actions(kNodes);
    for (size_t i : order) {
        actions[i] = keep(ProbeAction::create(5.f, [group, i](ProbeAction* me) {
            // Each action carries this hook, but only the chosen one acts, on its second step.
            // Waiting until then gives each node one step first, so the final counts tell who came
            // before the removal.
            if (i == kRemover && me->progress.size() == 2) group->removeAllChildren();
        }));
        nodes[i]->runAction(actions[i]);
    }
    director->stepFrame(0.1f); // drains the pool too: the group holds the nodes
    director->stepFrame(0.1f);

    EXPECT_EQ(group->getChildrenCount(), 0);
    EXPECT_EQ(std::count(std::begin(freed), std::end(freed), true), static_cast<long>(kNodes));
    // Nodes up to and including the remover got two steps, the rest one. Were it at place 5, the
    // first 6 nodes would have 2 steps and the other 34 would have 1.
    size_t removerAt = static_cast<size_t>(std::find(order.begin(), order.end(), kRemover) - order.begin());
    for (size_t k = 0; k < kNodes; ++k) {
        size_t i = order[k];
        EXPECT_EQ(actions[i]->progress.size(), k <= removerAt ? 2u : 1u) << "node " << i;
    }
    // No check follows: this frame only has to run without reaching the freed nodes.
    director->stepFrame(0.1f);
    for (auto* k : kept)
        k->release();
}

// Removals outside a frame that drop most targets, a paused one among them;
// the targets left run on, and a dropped target can run actions again.
TEST_F(ActionManagerTest, DroppingMostTargetsKeepsTheRestRunning)
{
    constexpr size_t kNodes = 20;
    std::vector<Node*> nodes;
    std::vector<ProbeAction*> actions;
    for (size_t i = 0; i < kNodes; ++i) {
        nodes.push_back(addNode());
        actions.push_back(keep(ProbeAction::create(5.f)));
        nodes[i]->runAction(actions[i]);
    }
    director->stepFrame(0.1f);
    std::vector<size_t> order(kNodes);
    for (size_t i = 0; i < kNodes; ++i)
        order[i] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(11));
    // Drops 15 of the 20 targets, picked in shuffled order so that the gaps are scattered among
    // the five that stay.
    std::vector<size_t> stopped(order.begin(), order.begin() + 15);
    // Paused before its actions are stopped, so that one target is dropped while in the paused
    // state.
    nodes[stopped[0]]->pause();
    for (size_t i : stopped)
        nodes[i]->stopAllActions();

    auto* again = keep(ProbeAction::create(5.f));
    // Resumed first, because an action started on a paused node would wait instead of stepping.
    nodes[stopped[0]]->resume();
    nodes[stopped[0]]->runAction(again);
    Node* fresh = addNode();
    auto* freshAction = keep(ProbeAction::create(5.f));
    fresh->runAction(freshAction);
    director->stepFrame(0.1f);
    for (size_t i = 0; i < kNodes; ++i) {
        bool wasStopped = std::find(stopped.begin(), stopped.end(), i) != stopped.end();
        // Stopped actions keep only the step from before the removals; the five others are stepped
        // in both frames.
        EXPECT_EQ(actions[i]->progress.size(), wasStopped ? 1u : 2u) << "node " << i;
        // The first stopped node has one action again, the one started after the drop; the other
        // stopped nodes have none.
        EXPECT_EQ(nodes[i]->getNumberOfRunningActions(), i == stopped[0] ? 1 : (wasStopped ? 0 : 1));
    }
    EXPECT_EQ(again->progress.size(), 1u);
    EXPECT_EQ(freshAction->progress.size(), 1u);
    // A new target must not take over the paused state of the one dropped earlier.
    EXPECT_FALSE(director->getActionManager()->isTargetPaused(fresh));
    for (auto* k : kept)
        k->release();
}

// Actions of one node that finish together while a callback stops a later
// sibling and starts another: the survivors keep their order.
TEST_F(ActionManagerTest, ManyActionsOfOneNodeFinishingInOneFrame)
{
    Node* node = addNode();
    ActionManager* manager = director->getActionManager();
    auto* stoppedLater = keep(ProbeAction::create(5.f));
    auto* startedLate = keep(ProbeAction::create(5.f));
    auto* survivor = keep(ProbeAction::create(5.f));
    // The shared tag lets the test read these three back in list order, apart from the zero-length
    // actions.
    for (Action* a : {static_cast<Action*>(survivor), static_cast<Action*>(stoppedLater),
                      static_cast<Action*>(startedLate)})
        a->setTag(3);
    // Builds the list as zero-length actions 0 to 10, survivor, 11 to 30, stoppedLater, 31 to 49.
    // Action 20 therefore stops a sibling not yet reached and appends startedLate at the end,
    // while the 50 zero-length actions finish around it.
    for (int i = 0; i < 50; ++i) {
        node->runAction(ProbeAction::create(0.f, [node, i, stoppedLater, startedLate](ProbeAction*) {
            if (i != 20) return;
            node->stopAction(stoppedLater);
            node->runAction(startedLate);
        }));
        if (i == 10) node->runAction(survivor);
        if (i == 30) node->runAction(stoppedLater);
    }
    director->stepFrame(0.1f);
    // Of 53 actions in total, 50 finished and one was stopped, which leaves survivor and
    // startedLate.
    EXPECT_EQ(node->getNumberOfRunningActions(), 2);
    std::vector<Action*> found;
    manager->getActionsByTag(3, node, found);
    EXPECT_EQ(found, (std::vector<Action*>{survivor, startedLate}));
    EXPECT_TRUE(stoppedLater->progress.empty());
    // startedLate joined during the first frame, so this is its first step and survivor's second.
    director->stepFrame(0.1f);
    EXPECT_EQ(survivor->progress.size(), 2u);
    EXPECT_EQ(startedLate->progress.size(), 1u);
    for (auto* k : kept)
        k->release();
}

TEST_F(ActionManagerTest, ActionsRetainTheirTarget)
{
    bool freed = false;
    TrackedNode* node = TrackedNode::create(&freed);
    scene->addChild(node);
    node->runAction(ProbeAction::create(5.f));
    // Drains the pool, leaving the scene and the action as the node's owners.
    director->stepFrame(0.1f);
    node->removeFromParentAndCleanup(false);
    EXPECT_FALSE(freed);
    // Outside a frame nothing postpones the release: dropping the action frees the node at once.
    // From here node dangles, and only the flag may be read.
    node->stopAllActions();
    EXPECT_TRUE(freed);
}

TEST_F(ActionManagerTest, ActionsByTagInOrder)
{
    Node* node = addNode();
    ActionManager* manager = director->getActionManager();
    Action* a1 = keep(ProbeAction::create(5.f));
    Action* other = keep(ProbeAction::create(5.f));
    Action* a2 = keep(ProbeAction::create(5.f));
    a1->setTag(7);
    other->setTag(8);
    a2->setTag(7);
    node->runAction(a1);
    node->runAction(other);
    node->runAction(a2);

    std::vector<Action*> found{other}; // appended to, not replaced
    manager->getActionsByTag(7, node, found);
    EXPECT_EQ(found, (std::vector<Action*>{other, a1, a2}));
    EXPECT_EQ(node->getActionByTag(7), a1);

    // Removes only the first match, a1; a2 has the same tag and stays until stopAllActionsByTag.
    node->stopActionByTag(7);
    found.clear();
    manager->getActionsByTag(7, node, found);
    EXPECT_EQ(found, std::vector<Action*>{a2});

    node->stopAllActionsByTag(7);
    found.clear();
    manager->getActionsByTag(7, node, found);
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->getActionByTag(8), other);
    for (auto* k : kept)
        k->release();
}

TEST_F(ActionManagerTest, BadArgumentsAreIgnored)
{
    ActionManager* manager = director->getActionManager();
    Node* node = addNode();
    manager->addAction(nullptr, node, false);
    // Nothing takes ownership of this action, so it goes with the next pool drain.
    manager->addAction(ProbeAction::create(1.f), nullptr, false);
    auto* a = ProbeAction::create(1.f);
    node->runAction(a);
    node->runAction(a); // already running
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);
    manager->removeAction(nullptr);
    manager->removeActionByTag(Action::INVALID_TAG, node);
    EXPECT_EQ(node->runAction(nullptr), nullptr);
    // A frame after the refused calls shows that they left no null entry for the walk to trip on.
    director->stepFrame(0.1f);
}

} // namespace

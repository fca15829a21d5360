/*
 * Checks how scene nodes live, are ordered, enter and leave a scene, pause, transform points and
 * pass opacity and colour down the tree. The fixture gives each test a new Director with an empty
 * running scene, and engine time moves only when a test calls stepFrame. LoggingNode writes its
 * lifecycle and draw calls to the fixture's log, which the tests compare with the expected order.
 * Objects made by create() belong to the autorelease pool until the frame ends, so a test that
 * needs one later must retain it or put it in the tree.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "2d/Action.h"
#include "2d/Node.h"
#include "2d/Scene.h"
#include "base/Director.h"

using namespace fenmo2d;

namespace {

// Records lifecycle and draw calls into a shared log under its name.
class LoggingNode : public Node
{
  public:
    // The pool holds the new node's first reference. The log is borrowed and must outlive the
    // node, because the destructor still writes to it.
    static LoggingNode* create(const std::string& name, std::vector<std::string>* log)
    {
        auto* n = new LoggingNode();
        n->setName(name);
        n->_log = log;
        n->autorelease();
        return n;
    }
    ~LoggingNode() override { record("freed"); }
    void onEnter() override
    {
        // Recorded before the base call, which makes the children enter, so their entries fall
        // between this node's enter-begin and enter-end.
        record("enter-begin");
        Node::onEnter();
        // Children have entered by now.
        for (Node* c : getChildren())
            if (!c->isRunning()) record("child-not-running");
        record("enter-end");
    }
    void onExit() override
    {
        record("exit");
        Node::onExit();
    }
    void cleanup() override
    {
        record("cleanup");
        Node::cleanup();
    }
    void draw(Renderer*, const Mat4& transform, uint32_t) override
    {
        record("draw");
        // Kept so that a test can look at the transform after the frame that drew the node.
        lastDrawTransform = transform;
        // Runs in the middle of the parent's walk over its children, which lets a test change the
        // tree at that moment.
        if (onDraw) onDraw();
    }
    void update(float) override { record("update"); }
    Mat4 lastDrawTransform;
    std::function<void()> onDraw;

  private:
    void record(const std::string& what)
    {
        // Entries have the form name:event, as in "c1:enter-begin", and the tests match them
        // whole.
        if (_log) _log->push_back(getName() + ":" + what);
    }
    std::vector<std::string>* _log = nullptr;
};

// A minimal timed action; the concrete actions live elsewhere.
class CountingAction : public ActionInterval
{
  public:
    static CountingAction* create(float duration)
    {
        auto* a = new CountingAction();
        a->initWithDuration(duration);
        a->autorelease();
        return a;
    }
    // Only the duration is carried over; the copy counts its updates from 0.
    CountingAction* clone() const override { return create(_duration); }
    CountingAction* reverse() const override { return clone(); }
    // Counts the calls and ignores the progress value, so tests can tell whether the action is
    // being stepped at all.
    void update(float) override { ++updates; }
    int updates = 0;
};

// Shared by all the tests below. The log is a member, so it is still there when TearDown destroys
// the Director and the nodes in its scene write their last entries.
class NodeTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Drops any Director that earlier code left behind, so no scene, timer or action carries
        // over into this test.
        Director::destroyInstance();
        director = Director::getInstance();
        scene = Scene::create();
        director->runWithScene(scene);
        // A frame of zero length gets the scene running without advancing time. Tests that expect
        // an added child to enter at once depend on this.
        director->stepFrame(0.f);
    }
    void TearDown() override { Director::destroyInstance(); }

    // Looks for the destructor's entry, so it answers only for the time since the log was last
    // cleared.
    bool freed(const std::string& name) const
    {
        for (auto& l : log)
            if (l == name + ":freed") return true;
        return false;
    }

    Director* director = nullptr;
    Scene* scene = nullptr;
    std::vector<std::string> log;
};

// ---- Reference counting -----------------------------------------------------

TEST_F(NodeTest, CreatedObjectsAreFreedAtFrameEndUnlessRetained)
{
    LoggingNode::create("loose", &log);
    LoggingNode* kept = LoggingNode::create("kept", &log);
    // The count goes from 1 to 2. The end of the frame takes the pool's reference away and leaves
    // 1, while "loose" falls to 0 and is freed.
    kept->retain();
    EXPECT_FALSE(freed("loose"));
    director->stepFrame(0.016f);
    EXPECT_TRUE(freed("loose"));
    EXPECT_FALSE(freed("kept"));
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    // Dropping the last reference frees the node right here, with no further frame needed.
    kept->release();
    EXPECT_TRUE(freed("kept"));
}

TEST_F(NodeTest, RemovedChildIsFreedAtOnceWhenItWasTheLastReference)
{
    Node* parent = Node::create();
    scene->addChild(parent);
    parent->addChild(LoggingNode::create("child", &log));
    // The frame empties the pool, so the parent holds the only reference. Without it the removed
    // child would live on until the next frame end.
    director->stepFrame(0.016f);
    Node* child = parent->getChildByName("child");
    ASSERT_NE(child, nullptr);
    child->removeFromParent();
    EXPECT_TRUE(freed("child"));
    EXPECT_EQ(parent->getChildrenCount(), 0);

    // Removing a parent frees its whole subtree.
    parent->addChild(LoggingNode::create("a", &log));
    // The node "b" is owned by "a" alone once the pool lets go, so it can only be freed through
    // its parent.
    parent->getChildByName("a")->addChild(LoggingNode::create("b", &log));
    director->stepFrame(0.016f);
    scene->removeAllChildren();
    EXPECT_TRUE(freed("a"));
    EXPECT_TRUE(freed("b"));
}

TEST_F(NodeTest, UserObjectIsRetained)
{
    Node* node = Node::create();
    Node* payload = Node::create();
    node->setUserObject(payload);
    // One reference is the pool's and one is the node's. Setting the user object to null gives the
    // second back.
    EXPECT_EQ(payload->getReferenceCount(), 2u);
    node->setUserObject(nullptr);
    EXPECT_EQ(payload->getReferenceCount(), 1u);
}

// ---- Tree -------------------------------------------------------------------

TEST_F(NodeTest, ChildrenAreOrderedByZThenArrival)
{
    // A child's tag is its index in zs, so the expected tags read as the order in which the
    // children were added.
    struct Case
    {
        const char* name;
        std::vector<int> zs;      // z of child i (tag i) in order of adding
        std::vector<int> reorder; // optional: {tag, newZ}
        std::vector<int> expectedTags;
    };
    // In the third case z is 1, 0, 1, 0. Tags 1 and 3 have the lower z and come first, then tags 0
    // and 2, each pair in order of adding: 1, 3, 0, 2.
    const Case cases[] = {
        {"added in order", {0, 0, 0}, {}, {0, 1, 2}},
        {"by z", {5, -1, 3}, {}, {1, 2, 0}},
        {"equal z keeps arrival", {1, 0, 1, 0}, {}, {1, 3, 0, 2}},
        {"reorder goes after its equals", {0, 0, 0}, {0, 0}, {0, 1, 2}},
        {"reorder to a new z", {0, 0, 0}, {0, 2}, {1, 2, 0}},
        {"reorder below", {0, 0, 0}, {2, -1}, {2, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* parent = Node::create();
        for (size_t i = 0; i < c.zs.size(); ++i)
            parent->addChild(Node::create(), c.zs[i], static_cast<int>(i));
        // Giving tag 0 the z it already has leaves the order 0, 1, 2. Giving it z 2 puts it behind
        // the other two: 1, 2, 0.
        if (!c.reorder.empty()) parent->getChildByTag(c.reorder[0])->setLocalZOrder(c.reorder[1]);
        // Nothing visits this parent, so the test asks for the sort itself before it reads the
        // children.
        parent->sortAllChildren();
        std::vector<int> tags;
        for (Node* child : parent->getChildren())
            tags.push_back(child->getTag());
        EXPECT_EQ(tags, c.expectedTags);
    }
}

TEST_F(NodeTest, VisitDrawsNegativeZChildrenFirst)
{
    // The children are added in an order that differs from their z, so drawing them as added would
    // fail. A node draws itself after its children of negative z and before those of z 0 and up.
    LoggingNode* root = LoggingNode::create("root", &log);
    root->addChild(LoggingNode::create("front", &log), 1);
    root->addChild(LoggingNode::create("back", &log), -1);
    root->addChild(LoggingNode::create("zero", &log), 0);
    LoggingNode* hidden = LoggingNode::create("hidden", &log);
    // An invisible node ends the walk for its whole subtree, so neither it nor its visible child
    // may appear in the log.
    hidden->setVisible(false);
    hidden->addChild(LoggingNode::create("under-hidden", &log));
    root->addChild(hidden, 2);
    // The visit is called by hand with no renderer, which works because LoggingNode's draw ignores
    // that argument. The root is in no running scene, so the log holds draw entries and nothing
    // else.
    root->visit(nullptr, Mat4::IDENTITY, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"back:draw", "root:draw", "zero:draw", "front:draw"}));
}

// Draws that change the tree while it is walked: the walk visits the children
// there were when it began, each if it is still a child when its turn comes,
// and a removed node lives until the walk is over.
TEST_F(NodeTest, VisitCopesWithDrawsThatChangeTheTree)
{
    // The change happens during the first visit. firstVisit lists what that walk still draws,
    // secondVisit what the changed tree draws, and freedNodes which nodes are gone once the first
    // walk has ended.
    struct Case
    {
        const char* name;
        const char* drawer; // the node whose draw makes the change
        std::function<void(Node* root, std::vector<std::string>* log)> change;
        std::vector<std::string> firstVisit, secondVisit;
        std::vector<std::string> freedNodes;
    };
    auto byName = [](Node* root, const char* name) { return root->getChildByName(name); };
    // Every case starts with "a" at z -1 and "b", "c" and "d" at z 1, so an undisturbed visit
    // draws a, root, b, c, d.
    const Case cases[] = {
        {"a child removes the next one",
         "b",
         [&](Node* root, auto*) { root->removeChild(byName(root, "c")); },
         {"a", "root", "b", "d"},
         {"a", "root", "b", "d"},
         {"c"}},
        {"a child removes itself",
         "b",
         [&](Node* root, auto*) { byName(root, "b")->removeFromParent(); },
         {"a", "root", "b", "c", "d"},
         {"a", "root", "c", "d"},
         {"b"}},
        {"a child removes one already drawn",
         "c",
         [&](Node* root, auto*) { root->removeChild(byName(root, "a")); },
         {"a", "root", "b", "c", "d"},
         {"root", "b", "c", "d"},
         {"a"}},
        {"a child adds children before and after itself",
         "b",
         [](Node* root, auto* log) {
             // The new children go on both sides of the one drawing. Even "f", whose z of 5 lies
             // ahead of the walk, waits for the second visit, because the walk keeps to the
             // children it began with.
             root->addChild(LoggingNode::create("e", log), -5);
             root->addChild(LoggingNode::create("f", log), 5);
         },
         {"a", "root", "b", "c", "d"},
         {"e", "a", "root", "b", "c", "d", "f"},
         {}},
        {"a child moves a later one in front of all",
         "b",
         [&](Node* root, auto*) { byName(root, "d")->setLocalZOrder(-9); },
         {"a", "root", "b", "c", "d"},
         {"d", "a", "root", "b", "c"},
         {}},
        {"a child moves a later one to another parent",
         "b",
         [&](Node* root, auto*) {
             // The retain keeps "c" alive between its two parents, and passing false skips the
             // clean-up because the node goes straight back into the tree. The walk has already
             // passed "a", so "c" misses the first visit. In the second it is drawn right after
             // "a" and still before the root.
             Node* c = byName(root, "c");
             c->retain();
             root->removeChild(c, false);
             byName(root, "a")->addChild(c);
             c->release();
         },
         {"a", "root", "b", "d"},
         {"a", "c", "root", "b", "d"},
         {}},
        {"the parent removes all children in its draw",
         "root",
         [](Node* root, auto*) { root->removeAllChildren(); },
         {"a", "root"},
         {"root"},
         {"a", "b", "c", "d"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        LoggingNode* root = LoggingNode::create("root", &log);
        // The root has no parent to own it, so the test holds a reference until the end of the
        // case.
        root->retain();
        root->addChild(LoggingNode::create("a", &log), -1);
        for (const char* name : {"b", "c", "d"})
            root->addChild(LoggingNode::create(name, &log), 1);
        // If the pool kept its references, no removed node would be freed during the visit and the
        // check of freed nodes would fail.
        AutoreleasePool::getInstance()->clear(); // the tree holds the only references
        // The root cannot be found among its own children, so it is picked separately. Every node
        // in this tree is a LoggingNode, which the cast relies on.
        auto* drawer =
            static_cast<LoggingNode*>(std::string(c.drawer) == "root" ? root : byName(root, c.drawer));
        bool changed = false;
        // The flag limits the change to the first draw. Otherwise the second visit would add "e"
        // and "f" again, or look up children that have already been removed.
        drawer->onDraw = [&, root] {
            if (changed) return;
            changed = true;
            c.change(root, &log);
        };

        // Picks the draw entries out of the log and cuts off the 5 characters of ":draw". It then
        // empties the log, so the next visit is read on its own.
        auto draws = [&] {
            std::vector<std::string> names;
            for (const std::string& l : log)
                if (l.ends_with(":draw")) names.push_back(l.substr(0, l.size() - 5));
            log.clear();
            return names;
        };
        root->visit(nullptr, Mat4::IDENTITY, 0);
        // The freed entries must be collected before draws() is called, because that call clears
        // the log. Going through a, b, c, d in turn gives the same order as the expected lists.
        std::vector<std::string> freedNow;
        for (const char* name : {"a", "b", "c", "d"})
            if (freed(name)) freedNow.push_back(name);
        EXPECT_EQ(freedNow, c.freedNodes);
        EXPECT_EQ(draws(), c.firstVisit);
        root->visit(nullptr, Mat4::IDENTITY, 0);
        EXPECT_EQ(draws(), c.secondVisit);
        root->release();
    }
}

TEST_F(NodeTest, ChildrenEnterBeforeAnOverrideContinues)
{
    // The parent gets its children while it is outside any scene, so nothing enters yet and the
    // log stays empty. Adding it to the running scene then brings in the whole subtree, each child
    // finishing before the next begins.
    LoggingNode* parent = LoggingNode::create("parent", &log);
    parent->addChild(LoggingNode::create("c1", &log));
    parent->addChild(LoggingNode::create("c2", &log));
    EXPECT_TRUE(log.empty());
    scene->addChild(parent);
    EXPECT_EQ(log, (std::vector<std::string>{"parent:enter-begin", "c1:enter-begin", "c1:enter-end",
                                             "c2:enter-begin", "c2:enter-end", "parent:enter-end"}));
    EXPECT_TRUE(parent->isRunning());

    // A child added to a running node enters at once.
    log.clear();
    LoggingNode* late = LoggingNode::create("late", &log);
    parent->addChild(late);
    EXPECT_EQ(log, (std::vector<std::string>{"late:enter-begin", "late:enter-end"}));
    EXPECT_TRUE(late->isRunning());
    EXPECT_EQ(late->getScene(), scene);
    // A node without a parent has no scene, even while another scene is running.
    EXPECT_EQ(LoggingNode::create("stray", &log)->getScene(), nullptr);
}

TEST_F(NodeTest, RemovalWithAndWithoutCleanup)
{
    // Clean-up decides whether actions and timers are dropped or merely held while the node is out
    // of the scene.
    struct Case
    {
        bool cleanup;
        bool actionsSurvive;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.cleanup ? "with clean-up" : "without clean-up");
        log.clear();
        LoggingNode* node = LoggingNode::create("n", &log);
        // Keeps the node alive while it has no parent, so it can be examined and added a second
        // time.
        node->retain();
        Node* child = Node::create();
        node->addChild(child);
        scene->addChild(node);
        // Ten seconds is far longer than the 0.7 seconds stepped below, so an action that is gone
        // was dropped and did not simply finish.
        auto* action = CountingAction::create(10.f);
        action->retain(); // read after a clean-up has dropped it
        node->runAction(action);
        auto* childAction = CountingAction::create(10.f);
        child->runAction(childAction);
        int ticks = 0;
        // The timer is on the child, so the checks also show that removing the parent stops and
        // cleans up its descendants.
        child->schedule([&](float) { ++ticks; }, 0.1f, "tick");
        director->stepFrame(0.1f);
        // One step of 0.1 seconds reaches the interval once. The later checks count on from this
        // value, so the test stops here if it is wrong.
        ASSERT_EQ(ticks, 1);
        int updatesBefore = action->updates;

        node->removeFromParentAndCleanup(c.cleanup);
        EXPECT_FALSE(node->isRunning());
        EXPECT_FALSE(child->isRunning());
        bool cleaned = std::find(log.begin(), log.end(), "n:cleanup") != log.end();
        EXPECT_EQ(cleaned, c.cleanup);
        EXPECT_EQ(node->getNumberOfRunningActions() == 1, c.actionsSurvive);
        EXPECT_EQ(child->getNumberOfRunningActions() == 1, c.actionsSurvive) << "clean-up is recursive";
        EXPECT_EQ(child->isScheduled("tick"), c.actionsSurvive);

        // Out of the scene nothing runs; back in, whatever survived goes on.
        director->stepFrame(0.5f);
        // The 0.5 seconds would be long enough for the timer to fire, but the child is out of the
        // scene.
        EXPECT_EQ(ticks, 1);
        scene->addChild(node);
        director->stepFrame(0.1f);
        // The surviving timer goes from 1 to 2 with this one step of 0.1 seconds; the time spent
        // outside the scene is not made up.
        EXPECT_EQ(ticks, c.actionsSurvive ? 2 : 1);
        EXPECT_EQ(action->updates > updatesBefore, c.actionsSurvive);

        // The earlier frames took the pool's reference away. Leaving the scene and the release
        // below give up the last two, so the node must be freed at once.
        node->removeFromParent();
        node->release();
        action->release();
        EXPECT_TRUE(freed("n"));
    }
}

TEST_F(NodeTest, BadTreeOperationsAreRefused)
{
    Node* a = Node::create();
    Node* b = Node::create();
    a->addChild(b);
    // From here on, each call must leave the tree as it is: "b" the only child of "a", and "a"
    // without a parent. An accepted null or self-added child would show in the count.
    a->addChild(nullptr);
    a->addChild(a);
    scene->addChild(b); // already has a parent
    b->addChild(a);     // would make a cycle
    EXPECT_EQ(b->getParent(), a);
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(a->getChildrenCount(), 1);
    // No child has this tag, and the scene in the next call is not a child of "a". Both removals
    // must do nothing.
    a->removeChildByTag(42);
    a->removeChild(scene);
    EXPECT_EQ(a->getChildrenCount(), 1);
}

// pause() holds whatever the node starts later, until resume(), also when it
// comes before the node's first action or timer.
TEST_F(NodeTest, PausedNodeStartsNewActionsAndTimersPaused)
{
    // The second case checks that pausing also works on a node whose only action and timer have
    // already ended, and not just on one that never had any.
    struct Case
    {
        const char* name;
        bool hadFinishedAction; // the node's earlier action already ended
    };
    for (const Case& c :
         {Case{"before the first action or timer", false}, Case{"after an action ended", true}}) {
        SCOPED_TRACE(c.name);
        log.clear();
        LoggingNode* node = LoggingNode::create("n", &log);
        scene->addChild(node);
        if (c.hadFinishedAction) {
            // An action of zero length and a timer of 0.1 seconds are both over after the one
            // frame below. The assertions make sure of that before the node is paused.
            node->runAction(CountingAction::create(0.f));
            node->scheduleOnce([](float) {}, 0.1f, "earlier");
            director->stepFrame(0.1f);
            ASSERT_EQ(node->getNumberOfRunningActions(), 0);
            ASSERT_FALSE(node->isScheduled("earlier"));
        }
        // The pause comes before anything below is started, so it has to be remembered by the node
        // and applied to each new action and timer.
        node->pause();
        auto* action = CountingAction::create(1.f);
        node->runAction(action);
        int ticks = 0, onces = 0;
        node->schedule([&](float) { ++ticks; }, 0.1f, "tick");
        node->scheduleOnce([&](float) { ++onces; }, 0.1f, "once");
        node->scheduleUpdate();
        // Three frames of 0.1 seconds would give three ticks and three updates if the pause were
        // not kept.
        for (int i = 0; i < 3; ++i)
            director->stepFrame(0.1f);
        EXPECT_EQ(action->updates, 0);
        EXPECT_EQ(ticks, 0);
        EXPECT_EQ(onces, 0);
        EXPECT_EQ(std::count(log.begin(), log.end(), "n:update"), 0);

        // Two frames follow, so the action, the repeating timer and the node's own update each run
        // twice and the one-shot timer once. The 0.3 seconds spent paused are not caught up.
        node->resume();
        director->stepFrame(0.1f);
        director->stepFrame(0.1f);
        EXPECT_EQ(action->updates, 2);
        EXPECT_EQ(ticks, 2);
        EXPECT_EQ(onces, 1);
        EXPECT_EQ(std::count(log.begin(), log.end(), "n:update"), 2);
        // The timers write to ticks and onces, which end with this pass of the loop, so the node
        // has to leave the running scene first.
        node->removeFromParent();
    }
}

// ---- Transforms -------------------------------------------------------------

struct TransformCase
{
    // One set of node properties and one point: local is in the node's own space, and
    // expectedInParent is where that point lands in its parent's. Angles are in degrees.
    const char* name;
    Vec2 position;
    Vec2 anchor;
    Size size;
    float scaleX, scaleY;
    float rotation;
    float rotationSkewX, rotationSkewY; // applied when rotation is 0
    float skewX;
    bool ignoreAnchor;
    Vec2 local;
    Vec2 expectedInParent;
};

TEST_F(NodeTest, NodeToParentTransform)
{
    // The anchor point lands on the position. With size 50 by 20 and a middle anchor, the corner
    // lies 25 and 10 away from it, so position (100, 100) puts it at (75, 90). At scale 2 the
    // offsets double to 50 and 20, giving (50, 80). A clockwise quarter turn takes (x, y) to (y,
    // -x) around the anchor.
    const TransformCase cases[] = {
        {"translation", {10, 20}, {0, 0}, {100, 100}, 1, 1, 0, 0, 0, 0, false, {0, 0}, {10, 20}},
        {"anchor in points",
         {100, 100},
         {0.5f, 0.5f},
         {50, 20},
         1,
         1,
         0,
         0,
         0,
         0,
         false,
         {25, 10},
         {100, 100}},
        {"anchor corner", {100, 100}, {0.5f, 0.5f}, {50, 20}, 1, 1, 0, 0, 0, 0, false, {0, 0}, {75, 90}},
        {"scale around the anchor",
         {100, 100},
         {0.5f, 0.5f},
         {50, 20},
         2,
         2,
         0,
         0,
         0,
         0,
         false,
         {0, 0},
         {50, 80}},
        {"non-uniform scale", {0, 0}, {0, 0}, {10, 10}, 2, 3, 0, 0, 0, 0, false, {1, 1}, {2, 3}},
        {"rotation is clockwise", {0, 0}, {0, 0}, {10, 10}, 1, 1, 90, 0, 0, 0, false, {10, 0}, {0, -10}},
        {"rotation about the anchor",
         {5, 5},
         {0.5f, 0.5f},
         {10, 10},
         1,
         1,
         90,
         0,
         0,
         0,
         false,
         {10, 5},
         {5, 0}},
        {"rotation skew X turns the Y axis",
         {0, 0},
         {0, 0},
         {10, 10},
         1,
         1,
         0,
         90,
         0,
         0,
         false,
         {0, 10},
         {10, 0}},
        {"rotation skew X keeps the X axis",
         {0, 0},
         {0, 0},
         {10, 10},
         1,
         1,
         0,
         90,
         0,
         0,
         false,
         {10, 0},
         {10, 0}},
        {"rotation skew Y turns the X axis",
         {0, 0},
         {0, 0},
         {10, 10},
         1,
         1,
         0,
         0,
         90,
         0,
         false,
         {10, 0},
         {0, -10}},
        {"skew X", {0, 0}, {0, 0}, {10, 10}, 1, 1, 0, 0, 0, 45, false, {0, 10}, {10, 10}},
        {"ignore anchor: position is the corner",
         {10, 10},
         {0.5f, 0.5f},
         {40, 40},
         1,
         1,
         0,
         0,
         0,
         0,
         true,
         {0, 0},
         {10, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = Node::create();
        n->setContentSize(c.size);
        n->setAnchorPoint(c.anchor);
        n->setPosition(c.position);
        n->setScaleX(c.scaleX);
        n->setScaleY(c.scaleY);
        // Rotation turns both axes, while each skew angle turns one of them. A case uses one way
        // or the other, so that the zero skew angles are not set after a real rotation.
        if (c.rotation != 0.f) {
            n->setRotation(c.rotation);
        } else {
            n->setRotationSkewX(c.rotationSkewX);
            n->setRotationSkewY(c.rotationSkewY);
        }
        n->setSkewX(c.skewX);
        n->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        Vec2 p = n->getNodeToParentTransform().transformPoint(c.local);
        EXPECT_NEAR(p.x, c.expectedInParent.x, 1e-4f);
        EXPECT_NEAR(p.y, c.expectedInParent.y, 1e-4f);
        // Sending the result back must give the starting point, which checks the inverse for the
        // same properties. The tolerance allows for float rounding in the rotations.
        Vec2 back = n->getParentToNodeTransform().transformPoint(p);
        EXPECT_NEAR(back.x, c.local.x, 1e-4f);
        EXPECT_NEAR(back.y, c.local.y, 1e-4f);
    }
}

TEST_F(NodeTest, ConversionsThroughNestedNodesAndBoundingBox)
{
    Node* outer = Node::create();
    // The outer node doubles its children and shifts them by (100, 50), so a point (x, y) in its
    // space is at (100 + 2x, 50 + 2y) in the world.
    outer->setPosition(100, 50);
    outer->setScale(2.f);
    Node* inner = Node::create();
    inner->setContentSize(Size(20, 10));
    inner->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    inner->setPosition(10, 10);
    inner->setRotation(90);
    outer->addChild(inner);
    scene->addChild(outer);

    Vec2 world = inner->convertToWorldSpace(Vec2(0, 0));
    // Inner's corner is (-10, -5) from its anchor. The quarter turn makes that (-5, 10), which is
    // (5, 20) in outer's space and (110, 90) in the world.
    Vec2 inOuter = inner->getNodeToParentTransform().transformPoint(Vec2(0, 0));
    EXPECT_NEAR(world.x, 100 + 2 * inOuter.x, 1e-4f);
    EXPECT_NEAR(world.y, 50 + 2 * inOuter.y, 1e-4f);
    Vec2 local = inner->convertToNodeSpace(world);
    EXPECT_NEAR(local.x, 0.f, 1e-4f);
    EXPECT_NEAR(local.y, 0.f, 1e-4f);

    // The anchor maps to the position; AR variants measure from the anchor.
    Vec2 anchorWorld = inner->convertToWorldSpaceAR(Vec2::ZERO);
    // The anchor is at (10, 10) in outer's space, so in the world it is at 100 + 20 = 120 and 50 +
    // 20 = 70.
    EXPECT_NEAR(anchorWorld.x, 120.f, 1e-4f);
    EXPECT_NEAR(anchorWorld.y, 70.f, 1e-4f);
    Vec2 ar = inner->convertToNodeSpaceAR(Vec2(120, 70));
    EXPECT_NEAR(ar.x, 0.f, 1e-4f);
    EXPECT_NEAR(ar.y, 0.f, 1e-4f);

    // A 20x10 box turned a quarter: 10 wide, 20 high, centred on (10, 10).
    Rect box = inner->getBoundingBox();
    EXPECT_NEAR(box.origin.x, 5.f, 1e-4f);
    EXPECT_NEAR(box.origin.y, 0.f, 1e-4f);
    EXPECT_NEAR(box.size.width, 10.f, 1e-4f);
    EXPECT_NEAR(box.size.height, 20.f, 1e-4f);
}

// World positions are cached between changes: each step changes one thing
// after the child's world transform was read, then reads it again.
TEST_F(NodeTest, WorldTransformFollowsEveryChangeAboveAndBelow)
{
    Node* grand = Node::create();
    Node* parent = Node::create();
    Node* other = Node::create();
    Node* child = Node::create();
    grand->addChild(parent);
    parent->addChild(child);
    scene->addChild(grand);
    scene->addChild(other);
    grand->setPosition(100, 0);
    grand->setScale(2.f);
    parent->setPosition(10, 5);
    child->setPosition(1, 1);
    other->setPosition(-50, -50);

    // Each step works on the tree as the one before left it, so the steps must stay in this order.
    struct Step
    {
        const char* name;
        std::function<void()> change;
        Vec2 childOrigin; // worked by hand
    };
    Node* keep = child;
    // As built, the child's (1, 1) plus the parent's (10, 5) is (11, 6); doubled and moved by 100
    // it is (122, 12). With the parent at (20, 5) and scale 1, the offset (21, 6) gives (121, 6).
    // The quarter turn makes that offset (6, -21), hence (106, -21).
    const std::vector<Step> steps = {
        {"as built", [] {}, {122, 12}},
        {"the parent moves", [&] { parent->setPosition(20, 5); }, {142, 12}},
        {"the grandparent scales", [&] { grand->setScale(1.f); }, {121, 6}},
        {"the grandparent turns a quarter clockwise", [&] { grand->setRotation(90); }, {106, -21}},
        {"the grandparent is shown again after hiding", [&] {
             grand->setRotation(0);
             grand->setVisible(false);
             grand->setVisible(true);
         }, {121, 6}},
        {"the child moves to another parent", [&] {
             keep->retain();
             keep->removeFromParent();
             other->addChild(keep);
             keep->release();
         }, {-49, -49}},
        {"the new parent's anchor moves its frame", [&] {
             // Half of the new size of 10 is 5, so the frame's corner moves from (-50, -50) to
             // (-55, -55) and the child from (-49, -49) to (-54, -54).
             other->setContentSize(Size(10, 10));
             other->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
         }, {-54, -54}},
        {"the child is detached", [&] { keep->retain(); keep->removeFromParent(); }, {1, 1}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        (void)child->convertToWorldSpace(Vec2::ZERO); // fills the cache before the change
        step.change();
        const Vec2 world = child->convertToWorldSpace(Vec2::ZERO);
        EXPECT_NEAR(world.x, step.childOrigin.x, 1e-4f);
        EXPECT_NEAR(world.y, step.childOrigin.y, 1e-4f);
        // Converts the other way as well, so an inverse kept from before the change would be
        // noticed.
        const Vec2 back = child->convertToNodeSpace(step.childOrigin);
        EXPECT_NEAR(back.x, 0.f, 1e-4f);
        EXPECT_NEAR(back.y, 0.f, 1e-4f);
    }
    // Gives back the reference taken in the last step, where the child was left without a parent.
    child->release();

    // A parent freed under a cached child leaves it at the root.
    Node* orphan = Node::create();
    orphan->retain();
    Node* holder = Node::create();
    holder->retain();
    director->stepFrame(0.f); // the pool lets go: the test holds the only reference
    holder->setPosition(30, 30);
    holder->addChild(orphan);
    EXPECT_NEAR(orphan->convertToWorldSpace(Vec2::ZERO).x, 30.f, 1e-4f);
    // Frees the holder while the orphan lives on through the test's own reference. Its world x
    // must fall from 30 to its own 0, which shows that neither the cached value nor the freed
    // parent is still used.
    holder->release();
    EXPECT_NEAR(orphan->convertToWorldSpace(Vec2::ZERO).x, 0.f, 1e-4f);
    orphan->release();
}

TEST_F(NodeTest, HeadlessVisitHandsDrawTheModelViewTransform)
{
    // The point (1, 1) doubles to (2, 2), moves by (5, 6) to (7, 8) and by the parent's (30, 40)
    // to (37, 48).
    LoggingNode* parent = LoggingNode::create("p", &log);
    parent->setPosition(30, 40);
    LoggingNode* child = LoggingNode::create("c", &log);
    child->setPosition(5, 6);
    child->setScale(2.f);
    parent->addChild(child);
    scene->addChild(parent);
    director->stepFrame(0.016f);
    Vec2 p = child->lastDrawTransform.transformPoint(Vec2(1, 1));
    EXPECT_FLOAT_EQ(p.x, 37.f);
    EXPECT_FLOAT_EQ(p.y, 48.f);
    // Element 12 is the x translation. A matrix left on the stack by the parent or the child would
    // show 30 or 35 here.
    EXPECT_EQ(director->getMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW).m[12], 0.f)
        << "stack left balanced";
}

// ---- Cascading appearance ---------------------------------------------------

TEST_F(NodeTest, CascadeOpacityAndColour)
{
    struct Case
    {
        const char* name;
        bool parentCascades;
        bool childCascades;
        uint8_t expectedChild, expectedGrandchild;
    };
    // Each cascading step multiplies the two opacities and divides by 255. 128 under 128 gives 64,
    // and 128 under 64 gives 32. A node whose parent does not cascade shows its own 128.
    const Case cases[] = {
        {"no cascade", false, false, 128, 128},
        {"parent cascades", true, false, 64, 128},
        {"chain cascades", true, true, 64, 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* parent = Node::create();
        Node* child = Node::create();
        Node* grandchild = Node::create();
        parent->addChild(child);
        child->addChild(grandchild);
        parent->setCascadeOpacityEnabled(c.parentCascades);
        child->setCascadeOpacityEnabled(c.childCascades);
        // Opacity is set from the bottom up, so the last call, on the parent, has to pass its
        // value down through nodes that already have theirs.
        grandchild->setOpacity(128);
        child->setOpacity(128);
        parent->setOpacity(128);
        EXPECT_EQ(parent->getDisplayedOpacity(), 128);
        EXPECT_EQ(child->getDisplayedOpacity(), c.expectedChild);
        EXPECT_EQ(grandchild->getDisplayedOpacity(), c.expectedGrandchild);
        // The cascade changes only what is displayed; the opacity set on the node itself stays.
        EXPECT_EQ(child->getOpacity(), 128);
    }

    Node* parent = Node::create();
    parent->setCascadeColorEnabled(true);
    // The colour is set before the child is added, so the child can only pick it up on joining the
    // parent. Each channel is multiplied and divided by 255: 128 by 255 gives 128, 255 by 128
    // gives 128, and 255 by 0 gives 0.
    parent->setColor(Color3B(255, 128, 0));
    Node* child = Node::create();
    child->setColor(Color3B(128, 255, 255));
    parent->addChild(child);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 128, 0)) << "a new child takes the cascade";
    EXPECT_EQ(child->getColor(), Color3B(128, 255, 255));
    parent->setCascadeColorEnabled(false);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 255, 255)) << "turning cascade off restores children";
}

} // namespace

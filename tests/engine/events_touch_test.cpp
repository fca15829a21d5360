// Touch dispatch to one-by-one listeners on nodes, and touch input from the view.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "2d/Node.h"
#include "2d/Scene.h"
#include "base/Director.h"
#include "base/EventCustom.h"
#include "base/EventDispatcher.h"
#include "base/EventListenerCustom.h"
#include "base/EventListenerTouch.h"
#include "base/EventTouch.h"
#include "base/Log.h"
#include "base/Touch.h"
#include "platform/GLView.h"

using namespace fenmo2d;

namespace {

using Code = EventTouch::EventCode;

// A running scene and helpers that record which node's listener saw what.
class TouchTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Logging goes quiet before the director is first touched, so engine start-up stays out of
        // the test output; TearDown turns it back on as its last step.
        setLogQuiet(true);
        _director = Director::getInstance();
        _scene = Scene::create();
        _director->runWithScene(_scene);
        // Listeners on nodes outside a running scene are paused, so the fixture needs a scene that
        // has really been entered. If runWithScene only queued it, one frame of 1/60 s brings it
        // in.
        if (!_scene->isRunning()) _director->stepFrame(1.f / 60.f);
        ASSERT_TRUE(_scene->isRunning());
        _dispatcher = _director->getEventDispatcher();
        ASSERT_NE(_dispatcher, nullptr);
    }
    void TearDown() override
    {
        // Drops the reference that came with the new in touch(); nothing else in the fixture gives
        // it back.
        for (Touch* t : _touches)
            t->release();
        Director::destroyInstance();
        // Objects made by create() may still sit in the autorelease pool after the director is
        // gone. Emptying it here keeps them from living on into the next test.
        AutoreleasePool::getInstance()->clear();
        setLogQuiet(false);
    }

    // The returned pointer is borrowed: the parent holds the node, so a test that takes it out of
    // the tree and goes on using it has to retain it first.
    Node* addNode(Node* parent, const std::string& name, int z)
    {
        Node* n = Node::create();
        n->setName(name);
        parent->addChild(n, z);
        return n;
    }

    // A one-by-one listener on `node`; began claims when `claims` says so.
    EventListenerTouchOneByOne* listenTouches(
        Node* node, bool swallow, std::function<bool(Touch*)> claims = [](Touch*) { return true; })
    {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // Writes entries of the form name:phase:id, for example "top:began:0", and checks that the
        // event names this node as its current target. It captures the raw node pointer and the
        // fixture, so both must be alive when the listener fires.
        auto note = [this, node](const char* phase, Touch* t, Event* e) {
            _log.push_back(node->getName() + ":" + phase + ":" + std::to_string(t->getID()));
            EXPECT_EQ(e->getCurrentTarget(), node);
        };
        // The entry is written before the claim is decided. A declined touch therefore still shows
        // up as a began, and a predicate that frees the node does so after the node's name has
        // been read.
        l->onTouchBegan = [note, claims](Touch* t, Event* e) {
            note("began", t, e);
            return claims(t);
        };
        l->onTouchMoved = [note](Touch* t, Event* e) { note("moved", t, e); };
        l->onTouchEnded = [note](Touch* t, Event* e) { note("ended", t, e); };
        l->onTouchCancelled = [note](Touch* t, Event* e) { note("cancelled", t, e); };
        _dispatcher->addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }

    // Hands out one Touch object per id for the length of a test, so a began and its later moves
    // carry the same object. The position is set once, at 10,10, because these listeners claim by
    // predicate and not by where the finger is.
    Touch* touch(int id)
    {
        for (Touch* t : _touches)
            if (t->getID() == id) return t;
        auto* t = new Touch();
        t->setTouchInfo(id, 10.f, 10.f);
        _touches.push_back(t);
        return t;
    }
    // Sends one event that carries all the given fingers in the order listed. Dispatch is
    // synchronous, so the log is complete when this returns and the event can live on the stack.
    void send(Code code, std::vector<int> ids)
    {
        EventTouch event;
        event.setEventCode(code);
        std::vector<Touch*> touches;
        for (int id : ids)
            touches.push_back(touch(id));
        event.setTouches(touches);
        _dispatcher->dispatchEvent(&event);
    }
    // One finger: began, moved, ended.
    void tap(int id = 0)
    {
        send(Code::BEGAN, {id});
        send(Code::MOVED, {id});
        send(Code::ENDED, {id});
    }
    // Returns the entries joined by spaces and empties the log, so an expectation covers just what
    // happened since the previous call.
    std::string calls()
    {
        std::string s;
        for (const auto& c : _log)
            s += (s.empty() ? "" : " ") + c;
        _log.clear();
        return s;
    }

    Director* _director = nullptr;
    Scene* _scene = nullptr;
    EventDispatcher* _dispatcher = nullptr;
    // Owned by the fixture, one reference per touch, from the first use of an id until TearDown.
    std::vector<Touch*> _touches;
    std::vector<std::string> _log;
};

// Runs a whole tap against three nodes stacked by z order. A touch travels from the top down;
// claiming it earns the later phases, and claiming with swallow on also ends the journey. In the
// second case the top declines finger 0, the middle claims and swallows it, and so the bottom is
// not even offered the began.
TEST_F(TouchTest, ClaimAndSwallowOverThreeStackedNodes)
{
    struct Layer3
    {
        // The answer the node's onTouchBegan gives.
        bool claims;
        // Matters when the node claims too: in the "unclaimed touch passes down" case the top has
        // swallow on but declines, and the touch still reaches the middle.
        bool swallows;
    };
    struct Case
    {
        const char* what;
        Layer3 top, middle, bottom;
        const char* expected;
    };
    const Case cases[] = {
        {"top claims and swallows",
         {true, true},
         {true, true},
         {true, true},
         "top:began:0 top:moved:0 top:ended:0"},
        {"unclaimed touch passes down",
         {false, true},
         {true, true},
         {true, true},
         "top:began:0 middle:began:0 middle:moved:0 middle:ended:0"},
        {"nobody claims",
         {false, true},
         {false, true},
         {false, false},
         "top:began:0 middle:began:0 bottom:began:0"},
        {"swallow off lets lower nodes claim too",
         {true, false},
         {true, false},
         {true, true},
         "top:began:0 middle:began:0 bottom:began:0 top:moved:0 middle:moved:0 bottom:moved:0 "
         "top:ended:0 middle:ended:0 bottom:ended:0"},
        {"only claimers get moves",
         {true, false},
         {false, false},
         {true, false},
         "top:began:0 middle:began:0 bottom:began:0 top:moved:0 bottom:moved:0 top:ended:0 bottom:ended:0"},
    };
    for (const Case& c : cases) {
        // Taking out the previous case's nodes takes their listeners along; otherwise they would
        // add entries to this case's log.
        _scene->removeAllChildren();
        // Added out of z order: the tree order decides, not arrival or registration.
        Node* middle = addNode(_scene, "middle", 1);
        Node* top = addNode(_scene, "top", 2);
        Node* bottom = addNode(_scene, "bottom", 0);
        // The predicates hold the case by reference, which works because they run inside tap(),
        // within the same turn of the loop.
        listenTouches(bottom, c.bottom.swallows, [&](Touch*) { return c.bottom.claims; });
        listenTouches(top, c.top.swallows, [&](Touch*) { return c.top.claims; });
        listenTouches(middle, c.middle.swallows, [&](Touch*) { return c.middle.claims; });
        tap();
        EXPECT_EQ(calls(), c.expected) << c.what;
    }
}

// Scene graph listeners run in the reverse of drawing order, so what is drawn last hears the event
// first. Fixed priorities frame them: negative ones run before the whole scene graph group and
// positive ones after it.
TEST_F(TouchTest, SceneGraphOrderFollowsDrawingOrderBetweenFixedPriorities)
{
    // Drawn: back, p's z<0 child, p, p's z>0 child, s (same z as p, later arrival).
    Node* back = addNode(_scene, "back", -1);
    Node* p = addNode(_scene, "p", 0);
    Node* pNeg = addNode(p, "pNeg", -1);
    Node* pPos = addNode(p, "pPos", 1);
    Node* s = addNode(_scene, "s", 0);
    std::string order;
    // Registered in a mixed order on purpose, so a dispatcher that simply kept registration order
    // would fail the comparison.
    for (Node* n : {pNeg, s, back, pPos, p}) {
        auto* l = EventListenerCustom::create("e", [&order, n](EventCustom* e) {
            EXPECT_EQ(e->getCurrentTarget(), n);
            order += n->getName() + " ";
        });
        _dispatcher->addEventListenerWithSceneGraphPriority(l, n);
    }
    _dispatcher->addEventListenerWithFixedPriority(
        EventListenerCustom::create("e",
                                    [&order](EventCustom* e) {
                                        // A fixed priority listener belongs to no node, so the
                                        // event has no current target while it runs.
                                        EXPECT_EQ(e->getCurrentTarget(), nullptr);
                                        order += "after ";
                                    }),
        1);
    _dispatcher->addEventListenerWithFixedPriority(
        EventListenerCustom::create("e", [&order](EventCustom*) { order += "before "; }), -1);

    _dispatcher->dispatchCustomEvent("e");
    // Drawing goes back, pNeg, p, pPos, s. Read backwards that is s, pPos, p, pNeg, back, with the
    // priority -1 listener in front and the priority 1 listener at the end.
    EXPECT_EQ(order, "before s pPos p pNeg back after ");

    // A z change applies at the next dispatch.
    order.clear();
    // At z -5, s is drawn even before back at z -1, so it moves from first to last among the scene
    // graph listeners. No listener is registered again, so the dispatcher has to notice the new
    // order by itself.
    _scene->reorderChild(s, -5);
    _dispatcher->dispatchCustomEvent("e");
    EXPECT_EQ(order, "before pPos p pNeg back s after ");
}

// A claim belongs to a pair of listener and finger, not to the listener or the event as a whole.
// Two fingers in one event can thus end up with different nodes.
TEST_F(TouchTest, SimultaneousTouchesAreOfferedAndTrackedSeparately)
{
    Node* top = addNode(_scene, "top", 1);
    Node* bottom = addNode(_scene, "bottom", 0);
    // Top takes only finger 0; finger 1 goes on to the bottom node.
    listenTouches(top, true, [](Touch* t) { return t->getID() == 0; });
    listenTouches(bottom, true);

    send(Code::BEGAN, {0, 1});
    // Finger 0 finishes its walk before finger 1 starts. The top is offered finger 1 as well, and
    // its refusal is what lets the bottom have it.
    EXPECT_EQ(calls(), "top:began:0 top:began:1 bottom:began:1");
    send(Code::MOVED, {0, 1});
    EXPECT_EQ(calls(), "top:moved:0 bottom:moved:1");
    send(Code::ENDED, {0});
    send(Code::MOVED, {0, 1});
    // The second event still carries finger 0, but its claim went with the end, so the move of
    // finger 1 is the one entry it adds.
    EXPECT_EQ(calls(), "top:ended:0 bottom:moved:1");
    send(Code::CANCELLED, {1});
    send(Code::MOVED, {1});
    // A cancel drops the claim just as an end does, which is why the move after it adds nothing.
    EXPECT_EQ(calls(), "bottom:cancelled:1");

    // One listener holding two fingers gets each one on its own.
    _scene->removeAllChildren();
    Node* pinch = addNode(_scene, "pinch", 0);
    listenTouches(pinch, true);
    send(Code::BEGAN, {3});
    send(Code::BEGAN, {4});
    // Both fingers arrive in one event, yet the listener is called once per finger, in the order
    // of the touch list.
    send(Code::MOVED, {3, 4});
    send(Code::ENDED, {3, 4});
    EXPECT_EQ(calls(), "pinch:began:3 pinch:began:4 pinch:moved:3 pinch:moved:4 pinch:ended:3 pinch:ended:4");
}

// One-by-one listeners are served first, and what they swallow is taken out of the list that the
// all-at-once listeners receive in a single call.
TEST_F(TouchTest, AllAtOnceListenersGetTheTouchesNotSwallowed)
{
    Node* top = addNode(_scene, "top", 1);
    Node* bottom = addNode(_scene, "bottom", 0);
    listenTouches(top, true, [](Touch* t) { return t->getID() == 0; });
    auto* all = EventListenerTouchAllAtOnce::create();
    // Joins the ids without a separator, so "12" stands for fingers 1 and 2 in the same call, not
    // for a finger twelve.
    auto note = [this](const char* phase, const std::vector<Touch*>& touches) {
        std::string ids;
        for (Touch* t : touches)
            ids += std::to_string(t->getID());
        _log.push_back(std::string("all:") + phase + ":" + ids);
    };
    all->onTouchesBegan = [note](const std::vector<Touch*>& t, Event*) { note("began", t); };
    all->onTouchesEnded = [note](const std::vector<Touch*>& t, Event*) { note("ended", t); };
    _dispatcher->addEventListenerWithSceneGraphPriority(all, bottom);

    send(Code::BEGAN, {0, 1, 2});
    EXPECT_EQ(calls(), "top:began:0 top:began:1 top:began:2 all:began:12");
    send(Code::MOVED, {0, 1});
    // Finger 1 is left over for the all-at-once listener, but that one has no moved callback set,
    // so the dispatcher has to pass over it and just the claimed finger 0 shows.
    EXPECT_EQ(calls(), "top:moved:0");
    send(Code::ENDED, {0, 1, 2});
    EXPECT_EQ(calls(), "top:ended:0 all:ended:12");
}

// The swallow flag has to be read when a touch is dispatched; a dispatcher that noted it at
// registration would fail here. Each began uses a new finger id, so no earlier claim gets in the
// way.
TEST_F(TouchTest, SwallowFlagChangedAfterRegistrationAppliesToTheNextTouch)
{
    Node* top = addNode(_scene, "top", 1);
    Node* bottom = addNode(_scene, "bottom", 0);
    EventListenerTouchOneByOne* topListener = listenTouches(top, true);
    listenTouches(bottom, true);

    send(Code::BEGAN, {0});
    EXPECT_EQ(calls(), "top:began:0");
    topListener->setSwallowTouches(false);
    EXPECT_FALSE(topListener->isSwallowTouches());
    send(Code::BEGAN, {1});
    EXPECT_EQ(calls(), "top:began:1 bottom:began:1");
    topListener->setSwallowTouches(true);
    send(Code::BEGAN, {2});
    EXPECT_EQ(calls(), "top:began:2");
}

// A claimer above may swallow a touch after others below claimed it too; those
// below must still hear that the touch is over, so no later touch with the
// same id finds a claim left behind.
TEST_F(TouchTest, ClaimersBelowASwallowHearACancelAndKeepNoStaleClaim)
{
    struct Case
    {
        const char* what;
        // Empty when swallowing stays off for the whole case.
        std::optional<Code> swallowFrom; // the top turns swallowing on before this phase
        bool stopAtEnd;                  // the top stops the end's propagation
        Code last;
        const char* expected;
    };
    // In the first case both nodes claim finger 0, then the top starts to swallow before the move.
    // The bottom hears neither the move nor the end, and its cancel comes when the touch ends, not
    // at the moment the move was swallowed.
    const Case cases[] = {
        {"swallowed from the move on", Code::MOVED, false, Code::ENDED,
         "top:began:0 bottom:began:0 top:moved:0 top:ended:0 bottom:cancelled:0"},
        {"swallowed at the end", Code::ENDED, false, Code::ENDED,
         "top:began:0 bottom:began:0 top:moved:0 bottom:moved:0 top:ended:0 bottom:cancelled:0"},
        {"swallowed cancel", Code::MOVED, false, Code::CANCELLED,
         "top:began:0 bottom:began:0 top:moved:0 top:cancelled:0 bottom:cancelled:0"},
        {"propagation stopped at the end", std::nullopt, true, Code::ENDED,
         "top:began:0 bottom:began:0 top:moved:0 bottom:moved:0 top:ended:0 bottom:cancelled:0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        _scene->removeAllChildren();
        Node* top = addNode(_scene, "top", 1);
        Node* bottom = addNode(_scene, "bottom", 0);
        EventListenerTouchOneByOne* topListener = listenTouches(top, false);
        EventListenerTouchOneByOne* bottomListener = listenTouches(bottom, true);
        if (c.stopAtEnd) {
            // The recording callback is copied out before the member is replaced. The wrapper
            // calls the copy, so the log entry is kept and the wrapper does not call itself.
            auto ended = topListener->onTouchEnded;
            topListener->onTouchEnded = [ended](Touch* t, Event* e) {
                ended(t, e);
                // Hides the end from the bottom without swallowing, a second way for a claimer to
                // miss the last phase.
                e->stopPropagation();
            };
        }
        auto cancelled = bottomListener->onTouchCancelled;
        bottomListener->onTouchCancelled = [cancelled](Touch* t, Event* e) {
            // The cancel is an event of its own, not the end that was hidden.
            EXPECT_EQ(static_cast<EventTouch*>(e)->getEventCode(), Code::CANCELLED);
            cancelled(t, e);
        };
        for (Code phase : {Code::BEGAN, Code::MOVED, c.last}) {
            // An empty optional compares unequal to every phase, so the propagation case never
            // turns swallowing on.
            if (c.swallowFrom == phase) topListener->setSwallowTouches(true);
            send(phase, {0});
        }
        EXPECT_EQ(calls(), c.expected);

        // Nobody keeps a claim on finger 0: a move and an end it did not begin reach no one.
        send(Code::MOVED, {0});
        send(Code::ENDED, {0});
        EXPECT_EQ(calls(), "");
    }
}

// A paused listener is not called, but the claims it holds must still be dropped when their touch
// ends. If one were kept, a later finger with the same id would reach the node without having
// begun there.
TEST_F(TouchTest, PausedClaimerLosesItsClaimWhenTheTouchEnds)
{
    Node* node = addNode(_scene, "n", 0);
    // Keeps the node alive between its removal from the scene and its return; the matching release
    // follows once the scene holds it again.
    node->retain();
    listenTouches(node, true);
    send(Code::BEGAN, {0});
    // Taken out of the scene mid-touch (paused, not cleaned up), then put back.
    node->removeFromParentAndCleanup(false);
    // The listener is paused at this point, so the end is not logged, yet it has to clear the
    // claim on finger 0.
    send(Code::ENDED, {0});
    _scene->addChild(node);
    node->release();
    EXPECT_EQ(calls(), "n:began:0");
    // The next finger 0 must begin before the node hears anything of it.
    send(Code::MOVED, {0});
    EXPECT_EQ(calls(), "");
    tap();
    EXPECT_EQ(calls(), "n:began:0 n:moved:0 n:ended:0");
}

// A listener's paused state follows its node: registered on a node outside the running scene it
// starts paused, entering the scene resumes it, and leaving without cleanup pauses it again while
// it stays registered.
TEST_F(TouchTest, ListenersOfNodesNotRunningArePaused)
{
    Node* detached = Node::create();
    detached->setName("n");
    // The test takes the node in and out of the scene several times, so it holds a reference of
    // its own until the last line.
    detached->retain();
    EventListenerTouchOneByOne* l = listenTouches(detached, true);
    EXPECT_TRUE(l->isPaused());
    tap();
    EXPECT_EQ(calls(), "");

    _scene->addChild(detached);
    tap();
    EXPECT_EQ(calls(), "n:began:0 n:moved:0 n:ended:0");

    detached->removeFromParentAndCleanup(false);
    tap();
    EXPECT_EQ(calls(), "");

    // A child of a listener's node entering and leaving does not pause its parent.
    _scene->addChild(detached);
    Node* child = addNode(detached, "child", 0);
    child->removeFromParent();
    tap();
    EXPECT_EQ(calls(), "n:began:0 n:moved:0 n:ended:0");
    detached->release();
}

TEST_F(TouchTest, ListenersGoWithTheirNode)
{
    Node* top = addNode(_scene, "top", 2);
    Node* middle = addNode(_scene, "middle", 1);
    Node* bottom = addNode(_scene, "bottom", 0);
    // The top node removes itself (and so is freed) inside its own began; the
    // middle one removes the bottom one, which must not be offered the touch.
    listenTouches(top, false, [top](Touch*) {
        // With the pool emptied below, this frees the node and its listener while that listener's
        // callback is still on the stack. Nothing after this line may use top.
        top->removeFromParent();
        return false;
    });
    bool bottomRemoved = false;
    listenTouches(middle, false, [bottom, &bottomRemoved](Touch*) {
        // The second began runs this predicate again, when bottom already points to a freed node;
        // the flag keeps it from being used twice.
        if (!bottomRemoved) bottom->removeFromParent();
        bottomRemoved = true;
        return false;
    });
    listenTouches(bottom, false);
    AutoreleasePool::getInstance()->clear(); // the scene is now the nodes' only owner

    send(Code::BEGAN, {0});
    EXPECT_EQ(calls(), "top:began:0 middle:began:0");
    send(Code::BEGAN, {1});
    // The top and bottom listeners went with their nodes during the first began, so finger 1 meets
    // the middle one alone.
    EXPECT_EQ(calls(), "middle:began:1");
}

TEST_F(TouchTest, WithoutAViewPixelsArePointsWithYFlipped)
{
    const float h = _director->getVisibleSize().height;
    Touch t;
    // The first call for a touch fixes its start point, and each later one moves the current point
    // to the previous one. After three calls the start is 10,30, the previous point 15,20 and the
    // current one 16,22.
    t.setTouchInfo(4, 10.f, 30.f);
    t.setTouchInfo(4, 15.f, 20.f);
    t.setTouchInfo(4, 16.f, 22.f);
    EXPECT_EQ(t.getID(), 4);
    EXPECT_EQ(t.getLocationInView(), Vec2(16.f, 22.f));
    EXPECT_EQ(t.getLocation(), Vec2(16.f, h - 22.f));
    EXPECT_EQ(t.getPreviousLocation(), Vec2(15.f, h - 20.f));
    EXPECT_EQ(t.getStartLocation(), Vec2(10.f, h - 30.f));
    // The finger went down the screen from y 20 to y 22. With y flipped to grow upwards, that is a
    // delta of -2.
    EXPECT_EQ(t.getDelta(), Vec2(1.f, -2.f));
}

// Frame pixels (origin top left) through the view's design resolution to a node.
class ViewTouchTest : public TouchTest
{
  protected:
    // Each test lifts every finger it puts down: the view's finger table is process-wide.
    void useView(const Size& frame, const Size& design, ResolutionPolicy policy)
    {
        _view = GLView::createHeadless("test", frame);
        ASSERT_NE(_view, nullptr);
        _view->setDesignResolutionSize(design.width, design.height, policy);
        _director->setOpenGLView(_view);
    }
    // Drives one finger through whichever view entry point is passed in. The entry points take
    // arrays, so the addresses of the single values serve as arrays of length one.
    void input(void (GLView::*entry)(int, const intptr_t[], const float[], const float[]), intptr_t id,
               float x, float y)
    {
        (_view->*entry)(1, &id, &x, &y);
    }

    // Null until useView() has run, so that has to come before input().
    GLView* _view = nullptr;
};

TEST_F(ViewTouchTest, FramePixelsReachTheNodeInDesignCoordinates)
{
    struct Case
    {
        const char* what;
        Size frame, design;
        ResolutionPolicy policy;
        Vec2 framePoint;
        Vec2 expected;
    };
    // Letterboxed, traced: SHOW_ALL takes the smaller of 960/480 and 800/320, which is 2. The
    // picture is then 640 high with bars of 80 above and below. Frame y 120 less 80, divided by 2,
    // is 20 from the top, or 300 from the bottom, and x is 200/2 = 100.
    const Case cases[] = {
        {"same size", {480, 320}, {480, 320}, ResolutionPolicy::EXACT_FIT, {100, 20}, {100, 300}},
        {"frame twice the design", {960, 640}, {480, 320}, ResolutionPolicy::SHOW_ALL, {200, 40}, {100, 300}},
        {"letterboxed", {960, 800}, {480, 320}, ResolutionPolicy::SHOW_ALL, {200, 120}, {100, 300}},
        {"stretched", {960, 320}, {480, 320}, ResolutionPolicy::EXACT_FIT, {200, 20}, {100, 300}},
    };
    for (const Case& c : cases) {
        useView(c.frame, c.design, c.policy);
        Node* target = addNode(_scene, "target", 0);
        // Collects three values per case: the location at the began, the step of the move, and the
        // start location at the end.
        std::vector<Vec2> seen;
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [&seen](Touch* t, Event*) {
            seen.push_back(t->getLocation());
            return true;
        };
        l->onTouchMoved = [&seen](Touch* t, Event*) {
            seen.push_back(t->getLocation() - t->getPreviousLocation());
        };
        l->onTouchEnded = [&seen](Touch* t, Event*) { seen.push_back(t->getStartLocation()); };
        _dispatcher->addEventListenerWithSceneGraphPriority(l, target);

        // Move right by 2 design points, then lift.
        const float sx = c.frame.width / c.design.width;
        input(&GLView::handleTouchesBegin, 7, c.framePoint.x, c.framePoint.y);
        input(&GLView::handleTouchesMove, 7, c.framePoint.x + 2 * sx, c.framePoint.y);
        input(&GLView::handleTouchesEnd, 7, c.framePoint.x + 2 * sx, c.framePoint.y);
        // An assert rather than an expect, since the checks below index the three entries.
        ASSERT_EQ(seen.size(), 3u) << c.what;
        EXPECT_TRUE(seen[0].fuzzyEquals(c.expected, 1e-3f)) << c.what << " " << seen[0].x << "," << seen[0].y;
        EXPECT_TRUE(seen[1].fuzzyEquals(Vec2(2, 0), 1e-3f)) << c.what << " " << seen[1].x << "," << seen[1].y;
        EXPECT_TRUE(seen[2].fuzzyEquals(c.expected, 1e-3f)) << c.what;
        // Its listener writes to this turn's seen vector, so the node has to leave before the
        // vector goes out of scope.
        target->removeFromParent();
    }
}

// Platform finger ids can be any number, while listeners see slot ids from 0 to 9. A finger takes
// a free slot when it goes down and gives it back when it lifts.
TEST_F(ViewTouchTest, RawIdsMapToAtMostTenTouches)
{
    useView({480, 320}, {480, 320}, ResolutionPolicy::EXACT_FIT);
    Node* node = addNode(_scene, "n", 0);
    listenTouches(node, true);

    std::vector<intptr_t> ids;
    std::vector<float> xs, ys;
    for (intptr_t i = 0; i < 12; ++i) {
        ids.push_back(1000 + i);
        xs.push_back(1.f);
        ys.push_back(1.f);
    }
    // Raw ids 1000 to 1009 fill slots 0 to 9. The last two fingers find no free slot and are
    // dropped without a began.
    _view->handleTouchesBegin(12, ids.data(), xs.data(), ys.data());
    std::string began = calls();
    EXPECT_EQ(began, "n:began:0 n:began:1 n:began:2 n:began:3 n:began:4 n:began:5 n:began:6 n:began:7 "
                     "n:began:8 n:began:9");

    struct Case
    {
        const char* what;
        void (GLView::*entry)(int, const intptr_t[], const float[], const float[]);
        intptr_t rawId;
        const char* expected;
    };
    // The cases build on one another, so their order matters: lifting 1003 frees slot 3, which
    // finger 2000 then takes, and that makes 1003 an unknown id in the last case.
    const Case cases[] = {
        {"move of an unknown id", &GLView::handleTouchesMove, 5, ""},
        {"move of a known id", &GLView::handleTouchesMove, 1003, "n:moved:3"},
        {"end frees the slot", &GLView::handleTouchesEnd, 1003, "n:ended:3"},
        {"a new finger takes the free slot", &GLView::handleTouchesBegin, 2000, "n:began:3"},
        {"begin of a finger already down cancels it first", &GLView::handleTouchesBegin, 2000,
         "n:cancelled:3 n:began:3"},
        {"end of an unknown id", &GLView::handleTouchesEnd, 1003, ""},
    };
    for (const Case& c : cases) {
        input(c.entry, c.rawId, 1.f, 1.f);
        EXPECT_EQ(calls(), c.expected) << c.what;
    }
    _view->handleTouchesEnd(12, ids.data(), xs.data(), ys.data());
    // A count of 3 with no arrays behind it: the view has to turn this down before reading any
    // element.
    _view->handleTouchesBegin(3, nullptr, nullptr, nullptr);
    // Finger 2000 is not in ids, so it needs its own lift to leave the shared finger table empty
    // for the next test.
    input(&GLView::handleTouchesEnd, 2000, 1.f, 1.f);
    calls();
}

} // namespace

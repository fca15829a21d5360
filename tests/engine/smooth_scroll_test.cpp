// The smooth scroll view driven by injected touches on the stepped clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "2d/Layer.h"
#include "base/EventDispatcher.h"
#include "base/EventListenerTouch.h"
#include "smooth_test_support.h"

using namespace fenmo2d;
using namespace smooth_test;
using Direction = ScrollViewSmooth::Direction;

namespace {

// Opens the internal state the numbers are checked against.
class ProbeScrollView : public ScrollViewSmooth
{
  public:
    // Two-step creation: null comes back when either the allocation or initWithViewSize() fails,
    // and deleting a null pointer is harmless. The result is autoreleased, so the caller must add
    // it to a parent to keep it.
    static ProbeScrollView* create(const Size& size)
    {
        auto* view = new (std::nothrow) ProbeScrollView();
        if (view && view->initWithViewSize(size, nullptr)) {
            view->autorelease();
            return view;
        }
        delete view;
        return nullptr;
    }
    Vec2 velocity() const { return releaseVelocity(); }
    // Length of the glide in seconds.
    float autoScrollTotalTime() const { return _glide.duration; }
    // The distance the glide will cover from the release point, not the offset it ends at: a
    // release at 1000 points per second gives 700 here, wherever the content stands.
    Vec2 autoScrollTarget() const { return _glide.delta; }
    size_t trackedTouches() const { return _trackedTouches.size(); }
};

// One finger movement: wait `gapMs`, then move by `step` from the last point.
struct Step
{
    int gapMs;
    Vec2 step;
};

// With the 400 x 400 window of makeView() this covers x from 40 to 440 and y from 100 to 500.
constexpr float VIEW_X = 40.f, VIEW_Y = 100.f;
// A point inside the window (design coordinates).
const Vec2 INSIDE(240.f, 300.f);

// Builds a window with known geometry and plays finger movements on it. Every view made by
// makeView() reports to the same recorder, so counts add up within a test; tests either reset them
// or compare with an earlier reading.
class SmoothScrollTest : public SmoothFixture
{
  protected:
    // A 400 x 400 window at (40, 100) onto `content`, offset `offset`.
    ProbeScrollView* makeView(Direction direction, const Size& content, const Vec2& offset)
    {
        ProbeScrollView* view = ProbeScrollView::create(Size(400, 400));
        view->setPosition(VIEW_X, VIEW_Y);
        view->setDirection(direction);
        view->setContentSize(content);
        view->setContentOffset(offset);
        // Set after the offset, so that placing the content is not counted as a scroll.
        view->setDelegate(&_recorder);
        _scene->addChild(view);
        return view;
    }

    // Finger 1 down at `start`, then the steps; returns the last point.
    Vec2 drag(const Vec2& start, const std::vector<Step>& steps)
    {
        Vec2 p = start;
        down(1, p.x, p.y);
        for (const Step& s : steps) {
            // The clock advances before the move, so a gap is the time between the previous sample
            // and this one. A gap of 0 puts both at the same instant.
            advanceMs(s.gapMs);
            p += s.step;
            move(1, p.x, p.y);
        }
        // The finger is still down here. The caller lifts it, at this point or elsewhere, after
        // any further wait it wants to count towards the release.
        return p;
    }

    RecordingScrollDelegate _recorder;
};

// The threshold is 7 * dpi / 160 screen pixels, divided by the view scale to get points: 7 at 160
// dpi, 14 at 320 dpi, 3.5 at view scale 2. Reaching it exactly is enough. It is measured from the
// touch-down point, while the content follows the step from the previous point: after -5 and -10
// the finger is 10 away, which passes, but the content moves by -5 only.
TEST_F(SmoothScrollTest, DragStartsPastTheMoveThreshold)
{
    struct Case
    {
        const char* what;
        int dpi;
        Size frame; // design is 480 x 800
        Direction direction;
        std::vector<Vec2> moves; // relative to the touch-down point
        Vec2 expectedDelta;
        bool moved;
    };
    // The second frame is twice the design size, which gives the view scale of 2.
    const Size one(480, 800), two(960, 1600);
    const Case cases[] = {
        {"6.9 points at 160 dpi stay put", 160, one, Direction::VERTICAL, {{0, -6.9f}}, {0, 0}, false},
        {"7 points at 160 dpi move", 160, one, Direction::VERTICAL, {{0, -7}}, {0, -7}, true},
        {"the first accepted move counts only its own step",
         160,
         one,
         Direction::VERTICAL,
         {{0, -5}, {0, -10}},
         {0, -5},
         true},
        {"later moves follow one to one",
         160,
         one,
         Direction::VERTICAL,
         {{0, -8}, {0, -9}, {0, -30}},
         {0, -30},
         true},
        {"vertical tests only y", 160, one, Direction::VERTICAL, {{30, -3}}, {0, 0}, false},
        {"vertical drops x", 160, one, Direction::VERTICAL, {{30, -8}}, {0, -8}, true},
        {"horizontal tests only x", 160, one, Direction::HORIZONTAL, {{-8, -30}}, {-8, 0}, true},
        {"both tests the length", 160, one, Direction::BOTH, {{-5, -5}}, {-5, -5}, true},
        {"both below the length", 160, one, Direction::BOTH, {{-4, -4}}, {0, 0}, false},
        {"320 dpi: 13 points stay put", 320, one, Direction::VERTICAL, {{0, -13}}, {0, 0}, false},
        {"320 dpi: 14 points move", 320, one, Direction::VERTICAL, {{0, -14}}, {0, -14}, true},
        {"view scale 2: 3.4 points stay put", 160, two, Direction::VERTICAL, {{0, -3.4f}}, {0, 0}, false},
        {"view scale 2: 3.5 points move", 160, two, Direction::VERTICAL, {{0, -3.5f}}, {0, -3.5f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        useView(c.frame, one);
        Device::setDPI(c.dpi);
        // Offsets run from 400 - 2000 = -1600 to 0, so starting halfway keeps both bounds out of
        // these numbers.
        const Vec2 start(-800, -800);
        ProbeScrollView* view = makeView(c.direction, Size(2000, 2000), start);
        down(1, INSIDE.x, INSIDE.y);
        // These points are measured from the touch-down, unlike a Step, which counts from the last
        // point.
        for (const Vec2& m : c.moves)
            move(1, INSIDE.x + m.x, INSIDE.y + m.y);
        const Vec2 delta = view->getContentOffset() - start;
        EXPECT_NEAR(delta.x, c.expectedDelta.x, 1e-3f);
        EXPECT_NEAR(delta.y, c.expectedDelta.y, 1e-3f);
        EXPECT_EQ(view->isTouchMoved(), c.moved);
        const Vec2 last = c.moves.back();
        up(1, INSIDE.x + last.x, INSIDE.y + last.y);
    }
}

// Velocity is the movement after the oldest of the last five samples, divided by the time from
// that sample to the release. Five steps of -10 therefore count as -40. The span is adjusted
// first: 5 ms count as 0.2 s and give -200, 15 ms count as 0.02 s and give -2000, and 0.8 s is cut
// to 0.5 s and gives -80.
TEST_F(SmoothScrollTest, ReleaseVelocityFromTheLastFiveSamples)
{
    struct Case
    {
        const char* what;
        std::vector<Step> steps;
        // Time between the last move and the lift; it belongs to the measured span. In the second
        // case 4 * 3 ms + 3 ms make 15 ms.
        int releaseGapMs;
        float velocityY; // points per second
    };
    const Vec2 d(0, -10);
    const Case cases[] = {
        {"5 ms count as 0.2 s", {{1000, d}, {1, d}, {1, d}, {1, d}, {1, d}}, 1, -40.f / 0.2f},
        {"15 ms count as 0.02 s", {{1000, d}, {3, d}, {3, d}, {3, d}, {3, d}}, 3, -40.f / 0.02f},
        {"0.8 s count as 0.5 s", {{1000, d}, {200, d}, {200, d}, {200, d}, {200, d}}, 0, -40.f / 0.5f},
        {"0.1 s is used as it is", {{1000, d}, {25, d}, {25, d}, {25, d}, {25, d}}, 0, -40.f / 0.1f},
        {"older samples drop out",
         {{100, {0, -300}}, {50, d}, {50, d}, {50, d}, {50, d}, {50, d}},
         50,
         -40.f / 0.25f},
        {"no time passed: no velocity", {{0, {0, -30}}}, 0, 0.f},
        {"a tap: no velocity", {}, 120, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        useView(Size(480, 800), Size(480, 800));
        // Long content with the start in the middle, so that even the fastest case, a throw of
        // 1400 points, stays clear of the bounds at -9600 and 0.
        ProbeScrollView* view = makeView(Direction::VERTICAL, Size(400, 10000), Vec2(0, -5000));
        const Vec2 last = drag(INSIDE, c.steps);
        advanceMs(c.releaseGapMs);
        up(1, last.x, last.y);
        const Vec2 released = view->getContentOffset();

        EXPECT_NEAR(view->velocity().x, 0.f, 1e-3f);
        // The relative tolerance vanishes for an expected velocity of zero, so a fixed part is
        // added.
        EXPECT_NEAR(view->velocity().y, c.velocityY, std::fabs(c.velocityY) * 1e-4f + 1e-3f);
        EXPECT_EQ(view->isAutoScrolling(), c.velocityY != 0.f);
        // Without velocity no glide starts, and there is no duration or distance to check.
        if (c.velocityY == 0.f) continue;
        // The duration is the fourth root of |v| / 5: a velocity of -400 gives 80, and its fourth
        // root is about 2.99 s.
        EXPECT_NEAR(view->autoScrollTotalTime(), std::sqrt(std::sqrt(std::fabs(c.velocityY) / 5.f)), 1e-3f);
        runAutoScroll(view);
        // The glide covers 0.7 times the velocity: -400 points per second throw the content by
        // -280 points.
        EXPECT_NEAR(view->getContentOffset().y - released.y, 0.7f * c.velocityY,
                    std::max(0.01f, std::fabs(c.velocityY) * 1e-4f));
    }
}

// 1000 points per second to the right: 700 points over sqrt(sqrt(200)) s on a quintic ease-out.
TEST_F(SmoothScrollTest, HorizontalFlingEasesSevenHundredPoints)
{
    ProbeScrollView* view = makeView(Direction::HORIZONTAL, Size(4000, 400), Vec2(-2000, 0));
    const Vec2 d(25, 0);
    // Five steps of 25 drag the content by 125. The last four of them, 100 points in 0.1 s, make
    // the 1000 points per second.
    const Vec2 last = drag(INSIDE, {{1000, d}, {25, d}, {25, d}, {25, d}, {25, d}});
    up(1, last.x, last.y);
    const Vec2 start = view->getContentOffset();
    EXPECT_NEAR(start.x, -2000.f + 125.f, 1e-3f);

    EXPECT_NEAR(view->velocity().x, 1000.f, 0.01f);
    EXPECT_NEAR(view->autoScrollTarget().x, 700.f, 0.01f);
    EXPECT_EQ(view->autoScrollTarget().y, 0.f);
    const float total = std::sqrt(std::sqrt(200.f));
    EXPECT_NEAR(view->autoScrollTotalTime(), 3.7606f, 1e-4f);

    // Sixty frames are one second of the stepped clock, hence the progress 1 / total below. That
    // is about 0.266, which eases to 1 - 0.734^5 = 0.787, or some 551 of the 700 points.
    frames(60);
    const float p = 1.f / total;
    const float eased = 1.f + std::pow(p - 1.f, 5.f);
    EXPECT_NEAR(view->getContentOffset().x - start.x, 700.f * eased, 0.5f);
    EXPECT_EQ(view->getContentOffset().y, 0.f);

    const int n = runAutoScroll(view);
    EXPECT_NEAR(view->getContentOffset().x - start.x, 700.f, 1e-2f);
    EXPECT_EQ(view->getContentOffset().y, 0.f);
    // It snaps to the end once the ease is within float epsilon of 1, a little before the total time.
    EXPECT_LT((60 + n) * FRAME_DT, total);
    // The remaining part of the ease is (1 - p)^5. It drops below float epsilon, about 1.2e-7,
    // near p = 0.96, which lies between these two limits.
    EXPECT_GT((60 + n) * FRAME_DT, 0.9f * total);
}

TEST_F(SmoothScrollTest, VerticalViewIgnoresHorizontalMovement)
{
    // The content is wider than the window, so x has room to move: it stays at 0 because of the
    // direction, not because of a bound.
    ProbeScrollView* view = makeView(Direction::VERTICAL, Size(2000, 4000), Vec2(0, -2000));
    const Vec2 d(30, -30);
    const Vec2 last = drag(INSIDE, {{1000, d}, {25, d}, {25, d}, {25, d}, {25, d}});
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -2150));
    up(1, last.x, last.y);
    EXPECT_EQ(view->autoScrollTarget().x, 0.f);
    runAutoScroll(view);
    EXPECT_EQ(view->getContentOffset().x, 0.f);
    // The last four steps give -120 points in 0.1 s, so -1200 points per second; the throw of -840
    // ends at -2990, still above the lower bound of -3600.
    EXPECT_NEAR(view->getContentOffset().y, -2150.f - 0.7f * 1200.f, 0.2f);
}

// The lower bound slows a drag only once the content is already past it. From -1600 the first step
// of -20 counts in full and the next two count half: -1620, -1630, -1640. The upper side has
// neither the slowing nor the way back, so 60 stays 60. With bounce off neither side can be
// passed.
TEST_F(SmoothScrollTest, BoundsAndBounceBack)
{
    struct Case
    {
        const char* what;
        bool bounceable;
        float startY;
        std::vector<float> moves; // y steps
        float afterDragY;
        float finalY;
    };
    // Content 400 x 2000 in a 400 high window: offsets from -1600 to 0.
    const Case cases[] = {
        {"below the lower bound: half speed, back within 1 s", true, -1600, {-20, -20, -20}, -1640, -1600},
        {"above the upper bound: one to one, stays there", true, 0, {20, 20, 20}, 60, 60},
        {"bounce off: clamped at the lower bound", false, -1600, {-20, -20}, -1600, -1600},
        {"bounce off: clamped at the upper bound", false, 0, {20, 20}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        useView(Size(480, 800), Size(480, 800));
        ProbeScrollView* view = makeView(Direction::VERTICAL, Size(400, 2000), Vec2(0, c.startY));
        view->setBounceable(c.bounceable);
        std::vector<Step> steps;
        for (float y : c.moves)
            steps.push_back({1000, Vec2(0, y)});
        // Still moves at the end leave no velocity behind.
        for (int i = 0; i < 4; ++i)
            steps.push_back({1000, Vec2::ZERO});
        // Four still moves are enough: the velocity uses the steps after the oldest of the last
        // five samples, and here those are all zero. What runs after the lift is then the bounce
        // alone.
        const Vec2 last = drag(INSIDE, steps);
        EXPECT_NEAR(view->getContentOffset().y, c.afterDragY, 1e-3f);
        up(1, last.x, last.y);
        const int n = runAutoScroll(view);
        // Sixty frames are the one second allowed for coming back.
        EXPECT_LE(n, 60);
        // A few more frames show that nothing starts again once the content rests.
        frames(5);
        EXPECT_NEAR(view->getContentOffset().y, c.finalY, 1e-3f);
        EXPECT_FALSE(view->isAutoScrolling());
    }
}

TEST_F(SmoothScrollTest, WithoutBounceOffsetsAreClampedOnEveryChange)
{
    ProbeScrollView* view = makeView(Direction::BOTH, Size(1000, 2000), Vec2::ZERO);
    view->setBounceable(false);
    struct Case
    {
        Vec2 asked, expected;
    };
    // The window is 400 x 400, so the bounds are 400 - 1000 = -600 to 0 in x and 400 - 2000 =
    // -1600 to 0 in y. Each axis is clamped on its own: (-601, 1) hits the lower bound in x and
    // the upper one in y.
    const Case cases[] = {{{-300, -700}, {-300, -700}},
                          {{50, 50}, {0, 0}},
                          {{-900, -5000}, {-600, -1600}},
                          {{-601, 1}, {-600, 0}}};
    for (const Case& c : cases) {
        view->setContentOffset(c.asked);
        EXPECT_EQ(view->getContentOffset(), c.expected) << c.asked.x << "," << c.asked.y;
    }
    // Content smaller than the window: the minimum offset wins.
    view->setContentSize(Size(100, 100));
    view->setContentOffset(Vec2(-50, -50));
    // The minimum is 400 - 100 = 300 and now lies above the maximum of 0. The order of clamping
    // decides the result, and every requested offset ends at 300.
    EXPECT_EQ(view->getContentOffset(), Vec2(300, 300));
}

// A fling that runs out of the lower bound brakes there and comes back.
TEST_F(SmoothScrollTest, InertiaBrakesOutOfBoundsAndBouncesBack)
{
    ProbeScrollView* view = makeView(Direction::VERTICAL, Size(400, 2000), Vec2(0, -1300));
    const Vec2 d(0, -25);
    const Vec2 last = drag(INSIDE, {{1000, d}, {25, d}, {25, d}, {25, d}, {25, d}});
    up(1, last.x, last.y);
    ASSERT_TRUE(view->isAutoScrolling());
    // The target keeps the full throw; the bound acts frame by frame during the glide. The drag
    // ended at -1300 - 125 = -1425.
    EXPECT_EQ(view->autoScrollTarget(), Vec2(0, -700)); // unbraked it would reach -2125

    float lowest = view->getContentOffset().y;
    // The overshoot shows only while the glide runs, so the lowest offset is gathered after each
    // frame. The limit of 600 frames keeps a glide that never ends from hanging the test.
    for (int i = 0; i < 600 && view->isAutoScrolling(); ++i) {
        frames(1);
        lowest = std::min(lowest, view->getContentOffset().y);
    }
    EXPECT_FALSE(view->isAutoScrolling());
    EXPECT_LT(lowest, -1600.f);
    EXPECT_GT(lowest, -1660.f);
    EXPECT_NEAR(view->getContentOffset().y, -1600.f, 1e-3f);
}

// Two fingers switch from dragging to zooming. Their distance grows from 80 to 160, which asks for
// twice the scale. The scale is clamped to 1, yet the delegate still hears of both a zoom and a
// scroll while the offset stays put.
TEST_F(SmoothScrollTest, PinchReportsZoomButKeepsScaleOne)
{
    ProbeScrollView* view = makeView(Direction::BOTH, Size(2000, 2000), Vec2(-500, -500));
    down(1, 200, 300);
    down(2, 280, 300);
    EXPECT_EQ(view->trackedTouches(), 2u);
    EXPECT_FALSE(view->isDragging());
    const int scrollsBefore = _recorder.scrolls;
    advanceMs(100);
    move(2, 360, 300);
    EXPECT_EQ(_recorder.zooms, 1);
    EXPECT_GT(_recorder.scrolls, scrollsBefore);
    EXPECT_EQ(view->getZoomScale(), 1.f);
    EXPECT_EQ(view->getContentOffset(), Vec2(-500, -500));

    // Lifting one finger runs the release step: its last step throws the content.
    up(2, 360, 300 - 40);
    EXPECT_TRUE(view->isAutoScrolling());
    EXPECT_EQ(view->trackedTouches(), 1u);
    // The finger left behind does not drag.
    const Vec2 before = view->getContentOffset();
    // No frame runs between the two readings, so the glide started by the lift cannot shift the
    // content and hide a drag.
    move(1, 200, 200);
    EXPECT_EQ(view->getContentOffset(), before);
    up(1, 200, 200);

    // Zoom changes asked for directly are clamped to 1 as well.
    view->setZoomScale(2.f);
    EXPECT_EQ(view->getZoomScale(), 1.f);
    // A request that the clamp cancels is still reported.
    EXPECT_EQ(_recorder.zooms, 2);
    view->setZoomScaleInDuration(3.f, 0.5f);
    // Forty frames outlast the half second, so the scale is read after the animation is over.
    frames(40);
    EXPECT_EQ(view->getZoomScale(), 1.f);
}

// A finger is refused when the view is hidden, directly or through its parent, when touch is off,
// when the point lies outside, when a drag is already moving, or when three fingers are held. The
// claim is read from outside: a claimed touch is swallowed and never reaches the node below.
TEST_F(SmoothScrollTest, WhichTouchesAreClaimed)
{
    struct Case
    {
        const char* what;
        // Brings the view into the state to test. It also gets the test object, so that it can put
        // other fingers down first.
        std::function<void(ProbeScrollView*, SmoothScrollTest*)> setup;
        Vec2 point;
        bool claimed;
    };
    const Case cases[] = {
        {"inside", [](ProbeScrollView*, SmoothScrollTest*) {}, INSIDE, true},
        {"on the window's corner", [](ProbeScrollView*, SmoothScrollTest*) {}, {VIEW_X, VIEW_Y}, true},
        {"outside", [](ProbeScrollView*, SmoothScrollTest*) {}, {VIEW_X - 1, VIEW_Y}, false},
        {"invisible", [](ProbeScrollView* v, SmoothScrollTest*) { v->setVisible(false); }, INSIDE, false},
        {"invisible parent", [](ProbeScrollView* v, SmoothScrollTest*) { v->getParent()->setVisible(false); },
         INSIDE, false},
        {"touch off", [](ProbeScrollView* v, SmoothScrollTest*) { v->setTouchEnabled(false); }, INSIDE,
         false},
        {"touch off and on again",
         [](ProbeScrollView* v, SmoothScrollTest*) {
             v->setTouchEnabled(false);
             v->setTouchEnabled(true);
         },
         INSIDE, true},
        {"a second finger while a drag moves",
         [](ProbeScrollView*, SmoothScrollTest* t) {
             t->down(1, 200, 300);
             // Fifty points are far past the threshold, so the drag has begun when the next finger
             // arrives.
             t->move(1, 200, 250);
         },
         INSIDE, false},
        {"a second finger before the drag moved",
         [](ProbeScrollView*, SmoothScrollTest* t) { t->down(1, 200, 300); }, INSIDE, true},
        {"a third finger",
         [](ProbeScrollView*, SmoothScrollTest* t) {
             t->down(1, 200, 300);
             t->down(2, 210, 300);
         },
         INSIDE, true},
        {"a fourth finger",
         [](ProbeScrollView*, SmoothScrollTest* t) {
             t->down(1, 200, 300);
             t->down(2, 210, 300);
             t->down(3, 220, 300);
         },
         INSIDE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        useView(Size(480, 800), Size(480, 800));
        // Touches the view does not swallow reach this node below it.
        Node* below = Node::create();
        _scene->addChild(below, -1);
        int belowSaw = 0;
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [&belowSaw](Touch*, Event*) {
            ++belowSaw;
            // Refusing the touch makes this node a mere counter; it never takes part in the rest
            // of the gesture.
            return false;
        };
        _director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, below);
        // The view gets a parent of its own, so that hiding the parent leaves `below` visible and
        // able to count.
        Node* parent = Node::create();
        _scene->addChild(parent);
        ProbeScrollView* view = ProbeScrollView::create(Size(400, 400));
        view->setPosition(VIEW_X, VIEW_Y);
        view->setContentSize(Size(2000, 2000));
        parent->addChild(view);

        c.setup(view, this);
        // Touches made by the setup must not count; only finger 9 is judged.
        belowSaw = 0;
        down(9, c.point.x, c.point.y);
        EXPECT_EQ(belowSaw == 0, c.claimed);
        if (!c.claimed) continue;
        // Whatever the count, moves and lifts of every finger leave the view clean.
        move(9, c.point.x + 3, c.point.y - 40);
        // Some of these fingers were never put down in a given case; lifting them must change
        // nothing.
        for (intptr_t id : {1, 2, 3, 9})
            up(id, 100, 100);
        EXPECT_EQ(view->trackedTouches(), 0u);
        EXPECT_FALSE(view->isDragging());
        EXPECT_FALSE(view->isTouchMoved());
    }
}

// A third finger ends the pinch without turning it back into a drag. Fingers 1 and 3 move by 100
// points or more, far past the threshold, and neither the offset nor the zoom count changes.
TEST_F(SmoothScrollTest, ThreeFingersNeitherDragNorZoom)
{
    ProbeScrollView* view = makeView(Direction::BOTH, Size(2000, 2000), Vec2(-500, -500));
    down(1, 200, 300);
    down(2, 260, 300);
    down(3, 320, 300);
    EXPECT_EQ(view->trackedTouches(), 3u);
    const int zooms = _recorder.zooms;
    move(1, 100, 200);
    move(3, 400, 400);
    EXPECT_EQ(view->getContentOffset(), Vec2(-500, -500));
    EXPECT_EQ(_recorder.zooms, zooms);
    up(3, 400, 400);
    up(2, 260, 300);
    up(1, 100, 200);
    EXPECT_EQ(view->trackedTouches(), 0u);
}

// Hidden in the middle of a drag, the view must not keep the finger: once
// shown again it takes the next touch and drags with it.
TEST_F(SmoothScrollTest, ViewHiddenDuringADragTakesTheNextTouch)
{
    struct Case
    {
        const char* what;
        // Called with finger 1 still down and the drag already moving; it has to end that touch.
        std::function<void(SmoothScrollTest*, ProbeScrollView*)> whileDragging;
    };
    const Case cases[] = {
        {"lifted while hidden",
         [](SmoothScrollTest* t, ProbeScrollView* v) {
             v->setVisible(false);
             t->up(1, 240, 240);
         }},
        {"cancelled while hidden",
         [](SmoothScrollTest* t, ProbeScrollView* v) {
             v->setVisible(false);
             t->cancel(1);
         }},
        {"shown again before the lift",
         [](SmoothScrollTest* t, ProbeScrollView* v) {
             v->setVisible(false);
             v->setVisible(true);
             t->up(1, 240, 240);
         }},
        {"hidden by its parent while lifted",
         [](SmoothScrollTest* t, ProbeScrollView* v) {
             v->getParent()->setVisible(false);
             t->up(1, 240, 240);
             // Undone here because the common code after this only shows the view itself, not its
             // parent.
             v->getParent()->setVisible(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        useView(Size(480, 800), Size(480, 800));
        ProbeScrollView* view = makeView(Direction::VERTICAL, Size(400, 4000), Vec2(0, -2000));
        drag(INSIDE, {{100, Vec2(0, -20)}, {20, Vec2(0, -20)}});
        // Without a drag in progress the case would prove nothing, so it stops here.
        ASSERT_TRUE(view->isTouchMoved());
        c.whileDragging(this, view);
        view->setVisible(true);
        // Lets a throw from the first drag run out, so that the offset read below is at rest.
        runAutoScroll(view);
        EXPECT_EQ(view->trackedTouches(), 0u);
        EXPECT_FALSE(view->isDragging());
        EXPECT_FALSE(view->isTouchMoved());

        const Vec2 before = view->getContentOffset();
        drag(INSIDE, {{100, Vec2(0, 20)}, {20, Vec2(0, 20)}});
        // Both steps count in full, since the first one of 20 points already passes the threshold.
        // A finger still held from the first drag would make this one a second touch and the
        // content would not follow.
        EXPECT_EQ(view->getContentOffset(), before + Vec2(0, 40));
        up(1, INSIDE.x, INSIDE.y + 40);
    }
}

// A drag released far outside the window still throws the content; nothing else changes.
TEST_F(SmoothScrollTest, TouchEndingOutsideTheWindow)
{
    ProbeScrollView* view = makeView(Direction::VERTICAL, Size(400, 4000), Vec2(0, -2000));
    const Vec2 d(0, -20);
    drag(INSIDE, {{1000, d}, {20, d}, {20, d}});
    const Vec2 dragged = view->getContentOffset();
    EXPECT_EQ(dragged, Vec2(0, -2060));
    advanceMs(20);
    // The point lies right of the window's edge at 440 and below its lower edge at 100. The lift
    // itself must not move the content: the offset stays at -2060 until the glide's first frame.
    up(1, 470, 20);
    EXPECT_EQ(view->getContentOffset(), dragged);
    EXPECT_TRUE(view->isAutoScrolling());
    EXPECT_FALSE(view->isDragging());
    runAutoScroll(view);
    EXPECT_LT(view->getContentOffset().y, dragged.y);
}

// A page is one window length, 400 points, along the scrolling axis; the other axis keeps its
// offset. Page 3 of a vertical view is y = -3 * 400 = -1200 with x still -5. Pages are compared by
// number, not by position: a new view is on page 0, so asking for 0 leaves the content at (-5,
// -7).
TEST_F(SmoothScrollTest, MoveToPage)
{
    struct Case
    {
        const char* what;
        Direction direction;
        int page;
        Vec2 expected;
    };
    const Case cases[] = {
        {"vertical uses the height", Direction::VERTICAL, 3, {-5, -1200}},
        {"both uses the height", Direction::BOTH, 2, {-5, -800}},
        {"horizontal uses the width", Direction::HORIZONTAL, 2, {-800, -7}},
        {"the current page does nothing", Direction::VERTICAL, 0, {-5, -7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        useView(Size(480, 800), Size(480, 800));
        ProbeScrollView* view = makeView(c.direction, Size(4000, 4000), Vec2(-5, -7));
        _recorder.scrolls = 0;
        view->vxMoveToPage(c.page);
        EXPECT_EQ(view->getContentOffset(), c.expected);
        EXPECT_EQ(view->getCurrentPage(), c.page);
        EXPECT_EQ(_recorder.scrolls, c.page == 0 ? 0 : 1);
        // Asking again for the same page does nothing.
        view->setContentOffset(Vec2(-1, -1));
        // The content has been moved away from the page, but the number still matches, so it is
        // not pulled back.
        view->vxMoveToPage(c.page);
        EXPECT_EQ(view->getContentOffset(), Vec2(-1, -1));
    }
}

TEST_F(SmoothScrollTest, MoveToPageWithAnimationReportsEveryFrameUntilItEnds)
{
    ProbeScrollView* view = makeView(Direction::VERTICAL, Size(400, 4000), Vec2(-5, -7));
    _recorder.scrolls = 0;
    view->vxMoveToPageWithAnimation(1);
    // The page number changes at once, before the content has moved.
    EXPECT_EQ(view->getCurrentPage(), 1);
    // Six frames catch the move under way, strictly between start and end; the next ten see it
    // finished.
    frames(6);
    EXPECT_GT(view->getContentOffset().y, -400.f);
    EXPECT_LT(view->getContentOffset().y, -7.f);
    EXPECT_GE(_recorder.scrolls, 5);
    frames(10);
    EXPECT_EQ(view->getContentOffset(), Vec2(-5, -400));
    const int reports = _recorder.scrolls;
    frames(10);
    // The per-frame report has to end with the move, or the delegate would be called forever.
    EXPECT_EQ(_recorder.scrolls, reports);

    // Stopping a running move leaves the content where it is and reports once.
    view->setContentOffsetInDuration(Vec2(-5, -2000), 1.f);
    frames(10);
    // Ten of sixty frames have passed; what matters is that the move is far from its end.
    const Vec2 halfway = view->getContentOffset();
    _recorder.scrolls = 0;
    view->stopAnimatedContentOffset();
    EXPECT_EQ(_recorder.scrolls, 1);
    frames(10);
    EXPECT_EQ(view->getContentOffset(), halfway);
    EXPECT_EQ(_recorder.scrolls, 1);
    // Nothing to stop: no report.
    view->stopAnimatedContentOffset();
    EXPECT_EQ(_recorder.scrolls, 1);
}

TEST_F(SmoothScrollTest, AnimatedScrollStopsReportingWhileDragging)
{
    ProbeScrollView* view = makeView(Direction::VERTICAL, Size(400, 4000), Vec2(0, -100));
    view->setContentOffset(Vec2(0, -1000), true);
    down(1, INSIDE.x, INSIDE.y);
    // Reset after the touch-down, so that only reports made by the frames count.
    _recorder.scrolls = 0;
    frames(3);
    // The move goes on, but its per-frame report unscheduled itself.
    EXPECT_EQ(_recorder.scrolls, 0);
    // Shows that the content did move, so the missing reports do not come from a stopped
    // animation.
    EXPECT_NE(view->getContentOffset(), Vec2(0, -100));
    up(1, INSIDE.x, INSIDE.y);
}

// Position and size both take the parent's scale: x = 100 + 10 * 2 = 120 and width = 200 * 2 =
// 400. Mirrored, the view runs from 100 - 10 = 90 leftwards to -110, and the rectangle is turned
// round so that its origin is the smaller x and its width stays positive.
TEST_F(SmoothScrollTest, ViewRectFollowsAncestorScales)
{
    struct Case
    {
        const char* what;
        Vec2 parentScale;
        Rect expected;
    };
    // The parent sits at (100, 50); the view at (10, 20) in it, 200 x 100.
    const Case cases[] = {
        {"unscaled", {1, 1}, {110, 70, 200, 100}},
        {"scaled", {2, 0.5f}, {120, 60, 400, 50}},
        {"mirrored in x", {-1, 1}, {-110, 70, 200, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* parent = Node::create();
        parent->setPosition(100, 50);
        parent->setScale(c.parentScale.x, c.parentScale.y);
        ScrollViewSmooth* view = ScrollViewSmooth::create(Size(200, 100));
        view->setPosition(10, 20);
        parent->addChild(view);
        const Rect r = view->getViewRect();
        EXPECT_NEAR(r.origin.x, c.expected.origin.x, 1e-3f);
        EXPECT_NEAR(r.origin.y, c.expected.origin.y, 1e-3f);
        EXPECT_NEAR(r.size.width, c.expected.size.width, 1e-3f);
        EXPECT_NEAR(r.size.height, c.expected.size.height, 1e-3f);
    }
}

TEST_F(SmoothScrollTest, ContainerGeometryAndChildren)
{
    ScrollViewSmooth* view = ScrollViewSmooth::create();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getViewSize(), Size(200, 200));
    EXPECT_EQ(view->getDirection(), Direction::BOTH);
    EXPECT_TRUE(view->isTouchEnabled());
    EXPECT_TRUE(view->isBounceable());
    view->setContentSize(Size(600, 1000));
    EXPECT_EQ(view->getContainer()->getContentSize(), Size(600, 1000));
    // The lower bound is the window minus the content: 200 - 600 = -400 and 200 - 1000 = -800.
    EXPECT_EQ(view->minContainerOffset(), Vec2(-400, -800));
    EXPECT_EQ(view->maxContainerOffset(), Vec2::ZERO);

    // A centred container moves both ends by half its size.
    view->getContainer()->setAnchorPoint(Vec2(0.5f, 0.5f));
    EXPECT_EQ(view->minContainerOffset(), Vec2(-100, -300));
    EXPECT_EQ(view->maxContainerOffset(), Vec2(300, 500));
    view->getContainer()->setAnchorPoint(Vec2::ZERO);

    Node* child = Node::create();
    child->setContentSize(Size(50, 50));
    child->setPosition(250, 250);
    view->addChild(child);
    // Children given to the view land in its container, so that they scroll with it; removeChild()
    // has to look there too.
    EXPECT_EQ(child->getParent(), view->getContainer());
    // The window is 200 wide and high, so a child at 250 lies outside. The offset of -100 brings
    // it to 150 and into view.
    EXPECT_FALSE(view->isNodeVisible(child));
    view->setContentOffset(Vec2(-100, -100));
    EXPECT_TRUE(view->isNodeVisible(child));
    view->removeChild(child);
    EXPECT_EQ(child->getParent(), nullptr);

    view->setContainer(nullptr);
    // Passing null must not leave the view without a container, since addChild() below needs one.
    ASSERT_NE(view->getContainer(), nullptr);
    view->addChild(Node::create());
    Node* container = Node::create();
    view->setContainer(container);
    EXPECT_EQ(view->getContainer(), container);
    EXPECT_EQ(container->getParent(), view);
    // The new container replaces the old one together with its child; it is not added beside it.
    EXPECT_EQ(view->getChildrenCount(), 1);
    EXPECT_EQ(container->getAnchorPoint(), Vec2::ZERO);
    // The content size is that of the container, so the 600 x 1000 set earlier is gone with the
    // old one.
    EXPECT_EQ(view->getContentSize(), Size::ZERO);

    view->setTouchEnabled(false);
    EXPECT_FALSE(view->isTouchEnabled());
}

} // namespace

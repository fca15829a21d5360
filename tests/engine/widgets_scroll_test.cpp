// The scroll view: dragging, limits, bounce, gliding, animated offsets, zoom, clipping.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "2d/LayerColor.h"
#include "base/EventDispatcher.h"
#include "base/EventListenerTouch.h"
#include "extension/ScrollView.h"
#include "widgets_test_support.h"

using namespace fenmo2d;
using namespace fenmo2d::extension;
using widgets_test::WidgetFixture;
using Direction = ScrollView::Direction;

namespace {

// Keeps the offset at each scroll report and counts the zoom reports. The last entry of offsets is
// the position last reported, and its size is the number of reports, so tests clear it before
// counting.
class ScrollRecorder : public ScrollViewDelegate
{
  public:
    void scrollViewDidScroll(ScrollView* view) override { offsets.push_back(view->getContentOffset()); }
    void scrollViewDidZoom(ScrollView*) override { ++zooms; }

    std::vector<Vec2> offsets;
    int zooms = 0;
};

// Compares each axis with a tolerance, since offsets are sums of float steps.
void expectNear(const Vec2& actual, const Vec2& expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// A 100 x 100 view at (30, 30) (so x and y 30..130 on screen) onto a content of `content`.
class ScrollTest : public WidgetFixture
{
  protected:
    // Builds the view and adds it to the running scene, so touches and frames reach it. The offset
    // is the container's position in the view: with a content of 300 it runs from 100 - 300 = -200
    // to 0 on that axis.
    ScrollView* makeView(const Size& content, Direction direction = Direction::BOTH)
    {
        ScrollView* v = ScrollView::create(Size(100.f, 100.f));
        v->setPosition(Vec2(30.f, 30.f));
        v->setContentSize(content);
        v->setDirection(direction);
        v->setDelegate(&recorder);
        scene->addChild(v);
        return v;
    }

    // The views hold a pointer to this recorder. As a fixture member it outlives the test body and
    // still exists during TearDown.
    ScrollRecorder recorder;
};

TEST_F(ScrollTest, SizesChildrenAndContainer)
{
    ScrollView* v = makeView(Size(300.f, 400.f));
    EXPECT_EQ(v->getViewSize(), Size(100.f, 100.f));
    EXPECT_EQ(v->getContentSize(), Size(300.f, 400.f));
    EXPECT_EQ(v->getContainer()->getContentSize(), Size(300.f, 400.f));
    expectNear(v->maxContainerOffset(), Vec2(0.f, 0.f));
    // The lower limit is the view size minus the content size, per axis: 100 - 300 and 100 - 400.
    expectNear(v->minContainerOffset(), Vec2(-200.f, -300.f));

    Node* child = Node::create();
    v->addChild(child, 3);
    // Children added to the view land in its container, which is what makes them scroll.
    EXPECT_EQ(child->getParent(), v->getContainer());

    Node* other = LayerColor::create(Color4B::WHITE, 50.f, 60.f);
    v->setContainer(other);
    EXPECT_EQ(v->getContainer(), other);
    EXPECT_EQ(other->getParent(), v);
    // The old container is gone, not merely covered. The content size now comes from the new one,
    // whose anchor is its bottom left corner.
    EXPECT_EQ(v->getChildrenCount(), 1);
    EXPECT_EQ(v->getContentSize(), Size(50.f, 60.f));
    EXPECT_EQ(other->getAnchorPoint(), Vec2(0.f, 0.f));
}

TEST_F(ScrollTest, DragMovesTheContainerAlongItsDirection)
{
    struct Case
    {
        const char* name;
        Direction direction;
        std::vector<Vec2> moves; // finger positions after going down at (80, 80)
        Vec2 offset;
        bool touchMoved;
    };
    // Starting from (-100, -100), the vertical case uses its first 20 points to start the drag,
    // then moves by -20 and -10 to reach y = -130; the sideways 10 is ignored. In the horizontal
    // case -15 and -5 give x = -120.
    const Case cases[] = {
        // The first move past the dead zone only starts the drag.
        {"vertical", Direction::VERTICAL, {{80, 60}, {80, 40}, {90, 30}}, {-100, -130}, true},
        {"horizontal", Direction::HORIZONTAL, {{60, 80}, {45, 80}, {40, 70}}, {-120, -100}, true},
        {"both", Direction::BOTH, {{70, 70}, {60, 65}}, {-110, -105}, true},
        {"across a horizontal view", Direction::HORIZONTAL, {{80, 60}, {80, 40}}, {-100, -100}, false},
        {"inside the dead zone", Direction::VERTICAL, {{80, 77}, {80, 74}}, {-100, -100}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollView* v = makeView(Size(300.f, 300.f), c.direction);
        v->setContentOffset(Vec2(-100.f, -100.f));
        down(Vec2(80.f, 80.f));
        // A view counts as dragging from the touch down, while isTouchMoved turns true only once
        // the finger has left the dead zone along an allowed direction.
        EXPECT_TRUE(v->isDragging());
        for (const Vec2& p : c.moves)
            move(p);
        // The offset is checked before the finger lifts, because a release may start a glide that
        // moves it further.
        expectNear(v->getContentOffset(), c.offset);
        EXPECT_EQ(v->isTouchMoved(), c.touchMoved);
        up(c.moves.back());
        EXPECT_FALSE(v->isDragging());
        // The next case puts its view in the same place, so this one has to go or both would
        // compete for the touches.
        v->removeFromParent();
    }
}

TEST_F(ScrollTest, WithoutBounceTheOffsetStaysWithinTheLimits)
{
    struct Case
    {
        Size content;
        Vec2 requested;
        Vec2 offset;
    };
    // Each axis is limited on its own to -200..0 for a content of 300. For the 50 x 40 content the
    // y offset is 100 - 40 = 60, which lifts its top edge to the top of the view.
    const Case cases[] = {
        {{300, 300}, {-50, -60}, {-50, -60}},
        {{300, 300}, {50, 20}, {0, 0}},
        {{300, 300}, {-500, -250}, {-200, -200}},
        // A content smaller than the view sits at the view's left and top edges.
        {{50, 40}, {-30, -30}, {0, 60}},
    };
    for (const Case& c : cases) {
        ScrollView* v = makeView(c.content);
        v->setBounceable(false);
        v->setContentOffset(c.requested);
        expectNear(v->getContentOffset(), c.offset);
        // With bounce on, the same request is taken as it is, even beyond the limits.
        v->setBounceable(true);
        v->setContentOffset(c.requested);
        expectNear(v->getContentOffset(), c.requested);
        v->removeFromParent();
    }

    // A drag past the end stops there.
    ScrollView* v = makeView(Size(300.f, 300.f), Direction::VERTICAL);
    v->setBounceable(false);
    v->setContentOffset(Vec2(0.f, -10.f));
    down(Vec2(80.f, 50.f));
    move(Vec2(80.f, 60.f));
    // The move to 60 starts the drag and this one asks for 30 more. From -10 that would be 20, but
    // the offset is held at 0.
    move(Vec2(80.f, 90.f));
    expectNear(v->getContentOffset(), Vec2(0.f, 0.f));
    up(Vec2(80.f, 90.f));
    // Half a second of frames shows that the release sets off neither a glide nor a spring back.
    step(30);
    expectNear(v->getContentOffset(), Vec2(0.f, 0.f));
}

TEST_F(ScrollTest, WithBounceADragPastTheEndSpringsBack)
{
    ScrollView* v = makeView(Size(300.f, 300.f), Direction::VERTICAL);
    v->setContentOffset(Vec2(0.f, 0.f));
    down(Vec2(80.f, 50.f));
    move(Vec2(80.f, 60.f));
    move(Vec2(80.f, 90.f));
    // The content follows the finger past the upper limit of 0 by the full 30 points.
    expectNear(v->getContentOffset(), Vec2(0.f, 30.f));
    up(Vec2(80.f, 90.f));
    step(2);
    // Two frames after the release the offset is still past the end, so the way back is animated
    // and not a jump.
    EXPECT_GT(v->getContentOffset().y, 0.f);
    step(20);
    expectNear(v->getContentOffset(), Vec2(0.f, 0.f));
    expectNear(recorder.offsets.back(), Vec2(0.f, 0.f));
}

TEST_F(ScrollTest, ReleasedDragGlidesAndStops)
{
    ScrollView* v = makeView(Size(100.f, 1000.f), Direction::VERTICAL);
    v->setBounceable(false);
    // Starting mid-range leaves room for the glide: the limits are -900 and 0, and it ends near
    // -690, so friction stops it and not an edge.
    v->setContentOffset(Vec2(0.f, -450.f));
    down(Vec2(80.f, 120.f));
    move(Vec2(80.f, 110.f));
    // Four moves of 10 follow the one that started the drag, taking the offset from -450 to -490.
    for (float y = 100.f; y >= 70.f; y -= 10.f)
        move(Vec2(80.f, y));
    const float released = v->getContentOffset().y;
    EXPECT_FLOAT_EQ(released, -490.f);
    up(Vec2(80.f, 70.f));

    step(1);
    const float afterOne = v->getContentOffset().y;
    EXPECT_LT(afterOne, released);
    step(120);
    const float settled = v->getContentOffset().y;
    // Thirty more frames must change nothing, which tells a finished glide from one that is merely
    // slow.
    step(30);
    EXPECT_FLOAT_EQ(v->getContentOffset().y, settled);
    // Speed 10 per frame kept at 0.95 per frame: about 10 / 0.05 = 200 further, and no more.
    EXPECT_LT(settled, released - 150.f);
    EXPECT_GT(settled, released - 220.f);
}

TEST_F(ScrollTest, AnimatedOffsetReachesItsTargetAndReportsEveryFrame)
{
    ScrollView* v = makeView(Size(300.f, 300.f));
    v->setContentOffset(Vec2(0.f, 0.f));
    // Setting the start offset was itself reported, so the list is emptied before the animation is
    // counted.
    recorder.offsets.clear();
    const Vec2 target(-60.f, -120.f);
    v->setContentOffsetInDuration(target, 0.3f);
    // The call only starts the animation; the content does not move until a frame runs.
    expectNear(v->getContentOffset(), Vec2(0.f, 0.f));
    step(10);
    const Vec2 midway = v->getContentOffset();
    EXPECT_LT(midway.x, 0.f);
    EXPECT_GT(midway.x, target.x);
    // That makes 25 frames in all, past the 18 that 0.3 seconds take at 60 frames per second.
    step(15);
    expectNear(v->getContentOffset(), target);
    ASSERT_FALSE(recorder.offsets.empty());
    expectNear(recorder.offsets.back(), target);
    EXPECT_GE(recorder.offsets.size(), 10u);
    const size_t calls = recorder.offsets.size();
    step(10);
    // Once the target is reached the reports stop too, so an idle view does not keep calling its
    // delegate.
    EXPECT_EQ(recorder.offsets.size(), calls);

    // A touch on the view stops a running animation where it is.
    v->setContentOffset(Vec2(0.f, 0.f), true);
    v->setContentOffsetInDuration(Vec2(-200.f, -200.f), 1.f);
    step(10);
    down(Vec2(80.f, 80.f));
    // Read after the touch, so this is the place where the animation was stopped, well before its
    // 60 frames were over.
    const Vec2 held = v->getContentOffset();
    step(30);
    expectNear(v->getContentOffset(), held);
    up(Vec2(80.f, 80.f));
}

TEST_F(ScrollTest, ZoomKeepsTheCentreAndStaysWithinTheScaleLimits)
{
    ScrollView* v = makeView(Size(300.f, 300.f));
    v->setContentOffset(Vec2(-100.f, -100.f));
    const Vec2 centre = v->convertToWorldSpace(Vec2(50.f, 50.f));
    // The content point under the middle of the view: screen (80, 80) is (150, 150) in a container
    // offset by -100. Zooming has to leave this point where it is.
    const Vec2 underCentre = v->getContainer()->convertToNodeSpace(centre);

    v->setZoomScale(2.f);
    EXPECT_FLOAT_EQ(v->getZoomScale(), 1.f); // the default limits are 1..1
    v->setMaxScale(2.f);
    v->setMinScale(0.5f);
    v->setZoomScale(3.f);
    EXPECT_FLOAT_EQ(v->getZoomScale(), 2.f);
    // The request for 2 was cut to the present scale of 1 and not reported; the request for 3 was
    // cut to 2 and is the one report.
    EXPECT_EQ(recorder.zooms, 1);
    expectNear(v->getContainer()->convertToWorldSpace(underCentre), centre);

    v->setZoomScale(1.f, true);
    step(15);
    EXPECT_FLOAT_EQ(v->getZoomScale(), 1.f);
    // More than two reports in total means the animated zoom reported at least twice on its way.
    EXPECT_GT(recorder.zooms, 2);
}

TEST_F(ScrollTest, OnlyTouchesInsideAVisibleViewAreClaimed)
{
    Node* below = Node::create();
    scene->addChild(below, -1);
    int belowBegan = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        ++belowBegan;
        return true;
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, below);

    ScrollView* v = makeView(Size(300.f, 300.f));
    struct Case
    {
        Vec2 at;
        bool visible;
        bool touchEnabled;
        int belowBegan;
    };
    // The view covers 30..130 on both axes, so x = 10 is left of it and y = 135 just above it. A
    // count of 0 means the view claimed the touch; 1 means the touch went on to the node behind.
    const Case cases[] = {
        {{80, 80}, true, true, 0},  {{10, 80}, true, true, 1},  {{80, 135}, true, true, 1},
        {{80, 80}, false, true, 1}, {{80, 80}, true, false, 1},
    };
    for (const Case& c : cases) {
        belowBegan = 0;
        v->setVisible(c.visible);
        v->setTouchEnabled(c.touchEnabled);
        tap(c.at);
        EXPECT_EQ(belowBegan, c.belowBegan) << c.at.x << "," << c.at.y;
    }
}

} // namespace

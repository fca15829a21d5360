/*
 * Shows a container node through a fixed window and turns touches into scrolling, gliding,
 * bounce-back and pinch zoom. A press stops the glide and clears the speed samples, drag steps
 * past the threshold move the container and add samples, and the release starts a bounce back or
 * an inertia glide. update() advances that glide from the state in _glide. These movements and
 * zooming pass through setContentOffset, which limits the offset when bounce is off and tells the
 * delegate; timed offset changes run as an action on the container with a scheduled report. Two
 * render commands around the children set and undo the clipping.
 */
#include "extension/ScrollViewSmooth.h"

#include <cfloat>
#include <cmath>
#include <new>

#include "2d/ActionInstant.h"
#include "2d/ActionInterval.h"
#include "base/Clock.h"
#include "base/Director.h"
#include "base/EventDispatcher.h"
#include "base/EventListenerTouch.h"
#include "base/Log.h"
#include "base/Touch.h"
#include "platform/Device.h"
#include "platform/GLView.h"
#include "renderer/Renderer.h"

namespace fenmo2d::extension {

namespace {

// Names the per-frame report in both schedule and unschedule; with differing keys the report would
// go on after the animation ended.
const char* const OFFSET_ANIMATION_KEY = "ScrollViewSmooth.offsetReport";
const char* const ZOOM_TWEEN_KEY = "zoomScale";

// Sample spans shorter than this are replaced by SHORT_SPAN_REPLACEMENT (a
// flick of a few milliseconds would otherwise throw the content far away).
constexpr float SHORT_SPAN_SECONDS = 0.01f;
constexpr float SHORT_SPAN_REPLACEMENT = 0.2f;
constexpr float MIN_SPAN_SECONDS = 0.02f;
constexpr float MAX_SPAN_SECONDS = 0.5f;

// Clamps into [lo, hi]; NaN gives lo.
float clampScale(float value, float lo, float hi)
{
    // The negated comparison is also true for NaN, which becomes hi here and stays hi as long as
    // lo <= hi. If the range is reversed, the second test makes lo win.
    if (!(value <= hi)) value = hi;
    if (!(value >= lo)) value = lo;
    return value;
}

} // namespace

ScrollViewSmooth* ScrollViewSmooth::create()
{
    auto* view = new (std::nothrow) ScrollViewSmooth();
    if (view && view->init()) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

// The result is autoreleased, so a caller that does not add it to a parent must retain it. A
// failed init deletes the view and gives null.
ScrollViewSmooth* ScrollViewSmooth::create(const Size& viewSize, Node* container)
{
    auto* view = new (std::nothrow) ScrollViewSmooth();
    if (view && view->initWithViewSize(viewSize, container)) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

// The animation's closing callback and the listener's lambdas capture this, so both are removed
// before the view goes. A container that is also held elsewhere could otherwise run the callback
// on a destroyed view.
ScrollViewSmooth::~ScrollViewSmooth()
{
    if (_offsetAnimation) {
        if (_container) _container->stopAction(_offsetAnimation);
        FENMO_SAFE_RELEASE_NULL(_offsetAnimation);
    }
    if (_touchListener && _eventDispatcher) _eventDispatcher->removeEventListener(_touchListener);
    FENMO_SAFE_RELEASE_NULL(_touchListener);
    _trackedTouches.clear();
    FENMO_SAFE_RELEASE_NULL(_container);
}

bool ScrollViewSmooth::init()
{
    return initWithViewSize(Size(DEFAULT_VIEW_SIDE, DEFAULT_VIEW_SIDE), nullptr);
}

bool ScrollViewSmooth::initWithViewSize(const Size& viewSize, Node* container)
{
    if (!Layer::init()) return false;

    if (!container) {
        container = Layer::create();
        if (!container) return false;
        container->setIgnoreAnchorPointForPosition(false);
        container->setAnchorPoint(Vec2::ZERO);
    }
    // The member holds its own reference beside the one of the child list, so _container stays
    // valid even after it is removed from the children.
    container->retain();
    FENMO_SAFE_RELEASE(_container);
    _container = container;

    setViewSize(viewSize);
    setTouchEnabled(true);
    _trackedTouches.reserve(TOUCH_RESERVE);

    _delegate = nullptr;
    _direction = Direction::BOTH;
    _dragging = false;
    _pastThreshold = false;
    _bounceable = true;
    _clipsToWindow = true;
    _pinchStartDistance = 0.f;
    // With both limits at 1 the zoom is fixed: setZoomScale(2) is clamped back to 1 until the
    // range is widened.
    _zoomMin = _zoomMax = 1.f;
    _currentPage = 0;
    _glide.running = false;
    _glide.outOfBounds = false;
    _glide.braking = false;

    _container->setPosition(Vec2::ZERO);
    addChild(_container);
    return true;
}

// Null is ignored and leaves the old container in place. The new container is retained before the
// old one is released, so passing the current container keeps the node alive, although its
// children have been removed by then.
void ScrollViewSmooth::setContainer(Node* container)
{
    if (!container) return;
    removeAllChildrenWithCleanup(true);
    container->retain();
    FENMO_SAFE_RELEASE(_container);
    _container = container;
    _container->setIgnoreAnchorPointForPosition(false);
    _container->setAnchorPoint(Vec2::ZERO);
    addChild(_container);
    setViewSize(_viewSize);
}

void ScrollViewSmooth::setViewSize(const Size& size)
{
    _viewSize = size;
    // The base version is called by name because this class's own setContentSize resizes the
    // container, not the window.
    Layer::setContentSize(size);
}

void ScrollViewSmooth::setContentSize(const Size& size)
{
    if (_container) _container->setContentSize(size);
}

const Size& ScrollViewSmooth::getContentSize() const
{
    if (_container) return _container->getContentSize();
    return Size::ZERO;
}

// ---- Offsets and geometry ---------------------------------------------------

Vec2 ScrollViewSmooth::getContentOffset() const
{
    return _container ? _container->getPosition() : Vec2::ZERO;
}

void ScrollViewSmooth::setContentOffset(const Vec2& offset, bool animated)
{
    if (animated) {
        setContentOffsetInDuration(offset, ANIMATED_OFFSET_SECONDS);
        return;
    }
    if (!_container) return;
    Vec2 target = offset;
    if (!_bounceable) {
        const Vec2 lo = minContainerOffset();
        const Vec2 hi = maxContainerOffset();
        // The lower limit is applied last and wins when the content is smaller than the view. A
        // 150-point container with a zero anchor in a 200-point view has lo = 50 and hi = 0, so it
        // settles at 50, with its top and right edges on those of the view.
        target.x = std::max(lo.x, std::min(target.x, hi.x));
        target.y = std::max(lo.y, std::min(target.y, hi.y));
    }
    _container->setPosition(target);
    if (_delegate) _delegate->scrollViewDidScroll(this);
}

// Runs a MoveTo followed by a callback on the container while a scheduled function reports each
// frame to the delegate. The target is used as given; the limits that setContentOffset applies
// when bounce is off are not applied here.
void ScrollViewSmooth::setContentOffsetInDuration(const Vec2& offset, float seconds)
{
    if (!_container) return;
    // A change still under way is stopped first, so that two MoveTo actions do not compete for the
    // container's position. The delegate gets a last report for the stopped one.
    if (_offsetAnimation) stopAnimatedContentOffset();
    auto* move = MoveTo::create(seconds, offset);
    // The pointer is cleared before the last report, so a delegate that starts a new change from
    // that report does not try to stop this finished sequence.
    auto* done = CallFunc::create([this] {
        // The sequence is finished: it no longer counts as running.
        FENMO_SAFE_RELEASE_NULL(_offsetAnimation);
        finishAnimatedOffset();
    });
    auto* sequence = Sequence::create(move, done);
    if (!sequence) return;
    sequence->retain();
    _offsetAnimation = sequence;
    _container->runAction(sequence);
    schedule([this](float dt) { reportAnimatedOffset(dt); }, OFFSET_ANIMATION_KEY);
}

void ScrollViewSmooth::stopAnimatedContentOffset()
{
    if (!_offsetAnimation) return;
    if (_container) _container->stopAction(_offsetAnimation);
    FENMO_SAFE_RELEASE_NULL(_offsetAnimation);
    finishAnimatedOffset();
}

void ScrollViewSmooth::reportAnimatedOffset(float)
{
    // During a drag setContentOffset already tells the delegate at each step, so the scheduled
    // report takes itself off.
    if (_dragging) {
        unschedule(OFFSET_ANIMATION_KEY);
        return;
    }
    if (_delegate) _delegate->scrollViewDidScroll(this);
}

void ScrollViewSmooth::finishAnimatedOffset()
{
    // Unscheduling comes before the delegate call: if the delegate starts a new animation there,
    // its freshly scheduled report uses the same key and would be removed by the reverse order.
    unschedule(OFFSET_ANIMATION_KEY);
    if (_delegate) _delegate->scrollViewDidScroll(this);
}

Vec2 ScrollViewSmooth::maxContainerOffset() const
{
    if (!_container) return Vec2::ZERO;
    Vec2 anchor = _container->isIgnoreAnchorPointForPosition() ? Vec2::ZERO : _container->getAnchorPoint();
    const Size& size = _container->getContentSize();
    return Vec2(anchor.x * size.width * _container->getScaleX(),
                anchor.y * size.height * _container->getScaleY());
}

// The lowest offset, at which the container's top-right corner meets that of the view. With a zero
// anchor, a 200-point view and 500 points of content, it is 200 - 500 = -300 at scale 1 and 200 -
// 1000 = -800 at scale 2. The anchor's share is taken off because the position refers to the
// anchor point, not to the corner.
Vec2 ScrollViewSmooth::minContainerOffset() const
{
    if (!_container) return Vec2::ZERO;
    Vec2 anchor = _container->isIgnoreAnchorPointForPosition() ? Vec2::ZERO : _container->getAnchorPoint();
    const Size& size = _container->getContentSize();
    return Vec2(_viewSize.width - (1.f - anchor.x) * size.width * _container->getScaleX(),
                _viewSize.height - (1.f - anchor.y) * size.height * _container->getScaleY());
}

// Multiplies the scales of the view and its ancestors to get the size in world space. Rotation is
// not taken into account, so the rectangle fits views whose ancestors are unrotated.
Rect ScrollViewSmooth::getViewRect() const
{
    Vec2 origin = convertToWorldSpace(Vec2::ZERO);
    float scaleX = getScaleX();
    float scaleY = getScaleY();
    for (Node* p = _parent; p; p = p->getParent()) {
        scaleX *= p->getScaleX();
        scaleY *= p->getScaleY();
    }
    // A mirrored ancestor puts the window's origin at its other edge.
    if (scaleX < 0.f) {
        origin.x += _viewSize.width * scaleX;
        scaleX = -scaleX;
    }
    if (scaleY < 0.f) {
        origin.y += _viewSize.height * scaleY;
        scaleY = -scaleY;
    }
    return Rect(origin.x, origin.y, _viewSize.width * scaleX, _viewSize.height * scaleY);
}

// Turns the window into the container's coordinates: offset -100, zoom 2 and a 200-point view give
// a window that starts at 50 and is 100 wide. The node must be a direct child of the container,
// since its bounding box is in its parent's space.
bool ScrollViewSmooth::isNodeVisible(Node* node) const
{
    if (!node || !_container) return false;
    const Vec2 offset = getContentOffset();
    const float zoom = getZoomScale();
    if (zoom == 0.f) return false;
    Rect window(-offset.x / zoom, -offset.y / zoom, _viewSize.width / zoom, _viewSize.height / zoom);
    return window.intersectsRect(node->getBoundingBox());
}

bool ScrollViewSmooth::hasVisibleParents() const
{
    for (Node* p = _parent; p; p = p->getParent())
        if (!p->isVisible()) return false;
    return true;
}

// ---- Zoom ---------------------------------------------------------------------

float ScrollViewSmooth::getZoomScale() const
{
    return _container ? _container->getScale() : 1.f;
}

void ScrollViewSmooth::setZoomScale(float scale)
{
    if (!_container) return;
    if (_container->getScale() == scale) return;

    // The point that should stay still on screen: the midpoint of the two fingers once a pinch
    // distance is set, else the view's centre. Example in an unscaled view of 200 points,
    // container at 0, zoom 1 to 2: the centre is 100 in the container, lands at 200 after scaling,
    // and the offset becomes 0 + 100 - 200 = -100.
    Vec2 centre =
        _pinchStartDistance == 0.f ? Vec2(_viewSize.width * 0.5f, _viewSize.height * 0.5f) : _trackPoint;
    centre = convertToWorldSpace(centre);
    const Vec2 inContainer = _container->convertToNodeSpace(centre);
    _container->setScale(clampScale(scale, _zoomMin, _zoomMax));
    const Vec2 moved = _container->convertToWorldSpace(inContainer);
    // At this call the container has its new scale but still its old position; the corrected
    // position follows with scrollViewDidScroll.
    if (_delegate) _delegate->scrollViewDidZoom(this);
    setContentOffset(_container->getPosition() + centre - moved, false);
}

void ScrollViewSmooth::setZoomScale(float scale, bool animated)
{
    if (animated)
        setZoomScaleInDuration(scale, ANIMATED_OFFSET_SECONDS);
    else
        setZoomScale(scale);
}

void ScrollViewSmooth::setZoomScaleInDuration(float scale, float seconds)
{
    if (seconds <= 0.f) {
        setZoomScale(scale);
        return;
    }
    if (!_container || _container->getScale() == scale) return;
    // The tween feeds its values to updateTweenAction, where each is clamped by setZoomScale. A
    // tween from 1 to 3 with a maximum of 2 therefore stops growing halfway through.
    if (auto* tween = ActionTween::create(seconds, ZOOM_TWEEN_KEY, _container->getScale(), scale))
        runAction(tween);
}

void ScrollViewSmooth::updateTweenAction(float value, const std::string&)
{
    setZoomScale(value);
}

// ---- Children -----------------------------------------------------------------

void ScrollViewSmooth::addChild(Node* child, int localZOrder, int tag)
{
    if (!child) {
        log("ScrollViewSmooth::addChild: child is null");
        return;
    }
    // The container itself must go to the base class, or it would be added to itself. The callers
    // that install a container set _container before adding it, which is what this test relies on.
    if (child == _container || !_container)
        Layer::addChild(child, localZOrder, tag);
    else
        _container->addChild(child, localZOrder, tag);
}

void ScrollViewSmooth::addChild(Node* child, int localZOrder, const std::string& name)
{
    if (!child) {
        log("ScrollViewSmooth::addChild: child is null");
        return;
    }
    if (child == _container || !_container)
        Layer::addChild(child, localZOrder, name);
    else
        _container->addChild(child, localZOrder, name);
}

void ScrollViewSmooth::removeChild(Node* child, bool cleanup)
{
    if (!child) return;
    if (child == _container || !_container)
        Layer::removeChild(child, cleanup);
    else
        _container->removeChild(child, cleanup);
}

void ScrollViewSmooth::removeAllChildrenWithCleanup(bool cleanup)
{
    if (_container) _container->removeAllChildrenWithCleanup(cleanup);
    Layer::removeAllChildrenWithCleanup(cleanup);
}

void ScrollViewSmooth::removeAllChildren()
{
    removeAllChildrenWithCleanup(true);
}

// Reaches the container and its direct children. The view's own update is not paused here, so a
// glide in progress keeps moving.
void ScrollViewSmooth::pause(Ref*)
{
    if (!_container) return;
    _container->pause();
    for (Node* child : _container->getChildren())
        child->pause();
}

void ScrollViewSmooth::resume(Ref*)
{
    if (!_container) return;
    for (Node* child : _container->getChildren())
        child->resume();
    _container->resume();
}

// ---- Pages ----------------------------------------------------------------------

void ScrollViewSmooth::vxMoveToPage(int page)
{
    if (page == _currentPage) return;
    // Page n begins n view sizes along the axis, and scrolling forward makes the offset negative:
    // page 2 of a 300-point-wide horizontal view is at x = -600. Directions other than HORIZONTAL
    // page along y, and the other coordinate is kept.
    Vec2 offset = getContentOffset();
    if (_direction == Direction::HORIZONTAL)
        offset.x = -static_cast<float>(page) * _viewSize.width;
    else
        offset.y = -static_cast<float>(page) * _viewSize.height;
    setContentOffset(offset, false);
    _currentPage = page;
}

void ScrollViewSmooth::vxMoveToPageWithAnimation(int page)
{
    if (page == _currentPage) return;
    Vec2 offset = getContentOffset();
    if (_direction == Direction::HORIZONTAL)
        offset.x = -static_cast<float>(page) * _viewSize.width;
    else
        offset.y = -static_cast<float>(page) * _viewSize.height;
    setContentOffsetInDuration(offset, PAGE_MOVE_SECONDS);
    _currentPage = page;
}

// ---- Touch ------------------------------------------------------------------------

void ScrollViewSmooth::setTouchEnabled(bool enabled)
{
    // The old listener is dropped first in every case, so enabling touch twice still leaves one
    // listener and each touch is handled once.
    if (_touchListener) {
        if (_eventDispatcher) _eventDispatcher->removeEventListener(_touchListener);
        FENMO_SAFE_RELEASE_NULL(_touchListener);
    }
    Layer::setTouchEnabled(enabled);
    if (!enabled) {
        forgetTouches();
        return;
    }
    if (!_eventDispatcher) {
        logWarning("ScrollViewSmooth: no event dispatcher; touch stays off");
        return;
    }
    auto* listener = EventListenerTouchOneByOne::create();
    if (!listener) return;
    listener->retain();
    _touchListener = listener;
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    listener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
    _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
}

void ScrollViewSmooth::setVisible(bool visible)
{
    // Hidden mid-drag, the view would never hear the touch end: forget it now.
    if (!visible && _visible) forgetTouches();
    Layer::setVisible(visible);
}

void ScrollViewSmooth::forgetTouches()
{
    _dragging = false;
    _pastThreshold = false;
    _trackedTouches.clear();
}

bool ScrollViewSmooth::onTouchBegan(Touch* touch, Event*)
{
    if (!touch || !_container) return false;
    if (!isVisible() || !hasVisibleParents()) return false;
    // Once a drag has passed the threshold no further finger is taken, so a drag cannot turn into
    // a pinch. A second finger that lands before that point starts one.
    if (_trackedTouches.size() >= MAX_TRACKED_TOUCHES || _pastThreshold) return false;
    if (!getViewRect().containsPoint(touch->getLocation())) return false;

    if (!_trackedTouches.contains(touch)) _trackedTouches.pushBack(touch);

    if (_trackedTouches.size() == 1) {
        _trackPoint = convertTouchToNodeSpace(touch);
        _pastThreshold = false;
        _dragging = true;
        _pinchStartDistance = 0.f;
        handlePressLogic(touch);
    } else if (_trackedTouches.size() == 2) {
        const Vec2 a = convertTouchToNodeSpace(_trackedTouches.at(0));
        const Vec2 b = convertTouchToNodeSpace(_trackedTouches.at(1));
        _trackPoint = (a + b) * 0.5f;
        // Measured in the container's space, unlike _trackPoint, which is in the view's space.
        // onTouchMoved must measure in the same space for its ratio to hold.
        _pinchStartDistance = _container->convertTouchToNodeSpace(_trackedTouches.at(0))
                                  .distance(_container->convertTouchToNodeSpace(_trackedTouches.at(1)));
        // Turns the drag branch of onTouchMoved off. It stays off when one of the two fingers
        // lifts, so the remaining finger does not scroll; a new first touch turns it on again.
        _dragging = false;
    }
    return true;
}

void ScrollViewSmooth::onTouchMoved(Touch* touch, Event*)
{
    if (!touch || !_container || !isVisible()) return;
    if (!_trackedTouches.contains(touch)) return;

    if (_trackedTouches.size() == 1 && _dragging) {
        const Vec2 newPoint = convertTouchToNodeSpace(_trackedTouches.at(0));
        const Vec2 move = newPoint - _trackPoint;
        float distance = 0.f;
        switch (_direction) {
        case Direction::VERTICAL:
            distance = move.y;
            break;
        case Direction::HORIZONTAL:
            distance = move.x;
            break;
        case Direction::BOTH:
            distance = move.length();
            break;
        }
        if (!_pastThreshold) {
            float scale = 1.f;
            // Converts the distance from points to inches, so the threshold feels the same on
            // different screens: 8 points at a view scale of 2 and 160 dpi are 0.1 inch.
            if (GLView* view = Director::getInstance()->getOpenGLView())
                scale = (view->getScaleX() + view->getScaleY()) / 2.f;
            int dpi = Device::getDPI();
            if (dpi <= 0) dpi = Device::kDefaultDpi;
            const float inches = std::fabs(distance * scale / static_cast<float>(dpi));
            // Returning before _trackPoint is updated lets small steps add up, so a slow drag
            // passes the threshold too.
            if (inches < MOVE_THRESHOLD_INCHES) return;
        }
        _trackPoint = newPoint;
        _pastThreshold = true;
        handleMoveLogic(touch);
    } else if (_trackedTouches.size() == 2 && !_dragging) {
        const float length = _container->convertTouchToNodeSpace(_trackedTouches.at(0))
                                 .distance(_container->convertTouchToNodeSpace(_trackedTouches.at(1)));
        // The container-space distance shrinks as the zoom grows, and multiplying by the current
        // zoom cancels that. Start at zoom 1 with fingers 100 apart and spread them to 200: 1 *
        // 200 / 100 = 2. At zoom 2 the same fingers measure 100, and 2 * 100 / 100 is still 2.
        setZoomScale(getZoomScale() * length / _pinchStartDistance);
    }
}

void ScrollViewSmooth::onTouchEnded(Touch* touch, Event*)
{
    if (!touch) return;
    _trackedTouches.eraseObject(touch);
    if (_trackedTouches.empty()) {
        _dragging = false;
        _pastThreshold = false;
    }
    // A hidden view forgets the touch (else it would refuse every later one) but does not throw the content.
    if (!isVisible()) return;
    handleReleaseLogic(touch);
}

void ScrollViewSmooth::onTouchCancelled(Touch* touch, Event* event)
{
    // The qualified call runs this class's version even when a subclass overrides onTouchEnded.
    ScrollViewSmooth::onTouchEnded(touch, event);
}

// Catches a moving view under the finger and starts sampling anew, so the release speed comes from
// this touch alone.
void ScrollViewSmooth::handlePressLogic(Touch*)
{
    _glide.running = false;
    _samples.lastMs = Clock::monotonicMs();
    _samples.steps.clear();
    _samples.gaps.clear();
}

void ScrollViewSmooth::handleMoveLogic(Touch* touch)
{
    // Both points are converted before subtracting, so the step is in the view's own points even
    // when the view is scaled. It covers the latest event only; the distance used up by the
    // threshold is not made up.
    const Vec2 delta =
        convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getPreviousLocation());
    scrollChildren(delta);
    recordMoveSample(delta);
}

void ScrollViewSmooth::handleReleaseLogic(Touch* touch)
{
    // The release counts as a sample too. A finger that rests before lifting adds time without
    // distance: 60 points in 0.1 s followed by 0.3 s of rest give 60 / 0.4 = 150 points per second
    // instead of 600.
    recordMoveSample(convertToNodeSpace(touch->getLocation()) -
                     convertToNodeSpace(touch->getPreviousLocation()));
    // Bouncing back takes precedence; content past its limit gets no inertia.
    if (startBounceBackIfNeeded()) return;
    const Vec2 velocity = releaseVelocity();
    if (velocity != Vec2::ZERO) startInertiaScroll(velocity);
}

// ---- Movement -------------------------------------------------------------------------

void ScrollViewSmooth::scrollChildren(const Vec2& delta)
{
    Vec2 step = delta;
    // With bounce, a drag beyond the limit follows the finger at half speed. Without it, the step
    // is cut to end on the limit: at y = -290 with a minimum of -300, a step of -30 gets a
    // correction of +20 and becomes -10.
    if (_bounceable) {
        const Vec2 out = getHowMuchOutOfBoundary(Vec2::ZERO);
        if (out.x != 0.f) step.x *= 0.5f;
        if (out.y != 0.f) step.y *= 0.5f;
    } else {
        step += getHowMuchOutOfBoundary(step);
    }
    moveInnerContainer(step, false);
}

// Returns the shift that would bring the content back to its lower y limit after moving by
// addition, or zero if it is not below it. Callers pass zero to test the present position, or a
// planned move to test it beforehand.
Vec2 ScrollViewSmooth::getHowMuchOutOfBoundary(const Vec2& addition)
{
    if (!_container) return Vec2::ZERO;
    const float y = _container->getPositionY() + addition.y;
    const float minY = minContainerOffset().y;
    if (y < minY) return Vec2(0.f, minY - y);
    return Vec2::ZERO;
}

bool ScrollViewSmooth::isNearlyZero(const Vec2& v)
{
    return std::fabs(v.x) <= ZERO_EPSILON && std::fabs(v.y) <= ZERO_EPSILON;
}

Vec2 ScrollViewSmooth::alongScrollAxes(const Vec2& v) const
{
    Vec2 result = v;
    if (_direction == Direction::VERTICAL) result.x = 0.f;
    if (_direction == Direction::HORIZONTAL) result.y = 0.f;
    return result;
}

void ScrollViewSmooth::moveInnerContainer(const Vec2& delta, bool reachedEnd)
{
    setContentOffset(getContentOffset() + alongScrollAxes(delta), false);
    // A glide that ends beyond the limit is followed by a bounce back.
    if (reachedEnd && _bounceable) startBounceBackIfNeeded();
}

// steps and gaps run in parallel, so the oldest entry leaves both together. Each gap is the time
// since the previous sample, or since the press for the first one.
void ScrollViewSmooth::recordMoveSample(const Vec2& delta)
{
    while (_samples.steps.size() >= VELOCITY_SAMPLES) {
        _samples.steps.erase(_samples.steps.begin());
        _samples.gaps.erase(_samples.gaps.begin());
    }
    _samples.steps.push_back(delta);
    const int64_t now = Clock::monotonicMs();
    _samples.gaps.push_back(static_cast<float>(now - _samples.lastMs) / 1000.f);
    _samples.lastMs = now;
}

// Total distance over total time, with the time kept in a sensible range: 10 points in 5 ms count
// as 0.2 s and give 50 points per second, 15 ms count as 20 ms, and 0.8 s counts as 0.5 s. With no
// samples or no elapsed time the result is zero and no glide starts.
Vec2 ScrollViewSmooth::releaseVelocity() const
{
    float total = 0.f;
    for (float t : _samples.gaps)
        total += t;
    if (_samples.gaps.empty() || total == 0.f) return Vec2::ZERO;
    if (total < SHORT_SPAN_SECONDS)
        total = SHORT_SPAN_REPLACEMENT;
    else if (total < MIN_SPAN_SECONDS)
        total = MIN_SPAN_SECONDS;
    else if (total >= MAX_SPAN_SECONDS)
        total = MAX_SPAN_SECONDS;
    Vec2 sum;
    for (const Vec2& d : _samples.steps)
        sum += d;
    return Vec2(sum.x / total, sum.y / total);
}

// Returns true only when a bounce was started, which tells handleReleaseLogic to skip the inertia.
// The correction itself serves as the distance to glide.
bool ScrollViewSmooth::startBounceBackIfNeeded()
{
    if (!_bounceable) return false;
    const Vec2 out = getHowMuchOutOfBoundary(Vec2::ZERO);
    if (isNearlyZero(out)) return false;
    startAutoScroll(out, BOUNCE_BACK_SECONDS);
    return true;
}

void ScrollViewSmooth::startInertiaScroll(const Vec2& velocity)
{
    startAttenuatingAutoScroll(velocity * INERTIA_DISTANCE_FACTOR, velocity);
}

void ScrollViewSmooth::startAttenuatingAutoScroll(const Vec2& delta, const Vec2& initialVelocity)
{
    // The fourth root makes the duration grow slowly with speed: a flick 16 times as fast glides
    // twice as long.
    const float seconds = std::sqrt(std::sqrt(initialVelocity.length() / INERTIA_TIME_DIVISOR));
    startAutoScroll(delta, seconds);
}

// Replaces any glide in progress, for inertia and bounce back alike. The start offset is stored so
// that update() can compute positions from it.
void ScrollViewSmooth::startAutoScroll(const Vec2& delta, float seconds)
{
    _glide.delta = alongScrollAxes(delta);
    _glide.running = true;
    _glide.from = getContentOffset();
    _glide.duration = seconds;
    _glide.elapsed = 0.f;
    _glide.braking = false;
    _glide.brakeFrom = Vec2::ZERO;

    const Vec2 current = getHowMuchOutOfBoundary(Vec2::ZERO);
    if (!isNearlyZero(current)) {
        // Marks that the glide began outside, so glideShouldBrake does not take it for a crossing.
        // It brakes from the start if its end lies outside on the same side; a bounce back ends at
        // zero overshoot and so runs at full speed.
        _glide.outOfBounds = true;
        const Vec2 after = getHowMuchOutOfBoundary(_glide.delta);
        if (current.x * after.x > 0.f || current.y * after.y > 0.f) _glide.braking = true;
    }
}

// Also updates the state, so it is meant to run once per frame. The first frame found outside
// after being inside records where braking began, and braking then lasts until the next
// startAutoScroll.
bool ScrollViewSmooth::glideShouldBrake()
{
    if (_glide.braking) return true;
    const Vec2 out = getHowMuchOutOfBoundary(Vec2::ZERO);
    if (isNearlyZero(out)) {
        _glide.outOfBounds = false;
        return false;
    }
    if (!_glide.outOfBounds) {
        _glide.outOfBounds = true;
        _glide.braking = true;
        _glide.brakeFrom = getContentOffset();
        return true;
    }
    return false;
}

void ScrollViewSmooth::update(float dt)
{
    if (!_glide.running) return;

    const bool brake = glideShouldBrake();
    const float brakingFactor = brake ? BRAKE_FACTOR : 1.f;
    // While braking, time runs at a different rate as well, so the glide's length depends on when
    // it crossed the limit.
    _glide.elapsed += dt * (brake ? BRAKE_TIME_SPEEDUP : 1.f);

    float progress = 1.f;
    if (_glide.duration > 0.f) progress = std::min(1.f, _glide.elapsed / _glide.duration);
    const float t = progress - 1.f;
    // A quintic ease-out: at half the time, t = -0.5 and eased = 1 - 0.03125, so about 97 percent
    // of the distance is done. The end test is met slightly early, at about 96 percent of the
    // duration, and the position then snaps to the exact end.
    const float eased = 1.f + t * t * t * t * t;
    const bool reachedEnd = std::fabs(eased - 1.f) <= FLT_EPSILON;

    Vec2 position = _glide.from + _glide.delta * (reachedEnd ? 1.f : eased);
    // Scales the part of the path beyond brakeFrom. Without braking the factor is 1 and the
    // position comes out unchanged, apart from rounding.
    if (_bounceable) position = _glide.brakeFrom + (position - _glide.brakeFrom) * brakingFactor;
    // Must come before moveInnerContainer, which may start a bounce back and set running again;
    // cleared afterwards, the flag would cancel that bounce.
    if (reachedEnd) _glide.running = false;
    moveInnerContainer(position - getContentOffset(), reachedEnd);
}

// ---- Lifecycle and drawing ---------------------------------------------------------------

void ScrollViewSmooth::onEnter()
{
    Layer::onEnter();
    // Glides and bounces advance in update(), so without this they would start but not move.
    scheduleUpdate();
}

void ScrollViewSmooth::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
    if (!_visible) return;
    const uint32_t flags = processParentFlags(parentTransform, parentFlags);

    Director* director = Director::getInstance();
    director->pushMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
    director->loadMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW, _modelViewTransform);

    if (renderer) {
        _clipOnCommand.init(_globalZOrder);
        // The function runs when the renderer executes the command, not during the visit. The
        // renderer is given a pointer to a member, so the view has to stay alive until the
        // commands have been executed.
        _clipOnCommand.func = [this] { beginWindowClip(); };
        renderer->addCommand(&_clipOnCommand);
    }

    sortAllChildren();
    // Retained for the walk: a visit may remove nodes.
    Vector<Node*> children(_children);
    size_t i = 0;
    for (; i < children.size(); ++i) {
        Node* child = children.at(i);
        // Children with a negative local order are visited before the view's own draw, the others
        // after it; the second loop carries on from the same index.
        if (child->getLocalZOrder() >= 0) break;
        // A child may have been removed by an earlier child's visit; the copied list keeps it
        // alive, but it is no longer drawn here.
        if (child->getParent() == this) child->visit(renderer, _modelViewTransform, flags);
    }
    if (isVisitableByVisitingCamera()) draw(renderer, _modelViewTransform, flags);
    for (; i < children.size(); ++i) {
        Node* child = children.at(i);
        if (child->getParent() == this) child->visit(renderer, _modelViewTransform, flags);
    }

    if (renderer) {
        _clipOffCommand.init(_globalZOrder);
        _clipOffCommand.func = [this] { endWindowClip(); };
        renderer->addCommand(&_clipOffCommand);
    }
    director->popMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
}

void ScrollViewSmooth::beginWindowClip()
{
    if (!_clipsToWindow) return;
    // Tells endWindowClip how to undo the clip. A value left from an earlier frame would make it
    // restore an old rectangle instead of switching the scissor off.
    _outerScissorSaved = false;
    GLView* view = Director::getInstance()->getOpenGLView();
    if (!view || view->isVrRendererPresent()) return;

    const Rect frame = getViewRect();
    if (!view->isScissorEnabled()) {
        view->setScissorEnabled(true);
        view->setScissorInPoints(frame.origin.x, frame.origin.y, frame.size.width, frame.size.height);
        return;
    }
    _outerScissor = view->getScissorRect();
    _outerScissorSaved = true;
    // Inside an already clipped area the view may show only the overlap: a frame from 0 to 200
    // within an outer clip from 150 to 400 leaves 150 to 200.
    if (frame.intersectsRect(_outerScissor)) {
        const Rect clip = frame.intersection(_outerScissor);
        view->setScissorInPoints(clip.origin.x, clip.origin.y, clip.size.width, clip.size.height);
    } else {
        // Outside the parent's clip nothing of the view may show.
        view->setScissorInPoints(frame.origin.x, frame.origin.y, 0.f, 0.f);
    }
}

// Repeats the early exits of beginWindowClip so that nothing is undone that was not set. An outer
// rectangle is put back for whatever is drawn next; otherwise this view had enabled the scissor
// itself and turns it off.
void ScrollViewSmooth::endWindowClip()
{
    if (!_clipsToWindow) return;
    GLView* view = Director::getInstance()->getOpenGLView();
    if (!view || view->isVrRendererPresent()) return;
    if (_outerScissorSaved) {
        view->setScissorInPoints(_outerScissor.origin.x, _outerScissor.origin.y, _outerScissor.size.width,
                                 _outerScissor.size.height);
    } else {
        view->setScissorEnabled(false);
    }
}

} // namespace fenmo2d::extension

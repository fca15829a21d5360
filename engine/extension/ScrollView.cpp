/*
 * Shows a window of the view's size onto a container node that may be larger, and scrolls by
 * moving that container. Children and the content size go to the container, while the view's own
 * size sets the clip rectangle and the offset limits. A drag moves the container through
 * setContentOffset, its release starts a glide that slows down frame by frame, and
 * relocateContainer then brings the content back within the limits. Animated scrolls run as an
 * action on the container, with a scheduled callback that keeps the delegate informed. A new touch
 * ends either motion. Limits depend on view size, content size and scale, so updateInset must
 * follow a change to them.
 */
#include "extension/ScrollView.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

#include "2d/ActionInstant.h"
#include "2d/ActionInterval.h"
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

constexpr float DEFAULT_VIEW_SIDE = 200.f;
// Longest step of the glide in one frame, in 1/60 s (a stalled frame does not fling the content away).
constexpr float MAX_GLIDE_FRAMES = 10.f;
// Each name is used both to schedule and to unschedule its callback, so the pairs must match. The
// zoom key is what updateTweenAction compares with.
const char* const KEY_DEACCELERATE = "ScrollView::deaccelerate";
const char* const KEY_ANIMATED_SCROLL = "ScrollView::animatedScroll";
const char* const KEY_ZOOM = "zoomScale";
constexpr int ZOOM_TWEEN_TAG = 0x5C0011;

// A distance on screen in inches (points through the view's scale, at the device's DPI).
float pointsToInches(float points)
{
    float factor = 1.f;
    if (GLView* view = Director::getInstance()->getOpenGLView())
        factor = (view->getScaleX() + view->getScaleY()) / 2.f;
    // With a view scale of 2 and 320 DPI, 80 points are 80 * 2 / 320 = 0.5 inch. Without a
    // positive DPI the result is 0.
    const int dpi = Device::getDPI();
    return dpi > 0 ? points * factor / static_cast<float>(dpi) : 0.f;
}

} // namespace

ScrollView* ScrollView::create()
{
    return create(Size(DEFAULT_VIEW_SIDE, DEFAULT_VIEW_SIDE), nullptr);
}

ScrollView* ScrollView::create(const Size& viewSize, Node* container)
{
    auto* view = new (std::nothrow) ScrollView();
    if (view && view->initWithViewSize(viewSize, container)) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

bool ScrollView::init()
{
    return initWithViewSize(Size(DEFAULT_VIEW_SIDE, DEFAULT_VIEW_SIDE), nullptr);
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container)
{
    if (!Layer::init()) return false;
    // A node can have one parent, so a container that sits elsewhere is refused and creation
    // fails.
    if (container && container->getParent()) {
        log("ScrollView: the container already has a parent");
        return false;
    }
    if (!container) {
        container = Layer::create();
        if (!container) return false;
        container->setIgnoreAnchorPointForPosition(false);
        container->setAnchorPoint(Vec2(0.f, 0.f));
    }
    _container = container;
    // With the anchor at its lower left corner the container's position is the scroll offset
    // itself.
    _container->setPosition(Vec2(0.f, 0.f));
    _container->setIgnoreAnchorPointForPosition(false);
    _container->setAnchorPoint(Vec2(0.f, 0.f));
    Layer::addChild(_container, 0, _container->getName());

    _delegate = nullptr;
    _bounceable = true;
    _clippingToBounds = true;
    _direction = Direction::BOTH;
    // Equal limits pin the scale at 1, so zooming has no effect until the range is widened.
    _minScale = _maxScale = 1.f;
    // Comes after the container is set, because the insets are computed from its size and scale.
    setViewSize(viewSize);
    setTouchEnabled(true);
    return true;
}

ScrollView::~ScrollView()
{
    // The sequence ends in a callback that captures this view, so it must not keep running on a
    // container that outlives the view.
    if (_animatedScroll && _container) _container->stopAction(_animatedScroll);
    FENMO_SAFE_RELEASE_NULL(_animatedScroll);
    FENMO_SAFE_RELEASE_NULL(_touchListener);
}

// ---- Offset and limits ------------------------------------------------------

void ScrollView::setContentOffset(const Vec2& offset, bool animated)
{
    if (!_container) return;
    if (animated) {
        setContentOffsetInDuration(offset, BOUNCE_DURATION);
        return;
    }
    Vec2 clamped = offset;
    // A bounceable view takes the offset as it is, even past the limits; the glide or a cancelled
    // touch brings it back later.
    if (!_bounceable) {
        // A container smaller than the view keeps its left and top edges at the view's.
        const Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
        // The order of min and max differs per axis on purpose. A 100 x 100 container in a 200 x
        // 200 view has lo = 100 and hi = 0 on both axes: x ends at 0 (left edge) and y at 100 (top
        // edge). For a 500 wide container lo.x is -300, so -350 becomes -300.
        clamped.x = std::min(hi.x, std::max(lo.x, clamped.x));
        clamped.y = std::max(lo.y, std::min(hi.y, clamped.y));
    }
    _container->setPosition(clamped);
    if (_delegate) _delegate->scrollViewDidScroll(this);
}

Vec2 ScrollView::getContentOffset() const
{
    return _container ? _container->getPosition() : Vec2(0.f, 0.f);
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float duration)
{
    if (!_container) return;
    stopAnimatedContentOffset();
    // Written as a negation so that a NaN duration also jumps straight to the offset.
    if (!(duration > 0.f)) {
        setContentOffset(offset, false);
        return;
    }
    auto* move = MoveTo::create(duration, offset);
    auto* done = CallFunc::create([this] { stoppedAnimatedScroll(); });
    Sequence* sequence = move && done ? Sequence::createWithTwoActions(move, done) : nullptr;
    if (!sequence) return;
    _animatedScroll = sequence;
    // Our own retain keeps the pointer valid for stopAnimatedContentOffset, whatever the action
    // manager does with the action.
    _animatedScroll->retain();
    _container->runAction(_animatedScroll);
    // The action moves the container without going through setContentOffset, so this callback
    // tells the delegate about each frame.
    schedule([this](float dt) { performedAnimatedScroll(dt); }, KEY_ANIMATED_SCROLL);
}

void ScrollView::stopAnimatedContentOffset()
{
    unschedule(KEY_ANIMATED_SCROLL);
    if (!_animatedScroll) return;
    // Stopping the sequence also drops its final callback, so an interrupted scroll does not reach
    // stoppedAnimatedScroll.
    if (_container) _container->stopAction(_animatedScroll);
    FENMO_SAFE_RELEASE_NULL(_animatedScroll);
}

void ScrollView::performedAnimatedScroll(float)
{
    if (_dragging) {
        unschedule(KEY_ANIMATED_SCROLL);
        return;
    }
    if (_delegate) _delegate->scrollViewDidScroll(this);
}

void ScrollView::stoppedAnimatedScroll()
{
    unschedule(KEY_ANIMATED_SCROLL);
    // Called from inside the finishing action, which the action manager still holds.
    if (_animatedScroll) {
        _animatedScroll->autorelease();
        _animatedScroll = nullptr;
    }
    if (_delegate) _delegate->scrollViewDidScroll(this);
}

Vec2 ScrollView::maxContainerOffset() const
{
    // The offset at which the container's left and bottom edges meet the view's; (0, 0) with the
    // anchor used here.
    if (!_container) return Vec2(0.f, 0.f);
    const Vec2 anchor =
        _container->isIgnoreAnchorPointForPosition() ? Vec2(0.f, 0.f) : _container->getAnchorPoint();
    const Size& size = _container->getContentSize();
    return Vec2(anchor.x * size.width * _container->getScaleX(),
                anchor.y * size.height * _container->getScaleY());
}

Vec2 ScrollView::minContainerOffset() const
{
    // The offset at which the right and top edges meet the view's. A 500 wide container in a 200
    // wide view gives 200 - 500 = -300, and at scale 2 gives 200 - 1000 = -800. A container
    // smaller than the view makes this larger than the maximum.
    if (!_container) return Vec2(0.f, 0.f);
    const Vec2 anchor =
        _container->isIgnoreAnchorPointForPosition() ? Vec2(0.f, 0.f) : _container->getAnchorPoint();
    const Size& size = _container->getContentSize();
    return Vec2(_viewSize.width - (1.f - anchor.x) * size.width * _container->getScaleX(),
                _viewSize.height - (1.f - anchor.y) * size.height * _container->getScaleY());
}

void ScrollView::updateInset()
{
    if (!_container) return;
    // The insets widen the plain limits by a share of the view size. They are how far a bounceable
    // view may glide past its edges before it is pulled back.
    _maxInset = maxContainerOffset();
    _maxInset =
        Vec2(_maxInset.x + _viewSize.width * INSET_RATIO, _maxInset.y + _viewSize.height * INSET_RATIO);
    _minInset = minContainerOffset();
    _minInset =
        Vec2(_minInset.x - _viewSize.width * INSET_RATIO, _minInset.y - _viewSize.height * INSET_RATIO);
}

void ScrollView::relocateContainer(bool animated)
{
    if (!_container) return;
    const Vec2 old = _container->getPosition();
    const Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    // An axis that the direction does not scroll keeps its position. When nothing has to change,
    // the delegate hears nothing and no action starts.
    Vec2 target = old;
    if (_direction == Direction::BOTH || _direction == Direction::HORIZONTAL)
        target.x = std::min(hi.x, std::max(lo.x, target.x));
    if (_direction == Direction::BOTH || _direction == Direction::VERTICAL)
        target.y = std::max(lo.y, std::min(hi.y, target.y));
    if (target.x != old.x || target.y != old.y) setContentOffset(target, animated);
}

void ScrollView::deaccelerateScrolling(float dt)
{
    // A finger put down during the glide takes over, and the callback removes itself on its next
    // run.
    if (_dragging || !_container) {
        unschedule(KEY_DEACCELERATE);
        return;
    }
    // At 60 frames a second this is 1; a stall of half a second would be 30 and is cut to 10.
    const float frames = std::clamp(dt * 60.f, 0.f, MAX_GLIDE_FRAMES);
    const Vec2 next = _container->getPosition() + _scrollDistance * frames;
    // Raising the rate to the number of frames makes the slowdown independent of the frame rate:
    // one step of two frames slows as much as two steps of one.
    _scrollDistance = _scrollDistance * std::pow(DEACCEL_RATE, frames);
    setContentOffset(next);

    const Vec2 hi = _bounceable ? _maxInset : maxContainerOffset();
    const Vec2 lo = _bounceable ? _minInset : minContainerOffset();
    const bool vertical = _direction == Direction::BOTH || _direction == Direction::VERTICAL;
    const bool horizontal = _direction == Direction::BOTH || _direction == Direction::HORIZONTAL;
    const bool slow =
        std::fabs(_scrollDistance.x) <= DEACCEL_DIST && std::fabs(_scrollDistance.y) <= DEACCEL_DIST;
    // The test uses `next`, not the container's position, which setContentOffset may have clamped.
    // The glide ends when it is slow on both axes or reaches a limit on a scrolled axis, and the
    // content then eases back inside.
    if (slow || (vertical && (next.y >= hi.y || next.y <= lo.y)) ||
        (horizontal && (next.x >= hi.x || next.x <= lo.x))) {
        unschedule(KEY_DEACCELERATE);
        relocateContainer(true);
    }
}

// ---- Zoom -------------------------------------------------------------------

void ScrollView::setZoomScale(float scale)
{
    // NaN is turned away here since the clamp below could not be relied on to remove it.
    if (!_container || std::isnan(scale)) return;
    scale = std::max(_minScale, std::min(_maxScale, scale));
    if (_container->getScaleX() == scale && _container->getScaleY() == scale) return;
    // Keep the content under the view's centre where it is.
    const Vec2 centre = convertToWorldSpace(Vec2(_viewSize.width * 0.5f, _viewSize.height * 0.5f));
    const Vec2 inContainer = _container->convertToNodeSpace(centre);
    _container->setScale(scale);
    const Vec2 moved = _container->convertToWorldSpace(inContainer);
    // Say the view is 200 wide with the container at 0, and the scale goes from 1 to 2. Content
    // point 100 moves from 100 to 200, the shift is -100, and at offset -100 the point is back at
    // the centre.
    const Vec2 shift = convertToNodeSpace(centre) - convertToNodeSpace(moved);
    // Refreshed before the delegate call and the new offset, so both work with limits for the new
    // scale.
    updateInset();
    if (_delegate) _delegate->scrollViewDidZoom(this);
    setContentOffset(_container->getPosition() + shift);
}

void ScrollView::setZoomScale(float scale, bool animated)
{
    if (animated)
        setZoomScaleInDuration(scale, BOUNCE_DURATION);
    else
        setZoomScale(scale);
}

float ScrollView::getZoomScale() const
{
    return _container ? _container->getScaleX() : 1.f;
}

void ScrollView::setZoomScaleInDuration(float scale, float duration)
{
    // Done for an immediate zoom too, or the running tween would overwrite the new scale on its
    // next step.
    stopActionByTag(ZOOM_TWEEN_TAG);
    if (!(duration > 0.f)) {
        setZoomScale(scale);
        return;
    }
    if (getZoomScale() == scale) return;
    // The target is not clamped, but each step passes through setZoomScale. A target beyond the
    // maximum reaches the limit early and stays there.
    if (ActionTween* tween = ActionTween::create(duration, KEY_ZOOM, getZoomScale(), scale)) {
        tween->setTag(ZOOM_TWEEN_TAG);
        runAction(tween);
    }
}

void ScrollView::updateTweenAction(float value, const std::string& key)
{
    if (key == KEY_ZOOM) setZoomScale(value);
}

// ---- Sizes and children -----------------------------------------------------

void ScrollView::setViewSize(const Size& size)
{
    _viewSize = size;
    // Calls the Node version by name, because setContentSize of this class resizes the container
    // instead.
    Node::setContentSize(size);
    updateInset();
}

void ScrollView::setContainer(Node* container)
{
    if (!container) {
        log("ScrollView: null container");
        return;
    }
    if (container == _container) return;
    if (container->getParent()) {
        log("ScrollView: the container already has a parent");
        return;
    }
    // Holds the new container through the swap until the child list has taken it.
    container->retain();
    // Must come before _container changes, since the running action belongs to the old container.
    stopAnimatedContentOffset();
    removeAllChildrenWithCleanup(true);
    _container = container;
    _container->setIgnoreAnchorPointForPosition(false);
    _container->setAnchorPoint(Vec2(0.f, 0.f));
    Layer::addChild(_container, 0, _container->getName());
    container->release();
    // Same view size, but the insets have to be computed again for the new container.
    setViewSize(_viewSize);
}

void ScrollView::setContentSize(const Size& size)
{
    if (!_container) {
        Node::setContentSize(size);
        return;
    }
    _container->setContentSize(size);
    updateInset();
}

const Size& ScrollView::getContentSize() const
{
    // Callers get the container's size here; the view's own size is in _viewSize and _contentSize.
    return _container ? _container->getContentSize() : _contentSize;
}

void ScrollView::addChild(Node* child, int zOrder, int tag)
{
    // The container itself has to go into the view, and so does a child added before there is a
    // container.
    if (_container && child != _container)
        _container->addChild(child, zOrder, tag);
    else
        Layer::addChild(child, zOrder, tag);
}

void ScrollView::addChild(Node* child, int zOrder, const std::string& name)
{
    if (_container && child != _container)
        _container->addChild(child, zOrder, name);
    else
        Layer::addChild(child, zOrder, name);
}

Rect ScrollView::getViewRect() const
{
    return RectApplyTransform(Rect(0.f, 0.f, _viewSize.width, _viewSize.height), getNodeToWorldTransform());
}

bool ScrollView::hasVisibleParents() const
{
    for (Node* p = _parent; p; p = p->getParent())
        if (!p->isVisible()) return false;
    return true;
}

// ---- Touches ----------------------------------------------------------------

void ScrollView::setTouchEnabled(bool enabled)
{
    EventDispatcher* dispatcher = getEventDispatcher();
    // The old listener is taken out first in both cases, so enabling twice does not leave two
    // listeners that answer the same touch.
    if (_touchListener) {
        if (dispatcher) dispatcher->removeEventListener(_touchListener);
        FENMO_SAFE_RELEASE_NULL(_touchListener);
    }
    if (enabled) {
        _touchListener = EventListenerTouchOneByOne::create();
        if (_touchListener) {
            _touchListener->retain();
            _touchListener->setSwallowTouches(true);
            _touchListener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
            _touchListener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
            _touchListener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
            _touchListener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
            if (dispatcher) dispatcher->addEventListenerWithSceneGraphPriority(_touchListener, this);
        }
    } else {
        // Turning touches off in the middle of a drag forgets it, with no glide afterwards.
        _dragging = false;
        _touchMoved = false;
        _touches.clear();
    }
    Layer::setTouchEnabled(enabled);
}

bool ScrollView::onTouchBegan(Touch* touch, Event*)
{
    if (!touch || !_container || !isVisible() || !hasVisibleParents()) return false;
    // The dispatcher knows nothing of clipping: touches outside the view are not ours.
    if (!_touches.empty() || !getViewRect().containsPoint(touch->getLocation())) return false;
    // Since a touch is refused while another is tracked, the list holds one at most.
    _touches.push_back(touch);
    _touchPoint = convertTouchToNodeSpace(touch);
    _touchMoved = false;
    // This flag also makes a running glide unschedule itself; the animated scroll is stopped
    // directly below.
    _dragging = true;
    _scrollDistance = Vec2(0.f, 0.f);
    stopAnimatedContentOffset();
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event*)
{
    if (!isVisible() || !_dragging || _touches.empty() || _touches.front() != touch) return;
    // Measured in the view's space and not the container's, because the container moves under the
    // finger.
    const Vec2 point = convertTouchToNodeSpace(touch);
    Vec2 move = point - _touchPoint;
    float distance = 0.f;
    if (_direction == Direction::VERTICAL)
        distance = move.y;
    else if (_direction == Direction::HORIZONTAL)
        distance = move.x;
    else
        distance = std::sqrt(move.x * move.x + move.y * move.y);
    if (!_touchMoved && std::fabs(pointsToInches(distance)) < MOVE_INCH) return;
    // The dead zone itself is not scrolled.
    if (!_touchMoved) move = Vec2(0.f, 0.f);
    // If a touch starts at x = 100 and leaves the dead zone at 110, that move scrolls by 0 and 110
    // becomes the new start. The next move to 115 scrolls by 5.
    _touchPoint = point;
    _touchMoved = true;
    if (_direction == Direction::VERTICAL) move.x = 0.f;
    if (_direction == Direction::HORIZONTAL) move.y = 0.f;
    // The last move before release is the starting speed of the glide, in points per 1/60 s.
    _scrollDistance = move;
    setContentOffset(_container->getPosition() + move);
}

void ScrollView::onTouchEnded(Touch* touch, Event*)
{
    auto it = std::find(_touches.begin(), _touches.end(), touch);
    if (it != _touches.end()) {
        // A tap that never left the dead zone starts no glide. The callback runs on a later frame,
        // after _dragging has been cleared below.
        if (_touches.size() == 1 && _touchMoved)
            schedule([this](float dt) { deaccelerateScrolling(dt); }, KEY_DEACCELERATE);
        _touches.erase(it);
    }
    if (_touches.empty()) {
        _dragging = false;
        _touchMoved = false;
    }
}

void ScrollView::onTouchCancelled(Touch* touch, Event*)
{
    auto it = std::find(_touches.begin(), _touches.end(), touch);
    if (it != _touches.end()) _touches.erase(it);
    if (_touches.empty()) {
        // Read before the flag is reset. A cancelled drag does not glide but goes straight back
        // within the limits.
        const bool moved = _touchMoved;
        _dragging = false;
        _touchMoved = false;
        if (moved) relocateContainer(true);
    }
}

void ScrollView::onExit()
{
    // A touch still tracked when the view leaves the scene may never report its end, and
    // onTouchBegan refuses new touches while the list is not empty.
    _touches.clear();
    _dragging = false;
    _touchMoved = false;
    Layer::onExit();
}

// ---- Drawing ----------------------------------------------------------------

void ScrollView::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
    if (!_visible) return;
    if (!_clippingToBounds || !renderer) {
        Layer::visit(renderer, parentTransform, parentFlags);
        return;
    }
    const Mat4 modelView = parentTransform * getNodeToParentTransform();
    // Stored in a member because the scissor is set later, when the renderer runs the queued
    // command.
    _scissorInDesign = RectApplyTransform(Rect(0.f, 0.f, _viewSize.width, _viewSize.height), modelView);

    // The group gives the content a queue of its own, so the scissor commands before and after it
    // enclose the children and nothing else. The renderer keeps pointers to the commands, which is
    // why they are members and not locals.
    _groupCommand.init(_globalZOrder);
    renderer->addCommand(&_groupCommand);
    renderer->pushGroup(_groupCommand.getRenderQueueID());

    _beforeDrawCommand.init(_globalZOrder);
    _beforeDrawCommand.func = [this] { onBeforeDraw(); };
    renderer->addCommand(&_beforeDrawCommand);

    Layer::visit(renderer, parentTransform, parentFlags);

    _afterDrawCommand.init(_globalZOrder);
    _afterDrawCommand.func = [this] { onAfterDraw(); };
    renderer->addCommand(&_afterDrawCommand);

    renderer->popGroup();
}

void ScrollView::onBeforeDraw()
{
    GLView* view = Director::getInstance()->getOpenGLView();
    if (!view || !view->hasGLContext()) return;
    _scissorRestored = view->isScissorEnabled();
    Rect r = _scissorInDesign;
    // Inside another clipped view the two rectangles are intersected, so the inner content cannot
    // show outside the outer one. Spans of 0 to 200 and 150 to 300 leave 150 to 200.
    if (_scissorRestored) {
        _parentScissorRect = view->getScissorRect();
        r = r.intersection(_parentScissorRect);
    }
    glEnable(GL_SCISSOR_TEST);
    view->setScissorInPoints(r.origin.x, r.origin.y, r.size.width, r.size.height);
}

void ScrollView::onAfterDraw()
{
    GLView* view = Director::getInstance()->getOpenGLView();
    if (!view || !view->hasGLContext()) return;
    // Puts back what onBeforeDraw found: the outer rectangle if there was one, else no scissor
    // test at all.
    if (_scissorRestored) {
        view->setScissorInPoints(_parentScissorRect.origin.x, _parentScissorRect.origin.y,
                                 _parentScissorRect.size.width, _parentScissorRect.size.height);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

std::string ScrollView::getDescription() const
{
    char buf[64];
    std::snprintf(buf, sizeof(buf), "<ScrollView | Tag = %d>", _tag);
    return buf;
}

} // namespace fenmo2d::extension

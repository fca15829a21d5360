#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "2d/ActionTween.h"
#include "2d/Layer.h"
#include "base/RefVector.h"
#include "base/Touch.h"
#include "renderer/CustomCommand.h"

namespace fenmo2d {
class Action;
class Event;
class EventListenerTouchOneByOne;
} // namespace fenmo2d

namespace fenmo2d::extension {

class ScrollViewSmooth;

// Told about the movement of a ScrollViewSmooth. Both calls do nothing by default.
class ScrollViewDelegateSmooth
{
  public:
    virtual ~ScrollViewDelegateSmooth() = default;
    // After every change of the content offset.
    virtual void scrollViewDidScroll(ScrollViewSmooth* view) { (void)view; }
    // After a zoom change, before the offset is corrected.
    virtual void scrollViewDidZoom(ScrollViewSmooth* view) { (void)view; }
};

// A window of a fixed view size onto a larger container node. Drawing is
// clipped to the window with the scissor. A drag moves the container one to
// one; on release the content flies on under a quintic ease-out whose length
// and duration follow the finger's velocity over its last five movements, and
// it brakes and bounces back when it went below the minimum vertical offset.
// View, offsets and sizes are in points of the view's own space.
class ScrollViewSmooth : public Layer, public ActionTweenDelegate
{
  public:
    enum class Direction : int32_t
    {
        HORIZONTAL = 0,
        VERTICAL = 1,
        BOTH = 2
    };

    static constexpr float DEFAULT_VIEW_SIDE = 200.f;
    // A drag starts once the finger moved this far from its last accepted point.
    static constexpr float MOVE_THRESHOLD_INCHES = 7.f / 160.f;
    // Touches are claimed only while fewer than this many are tracked.
    static constexpr size_t MAX_TRACKED_TOUCHES = 3;
    static constexpr size_t TOUCH_RESERVE = 15;
    // The release velocity is estimated from at most this many movements.
    static constexpr size_t VELOCITY_SAMPLES = 5;
    // Fraction of the release velocity (points per second) travelled by inertia.
    static constexpr float INERTIA_DISTANCE_FACTOR = 0.7f;
    static constexpr float INERTIA_TIME_DIVISOR = 5.f;
    static constexpr float BOUNCE_BACK_SECONDS = 1.f;
    // Out of bounds an auto-scroll covers this fraction of its remaining way, that many times faster.
    static constexpr float BRAKE_FACTOR = 0.05f;
    static constexpr float BRAKE_TIME_SPEEDUP = 20.f;
    static constexpr float ANIMATED_OFFSET_SECONDS = 0.15f;
    static constexpr float PAGE_MOVE_SECONDS = 0.2f;
    // Components at most this large count as zero.
    static constexpr float ZERO_EPSILON = 0.0001f;

    static ScrollViewSmooth* create();
    static ScrollViewSmooth* create(const Size& viewSize, Node* container = nullptr);

    ~ScrollViewSmooth() override;

    // initWithViewSize((200, 200), null).
    bool init() override;
    // A null container makes an empty layer with anchor (0, 0) as the container.
    virtual bool initWithViewSize(const Size& viewSize, Node* container = nullptr);

    // Replaces the container (null is ignored); every child of the old container and of the view is removed.
    void setContainer(Node* container);
    Node* getContainer() const { return _container; }

    // Stores the view size and makes it the view's own content size.
    void setViewSize(const Size& size);
    const Size& getViewSize() const { return _viewSize; }

    // The container's content size.
    void setContentSize(const Size& size) override;
    const Size& getContentSize() const override;

    virtual void setDirection(Direction direction) { _direction = direction; }
    Direction getDirection() const { return _direction; }

    void setDelegate(ScrollViewDelegateSmooth* delegate) { _delegate = delegate; }
    ScrollViewDelegateSmooth* getDelegate() const { return _delegate; }

    void setBounceable(bool bounceable) { _bounceable = bounceable; }
    bool isBounceable() const { return _bounceable; }
    void setClippingToBounds(bool clipping) { _clipsToWindow = clipping; }
    bool isClippingToBounds() const { return _clipsToWindow; }
    bool isDragging() const { return _dragging; }
    bool isTouchMoved() const { return _pastThreshold; }
    bool isAutoScrolling() const { return _glide.running; }
    int getCurrentPage() const { return _currentPage; }

    // The container's position.
    Vec2 getContentOffset() const;
    // Animated: over 0.15 s. Otherwise at once, clamped into the bounds when not bounceable.
    void setContentOffset(const Vec2& offset, bool animated = false);
    // Moves the container to `offset` over `seconds`, reporting every frame.
    void setContentOffsetInDuration(const Vec2& offset, float seconds);
    void stopAnimatedContentOffset();

    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;
    // The window in world coordinates.
    Rect getViewRect() const;
    // Whether the node (a child of the container) intersects the visible part of the container.
    bool isNodeVisible(Node* node) const;
    bool hasVisibleParents() const;

    // The container's scale; it stays within the limits, both 1.
    float getZoomScale() const;
    void setZoomScale(float scale);
    void setZoomScale(float scale, bool animated);
    void setZoomScaleInDuration(float scale, float seconds);
    float getMinScale() const { return _zoomMin; }
    float getMaxScale() const { return _zoomMax; }
    void updateTweenAction(float value, const std::string& key) override;

    // Installs (or removes) the swallowing one-by-one touch listener of the view.
    void setTouchEnabled(bool enabled) override;
    bool isTouchEnabled() const override { return _touchListener != nullptr; }

    using Layer::pause;
    using Layer::resume;
    // Pause or resume the container and its children.
    void pause(Ref* sender);
    void resume(Ref* sender);

    // The container goes to the view; every other node goes to the container.
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    using Layer::addChild;
    void removeChild(Node* child, bool cleanup = true) override;
    // The container's children, then the view's.
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void removeAllChildren() override;

    // Puts page `page` of the view's extent into the window, at once or over 0.2 s.
    void vxMoveToPage(int page);
    void vxMoveToPageWithAnimation(int page);

    // Hiding the view forgets its touches (a drag in progress ends without a throw).
    void setVisible(bool visible) override;
    void onEnter() override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    // Advances a running auto-scroll.
    void update(float dt) override;

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

  protected:
    ScrollViewSmooth() = default;

    // Stops an auto-scroll and restarts the velocity samples.
    virtual void handlePressLogic(Touch* touch);
    // Scrolls by the touch's last step and records it as a sample.
    virtual void handleMoveLogic(Touch* touch);
    // Records the last step, then bounces back or throws the content.
    virtual void handleReleaseLogic(Touch* touch);
    virtual void scrollChildren(const Vec2& delta);
    // How far the container (moved by `addition`) is below its minimum vertical offset; zero otherwise.
    virtual Vec2 getHowMuchOutOfBoundary(const Vec2& addition);
    virtual void moveInnerContainer(const Vec2& delta, bool reachedEnd);
    virtual void startAttenuatingAutoScroll(const Vec2& delta, const Vec2& initialVelocity);

    void recordMoveSample(const Vec2& delta);
    // Points per second from the stored samples.
    Vec2 releaseVelocity() const;
    bool startBounceBackIfNeeded();
    void startInertiaScroll(const Vec2& velocity);
    void startAutoScroll(const Vec2& delta, float seconds);
    bool glideShouldBrake();
    Vec2 alongScrollAxes(const Vec2& v) const;
    static bool isNearlyZero(const Vec2& v);

    void reportAnimatedOffset(float dt);
    void finishAnimatedOffset();
    void beginWindowClip();
    void endWindowClip();
    void forgetTouches();

    ScrollViewDelegateSmooth* _delegate = nullptr; // not retained
    Direction _direction = Direction::BOTH;
    bool _dragging = false;
    Node* _container = nullptr; // retained; also the view's child
    bool _pastThreshold = false;
    bool _bounceable = true;
    bool _clipsToWindow = true;
    Vec2 _trackPoint;
    float _pinchStartDistance = 0.f;
    Vector<Touch*> _trackedTouches;
    Size _viewSize;
    float _zoomMin = 1.f, _zoomMax = 1.f;
    Rect _outerScissor;
    bool _outerScissorSaved = false;
    EventListenerTouchOneByOne* _touchListener = nullptr; // retained
    CustomCommand _clipOnCommand;
    CustomCommand _clipOffCommand;
    Action* _offsetAnimation = nullptr; // retained while it runs
    int _currentPage = 0;

    // An auto-scroll: the content eases from `from` by `delta` over `duration`.
    struct Glide
    {
        bool running = false;
        bool outOfBounds = false; // below the minimum offset at the last braking test
        bool braking = false;
        Vec2 brakeFrom; // the container's position when braking began
        Vec2 delta;
        float duration = 0.f; // seconds
        float elapsed = 0.f;  // seconds, 20 times faster while braking
        Vec2 from;
    } _glide;

    // The last movements of the drag and the seconds before each, oldest first.
    struct MoveSamples
    {
        int64_t lastMs = 0; // engine clock
        std::vector<Vec2> steps;
        std::vector<float> gaps;
    } _samples;
};

} // namespace fenmo2d::extension

#pragma once

#include <vector>

#include "2d/ActionTween.h"
#include "2d/Layer.h"
#include "renderer/CustomCommand.h"
#include "renderer/GroupCommand.h"

namespace fenmo2d {

class EventListenerTouchOneByOne;
class Touch;

namespace extension {

class ScrollView;

// Told about every change of the content offset and of the zoom.
class ScrollViewDelegate
{
  public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* /*view*/) {}
    virtual void scrollViewDidZoom(ScrollView* /*view*/) {}
};

// A window of `viewSize` onto a larger container node. The container's
// position is the content offset: (0, 0) shows its bottom-left corner, and
// scrolling towards its end makes the offset negative. A one-finger drag moves
// the container (after a small dead zone) and, on release, keeps it gliding
// with decelerating speed. Without bounce the offset stays between
// minContainerOffset and maxContainerOffset; with bounce a drag may pass
// them, the glide stops a fifth of the view beyond them, and the container
// springs back. Drawing can be clipped to the view.
class ScrollView : public Layer, public ActionTweenDelegate
{
  public:
    enum class Direction
    {
        NONE = -1,
        HORIZONTAL = 0,
        VERTICAL = 1,
        BOTH = 2
    };

    // Speed kept per 1/60 s while gliding after a drag.
    static constexpr float DEACCEL_RATE = 0.95f;
    // The glide stops below this speed (points per 1/60 s).
    static constexpr float DEACCEL_DIST = 1.0f;
    // Duration of an animated offset change and of the spring back (seconds).
    static constexpr float BOUNCE_DURATION = 0.15f;
    // How far past the ends a bouncing view may be dragged, as a part of the view size.
    static constexpr float INSET_RATIO = 0.2f;
    // A drag starts after the finger moved this far (inches).
    static constexpr float MOVE_INCH = 7.0f / 160.0f;

    // A view of 200 x 200 points with its own empty container.
    static ScrollView* create();
    // The container is retained as a child; null makes an empty one.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);

    bool init() override;
    virtual bool initWithViewSize(const Size& viewSize, Node* container = nullptr);
    ~ScrollView() override;

    // Moves the container to `offset` (clamped when bounce is off) and tells
    // the delegate; animated takes BOUNCE_DURATION.
    void setContentOffset(const Vec2& offset, bool animated = false);
    Vec2 getContentOffset() const;
    // Moves the container to `offset` over `duration` seconds, telling the
    // delegate every frame and at the end.
    void setContentOffsetInDuration(const Vec2& offset, float duration);
    // Stops an animated offset change where it is.
    void stopAnimatedContentOffset();

    // The container's uniform scale, kept between the minimum and maximum
    // scale, around the view's centre.
    void setZoomScale(float scale);
    void setZoomScale(float scale, bool animated);
    float getZoomScale() const;
    void setZoomScaleInDuration(float scale, float duration);
    void setMinScale(float scale) { _minScale = scale; }
    float getMinScale() const { return _minScale; }
    void setMaxScale(float scale) { _maxScale = scale; }
    float getMaxScale() const { return _maxScale; }

    // The offset that shows the container's bottom-left corner.
    Vec2 maxContainerOffset() const;
    // The offset that shows the container's top-right corner.
    Vec2 minContainerOffset() const;
    // Recomputes the overshoot limits from the container and view sizes.
    void updateInset();

    bool isBounceable() const { return _bounceable; }
    void setBounceable(bool bounceable) { _bounceable = bounceable; }
    bool isClippingToBounds() const { return _clippingToBounds; }
    void setClippingToBounds(bool clipping) { _clippingToBounds = clipping; }
    Direction getDirection() const { return _direction; }
    virtual void setDirection(Direction direction) { _direction = direction; }
    const Size& getViewSize() const { return _viewSize; }
    void setViewSize(const Size& size);
    Node* getContainer() const { return _container; }
    // Replaces the container (and every other child).
    void setContainer(Node* container);
    ScrollViewDelegate* getDelegate() const { return _delegate; }
    // Not retained.
    void setDelegate(ScrollViewDelegate* delegate) { _delegate = delegate; }

    bool isDragging() const { return _dragging; }
    // True once the current touch moved past the dead zone.
    bool isTouchMoved() const { return _touchMoved; }
    // The view's rectangle in world space.
    Rect getViewRect() const;

    void setTouchEnabled(bool enabled) override;
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    // The content size is the container's.
    void setContentSize(const Size& size) override;
    const Size& getContentSize() const override;
    // Children go into the container (the container itself into the view).
    void addChild(Node* child, int zOrder, int tag) override;
    void addChild(Node* child, int zOrder, const std::string& name) override;
    using Layer::addChild;

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    void onExit() override;
    void updateTweenAction(float value, const std::string& key) override;
    std::string getDescription() const override;

  protected:
    ScrollView() = default;
    // Moves the offset back inside the limits when it is outside.
    void relocateContainer(bool animated);
    void deaccelerateScrolling(float dt);
    void performedAnimatedScroll(float dt);
    void stoppedAnimatedScroll();
    void onBeforeDraw();
    void onAfterDraw();
    bool hasVisibleParents() const;

    ScrollViewDelegate* _delegate = nullptr;
    Direction _direction = Direction::BOTH;
    bool _dragging = false;
    bool _touchMoved = false;
    bool _bounceable = false;
    bool _clippingToBounds = false;
    Node* _container = nullptr; // a child
    Size _viewSize;
    // Points per 1/60 s of the last drag step; the glide's speed.
    Vec2 _scrollDistance;
    // The last touch point, in this node's space.
    Vec2 _touchPoint;
    float _minScale = 1.f, _maxScale = 1.f;
    Vec2 _maxInset, _minInset;
    // Claimed touches that have not ended (this view scrolls with one finger).
    std::vector<Touch*> _touches;
    EventListenerTouchOneByOne* _touchListener = nullptr; // retained while touch is on
    Action* _animatedScroll = nullptr;                    // retained while it runs

    // Set at visit, used at render time.
    Rect _scissorInDesign;
    bool _scissorRestored = false;
    Rect _parentScissorRect;
    GroupCommand _groupCommand;
    CustomCommand _beforeDrawCommand;
    CustomCommand _afterDrawCommand;
};

} // namespace extension
} // namespace fenmo2d

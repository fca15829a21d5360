#pragma once

#include <map>
#include <vector>

#include "2d/Layer.h"

namespace fenmo2d {

class EventListenerTouchOneByOne;
class Touch;

namespace extension {

// The base of touchable controls: enabled, selected and highlighted flags, a
// state, and targets called for control events. init registers a swallowing
// one-by-one touch listener at the control's scene-graph priority that
// forwards to the virtual onTouch* handlers (which claim nothing here).
class Control : public Layer
{
  public:
    enum class State
    {
        NORMAL = 1,
        HIGH_LIGHTED = 2,
        DISABLED = 4,
        SELECTED = 8
    };

    // Bits; a mask of several is built with operator|.
    enum class EventType
    {
        TOUCH_DOWN = 1,
        DRAG_INSIDE = 1 << 1,
        DRAG_OUTSIDE = 1 << 2,
        DRAG_ENTER = 1 << 3,
        DRAG_EXIT = 1 << 4,
        TOUCH_UP_INSIDE = 1 << 5,
        TOUCH_UP_OUTSIDE = 1 << 6,
        TOUCH_CANCEL = 1 << 7,
        VALUE_CHANGED = 1 << 8,
    };
    // The number of event bits above.
    static constexpr int EVENT_COUNT = 9;

    // A member function of the target, called with (the control, the event sent).
    using Handler = void (Ref::*)(Ref* sender, EventType event);

    static Control* create();
    bool init() override;
    ~Control() override;

    // Disabling puts the control in the DISABLED state (NORMAL when enabled
    // again) and applies to child controls too.
    virtual void setEnabled(bool enabled);
    virtual bool isEnabled() const { return _enabled; }
    virtual void setSelected(bool selected);
    virtual bool isSelected() const { return _selected; }
    virtual void setHighlighted(bool highlighted);
    virtual bool isHighlighted() const { return _highlighted; }
    // True when no ancestor is hidden.
    bool hasVisibleParents() const;
    // Asks the control to lay out its look again for the current state.
    virtual void needsLayout();

    // Calls every handler registered for each event bit of `events`.
    virtual void sendActionsForControlEvents(EventType events);
    // Registers `action` on `target` (not retained) for each bit of `events`.
    virtual void addTargetWithActionForControlEvents(Ref* target, Handler action, EventType events);
    // Unregisters matching pairs for each bit; a null target or action matches any.
    virtual void removeTargetWithActionForControlEvents(Ref* target, Handler action, EventType events);

    // The touch location in this node's space.
    virtual Vec2 getTouchLocation(Touch* touch);
    // True when the touch lies within the bounding box (parent's space).
    virtual bool isTouchInside(Touch* touch);
    // Whether the control's listener hides the touches it claims from the nodes below.
    virtual void setControlSwallowTouches(bool swallow);
    State getState() const { return _state; }

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    // Passed on to the children.
    void setOpacityModifyRGB(bool value) override;
    std::string getDescription() const override;

  protected:
    Control() = default;

    // A push button's drag: while pushed, the highlight follows the finger and
    // each move sends DRAG_ENTER, DRAG_INSIDE, DRAG_EXIT or DRAG_OUTSIDE.
    void trackPushedDrag(Touch* touch, bool pushed);

    struct Invocation
    {
        Ref* target;
        Handler action;
    };

    bool _enabled = false;
    bool _selected = false;
    bool _highlighted = false;
    State _state = State::NORMAL;
    // Handlers by event bit, in registration order.
    std::map<int, std::vector<Invocation>> _dispatchTable;
    EventListenerTouchOneByOne* _touchListener = nullptr; // retained
};

constexpr Control::EventType operator|(Control::EventType a, Control::EventType b)
{
    return static_cast<Control::EventType>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr Control::EventType operator&(Control::EventType a, Control::EventType b)
{
    return static_cast<Control::EventType>(static_cast<int>(a) & static_cast<int>(b));
}

} // namespace extension
} // namespace fenmo2d

// Turns a member function of a Ref subclass into a Control::Handler.
#define FENMO_CONTROL_SELECTOR(_SELECTOR) static_cast<::fenmo2d::extension::Control::Handler>(&_SELECTOR)

/*
 * Keeps a control's enabled, selected and highlighted flags and delivers its events to registered
 * pairs of target and action. The pairs sit in a table keyed by single event bits; sending a mask
 * splits it into bits and calls the handlers stored under each. trackPushedDrag turns the moves of
 * a touch into highlight changes and drag events. The touch callbacks here decline the touch or do
 * nothing, and needsLayout, which the flag setters call last, is empty.
 */
#include "extension/Control.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "base/EventDispatcher.h"
#include "base/EventListenerTouch.h"
#include "base/Log.h"
#include "base/Touch.h"
#include "base/TouchForwarding.h"

namespace fenmo2d::extension {

Control* Control::create()
{
    auto* control = new (std::nothrow) Control();
    if (control && control->init()) {
        control->autorelease();
        return control;
    }
    delete control;
    return nullptr;
}

// A repeated call resets the flags but keeps the touch listener it already has.
bool Control::init()
{
    if (!Layer::init()) return false;
    _state = State::NORMAL;
    _enabled = true;
    _selected = false;
    _highlighted = false;

    if (!_touchListener) {
        _touchListener = createForwardingTouchListener(this);
        if (!_touchListener) return false;
    }
    return true;
}

Control::~Control()
{
    FENMO_SAFE_RELEASE_NULL(_touchListener);
}

// The highlight doubles as the memory of where the touch was on the previous move. Starting
// without highlight, the moves outside, inside, inside, outside send DRAG_OUTSIDE, DRAG_ENTER,
// DRAG_INSIDE, DRAG_EXIT. The flag changes before the event goes out, so handlers see the new
// state.
void Control::trackPushedDrag(Touch* touch, bool pushed)
{
    if (!isEnabled() || !pushed || isSelected()) {
        if (isHighlighted()) setHighlighted(false);
        return;
    }
    const bool inside = isTouchInside(touch);
    if (inside && !isHighlighted()) {
        setHighlighted(true);
        sendActionsForControlEvents(EventType::DRAG_ENTER);
    } else if (inside) {
        sendActionsForControlEvents(EventType::DRAG_INSIDE);
    } else if (isHighlighted()) {
        setHighlighted(false);
        sendActionsForControlEvents(EventType::DRAG_EXIT);
    } else {
        sendActionsForControlEvents(EventType::DRAG_OUTSIDE);
    }
}

// Passes the flag to direct children that are controls, and they pass it on in turn. Enabling
// therefore also enables a child that was disabled on its own.
void Control::setEnabled(bool enabled)
{
    _enabled = enabled;
    _state = enabled ? State::NORMAL : State::DISABLED;
    for (Node* child : getChildren())
        if (auto* sub = dynamic_cast<Control*>(child)) sub->setEnabled(enabled);
    needsLayout();
}

void Control::setSelected(bool selected)
{
    _selected = selected;
    needsLayout();
}

void Control::setHighlighted(bool highlighted)
{
    _highlighted = highlighted;
    needsLayout();
}

// Looks at the ancestors alone; the control's own visibility is not considered.
bool Control::hasVisibleParents() const
{
    for (Node* p = getParent(); p; p = p->getParent())
        if (!p->isVisible()) return false;
    return true;
}

void Control::needsLayout() {}

void Control::sendActionsForControlEvents(EventType events)
{
    // A handler may release the control.
    retain();
    // Goes from the lowest bit up. A handler registered for two of the sent bits is called twice,
    // each time with the single bit that matched.
    for (int bit = 0; bit < EVENT_COUNT; ++bit) {
        const int mask = 1 << bit;
        if ((static_cast<int>(events) & mask) == 0) continue;
        auto it = _dispatchTable.find(mask);
        if (it == _dispatchTable.end()) continue;
        // Handlers may add or remove targets while being called.
        const std::vector<Invocation> invocations = it->second;
        for (const Invocation& inv : invocations)
            if (inv.target && inv.action) (inv.target->*inv.action)(this, static_cast<EventType>(mask));
    }
    // This may drop the last reference, so no member may be touched after it.
    release();
}

void Control::addTargetWithActionForControlEvents(Ref* target, Handler action, EventType events)
{
    if (!target || !action) {
        log("Control: a control handler needs a target and an action");
        return;
    }
    // One entry per bit: the mask 5 adds the pair under 1 and under 4. Adding the same pair again
    // makes it run again.
    for (int bit = 0; bit < EVENT_COUNT; ++bit) {
        const int mask = 1 << bit;
        if (static_cast<int>(events) & mask) _dispatchTable[mask].push_back(Invocation{target, action});
    }
}

// A null target or action matches any, so passing null for both clears all handlers of the given
// events.
void Control::removeTargetWithActionForControlEvents(Ref* target, Handler action, EventType events)
{
    for (int bit = 0; bit < EVENT_COUNT; ++bit) {
        const int mask = 1 << bit;
        if ((static_cast<int>(events) & mask) == 0) continue;
        auto it = _dispatchTable.find(mask);
        if (it == _dispatchTable.end()) continue;
        auto& list = it->second;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const Invocation& inv) {
                                      return (!target || inv.target == target) &&
                                             (!action || inv.action == action);
                                  }),
                   list.end());
        if (list.empty()) _dispatchTable.erase(it);
    }
}

Vec2 Control::getTouchLocation(Touch* touch)
{
    return convertToNodeSpace(touch->getLocation());
}

bool Control::isTouchInside(Touch* touch)
{
    if (!touch) return false;
    Vec2 location = touch->getLocation();
    // The bounding box is measured in the parent's space, so the touch is converted there and not
    // into the control's own space as in getTouchLocation.
    if (_parent) location = _parent->convertToNodeSpace(location);
    return getBoundingBox().containsPoint(location);
}

void Control::setControlSwallowTouches(bool swallow)
{
    if (_touchListener) _touchListener->setSwallowTouches(swallow);
}

bool Control::onTouchBegan(Touch*, Event*)
{
    return false;
}

void Control::onTouchMoved(Touch*, Event*) {}

void Control::onTouchEnded(Touch*, Event*) {}

void Control::onTouchCancelled(Touch*, Event*) {}

void Control::setOpacityModifyRGB(bool value)
{
    Layer::setOpacityModifyRGB(value);
    for (Node* child : getChildren())
        child->setOpacityModifyRGB(value);
}

std::string Control::getDescription() const
{
    char buf[64];
    std::snprintf(buf, sizeof(buf), "<Control | Tag = %d>", _tag);
    return buf;
}

} // namespace fenmo2d::extension

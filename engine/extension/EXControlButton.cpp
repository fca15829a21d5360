/*
 * Runs a button that draws nothing itself: it claims touches inside its bounds, keeps the
 * highlight and zoom in step with the finger, and sends control events. Each touch handler updates
 * _pushed and the highlight before it sends its event, and moves are handed to trackPushedDrag.
 * The preferred size doubles as the content size, which gives the area that can be touched.
 */
#include "extension/EXControlButton.h"

#include <new>

#include "2d/ActionInterval.h"

namespace fenmo2d::extension {

EXControlButton* EXControlButton::create()
{
    auto* button = new (std::nothrow) EXControlButton();
    if (button && button->init()) {
        button->autorelease();
        return button;
    }
    delete button;
    return nullptr;
}

EXControlButton::~EXControlButton() = default;

bool EXControlButton::init()
{
    if (!Control::init()) return false;
    _pushed = false;
    // With a zero size the touch area is empty, so the button reacts to touches after a size has
    // been set.
    setPreferredSize(Size(0.f, 0.f));
    _zoomOnTouchDown = true;
    _scaleRatio = DEFAULT_SCALE_RATIO;
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setColor(Color3B::WHITE);
    setOpacity(255);
    setOpacityModifyRGB(true);
    needsLayout();
    return true;
}

void EXControlButton::setContentSize(const Size& size)
{
    Control::setContentSize(size);
}

void EXControlButton::setPreferredSize(const Size& size)
{
    _preferredSize = size;
    setContentSize(size);
    needsLayout();
}

void EXControlButton::setHighlighted(bool highlighted)
{
    _state = highlighted ? State::HIGH_LIGHTED : State::NORMAL;
    Control::setHighlighted(highlighted);
    // A quick release stops the half-done press zoom, and the new action runs back to 1 from the
    // scale reached.
    stopActionByTag(ZOOM_ACTION_TAG);
    needsLayout();
    if (!_zoomOnTouchDown) return;
    const float scale = (isHighlighted() && isEnabled() && !isSelected()) ? _scaleRatio : 1.f;
    if (auto* zoom = ScaleTo::create(ZOOM_DURATION, scale)) {
        zoom->setTag(ZOOM_ACTION_TAG);
        runAction(zoom);
    }
}

bool EXControlButton::onTouchBegan(Touch* touch, Event*)
{
    if (!isTouchInside(touch) || !isEnabled() || !isVisible() || !hasVisibleParents()) return false;
    for (Node* p = getParent(); p; p = p->getParent())
        if (!p->isVisible()) return false;
    _pushed = true;
    setHighlighted(true);
    sendActionsForControlEvents(EventType::TOUCH_DOWN);
    return true;
}

void EXControlButton::onTouchMoved(Touch* touch, Event*)
{
    trackPushedDrag(touch, _pushed);
}

void EXControlButton::onTouchEnded(Touch* touch, Event*)
{
    // Cleared first, so handlers called below see isPushed() as false.
    _pushed = false;
    setHighlighted(false);
    sendActionsForControlEvents(isTouchInside(touch) ? EventType::TOUCH_UP_INSIDE
                                                     : EventType::TOUCH_UP_OUTSIDE);
}

void EXControlButton::onTouchCancelled(Touch*, Event*)
{
    _pushed = false;
    setHighlighted(false);
    sendActionsForControlEvents(EventType::TOUCH_CANCEL);
}

} // namespace fenmo2d::extension

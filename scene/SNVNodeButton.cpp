#include "SNVNodeButton.h"

#include <new>

#include "2d/ActionInterval.h"

using fenmo2d::extension::Control;

namespace scenova {

SNVNodeButton* SNVNodeButton::create()
{
    auto* button = new (std::nothrow) SNVNodeButton();
    if (button && button->init()) {
        button->autorelease();
        return button;
    }
    delete button;
    return nullptr;
}

SNVNodeButton::~SNVNodeButton() = default;

bool SNVNodeButton::init()
{
    if (!Control::init()) return false;
    _pushed = false;
    setPreferredSize(fenmo2d::Size(0.f, 0.f));
    _zoomOnTouchDown = true;
    _scaleRatio = DEFAULT_SCALE_RATIO;
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(fenmo2d::Vec2(0.5f, 0.5f));
    setColor(fenmo2d::Color3B::WHITE);
    setOpacity(255);
    setOpacityModifyRGB(true);
    needsLayout();
    return true;
}

void SNVNodeButton::setContentSize(const fenmo2d::Size& size)
{
    Control::setContentSize(size);
}

void SNVNodeButton::setPreferredSize(const fenmo2d::Size& size)
{
    _preferredSize = size;
    setContentSize(size);
    needsLayout();
}

void SNVNodeButton::setHighlighted(bool highlighted)
{
    _state = highlighted ? State::HIGH_LIGHTED : State::NORMAL;
    Control::setHighlighted(highlighted);
    stopActionByTag(ZOOM_ACTION_TAG);
    needsLayout();
    if (!_zoomOnTouchDown) return;
    const float scale = (isHighlighted() && isEnabled() && !isSelected()) ? _scaleRatio : 1.f;
    if (auto* zoom = fenmo2d::ScaleTo::create(ZOOM_DURATION, scale)) {
        zoom->setTag(ZOOM_ACTION_TAG);
        runAction(zoom);
    }
}

bool SNVNodeButton::onTouchBegan(fenmo2d::Touch* touch, fenmo2d::Event*)
{
    if (!isTouchInside(touch) || !isEnabled() || !isVisible() || !hasVisibleParents()) return false;
    for (Node* p = getParent(); p; p = p->getParent())
        if (!p->isVisible()) return false;
    _pushed = true;
    setHighlighted(true);
    sendActionsForControlEvents(EventType::TOUCH_DOWN);
    return true;
}

void SNVNodeButton::onTouchMoved(fenmo2d::Touch* touch, fenmo2d::Event*)
{
    trackPushedDrag(touch, _pushed);
}

void SNVNodeButton::onTouchEnded(fenmo2d::Touch* touch, fenmo2d::Event*)
{
    _pushed = false;
    setHighlighted(false);
    sendActionsForControlEvents(isTouchInside(touch) ? EventType::TOUCH_UP_INSIDE
                                                     : EventType::TOUCH_UP_OUTSIDE);
}

void SNVNodeButton::onTouchCancelled(fenmo2d::Touch*, fenmo2d::Event*)
{
    _pushed = false;
    setHighlighted(false);
    sendActionsForControlEvents(EventType::TOUCH_CANCEL);
}

} // namespace scenova

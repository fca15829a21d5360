/*
 * Turns one touch at a time into selection and activation of menu items. A touch that begins on an
 * item moves the state from WAITING to TRACKING_TOUCH, moves shift the selection, and an end or
 * cancel returns to WAITING, with only the end activating. The selected item is retained
 * throughout, so it stays valid even if it is removed from the menu meanwhile.
 */
#include "2d/Menu.h"

#include <cstdio>
#include <new>

#include "2d/MenuItem.h"
#include "base/Director.h"
#include "base/EventDispatcher.h"
#include "base/EventListenerTouch.h"
#include "base/Touch.h"
#include "base/TouchForwarding.h"

namespace fenmo2d {

Menu* Menu::create()
{
    return createWithArray(Vector<MenuItem*>());
}

Menu* Menu::createWithArray(const Vector<MenuItem*>& items)
{
    auto* menu = new (std::nothrow) Menu();
    if (menu && menu->initWithArray(items)) {
        menu->autorelease();
        return menu;
    }
    delete menu;
    return nullptr;
}

bool Menu::init()
{
    return initWithArray(Vector<MenuItem*>());
}

bool Menu::initWithArray(const Vector<MenuItem*>& items)
{
    if (!Layer::init()) return false;
    _enabled = true;
    _state = State::WAITING;
    _selectedItem = nullptr;

    // The menu's origin sits at the centre of the window; items are placed around it.
    const Size size = Director::getInstance()->getWinSize();
    // With the anchor ignored, the position places the lower-left corner: in a 480 by 320 window
    // it lands at (240, 160), so an item at (0, 0) shows at the centre.
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(size);
    setPosition(Vec2(size.width / 2, size.height / 2));

    // Rising z order puts later items above earlier ones.
    int z = 0;
    for (MenuItem* item : items)
        addChild(item, z++);

    // Created once and kept, so a repeated init does not make a second listener.
    if (!_touchListener) {
        _touchListener = createForwardingTouchListener(this);
        if (!_touchListener) return false;
    }
    return true;
}

Menu::~Menu()
{
    FENMO_SAFE_RELEASE_NULL(_selectedItem);
    FENMO_SAFE_RELEASE_NULL(_touchListener);
}

void Menu::setSelectedItem(MenuItem* item)
{
    if (item == _selectedItem) return;
    // The new item is retained before the old one is released; null is allowed on either side.
    FENMO_SAFE_RETAIN(item);
    FENMO_SAFE_RELEASE(_selectedItem);
    _selectedItem = item;
}

MenuItem* Menu::getItemForTouch(Touch* touch)
{
    const Vec2 location = touch->getLocation();
    const auto& children = getChildren();
    // Last drawn first: the item on top wins.
    for (auto it = children.data().rbegin(); it != children.data().rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        const Vec2 local = item->convertToNodeSpace(location);
        Rect r = item->rect();
        // The touch is already in the item's own space, so only the rectangle's size counts. An
        // item of 100 by 40 is hit at local (30, 20) wherever it stands.
        r.origin = Vec2(0.f, 0.f);
        if (r.containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event*)
{
    // A second touch is refused while one is being tracked.
    if (_state != State::WAITING || !_visible || !_enabled) return false;
    // The menu's own flag says nothing of its ancestors, so a menu under a hidden parent must be
    // ruled out here.
    for (Node* c = _parent; c; c = c->getParent())
        if (!c->isVisible()) return false;

    MenuItem* item = getItemForTouch(touch);
    if (!item) return false;
    _state = State::TRACKING_TOUCH;
    setSelectedItem(item);
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*)
{
    if (_state != State::TRACKING_TOUCH) return;
    MenuItem* current = getItemForTouch(touch);
    // Moving within the same item, or staying outside all of them, changes nothing. Off the items
    // the selection is null but tracking goes on, so sliding back selects again.
    if (current == _selectedItem) return;
    if (_selectedItem) _selectedItem->unselected();
    setSelectedItem(current);
    if (current) current->selected();
}

void Menu::onTouchEnded(Touch*, Event*)
{
    if (_state != State::TRACKING_TOUCH) return;
    // Activation may remove the menu or the item.
    retain();
    MenuItem* item = _selectedItem;
    FENMO_SAFE_RETAIN(item);
    // The touch is closed before the callback runs, so if activation takes the menu off the scene,
    // onExit finds nothing left to undo.
    setSelectedItem(nullptr);
    _state = State::WAITING;
    if (item) {
        item->unselected();
        // An item taken out of the menu during the touch is not activated.
        if (item->getParent() == this) item->activate();
        item->release();
    }
    release();
}

void Menu::onTouchCancelled(Touch*, Event*)
{
    if (_state != State::TRACKING_TOUCH) return;
    if (_selectedItem) _selectedItem->unselected();
    setSelectedItem(nullptr);
    _state = State::WAITING;
}

void Menu::removeChild(Node* child, bool cleanup)
{
    // The item is unselected while the child list still holds it. Tracking continues, so the same
    // touch can go on to select another item.
    if (child && child == _selectedItem) {
        _selectedItem->unselected();
        setSelectedItem(nullptr);
    }
    Layer::removeChild(child, cleanup);
}

void Menu::onExit()
{
    // Leaving the scene in mid-touch acts as a cancel; a state left at TRACKING_TOUCH would refuse
    // every later touch.
    if (_state == State::TRACKING_TOUCH) {
        if (_selectedItem) _selectedItem->unselected();
        setSelectedItem(nullptr);
        _state = State::WAITING;
    }
    Layer::onExit();
}

std::string Menu::getDescription() const
{
    char buf[64];
    std::snprintf(buf, sizeof(buf), "<Menu | Tag = %d>", _tag);
    return buf;
}

} // namespace fenmo2d

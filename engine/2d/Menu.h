#pragma once

#include "2d/Layer.h"
#include "base/RefVector.h"

namespace fenmo2d {

class EventListenerTouchOneByOne;
class MenuItem;
class Touch;

// A layer holding menu items. One touch at a time: the item under a new
// touch is selected, a move re-selects whatever item is under the finger
// (or none), and the end activates the item still selected. Its swallowing
// touch listener sits at scene-graph priority, so nodes drawn above the menu
// see touches first. Only enabled, visible MenuItem children take touches.
class Menu : public Layer
{
  public:
    enum class State
    {
        WAITING,
        TRACKING_TOUCH
    };

    static Menu* create();
    static Menu* createWithArray(const Vector<MenuItem*>& items);

    bool init() override;
    virtual bool initWithArray(const Vector<MenuItem*>& items);
    ~Menu() override;

    virtual void setEnabled(bool enabled) { _enabled = enabled; }
    virtual bool isEnabled() const { return _enabled; }
    State getState() const { return _state; }
    // The item under the current touch, or null.
    MenuItem* getSelectedItem() const { return _selectedItem; }

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    void removeChild(Node* child, bool cleanup = true) override;
    void onExit() override;
    std::string getDescription() const override;

  protected:
    Menu() = default;
    // The topmost enabled, visible item whose rectangle holds the touch.
    MenuItem* getItemForTouch(Touch* touch);
    void setSelectedItem(MenuItem* item);

    bool _enabled = false;
    State _state = State::WAITING;
    MenuItem* _selectedItem = nullptr;                    // retained while a touch tracks it
    EventListenerTouchOneByOne* _touchListener = nullptr; // retained
};

} // namespace fenmo2d

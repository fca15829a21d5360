#pragma once

#include "2d/Node.h"
#include "base/EventKeyboard.h"

namespace fenmo2d {

class Event;
class EventListenerKeyboard;

// A full-screen node (sized to the visible area, positioned by its corner)
// that can take key input. The touch and accelerometer switches are flags
// for subclasses and loaders; they install nothing.
class Layer : public Node
{
  public:
    static Layer* create();
    bool init() override;
    ~Layer() override;
    std::string getDescription() const override;
    // Null while keys are on (the clone would need its own listener).
    Node* cloneSettings() const override;

    virtual void setTouchEnabled(bool enabled) { _touchEnabled = enabled; }
    virtual bool isTouchEnabled() const { return _touchEnabled; }
    virtual void setAccelerometerEnabled(bool enabled) { _accelerometerEnabled = enabled; }
    virtual bool isAccelerometerEnabled() const { return _accelerometerEnabled; }

    // Installs (or removes) a keyboard listener at this layer's scene-graph
    // priority that forwards to onKeyPressed/onKeyReleased.
    virtual void setKeyboardEnabled(bool enabled);
    virtual bool isKeyboardEnabled() const { return _keyboardEnabled; }

    virtual void onKeyPressed(EventKeyboard::KeyCode keyCode, Event* event);
    virtual void onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event);

  protected:
    Layer() = default;
    // Node's settings and the layer's input switches; false while keys are on.
    bool copyLayerSettingsFrom(const Layer& other);

    bool _touchEnabled = false;
    bool _accelerometerEnabled = false;
    bool _keyboardEnabled = false;
    EventListenerKeyboard* _keyboardListener = nullptr; // retained while keys are on
};

} // namespace fenmo2d

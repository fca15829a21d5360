#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/Ref.h"

namespace fenmo2d {

class Event;
class Node;

// The base of every listener. A listener is registered with one
// EventDispatcher at a time, which retains it until it is removed.
class EventListener : public Ref
{
  public:
    enum class Type
    {
        UNKNOWN,
        TOUCH_ONE_BY_ONE,
        TOUCH_ALL_AT_ONCE,
        KEYBOARD,
        CUSTOM
    };
    // Listeners with the same id receive the same events.
    using ListenerID = std::string;

    // True when the callbacks the listener needs are set; the dispatcher refuses it otherwise.
    virtual bool checkAvailable() = 0;

    // A disabled listener stays registered but is skipped.
    void setEnabled(bool enabled) { _isEnabled = enabled; }
    bool isEnabled() const { return _isEnabled; }

    Type getType() const { return _type; }
    const ListenerID& getListenerID() const { return _listenerID; }
    // The node of a scene-graph listener (not retained); null for fixed priority.
    Node* getAssociatedNode() const { return _node; }
    int getFixedPriority() const { return _fixedPriority; }
    bool isRegistered() const { return _isRegistered; }
    // Scene-graph listeners are paused while their node is not running.
    bool isPaused() const { return _paused; }

  protected:
    EventListener() = default;
    bool init(Type type, const ListenerID& listenerID, std::function<void(Event*)> callback);

    // Called by the dispatcher for keyboard and custom events.
    std::function<void(Event*)> _onEvent;

  private:
    friend class EventDispatcher;

    Type _type = Type::UNKNOWN;
    ListenerID _listenerID;
    bool _isEnabled = true;
    bool _paused = false;
    bool _isRegistered = false;
    Node* _node = nullptr;
    int _fixedPriority = 0;
    // Changes with each registration, so that a dispatch in progress can tell
    // a listener removed and added again from the one it set out to call.
    uint64_t _registration = 0;
};

} // namespace fenmo2d

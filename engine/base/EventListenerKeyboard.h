#pragma once

#include <functional>

#include "base/EventKeyboard.h"
#include "base/EventListener.h"

namespace fenmo2d {

// Listens for key presses and releases.
class EventListenerKeyboard : public EventListener
{
  public:
    static const ListenerID LISTENER_ID;

    static EventListenerKeyboard* create();

    // Needs at least one of the two callbacks.
    bool checkAvailable() override;

    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyPressed;
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyReleased;

  protected:
    EventListenerKeyboard() = default;
    bool init();
};

} // namespace fenmo2d

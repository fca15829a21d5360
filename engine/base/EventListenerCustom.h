#pragma once

#include <functional>
#include <string>

#include "base/EventListener.h"

namespace fenmo2d {

class EventCustom;

// Listens for custom events of one name.
class EventListenerCustom : public EventListener
{
  public:
    using Callback = std::function<void(EventCustom*)>;

    static EventListenerCustom* create(const std::string& eventName, const Callback& callback);
    // The listener id used for custom events of this name.
    static ListenerID listenerIDFor(const std::string& eventName);

    bool checkAvailable() override;

  protected:
    EventListenerCustom() = default;
    bool init(const std::string& eventName, const Callback& callback);

    Callback _onCustomEvent;
};

} // namespace fenmo2d

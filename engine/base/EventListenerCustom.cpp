/*
 * Ties a typed callback to an event name: the name becomes the listener id, and an adapter passes
 * each event on as an EventCustom.
 */
#include "base/EventListenerCustom.h"

#include <new>

#include "base/EventCustom.h"

namespace fenmo2d {

EventListenerCustom* EventListenerCustom::create(const std::string& eventName, const Callback& callback)
{
    auto* listener = new (std::nothrow) EventListenerCustom();
    if (listener && listener->init(eventName, callback)) {
        listener->autorelease();
        return listener;
    }
    delete listener;
    return nullptr;
}

EventListener::ListenerID EventListenerCustom::listenerIDFor(const std::string& eventName)
{
    // The prefix keeps custom names apart from the ids of the built-in listener types.
    return "custom:" + eventName;
}

bool EventListenerCustom::init(const std::string& eventName, const Callback& callback)
{
    _onCustomEvent = callback;
    // The adapter captures this without retaining the listener, so the listener must outlive the
    // call. The cast is unchecked and relies on only EventCustom objects being dispatched under
    // this id.
    return EventListener::init(Type::CUSTOM, listenerIDFor(eventName), [this](Event* event) {
        if (_onCustomEvent) _onCustomEvent(static_cast<EventCustom*>(event));
    });
}

bool EventListenerCustom::checkAvailable()
{
    // An empty callback gets through create() and is reported only here.
    return static_cast<bool>(_onCustomEvent);
}

} // namespace fenmo2d

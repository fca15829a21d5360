/*
 * Routes a keyboard event to the press or the release handler through the generic callback that
 * init() installs.
 */
#include "base/EventListenerKeyboard.h"

#include <new>

namespace fenmo2d {

const EventListener::ListenerID EventListenerKeyboard::LISTENER_ID = "keyboard";

EventListenerKeyboard* EventListenerKeyboard::create()
{
    auto* listener = new (std::nothrow) EventListenerKeyboard();
    if (listener && listener->init()) {
        listener->autorelease();
        return listener;
    }
    delete listener;
    return nullptr;
}

bool EventListenerKeyboard::init()
{
    // The handlers are looked up at dispatch, not copied here, so they can be assigned after
    // create() returns.
    return EventListener::init(Type::KEYBOARD, LISTENER_ID, [this](Event* event) {
        auto* key = static_cast<EventKeyboard*>(event);
        if (key->isPressed()) {
            // A press with no onKeyPressed is dropped; it does not reach the release handler.
            if (onKeyPressed) onKeyPressed(key->getKeyCode(), event);
        } else if (onKeyReleased) {
            onKeyReleased(key->getKeyCode(), event);
        }
    });
}

bool EventListenerKeyboard::checkAvailable()
{
    return onKeyPressed || onKeyReleased;
}

} // namespace fenmo2d

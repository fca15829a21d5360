/*
 * Creates the two kinds of touch listener, which differ in their id and in the callbacks they
 * require.
 */
#include "base/EventListenerTouch.h"

#include <new>

namespace fenmo2d {

const EventListener::ListenerID EventListenerTouchOneByOne::LISTENER_ID = "touch-one-by-one";
const EventListener::ListenerID EventListenerTouchAllAtOnce::LISTENER_ID = "touch-all-at-once";

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create()
{
    auto* listener = new (std::nothrow) EventListenerTouchOneByOne();
    if (listener && listener->init()) {
        listener->autorelease();
        return listener;
    }
    // Since init() returns true, only a failed allocation leads here, and deleting null does
    // nothing.
    delete listener;
    return nullptr;
}

// Touch listeners are driven by the dispatcher directly, so no generic callback.
bool EventListenerTouchOneByOne::init()
{
    return EventListener::init(Type::TOUCH_ONE_BY_ONE, LISTENER_ID, nullptr);
}

bool EventListenerTouchOneByOne::checkAvailable()
{
    // Only a true result from onTouchBegan claims a touch, so without it the moved, ended and
    // cancelled handlers would have nothing to receive.
    return static_cast<bool>(onTouchBegan);
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create()
{
    auto* listener = new (std::nothrow) EventListenerTouchAllAtOnce();
    if (listener && listener->init()) {
        listener->autorelease();
        return listener;
    }
    delete listener;
    return nullptr;
}

bool EventListenerTouchAllAtOnce::init()
{
    return EventListener::init(Type::TOUCH_ALL_AT_ONCE, LISTENER_ID, nullptr);
}

bool EventListenerTouchAllAtOnce::checkAvailable()
{
    // No claim is involved here, so any single handler is enough: a listener with just
    // onTouchesEnded is accepted.
    return onTouchesBegan || onTouchesMoved || onTouchesEnded || onTouchesCancelled;
}

} // namespace fenmo2d

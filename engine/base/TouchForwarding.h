#pragma once

#include "base/EventDispatcher.h"
#include "base/EventListenerTouch.h"

namespace fenmo2d {

// A one-by-one listener that swallows the touches it claims and forwards each
// phase to owner's onTouch* handlers, registered at owner's scene-graph
// priority. The caller owns the one retain; null when the listener cannot be made.
template <class Owner> EventListenerTouchOneByOne* createForwardingTouchListener(Owner* owner)
{
    EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
    if (!listener) return nullptr;
    listener->retain();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [owner](Touch* t, Event* e) { return owner->onTouchBegan(t, e); };
    listener->onTouchMoved = [owner](Touch* t, Event* e) { owner->onTouchMoved(t, e); };
    listener->onTouchEnded = [owner](Touch* t, Event* e) { owner->onTouchEnded(t, e); };
    listener->onTouchCancelled = [owner](Touch* t, Event* e) { owner->onTouchCancelled(t, e); };
    if (EventDispatcher* dispatcher = owner->getEventDispatcher())
        dispatcher->addEventListenerWithSceneGraphPriority(listener, owner);
    return listener;
}

} // namespace fenmo2d

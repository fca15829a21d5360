/*
 * Stores what the derived listeners pass in; init() has no failing path.
 */
#include "base/EventListener.h"

namespace fenmo2d {

bool EventListener::init(Type type, const ListenerID& listenerID, std::function<void(Event*)> callback)
{
    _type = type;
    _listenerID = listenerID;
    _onEvent = std::move(callback);
    return true;
}

} // namespace fenmo2d

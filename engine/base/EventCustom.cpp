/*
 * Tags the event as custom and stores its own name copy.
 */
#include "base/EventCustom.h"

namespace fenmo2d {

EventCustom::EventCustom(const std::string& eventName) : Event(Type::CUSTOM), _eventName(eventName) {}

} // namespace fenmo2d

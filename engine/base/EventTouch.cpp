/*
 * Creates a touch event that is BEGAN until setEventCode() changes it.
 */
#include "base/EventTouch.h"

namespace fenmo2d {

EventTouch::EventTouch() : Event(Type::TOUCH) {}

} // namespace fenmo2d

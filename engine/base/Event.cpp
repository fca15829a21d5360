#include "base/Event.h"

namespace fenmo2d {

Event::Event(Type type) : _type(type) {}

} // namespace fenmo2d

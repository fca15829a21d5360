/*
 * Builds a key event from the key and its direction.
 */
#include "base/EventKeyboard.h"

namespace fenmo2d {

EventKeyboard::EventKeyboard(KeyCode keyCode, bool isPressed)
    : Event(Type::KEYBOARD), _keyCode(keyCode), _isPressed(isPressed)
{
}

} // namespace fenmo2d

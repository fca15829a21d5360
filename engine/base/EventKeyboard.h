/*
 * Describes one key change for the keyboard listeners: which key, and whether it went down or up.
 * Both values are given at construction and have no setters.
 */
#pragma once

#include "base/Event.h"

namespace fenmo2d {

// A key going down or up.
class EventKeyboard : public Event
{
  public:
    // Key codes. The numbering is fixed: handlers compare against the raw
    // values (the Back key is 6, shared with Escape on a desktop keyboard).
    enum class KeyCode
    {
        KEY_NONE = 0,
        KEY_PAUSE = 1,
        KEY_SCROLL_LOCK = 2,
        KEY_PRINT = 3,
        KEY_SYSREQ = 4,
        KEY_BREAK = 5,
        KEY_ESCAPE = 6,
        // An alias, not a new value: Back and Escape are both 6, so one switch cannot have a case
        // for each.
        KEY_BACK = KEY_ESCAPE,
        // Numbering resumes at 7 and grows by one per entry; a key inserted in the middle would
        // shift all codes after it.
        KEY_BACKSPACE,
        KEY_TAB,
        KEY_BACK_TAB,
        KEY_RETURN,
        KEY_CAPS_LOCK,
        KEY_SHIFT,
        KEY_CTRL,
        KEY_ALT,
        KEY_MENU,
        KEY_HYPER,
        KEY_INSERT,
        KEY_HOME,
        KEY_PG_UP,
        KEY_DELETE,
        KEY_END,
        KEY_PG_DOWN,
        KEY_LEFT_ARROW,
        KEY_RIGHT_ARROW,
        KEY_UP_ARROW,
        KEY_DOWN_ARROW,
        KEY_NUM_LOCK,
        KEY_F1,
        KEY_F2,
        KEY_F3,
        KEY_F4,
        KEY_F5,
        KEY_F6,
        KEY_F7,
        KEY_F8,
        KEY_F9,
        KEY_F10,
        KEY_F11,
        KEY_F12,
        KEY_SPACE,
        // The digits run from 41 to 50 without a gap, so KEY_0 plus 7 gives KEY_7, 48.
        KEY_0,
        KEY_1,
        KEY_2,
        KEY_3,
        KEY_4,
        KEY_5,
        KEY_6,
        KEY_7,
        KEY_8,
        KEY_9,
        // The letters run from 51 to 76, which are not their ASCII codes.
        KEY_A,
        KEY_B,
        KEY_C,
        KEY_D,
        KEY_E,
        KEY_F,
        KEY_G,
        KEY_H,
        KEY_I,
        KEY_J,
        KEY_K,
        KEY_L,
        KEY_M,
        KEY_N,
        KEY_O,
        KEY_P,
        KEY_Q,
        KEY_R,
        KEY_S,
        KEY_T,
        KEY_U,
        KEY_V,
        KEY_W,
        KEY_X,
        KEY_Y,
        KEY_Z,
        // Distinct from KEY_RETURN: this is 77, that is 10.
        KEY_ENTER,
        KEY_DPAD_LEFT,
        KEY_DPAD_RIGHT,
        KEY_DPAD_UP,
        KEY_DPAD_DOWN,
        KEY_DPAD_CENTER,
    };

    EventKeyboard(KeyCode keyCode, bool isPressed);

    KeyCode getKeyCode() const { return _keyCode; }
    bool isPressed() const { return _isPressed; }

  private:
    KeyCode _keyCode;
    bool _isPressed;
};

} // namespace fenmo2d

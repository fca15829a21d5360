/*
 * Allocates the button, runs its init and returns it autoreleased, or null when either step fails.
 */
#include "SNVNodeButton.h"

#include <new>

namespace scenova {

SNVNodeButton* SNVNodeButton::create()
{
    auto* button = new (std::nothrow) SNVNodeButton();
    if (button && button->init()) {
        button->autorelease();
        return button;
    }
    delete button;
    return nullptr;
}

} // namespace scenova

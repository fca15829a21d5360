/*
 * Keeps the list of lock reasons behind the input gate; a reason is stored once however often it
 * is locked, so a single release undoes repeated locks under the same string but leaves other
 * reasons holding.
 */
#include "CtlGameInput.h"

#include <algorithm>
#include <new>

#include "base/Log.h"

CtlGameInput* CtlGameInput::getInstance()
{
    static CtlGameInput* instance = new (std::nothrow) CtlGameInput();
    return instance;
}

void CtlGameInput::init()
{
    _reasons.clear();
    _force = true;
}

void CtlGameInput::exit()
{
    _reasons.clear();
    _force = true;
}

void CtlGameInput::enableInput(bool enable, const std::string& reason)
{
    auto held = std::find(_reasons.begin(), _reasons.end(), reason);
    if (enable) {
        if (held != _reasons.end()) _reasons.erase(held);
    } else if (held == _reasons.end()) {
        _reasons.push_back(reason);
    }
}

void CtlGameInput::enableInputForce()
{
    _force = true;
    fenmo2d::logDebug("~~~~~~~~~force input = true~~~~~");
}

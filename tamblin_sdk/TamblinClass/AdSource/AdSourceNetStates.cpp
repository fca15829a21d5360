/*
 * Keeps one state per request type and pairs the SENDING state with a one-shot scheduler timer.
 * Entering SENDING starts the timer, entering another state stops it, and a timer that runs out
 * moves the type to FAILED through the same onNetStateChanged path. Callers ask isNetNeedSend
 * first and then report the change themselves.
 */
#include "AdSourceNetStates.h"

#include <new>
#include <string>

#include "base/Director.h"
#include "base/Log.h"
#include "base/Scheduler.h"

namespace adsource {

namespace {

AdSourceNetStates* s_instance = nullptr;

fenmo2d::Scheduler* scheduler()
{
    return fenmo2d::Director::getInstance()->getScheduler();
}

std::string timeoutKey(int type)
{
    // One key per type, such as "AdSourceNetStates_timeout_2" for type 2, lets the timers run side
    // by side on one target.
    return "AdSourceNetStates_timeout_" + std::to_string(type);
}

} // namespace

AdSourceNetStates* AdSourceNetStates::getInstance()
{
    if (s_instance) return s_instance;
    s_instance = new (std::nothrow) AdSourceNetStates();
    if (s_instance) s_instance->_init();
    return s_instance;
}

void AdSourceNetStates::destroyInstance()
{
    if (s_instance) s_instance->release();
    s_instance = nullptr;
}

AdSourceNetStates::~AdSourceNetStates()
{
    // The timer callbacks hold a bare this, so they must be gone before the object is.
    scheduler()->unscheduleAllForTarget(this);
}

void AdSourceNetStates::_init()
{
    for (int type = 0; type < kTypeCount; ++type)
        _netStates[type] = ADSOURCE_NET_STATE_IDLE;
}

bool AdSourceNetStates::isNetNeedSend(int type) const
{
    return getNetState(type) != ADSOURCE_NET_STATE_SENDING;
}

int AdSourceNetStates::getNetState(int type) const
{
    auto it = _netStates.find(type);
    return it == _netStates.end() ? ADSOURCE_NET_STATE_IDLE : it->second;
}

void AdSourceNetStates::onNetStateChanged(int type, int state)
{
    _netStates[type] = state;
    const std::string key = timeoutKey(type);
    if (state != ADSOURCE_NET_STATE_SENDING) {
        scheduler()->unschedule(key, this);
        return;
    }
    // Repeat 0 makes the timer fire once, after the full 600 s.
    scheduler()->schedule([this, type](float) { onSendingTimedOut(type); }, this, kSendingTimeoutSec, 0, 0.f,
                          false, key);
}

void AdSourceNetStates::onSendingTimedOut(int type)
{
    if (getNetState(type) != ADSOURCE_NET_STATE_SENDING) return;
    fenmo2d::log("AdSourceNetStates: request type %d ended nothing in %.0f s; counted as failed", type,
                 static_cast<double>(kSendingTimeoutSec));
    onNetStateChanged(type, ADSOURCE_NET_STATE_FAILED);
}

} // namespace adsource

/*
 * Gives lives back as wall-clock time passes, based on a two-slot record in PlayerData: slot 0
 * holds the clock start in ms, slot 1 is 1 while the clock is stopped. start() schedules update(),
 * which turns the time since slot 0 into seconds for recoverLife(); that credits whole periods,
 * moves the start forward and calls stop() once lives are full. The countdown text is worked out
 * from the same start, so a change to slot 0 shifts both.
 */
#include "CtlLifeCD.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <sys/time.h>

#include "PlayerData.h"
#include "base/Clock.h"
#include "base/Director.h"
#include "base/EventDispatcher.h"
#include "base/Log.h"
#include "base/Scheduler.h"
#include "game.h"

using fenmo2d::log;

namespace {

constexpr int64_t kMsPerSecond = 1000;
constexpr int64_t kSecondsPerHour = 3600;
constexpr int64_t kSecondsPerMinute = 60;

CtlLifeCD* s_instance = nullptr;

// Wall clock in ms: whole seconds * 1000 + microseconds / 1000.
int64_t nowMs()
{
    struct timeval tv = {};
    fenmo2d::Clock::getTimeOfDay(&tv);
    return static_cast<int64_t>(tv.tv_sec) * kMsPerSecond + tv.tv_usec / 1000;
}

fenmo2d::EventDispatcher* dispatcher()
{
    return fenmo2d::Director::getInstance()->getEventDispatcher();
}

// a + b saturated: the stored clock start may come from a tampered file.
int64_t addSaturated(int64_t a, int64_t b)
{
    int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? INT64_MAX : INT64_MIN;
}

std::string twoDigits(const std::string& text)
{
    return std::strtoll(text.c_str(), nullptr, 10) <= 9 ? "0" + text : text;
}

} // namespace

CtlLifeCD* CtlLifeCD::getInstance()
{
    if (!s_instance) s_instance = new (std::nothrow) CtlLifeCD();
    return s_instance;
}

void CtlLifeCD::destroyInstance()
{
    // The scheduled lambda captures this instance, so it has to be unscheduled before the delete.
    // Slot 1 is left alone, which lets a later instance resume a clock stored as running.
    if (s_instance && s_instance->_running)
        fenmo2d::Director::getInstance()->getScheduler()->unschedule(kScheduleKey, s_instance);
    delete s_instance;
    s_instance = nullptr;
}

void CtlLifeCD::start()
{
    PlayerData* pd = PlayerData::getInstance();
    if (pd->getLife() >= PlayerData::kMaxLife || _running) return;
    int64_t* cd = pd->getLifeCD();
    // Two zeros hold no usable start, so they are treated as a stopped clock; otherwise the time
    // since zero would be credited at once.
    if (cd[0] == 0 && cd[1] == 0) cd[1] = 1;
    if (cd[1] == 1) {
        cd[0] = nowMs();
        cd[1] = 0;
        pd->setLifeCD();
    }
    fenmo2d::Director::getInstance()->getScheduler()->schedule([this](float) { update(); }, this,
                                                               kStepInterval, false, kScheduleKey);
    _running = true;
}

void CtlLifeCD::stop()
{
    fenmo2d::Director::getInstance()->getScheduler()->unschedule(kScheduleKey, this);
    PlayerData* pd = PlayerData::getInstance();
    pd->getLifeCD()[1] = 1;
    pd->setLifeCD();
    _running = false;
}

void CtlLifeCD::update()
{
    const int64_t start = PlayerData::getInstance()->getLifeCD()[0];
    // INT64_MIN has no positive counterpart, so INT64_MAX stands in for its negation.
    recoverLife(addSaturated(nowMs(), start == INT64_MIN ? INT64_MAX : -start) / kMsPerSecond);
}

void CtlLifeCD::recoverLife(int64_t elapsedSeconds)
{
    PlayerData* pd = PlayerData::getInstance();
    if (pd->getLife() >= PlayerData::kMaxLife) return;
    const int64_t period = game::_game_cd_life;
    if (period <= 0) {
        log("CtlLifeCD: regeneration period %lld s is not positive; nothing credited",
            static_cast<long long>(period));
        return;
    }
    const int64_t periods = elapsedSeconds / period;
    if (periods >= 1) {
        // The start becomes now less the unused rest, so a partial period still counts towards the
        // next life: with a period of 600 s, 1500 s credit 2 lives and the start lands 300 s back.
        pd->getLifeCD()[0] = nowMs() - (elapsedSeconds % period) * kMsPerSecond;
        pd->setLifeCD();
        const int lives =
            static_cast<int>(std::min<int64_t>(addSaturated(pd->getLife(), periods), PlayerData::kMaxLife));
        pd->setLife(lives);
        pd->updatePowerFruitNum(PlayerData::kMaxLife - lives);
        dispatcher()->dispatchCustomEvent(PlayerData::kEventLifeChange);
        if (lives == PlayerData::kMaxLife) {
            stop();
            return;
        }
    }
    // The text is a named local because the event carries a bare pointer into it.
    std::string text = getCDStr();
    dispatcher()->dispatchCustomEvent(kEventCDUpdate, const_cast<char*>(text.c_str()));
}

std::string CtlLifeCD::getCDStr() const
{
    const int64_t start = PlayerData::getInstance()->getLifeCD()[0];
    int64_t left =
        addSaturated(addSaturated(start, static_cast<int64_t>(game::_game_cd_life) * kMsPerSecond), -nowMs());
    // Once the period is over but not yet credited, the difference is negative and shows as 00:00.
    if (left < 0) left = 0;
    return formatTimeWithSecond(left / kMsPerSecond);
}

std::string CtlLifeCD::formatTimeWithSecond(int64_t seconds)
{
    const deltaTime t = getDeltaTime(seconds);
    // The hours part is not shown: 3700 s split into 1, 1 and 40 and read 01:40.
    return twoDigits(t.minutes) + ":" + twoDigits(t.seconds);
}

deltaTime CtlLifeCD::getDeltaTime(int64_t seconds)
{
    const int64_t hours = seconds / kSecondsPerHour;
    const int64_t minutes = (seconds - hours * kSecondsPerHour) / kSecondsPerMinute;
    const int64_t secs = seconds - hours * kSecondsPerHour - minutes * kSecondsPerMinute;
    return {std::to_string(hours), std::to_string(minutes), std::to_string(secs)};
}

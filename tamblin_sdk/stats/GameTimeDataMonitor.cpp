/*
 * Books play time in fixed steps on two parallel sets of state, by install day and by UTC day,
 * where a vector's index is the day number. startUp sizes the stored vectors to today, folds in
 * counters left in UserDefault and starts the tick. tick raises the in-memory totals, copies them
 * to the slots and the stored counters, then looks for a new day. A pause or level start writes
 * the vectors out and zeroes the stored counters, while the queries read memory only.
 */
#include "GameTimeDataMonitor.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "CompactJson.h"
#include "TamblinClass/Tool/TamblinTool.h"
#include "base/Director.h"
#include "base/Log.h"
#include "base/Scheduler.h"
#include "base/UserDefault.h"

using fenmo2d::UserDefault;
using json11::Json;

namespace {

GameTimeDataMonitor* s_instance = nullptr;

// The array position is the day, so a slot that is not a number keeps its place and reads 0. An
// unset key gives an empty vector.
std::vector<int> readVector(const char* key)
{
    const std::string text = UserDefault::getInstance()->getStringForKey(key, "");
    std::vector<int> days;
    if (text.empty()) return days;
    const Json value = parseJsonOrNull(text);
    if (!value.is_array()) {
        fenmo2d::log("GameTimeDataMonitor: the stored \"%s\" is no array; it starts over", key);
        return days;
    }
    for (const Json& slot : value.array_items())
        days.push_back(slot.int_value());
    return days;
}

void writeVector(const char* key, const std::vector<int>& days)
{
    Json::array items;
    items.reserve(days.size());
    for (int seconds : days)
        items.emplace_back(seconds);
    UserDefault::getInstance()->setStringForKey(key, toCompactJson(Json(items)));
}

bool inside(const std::vector<int>& days, int day)
{
    return day >= 0 && static_cast<size_t>(day) < days.size();
}

// Today + 1 slots: zeros appended, or the newest dropped (a clock set back).
void fit(std::vector<int>& days, int today)
{
    // Today 3 gives 4 slots, 0 to 3. The max keeps a negative count from turning into a huge size
    // in the cast.
    days.resize(static_cast<size_t>(std::max(today + 1, 0)), 0);
}

// Searches backwards from the day before today, or from the last slot of a shorter vector: {300,
// 0, 120, 0} with today 3 starts at day 2 and returns {2, 120}.
std::pair<int32_t, int32_t> lastLoginDay(const std::vector<int>& days, int today)
{
    for (int day = std::min(today, static_cast<int>(days.size())) - 1; day >= 0; --day)
        if (days[static_cast<size_t>(day)] > 0) return {day, days[static_cast<size_t>(day)]};
    return {today, inside(days, today) ? days[static_cast<size_t>(today)] : 0};
}

// The seconds counted by a process that ended without a save go back into their day: today when
// today already has saved play (the same day's process ended), else the last day with play.
void recover(std::vector<int>& days, int today, const char* counterKey)
{
    UserDefault* store = UserDefault::getInstance();
    const int counted = store->getIntegerForKey(counterKey, 0);
    std::pair<int32_t, int32_t> target = lastLoginDay(days, today);
    if (inside(days, today) && days[static_cast<size_t>(today)] > 0) target = {today, days[static_cast<size_t>(today)]};
    // The counter is the day's running total, not an addition, so it replaces a slot, and only a
    // smaller one. With {600, 0}, today 1 and 900 counted, day 0 goes from 600 to 900; with 200 in
    // today's slot and 350 counted, today becomes 350.
    if (counted != 0 && target.second < counted && inside(days, target.first))
        days[static_cast<size_t>(target.first)] = counted;
    store->setIntegerForKey(counterKey, 0);
}

// Minutes as seconds, held to the int range.
int minutesToSeconds(int minutes)
{
    // Multiplied in 64 bits: 40000000 minutes make 2400000000 seconds, past the int range, and
    // come out as 2147483647.
    return static_cast<int>(std::clamp<int64_t>(int64_t{minutes} * 60, INT32_MIN, INT32_MAX));
}

// Today counts even while its slot is 0: {300, 0, 120, 0} with today 3 gives 3.
int loginDaysBefore(const std::vector<int>& days, int today)
{
    if (!inside(days, today)) return 0;
    int count = 1;
    for (int day = 0; day < today; ++day)
        if (days[static_cast<size_t>(day)] > 0) ++count;
    return count;
}

} // namespace

GameTimeDataMonitor* GameTimeDataMonitor::getInstance()
{
    if (s_instance) return s_instance;
    s_instance = new (std::nothrow) GameTimeDataMonitor();
    if (s_instance) s_instance->startUp();
    return s_instance;
}

void GameTimeDataMonitor::destroyInstance()
{
    if (!s_instance) return;
    // The tick's lambda captures the monitor, so it has to leave the scheduler before the delete.
    fenmo2d::Director::getInstance()->getScheduler()->unscheduleAllForTarget(s_instance);
    delete s_instance;
    s_instance = nullptr;
}

void GameTimeDataMonitor::startUp()
{
    TamblinTool* tool = TamblinTool::getInstance();
    _today = tool->getIntervalDayForFirstLaunch() - 1;
    _todayUtc = tool->getIntervalDayForFirstLaunchUTC();
    _days = readVector(kKeyDayVector);
    _daysUtc = readVector(kKeyDayVectorUtc);
    // fit comes before recover, which writes only to slots that exist. save then flushes the
    // repaired vectors together with the zeroed counters, and the day totals come last so that a
    // recovered day is counted.
    fit(_days, _today);
    fit(_daysUtc, _todayUtc);
    recover(_days, _today, kKeyTodaySeconds);
    recover(_daysUtc, _todayUtc, kKeyTodaySecondsUtc);
    save();
    _totalLoginDays = loginDaysBefore(_days, _today);
    _totalLoginDaysUtc = loginDaysBefore(_daysUtc, _todayUtc);
    // A later process of the same day counts on from the day's slot.
    _todaySeconds = inside(_days, _today) ? _days[static_cast<size_t>(_today)] : 0;
    _todaySecondsUtc = inside(_daysUtc, _todayUtc) ? _daysUtc[static_cast<size_t>(_todayUtc)] : 0;

    fenmo2d::Scheduler* scheduler = fenmo2d::Director::getInstance()->getScheduler();
    scheduler->unschedule(kTickKey, this);
    scheduler->schedule([this](float dt) { tick(dt); }, this, kTickSeconds, fenmo2d::Scheduler::REPEAT_FOREVER, 0.f,
                        false, kTickKey);
}

void GameTimeDataMonitor::save() const
{
    writeVector(kKeyDayVector, _days);
    writeVector(kKeyDayVectorUtc, _daysUtc);
    UserDefault::getInstance()->flush();
}

void GameTimeDataMonitor::tick(float)
{
    // The step ignores dt, so kSecondsPerTick has to agree with kTickSeconds: twelve ticks book 60
    // seconds. They go to the day known so far, before the clock is asked for a new one.
    _todaySeconds += kSecondsPerTick;
    _todaySecondsUtc += kSecondsPerTick;
    if (inside(_days, _today)) _days[static_cast<size_t>(_today)] = _todaySeconds;
    if (inside(_daysUtc, _todayUtc)) _daysUtc[static_cast<size_t>(_todayUtc)] = _todaySecondsUtc;
    UserDefault* store = UserDefault::getInstance();
    store->setIntegerForKey(kKeyTodaySeconds, _todaySeconds);
    store->setIntegerForKey(kKeyTodaySecondsUtc, _todaySecondsUtc);
    // On disk, so that a kill loses at most one tick.
    store->flush();

    TamblinTool* tool = TamblinTool::getInstance();
    const int day = tool->getIntervalDayForFirstLaunch() - 1;
    // The pushed slot has the new day's index as long as the vector ended at the old today. The
    // new day counts as a login day at once, as in loginDaysBefore.
    if (day == _today + 1) {
        _days.push_back(0);
        _todaySeconds = 0;
        ++_totalLoginDays;
    }
    _today = day;
    const int dayUtc = tool->getIntervalDayForFirstLaunchUTC();
    if (dayUtc == _todayUtc + 1) {
        _daysUtc.push_back(0);
        _todaySecondsUtc = 0;
        ++_totalLoginDaysUtc;
    }
    _todayUtc = dayUtc;
}

// Zeroed counters tell the next start that nothing is left to recover. The in-memory totals stay:
// after 300 saved seconds the next tick stores 305, which recover would take over the 300.
void GameTimeDataMonitor::onApplicationPauseOrLeverStart()
{
    if (inside(_days, _today)) _days[static_cast<size_t>(_today)] = _todaySeconds;
    if (inside(_daysUtc, _todayUtc)) _daysUtc[static_cast<size_t>(_todayUtc)] = _todaySecondsUtc;
    UserDefault* store = UserDefault::getInstance();
    writeVector(kKeyDayVector, _days);
    writeVector(kKeyDayVectorUtc, _daysUtc);
    store->setIntegerForKey(kKeyTodaySeconds, 0);
    store->setIntegerForKey(kKeyTodaySecondsUtc, 0);
    store->flush();
}

// 30 minutes store 1800. _todaySeconds is not changed, so a value set for today lasts until a tick
// or pause writes the slot.
void GameTimeDataMonitor::setOneDayPlayTimeSec(int day, int minutes)
{
    if (inside(_days, day)) _days[static_cast<size_t>(day)] = minutesToSeconds(minutes);
}

int GameTimeDataMonitor::getPlayTimeInDaySec(int day) const
{
    return inside(_days, day) ? _days[static_cast<size_t>(day)] : -1;
}

bool GameTimeDataMonitor::isLoginDay(int day) const
{
    return inside(_days, day) && _days[static_cast<size_t>(day)] != 0;
}

bool GameTimeDataMonitor::isLoginDayUTC(int day) const
{
    return inside(_daysUtc, day) && _daysUtc[static_cast<size_t>(day)] != 0;
}

std::pair<int32_t, int32_t> GameTimeDataMonitor::getLastLoginDay() const
{
    return lastLoginDay(_days, _today);
}

std::pair<int32_t, int32_t> GameTimeDataMonitor::getLastLoginDayUTC() const
{
    return lastLoginDay(_daysUtc, _todayUtc);
}

// A slot under least resets the run: {1800, 2400, 600, 1900} over 0 to 3 with least 1800 runs 1,
// 2, 0, 1 and gives 2. The range check comes first, so a negative last gives -1, not 0.
int GameTimeDataMonitor::longestRun(int first, int last, int least) const
{
    if (first < 0 || !inside(_days, last)) return -1;
    if (last < first) return 0;
    int best = 0, run = 0;
    for (int day = first; day <= last; ++day) {
        run = _days[static_cast<size_t>(day)] >= least ? run + 1 : 0;
        best = std::max(best, run);
    }
    return best;
}

int GameTimeDataMonitor::loginDaysBetween(int first, int last) const
{
    if (first < 0 || !inside(_days, last)) return -1;
    int count = 0;
    for (int day = first; day <= last; ++day)
        if (_days[static_cast<size_t>(day)] > 0) ++count;
    return count;
}

int GameTimeDataMonitor::continuousLoginDayBetween(int first, int last) const
{
    return longestRun(first, last, 1);
}

int GameTimeDataMonitor::continuousLoginDayOverTimeBetween(int first, int last, int minutes) const
{
    return longestRun(first, last, minutesToSeconds(minutes));
}

int GameTimeDataMonitor::OldDataHandle5DayLoginOver30minNum(int first, int last, int minutes, int) const
{
    return continuousLoginDayOverTimeBetween(first, last, minutes);
}

void GameTimeDataMonitor::testAddPlayTime(int seconds)
{
    _todaySeconds += seconds;
    _todaySecondsUtc += seconds;
}

void GameTimeDataMonitor::testAddLoginPlayTime(int days, int minutes)
{
    // The new slots fall on the days after today only if the vector ends at today. _todaySeconds
    // takes their value so that a tick builds on it.
    for (int i = 0; i < days; ++i)
        _days.push_back(minutesToSeconds(minutes));
    _todaySeconds = minutesToSeconds(minutes);
    _today += days;
}

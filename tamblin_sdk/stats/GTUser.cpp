/*
 * Records what a player does in the game into one user record with a slot for each day, and
 * uploads it. A typical hook brings todayIndex and todayRecord up to date through
 * _loadCurrentDayIndex, changes the day's record and the user's totals, then ends in _saveToFile
 * or in _sendDataToServer, which saves before it decides whether to upload. Prop and purchase
 * records take a second path: appended to a stored queue, sent as a batch, and removed when
 * onBatchReply confirms them. Replies come back later through s_instance, so the day, the queues
 * and the counters may have moved on since the request. setup has to run first, because it creates
 * the record the hooks write to.
 */
#include "GTUser.h"

#include <new>

#include "AdWorthDataUtils.h"
#include "AdWorthEventDataUtils.h"
#include "AdWorthLogSender.h"
#include "AdWorthStatistic.h"
#include "AdWorthUtils.h"
#include "CompactJson.h"
#include "GTDataDay.h"
#include "GTDataProp.h"
#include "GTDataPurchase.h"
#include "GTDataUser.h"
#include "NumberCasts.h"
#include "StatsLinks.h"
#include "TamblinClass/AdSource/OrvGoogleAnalytics.h"
#include "TamblinClass/Tool/DateHelpers.h"
#include "TamblinClass/Tool/DeviceIdUtils.h"
#include "TamblinClass/Tool/GameToolNet.h"
#include "TamblinClass/Tool/ServerSendController.h"
#include "TamblinClass/Tool/StringFileUtils.h"
#include "TamblinClass/Tool/TamblinFile.h"
#include "TamblinClass/Tool/TamblinPlatform.h"
#include "TamblinClass/Tool/TamblinTool.h"
#include "TamblinClass/Tool/TamblinUserData.h"
#include "TamblinRetained.h"
#include "base/Clock.h"
#include "base/Log.h"
#include "base/UserDefault.h"

namespace gtuser2 {

namespace {

// The reply lambdas look the instance up here instead of capturing this, so a reply that finds it
// null is dropped.
GTUser* s_instance = nullptr;

// Level states of the day's level entries and of the analytics level end.
constexpr int kStateWin = 1;
constexpr int kStateFail = 2;
constexpr int kStateReplay = 3;
constexpr int kStateQuit = 4;

fenmo2d::UserDefault* store()
{
    return fenmo2d::UserDefault::getInstance();
}

} // namespace

GTUser* GTUser::getInstance()
{
    // A failed allocation gives null rather than an exception, and the next call tries again.
    if (!s_instance) s_instance = new (std::nothrow) GTUser();
    return s_instance;
}

void GTUser::destroyInstance()
{
    if (s_instance) s_instance->release();
    s_instance = nullptr;
}

GTUser::~GTUser()
{
    if (userRecord) userRecord->release();
}

int GTUser::now()
{
    return getTime();
}

// Only differences of these values are used, for level and pause lengths, with -1 standing for
// "not running". Calendar days, play time and upload spacing use now() instead.
int64_t GTUser::nowMs()
{
    return fenmo2d::Clock::monotonicMs();
}

// ---- day index ----

bool GTUser::_loadCurrentDayIndex()
{
    if (!userRecord) return false;
    // Calendar days are compared, not spans of 24 hours: a first login at 23:50 and a call at
    // 00:10 are twenty minutes apart but give index 1.
    todayIndex = localDayTo19000101(now()) - localDayTo19000101(userRecord->firstLoginTime);
    // A clock set back before the first login gives a negative index. todayRecord is cleared so
    // that no caller writes into the previous day, while todayIndex keeps the value outside the
    // range.
    if (todayIndex < 0 || todayIndex >= GTDataUser::kDaySlots) {
        todayRecord = nullptr;
        return false;
    }
    userRecord->curDayIndex = todayIndex;
    todayRecord = userRecord->daySlot(todayIndex);
    // The first call on a new day lands here, whichever hook makes it. The send count belongs to
    // one day, so it restarts and is stored together with the new index; otherwise yesterday's
    // count would limit today's uploads.
    if (!todayRecord) {
        todayRecord = GTDataDay::create();
        userRecord->setDaySlot(todayIndex, todayRecord);
        todaySendCount = 0;
        _saveTodaySendCount();
    }
    return todayRecord != nullptr;
}

GTDataDay* GTUser::activeDay()
{
    if (!_loadCurrentDayIndex()) return nullptr;
    // Marks the day as used, which getUserTotalUseDays counts. Hooks that call
    // _loadCurrentDayIndex directly either do this themselves or leave the day unmarked, as the
    // placement hooks do.
    todayRecord->loginGame();
    return todayRecord;
}

// ---- lifecycle ----

void GTUser::setup(int group)
{
    if (userRecord) userRecord->release();
    userRecord = GTDataUser::create();
    if (!userRecord) return;
    // This reference is given back by the destructor or by the release at the top of a later
    // setup.
    userRecord->retain();
    todayRecord = nullptr;
    userRecord->init();

    const std::string deviceId = DeviceIdUtils::getDeviceId();
    // A listed device is switched off in TamblinFile, where _isGTStatisticsUser reads the state
    // before an upload. Recording on the device goes on as for other users.
    for (const std::string& listed : statisticsBlacklist) {
        if (listed != deviceId) continue;
        inStatisticsBlacklist = true;
        TamblinFile::getInstance()->setGTStatisticsUser(false);
        break;
    }
    userRecord->userGroup = group;
    // Has to come before the submit count and send count steps at the end of setup, since both
    // read the todayIndex that this call works out.
    activeDay();
    lastSendSuccessTime = 0;
    // Zero means "just launched" to _checkOnResumeTimeCount, so the call below counts this launch
    // as a use.
    pauseTime = 0;
    timeMark = now();
    // Loaded before the launch is counted, because _addGameCount copies the last level and its
    // state into the day's interruptedLevels.
    lastStartLevel = store()->getIntegerForKey(kKeyLastStartLevel, -1);
    lastStartLevelState = store()->getIntegerForKey(kKeyLastStartLevelState, 0);
    levelStartMs = -1;
    pauseStartMs = -1;
    pausedMs = 0;
    _checkOnResumeTimeCount();
    _checkIsUpdatedOldUserSubmitCount();
    _initTodaySendCount();
}

void GTUser::_checkOnResumeTimeCount()
{
    const int t = now();
    // Seconds since the last pause. With a pause at 1000, a return at 1120 gives 120 and is still
    // the same use, while a return at 1121 counts as a new one.
    const int d = t - pauseTime;
    TamblinTool::Log("on resume: time diff = %d", d);
    if (pauseTime == 0) {
        TamblinTool::Log("on resume: 重新启动游戏， 次数+1");
        _addGameCount();
    } else if (d > kNewUseAfterSec) {
        TamblinTool::Log("on resume: 120S以上后台返回， 次数+1");
        _addGameCount();
    }
    // Moving the mark to the present keeps the time in the background out of the play time. The
    // time before the pause was already added when onPause called _sendDataToServer.
    timeMark = t;
    pauseTime = t;
    // Adds the finished pause to the running level's total, which _getLevelSeconds subtracts. A
    // pause outside a level adds up here too, but addStartLevel resets the sum.
    if (pauseStartMs != -1) {
        pausedMs += nowMs() - pauseStartMs;
        pauseStartMs = -1;
    }
}

void GTUser::_addGameCount()
{
    GTDataDay* day = activeDay();
    if (!day) return;
    addClamped(day->useCount, 1);
    addClamped(userRecord->totalUseCount, 1);
    // State 0 here means that the last level was started and had no end recorded, as after a
    // killed process. Before the first level ever started the entry is level -1 with state 0.
    day->interruptedLevels.push_back({lastStartLevel, lastStartLevelState, 0});
    _saveToFile();
}

void GTUser::_checkUserTimeAndCount()
{
    const int t = now();
    // Play time is the sum of the gaps between calls: a mark at 1000 and a call at 1045 add 45
    // seconds. A negative gap or one of 86400 and more adds nothing, but the mark still moves, so
    // a clock jump costs one gap and does not disturb later ones.
    const int d = t - timeMark;
    if (d >= 1 && d <= kMaxCountedGapSec) _addGameTime(d);
    timeMark = t;
}

void GTUser::_addGameTime(int seconds)
{
    // The whole gap goes to the day that is current now, so a gap that crosses midnight is
    // credited to the new day.
    if (!_loadCurrentDayIndex()) return;
    TamblinTool::Log("增加用户使用的时长:%d", seconds);
    todayRecord->loginGame();
    addClamped(todayRecord->playSeconds, seconds);
    addClamped(userRecord->totalPlaySeconds, seconds);
    _saveToFile();
}

void GTUser::onPause()
{
    if (!userRecord) return;
    pauseTime = now();
    // Set only on a valid day; otherwise it keeps its earlier value and the resume may have no
    // pause to subtract.
    if (activeDay()) pauseStartMs = nowMs();
    _sendDataToServer();
}

void GTUser::onResume()
{
    if (!userRecord) return;
    _checkOnResumeTimeCount();
    _sendDataToServer();
}

// ---- levels ----

void GTUser::addStartLevel(int level)
{
    TamblinTool::Log("add start level: %d", level);
    // The ad and analytics modules hear of the start before the day check, so they are told even
    // when the day index is out of range and nothing is recorded here.
    ad::AdWorthLogSender::getInstance()->onLevelStart(level);
    orvAnalytics::OrvGoogleAnalytics::getInstance()->onLevelStart(level);
    GTDataDay* day = activeDay();
    if (!day) return;
    addClamped(day->startCount, 1);
    // The entry starts with state 0 and 0 seconds; endLevel fills in both when the same level
    // ends.
    day->levelList.push_back({level, 0, 0});
    _sendDataToServer();
    lastStartLevel = level;
    lastStartLevelState = 0;
    // Stored at once with state 0, so that the next setup can still report this level as
    // unfinished if the process dies during it.
    _saveLastLevelInfo();
    // The level clock starts after the save and upload work above, which therefore does not count
    // as level time.
    levelStartMs = nowMs();
    pausedMs = 0;
    pauseStartMs = -1;
}

int GTUser::_getLevelSeconds()
{
    int seconds = 0;
    // Whole seconds without the pauses: a start at 10000, now 75500 and 20000 paused leave 45500
    // ms, which the integer division turns into 45. With no level running the result is 0.
    if (levelStartMs != -1)
        seconds = clampToInt(static_cast<double>((nowMs() - levelStartMs - pausedMs) / 1000));
    // Reading the time also stops the clock, so one start gives one duration and a second call
    // returns 0.
    levelStartMs = -1;
    pauseStartMs = -1;
    pausedMs = 0;
    return seconds;
}

void GTUser::endLevel(int level, const char* logText, int state, int GTDataDay::*counter, int fourth)
{
    TamblinTool::Log("%s", logText);
    // Taken before the day check, so the level clock is stopped and analytics gets the duration
    // even on a day that cannot be recorded.
    const int seconds = _getLevelSeconds();
    orvAnalytics::OrvGoogleAnalytics::getInstance()->onLevelEnd(level, state, seconds, fourth);
    GTDataDay* day = activeDay();
    if (!day) return;
    // The member pointer picks which of the day's tallies to raise, which lets the four end hooks
    // share this body. The tally rises even if the level is not the one last started.
    addClamped(day->*counter, 1);
    if (level == lastStartLevel) {
        // The list can be empty after midnight. A level started at 23:58 and won at 00:02 raises
        // the new day's winCount, finds no entry in that day's list, and leaves the old day's
        // entry at state 0.
        if (!day->levelList.empty()) {
            day->levelList.back().levelState = state;
            day->levelList.back().levelSeconds = seconds;
        }
        lastStartLevelState = state;
        _saveLastLevelInfo();
    }
    _sendDataToServer();
}

void GTUser::addWinLevel(int level, int moves)
{
    endLevel(level, "add win level", kStateWin, &GTDataDay::winCount, moves);
}

void GTUser::addFailLevel(int level)
{
    endLevel(level, "add fail level", kStateFail, &GTDataDay::failCount, 0);
}

void GTUser::addReplayLevel(int level)
{
    endLevel(level, "add replay level", kStateReplay, &GTDataDay::replayCount, 0);
}

void GTUser::addQuitLevel(int level)
{
    endLevel(level, "add quit level", kStateQuit, &GTDataDay::quitCount, 0);
}

void GTUser::setMaxLv(int level)
{
    if (!userRecord) return;
    // Stored as given: a lower level replaces a higher one. It is saved without an upload attempt
    // and goes up with the next payload.
    userRecord->maxLevel = level;
    _saveToFile();
}

void GTUser::_saveLastLevelInfo()
{
    store()->setIntegerForKey(kKeyLastStartLevel, lastStartLevel);
    store()->setIntegerForKey(kKeyLastStartLevelState, lastStartLevelState);
}

// ---- placements ----

void GTUser::shouldDisplayPlacement(const std::string& name)
{
    TamblinFile::getInstance()->aASSN();
    if (!_loadCurrentDayIndex()) return;
    TamblinTool::Log("广告准备展示：%s", name.c_str());
    TamblinTool::Log("GT2_shouldDisplayPlacement: %s", name.c_str());
    // The intent is recorded and saved before the network check, so offline requests count here as
    // well. The second count below covers only requests made with a network, and the two together
    // show how many were lost to being offline.
    todayRecord->shouldDisplayPlacement(name);
    _saveToFile();
    if (!TamblinPlatform::isNetworkAvailable()) return;
    TamblinTool::Log("广告准备展示(网络判断后)：%s", name.c_str());
    TamblinTool::Log("GT2_netShouldDisplayPlacement: %s", name.c_str());
    todayRecord->netShouldDisplayPlacement(name);
    orvAnalytics::OrvGoogleAnalytics::getInstance()->onInternetOKShouldShowAd(name);
    _saveToFile();
}

void GTUser::cancelDisplayPlacement(const std::string& name)
{
    // Cancellations are counted only with a network, in line with the network count in
    // shouldDisplayPlacement.
    if (!TamblinPlatform::isNetworkAvailable()) return;
    TamblinTool::Log("广告准备展示取消：%s", name.c_str());
    TamblinTool::Log("GT2_cancelDisplayPlacement: %s", name.c_str());
    if (!_loadCurrentDayIndex()) return;
    todayRecord->cancelDisplayPlacement(name);
    _saveToFile();
}

void GTUser::hasDisplayPlacement(const std::string& name, bool isHouseAd, const std::string& /*adName*/)
{
    TamblinTool::Log("广告展示成功：%s", name.c_str());
    TamblinTool::Log("GT2_hasDisplayPlacement: %s", name.c_str());
    if (!_loadCurrentDayIndex()) return;
    todayRecord->hasDisplayPlacement(name);
    // A house ad is counted twice in the day's record, as a display and as a house display, but
    // once in totalAdShow.
    if (isHouseAd) todayRecord->tamblinDisplayPlacement(name);
    addClamped(userRecord->totalAdShow, 1);
    _saveToFile();
}

void GTUser::clickPlacement(const std::string& name)
{
    TamblinTool::Log("广告点击成功：%s", name.c_str());
    TamblinTool::Log("GT2_clickPlacement: %s", name.c_str());
    if (!_loadCurrentDayIndex()) return;
    todayRecord->clickPlacement(name);
    _saveToFile();
}

void GTUser::tamblinDisplayPlacement(const std::string& name)
{
    TamblinTool::Log("内推展示成功：%s", name.c_str());
    TamblinTool::Log("GT2_tamblinDisplayPlacement: %s", name.c_str());
    if (!_loadCurrentDayIndex()) return;
    todayRecord->tamblinDisplayPlacement(name);
    _saveToFile();
}

// ---- gems ----

void GTUser::userCostGem(int n)
{
    GTDataDay* day = activeDay();
    if (!day) return;
    // Widened before the sign changes, because negating the smallest int would overflow. The
    // amount leaves gemCount and enters totalCostGem, and getUserTotalGotGems relies on the two
    // moving together.
    addClamped(userRecord->gemCount, -static_cast<long long>(n));
    addClamped(userRecord->totalCostGem, n);
    addClamped(day->gemCost, n);
    _sendDataToServer();
}

void GTUser::userGotGem(int n)
{
    if (!activeDay()) return;
    addClamped(userRecord->gemCount, n);
    _sendDataToServer();
}

void GTUser::userAlterGem(int n)
{
    // The negation is done in double, since the positive form of -2147483648 does not fit an int.
    // Zero changes nothing and causes no save or upload.
    if (n < 0)
        userCostGem(clampToInt(-static_cast<double>(n)));
    else if (n > 0)
        userGotGem(n);
}

// ---- props and purchases ----

void GTUser::updatePropNum(int pltid, int pid, int pc, int lsl, const std::map<int, int>& extraProps, int ci1,
                           int ci2)
{
    if (!_loadCurrentDayIndex()) return;
    json11::Json::array records;
    std::vector<int> items;
    // The extra props are built first because the main record carries their ai indexes. An item
    // that could not be created is left out of the records, yet its amount is still added to the
    // user's totals below.
    for (const auto& [id, n] : extraProps) {
        GTDataProp* item = GTDataProp::create(pltid, id, n, {}, ci1, ci2, lsl, todayIndex,
                                              userRecord->totalPlaySeconds, userRecord->firstLoginTime);
        if (!item) continue;
        records.push_back(item->toJson());
        items.push_back(item->ai);
    }
    if (GTDataProp* main = GTDataProp::create(pltid, pid, pc, items, ci1, ci2, lsl, todayIndex,
                                              userRecord->totalPlaySeconds, userRecord->firstLoginTime))
        records.push_back(main->toJson());
    if (_isGTStatisticsUser()) {
        // Queued before sending, because _sendProps reads its batch from the store and not from
        // these variables.
        appendToQueue(propQueue, records);
        _sendProps();
    }
    todayRecord->loginGame();
    addClamped(userRecord->props[pid], pc);
    for (const auto& [id, n] : extraProps)
        addClamped(userRecord->props[id], n);
    _sendDataToServer();
}

void GTUser::purchase(int pltid, int pid, float price, int lsl, const std::map<int, int>& props, int ci1,
                      int ci2)
{
    // Reported before the day check, so the platform gets the purchase event even when nothing can
    // be recorded.
    TamblinPlatform::logPurchaseEvent(price, "USD");
    if (!_loadCurrentDayIndex()) return;
    json11::Json::array items;
    std::vector<int> indexes;
    for (const auto& [id, n] : props) {
        GTDataProp* item = GTDataProp::create(pltid, id, n, {}, ci1, ci2, lsl, todayIndex,
                                              userRecord->totalPlaySeconds, userRecord->firstLoginTime);
        if (!item) continue;
        items.push_back(item->toJson());
        indexes.push_back(item->ai);
    }
    ad::AdWorthEventDataUtils::getInstance()->updatePurchaseIncreaseValue(price);
    for (const auto& [id, n] : props)
        addClamped(userRecord->props[id], n);
    todayRecord->loginGame();
    // Zero means that no paying level is known yet. With current level 0 and highest level 37 it
    // becomes 37; if both are 0 it stays 0 and the next purchase tries again.
    if (userRecord->firstPayLv == 0) {
        const int current = TamblinUserData::getInstance()->getCurLevel();
        userRecord->firstPayLv = current != 0 ? current : TamblinUserData::getInstance()->getMaxLevel();
    }
    userRecord->totalPay += price;
    addClamped(userRecord->totalPayCount, 1);
    todayRecord->paySum += price;
    addClamped(todayRecord->payCount, 1);
    _sendDataToServer();
    // The totals above are kept for all users; the individual prop and purchase records are queued
    // only for statistics users.
    if (!_isGTStatisticsUser()) return;
    appendToQueue(propQueue, items);
    _sendProps();
    if (GTDataPurchase* bought =
            GTDataPurchase::create(pltid, pid, price, indexes, ci1, ci2, lsl, todayIndex,
                                   userRecord->totalPlaySeconds, userRecord->firstLoginTime))
        appendToQueue(purchaseQueue, {bought->toJson()});
    // Called even when no purchase record was created, so that earlier records still waiting in
    // the queue go out.
    _sendPurchases();
}

// ---- free values ----

void GTUser::customInt(int type, int value)
{
    if (!activeDay()) return;
    // Types 1 to 5 map to slots 0 to 4, and other types change nothing. The payload takes ci3 to
    // ci5 from slots 2 to 4, but fills ci1 and ci2 from the ad totals, not from types 1 and 2.
    if (type >= 1 && type <= 5) userRecord->customInt[static_cast<size_t>(type - 1)] = value;
    _saveToFile();
    _sendDataToServer();
}

void GTUser::setCustomInt(int index, int value)
{
    customInt(index, value);
}

void GTUser::addCustomInt(int index, int delta)
{
    if (!activeDay()) return;
    // There is no range check: index has to be 1 to 5. The callers in the header pass 3, 4 and 5.
    addClamped(userRecord->customInt[static_cast<size_t>(index - 1)], delta);
    _saveToFile();
    _sendDataToServer();
}

void GTUser::updateCustomIntDic(int key, int value)
{
    if (!activeDay()) return;
    userRecord->customInts[key] = value;
    _saveToFile();
    _sendDataToServer();
}

void GTUser::updateCustomIntDic(const std::map<int, int>& values)
{
    if (values.empty() || !_loadCurrentDayIndex()) return;
    bool copied = false;
    for (const auto& [key, value] : values) {
        // Zeros are skipped, so this overload cannot set a key back to 0, while the single-key one
        // can. Given {5: 0, 7: 3} it writes only key 7, and a map of zeros alone causes no save or
        // upload.
        if (value == 0) continue;
        userRecord->customInts[key] = value;
        copied = true;
    }
    if (!copied) return;
    todayRecord->loginGame();
    _sendDataToServer();
}

void GTUser::dbgInfo(const std::string& text)
{
    if (!_loadCurrentDayIndex()) return;
    userRecord->dbg = replace(text, "'", "");
    _saveToFile();
    _sendDataToServer();
}

void GTUser::appendDbgInfo(const std::string& text)
{
    // Needs the user record but no valid day, unlike dbgInfo, which also replaces the text instead
    // of extending it.
    if (!userRecord) return;
    userRecord->dbg += replace(text, "'", "");
    _saveToFile();
    _sendDataToServer();
}

// ---- queries ----

int GTUser::getUserGroup() const
{
    return userRecord ? userRecord->userGroup : 0;
}

int GTUser::getUserTotalUseCount() const
{
    return userRecord ? userRecord->totalUseCount : 0;
}

int GTUser::getUserTotalUseDays() const
{
    if (!userRecord) return 0;
    int days = 0;
    for (int i = 0; i < GTDataUser::kDaySlots; ++i)
        if (const GTDataDay* day = userRecord->daySlot(i); day && day->loggedIn) ++days;
    return days;
}

float GTUser::getUserTotalPaySum() const
{
    return userRecord ? userRecord->totalPay : 0.f;
}

int GTUser::getUserTotalPayCount() const
{
    return userRecord ? userRecord->totalPayCount : 0;
}

int GTUser::getUserTotalCostGems() const
{
    return userRecord ? userRecord->totalCostGem : 0;
}

int GTUser::getUserTotalGotGems() const
{
    if (!userRecord) return 0;
    // Gems received are not stored but derived: 100 received and 30 spent leave gemCount 70 and
    // totalCostGem 30, which add up to 100 again.
    int got = userRecord->gemCount;
    addClamped(got, userRecord->totalCostGem);
    return got;
}

bool GTUser::isOneDayUserLoginAndPlay(int dayIndex) const
{
    if (!userRecord || dayIndex < 0 || dayIndex > userRecord->curDayIndex) return false;
    const GTDataDay* day = userRecord->daySlot(dayIndex);
    if (!day || !day->loggedIn) return false;
    // Counts level events, not levels: one start and one win make 2 and pass, while a lone start
    // makes 1 and does not. The sum is widened so that large tallies cannot overflow.
    const long long levels = static_cast<long long>(day->startCount) + day->winCount + day->failCount +
                             day->replayCount + day->quitCount;
    return levels > 1;
}

int GTUser::getTodayGameTime()
{
    return _loadCurrentDayIndex() ? todayRecord->playSeconds : 0;
}

int GTUser::getTotalGameTime()
{
    // Gives 0 while the day index is out of range, even if a total is stored. Seconds since
    // timeMark are missing until the next _sendDataToServer adds them.
    return _loadCurrentDayIndex() ? userRecord->totalPlaySeconds : 0;
}

// ---- storage ----

void GTUser::_checkIsUpdatedOldUserSubmitCount()
{
    if (store()->getBoolForKey(kKeySubmitUpdated, false)) return;
    // Runs once for each store, guarded by the stored flag. Past days with a count of 1 are raised
    // to 3, which is above kMaxSubmitCount, so _takeSendDayIndex no longer picks them; today is
    // left alone.
    for (int i = 0; i < todayIndex && i < GTDataUser::kDaySlots; ++i) {
        int& count = userRecord->submitCounts[static_cast<size_t>(i)];
        if (count == 1) count = 3;
    }
    store()->setBoolForKey(kKeySubmitUpdated, true);
    _saveToFile();
}

void GTUser::_initTodaySendCount()
{
    // The stored count is valid only for the day index stored with it, so a restart on the same
    // day continues the count and any other day starts from 0.
    if (store()->getIntegerForKey(kKeyTodayIndex, -1) == todayIndex) {
        todaySendCount = store()->getIntegerForKey(kKeyTodaySendCount, 0);
        return;
    }
    todaySendCount = 0;
    _saveTodaySendCount();
}

void GTUser::_saveTodaySendCount()
{
    store()->setIntegerForKey(kKeyTodayIndex, todayIndex);
    store()->setIntegerForKey(kKeyTodaySendCount, todaySendCount);
}

void GTUser::_saveToFile()
{
    if (!userRecord) return;
    // The whole record is written as one string under one key, without the flush that writeQueue
    // does.
    store()->setStringForKey(GTDataUser::kStoreKey, userRecord->toJsonString());
}

bool GTUser::_isGTStatisticsUser() const
{
    if (TamblinFile::getInstance()->getGTStatisticsUserState() > 0) return true;
    TamblinTool::Log("不是GT统计用户");
    return false;
}

// ---- uploads ----

void GTUser::writeSnapshot()
{
    fenmo2d::UserDefault* values = store();
    const std::string key = kKeySnapshotPrefix;
    values->setIntegerForKey(key + "1", userRecord->totalUseCount);
    values->setIntegerForKey(key + "2", getUserTotalUseDays());
    values->setFloatForKey(key + "3",
                           static_cast<float>(clampToInt64(userRecord->totalPay * 1000.0) / 1000.0));
    values->setIntegerForKey(key + "4", userRecord->totalPayCount);
    values->setIntegerForKey(key + "5", userRecord->totalCostGem);
    values->setIntegerForKey(key + "6", getUserTotalGotGems());
}

std::vector<int> GTUser::_takeSendDayIndex() const
{
    // At a count of 5 past days are still included; from 6 on only today goes up.
    if (todaySendCount > kTodayOnlyAfterUploads) return {todayIndex};
    std::vector<int> days;
    // Counts 0, 1 and 2 pass and 3 does not. With todayIndex 4 and counts 3, 2, 1, 0, 0 the result
    // is days 1, 2, 3 and 4.
    for (int i = 0; i <= todayIndex && i < GTDataUser::kDaySlots; ++i)
        if (userRecord->submitCounts[static_cast<size_t>(i)] <= kMaxSubmitCount) days.push_back(i);
    return days;
}

json11::Json::object GTUser::_makeSendDaysData(const std::vector<int>& dayIndexes) const
{
    json11::Json::object days;
    for (int index : dayIndexes) {
        const GTDataDay* day = userRecord->daySlot(index);
        // Days on which the game was not opened may have no record and are left out. Each
        // remaining day is embedded as a string holding JSON, not as a nested object.
        if (!day) continue;
        const std::string line = day->toJsonString();
        if (!line.empty()) days[std::to_string(index)] = line;
    }
    return days;
}

json11::Json::object GTUser::_makePayload(const std::vector<int>& dayIndexes)
{
    GTDataUser* u = userRecord;
    ad::AdWorthDataUtils* worth = ad::AdWorthDataUtils::getInstance();
    // Needs a user record, which _sendDataToServer checks before it calls. Play time goes up in
    // minutes with a fraction, so 90 seconds become 1.5.
    return json11::Json::object{
        {"channel", StatsLinks::adSourceCurrentChannel()},
        {"ci1", worth->getUserTotalAdShow()},
        {"ci2", ad::AdWorthStatistic::worthX1000(worth->getUserTotalAdWorth())},
        {"ci3", u->customInt[2]},
        {"ci4", u->customInt[3]},
        {"ci5", u->customInt[4]},
        {"cnt", ad::AdWorthUtils::getInstance()->country},
        {"days", _makeSendDaysData(dayIndexes)},
        {"dbg", u->dbg},
        {"dcl", u->getCustomIntsString()},
        {"device", u->deviceName},
        {"di", DeviceIdUtils::getDeviceId()},
        {"flt", u->firstLoginTime},
        {"fpl", u->firstPayLv},
        {"fst", u->firstAppVersion},
        {"gc", u->gemCount},
        {"lg", u->languageCode},
        {"llt", now()},
        {"lst", u->appVersion},
        {"lv", u->maxLevel},
        {"md", u->curDayIndex},
        {"osVersion", u->androidVersion},
        {"pck", u->packageName},
        {"pps", u->getPropsString()},
        {"ruid", u->randomUUID},
        {"sc", StatsLinks::adSourceCurrentSubChannelFrom()},
        {"screen", u->screenResolution},
        {"tas", u->totalAdShow},
        {"tcg", u->totalCostGem},
        {"tm", u->totalPlaySeconds / 60.0},
        {"tp", static_cast<double>(u->totalPay)},
        {"tpc", u->totalPayCount},
        {"tuc", u->totalUseCount},
        {"up", u->userGroup},
        {"v", kPayloadVersion},
    };
}

void GTUser::_sendDataToServer()
{
    if (!userRecord) return;
    // Play time is added and the record saved ahead of every check that can stop the upload, so a
    // throttled call still keeps the change its hook has just made.
    _checkUserTimeAndCount();
    _saveToFile();
    if (!_loadCurrentDayIndex()) return;
    if (!ServerSendController::getInstance()->isSendCheckOk(ServerSendController::SERVER_TYPE_GT_USER))
        return;
    // From here to the statistics check the work is done for all users that pass the throttle, not
    // only for those whose payload is uploaded.
    writeSnapshot();
    StatsLinks::adSourceRequestAllSource();
    TamblinRetained::getInstance()->resetSendDay();
    TamblinRetained::getInstance()->handSendRequest();
    if (!_isGTStatisticsUser()) return;

    const std::vector<int> dayIndexes = _takeSendDayIndex();
    const std::string text = toCompactJson(json11::Json(_makePayload(dayIndexes)));
    // Unchanged data, a copy already on its way, or too soon after the last confirmed upload.
    if (text == lastSentPayload || uploadsInFlight.count(text) > 0 ||
        (todayIndex > 0 && now() - lastSendSuccessTime < kMinUploadSpacingSec)) {
        // Nothing is queued for later: the data stays in the record, and a later hook builds a
        // fresh payload from it. Day 0 has no spacing; after it, a confirmation at 1000 blocks
        // uploads up to 1119 and allows them from 1120.
        pendingPayload.clear();
        return;
    }
    TamblinTool::Log("sending gt2 saved data : %s", text.c_str());
    pendingPayload = text;
    uploadsInFlight.insert(text);
    // The day and the list are captured as they are at sending time, because midnight may pass
    // before the reply arrives.
    const int dayIndex = todayIndex;
    const uint64_t sequence = ++uploadSequence;
    GameToolNet::getInstance()->sendHttp(
        NET_ACT_GT_USER_DATA, GameToolNet::encrypt(text),
        [text, sequence, dayIndex, dayIndexes](const std::string& reply) {
            if (s_instance) s_instance->onUploadReply(text, sequence, dayIndex, dayIndexes, reply);
        },
        0, kRetryDelaySec);
}

void GTUser::onUploadReply(const std::string& payload, uint64_t sequence, int dayIndex,
                           const std::vector<int>& dayIndexes, const std::string& reply)
{
    TamblinTool::Log("GT2_Response: %s", reply.c_str());
    const auto it = uploadsInFlight.find(payload);
    // Erasing through the iterator removes one entry, where erasing by value would remove all
    // equal payloads from the multiset.
    if (it != uploadsInFlight.end()) uploadsInFlight.erase(it);
    const json11::Json value = parseJsonOrNull(reply);
    // The status has to be the number 1; the string "1" does not count. A missing field reads as a
    // JSON null, so it fails the same test.
    const bool ok = value["status"].is_number() && value["status"].number_value() == 1;
    if (!ok || !userRecord) {
        if (pendingPayload == payload) pendingPayload.clear();
        return;
    }
    _addSubmitCount(dayIndex, dayIndexes);
    // If uploads 7 and 8 are confirmed in the order 8, 7, the later reply leaves payload 8 in
    // place.
    if (sequence > lastSentSequence) {
        lastSentPayload = payload;
        lastSentSequence = sequence;
    }
    if (pendingPayload == payload) pendingPayload.clear();
    lastSendSuccessTime = now();
    _saveToFile();
    ServerSendController::getInstance()->onSendSuccess(ServerSendController::SERVER_TYPE_GT_USER);
}

void GTUser::_addSubmitCount(int dayIndex, const std::vector<int>& dayIndexes)
{
    // A reply that arrives after the day has changed raises neither the past days' counts nor the
    // new day's send count.
    if (dayIndex != todayIndex) return;
    // Past days are raised only by the first confirmed upload of a day, so their count measures
    // days and not uploads: three uploads today raise yesterday's count by 1 and todaySendCount by
    // 3. The test must therefore come before the increment below.
    if (todaySendCount == 0) {
        for (int index : dayIndexes)
            if (index != todayIndex && index >= 0 && index < GTDataUser::kDaySlots)
                addClamped(userRecord->submitCounts[static_cast<size_t>(index)], 1);
    }
    addClamped(todaySendCount, 1);
    _saveTodaySendCount();
}

// ---- prop and purchase queues ----

json11::Json::array GTUser::readQueue(const Queue& queue) const
{
    // A missing, unreadable or non-array value is treated as an empty queue.
    const json11::Json list = parseJsonOrNull(store()->getStringForKey(queue.key));
    return list.is_array() ? list.array_items() : json11::Json::array{};
}

void GTUser::writeQueue(const Queue& queue, const json11::Json::array& list)
{
    store()->setStringForKey(queue.key, list.empty() ? std::string() : toCompactJson(json11::Json(list)));
    // Written through: a record must outlive a process killed before its reply.
    store()->flush();
}

json11::Json::array GTUser::_getUnsendProps() const
{
    return readQueue(propQueue);
}

void GTUser::_updateUnsendProps(const json11::Json::array& list)
{
    writeQueue(propQueue, list);
}

void GTUser::_clearUnsendProps()
{
    writeQueue(propQueue, {});
}

json11::Json::array GTUser::_getUnsendPurchases() const
{
    return readQueue(purchaseQueue);
}

void GTUser::_updateUnsendPurchases(const json11::Json::array& list)
{
    writeQueue(purchaseQueue, list);
}

void GTUser::_clearUnsendPurchase()
{
    writeQueue(purchaseQueue, {});
}

void GTUser::appendToQueue(Queue& queue, const json11::Json::array& records)
{
    if (records.empty()) return;
    // The stored list is the only copy of the queue, so each change reads it, alters it and writes
    // it back. Keeping an older list and writing it later would drop records added in between.
    json11::Json::array list = readQueue(queue);
    list.insert(list.end(), records.begin(), records.end());
    writeQueue(queue, list);
}

void GTUser::sendQueue(Queue& queue)
{
    if (!_isGTStatisticsUser()) return;
    json11::Json::array batch;
    std::set<int> sent;
    for (const json11::Json& record : readQueue(queue)) {
        // The ai value identifies a record both here and when the reply removes it, so it has to
        // be unique within its queue. With 4, 5 and 6 stored and 4 in flight, the batch holds 5
        // and 6.
        const int index = clampToInt(record["ai"].number_value());
        if (queue.inFlight.count(index) > 0) continue;
        batch.push_back(record);
        sent.insert(index);
    }
    if (batch.empty()) return;
    const std::string text =
        toCompactJson(json11::Json::object{{"pck", userRecord->packageName}, {"props", batch}});
    // logText is itself the format string, so each queue's text needs exactly one %s.
    TamblinTool::Log(queue.logText, text.c_str());
    // Marked before the request is made, because the reply handler is what removes the marks.
    queue.inFlight.insert(sent.begin(), sent.end());
    Queue* target = &queue;
    GameToolNet::getInstance()->sendHttp(
        queue.act, GameToolNet::encrypt(text),
        [target, sent](const std::string& reply) {
            if (s_instance) s_instance->onBatchReply(*target, sent, reply);
        },
        kBatchRetries, kRetryDelaySec);
}

void GTUser::onBatchReply(Queue& queue, const std::set<int>& sent, const std::string& reply)
{
    TamblinTool::Log(queue.replyLogText, reply.c_str());
    // The marks are removed on failure as well; otherwise a failed record would be skipped by each
    // later batch of this process.
    for (int index : sent)
        queue.inFlight.erase(index);
    const json11::Json value = parseJsonOrNull(reply);
    // A reply with status 1 still counts as failed when its info says "timeout".
    const bool ok = value["status"].is_number() && value["status"].number_value() == 1 &&
                    value["data"]["info"].string_value() != "timeout";
    if (!ok) return; // the records stay queued for the next batch
    json11::Json::array remaining;
    // The queue is read again because records may have been added since sending: if 5 and 6 were
    // sent and 7 was queued meanwhile, 7 is what remains.
    for (const json11::Json& record : readQueue(queue))
        if (sent.count(clampToInt(record["ai"].number_value())) == 0) remaining.push_back(record);
    writeQueue(queue, remaining);
}

void GTUser::_sendProps()
{
    sendQueue(propQueue);
}

void GTUser::_sendPurchases()
{
    sendQueue(purchaseQueue);
}

void GTUser::neworkIsOk(std::function<void(const std::string& reply)> callback)
{
    GameToolNet::getInstance()->sendHttp(NET_ACT_GT_NETWORK_CHECK, "", std::move(callback), kBatchRetries,
                                         kRetryDelaySec);
}

} // namespace gtuser2

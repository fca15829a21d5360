/*
 * Keeps per-day visit counts, play seconds and a bitmap of return days, and turns them into
 * requests to the retention server. init() has to run before the rest, since the constructor loads
 * nothing from the store. Resume, pause and the listened events lead to sendRequest(), which needs
 * a server login date; without one it asks for the server time, and that reply starts the report
 * again. Sending alone completes nothing: the send day, the last login day and the delivered flags
 * move on in the callbacks of confirmed replies. Those callbacks go through s_instance, because a
 * reply may arrive after the instance is gone.
 */
#include "TamblinRetained.h"

#include <new>

#include "AdWorthStatistic.h"
#include "AdWorthUtils.h"
#include "CompactJson.h"
#include "GTUser.h"
#include "NumberCasts.h"
#include "StatsLinks.h"
#include "TamblinClass/Tool/ServerSendController.h"
#include "TamblinClass/Tool/StringFileUtils.h"
#include "TamblinClass/Tool/TamblinFile.h"
#include "TamblinClass/Tool/TamblinNet.h"
#include "TamblinClass/Tool/TamblinPlatform.h"
#include "TamblinClass/Tool/TamblinTool.h"
#include "TamblinClass/Tool/UrlEncodeHelper.h"
#include "base/Clock.h"
#include "base/Director.h"
#include "base/EventCustom.h"
#include "base/EventDispatcher.h"
#include "base/EventListenerCustom.h"
#include "base/Log.h"

namespace {

TamblinRetained* s_instance = nullptr;

constexpr int kDailyRetries = 1;
constexpr int kDailyDelaySec = 5;
constexpr int kServerTimeRetries = 1;
constexpr int kServerTimeDelaySec = 3;
constexpr int kReportDelaySec = 5;

// A retention-server reply whose "status" reads as the integer 1.
bool confirmed(const std::string& reply)
{
    // A reply that is no JSON object counts as unconfirmed: json11 gives a null value for the
    // lookup, and null is not a number. A status sent as the text "1" does not count either.
    const json11::Json value = parseJsonOrNull(reply);
    return value["status"].is_number() && clampToInt(value["status"].number_value()) == 1;
}

std::string eventText(fenmo2d::EventCustom* event)
{
    // The cast is unchecked, so whoever dispatches these events must pass a std::string as user
    // data. A missing event or missing data reads as an empty text.
    const auto* text = event ? static_cast<const std::string*>(event->getUserData()) : nullptr;
    return text ? *text : std::string();
}

} // namespace

TamblinRetained* TamblinRetained::getInstance()
{
    // A failed allocation gives null here instead of an exception, and the next call tries again.
    if (!s_instance) s_instance = new (std::nothrow) TamblinRetained();
    return s_instance;
}

void TamblinRetained::destroyInstance()
{
    if (!s_instance) return;
    // The listeners hold a captured this, so they have to leave the dispatcher before the delete;
    // an event arriving later would otherwise run on a freed object.
    fenmo2d::EventDispatcher* dispatcher = fenmo2d::Director::getInstance()->getEventDispatcher();
    for (fenmo2d::EventListenerCustom* listener : s_instance->_listeners)
        dispatcher->removeEventListener(listener);
    delete s_instance;
    s_instance = nullptr;
}

int64_t TamblinRetained::now()
{
    return static_cast<int64_t>(fenmo2d::Clock::time());
}

int TamblinRetained::today()
{
    return static_cast<int>(now() / kSecondsPerDay);
}

// ---- start ----

void TamblinRetained::init()
{
    // The import fills the maps first and loadTable() then replaces a map as a whole, so a
    // readable stored table wins over imported days. An empty or unreadable one leaves the
    // imported days in place.
    importPreviousStore();
    loadTable(kKeyLoginNumForDay, _loginNumForDay);
    loadTable(kKeyUseSecForDay, _useSecForDay);
    _intervalLoginDay = TamblinPlatform::getIntForKey(kKeyIntervalLoginDay, 0);
    _lastLoginDay = static_cast<int>(TamblinPlatform::getLongForKey(kKeyLastLoginDay, 0));
    _exitGameSec = TamblinPlatform::getLongForKey(kKeyExitGameSec, 0);
    _sendDeviceInfoFinished = TamblinPlatform::getIntForKey(kKeyDeviceInfoSent, 0);
    _totalMemory = TamblinPlatform::getTotalMemory();
    initReturnArray();
    bool merged = false;
    for (int i = 0; i < kReturnWords; ++i) {
        const uint32_t word = _returnArray[static_cast<size_t>(i)];
        // The imported words are joined by OR after initReturnArray(), which overwrites the whole
        // array. A day marked in either store stays marked: a stored word 5 and an imported word 3
        // give 7.
        _returnArray[static_cast<size_t>(i)] |= _importedWords[static_cast<size_t>(i)];
        merged = merged || word != _returnArray[static_cast<size_t>(i)];
    }
    if (merged) fenmo2d::log("TamblinRetained: the previous store's return days are merged");
    _importedWords = {};
    saveReturnArray();
    _serverTimeRequesting = false;

    fenmo2d::EventDispatcher* dispatcher = fenmo2d::Director::getInstance()->getEventDispatcher();
    // A repeated init() would otherwise leave the earlier listeners registered, and each event
    // would be handled twice.
    for (fenmo2d::EventListenerCustom* listener : _listeners)
        dispatcher->removeEventListener(listener);
    _listeners = {
        dispatcher->addCustomEventListener(kEventNetworkOnChange,
                                           [this](fenmo2d::EventCustom* event) {
                                               // This report is sent with markReturn false: it can
                                               // deliver data and set the delivered flags, but it
                                               // neither marks a return day nor uses up today's
                                               // counted report.
                                               if (string2Int(eventText(event)) == 1 &&
                                                   isIntervalSendDayFinished())
                                                   sendRequest(false);
                                           }),
        dispatcher->addCustomEventListener(kEventResetSendDay,
                                           [this](fenmo2d::EventCustom*) { resetSendDay(); }),
        dispatcher->addCustomEventListener(kEventHandSendRequest,
                                           [this](fenmo2d::EventCustom*) { handSendRequest(); }),
        dispatcher->addCustomEventListener(kEventResetAndSend,
                                           [this](fenmo2d::EventCustom*) {
                                               // The reset comes first because handSendRequest()
                                               // sends nothing while the send day is still today.
                                               resetSendDay();
                                               handSendRequest();
                                           }),
    };
}

void TamblinRetained::importPreviousStore()
{
    // The first version and the first-launch day are determined again at each start; kKeyImported
    // guards just the per-day tables and the bitmap words below. A version below 1 means there is
    // no previous store, so the import is marked as done and the values come from TamblinFile.
    const int oldVersion = TamblinPlatform::getIntForKey(kKeyOldFirstVersionCode, 0);
    if (oldVersion < 1) {
        TamblinPlatform::setBoolForKey(kKeyImported, true);
        _firstVersionCode = TamblinFile::getInstance()->getFirstVersionCode();
        if (_clientLoginDay == 0)
            _clientLoginDay =
                static_cast<int>(TamblinFile::getInstance()->getFirstLaunchSec() / kSecondsPerDay);
    } else {
        _firstVersionCode = oldVersion;
        _clientLoginDay = TamblinPlatform::getIntForKey(kKeyOldClientLoginDay, 0);
    }
    if (TamblinPlatform::getBoolForKey(kKeyImported)) return;
    TamblinPlatform::setBoolForKey(kKeyImported, true);
    const int day = today();
    // Covers kImportDays days including today: with day 20000 it runs from 20000 down to 19601.
    // Days with a count of zero or less get no entry.
    for (int d = day; d > day - kImportDays; --d) {
        const int seconds = TamblinPlatform::getIntForKey(kKeyOldUseTimePrefix + std::to_string(d), 0);
        if (seconds > 0) _useSecForDay[std::to_string(d)] = seconds;
        const int logins = TamblinPlatform::getIntForKey(kKeyOldLoginDayPrefix + std::to_string(d), 0);
        if (logins > 0) _loginNumForDay[std::to_string(d)] = logins;
    }
    for (int i = 0; i < kReturnWords; ++i)
        _importedWords[static_cast<size_t>(i)] = static_cast<uint32_t>(
            TamblinPlatform::getIntForKey(kKeyOldReturnWordPrefix + std::to_string(i), 0));
}

// ---- per-day tables ----

void TamblinRetained::loadTable(const char* key, std::map<std::string, json11::Json>& table)
{
    const std::string text = TamblinPlatform::getStringForKey(key);
    if (text.empty()) return;
    const json11::Json stored = parseJsonOrNull(text);
    // On this path the table in memory keeps what it had, including days just imported.
    if (!stored.is_object()) {
        fenmo2d::log("TamblinRetained: the stored %s does not read; it is left as it is", key);
        return;
    }
    table = stored.object_items();
}

void TamblinRetained::saveTable(const char* key, const std::map<std::string, json11::Json>& table)
{
    TamblinPlatform::setStringForKey(key, toCompactJson(json11::Json(table)));
}

void TamblinRetained::addToDay(const char* key, std::map<std::string, json11::Json>& table, int day, int n)
{
    // The lookup creates a null entry for a new day, and json11 reads null as 0, so the first add
    // starts from zero. The whole table is written back after each change.
    json11::Json& entry = table[std::to_string(day)];
    int value = clampToInt(entry.number_value());
    addClamped(value, n);
    entry = value;
    saveTable(key, table);
}

int TamblinRetained::getLoginNumForDay(int day) const
{
    // Uses find() rather than the index operator, so asking about a day without data adds no entry
    // that would later be saved.
    const auto it = _loginNumForDay.find(std::to_string(day));
    return it == _loginNumForDay.end() ? 0 : clampToInt(it->second.number_value());
}

int TamblinRetained::getUseSecForDay(int day) const
{
    const auto it = _useSecForDay.find(std::to_string(day));
    return it == _useSecForDay.end() ? 0 : clampToInt(it->second.number_value());
}

void TamblinRetained::addLoginNumForDay(int day)
{
    addToDay(kKeyLoginNumForDay, _loginNumForDay, day, 1);
}

void TamblinRetained::addUseSecForDay(int day, int seconds)
{
    addToDay(kKeyUseSecForDay, _useSecForDay, day, seconds);
}

// ---- days ----

int TamblinRetained::getCurIntervalLoginDay() const
{
    // A clock set back to before the first launch gives a negative difference, which is also
    // reported as 0. With a first launch on day 20000, day 20003 gives 3.
    const int interval = today() - _clientLoginDay;
    return _clientLoginDay != 0 && interval > 0 ? interval : 0;
}

int64_t TamblinRetained::getServerLoginDate()
{
    // 0 stands for "not known yet", so the store is read again on each call until a date is there.
    if (_serverLoginDate == 0) _serverLoginDate = TamblinPlatform::getLongForKey(kKeyServerLoginDate, 0);
    return _serverLoginDate;
}

void TamblinRetained::putServerLoginDate(int64_t seconds)
{
    _serverLoginDate = seconds;
    TamblinPlatform::setLongForKey(kKeyServerLoginDate, seconds);
}

void TamblinRetained::setLastLoginDay(int day)
{
    _lastLoginDay = day;
    TamblinPlatform::setLongForKey(kKeyLastLoginDay, day);
}

void TamblinRetained::enterGame()
{
    _enterGameSec = now();
    const int day = static_cast<int>(_enterGameSec / kSecondsPerDay);
    // On the first visit there is no earlier day to report, so the last login day becomes today
    // and the next line sends nothing.
    if (_lastLoginDay == 0) setLastLoginDay(day);
    // The daily report is about _lastLoginDay, which stays put until a reply confirms it. Until
    // then each visit on a later day sends the report again.
    if (day != _lastLoginDay) sendEverydayRequest();
    // The limit is exclusive: a pause of 120 seconds continues the old visit, 121 seconds make a
    // new login. Without a stored exit the time is 0, so the first visit counts.
    if (_enterGameSec - _exitGameSec > kNewLoginAfterSec) addLoginNumForDay(day);
}

void TamblinRetained::exitGame()
{
    _exitGameSec = now();
    TamblinPlatform::setLongForKey(kKeyExitGameSec, _exitGameSec);
    const int64_t seconds = _exitGameSec - _enterGameSec;
    // The whole visit goes to the day on which it ends: one from 23:50 to 00:10 UTC adds 1200
    // seconds to the new day. Lengths of zero, below zero or of a full day and more are dropped,
    // which covers clock changes and an exit without an enter, where the start is still 0.
    if (seconds > 0 && seconds < kSecondsPerDay)
        addUseSecForDay(static_cast<int>(_exitGameSec / kSecondsPerDay), static_cast<int>(seconds));
}

// ---- return bitmap ----

void TamblinRetained::createReturnArray()
{
    const int day = getCurIntervalLoginDay();
    if (day == 0) return;
    const int last = day < kReturnDays ? day : kReturnDays;
    // Loads the stored words if those in memory are all zero, so that the save below does not
    // overwrite earlier return days.
    freshReturnArray(_intervalLoginDay);
    // _intervalLoginDay is the highest day marked so far. A second call on the same day, or one
    // after the clock went back, changes nothing.
    if (_intervalLoginDay >= last) return;
    // Interval day 40 gives bit 39, which is bit 7 of word 1; day 320 and later give bit 319, bit
    // 31 of word 9. The shifted constant is unsigned because bit 31 does not fit a signed int.
    const int bit = last - 1;
    _returnArray[static_cast<size_t>(bit / 32)] |= 1u << (bit % 32);
    // The bitmap is stored before the day number. If the process ends between the two writes, the
    // next call sets the same bit again, which does no harm; the other order could lose the day.
    saveReturnArray();
    _intervalLoginDay = last;
    TamblinPlatform::setIntForKey(kKeyIntervalLoginDay, _intervalLoginDay);
}

void TamblinRetained::freshReturnArray(int day)
{
    // Division truncates toward zero, so day 0 checks word 0 just as days 1 to 32 do. Day 33
    // checks words 0 and 1.
    const int word = (day - 1) / 32;
    if (word < 0) {
        initReturnArray();
        return;
    }
    const int lastWord = word < kReturnWords ? word : kReturnWords - 1;
    // One non-zero word up to this day's word shows that the bitmap is loaded, and the copy in
    // memory is kept.
    for (int i = 0; i <= lastWord; ++i)
        if (_returnArray[static_cast<size_t>(i)] != 0) return;
    initReturnArray();
}

void TamblinRetained::initReturnArray()
{
    _returnArray = {};
    const std::vector<std::string> pieces = split1(TamblinPlatform::getStringForKey(kKeyReturnArray), ",");
    // A stored text with any other number of pieces is replaced by ten zero words.
    if (pieces.size() != static_cast<size_t>(kReturnWords)) {
        saveReturnArray();
        return;
    }
    for (int i = 0; i < kReturnWords; ++i)
        _returnArray[static_cast<size_t>(i)] =
            static_cast<uint32_t>(string2Int(pieces[static_cast<size_t>(i)]));
}

void TamblinRetained::saveReturnArray()
{
    std::string text;
    for (int i = 0; i < kReturnWords; ++i) {
        if (i) text += ",";
        // Words are written as signed numbers, so one with bit 31 set appears negative; the cast
        // to uint32_t in initReturnArray() restores the same bits.
        text += std::to_string(static_cast<int32_t>(_returnArray[static_cast<size_t>(i)]));
    }
    TamblinPlatform::setStringForKey(kKeyReturnArray, text);
}

// ---- send day and flags ----

int TamblinRetained::getSendDay()
{
    if (_sendDay == -1) _sendDay = TamblinPlatform::getIntForKey(kKeySendDay, 0);
    return _sendDay;
}

bool TamblinRetained::isIntervalSendDayFinished()
{
    // Despite its name, true means that a counted report is still due. If the clock goes back to
    // before the stored day, this stays false until the clock has passed that day again.
    return getSendDay() < today();
}

void TamblinRetained::setSendDay()
{
    // This is the day on which the confirmation arrives, which can be the day after the sending.
    _sendDay = today();
    TamblinPlatform::setIntForKey(kKeySendDay, _sendDay);
}

void TamblinRetained::resetSendDay()
{
    _sendDay = 0;
    TamblinPlatform::setIntForKey(kKeySendDay, 0);
}

int TamblinRetained::getLevelType()
{
    if (_levelType == -1) _levelType = TamblinPlatform::getIntForKey(kKeyLevelType, 0);
    return _levelType;
}

void TamblinRetained::setLevelType(int type)
{
    // Compares through getLevelType() so that the stored type is loaded first; otherwise the
    // initial -1 would look like a change and force a new report at each start.
    if (type == getLevelType()) return;
    _levelType = type;
    TamblinPlatform::setIntForKey(kKeyLevelType, type);
    resetSendDay();
}

bool TamblinRetained::isSendDeviceInfoFinished()
{
    // -1 means not read yet, 0 not delivered, 1 delivered.
    if (_sendDeviceInfoFinished == -1)
        _sendDeviceInfoFinished = TamblinPlatform::getIntForKey(kKeyDeviceInfoSent, 0);
    return _sendDeviceInfoFinished != 0;
}

void TamblinRetained::setSendDeviceInfoFinished()
{
    _sendDeviceInfoFinished = 1;
    TamblinPlatform::setIntForKey(kKeyDeviceInfoSent, 1);
}

bool TamblinRetained::isSendGoogleIdFinished()
{
    if (_sendGoogleIdFinished == -1)
        _sendGoogleIdFinished = TamblinPlatform::getIntForKey(kKeyGoogleIdSent, 0);
    return _sendGoogleIdFinished != 0;
}

void TamblinRetained::setSendGoogleIdFinished()
{
    _sendGoogleIdFinished = 1;
    TamblinPlatform::setIntForKey(kKeyGoogleIdSent, 1);
}

// ---- triggers ----

void TamblinRetained::handSendRequest()
{
    if (isIntervalSendDayFinished()) sendRequest(true);
}

void TamblinRetained::applicationOnResume()
{
    if (isIntervalSendDayFinished()) {
        // Asking for the time directly skips the ServerSendController check that sendRequest()
        // makes first. The reply then calls sendRequest(true), so the report still passes the
        // check.
        if (getServerLoginDate() != 0)
            sendRequest(true);
        else
            saveTimeForServer();
    }
    enterGame();
}

void TamblinRetained::applicationOnPause()
{
    // The visit is closed and stored before the report is tried, so its seconds are kept whatever
    // becomes of the request.
    exitGame();
    if (isIntervalSendDayFinished()) sendRequest(true);
}

// ---- requests ----

void TamblinRetained::saveTimeForServer()
{
    // Allows one time request at a time, since resume, pause and the events can all get here while
    // the date is missing.
    if (_serverTimeRequesting) return;
    _serverTimeRequesting = true;
    TamblinNet::getInstance()->sendHttp(
        NET_ACT_RETAINED_SERVER_TIME, "",
        [](const std::string& reply) {
            TamblinRetained* self = s_instance;
            if (!self) return;
            const json11::Json value = parseJsonOrNull(reply);
            // A reply without a numeric "data" stores 0, which is the same as having no date, so a
            // later trigger asks again.
            self->putServerLoginDate(value["data"].is_number() ? clampToInt64(value["data"].number_value())
                                                               : 0);
            // The flag is cleared only after this call. If the date is still 0, sendRequest()
            // comes back to saveTimeForServer(), and the set flag stops it there instead of
            // starting an endless chain of requests.
            self->sendRequest(true);
            self->_serverTimeRequesting = false;
        },
        kServerTimeRetries, kServerTimeDelaySec);
}

json11::Json::array TamblinRetained::dailyValues(int day)
{
    // The order is the wire format. The first value is the sending day, while the next three
    // concern the last confirmed day. Its date is counted from the server's login date: first
    // launch on day 20000 and last login on 20003 add 3 * 86400 = 259200 seconds. The sum goes as
    // a double because json11 has no 64-bit integer.
    return json11::Json::array{
        day,
        static_cast<double>(getServerLoginDate() +
                            static_cast<int64_t>(getIntervalLoginDayForDay(_lastLoginDay)) * kSecondsPerDay),
        getUseSecForDay(_lastLoginDay),
        getLoginNumForDay(_lastLoginDay),
        _group1_10,
    };
}

void TamblinRetained::sendEverydayRequest()
{
    const int day = today();
    if (getServerLoginDate() == 0) return;
    const json11::Json object =
        json11::Json::object{{"i", dailyValues(day)}, {"p", TamblinPlatform::getPackageName()}};
    TamblinNet::getInstance()->sendHttp(
        NET_ACT_RETAINED_EVERYDAY, UrlEncodeHelper::url_encode(toCompactJson(object)) + "]&test=1",
        [day](const std::string& reply) {
            // Takes the day captured at sending, so a reply after midnight does not move the last
            // login day past a day that has not been reported.
            if (s_instance && confirmed(reply)) s_instance->setLastLoginDay(day);
        },
        kDailyRetries, kDailyDelaySec);
}

json11::Json::array TamblinRetained::reportValues(const std::string& deviceIdText)
{
    const bool deviceInfoSent = isSendDeviceInfoFinished();
    // Once the device details are delivered they go as empty texts rather than being left out,
    // because the values are identified by their position.
    auto detail = [deviceInfoSent](const std::string& text) { return deviceInfoSent ? std::string() : text; };
    std::string country = TamblinPlatform::getCountryCode();
    if (country.empty()) country = TamblinPlatform::getDeviceCountryCode();

    json11::Json::array v{TamblinFile::getInstance()->getRandomUUID(),
                          static_cast<double>(getServerLoginDate())};
    for (uint32_t word : _returnArray)
        v.push_back(static_cast<int32_t>(word));
    v.push_back(_firstVersionCode);
    v.push_back(TamblinPlatform::getAppVersion());
    v.push_back(detail(TamblinPlatform::getDeviceName()));
    v.push_back(detail(TamblinPlatform::getDeviceResolution()));
    v.push_back(detail(TamblinTool::getInstance()->getCurrentLanguageCode()));
    v.push_back(detail(country));
    v.push_back(detail(TamblinPlatform::getAndroidVersion()));
    v.push_back(StatsLinks::adSourceCurrentChannel());
    v.push_back(deviceIdText);
    v.push_back(StatsLinks::adSourceCurrentSubChannelFrom());
    v.push_back(StatsLinks::adSourceCurrentSubChannelCreative());
    v.push_back(StatsLinks::adSourceCurrentCountry());
    v.push_back(static_cast<double>(StatsLinks::adSourceCurrentPrice()));
    v.push_back(ad::AdWorthUtils::getInstance()->country);
    // 26 values stand before this point, so these zeros fill the zero-based positions 26 to 36.
    for (int i = 26; i <= 36; ++i)
        v.push_back(0);
    // The rest of the list has 52 values, so summaryValues() has to give 24 for the total to be
    // kReportValues.
    for (int value : ad::AdWorthStatistic::getInstance()->summaryValues())
        v.push_back(value);
    const gtuser2::GTUser* user = gtuser2::GTUser::getInstance();
    v.push_back(user->getUserTotalUseCount());
    v.push_back(user->getUserTotalUseDays());
    v.push_back(ad::AdWorthStatistic::worthX1000(user->getUserTotalPaySum()));
    v.push_back(user->getUserTotalPayCount());
    v.push_back(user->getUserTotalCostGems());
    v.push_back(user->getUserTotalGotGems());
    TamblinFile* file = TamblinFile::getInstance();
    v.push_back(file->gLSN());
    v.push_back(file->gLFN());
    v.push_back(file->gASSN());
    v.push_back(file->getTotalInterstitialAdClickNum());
    v.push_back(_totalMemory);
    v.push_back(file->getGameTotalTimeSec());
    v.push_back(file->getMaxLevel());
    v.push_back(file->getTotalAdShowNum());
    v.push_back(_group1_10);
    return v;
}

void TamblinRetained::sendRequest(bool markReturn)
{
    // A refused check ends the call before the bitmap is touched, so no return day is marked
    // either.
    if (!ServerSendController::getInstance()->isSendCheckOk(ServerSendController::SERVER_TYPE_RETAINED))
        return;
    if (getServerLoginDate() == 0) {
        saveTimeForServer();
        return;
    }
    // Today's bit has to be set before reportValues() copies the words. It is stored at once, so
    // it also goes out with a later report if this one fails.
    if (markReturn)
        createReturnArray();
    else
        freshReturnArray(getCurIntervalLoginDay());

    // Once delivered, the device id goes as an empty text; a missing one as the scramble of "".
    const std::string deviceId = TamblinFile::getInstance()->getDeviceId();
    const bool realId = !deviceId.empty();
    std::string idText;
    if (!isSendGoogleIdFinished()) idText = realId ? deviceId : TamblinTool::getInstance()->encrypt("");
    // True only when the real id is in this report. A placeholder for a missing id must not set
    // the delivered flag, or an id that becomes available later would never be sent.
    const bool sentRealId = realId && !idText.empty();

    const json11::Json object =
        json11::Json::object{{"i", reportValues(idText)}, {"p", TamblinPlatform::getPackageName()}};
    const std::string body =
        "act=304&data=[" + UrlEncodeHelper::url_encode(toCompactJson(object)) + "]&test=1";
    TamblinNet::getInstance()->post(
        NET_ACT_RETAINED_REPORT, body,
        [markReturn, sentRealId](const std::string& reply) {
            TamblinRetained* self = s_instance;
            // An unconfirmed reply changes no flag, so the next report carries the same details
            // again.
            if (!self || !confirmed(reply)) return;
            if (!self->isSendDeviceInfoFinished()) self->setSendDeviceInfoFinished();
            if (!self->isSendGoogleIdFinished() && sentRealId) self->setSendGoogleIdFinished();
            // Only a counted report closes the day; after an uncounted one, resume, pause or
            // handSendRequest() still sends today's.
            if (markReturn) self->setSendDay();
            ServerSendController::getInstance()->onSendSuccess(ServerSendController::SERVER_TYPE_RETAINED);
        },
        _reportRetries, kReportDelaySec);
}

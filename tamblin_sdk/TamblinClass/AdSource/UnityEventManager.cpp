/*
 * Queues session and ad-revenue events, keeps the queues in the settings store and sends them as
 * GET requests. An event is normally recorded in its queue first and sent after; an accepted reply
 * erases the record, a failed one leaves it for a later pass. Separate in-memory lists mark what
 * is in flight, so that a record is not sent twice at once. The three ids must have come through
 * SaveActData, in this run or an earlier one, before a request goes out. Revenue needs
 * scanUnityEventRevenue to start its timer, while queued sessions are resent when
 * scanUnityEventLogSend is called.
 */
#include "UnityEventManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <utility>

#include "AdSourceUtils.h"
#include "TamblinClass/Tool/IDFATool.h"
#include "TamblinClass/Tool/StringFileUtils.h"
#include "TamblinClass/Tool/TamblinFile.h"
#include "TamblinClass/Tool/TamblinPlatform.h"
#include "TamblinClass/Tool/TamblinTool.h"
#include "TamblinClass/Tool/UrlEncodeHelper.h"
#include "base/Director.h"
#include "base/Log.h"
#include "base/Scheduler.h"
#include "base/UserDefault.h"
#include "stats/CompactJson.h"
#include "stats/HttpRequestSet.h"
#include "stats/NumberCasts.h"

using fenmo2d::UserDefault;
using json11::Json;

namespace {

UnityEventManager* s_instance = nullptr;

UnityEventManager::LogObserver& observer()
{
    // Built on first use, so a log line is possible before an observer was ever set.
    static UnityEventManager::LogObserver value;
    return value;
}

UserDefault* store()
{
    return UserDefault::getInstance();
}

fenmo2d::Scheduler* scheduler()
{
    return fenmo2d::Director::getInstance()->getScheduler();
}

// "<prefix><user id>_<seconds>", a line of the log hook.
void logStep(const std::string& prefix)
{
    UnityEventManager::UnityS2SSendLog(prefix + TamblinFile::getInstance()->getRandomUUID() + "_" +
                                       std::to_string(getTime()));
}

// Checked when a record is about to be queued, not when a stored one is read back; with no ad
// source object the user does not qualify.
bool userQualifies()
{
    adsource::AdSourceUtils* source = adsource::AdSourceUtils::getInstance();
    return source && source->getCurrentChannel() == UnityEventManager::kChannelUnity;
}

// Encodes the value but not the key, and ends with "&" unless it is the last one:
// param("currency", "USD") gives "currency=USD&".
std::string param(const char* key, const std::string& value, bool last = false)
{
    return std::string(key) + "=" + UrlEncodeHelper::url_encode(value) + (last ? "" : "&");
}

// The decimal time of a "session" record; 0 when it is not one.
int64_t recordTime(const std::string& record)
{
    return clampToInt64(static_cast<double>(std::strtoll(record.c_str(), nullptr, 10)));
}

} // namespace

UnityEventManager* UnityEventManager::GetUnityEventManager()
{
    // s_instance is set only after the constructor returns, so the constructor and the readers it
    // calls must not come back here, or they would build instance after instance.
    if (!s_instance) s_instance = new (std::nothrow) UnityEventManager();
    return s_instance;
}

void UnityEventManager::destroyInstance()
{
    // Queues and sums survive this: the next GetUnityEventManager reads them again from the store.
    if (s_instance) s_instance->release();
    s_instance = nullptr;
}

void UnityEventManager::UnityS2SSendLog(const std::string& line)
{
    if (observer()) observer()(line);
}

void UnityEventManager::setLogObserver(LogObserver value)
{
    observer() = std::move(value);
}

UnityEventManager::UnityEventManager() : _requests(std::make_unique<HttpRequestSet>())
{
    // Everything a former run left unsent is loaded here, before any event can be added; otherwise
    // the first save would overwrite the stored queues with shorter ones.
    _campaignId = store()->getStringForKey(kKeyCampaignId, "");
    _gamerId = store()->getStringForKey(kKeyGamerId, "");
    _gameId = store()->getStringForKey(kKeyGameId, "");
    _ecpmSum = store()->getFloatForKey(kKeyEcpmSum, 0.f);
    _revenueOldTime = store()->getIntegerForKey(kKeyRevenueOldTime, 0);
    readUnityEventRecordSession();
    readUnityEventRecordAdRevenue();
}

UnityEventManager::~UnityEventManager()
{
    // The timer's lambda holds a bare this pointer, so it must be gone before the object is.
    scheduler()->unscheduleAllForTarget(this);
}

// Replaces the ids in memory and in the store, empty ones included. Nothing is sent from here;
// records that waited for the ids go out with the next scan or tick.
void UnityEventManager::SaveActData(const std::string& campaignId, const std::string& gamerId,
                                    const std::string& gameId)
{
    _campaignId = campaignId;
    _gamerId = gamerId;
    _gameId = gameId;
    store()->setStringForKey(kKeyCampaignId, campaignId);
    store()->setStringForKey(kKeyGamerId, gamerId);
    store()->setStringForKey(kKeyGameId, gameId);
    store()->flush();
}

bool UnityEventManager::hasIds() const
{
    return !_campaignId.empty() && !_gamerId.empty() && !_gameId.empty();
}

// Only the time comes from the caller. The advertising id, package name and install time are read
// anew on each call, so a resent record carries its old time with the current values of the
// others. An install time that is not stored goes out as 0.
SessionEvent_st UnityEventManager::sessionEvent(int64_t time) const
{
    SessionEvent_st event;
    event.advertisingId = IDFATool::getInstance()->getIDFAForUnity();
    event.trackingEnabled = 1;
    event.platform = kPlatform;
    event.storeId = TamblinPlatform::getPackageName();
    event.time = time;
    event.installTime = store()->getIntegerForKey(kKeyInstallTime, 0);
    event.conversionAttributed = 1;
    return event;
}

// ---- "session" events ----

void UnityEventManager::SendSessionEventByAuto()
{
    if (IDFATool::getInstance()->getIDFAForUnity().empty()) {
        logStep("SendSessionEvent_ParaIDFAError_");
        return;
    }
    const SessionEvent_st event = sessionEvent(getTime());
    // Recorded before the send, so that the event outlives a failed request or the end of the
    // process.
    setNewEventRecordSession(std::to_string(event.time));
    SendSessionEvent(&event, nullptr);
}

void UnityEventManager::setNewEventRecordSession(const std::string& record)
{
    if (record.empty() || !userQualifies()) return;
    // One record per session time: a second event of that second is the same session.
    if (std::find(_sessionRecords.begin(), _sessionRecords.end(), record) != _sessionRecords.end()) return;
    _sessionRecords.push_back(record);
    saveUnityEventRecordSession();
}

void UnityEventManager::SendSessionEvent(const SessionEvent_st* event, void*)
{
    if (!canSend("SendSessionEvent", event != nullptr)) return;
    const std::string record = std::to_string(event->time);
    // The time serves as the event's identity: a scan during a running request must not send the
    // same session again.
    if (std::find(_sessionSending.begin(), _sessionSending.end(), record) != _sessionSending.end()) return;
    _sessionSending.push_back(record);
    get("SendSessionEvent", FormatSessionUrl(*event), [this, record](bool accepted) {
        // The record leaves the queue before its in-flight mark goes. In the other order it would
        // for a moment look like a waiting record. On failure only the mark goes, which frees the
        // record for the next scan.
        if (accepted) deleteRecordAboutSession(record);
        deleteSessionSendingRecord(record);
    });
}

void UnityEventManager::scanUnityEventLogSend()
{
    if (_sessionRecords.empty()) return;
    // A copy: a send may change the queue (a reply never comes within this call, but the queue is ours).
    const std::vector<std::string> records = _sessionRecords;
    for (const std::string& record : records) {
        if (std::find(_sessionSending.begin(), _sessionSending.end(), record) != _sessionSending.end())
            continue;
        if (IDFATool::getInstance()->getIDFAForUnity().empty()) {
            logStep("SendSessionEvent_ParaIDFAError_");
            continue;
        }
        const SessionEvent_st event = sessionEvent(recordTime(record));
        SendSessionEvent(&event, nullptr);
    }
}

// ---- "ad_revenue" events ----

void UnityEventManager::UnityPurchaseEventCountEcpm(float worth)
{
    // A NaN or infinity would stay in the sum and in the store; with NaN the test for a sum above
    // 0 would fail on every later tick.
    if (!std::isfinite(worth)) {
        fenmo2d::log("UnityEventManager: an ad worth that is not finite is not added");
        return;
    }
    _ecpmSum += worth;
    // Stored after every ad, so a period interrupted by a restart goes on with its sum.
    store()->setFloatForKey(kKeyEcpmSum, _ecpmSum);
    store()->flush();
}

void UnityEventManager::scanUnityEventRevenue()
{
    // Dropping the old timer first makes a repeated call restart the one timer.
    scheduler()->unschedule(kRevenueTimerKey, this);
    scheduler()->schedule([this](float) { onRevenueTick(); }, this, kRevenueTickSec,
                          fenmo2d::Scheduler::REPEAT_FOREVER, 0.f, false, kRevenueTimerKey);
}

// Works in two independent steps: close the period if it is due, then send at most one waiting
// record. The second step runs on every tick, so leftovers go out even while no new revenue comes
// in.
void UnityEventManager::onRevenueTick()
{
    const int64_t now = TamblinTool::getInstance()->getCurTimeSec();
    // With the last time at 1000, a tick at 1299 does nothing and one at 1300 closes the period.
    // Without revenue the old time stays, so the first ad after a long pause is recorded on the
    // next tick.
    if (now - _revenueOldTime > kRevenuePeriodSec && _ecpmSum > 0.f) {
        _revenueOldTime = now;
        store()->setIntegerForKey(kKeyRevenueOldTime, clampToInt(static_cast<double>(now)));
        const float sum = _ecpmSum;
        // The sum is cleared and flushed before the record is queued; a process that ends between
        // the two loses the amount instead of counting it twice.
        _ecpmSum = 0.f;
        store()->setFloatForKey(kKeyEcpmSum, 0.f);
        store()->flush();
        // An eCPM is the price of a thousand impressions, so each ad earned a thousandth of it:
        // worths of 1200 and 800 sum to 2000 and are recorded as 2.
        setNewEventRecordAdRevenue(getTime(), sum / 1000.f);
    }
    // One revenue request at a time. While it runs, the ticks send nothing; after a failure the
    // next tick picks the same record again.
    if (!_revenueSending.empty() || _revenueRecords.empty()) return;
    // The map is ordered by time, so this is the oldest record.
    const auto& [time, value] = *_revenueRecords.begin();
    if (IDFATool::getInstance()->getIDFAForUnity().empty()) {
        logStep("SendAdRevenueEvent_ParaIDFAError_");
        return;
    }
    const SessionEvent_st base = sessionEvent(time);
    PurchaseEvent_st event;
    event.advertisingId = base.advertisingId;
    event.trackingEnabled = base.trackingEnabled;
    event.platform = base.platform;
    event.storeId = base.storeId;
    event.value = value;
    event.currency = kCurrency;
    event.time = time;
    event.installTime = base.installTime;
    event.conversionAttributed = base.conversionAttributed;
    SendAdRevenueEvent(&event, nullptr);
}

void UnityEventManager::setNewEventRecordAdRevenue(int64_t time, float value)
{
    if (time < 1 || !userQualifies()) return;
    // The time is the key: a second value for the same second replaces the first.
    _revenueRecords[time] = value;
    saveUnityEventRecordAdRevenue();
}

void UnityEventManager::SendAdRevenueEvent(const PurchaseEvent_st* event, void*)
{
    if (!canSend("SendAdRevenueEvent", event != nullptr)) return;
    const int64_t time = event->time;
    _revenueSending.push_back(time);
    get("SendAdRevenueEvent", FormatAdRevenueUrl(*event), [this, time](bool accepted) {
        if (accepted) deleteRecordAboutAdRevenue(time);
        deleteAdRevenueSendingRecord(time);
    });
}

// The start line is logged even for a send that is then refused. A refusal leaves the queues and
// in-flight lists untouched, so the record can be tried again.
bool UnityEventManager::canSend(const std::string& kind, bool hasEvent) const
{
    logStep(kind + "_Start_");
    if (!hasIds()) {
        logStep(kind + "_ParaIDError_");
        return false;
    }
    if (!hasEvent) {
        logStep(kind + "_ParaEventError_");
        return false;
    }
    return true;
}

void UnityEventManager::get(const std::string& kind, const std::string& url,
                            std::function<void(bool)> settled)
{
    _requests->get(url, [kind, settled = std::move(settled)](const HttpRequestSet::Reply& reply) {
        const bool accepted = reply.ok();
        // The queues are settled before the result is logged, so a log observer already sees the
        // final state.
        settled(accepted);
        logStep(kind + (accepted ? "_OK_" : "_Error_"));
    });
}

// ---- URLs ----

std::string UnityEventManager::valueText(float value)
{
    // Six digits with sign, point and exponent fit easily: 2.5 gives "2.5" and 1234567 gives
    // "1.23457e+06".
    char text[32];
    std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
    return text;
}

std::string UnityEventManager::urlHead(const std::string& advertisingId, int trackingEnabled,
                                       const std::string& platform, const std::string& storeId) const
{
    std::string url = HttpRequestSet::base(NetGateway::UNITY_ADS) + kEventsPath;
    // The key of the advertising id depends on the platform, and an empty id leaves the parameter
    // out altogether.
    if (!advertisingId.empty()) url += param(platform == kPlatform ? "aid" : "ifa", advertisingId);
    url += param("tracking_enabled", std::to_string(trackingEnabled));
    url += param("campaign_id", _campaignId);
    url += param("game_id", _gameId);
    url += param("platform", platform);
    url += param("store_id", storeId);
    return url;
}

std::string UnityEventManager::urlTail(int64_t time, int64_t installTime, int conversionAttributed) const
{
    return param("ts", std::to_string(time)) + param("install_ts", std::to_string(installTime)) +
           param("was_conversion_attributed", std::to_string(conversionAttributed)) +
           param("gamer_id", _gamerId, true);
}

std::string UnityEventManager::FormatSessionUrl(const SessionEvent_st& event) const
{
    return urlHead(event.advertisingId, event.trackingEnabled, event.platform, event.storeId) +
           "event=session&" + urlTail(event.time, event.installTime, event.conversionAttributed);
}

std::string UnityEventManager::FormatAdRevenueUrl(const PurchaseEvent_st& event) const
{
    return urlHead(event.advertisingId, event.trackingEnabled, event.platform, event.storeId) +
           "event=ad_revenue&" + param("value", valueText(event.value)) + param("currency", event.currency) +
           urlTail(event.time, event.installTime, event.conversionAttributed);
}

// ---- the queues ----

void UnityEventManager::deleteRecordAboutSession(const std::string& record)
{
    if (record.empty()) return;
    auto it = std::find(_sessionRecords.begin(), _sessionRecords.end(), record);
    if (it != _sessionRecords.end()) _sessionRecords.erase(it);
    saveUnityEventRecordSession();
}

void UnityEventManager::deleteRecordAboutAdRevenue(int64_t time)
{
    if (time <= 0) return;
    _revenueRecords.erase(time);
    saveUnityEventRecordAdRevenue();
}

void UnityEventManager::deleteSessionSendingRecord(const std::string& record)
{
    if (record.empty()) return;
    auto it = std::find(_sessionSending.begin(), _sessionSending.end(), record);
    if (it != _sessionSending.end()) _sessionSending.erase(it);
}

void UnityEventManager::deleteAdRevenueSendingRecord(int64_t time)
{
    if (time <= 0) return;
    auto it = std::find(_revenueSending.begin(), _revenueSending.end(), time);
    if (it != _revenueSending.end()) _revenueSending.erase(it);
}

// Each record is followed by the separator, also the last: "1700000000*1700000005*". The reader
// skips the empty piece this leaves at the end.
void UnityEventManager::saveUnityEventRecordSession()
{
    std::string text;
    for (const std::string& record : _sessionRecords)
        text += record + kSessionSeparator;
    store()->setStringForKey(kKeySessionQueue, text);
    store()->flush();
}

void UnityEventManager::readUnityEventRecordSession()
{
    _sessionRecords.clear();
    for (const std::string& piece :
         split1(store()->getStringForKey(kKeySessionQueue, ""), std::string(1, kSessionSeparator)))
        if (!piece.empty()) _sessionRecords.push_back(piece);
}

// Besides building the text, this erases from _revenueRecords what does not fit, so memory and
// store stay equal.
std::string UnityEventManager::revenueText()
{
    // Each pair's text once, oldest first; the array is "[" + pairs joined by "," + "]".
    std::vector<std::string> pairs;
    // Starts with the two brackets; each pair after the first adds a comma. Two pairs of 16 bytes
    // give 2 + 16 + 17 = 35.
    size_t size = 2;
    for (const auto& [time, value] : _revenueRecords) {
        pairs.push_back(
            toCompactJson(Json(Json::array{Json(static_cast<double>(clampToInt(static_cast<double>(time)))),
                                           Json(static_cast<double>(value))})));
        size += pairs.back().size() + (pairs.size() > 1 ? 1 : 0);
    }
    size_t dropped = 0;
    while (size >= kMaxStoredRevenueBytes && dropped < pairs.size()) {
        // Takes the pair off with the comma that followed it; the last pair has none. Dropping the
        // first of the two above leaves 35 - 17 = 18, which is 2 + 16.
        size -= pairs[dropped].size() + (dropped + 1 < pairs.size() ? 1 : 0);
        ++dropped;
    }
    if (dropped > 0) {
        fenmo2d::log(
            "UnityEventManager: the ad-revenue queue is full; %zu oldest record(s) dropped, the first "
            "from %lld",
            dropped, static_cast<long long>(_revenueRecords.begin()->first));
        // The map and pairs share one order, so erasing from the front removes exactly the dropped
        // pairs. A reply that later deletes such a record finds nothing, which is harmless.
        for (size_t i = 0; i < dropped; ++i)
            _revenueRecords.erase(_revenueRecords.begin());
    }
    std::string text = "[";
    for (size_t i = dropped; i < pairs.size(); ++i)
        text += (i > dropped ? "," : "") + pairs[i];
    return text + "]";
}

void UnityEventManager::saveUnityEventRecordAdRevenue()
{
    store()->setStringForKey(kKeyRevenueQueue, revenueText());
    store()->flush();
}

std::map<int64_t, float> UnityEventManager::parseRevenueQueue(const std::string& text)
{
    std::map<int64_t, float> records;
    if (text.size() > kMaxRevenueReadBytes) {
        fenmo2d::log("UnityEventManager: the stored ad-revenue queue of %zu bytes is not read", text.size());
        return records;
    }
    const Json value = parseJsonOrNull(text);
    for (const Json& pair : value.array_items()) {
        const Json::array& items = pair.array_items();
        // A malformed pair is skipped without losing the others; items beyond the second are
        // ignored, and of two pairs with one time the later wins.
        if (items.size() < 2 || !items[0].is_number() || !items[1].is_number()) continue;
        const int64_t time = clampToInt(items[0].number_value());
        if (time < 1) continue;
        records[time] = narrowToFloat(items[1].number_value());
    }
    return records;
}

void UnityEventManager::readUnityEventRecordAdRevenue()
{
    const std::string text = store()->getStringForKey(kKeyRevenueQueue, "");
    // A text too long to parse yields an empty map, and the save below then replaces it with "[]".
    _revenueRecords = parseRevenueQueue(text);
    // A queue stored beyond the bound is brought within it, oldest records first.
    if (text.size() >= kMaxStoredRevenueBytes) saveUnityEventRecordAdRevenue();
}

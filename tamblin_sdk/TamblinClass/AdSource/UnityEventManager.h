#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Ref.h"

class HttpRequestSet;

// One "session" event of the Unity Ads secondary-conversion endpoint.
struct SessionEvent_st
{
    std::string advertisingId;
    int trackingEnabled = 1;
    std::string platform;
    std::string storeId;
    int64_t time = 0;        // Unix seconds
    int64_t installTime = 0; // Unix seconds
    int conversionAttributed = 1;
};

// One "ad_revenue" event: the ad revenue of a period, in `currency`.
struct PurchaseEvent_st
{
    std::string advertisingId;
    int trackingEnabled = 1;
    std::string platform;
    std::string storeId;
    float value = 0.f;
    std::string currency;
    int64_t time = 0;
    int64_t installTime = 0;
    int conversionAttributed = 1;
};

// The Unity Ads conversion events of users whose install source is the
// channel "unityads": a "session" event at every start with a known
// advertising id, and an "ad_revenue" event with the ad revenue summed over
// periods of at least 300 s. Both kinds wait in queues in the engine settings
// store until the endpoint has accepted them; failed sends are retried (the
// revenue on the next 3 s tick, the sessions on the next resend). Sends need
// the three Unity ids that attribution hands over. Main thread only; one
// instance, never freed in the program.
class UnityEventManager : public fenmo2d::Ref
{
  public:
    static constexpr const char* kKeyRevenueOldTime = "UnityEventsSaveKey_AdRevenueOldTime";
    static constexpr const char* kKeyEcpmSum = "UnityEventsSaveKey_AdRevenueEcmpCount";
    static constexpr const char* kKeyCampaignId = "UnityEventsSaveKey_CampaignId";
    static constexpr const char* kKeyGamerId = "UnityEventsSaveKey_GameRid";
    static constexpr const char* kKeyGameId = "UnityEventsSaveKey_GameId";
    static constexpr const char* kKeyRevenueQueue = "UnityEventsSaveKey_AdRevenueTsLog";
    static constexpr const char* kKeySessionQueue = "UnityEventsSaveKey_SessionTsLog";
    static constexpr const char* kKeyInstallTime = "UnityEventsSaveKey_InstallTime";

    static constexpr const char* kEventsPath = "/v1/events?";
    static constexpr const char* kRevenueTimerKey = "UnityEventManager_ScheduleCountTimeForAdRevenueEvent";
    static constexpr float kRevenueTickSec = 3.0f;
    // A revenue record is made once more than this many seconds passed since the last one.
    static constexpr int64_t kRevenuePeriodSec = 299;
    // The stored revenue queue is kept below this many bytes by dropping its oldest records.
    static constexpr size_t kMaxStoredRevenueBytes = 3000;
    // A stored revenue text longer than this is not parsed (no text this class writes comes near it).
    static constexpr size_t kMaxRevenueReadBytes = 256 * 1024;
    static constexpr char kSessionSeparator = '*';
    static constexpr const char* kChannelUnity = "unityads";
    static constexpr const char* kPlatform = "android";
    static constexpr const char* kCurrency = "USD";

    // Tests only: sees every line handed to the log hook.
    using LogObserver = std::function<void(const std::string& line)>;

    static UnityEventManager* GetUnityEventManager();
    // Tests only: drops the instance, its timer and its requests in flight.
    static void destroyInstance();
    // The log hook of the send steps; it keeps nothing.
    static void UnityS2SSendLog(const std::string& line);
    static void setLogObserver(LogObserver observer);

    void SaveActData(const std::string& campaignId, const std::string& gamerId, const std::string& gameId);
    // A "session" event for now: queued and sent when the advertising id is known.
    void SendSessionEventByAuto();
    void setNewEventRecordSession(const std::string& record);
    void SendSessionEvent(const SessionEvent_st* event, void* userData);
    // Sends every queued "session" record not in flight.
    void scanUnityEventLogSend();

    // Adds the worth (eCPM) of one shown ad to the sum of the running period.
    void UnityPurchaseEventCountEcpm(float worth);
    // (Re)starts the revenue timer: every kRevenueTickSec, for the process's life.
    void scanUnityEventRevenue();
    void setNewEventRecordAdRevenue(int64_t time, float value);
    void SendAdRevenueEvent(const PurchaseEvent_st* event, void* userData);

    // The request URLs; every value URL-encoded.
    std::string FormatSessionUrl(const SessionEvent_st& event) const;
    std::string FormatAdRevenueUrl(const PurchaseEvent_st& event) const;

    void deleteRecordAboutSession(const std::string& record);
    void deleteRecordAboutAdRevenue(int64_t time);
    void deleteSessionSendingRecord(const std::string& record);
    void deleteAdRevenueSendingRecord(int64_t time);

    void saveUnityEventRecordSession();
    void saveUnityEventRecordAdRevenue();
    void readUnityEventRecordSession();
    void readUnityEventRecordAdRevenue();

    // The revenue queue of a stored text: pairs of [time, value] with a time
    // of at least 1; a text that does not parse, or is longer than
    // kMaxRevenueReadBytes, gives none.
    static std::map<int64_t, float> parseRevenueQueue(const std::string& text);
    // The revenue value as it enters a URL: six significant digits, %g style.
    static std::string valueText(float value);

    // One revenue tick.
    void onRevenueTick();

    const std::vector<std::string>& sessionRecords() const { return _sessionRecords; }
    const std::map<int64_t, float>& revenueRecords() const { return _revenueRecords; }
    const std::string& campaignId() const { return _campaignId; }
    const std::string& gamerId() const { return _gamerId; }
    const std::string& gameId() const { return _gameId; }

    ~UnityEventManager() override;

  private:
    UnityEventManager();
    bool hasIds() const;
    // The first send steps of both kinds: the start line, then the id and
    // event checks, each refusal logged; true when the event may go.
    bool canSend(const std::string& kind, bool hasEvent) const;
    // GETs the URL; `settled` hears whether the endpoint accepted it (status
    // 200), then the OK or Error line is logged.
    void get(const std::string& kind, const std::string& url, std::function<void(bool accepted)> settled);
    SessionEvent_st sessionEvent(int64_t time) const;
    // The start of a URL up to the event kind, and its end from "ts=".
    std::string urlHead(const std::string& advertisingId, int trackingEnabled, const std::string& platform,
                        const std::string& storeId) const;
    std::string urlTail(int64_t time, int64_t installTime, int conversionAttributed) const;
    // The stored text of the revenue records, the oldest dropped until it fits.
    std::string revenueText();

    int64_t _revenueOldTime = 0;
    float _ecpmSum = 0.f;
    std::string _campaignId;
    std::string _gamerId;
    std::string _gameId;
    std::map<int64_t, float> _revenueRecords;
    std::vector<std::string> _sessionRecords;
    std::list<int64_t> _revenueSending;
    std::list<std::string> _sessionSending;
    std::unique_ptr<HttpRequestSet> _requests;
};

#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "json11.hpp"

namespace orvAnalytics {

// The analytics event types; each has a fixed event name (value 41 is sent as "purchase").
enum ANA_LOG_EVENT_TYPE
{
    ANA_kRegistUser = 1,
    ANA_kUpdateCountry = 2,
    ANA_kLevelStart = 3,
    ANA_kLevelEnd = 4,
    ANA_kAdShow = 5,
    ANA_kAdClick = 6,
    ANA_kAdSourceGot = 7,
    ANA_kAdShouldShow = 8,
    ANA_kAppOnResume = 9,
    ANA_kAppOnPause = 10,
    ANA_kGotIP = 11,
    ANA_kUpdateUser = 12,
    ANA_kInternalAdConfig = 21,
    ANA_kInternalAdDownload = 22,
    ANA_kMapIconShow = 23,
    ANA_kLevelOverIconTableShow = 24,
    ANA_kInternalAdInterstitialShow = 25,
    ANA_kCustomEvent = 31,
    ANA_kAdShouldShowNetOk = 32,
    ANA_kUnityEventTest = 33,
    ANA_kGotUserIDFA = 39,
    ANA_kPurchase = 41,
    ANA_kOrvGeneralEvent_LV = 42,
    ANA_kOrvGeneralEvent_MV = 43,
    ANA_kOrvGeneralEvent_HV = 44,
    ANA_kOrvGeneralEvent_LP = 45,
    ANA_kOrvGeneralEvent_HP = 46,
    ANA_kOrvGeneralEvent_BaseValue = 47,
    ANA_kOrvGeneralEvent_5Mins = 48,
    ANA_kOrvGeneralEvent_God = 49,
    ANA_kOrvGeneralEvent_AdWorth001 = 51,
    ANA_kOrvGeneralEvent_AdWorth01 = 52,
    ANA_kOrvGeneralEvent_AdWorth0005_1D = 53,
    ANA_kOnBannerShowOrRefresh = 79,
    ANA_kOnFacebookBannerBid = 80,
    ANA_kOrvGeneralEvent_Bubble_LV = 81,
    ANA_kOrvGeneralEvent_Login5Day = 90,
    ANA_kGetReward = 101,
    ANA_kInitPurchase = 102,
    ANA_kInAppPurchase = 103,
    ANA_kConsume = 104,
    ANA_kPaymentAction = 105,
};

// The decimal text of an int, written through a string stream.
template <class T> std::string to_string_orvana(T value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

// The analytics layer: every happening of the game and the SDK as a named
// event with a flat JSON object of parameters, plus seven common ones ("id",
// "idx", "user_id", "time", "local_time", "ver", "group"), handed to the Java
// side through TamblinPlatform::SendGoogleAnalyticsEventLog. It reports the
// registration once per install, the country, IP address and advertising id
// only when they change, and the session length between resume and pause. A
// device on the blacklist sends nothing after creation. Nothing is queued or
// retried. Main thread only.
class OrvGoogleAnalytics
{
  public:
    enum ANA_AD_TYPE
    {
        ANA_AD_TYPE_BANNER = 1,
        ANA_AD_TYPE_INTERSTITIAL = 2,
        ANA_AD_TYPE_VIDEO = 3,
    };
    enum ANA_LEVEL_END_TYPE
    {
        ANA_LEVEL_END_TYPE_WIN = 1,
        ANA_LEVEL_END_TYPE_FAIL = 2,
        ANA_LEVEL_END_TYPE_REPLAY = 3,
        ANA_LEVEL_END_TYPE_QUIT = 4,
    };

    // Engine settings keys.
    static constexpr const char* kKeyLogIndex = "ana20201231_logindex";
    static constexpr const char* kKeyRegistered = "ana20201231_k1reg";
    static constexpr const char* kKeyCountry = "ana20201231_k2cou";
    static constexpr const char* kKeyAdvertisingId = "orvAnalytics_saveUserIdfa";
    static constexpr const char* kKeyIp = "onGotIPAndServerTime_OrvANAEventLog";
    // Custom events go out under this prefix and the custom name.
    static constexpr const char* kCustomEventPrefix = "ANA_kce_";
    // Longest "sub_channel_from" sent, in bytes (cut on a UTF-8 character boundary).
    static constexpr size_t kMaxSubChannelFromBytes = 98;

    // The singleton; the first call creates it: index read, registration
    // reported when due, session started, analytics user id handed over,
    // blacklist checked.
    static OrvGoogleAnalytics* getInstance();
    // Tests only: drops the singleton, as a new process would.
    static void destroyInstance();

    // The event name of a type; "ANA_kUnknown" for a value outside the table.
    static std::string _getEventNameWithEventType(int type);

    void onAdWorthCountryGot(const std::string& country);
    void onLevelStart(int levelId);
    void onLevelEnd(int levelId, int endType, int levelSeconds, int moves);
    void onAdShouldShow(int adType, const std::string& timing, int level);
    void onAdShow(const std::string& adId, float ecpm, int adType, const std::string& adPlatform,
                  const std::string& lessAdKey, const std::string& timing, const std::string& fbEncryptedCpm);
    void onAdClicked(const std::string& adId);
    void onAdSourceGot(const std::string& api, const std::string& channel, const std::string& subChannelFrom,
                       const std::string& subChannelCreative, const std::string& country, float price,
                       const std::string& campaignId, const std::string& fbDeeplink);
    void onAppResume();
    void onAppPause();
    void onGotIPAndServerTime(const std::string& ip, int serverTime);
    void onGetInternalAdConfig(const std::string& type, const std::string& adId);
    void onDownloadInternalAd(const std::string& type, const std::string& adId);
    void onMapInternalAdShow(const std::string& adId);
    void onLevelOverInternalAdTableShow(const std::string& adId);
    void onInternalAdInterstitialShow(const std::string& type, const std::string& adId, int result);
    void onInternetOKShouldShowAd(const std::string& adId);
    void onGotUserIDFA(const std::string& advertisingId);
    void onBannerShowOrRefresh(const std::string& adId, float ecpm, int showingTime, int oldTime, int nowTime);
    void onFacebookBannerBid(int oldTime, int lastLevelTime);
    void onOrvAnalyticsEventNoParam(int type);
    void onOrvAnalyticsEventPurchase(int type, float value);
    void onOrvAnalyticsEventPurchase(float value);
    void onOrvAnalyticsEventPurchase01(float value);
    void onOrvAnalyticsEventPurchase001(float value);
    void onOrvANACustomEvent(const std::string& name, const std::map<std::string, std::string>& parameters);
    void onOrvANACustomEvent(const std::string& name, const std::map<std::string, json11::Json>& parameters);
    void getReward(int timing, int levelId, const std::map<int, int>& items);
    void initPurchase(int sku, int timing, int levelId);
    void inAppPurchased(int sku, int levelId, int timing, const std::map<int, int>& items);
    void consume(int sku, int count, int levelId, const std::map<int, int>& items);
    void PaymentAction(int shopId, int timing, int action, int error);

    void setPrice(float price) { lastPrice = price; }
    float getPrice() const { return lastPrice; }

    // Adds a device id to the blacklist; also before the singleton exists.
    static void addAnalyticsBlacklist(const std::string& deviceId);
    // Tests only: empties the blacklist.
    static void clearAnalyticsBlacklist();
    // Sets the blacklisted flag when the id is on the list.
    void isInAnalyticsBlacklist(const std::string& deviceId);

    // The event's JSON text: the common parameters, then the caller's over them.
    std::string addOtherEventInfo(int type, const json11::Json::object& parameters);
    // The sending step: nothing while blacklisted; else the index is raised and stored, then the event goes out.
    void addOtherEventInfoAndSend(const std::string& name, int type, const json11::Json::object& parameters);
    void addOtherEventInfoAndSend(int type, const json11::Json::object& parameters);

    // The ad-type names read by the ad adapters (31 entries).
    std::map<int, std::string> adTypeNames;

  private:
    OrvGoogleAnalytics();
    void _registUser();
    void _addAdWorthEventArgs(int type, float value, json11::Json::object& parameters);
    static std::vector<std::string>& analyticsBlacklist();

    int logIndex = 0;
    float lastPrice = 0.f;
    int64_t sessionStartMs = 0;
    std::string savedAdvertisingId;
    bool isBlacklisted = false;
};

} // namespace orvAnalytics

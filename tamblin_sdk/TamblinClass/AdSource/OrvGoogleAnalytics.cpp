/*
 * Builds a JSON parameter object for each reported happening and passes it through one sending
 * step, which checks the blacklist flag, raises the stored event index, merges in the common
 * parameters and hands the text to TamblinPlatform. The reporting methods differ mainly in event
 * type and parameter keys; a few also compare with a stored value first, so that a repeat is not
 * sent. Instance state is the index, the session start, the last advertising id and the blacklist
 * flag, while the index, registration flag, country, IP and advertising id also live in
 * UserDefault and outlast the process. getInstance has to run first, because it loads that state
 * before any event is numbered.
 */
#include "OrvGoogleAnalytics.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "TamblinClass/Tool/DeviceIdUtils.h"
#include "TamblinClass/Tool/StringFileUtils.h"
#include "TamblinClass/Tool/TamblinFile.h"
#include "TamblinClass/Tool/TamblinPlatform.h"
#include "TamblinClass/Tool/TamblinTool.h"
#include "TamblinClass/Tool/TamblinUserData.h"
#include "base/Clock.h"
#include "base/Log.h"
#include "base/UserDefault.h"
#include "stats/CompactJson.h"
#include "stats/NumberCasts.h"
#include "stats/StatsLinks.h"

using json11::Json;
using fenmo2d::UserDefault;

namespace orvAnalytics {

namespace {

// Created on the first getInstance call and owned here; null before that and after
// destroyInstance.
OrvGoogleAnalytics* s_instance = nullptr;

// One row of the type-to-name table that _getEventNameWithEventType searches.
struct EventName
{
    int type;
    const char* name;
};

// The name is what the event is sent under, so changing a string here changes the event seen by
// the receiver. A type added to the enum needs a row here too; without one it goes out as
// "ANA_kUnknown" and only its "id" tells it apart.
constexpr EventName kEventNames[] = {
    {ANA_kRegistUser, "ANA_kRegistUser"},
    {ANA_kUpdateCountry, "ANA_kUpdateCountry"},
    {ANA_kLevelStart, "ANA_kLevelStart"},
    {ANA_kLevelEnd, "ANA_kLevelEnd"},
    {ANA_kAdShow, "ANA_kAdShow"},
    {ANA_kAdClick, "ANA_kAdClick"},
    {ANA_kAdSourceGot, "ANA_kAdSourceGot"},
    {ANA_kAdShouldShow, "ANA_kAdShouldShow"},
    {ANA_kAppOnResume, "ANA_kAppOnResume"},
    {ANA_kAppOnPause, "ANA_kAppOnPause"},
    {ANA_kGotIP, "ANA_kGotIP"},
    {ANA_kUpdateUser, "ANA_kUpdateUser"},
    {ANA_kInternalAdConfig, "ANA_kInternalAdConfig"},
    {ANA_kInternalAdDownload, "ANA_kInternalAdDownload"},
    {ANA_kMapIconShow, "ANA_kMapIconShow"},
    {ANA_kLevelOverIconTableShow, "ANA_kLevelOverIconTableShow"},
    {ANA_kInternalAdInterstitialShow, "ANA_kInternalAdInterstitialShow"},
    {ANA_kCustomEvent, "ANA_kCustomEvent"},
    {ANA_kAdShouldShowNetOk, "ANA_kAdShouldShowNetOk"},
    {ANA_kUnityEventTest, "ANA_kUnityEventTest"},
    {ANA_kGotUserIDFA, "ANA_kGotUserIDFA"},
    {ANA_kPurchase, "purchase"},
    {ANA_kOrvGeneralEvent_LV, "ANA_kOrvGeneralEvent_LV"},
    {ANA_kOrvGeneralEvent_MV, "ANA_kOrvGeneralEvent_MV"},
    {ANA_kOrvGeneralEvent_HV, "ANA_kOrvGeneralEvent_HV"},
    {ANA_kOrvGeneralEvent_LP, "ANA_kOrvGeneralEvent_LP"},
    {ANA_kOrvGeneralEvent_HP, "ANA_kOrvGeneralEvent_HP"},
    {ANA_kOrvGeneralEvent_BaseValue, "ANA_kOrvGeneralEvent_BaseValue"},
    {ANA_kOrvGeneralEvent_5Mins, "ANA_kOrvGeneralEvent_5Mins"},
    {ANA_kOrvGeneralEvent_God, "ANA_kOrvGeneralEvent_God"},
    {ANA_kOrvGeneralEvent_AdWorth001, "ANA_kOrvGeneralEvent_AdWorth001"},
    {ANA_kOrvGeneralEvent_AdWorth01, "ANA_kOrvGeneralEvent_AdWorth01"},
    {ANA_kOrvGeneralEvent_AdWorth0005_1D, "ANA_kOrvGeneralEvent_AdWorth0005_1D"},
    {ANA_kOnBannerShowOrRefresh, "ANA_kOnBannerShowOrRefresh"},
    {ANA_kOnFacebookBannerBid, "ANA_kOnFacebookBannerBid"},
    {ANA_kOrvGeneralEvent_Bubble_LV, "ANA_kOrvGeneralEvent_Bubble_LV"},
    {ANA_kOrvGeneralEvent_Login5Day, "ANA_kOrvGeneralEvent_Login5Day"},
    {ANA_kGetReward, "ANA_kGetReward"},
    {ANA_kInitPurchase, "ANA_kInitPurchase"},
    {ANA_kInAppPurchase, "ANA_kInAppPurchase"},
    {ANA_kConsume, "ANA_kConsume"},
    {ANA_kPaymentAction, "ANA_kPaymentAction"},
};

// One row of the ad-type table, which the constructor copies into the public adTypeNames map.
struct AdTypeName
{
    int adType;
    const char* name;
};

// The numbers have gaps (106 and 108, for instance), so a name has to be looked up by its number
// and not by its position.
constexpr AdTypeName kAdTypeNames[] = {
    {100, "AdType_Interstitial_Admob"},
    {101, "AdType_Interstitial_Facebook"},
    {102, "AdType_Interstitial_Chartboost"},
    {103, "AdType_Interstitial_Applovin"},
    {104, "AdType_Interstitial_Vungle"},
    {105, "AdType_Interstitial_Unity"},
    {107, "AdType_Interstitial_IronSource"},
    {109, "AdType_Interstitial_Facebook_Bid"},
    {110, "AdType_Interstitial_Criteo_Bid"},
    {111, "AdType_Interstitial_Pangel"},
    {112, "AdType_Interstitial_Pangel_Bid"},
    {206, "AdType_Native_Tamblin"},
    {300, "AdType_Video_Admob"},
    {301, "AdType_Video_Facebook"},
    {304, "AdType_Video_Vungle"},
    {305, "AdType_Video_Unity"},
    {306, "AdType_Video_Applovin"},
    {307, "AdType_Video_IronSource"},
    {308, "AdType_Video_Tapjoy"},
    {309, "AdType_Video_Facebook_Bid"},
    {310, "AdType_Video_Pangle"},
    {311, "AdType_Video_Pangle_Bid"},
    {400, "AdType_Banner_Admob"},
    {401, "AdType_Banner_Facebook"},
    {402, "AdType_Banner_Criteo_Bid"},
    {403, "AdType_Banner_Facebook_Bid"},
    {405, "AdType_Banner_Smaato"},
    {406, "AdType_Banner_Applovin"},
    {407, "AdType_Banner_Pangle"},
    {408, "AdType_Banner_Pangle_Bid"},
    {999, "AdType_Unknown"},
};

// A price times 1000, truncated toward zero (held to the int range; 0 for NaN).
int scaledPrice(float price)
{
    // Widening comes before the multiplication, so the product is formed in double. A price of
    // 0.0125 gives about 12.5 and is sent as 12; anything below 0.001 is sent as 0.
    return clampToInt(static_cast<double>(price) * 1000.0);
}

// A float argument as a JSON number: the float widened to double.
Json number(float value)
{
    // Widening keeps the float's own rounding: 0.1f becomes about 0.1000000015, not 0.1.
    return Json(static_cast<double>(value));
}

// The items of a reward or purchase as a JSON text: item id (decimal) to count.
std::string itemsText(const std::map<int, int>& items)
{
    // JSON keys must be strings, hence the conversion of the ids. The object is ordered by key
    // text, not by number: items {3: 2, 10: 1} are held as "10" and then "3".
    Json::object object;
    for (const auto& [id, count] : items) {
        // The longest int, -2147483648, takes 11 characters and the terminator, so 16 bytes cannot
        // truncate an id.
        char key[16];
        std::snprintf(key, sizeof(key), "%d", id);
        object[key] = Json(count);
    }
    return toCompactJson(Json(object));
}

// Without items the "items" key is left out altogether, not sent as an empty object. Otherwise its
// value is a JSON text inside a string, which keeps the event's parameters flat.
void addItems(Json::object& parameters, const std::map<int, int>& items)
{
    if (!items.empty()) parameters["items"] = Json(itemsText(items));
}

// Flushes after each write, so that a value remembered as reported is not left waiting for a later
// flush.
void storeString(const char* key, const std::string& value)
{
    UserDefault::getInstance()->setStringForKey(key, value);
    UserDefault::getInstance()->flush();
}

} // namespace

// Private, so that instances come only from getInstance, which also does the rest of the setup; an
// object built here alone has an index of 0 and no session start.
OrvGoogleAnalytics::OrvGoogleAnalytics()
{
    for (const AdTypeName& entry : kAdTypeNames)
        adTypeNames[entry.adType] = entry.name;
}

// Returns null when the allocation fails. The pointer is set before the setup steps run, so a
// nested call during setup gets the same object and does not create a second one.
OrvGoogleAnalytics* OrvGoogleAnalytics::getInstance()
{
    if (s_instance) return s_instance;
    s_instance = new (std::nothrow) OrvGoogleAnalytics();
    if (!s_instance) return nullptr;
    OrvGoogleAnalytics& self = *s_instance;
    // Must come before _registUser, which raises the index and stores it. With the member still at
    // 0, the stored count would be overwritten with 1.
    self.logIndex = UserDefault::getInstance()->getIntegerForKey(kKeyLogIndex, 0);
    // Before the blacklist check: a registration that is due goes out on every device.
    self._registUser();
    self.sessionStartMs = fenmo2d::Clock::nowMs();
    // Loaded so that onGotUserIDFA can tell an already reported advertising id from a new one.
    self.savedAdvertisingId = UserDefault::getInstance()->getStringForKey(kKeyAdvertisingId, "");
    // The same UUID goes into each event as "user_id", so the platform's user id and the event
    // parameter agree.
    TamblinPlatform::SetGoogleAnalyticsUserID(TamblinFile::getInstance()->getRandomUUID());
    const std::string deviceId = DeviceIdUtils::getDeviceId();
    if (!deviceId.empty()) self.isInAnalyticsBlacklist(deviceId);
    return s_instance;
}

// Resetting the pointer lets the next getInstance create a fresh object. The UserDefault entries
// and the blacklist are untouched, so a registration already recorded is not sent again.
void OrvGoogleAnalytics::destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

// A linear search in which the first matching row wins; a type that is not in the table is not an
// error.
std::string OrvGoogleAnalytics::_getEventNameWithEventType(int type)
{
    for (const EventName& entry : kEventNames)
        if (entry.type == type) return entry.name;
    return "ANA_kUnknown";
}

// A function-local static is built at its first use, so ids can be added before the singleton
// exists, even during static initialization. The reference is to the one shared list, which
// callers modify directly.
std::vector<std::string>& OrvGoogleAnalytics::analyticsBlacklist()
{
    static std::vector<std::string> list;
    return list;
}

// Only appends: the flag is set by isInAnalyticsBlacklist, which getInstance runs once at
// creation. An id added later has no effect until that check is called again. Duplicates do no
// harm, since the search stops at the first match.
void OrvGoogleAnalytics::addAnalyticsBlacklist(const std::string& deviceId)
{
    analyticsBlacklist().push_back(deviceId);
}

void OrvGoogleAnalytics::clearAnalyticsBlacklist()
{
    analyticsBlacklist().clear();
}

// The comparison is exact, including letter case. The flag is only ever set here and never
// cleared, so a later call with an unlisted id does not turn sending back on for this instance.
void OrvGoogleAnalytics::isInAnalyticsBlacklist(const std::string& deviceId)
{
    // The device id is personal data: it reaches the log only in the SDK's log mode.
    if (TamblinTool::IsLogMode()) fenmo2d::log("idfa:%s", deviceId.c_str());
    if (deviceId.empty()) return;
    for (const std::string& entry : analyticsBlacklist()) {
        if (entry == deviceId) {
            fenmo2d::log("在统计黑名单里，不统计！");
            isBlacklisted = true;
            return;
        }
    }
}

// Reads logIndex without changing it, so the sending step has to raise the index before calling
// this.
std::string OrvGoogleAnalytics::addOtherEventInfo(int type, const Json::object& parameters)
{
    Json::object event;
    event["id"] = Json(type);
    event["idx"] = Json(logIndex);
    event["user_id"] = Json(TamblinFile::getInstance()->getRandomUUID());
    // json11 holds numbers as int or double; the double carries a time that may not fit an int.
    event["time"] = Json(static_cast<double>(fenmo2d::Clock::time()));
    event["local_time"] =
        Json(fenmo2d::Clock::formatTime("%Y-%m-%d %X", fenmo2d::Clock::localTime(fenmo2d::Clock::time())));
    event["ver"] = Json(TamblinPlatform::getAppVersion());
    event["group"] = Json(StatsLinks::sdkUserGroup());
    // Runs last, so a caller's key replaces a common one of the same name. A parameter called
    // "time" or "id" would therefore hide the common value.
    for (const auto& [key, value] : parameters)
        event[key] = value;
    return toCompactJson(Json(event));
}

// The overload taking a name lets custom events choose their own, while the other one looks the
// name up by type. Both end here, so the blacklist check and the numbering apply to both.
void OrvGoogleAnalytics::addOtherEventInfoAndSend(const std::string& name, int type, const Json::object& parameters)
{
    // Returns before the index is touched, so suppressed events use up no numbers.
    if (isBlacklisted) return;
    // The index is raised and flushed before the event is built. With 7 stored, the event carries
    // "idx" 8, and a process that dies after the flush continues with 9, so the number is not used
    // twice.
    ++logIndex;
    UserDefault::getInstance()->setIntegerForKey(kKeyLogIndex, logIndex);
    UserDefault::getInstance()->flush();
    TamblinPlatform::SendGoogleAnalyticsEventLog(name, addOtherEventInfo(type, parameters));
}

void OrvGoogleAnalytics::addOtherEventInfoAndSend(int type, const Json::object& parameters)
{
    addOtherEventInfoAndSend(_getEventNameWithEventType(type), type, parameters);
}

// Called from getInstance while the blacklist flag is still false, so the event is not suppressed.
void OrvGoogleAnalytics::_registUser()
{
    if (UserDefault::getInstance()->getBoolForKey(kKeyRegistered, false)) return;
    const int first = TamblinUserData::getInstance()->getFirstAppVersion();
    const int current = TamblinUserData::getInstance()->getAppVersion();
    // Equal versions mean the player started with this version: first 120 and current 120 send
    // ANA_kRegistUser. First 118 and current 120 send ANA_kUpdateUser, for a player who was there
    // before the update.
    addOtherEventInfoAndSend(first == current ? ANA_kRegistUser : ANA_kUpdateUser, {{"first_ver", Json(first)}});
    // Set after the event is handed over. If the process ends in between, the registration is sent
    // again at the next start and not lost.
    UserDefault::getInstance()->setBoolForKey(kKeyRegistered, true);
    UserDefault::getInstance()->flush();
}

// Writes the same amount under two keys, with the currency fixed to USD, so the value passed in
// has to be in dollars already.
void OrvGoogleAnalytics::_addAdWorthEventArgs(int, float value, Json::object& parameters)
{
    parameters["orv_ad_purchase"] = number(value);
    parameters["currency"] = Json("USD");
    parameters["value"] = number(value);
}

void OrvGoogleAnalytics::onAdWorthCountryGot(const std::string& country)
{
    const std::string stored = UserDefault::getInstance()->getStringForKey(kKeyCountry, "");
    // An empty stored country counts as none, so it never suppresses a report.
    if (!stored.empty() && std::strcmp(stored.c_str(), country.c_str()) == 0) return;
    addOtherEventInfoAndSend(ANA_kUpdateCountry, {{"country", Json(country)}});
    // Stored even when the blacklist stopped the event, since the sending step returns no result;
    // the same holds for the IP address and the advertising id.
    storeString(kKeyCountry, country);
}

void OrvGoogleAnalytics::onLevelStart(int levelId)
{
    addOtherEventInfoAndSend(ANA_kLevelStart, {{"level_id", Json(levelId)}});
}

void OrvGoogleAnalytics::onLevelEnd(int levelId, int endType, int levelSeconds, int moves)
{
    Json::object parameters{
        {"level_id", Json(levelId)}, {"end_type", Json(endType)}, {"level_time", Json(levelSeconds)}};
    // The move count is sent for a win only. For the other end types the key is missing, which a
    // receiver must not read as 0 moves.
    if (endType == ANA_LEVEL_END_TYPE_WIN) parameters["moves"] = Json(moves);
    addOtherEventInfoAndSend(ANA_kLevelEnd, parameters);
}

// Here "timing" is a text, whereas the reward and purchase events send an int under the same key.
void OrvGoogleAnalytics::onAdShouldShow(int adType, const std::string& timing, int level)
{
    addOtherEventInfoAndSend(ANA_kAdShouldShow,
                             {{"ad_type", Json(adType)}, {"timing", Json(timing)}, {"level", Json(level)}});
}

// The "ecpm" of this event is a whole number of thousandths, unlike that of onBannerShowOrRefresh,
// which is sent unscaled. An ecpm of 2.5 is sent as 2500 here and as 2.5 there.
void OrvGoogleAnalytics::onAdShow(const std::string& adId, float ecpm, int adType, const std::string& adPlatform,
                                  const std::string& lessAdKey, const std::string& timing,
                                  const std::string& fbEncryptedCpm)
{
    addOtherEventInfoAndSend(ANA_kAdShow, {{"ad_id", Json(adId)},
                                           {"ecpm", Json(scaledPrice(ecpm))},
                                           {"ad_type", Json(adType)},
                                           {"ad_platform", Json(adPlatform)},
                                           {"less_adkey", Json(lessAdKey)},
                                           {"timing", Json(timing)},
                                           {"fb_encrypted_cpm", Json(fbEncryptedCpm)}});
}

void OrvGoogleAnalytics::onAdClicked(const std::string& adId)
{
    addOtherEventInfoAndSend(ANA_kAdClick, {{"ad_id", Json(adId)}});
}

void OrvGoogleAnalytics::onAdSourceGot(const std::string& api, const std::string& channel,
                                       const std::string& subChannelFrom, const std::string& subChannelCreative,
                                       const std::string& country, float price, const std::string& campaignId,
                                       const std::string& fbDeeplink)
{
    addOtherEventInfoAndSend(ANA_kAdSourceGot,
                             {{"api", Json(api)},
                              {"channel", Json(channel)},
                              {"sub_channel_from", Json(utf8Prefix(subChannelFrom, kMaxSubChannelFromBytes))},
                              {"sub_channel_creative", Json(subChannelCreative)},
                              {"country", Json(country)},
                              {"price", Json(scaledPrice(price))},
                              {"campaign_Id", Json(campaignId)},
                              {"fb_deeplink", Json(fbDeeplink)}});
}

// Restarting the clock here keeps the time spent in the background out of the next session length.
void OrvGoogleAnalytics::onAppResume()
{
    sessionStartMs = fenmo2d::Clock::nowMs();
    addOtherEventInfoAndSend(ANA_kAppOnResume, {});
}

void OrvGoogleAnalytics::onAppPause()
{
    const int64_t now = fenmo2d::Clock::nowMs();
    // Integer division drops the rest: 12,999 ms are reported as 12 seconds, and a session under
    // one second as 0.
    const int64_t sessionSeconds = (now - sessionStartMs) / 1000;
    // A second pause without a resume in between then counts only from this pause, so no stretch
    // of time is reported twice.
    sessionStartMs = fenmo2d::Clock::nowMs();
    addOtherEventInfoAndSend(ANA_kAppOnPause, {{"session_time", Json(static_cast<double>(sessionSeconds))}});
}

void OrvGoogleAnalytics::onGotIPAndServerTime(const std::string& ip, int)
{
    if (UserDefault::getInstance()->getStringForKey(kKeyIp, "") == ip) return;
    addOtherEventInfoAndSend(ANA_kGotIP, {{"ip", Json(ip)}});
    storeString(kKeyIp, ip);
}

// The type arrives as text and is sent as a number. atoi reads the leading digits and gives 0 for
// text without any, so "7" is sent as 7 and "abc" as 0.
void OrvGoogleAnalytics::onGetInternalAdConfig(const std::string& type, const std::string& adId)
{
    addOtherEventInfoAndSend(ANA_kInternalAdConfig, {{"type", Json(std::atoi(type.c_str()))}, {"ad_id", Json(adId)}});
}

void OrvGoogleAnalytics::onDownloadInternalAd(const std::string& type, const std::string& adId)
{
    addOtherEventInfoAndSend(ANA_kInternalAdDownload,
                             {{"type", Json(std::atoi(type.c_str()))}, {"ad_id", Json(adId)}});
}

void OrvGoogleAnalytics::onMapInternalAdShow(const std::string& adId)
{
    addOtherEventInfoAndSend(ANA_kMapIconShow, {{"ad_id", Json(adId)}});
}

void OrvGoogleAnalytics::onLevelOverInternalAdTableShow(const std::string& adId)
{
    addOtherEventInfoAndSend(ANA_kLevelOverIconTableShow, {{"ad_id", Json(adId)}});
}

void OrvGoogleAnalytics::onInternalAdInterstitialShow(const std::string& type, const std::string& adId, int result)
{
    addOtherEventInfoAndSend(
        ANA_kInternalAdInterstitialShow,
        {{"type", Json(std::atoi(type.c_str()))}, {"ad_id", Json(adId)}, {"result", Json(result)}});
}

void OrvGoogleAnalytics::onInternetOKShouldShowAd(const std::string& adId)
{
    addOtherEventInfoAndSend(ANA_kAdShouldShowNetOk, {{"ad_id", Json(adId)}});
}

// Compares with the member, not with the store, so the two have to be updated together as below.
// An id seen in an earlier run is recognised because getInstance loaded it.
void OrvGoogleAnalytics::onGotUserIDFA(const std::string& advertisingId)
{
    if (advertisingId == savedAdvertisingId) return;
    savedAdvertisingId = advertisingId;
    storeString(kKeyAdvertisingId, advertisingId);
    addOtherEventInfoAndSend(ANA_kGotUserIDFA, {{"user_idfa", Json(advertisingId)}});
}

void OrvGoogleAnalytics::onBannerShowOrRefresh(const std::string& adId, float ecpm, int showingTime, int oldTime,
                                               int nowTime)
{
    addOtherEventInfoAndSend(ANA_kOnBannerShowOrRefresh, {{"ad_id", Json(adId)},
                                                          {"ecpm", number(ecpm)},
                                                          {"showing_time", Json(showingTime)},
                                                          {"showing_oldtime", Json(oldTime)},
                                                          {"showing_nowtime", Json(nowTime)}});
}

void OrvGoogleAnalytics::onFacebookBannerBid(int oldTime, int lastLevelTime)
{
    addOtherEventInfoAndSend(ANA_kOnFacebookBannerBid,
                             {{"old_time", Json(oldTime)}, {"last_lvl_time", Json(lastLevelTime)}});
}

// Any number is accepted. One missing from the name table still goes out, with its value under
// both "id" and "event_type_int".
void OrvGoogleAnalytics::onOrvAnalyticsEventNoParam(int type)
{
    addOtherEventInfoAndSend(type, {{"event_type_int", Json(type)}});
}

// Sends amount, currency and "value" under the caller's type. The overloads below fix the type
// themselves and send "orv_ad_purchase" alone.
void OrvGoogleAnalytics::onOrvAnalyticsEventPurchase(int type, float value)
{
    Json::object parameters;
    _addAdWorthEventArgs(type, value, parameters);
    addOtherEventInfoAndSend(type, parameters);
}

void OrvGoogleAnalytics::onOrvAnalyticsEventPurchase(float value)
{
    addOtherEventInfoAndSend(ANA_kPurchase, {{"orv_ad_purchase", number(value)}});
}

// The amount is not compared with any threshold here or in the 001 variant; deciding when the
// event is due is up to the caller.
void OrvGoogleAnalytics::onOrvAnalyticsEventPurchase01(float value)
{
    addOtherEventInfoAndSend(ANA_kOrvGeneralEvent_AdWorth01, {{"orv_ad_purchase", number(value)}});
}

void OrvGoogleAnalytics::onOrvAnalyticsEventPurchase001(float value)
{
    addOtherEventInfoAndSend(ANA_kOrvGeneralEvent_AdWorth001, {{"orv_ad_purchase", number(value)}});
}

// Wraps each text as a JSON string and passes a map of Json values, which selects the other
// overload and so does not recurse.
void OrvGoogleAnalytics::onOrvANACustomEvent(const std::string& name,
                                             const std::map<std::string, std::string>& parameters)
{
    std::map<std::string, Json> values;
    for (const auto& [key, value] : parameters)
        values[key] = Json(value);
    onOrvANACustomEvent(name, values);
}

void OrvGoogleAnalytics::onOrvANACustomEvent(const std::string& name, const std::map<std::string, Json>& parameters)
{
    Json::object event{{"orvctm_event_name", Json(name)}};
    // The prefix keeps custom keys from replacing common ones: a parameter "time" is sent as
    // "orvctm_time". A parameter named "event_name" would still replace the event name set above.
    for (const auto& [key, value] : parameters)
        event["orvctm_" + key] = value;
    // Written after the loop, so it wins over a custom parameter called "firstver". The version is
    // sent as a string here, but as a number in the registration event.
    event["orvctm_firstver"] = Json(to_string_orvana(TamblinUserData::getInstance()->getFirstAppVersion()));
    // A custom name "shop" is sent as "ANA_kce_shop", while "id" is ANA_kCustomEvent for all
    // custom events.
    addOtherEventInfoAndSend(kCustomEventPrefix + name, ANA_kCustomEvent, event);
}

void OrvGoogleAnalytics::getReward(int timing, int levelId, const std::map<int, int>& items)
{
    Json::object parameters{{"timing", Json(timing)}, {"level_id", Json(levelId)}};
    addItems(parameters, items);
    addOtherEventInfoAndSend(ANA_kGetReward, parameters);
}

void OrvGoogleAnalytics::initPurchase(int sku, int timing, int levelId)
{
    addOtherEventInfoAndSend(ANA_kInitPurchase,
                             {{"sku", Json(sku)}, {"timing", Json(timing)}, {"level_id", Json(levelId)}});
}

// The level comes before the timing here, the reverse of initPurchase. All three are ints, so the
// compiler does not notice swapped arguments.
void OrvGoogleAnalytics::inAppPurchased(int sku, int levelId, int timing, const std::map<int, int>& items)
{
    Json::object parameters{{"sku", Json(sku)}, {"level_id", Json(levelId)}, {"timing", Json(timing)}};
    addItems(parameters, items);
    addOtherEventInfoAndSend(ANA_kInAppPurchase, parameters);
}

void OrvGoogleAnalytics::consume(int sku, int count, int levelId, const std::map<int, int>& items)
{
    Json::object parameters{{"sku", Json(sku)}, {"count", Json(count)}, {"level_id", Json(levelId)}};
    addItems(parameters, items);
    addOtherEventInfoAndSend(ANA_kConsume, parameters);
}

// The four codes are passed on unchecked, and "error" is sent whatever its value, 0 included.
void OrvGoogleAnalytics::PaymentAction(int shopId, int timing, int action, int error)
{
    addOtherEventInfoAndSend(ANA_kPaymentAction, {{"shop_id", Json(shopId)},
                                                  {"timing", Json(timing)},
                                                  {"action", Json(action)},
                                                  {"error", Json(error)}});
}

} // namespace orvAnalytics

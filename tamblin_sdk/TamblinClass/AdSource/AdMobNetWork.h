#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AdMobEvent.h"

class HttpRequestSet;

// The Google app-conversion events. Each entry point waits for the
// advertising id (an event whose id never comes is dropped, its callback never
// called), then the reporter asks the time and IP service (falling back to the
// publisher's ad-tracking server), posts the conversion URL and turns the
// reply into one AdMobResponseEvent for the event's own callback. The
// developer token and link id come from the app's settings through the
// callers; the reporter keeps those of its first use and never logs them.
void SendFirstOpenEvent(const std::string& devToken, const std::string& linkId, AdMobResultCallback callback);
void SendGoogleEvent(const std::string& devToken, const std::string& linkId, AdMobResultCallback callback,
                     int eventType);
void SendGoogleEventInAppPurchase(const std::string& devToken, const std::string& linkId,
                                  AdMobResultCallback callback, float value);
void SendCustomEvent(const std::string& devToken, const std::string& linkId, const std::string& eventName,
                     AdMobResultCallback callback);

// The pieces of a text between any of the delimiter characters, empty pieces
// left out, appended to out; the number appended (0 for an empty text or set).
int split_nonempty(std::vector<std::string>& out, const std::string& text, const std::string& delimiters);

// The conversion reporter, one per process. Every event is tried once: one
// time look-up with one fall-back, one conversion request. Main thread only.
class AdMobNetWork
{
  public:
    static constexpr const char* kTimePath = "/api/ip";
    static constexpr const char* kTimeFallbackPath = "/adtrack/www/wwwroot/getip.php";
    static constexpr const char* kConversionPath = "/pagead/conversion/app/1.0";
    static constexpr const char* kIdType = "advertisingid";
    static constexpr const char* kChannel = "GoogleS2S";
    // Longest conversion URL sent; a longer one (long token, link id or name) is refused.
    static constexpr size_t kMaxUrlBytes = 2048;

    // The reporter; the first call fixes the token and link id, later calls ignore theirs.
    static AdMobNetWork* getInstance(const std::string& devToken, const std::string& linkId);
    // Tests only: drops the reporter and its pending events (replies still to come are cancelled).
    static void destroyInstance();

    // Registers a copy of the event with its callback and starts the time look-up.
    void SendAdMobEvent(const AdMobRequestEvent& event, const std::string& appVersion, const std::string& osVersion,
                        const std::string& advertisingId, AdMobResultCallback callback);
    void GetUnixTimeAndIP(int requestNumber);
    // Source 0: the public time service; 1: the fall-back.
    void PaseTimeSeverData(const std::string& body, int source, int requestNumber);
    void SendS2SRequest(const std::string& url, AdMobResultCallback callback, int requestNumber);

    // The result of a conversion reply.
    struct Result
    {
        int type = S2SRESULT_TYPE_ERROR;
        std::string channel, subchannel, material, country, errorMsg;
        float price = 0.f;
    };
    // received: a response came; ok: it succeeded with the status 200.
    static Result readConversionReply(bool received, bool ok, const std::string& body);
    // Decodes a campaign name: false when it is not of the decodable shape.
    static bool decodeCampaignName(const std::string& name, std::string& country, float& price);
    // The code of a country name of the campaign names; "" when it is not listed.
    static std::string countryCodeOfName(const std::string& name);

    // The conversion URL of a pending event at that server time; "" when no event has that number.
    std::string conversionUrl(int requestNumber, int serverTime) const;

    size_t pendingCount() const { return _pending.size(); }
    int requestCount() const { return _requestCounter; }

  private:
    struct Pending
    {
        AdMobRequestEvent event;
        AdMobResultCallback callback;
    };

    AdMobNetWork(std::string devToken, std::string linkId);
    ~AdMobNetWork();
    // Ends a pending event with an error result for its callback.
    void fail(int requestNumber, const std::string& message);

    std::string _devToken;
    std::string _linkId;
    int _requestCounter = 0;
    std::map<int, Pending> _pending;
    std::string _appVersion;
    std::string _osVersion;
    std::string _advertisingId;
    std::string _idType = kIdType;
    std::unique_ptr<HttpRequestSet> _requests;
};

#pragma once

#include <cstddef>
#include <string>

#include "AdSource.h"
#include "base/Ref.h"

class AdMobResponseEvent;

namespace adsource {

// Install-source attribution: asks every origin (the Java side's Facebook and
// Play install referrers, Google's app-conversion interface, the publisher's
// own attribution server) for the install source, keeps the record of highest
// priority as the current source, tells the statistics units of every source
// that arrives, reports once to the own server that its attribution is to be
// ignored when a better one is known, and uploads the attribution snapshot.
// Runs only for players whose first-launch version is at least the configured
// start version (the own-server request and the upload are not gated). Main
// thread only; one instance, never freed in the program.
class AdSourceUtils : public fenmo2d::Ref
{
  public:
    // Resends of the HTTP client for the attribution requests, and the seconds between them.
    static constexpr int kRetries = 3;
    static constexpr int kRetryDelaySec = 5;
    // Google conversion answers after which no further request is made in this process.
    static constexpr int kMaxGoogleS2SAnswers = 4;
    // Entries of the log upload's array "i".
    static constexpr size_t kLogEntryCount = 30;
    // A Unity id of the own server's reply: empty, or up to this many bytes of
    // letters, digits, '-', '_' and '.'.
    static constexpr size_t kMaxUnityIdBytes = 64;

    // What a reply of the own attribution server holds.
    struct S2SReply
    {
        enum Status
        {
            BAD,          // not JSON, or "status" not the number 1
            WRONG_LENGTH, // "data" with neither 9 nor 6 entries
            GOOD,
        } status = BAD;
        size_t entries = 0;
        std::string channel, subChannelFrom, subChannelCreative, country, campaignId;
        std::string gamerId, gameId;
        float price = 0.f;
        int installTime = 0;
    };

    static AdSourceUtils* getInstance();
    // Tests only: drops the instance (the stored state stays).
    static void destroyInstance();

    std::string getCurrentChannel() const;
    std::string getCurrentSubChannelFrom() const;
    std::string getCurrentSubChannelCreative() const;
    std::string getCurrentCountry() const;
    std::string getCountryCode() const { return getCurrentCountry(); }
    float getCurrentPrice() const;
    // The current source (never null once the instance exists).
    const AdSource* getMaxPrioritySource() const { return _maxPrioritySource; }

    // Asks every origin whose request is neither finished nor in flight; the
    // referrer broadcast every time.
    void requestAllSource();

    void callGoogleS2SAPI();
    void googleS2SAPICallback(AdMobResponseEvent* event);

    // The own-server request (request kind 15), when it is not finished, not
    // in flight and the advertising id is known.
    static void callS2SApi();
    static S2SReply readS2SReply(const std::string& text);
    static bool isValidUnityId(const std::string& id);

    // The ignore report (request kind 16).
    void ignoreS2SUser();

    void platformCallback_onFacebookApiGot(std::string text);
    void platformCallback_onGoogleReferrerApiGot(std::string referrer);
    void platformCallback_onGoogleReferrerBroadcastGot(std::string referrer);

    // Takes in one source with its origin tag ("facebook_api", "s2s",
    // "google_ref_api", "broadcast", "google_s2s_api").
    void receiveAdSource(const std::string& api, AdSource* source);

    // The attribution snapshot upload (request kind 17).
    void sendLogs();

    // Tests only: reads the current source from the store again.
    void __unitTestRereadCurrentMax();

    ~AdSourceUtils() override;

  private:
    AdSourceUtils() = default;
    bool init();

    static bool isStartGateOpen();
    static std::string advertisingId();
    // "&data=[<json>]&test=1", the bracketed JSON URL-encoded.
    static std::string payload(const std::string& json);

    bool _isNeedUpdateSource(const AdSource* candidate, const AdSource* current) const;
    bool _updateMaxPrioritySource(AdSource* candidate);
    void onS2SReply(const std::string& text, const std::string& userId);
    void onIgnoreS2SReply(const std::string& text);
    void onLogsReply(const std::string& text);
    void onGoogleReferrerGot(const std::string& referrer, const char* api);

    bool _logsChangedWhileSending = false;
    AdSource* _maxPrioritySource = nullptr;
    int _googleS2SAnswerCount = 0;
};

} // namespace adsource

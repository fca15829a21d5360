#pragma once

#include <functional>
#include <string>

// The analytics events of the house ads: a handler that is set answers
// instead of the analytics layer (tests); an unset one sends the event
// through orvAnalytics::OrvGoogleAnalytics. Main thread only.
class HouseAdAnalytics
{
  public:
    struct Handlers
    {
        // A list reply was taken: the placement and its ads ids (",a1,a2", empty for none).
        std::function<void(const std::string& placementId, const std::string& adsIds)> onGetInternalAdConfig;
        // A package of the placement was unpacked.
        std::function<void(const std::string& placementId, const std::string& adsId)> onDownloadInternalAd;
        // A full-screen house ad came on screen.
        std::function<void(const std::string& placementId, const std::string& adsId, int index)>
            onInternalAdInterstitialShow;
    };
    // Replaces every handler; {} sends every event to the analytics layer again.
    static void setHandlers(Handlers handlers);

    static void onGetInternalAdConfig(const std::string& placementId, const std::string& adsIds);
    static void onDownloadInternalAd(const std::string& placementId, const std::string& adsId);
    static void onInternalAdInterstitialShow(const std::string& placementId, const std::string& adsId, int index);
};

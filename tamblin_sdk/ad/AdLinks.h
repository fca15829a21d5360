#pragma once

#include <functional>
#include <string>

namespace ad {

class AdAdapter;

// What the ad mediation's adapters, bidders, auctions and pages ask of units
// built apart from them: ad value reporting, statistics, analytics, the house
// ads, and the ad facade with its show controllers. A hook that is set
// answers instead of the unit (tests). An empty hook calls the unit itself
// (ad value and analytics), or, for a unit not built yet, logs
// "<unit>::<operation> not built yet" and gives the answer written beside it.
// Main thread only.
class AdLinks
{
  public:
    struct Hooks
    {
        // ---- Ad value (ad::AdWorthUtils, ad::AdWorthLogSender) ----
        // Whether the user's country is known (the country text is not empty).
        std::function<bool()> isCountryKnown;
        std::function<float(const std::string& adKey)> getEcpmForAdKey;
        std::function<float(const std::string& adKey)> getBidderDefaultEcpm;
        std::function<void(const std::string& adKey, int adType, const std::string& typeName)>
            hasDisplayPlacement;
        std::function<void(const std::string& adId)> logAdLoadSuccessed;
        std::function<void(const std::string& adId, bool flag, const std::string& message)> logAdLoadFailed;
        std::function<void(const std::string& adId)> logAdShow;
        std::function<void(const std::string& adId)> logAdClicked;

        // ---- Statistics (TamblinAdStatistics, LevelActionStatistics) ----
        std::function<void()> sendAdVipUser;
        // Unset: 50, the average with no level played.
        std::function<float()> getLastFiveLevelAverageTime;

        // ---- Analytics (orvAnalytics::OrvGoogleAnalytics) ----
        std::function<void(const std::string& adId)> analyticsAdClicked;
        // The analytics name of an ad type ("" for a type without one).
        std::function<std::string(int adType)> adTypeName;
        std::function<void(int oldTime, int lastLevelTime)> analyticsFacebookBannerBid;

        // ---- House ads (TamblinAdController and the house-ad layer, called when unset) ----
        // Registers the key's house-ad placement.
        std::function<void(const std::string& adKey, const std::string& adId)> houseAdInit;
        // Whether an interstitial house ad with valid data is there for the key
        // (moves that ad's show index to it).
        std::function<bool(const std::string& adKey)> houseAdHasInterstitial;
        // Opens the house-ad interstitial layer for the key's ad at its current
        // show index, reporting to the adapter (a TamblinAdShowCallbacks). False
        // when that ad is not ready and nothing opens.
        std::function<bool(const std::string& adKey, AdAdapter* adapter)> houseAdOpenInterstitial;

        // ---- The ad facade and the show controllers ----
        // Unset: true.
        std::function<bool()> isTamblinAdActivate;
        // Unset: true.
        std::function<bool()> isInterstitialAdActivate;
        std::function<void(bool showing)> setAppOpenAdsShowing;
        // "global" "showGap" in seconds. Unset: 5.
        std::function<int()> getShowGap;
        // The banner controller's "_setShow" after a close, unless its banner is visible and marked to show.
        std::function<void()> bannerShowAfterClose;
        // The banner controller's Facebook 120-second refresh switch. Unset: false.
        std::function<bool()> isFacebookRefreshWith120Second;
        // The banner controller's onBannerAdReadyToShow.
        std::function<void()> bannerReadyToShow;
        // ad::AdConditionGameResume: resumeBySdk, and the house-ad layer mark.
        std::function<void()> resumeBySdk;
        std::function<void()> markHouseAdShown;
    };

    // Replaces every hook at once; {} goes back to "not built yet" for all.
    static void setHooks(Hooks hooks);
    static const Hooks& hooks();

    static bool isCountryKnown();
    static float getEcpmForAdKey(const std::string& adKey);
    static float getBidderDefaultEcpm(const std::string& adKey);
    static void hasDisplayPlacement(const std::string& adKey, int adType, const std::string& typeName);
    static void logAdLoadSuccessed(const std::string& adId);
    static void logAdLoadFailed(const std::string& adId, bool flag, const std::string& message);
    static void logAdShow(const std::string& adId);
    static void logAdClicked(const std::string& adId);
    static void sendAdVipUser();
    static float getLastFiveLevelAverageTime();
    static void analyticsAdClicked(const std::string& adId);
    static std::string adTypeName(int adType);
    static void analyticsFacebookBannerBid(int oldTime, int lastLevelTime);
    static void houseAdInit(const std::string& adKey, const std::string& adId);
    static bool houseAdHasInterstitial(const std::string& adKey);
    static bool houseAdOpenInterstitial(const std::string& adKey, AdAdapter* adapter);
    static bool isTamblinAdActivate();
    static bool isInterstitialAdActivate();
    static void setAppOpenAdsShowing(bool showing);
    static int getShowGap();
    static void bannerShowAfterClose();
    static bool isFacebookRefreshWith120Second();
    static void bannerReadyToShow();
    static void resumeBySdk();
    static void markHouseAdShown();
};

} // namespace ad

#pragma once

#include <functional>
#include <string>

class TamblinDelegate;

namespace ad {

class AdAdapter;

// What the ad mediation's adapters, bidders, auctions, pages and show
// controllers ask of units built apart from them: ad value reporting,
// statistics, analytics, the house ads, the SDK's game listener, and the ad
// facade with its show controllers. A hook that is set answers instead of the
// unit (tests). An empty hook calls the unit itself (ad value, analytics, the
// facade and controllers). Main thread only.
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
        std::function<void()> logAdShouldShowBanner;
        std::function<void()> logAdShouldShowInterstitial;

        // ---- Statistics (TamblinAdStatistics, LevelActionStatistics) ----
        std::function<void()> sendAdVipUser;
        std::function<float()> getLastFiveLevelAverageTime;
        std::function<void(const std::string& page)> sendAdPositionShow;

        // ---- Per-user tracking (gtuser2::GTUser) ----
        std::function<void(const std::string& page)> shouldDisplayPlacement;
        std::function<void(const std::string& page, bool houseAd, const std::string& adKey)>
            userHasDisplayPlacement;
        std::function<void(const std::string& page)> clickPlacement;

        // ---- Analytics (orvAnalytics::OrvGoogleAnalytics) ----
        std::function<void(const std::string& adId)> analyticsAdClicked;
        // The analytics name of an ad type ("" for a type without one).
        std::function<std::string(int adType)> adTypeName;
        std::function<void(int oldTime, int lastLevelTime)> analyticsFacebookBannerBid;
        // kind: 1 banner, 2 interstitial, 3 video.
        std::function<void(int kind, const std::string& timing, int level)> analyticsAdShouldShow;
        std::function<void(const std::string& adId)> analyticsInternetOkShouldShowAd;

        // ---- The SDK (TamblinSdk) ----
        // The game's listener given to the SDK's init (null before it).
        std::function<TamblinDelegate*()> tamblinDelegate;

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
        std::function<bool()> isTamblinAdActivate;
        std::function<bool()> isInterstitialAdActivate;
        std::function<void(bool showing)> setAppOpenAdsShowing;
        // "global" "showGap" in seconds.
        std::function<int()> getShowGap;
        // The banner controller's "_setShow" after a close, unless its banner is visible and marked to show.
        std::function<void()> bannerShowAfterClose;
        // The banner controller's Facebook 120-second refresh switch.
        std::function<bool()> isFacebookRefreshWith120Second;
        // The banner controller's onBannerAdReadyToShow.
        std::function<void()> bannerReadyToShow;
        // ad::AdConditionGameResume: resumeBySdk, and the house-ad layer mark.
        std::function<void()> resumeBySdk;
        std::function<void()> markHouseAdShown;
    };

    // Replaces every hook at once; {} calls the units again.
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
    static void logAdShouldShowBanner();
    static void logAdShouldShowInterstitial();
    static void sendAdVipUser();
    static float getLastFiveLevelAverageTime();
    static void sendAdPositionShow(const std::string& page);
    static void shouldDisplayPlacement(const std::string& page);
    static void userHasDisplayPlacement(const std::string& page, bool houseAd, const std::string& adKey);
    static void clickPlacement(const std::string& page);
    static void analyticsAdClicked(const std::string& adId);
    static std::string adTypeName(int adType);
    static void analyticsFacebookBannerBid(int oldTime, int lastLevelTime);
    static void analyticsAdShouldShow(int kind, const std::string& timing, int level);
    static void analyticsInternetOkShouldShowAd(const std::string& adId);
    static TamblinDelegate* tamblinDelegate();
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

#pragma once

#include <functional>
#include <string>

#include "ad/AdTimers.h"
#include "base/Ref.h"
#include "json11.hpp"

namespace ad {

class AdUtilsBanner;
class AdUtilsInterstitial;
class AdUtilsVideo;

// The single entry of the ad mediation: owns the banner, interstitial and
// rewarded-video controllers, builds them from the server configuration's
// "ad" object, keeps the flags that tell whether an ad is on screen, and shows
// the resume interstitial when the player comes back from the background. The
// game names pages ("Before", "LevelFail", ...) and asks the controller of
// their kind. Lives for the process. Main thread only.
class AdUtils : public fenmo2d::Ref
{
  public:
    static constexpr const char* kResumeKey = "ad_game_onResume";
    static constexpr float kResumeDelaySeconds = 0.3f;
    static constexpr int kDefaultShowGap = 5;
    static constexpr int kDefaultBannerCheckInterval = 50;
    // A "bci" below this is raised to it.
    static constexpr int kMinBannerCheckInterval = 30;
    static constexpr int kDefaultRequestTimeOut = 45;

    using CustomResume = std::function<void(std::string& page)>;

    // Made on first use with its three controllers.
    static AdUtils* shared();
    // Tests only: a fresh run.
    static void destroyInstance();
    ~AdUtils() override;

    // Only while the app configuration's isUseAdSdk is on: the launch mark, then initAdUitls.
    void init();
    // Builds the whole mediation from the server configuration's "ad" object.
    void initAdUitls();
    // The same from a given "ad" object; a missing part is logged and left out.
    void initWithAdObject(const json11::Json& adObject);

    void setOnResumePage(const std::string& page) { _resumePage = page; }
    const std::string& getOnResumePage() const { return _resumePage; }
    // Runs instead of the resume interstitial, with the resume page.
    void setCustomOnResume(CustomResume fn) { _customResume = std::move(fn); }

    void onPause();
    void onEnterBackground();
    // onEnterForeground, then the resume condition's onResume.
    void onResume();
    // Clears both on-screen flags; after a pause the player made, the resume ad 0.3 s later.
    void onEnterForeground();

    void setAdShowing(bool showing) { _adShowing = showing; }
    bool getAdShowing() const { return _adShowing; }
    void setAdShowingVideo(bool showing) { _videoShowing = showing; }
    bool getAdShowingVideo() const { return _videoShowing; }
    void setTamblinAdActivate(bool active) { _houseAdsActive = active; }
    bool isTamblinAdActivate() const { return _houseAdsActive; }
    // Counts when the configuration is read.
    void setInterstitialAdActivate(bool active) { _interstitialHouseAdsActive = active; }
    bool isInterstitialAdActivate() const { return _interstitialHouseAdsActive; }
    void setAppOpenAdsShowed(bool showed) { _appOpenShowed = showed; }
    bool isAppOpenAdsShowed() const { return _appOpenShowed; }
    void setAppOpenAdsShowing(bool showing) { _appOpenShowing = showing; }
    bool isAppOpenAdsShowing() const { return _appOpenShowing; }

    AdUtilsVideo* getVideo() const { return _video; }
    AdUtilsInterstitial* getInterstitial() const { return _interstitial; }
    AdUtilsBanner* getBanner() const { return _banner; }
    // "global": "showGap", "bci" (at least 30) and "request_time_out" in seconds.
    int getShowGap() const { return _showGap; }
    int getBannerCheckInterval() const { return _bannerCheckInterval; }
    int getRequestTimeOut() const { return _requestTimeOut; }
    bool isResumeAdPending() const { return _timers.isArmed(kResumeKey); }

  private:
    AdUtils();
    void showResumeAd();

    std::string _resumePage = "Before";
    AdUtilsVideo* _video = nullptr;               // retained
    AdUtilsInterstitial* _interstitial = nullptr; // retained
    AdUtilsBanner* _banner = nullptr;             // retained
    int _showGap = kDefaultShowGap;
    int _bannerCheckInterval = kDefaultBannerCheckInterval;
    int _requestTimeOut = kDefaultRequestTimeOut;
    bool _adShowing = false;
    bool _videoShowing = false;
    CustomResume _customResume;
    bool _appOpenShowed = false;
    bool _appOpenShowing = false;
    bool _houseAdsActive = true;
    bool _interstitialHouseAdsActive = true;
    AdTimers _timers{this};
};

} // namespace ad

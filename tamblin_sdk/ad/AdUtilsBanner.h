#pragma once

#include <string>

#include "ad/AdListeners.h"
#include "ad/AdRegistry.h"
#include "ad/AdTimers.h"
#include "base/Ref.h"
#include "json11.hpp"

namespace ad {

class AdPage;

// Keeps one banner of the page "banner" on screen and swaps it on a repeating
// timer (50 s, 120 s after a Facebook banner). The first banner shows when the
// first banner auction ends. Two switches gate every show: the game's and the
// SDK's own (an app-open ad or a house-ad layer covering the screen). In the
// in-level mode, entered at a level start when the best ready bidder may only
// run inside levels, the timer is held and the regular banner put aside.
// Owned by the facade. Main thread only.
class AdUtilsBanner : public fenmo2d::Ref, public AdBannerShowListener
{
  public:
    static constexpr const char* kTimerKey = "adutils_banner_auto_check_refresh";
    static constexpr const char* kPageName = "banner";
    static constexpr int kRefreshSeconds = 50;
    static constexpr int kFacebookRefreshSeconds = 120;
    // An in-level banner is swapped at a level start only after it has shown longer than this.
    static constexpr int kInLevelMinSeconds = 29;

    static AdUtilsBanner* create();
    ~AdUtilsBanner() override;

    // Keeps the interval, reads the "banners" section and starts the first preload of its pools.
    void init(const json11::Json& section, int bannerCheckInterval);
    void visibleShow();
    void visibleHide();
    void _setShow();
    void _setHide();
    virtual bool getBiddingIsReady() { return false; }
    // The first banner, when a banner auction ends; starts the 50 s timer.
    void onBannerAdReadyToShow() override;
    void onBannerAdShown(AdAdapter* adapter) override;
    void onBannerAdShowFailed(const std::string&) override {}
    void onBannerAdClicked(AdAdapter*) override {}
    // At a level start: enter, refresh or leave the in-level mode.
    void onLevelStartCheckIsShowOnlyInLevelReady();
    void setFacebookRefreshWith120Second(bool on);
    bool isFacebookRefreshWith120Second() const { return _facebookRefresh120; }
    void setScheduleAutoRefresh(int seconds);
    void resetScheduleAutoRefresh(int seconds);
    void _preload(const std::string& poolName);
    // A copy of the section's items, highest priority first.
    fenmo2d::Vector<AdPoolItem*> getAllPoolMap() const;
    int getBannerRefreshTime() const { return _bannerCheckInterval; }

    bool isGameVisible() const { return _gameVisible; }
    bool isSdkVisible() const { return _sdkVisible; }
    bool isFirstBannerPending() const { return _firstBannerPending; }
    // The period the timer was last (re)scheduled with by a shown banner; -1 before.
    int getRefreshPeriod() const { return _refreshPeriod; }
    bool isTimerScheduled() const { return _timers.isArmed(kTimerKey); }
    // The in-level mode holds the timer.
    bool isTimerPaused() const { return _timers.isPaused(); }
    AdAdapter* getCurrentBanner() const { return _currentBanner; }
    AdAdapter* getPausedBanner() const { return _pausedBanner; }
    AdRegistry* getRegistry() const { return _registry; }

  private:
    AdUtilsBanner();
    AdPage* page() const;
    bool canShowNow() const;
    void _scheduleAutoRefresh(int seconds);
    void onTimer();
    void _sendOnAdShouldShow();
    void _refreshBanner(const AdBiddable& choice);
    void _showBanner(const AdBiddable& choice);
    void scheduleChangeToLevel();
    void levelChangeToSchedule();
    void _pauseBanner();
    void _resumeBanner();
    void _hideLastBanner();
    void preloadAll();
    void setCurrent(AdAdapter* adapter);
    void setPaused(AdAdapter* adapter);

    AdRegistry* _registry = nullptr;      // retained
    AdAdapter* _currentBanner = nullptr;  // retained
    AdAdapter* _pausedBanner = nullptr;   // retained
    bool _gameVisible = true;
    bool _firstBannerPending = true;
    bool _sdkVisible = true;
    int _refreshPeriod = -1;
    int _scheduledSeconds = 0;
    int _bannerCheckInterval = 50;
    bool _facebookRefresh120 = false;
    AdTimers _timers{this};
};

} // namespace ad

#pragma once

#include <functional>
#include <map>
#include <string>

#include "ad/AdListeners.h"
#include "ad/AdRegistry.h"
#include "ad/AdTimers.h"
#include "base/Ref.h"
#include "json11.hpp"

namespace ad {

class AdPage;

// Shows full-screen interstitials (also house ads and app-open ads) by page:
// checks the page, refuses while another interstitial is on screen, shows the
// page's best ready ad and turns its show, click and close notices into
// statistics, the game's open and close callbacks and a fresh preload. Every
// show's completion runs exactly once: a refused show runs its own at once; an
// accepted one when its ad closes or fails, or when its ad has not reported
// back within kShowReportTimeoutSeconds. Owned by the facade. Main thread only.
class AdUtilsInterstitial : public fenmo2d::Ref, public AdIntersitialShowListener
{
  public:
    static constexpr float kShowReportTimeoutSeconds = 15.f;
    static constexpr const char* kShowReportTimeoutKey = "AdUtilsInterstitial_showReportTimeout";
    // A click counts as valid when the ad closes more than this many seconds after it.
    static constexpr int kValidClickSeconds = 4;
    static constexpr const char* kClickStopwatch = "StatisticsAdClickedTimeSec";

    static AdUtilsInterstitial* create();
    ~AdUtilsInterstitial() override;

    // Reads the "interstitials" section and starts the first preload of its pools.
    void init(const json11::Json& section);
    void show(const std::string& page, std::function<void()> onClosed);
    // False for a disabled or unknown page.
    bool isReady(const std::string& page);
    // The page counts as disabled for the rest of the run.
    void disableAdPage(const std::string& page) { _disabledPages[page] = true; }
    // The page of the last accepted show; "Unknown" before the first.
    std::string getCurrentShowingPageName() const;
    // A copy of the section's items, highest priority first.
    fenmo2d::Vector<AdPoolItem*> getAllPoolMap() const;
    bool isShowing() const { return _showing; }
    AdRegistry* getRegistry() const { return _registry; }

    void onIntersitialAdShown(AdAdapter* adapter) override;
    void onIntersitialAdShowFailed(const std::string& message) override;
    void onIntersitialAdClosed(AdAdapter* adapter) override;
    void onIntersitialAdClicked(AdAdapter* adapter) override;

  private:
    AdUtilsInterstitial();
    void _showInterstitial(const AdBiddable& choice);
    bool _isAdPageDisabled(const std::string& page) const;
    AdPage* page(const std::string& name) const;
    void endShow();
    void runCloseCallback();

    AdRegistry* _registry = nullptr; // retained
    AdPage* _currentPage = nullptr;  // retained
    std::function<void()> _onClosed;
    std::map<std::string, bool> _disabledPages;
    bool _showing = false;
    AdTimers _timers{this};
};

} // namespace ad

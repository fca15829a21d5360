#pragma once

#include <functional>
#include <string>

#include "ad/AdListeners.h"
#include "ad/AdRegistry.h"
#include "ad/AdTimers.h"
#include "base/Ref.h"
#include "json11.hpp"

namespace ad {

class AdPage;

// Shows rewarded videos by page: checks the page, shows its best ready ad and
// turns the ad's notices into the caller's reward and close callbacks,
// statistics, the game's open and close callbacks and a fresh preload. The
// close callback runs exactly once per show: at once when the show is refused
// or finds no video (then without the game's close callback, as no open
// came), else when the video closes, is cancelled or has not reported back
// within kShowReportTimeoutSeconds. Owned by the facade. Main thread only.
class AdUtilsVideo : public fenmo2d::Ref, public AdVideoShowListener
{
  public:
    static constexpr float kShowReportTimeoutSeconds = 15.f;
    static constexpr const char* kShowReportTimeoutKey = "AdUtilsVideo_showReportTimeout";

    static AdUtilsVideo* create();
    ~AdUtilsVideo() override;

    // Reads the "videos" section and starts the first preload of its pools.
    void init(const json11::Json& section);
    // The page's readiness; when none is ready, all pools load again. False for an unknown page.
    bool hasVideo(const std::string& page);
    void showVideo(const std::string& page, std::function<void()> onReward, std::function<void()> onClose);
    // The page of the last accepted show; "Unknown" before the first.
    std::string getCurrentShowingPageName() const;
    // A copy of the section's items, highest priority first.
    fenmo2d::Vector<AdPoolItem*> getAllPoolMap() const;
    bool isShowing() const { return _showing; }
    AdRegistry* getRegistry() const { return _registry; }

    void onVideoAdShown(AdAdapter* adapter) override;
    void onVideoAdRewardGot(AdAdapter* adapter) override;
    void onVideoAdRewardCanceled(AdAdapter* adapter) override;
    void onVideoAdClosed(AdAdapter* adapter) override;
    void onVideoAdClicked(AdAdapter* adapter) override;

  private:
    AdUtilsVideo();
    void _showVideo(AdPage* page);
    AdPage* page(const std::string& name) const;
    // The show is over: flags down, the close callback runs (once); the stored reward stays only
    // with keepReward, for a video that may still report it.
    void endShow(bool keepReward);
    void preloadAll();

    AdRegistry* _registry = nullptr; // retained
    AdPage* _currentPage = nullptr;  // retained
    std::function<void()> _onReward;
    std::function<void()> _onClose;
    bool _showing = false;
    AdTimers _timers{this};
};

} // namespace ad

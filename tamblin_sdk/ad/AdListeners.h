#pragma once

#include <string>

namespace ad {

class AdAdapter;

// How adapters and bidders report load and show results. Every operation has
// an empty default, so a listener overrides only what it needs. Listeners are
// not owned by who calls them.

class AdPreloadListener
{
  public:
    virtual ~AdPreloadListener() = default;
    virtual void onLoadSuccess(AdAdapter*) {}
    virtual void onLoadDelay(AdAdapter*) {}
    virtual void onLoadTimeout(AdAdapter*) {}
    virtual void onLoadFail(AdAdapter*) {}
    virtual void onAdBidderPreloadFinish() {}
};

class AdIntersitialShowListener
{
  public:
    virtual ~AdIntersitialShowListener() = default;
    virtual void onIntersitialReadyToShow() {}
    virtual void onIntersitialAdShown(AdAdapter*) {}
    virtual void onIntersitialAdShowFailed(const std::string&) {}
    virtual void onIntersitialAdClosed(AdAdapter*) {}
    virtual void onIntersitialAdClicked(AdAdapter*) {}
};

class AdVideoShowListener
{
  public:
    virtual ~AdVideoShowListener() = default;
    virtual void onVideoReadyToShow() {}
    virtual void onVideoAdShown(AdAdapter*) {}
    virtual void onVideoAdRewardGot(AdAdapter*) {}
    virtual void onVideoAdRewardCanceled(AdAdapter*) {}
    virtual void onVideoAdClosed(AdAdapter*) {}
    virtual void onVideoAdClicked(AdAdapter*) {}
};

class AdBannerShowListener
{
  public:
    virtual ~AdBannerShowListener() = default;
    virtual void onBannerAdReadyToShow() {}
    virtual void onBannerAdShown(AdAdapter*) {}
    virtual void onBannerAdShowFailed(const std::string&) {}
    virtual void onBannerAdClicked(AdAdapter*) {}
};

} // namespace ad

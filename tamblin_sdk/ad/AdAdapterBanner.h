#pragma once

#include "ad/AdAdapter.h"

namespace ad {

enum class AdBannerState
{
    Inited = 0,
    Loading = 1,
    Loaded = 2,
    Error = 3,
    Show = 4,
    ShowPause = 5,
    Hide = 6,
};

// The adapter of a banner unit: a banner stays on screen and can be paused,
// hidden and shown again, so it keeps a banner state beside the adapter
// state. A banner on screen is not ready to be shown again; a paused one is.
class AdAdapterBanner : public AdAdapter
{
  public:
    AdAdapterBanner();
    ~AdAdapterBanner() override;

    // The banner state's name.
    std::string getStateString() override;
    bool isReady() override;
    using AdAdapter::preload;
    // Banner state Loading, the request timeout armed, and the Java load; the
    // preload listener and the adapter state are left as they are.
    void preload() override;
    void showBanner(AdBannerShowListener* listener) override;
    void visibleShow() override;
    void visibleHide() override;
    void pauseBanner() override;
    void resumeBanner() override;
    // A banner still loading when its request times out is in Error.
    void nativeAdRequestTimeout() override;
    void sdkCallbackOnAdStartLoading() override;
    void sdkCallbackOnAdLoaded() override;
    void sdkCallbackOnAdLoadError(bool flag, const std::string& message) override;
    void sdkCallbackOnAdShow() override;
    void sdkCallbackOnAdClosed() override;

    void forgetListener(const void* listener) override;

    AdBannerState getBannerState() const { return _bannerState; }
    AdBannerShowListener* getBannerListener() const { return _bannerListener; }

  private:
    AdBannerState _bannerState = AdBannerState::Inited;
    AdBannerShowListener* _bannerListener = nullptr;
};

} // namespace ad

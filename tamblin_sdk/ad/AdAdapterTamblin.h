#pragma once

#include "TamblinClass/TamblinAd/layer/OrvAdLayerController.h"
#include "ad/AdAdapter.h"

namespace ad {

// The adapter of the publisher's own house ad (type 206), shown as an
// interstitial without the Java layer: a load asks the house-ad controller
// for a ready ad within the call, a show opens the house-ad layer, which
// reports show, click, close and a failed show through this adapter.
class AdAdapterTamblin : public AdAdapter, public TamblinAdShowCallbacks
{
  public:
    AdAdapterTamblin() = default;

    bool isReady() override { return _ready; }
    // False while house ads are switched off; else whether the controller has a ready ad for the key.
    bool isHasAd();
    using AdAdapter::preload;
    // The listener replaced (also by null); answered within the call: a load, or "Tamblin No Fill".
    void preload(AdPreloadListener* listener) override;
    using AdAdapter::show;
    // The listener replaced (also by null); fails with "Tamblin was set not to show" while house ads
    // are switched off, and with "Tamblin No Fill" when the controller has no ad to open.
    void show(AdIntersitialShowListener* listener) override;

    // The house-ad layer's reports (the adapter's own callbacks).
    void sdkCallbackOnAdShow() override { AdAdapter::sdkCallbackOnAdShow(); }
    void sdkCallbackOnAdClicked() override { AdAdapter::sdkCallbackOnAdClicked(); }
    void sdkCallbackOnAdClosed() override { AdAdapter::sdkCallbackOnAdClosed(); }
    // The layer could not be shown after all: the show listener hears of it.
    void sdkCallbackOnAdShowFailed(const std::string& why) override;

  private:
    bool _ready = false;
};

} // namespace ad

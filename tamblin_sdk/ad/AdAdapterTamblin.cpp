/*
 * Answers load and show requests for the house ad within the call itself: preload reports a load
 * or no fill before it returns, and show checks the switch again, then passes this adapter to the
 * opened layer as the target of its callbacks.
 */
#include "AdAdapterTamblin.h"

#include "TamblinClass/Tool/TamblinTool.h"
#include "ad/AdLinks.h"

namespace ad {

bool AdAdapterTamblin::isHasAd()
{
    if (!AdLinks::isTamblinAdActivate()) return false;
    return AdLinks::houseAdHasInterstitial(_adKey);
}

void AdAdapterTamblin::preload(AdPreloadListener* listener)
{
    _preloadListener = listener;
    _requestTimedOut = false;
    scheduleRequestTimeoutChecker();
    if (isHasAd()) {
        // Set before the callback, so that code run from it already sees isReady() as true.
        _ready = true;
        sdkCallbackOnAdLoaded();
    } else {
        _ready = false;
        sdkCallbackOnAdLoadError(false, "Tamblin No Fill");
    }
}

void AdAdapterTamblin::show(AdIntersitialShowListener* listener)
{
    _interstitialListener = listener;
    if (!AdLinks::isTamblinAdActivate()) {
        if (_interstitialListener)
            _interstitialListener->onIntersitialAdShowFailed("Tamblin was set not to show");
        return;
    }
    // Cleared before the open attempt: a show that finds no ad also leaves the adapter not ready
    // until the next preload.
    _ready = false;
    if (!AdLinks::houseAdOpenInterstitial(_adKey, this)) {
        // No house ad to open for the key: the show fails like a refused one.
        TamblinTool::AdLog("AdAdapterTamblin::%s 没有可展示的广告", _adKey.c_str());
        if (_interstitialListener) _interstitialListener->onIntersitialAdShowFailed("Tamblin No Fill");
        return;
    }
    AdLinks::markHouseAdShown();
}

void AdAdapterTamblin::sdkCallbackOnAdShowFailed(const std::string& why)
{
    TamblinTool::AdLog("AdAdapterTamblin::%s %s", _adKey.c_str(), why.c_str());
    if (_interstitialListener) _interstitialListener->onIntersitialAdShowFailed(why);
}

} // namespace ad

/*
 * Drives a banner through its own _bannerState, while the inherited _state, timers and load minute
 * keep working underneath. The load callbacks set the banner state first and then call the base
 * version, which runs hooks and listeners. showBanner, pauseBanner and resumeBanner set it from
 * the caller's side before they reach the platform.
 */
#include "AdAdapterBanner.h"

#include "TamblinClass/Tool/TamblinTool.h"
#include "ad/AdPlatformUtils.h"

namespace ad {

namespace {

const char* bannerStateName(AdBannerState state)
{
    switch (state) {
    case AdBannerState::Inited:
        return "Inited";
    case AdBannerState::Loading:
        return "Loading";
    case AdBannerState::Loaded:
        return "Loaded";
    case AdBannerState::Error:
        return "Error";
    case AdBannerState::Show:
        return "Show";
    case AdBannerState::ShowPause:
        return "ShowPause";
    case AdBannerState::Hide:
        return "Hide";
    }
    return "";
}

} // namespace

AdAdapterBanner::AdAdapterBanner()
{
    TamblinTool::AdLog("AdAdapterBanner");
}

AdAdapterBanner::~AdAdapterBanner()
{
    TamblinTool::AdLog("~AdAdapterBanner");
}

std::string AdAdapterBanner::getStateString()
{
    return bannerStateName(_bannerState);
}

bool AdAdapterBanner::isReady()
{
    // Evaluated outside the return expression so that an old load is marked Expired even when the
    // country gate is closed. Age also counts for a paused banner: loaded at minute 100, it is no
    // longer ready at minute 120.
    const bool expired = isExpired();
    TamblinTool::AdLog("AdAdapter[banner]::isReady %s state = %s", _adKey.c_str(),
                       bannerStateName(_bannerState));
    return isEcmpAndCountryReady() && !expired &&
           (_bannerState == AdBannerState::Loaded || _bannerState == AdBannerState::ShowPause);
}

void AdAdapterBanner::preload()
{
    _bannerState = AdBannerState::Loading;
    // This override does not go through the base preload, so it clears the flag itself. Otherwise
    // a failure of the new request would be withheld from the preload listener after an earlier
    // timeout.
    _requestTimedOut = false;
    scheduleRequestTimeoutChecker();
    AdPlatformUtils::preload(_adKey);
}

void AdAdapterBanner::showBanner(AdBannerShowListener* listener)
{
    _bannerState = AdBannerState::Show;
    // Unlike show(listener) in the base, a null here removes the previous listener.
    _bannerListener = listener;
    AdPlatformUtils::showBanner(_adKey);
}

void AdAdapterBanner::visibleShow()
{
    AdPlatformUtils::visibleShowBanner(_adKey);
}

void AdAdapterBanner::visibleHide()
{
    AdPlatformUtils::visibleHideBanner(_adKey);
}

// visibleHide alone leaves the banner state unchanged; setting ShowPause is what lets isReady
// accept the banner again.
void AdAdapterBanner::pauseBanner()
{
    _bannerState = AdBannerState::ShowPause;
    visibleHide();
}

void AdAdapterBanner::resumeBanner()
{
    _bannerState = AdBannerState::Show;
    visibleShow();
}

void AdAdapterBanner::nativeAdRequestTimeout()
{
    AdAdapter::nativeAdRequestTimeout();
    // A banner put on screen while the request was pending is in Show and keeps that state.
    if (_bannerState == AdBannerState::Loading) _bannerState = AdBannerState::Error;
}

void AdAdapterBanner::sdkCallbackOnAdStartLoading()
{
    _bannerState = AdBannerState::Loading;
    AdAdapter::sdkCallbackOnAdStartLoading();
}

void AdAdapterBanner::sdkCallbackOnAdLoaded()
{
    // Must come before the base call: a listener may call showBanner from onLoadSuccess, and
    // setting Loaded afterwards would overwrite its Show.
    _bannerState = AdBannerState::Loaded;
    AdAdapter::sdkCallbackOnAdLoaded();
}

void AdAdapterBanner::sdkCallbackOnAdLoadError(bool flag, const std::string& message)
{
    _bannerState = AdBannerState::Error;
    AdAdapter::sdkCallbackOnAdLoadError(flag, message);
}

// The banner state is not touched, since showBanner and resumeBanner have already set Show. The
// banner listener hears of it after the base hook and listeners.
void AdAdapterBanner::sdkCallbackOnAdShow()
{
    AdAdapter::sdkCallbackOnAdShow();
    if (_bannerListener) _bannerListener->onBannerAdShown(this);
}

void AdAdapterBanner::forgetListener(const void* listener)
{
    AdAdapter::forgetListener(listener);
    if (listener && static_cast<const void*>(_bannerListener) == listener) _bannerListener = nullptr;
}

void AdAdapterBanner::sdkCallbackOnAdClosed()
{
    AdAdapter::sdkCallbackOnAdClosed();
}

} // namespace ad

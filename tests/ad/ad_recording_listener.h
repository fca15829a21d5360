/*
 * Turns each ad callback into one string at the end of a list, so that a test can compare what was
 * reported and in which order. Callbacks with an adapter go through note(), which adds the ad key.
 * The two show failures that come with a message add that text instead, and the two callbacks
 * without an argument add just their name.
 */
#pragma once

// A listener of every kind that records each call; shared by the ad layer's
// tests and the desktop ad network's.

#include <string>
#include <vector>

#include "ad/AdAdapter.h"
#include "ad/AdListeners.h"

namespace ad_test {

// Every listener call, as "<operation> <ad key>".
struct RecordingListener : ad::AdPreloadListener,
                           ad::AdIntersitialShowListener,
                           ad::AdVideoShowListener,
                           ad::AdBannerShowListener
{
    // Load, show and close calls share this one list, so their order across the interfaces can be
    // checked too. It is not emptied here.
    std::vector<std::string> calls;

    void note(const char* what, ad::AdAdapter* a)
    {
        // A call for key "A" becomes "onLoadFail A". A null adapter is written as "null", so the
        // record still shows the call.
        calls.push_back(std::string(what) + " " + (a ? a->getAdKey() : std::string("null")));
    }
    void onLoadSuccess(ad::AdAdapter* a) override { note("onLoadSuccess", a); }
    void onLoadDelay(ad::AdAdapter* a) override { note("onLoadDelay", a); }
    void onLoadTimeout(ad::AdAdapter* a) override { note("onLoadTimeout", a); }
    void onLoadFail(ad::AdAdapter* a) override { note("onLoadFail", a); }
    void onAdBidderPreloadFinish() override { calls.push_back("onAdBidderPreloadFinish"); }
    void onIntersitialAdShown(ad::AdAdapter* a) override { note("onIntersitialAdShown", a); }
    void onIntersitialAdShowFailed(const std::string& m) override
    {
        // There is no adapter to name here, so the message takes the place of the key.
        calls.push_back("onIntersitialAdShowFailed " + m);
    }
    void onIntersitialAdClosed(ad::AdAdapter* a) override { note("onIntersitialAdClosed", a); }
    void onIntersitialAdClicked(ad::AdAdapter* a) override { note("onIntersitialAdClicked", a); }
    void onVideoAdShown(ad::AdAdapter* a) override { note("onVideoAdShown", a); }
    void onVideoAdRewardGot(ad::AdAdapter* a) override { note("onVideoAdRewardGot", a); }
    void onVideoAdRewardCanceled(ad::AdAdapter* a) override { note("onVideoAdRewardCanceled", a); }
    void onVideoAdClosed(ad::AdAdapter* a) override { note("onVideoAdClosed", a); }
    void onVideoAdClicked(ad::AdAdapter* a) override { note("onVideoAdClicked", a); }
    void onBannerAdReadyToShow() override { calls.push_back("onBannerAdReadyToShow"); }
    void onBannerAdShown(ad::AdAdapter* a) override { note("onBannerAdShown", a); }
    void onBannerAdShowFailed(const std::string& m) override { calls.push_back("onBannerAdShowFailed " + m); }
    void onBannerAdClicked(ad::AdAdapter* a) override { note("onBannerAdClicked", a); }
};

} // namespace ad_test

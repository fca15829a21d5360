#pragma once

#include <string>

// The game-side listener of the publisher SDK. The SDK keeps the pointer given
// to its init for the life of the process and calls it on the main thread.
// Every operation does nothing unless overridden.
class TamblinDelegate
{
  public:
    virtual ~TamblinDelegate() {}

    // An interstitial event reported by the SDK's Java side, with a text of its own.
    virtual void tamblinInterstitialAdCallback(std::string text) { (void)text; }
    // A full-screen ad (interstitial, rewarded video, house-ad interstitial) is shown.
    virtual void tamblinInterstitialAdOpen() {}
    // That ad was closed.
    virtual void tamblinInterstitialAdClose() {}
    // A banner is ready to be shown.
    virtual void bannerFirstShowCallback() {}
};

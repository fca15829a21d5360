#pragma once

#include "TamblinAd.h"

// An interstitial house-ad placement: a TamblinAd that rotates through its
// ready ads, one per show.
class TamblinInterstitialAd : public TamblinAd
{
  public:
    explicit TamblinInterstitialAd(const std::string& placementId) : TamblinAd(placementId) {}

    // The resource data of the next ready ad from the current show index on,
    // which moves to it; null (the index where the search stopped) when no ad
    // of the list is ready. Each ad is tried at most once.
    json11::Json getValidAdResData();
    int getCurShowAdIndex() const { return _curShowAdIndex; }
    void showAd() { TamblinAd::showAd(_curShowAdIndex); }
    void clickAd() { TamblinAd::clickAd(_curShowAdIndex); }
    // Moves the show index on by one, back to 0 past the last ad.
    void closeAd() override;

  private:
    void advance();

    int _curShowAdIndex = 0;
};

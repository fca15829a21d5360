#pragma once

#include <functional>
#include <string>

#include "ad/AdListeners.h"
#include "ad/AdTimers.h"
#include "base/Ref.h"

namespace ad {

class AdAdapter;

enum AdBidderState
{
    INIT = 1,
    REQUETING_PRICE = 2,
    PRICE_READY = 3,
    AUCTION_WIN = 4,
    AUCTION_LOSS = 5,
    PRELOADING_AD = 6,
    AD_READY = 7,
    PRELOAD_ERROR = 8,
    REQUEST_PRICE_ERROR = 9,
    HANG_UP = 10,
};

// An in-app bidding unit over one adapter: asks the Java layer for a price,
// holds it, is told whether it won or lost the auction, loads its ad after a
// win and passes its adapter's show callbacks on. Every wait is bounded: the
// price by 4 s and the won ad's load by 6 s; a bidder that timed out is
// parked (HANG_UP) for 120 s. Listeners are not owned. Main thread only.
class AdBidder : public fenmo2d::Ref,
                 public AdPreloadListener,
                 public AdIntersitialShowListener,
                 public AdVideoShowListener,
                 public AdBannerShowListener
{
  public:
    static constexpr float kPriceTimeoutSeconds = 4.f;
    static constexpr float kPreloadTimeoutSeconds = 6.f;
    static constexpr float kHangUpSeconds = 120.f;
    static constexpr const char* kPriceTimeoutKey = "AdBidder_priceTimeout";
    static constexpr const char* kPreloadTimeoutKey = "AdBidder_preloadTimeout";
    static constexpr const char* kHangUpKey = "AdBidder_hangUp";
    // The converted Facebook banner price: a bid per this many seconds of refresh, counted per 50.
    static constexpr double kFacebookBannerRefreshSeconds = 120.0;
    static constexpr float kConvertedPerSeconds = 50.f;

    // Retains the adapter (the adapter factory's table holds it too).
    explicit AdBidder(AdAdapter* adapter);
    ~AdBidder() override;
    // Drops the listener pointers to an object that is going away.
    void forgetListener(const void* listener);

    // Asks the price, unless a price is held or used (PRICE_READY to AD_READY) or the bidder is parked.
    void requestPrice(std::function<void()> callback);
    void nativeCallbackOnPriceReady(float price);
    void nativeCallbackOnPriceError(const std::string& message);
    void nativeCallbackOnFacebookGotEncryptCPM(const std::string& text);
    // Only from PRICE_READY.
    void notifyWin(float secondPrice);
    // Only from PRICE_READY and with a price other than 0.
    void notifyLoss(float winningPrice);
    void preloadAd(AdPreloadListener* listener);
    void showAd(AdIntersitialShowListener* listener);
    void showVideo(AdVideoShowListener* listener);
    void showBanner(AdBannerShowListener* listener);
    bool isPreloadingOrReady() const;
    // The price that ranks the bidder in the auction.
    float getConvertedPrice() const;
    // The Facebook types' statistic price, the bid price for every other type.
    float getStatisticPrice() const;
    std::string getStateString() const;

    float getPrice() const { return _price; }
    AdAdapter* getAdapter() const { return _adapter; }
    AdBidderState getState() const { return _state; }
    void setState(AdBidderState state) { _state = state; }
    bool isInLevelOnly() const { return _inLevelOnly; }
    void setInLevelOnly(bool on) { _inLevelOnly = on; }
    void setStatisticPrice(float price) { _statisticPrice = price; }
    const std::string& getFacebookEncryptedCpm() const { return _facebookEncryptedCpm; }

    // The won ad's load.
    void onLoadSuccess(AdAdapter* adapter) override;
    void onLoadFail(AdAdapter* adapter) override;
    // Show results: the bidder can bid again (INIT), and the page controller is told.
    void onIntersitialAdShown(AdAdapter* adapter) override;
    void onIntersitialAdShowFailed(const std::string& message) override;
    void onIntersitialAdClosed(AdAdapter* adapter) override;
    void onIntersitialAdClicked(AdAdapter* adapter) override;
    void onVideoAdShown(AdAdapter* adapter) override;
    void onVideoAdRewardGot(AdAdapter* adapter) override;
    void onVideoAdRewardCanceled(AdAdapter* adapter) override;
    void onVideoAdClosed(AdAdapter* adapter) override;
    void onVideoAdClicked(AdAdapter* adapter) override;
    void onBannerAdShown(AdAdapter* adapter) override;
    void onBannerAdShowFailed(const std::string& message) override;
    void onBannerAdClicked(AdAdapter* adapter) override;

  private:
    const std::string& adId() const;
    void runPriceCallback();
    void endLoad(AdBidderState result);
    void priceTimedOut();
    void loadTimedOut();
    void hangUp();
    void hangUpEnded();

    float _price = 0.f;
    AdAdapter* _adapter = nullptr; // retained
    AdBidderState _state = INIT;
    bool _inLevelOnly = false;
    AdPreloadListener* _preloadListener = nullptr;
    float _statisticPrice = 0.f;
    AdBannerShowListener* _bannerListener = nullptr;
    AdIntersitialShowListener* _interstitialListener = nullptr;
    AdVideoShowListener* _videoListener = nullptr;
    std::function<void()> _priceCallback;
    std::string _facebookEncryptedCpm;
    AdTimers _timers{this};
};

} // namespace ad

/*
 * Takes one bidder through its states: price request, auction result, load of the won ad and show,
 * after which it is back at INIT. Answers come in through the nativeCallback and onLoad methods,
 * and timers end the waits that get none. A timeout tells the waiting caller and moves to HANG_UP;
 * an answer arriving in that state still updates the bidder but does not tell the caller a second
 * time. For loads and shows the bidder registers itself with the adapter and relays the results to
 * the listener it was given.
 */
#include "AdBidder.h"

#include "TamblinClass/Tool/TamblinTool.h"
#include "ad/AdAdapter.h"
#include "ad/AdAdapterBanner.h"
#include "ad/AdCommonUtils.h"
#include "ad/AdLinks.h"
#include "ad/AdPlatformUtils.h"

namespace ad {

AdBidder::AdBidder(AdAdapter* adapter) : _adapter(adapter)
{
    FENMO_SAFE_RETAIN(_adapter);
}

// Each listener base has its own address within the bidder, so each one is forgotten separately.
// This comes before the release, because the adapter can live on in its factory's table and would
// keep pointers to a dead bidder.
AdBidder::~AdBidder()
{
    if (!_adapter) return;
    _adapter->forgetListener(static_cast<AdPreloadListener*>(this));
    _adapter->forgetListener(static_cast<AdIntersitialShowListener*>(this));
    _adapter->forgetListener(static_cast<AdVideoShowListener*>(this));
    _adapter->forgetListener(static_cast<AdBannerShowListener*>(this));
    _adapter->release();
}

// Compares untyped addresses, so the caller must pass the pointer cast to the listener type it
// registered; a pointer to another base of the same object would not match.
void AdBidder::forgetListener(const void* listener)
{
    if (!listener) return;
    if (static_cast<const void*>(_preloadListener) == listener) _preloadListener = nullptr;
    if (static_cast<const void*>(_bannerListener) == listener) _bannerListener = nullptr;
    if (static_cast<const void*>(_interstitialListener) == listener) _interstitialListener = nullptr;
    if (static_cast<const void*>(_videoListener) == listener) _videoListener = nullptr;
}

const std::string& AdBidder::adId() const
{
    static const std::string none;
    return _adapter ? _adapter->getAdId() : none;
}

// A refused request returns without running the callback. REQUETING_PRICE does not refuse: a
// second call during the wait replaces the first callback and queries again.
void AdBidder::requestPrice(std::function<void()> callback)
{
    if (isPreloadingOrReady()) return;
    _priceCallback = std::move(callback);
    // State and timer are set before the query. If the answer came within bidQueryPrice, setting
    // them afterwards would overwrite its result and leave a timeout running.
    _state = REQUETING_PRICE;
    _timers.arm(kPriceTimeoutKey, kPriceTimeoutSeconds, [this] { priceTimedOut(); });
    AdPlatformUtils::bidQueryPrice(adId());
}

void AdBidder::runPriceCallback()
{
    // A copy: the callback may ask for a new price, which replaces it.
    if (std::function<void()> callback = _priceCallback) callback();
}

void AdBidder::nativeCallbackOnPriceReady(float price)
{
    _price = price;
    AdBidderState next = PRICE_READY;
    // The negated test also catches NaN, for which every comparison is false, along with 0 and
    // negative prices.
    if (!(price > 0.f)) {
        _price = 0.f;
        next = REQUEST_PRICE_ERROR;
    } else {
        // With a floor of 2, a bid of 1.5 ends at INIT with price 0, while a bid of 2 stays
        // PRICE_READY. A floor of 0 or less sets no limit.
        const float floor = AdLinks::getBidderDefaultEcpm(adId());
        if (floor > 0.f && price < floor) {
            // Below the floor: dropped as if no bid had come.
            _price = 0.f;
            next = INIT;
        }
    }
    TamblinTool::AdLog("AdBidder[%s]::价格返回 %f -> %s", adId().c_str(), price,
                       next == PRICE_READY ? "PRICE_READY"
                       : next == INIT      ? "INIT"
                                           : "REQUEST_PRICE_ERROR");
    // Has to be read before _state changes. A late price is kept for a later auction, and
    // disarming the hang-up timer stops hangUpEnded from resetting it.
    const bool late = _state == HANG_UP;
    _state = next;
    if (late) {
        // The timeout already ran the callback.
        _timers.disarm(kHangUpKey);
        return;
    }
    _timers.disarm(kPriceTimeoutKey);
    runPriceCallback();
}

// A late error ends the parking early: REQUEST_PRICE_ERROR does not block requestPrice, so the
// bidder may ask again at once.
void AdBidder::nativeCallbackOnPriceError(const std::string&)
{
    const bool late = _state == HANG_UP;
    _state = REQUEST_PRICE_ERROR;
    _price = 0.f;
    if (late) {
        _timers.disarm(kHangUpKey);
        return;
    }
    _timers.disarm(kPriceTimeoutKey);
    runPriceCallback();
}

void AdBidder::nativeCallbackOnFacebookGotEncryptCPM(const std::string& text)
{
    _facebookEncryptedCpm = text;
}

void AdBidder::priceTimedOut()
{
    TamblinTool::AdLog("AdBidder[%s]::请求价格超时", adId().c_str());
    _price = 0.f;
    // Set before the callback runs, so that a requestPrice made from it is refused while the
    // bidder is parked.
    _state = HANG_UP;
    _timers.disarm(kPriceTimeoutKey);
    hangUp();
    runPriceCallback();
}

void AdBidder::hangUp()
{
    _timers.arm(kHangUpKey, kHangUpSeconds, [this] { hangUpEnded(); });
}

// Reached only when no late answer came during the parking, since each late price, error or load
// result disarms this timer.
void AdBidder::hangUpEnded()
{
    _state = INIT;
    _price = 0.f;
    AdPlatformUtils::destructCallback(adId());
    _timers.disarm(kHangUpKey);
}

void AdBidder::notifyWin(float secondPrice)
{
    if (_state != PRICE_READY) return;
    _state = AUCTION_WIN;
    AdPlatformUtils::bidNotifyWin(adId(), secondPrice);
}

void AdBidder::notifyLoss(float winningPrice)
{
    if (winningPrice == 0.f || _state != PRICE_READY) return;
    _state = AUCTION_LOSS;
    AdPlatformUtils::bidNotifyLoss(adId(), winningPrice);
}

// State, timer and listener must be in place before the adapter is asked, as it may answer within
// preload and endLoad uses all three. Without an adapter the timeout is what ends the load.
void AdBidder::preloadAd(AdPreloadListener* listener)
{
    _state = PRELOADING_AD;
    _timers.arm(kPreloadTimeoutKey, kPreloadTimeoutSeconds, [this] { loadTimedOut(); });
    _preloadListener = listener;
    if (_adapter) _adapter->preload(this);
}

// An ad that loads after 8 s finds HANG_UP, set at 6 s when the auction was told. It becomes
// AD_READY and the parking ends, but the listener is not called again.
void AdBidder::endLoad(AdBidderState result)
{
    const bool late = _state == HANG_UP;
    _state = result;
    if (late) {
        _timers.disarm(kHangUpKey);
        return;
    }
    _timers.disarm(kPreloadTimeoutKey);
    if (_preloadListener) _preloadListener->onAdBidderPreloadFinish();
}

void AdBidder::loadTimedOut()
{
    TamblinTool::AdLog("AdBidder[%s]::加载广告超时", adId().c_str());
    _state = HANG_UP;
    _timers.disarm(kPreloadTimeoutKey);
    hangUp();
    if (_preloadListener) _preloadListener->onAdBidderPreloadFinish();
}

void AdBidder::onLoadSuccess(AdAdapter*)
{
    endLoad(AD_READY);
}

void AdBidder::onLoadFail(AdAdapter*)
{
    endLoad(PRELOAD_ERROR);
}

void AdBidder::showAd(AdIntersitialShowListener* listener)
{
    _interstitialListener = listener;
    if (_adapter) _adapter->show(this);
}

void AdBidder::showVideo(AdVideoShowListener* listener)
{
    _videoListener = listener;
    if (_adapter) _adapter->showVideo(this);
}

void AdBidder::showBanner(AdBannerShowListener* listener)
{
    _bannerListener = listener;
    // An adapter of another class makes the cast null; the listener is then stored, but nothing is
    // shown or reported.
    if (auto* banner = dynamic_cast<AdAdapterBanner*>(_adapter)) banner->showBanner(this);
}

bool AdBidder::isPreloadingOrReady() const
{
    switch (_state) {
    case PRICE_READY:
    case AUCTION_WIN:
    case PRELOADING_AD:
    case AD_READY:
    case HANG_UP:
        return true;
    default:
        return false;
    }
}

// Scales a banner bid to a span of 50 seconds. In a level, a bid of 6 with an average time of
// 100.7 s is cut to 100 whole seconds and gives 6 / 100 * 50 = 3. A Facebook banner outside that
// mode gives 6 / 120 * 50 = 2.5. Other bids stay as they are.
float AdBidder::getConvertedPrice() const
{
    const int type = _adapter ? _adapter->getAdType() : AdType_Unknown;
    if (isAdTypeBannerAd(type) && _inLevelOnly) {
        int seconds = static_cast<int>(AdLinks::getLastFiveLevelAverageTime());
        // No level time (or a broken one): one second, so the price stays a number.
        if (seconds <= 0) seconds = 1;
        return _price / static_cast<float>(seconds) * kConvertedPerSeconds;
    }
    if (type == AdType_Banner_Facebook || type == AdType_Banner_Facebook_Bid)
        return static_cast<float>(static_cast<double>(_price) / kFacebookBannerRefreshSeconds *
                                  kConvertedPerSeconds);
    return _price;
}

float AdBidder::getStatisticPrice() const
{
    return _adapter && isAdTypeFacebookAd(_adapter->getAdType()) ? _statisticPrice : _price;
}

std::string AdBidder::getStateString() const
{
    switch (_state) {
    case INIT:
        return "INIT";
    case REQUETING_PRICE:
        return "REQUETING_PRICE";
    case PRICE_READY:
        return "PRICE_READY";
    case AUCTION_WIN:
        return "AUCTION_WIN";
    case AUCTION_LOSS:
        return "AUCTION_LOSS";
    case PRELOADING_AD:
        return "PRELOADING_AD";
    case AD_READY:
        return "AD_READY";
    case PRELOAD_ERROR:
        return "PRELOAD_ERROR";
    case REQUEST_PRICE_ERROR:
        return "REQUEST_PRICE_ERROR";
    case HANG_UP:
        return "HANG_UP";
    }
    return "";
}

void AdBidder::onIntersitialAdShown(AdAdapter* adapter)
{
    // Reset before the listener is told, so that a requestPrice made from its callback is
    // accepted. The other show handlers keep the same order.
    _state = INIT;
    if (_interstitialListener) _interstitialListener->onIntersitialAdShown(adapter);
}

void AdBidder::onIntersitialAdShowFailed(const std::string& message)
{
    _state = INIT;
    if (_interstitialListener) _interstitialListener->onIntersitialAdShowFailed(message);
}

void AdBidder::onIntersitialAdClosed(AdAdapter* adapter)
{
    _state = INIT;
    if (_interstitialListener) _interstitialListener->onIntersitialAdClosed(adapter);
}

void AdBidder::onIntersitialAdClicked(AdAdapter* adapter)
{
    _state = INIT;
    if (_interstitialListener) _interstitialListener->onIntersitialAdClicked(adapter);
}

void AdBidder::onVideoAdShown(AdAdapter* adapter)
{
    _state = INIT;
    if (_videoListener) _videoListener->onVideoAdShown(adapter);
}

void AdBidder::onVideoAdRewardGot(AdAdapter* adapter)
{
    _state = INIT;
    if (_videoListener) _videoListener->onVideoAdRewardGot(adapter);
}

void AdBidder::onVideoAdRewardCanceled(AdAdapter* adapter)
{
    _state = INIT;
    if (_videoListener) _videoListener->onVideoAdRewardCanceled(adapter);
}

void AdBidder::onVideoAdClosed(AdAdapter* adapter)
{
    _state = INIT;
    if (_videoListener) _videoListener->onVideoAdClosed(adapter);
}

void AdBidder::onVideoAdClicked(AdAdapter* adapter)
{
    _state = INIT;
    if (_videoListener) _videoListener->onVideoAdClicked(adapter);
}

void AdBidder::onBannerAdShown(AdAdapter* adapter)
{
    _state = INIT;
    if (_bannerListener) _bannerListener->onBannerAdShown(adapter);
}

void AdBidder::onBannerAdShowFailed(const std::string& message)
{
    _state = INIT;
    if (_bannerListener) _bannerListener->onBannerAdShowFailed(message);
}

void AdBidder::onBannerAdClicked(AdAdapter* adapter)
{
    _state = INIT;
    if (_bannerListener) _bannerListener->onBannerAdClicked(adapter);
}

} // namespace ad

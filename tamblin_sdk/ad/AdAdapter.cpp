/*
 * Turns requests for one ad unit into platform calls, and turns the sdkCallback events that answer
 * them into state changes, hook runs and listener calls. A usual round is create, preload,
 * sdkCallbackOnAdStartLoading, sdkCallbackOnAdLoaded, isReady, show, sdkCallbackOnAdShow and
 * sdkCallbackOnAdClosed. A timer armed by preload ends a request that stays unanswered. The load
 * and readiness checks read _state, _loadedMinute and _lastFailTime, which the callbacks write. A
 * callback that changes _state does so before it runs hooks or listeners, so these see the new
 * state.
 */
#include "AdAdapter.h"

#include <new>
#include <vector>

#include "TamblinClass/Tool/TamblinFile.h"
#include "TamblinClass/Tool/TamblinTool.h"
#include "ad/AdAdapterBanner.h"
#include "ad/AdAdapterTamblin.h"
#include "ad/AdCommonUtils.h"
#include "ad/AdLinks.h"
#include "ad/AdPlatformUtils.h"

namespace ad {

namespace {

int nowSec()
{
    return static_cast<int>(TamblinTool::getInstance()->getCurTimeSec());
}

// Rounds down to whole minutes, so 179 seconds gives 2. isExpired therefore counts minute
// boundaries crossed, not full 60-second spans.
int nowMinute()
{
    return static_cast<int>(TamblinTool::getInstance()->getCurTimeSec() / 60);
}

} // namespace

AdAdapter::AdAdapter() = default;

AdAdapter::~AdAdapter() = default;

AdAdapter* AdAdapter::create(AdType type, const std::string& adKey, const std::string& adId,
                             const std::string& platformKey)
{
    AdAdapter* adapter = nullptr;
    switch (type) {
    case AdType_Native_Tamblin:
        adapter = new (std::nothrow) AdAdapterTamblin();
        break;
    case AdType_Banner_Admob:
    case AdType_Banner_Facebook:
    case AdType_Banner_Facebook_Bid:
    case AdType_Banner_Smaato:
    case AdType_Banner_Applovin:
    case AdType_Banner_Pangle:
    case AdType_Banner_Pangle_Bid:
        adapter = new (std::nothrow) AdAdapterBanner();
        break;
    // Interstitial, video, app-open and unknown types share the base class, whose show and
    // showVideo need nothing but the ad key.
    default:
        adapter = new (std::nothrow) AdAdapter();
        break;
    }
    if (!adapter) return nullptr;
    // The pool takes over the creating reference, so a caller that keeps the adapter needs a
    // reference of its own. init runs after construction, so the virtual call reaches a subclass
    // override.
    adapter->autorelease();
    adapter->init(type, adKey, adId, platformKey);
    return adapter;
}

bool AdAdapter::init(AdType type, const std::string& adKey, const std::string& adId,
                     const std::string& platformKey)
{
    _adType = type;
    _adKey = adKey;
    _adId = adId;
    _state = Inited;
    _platformKey = platformKey;
    _lastFailTime = 0;
    // The two calls take key and id in opposite orders. Both are strings, so swapping them would
    // still compile.
    if (type == AdType_Native_Tamblin)
        AdLinks::houseAdInit(adKey, adId);
    else
        AdPlatformUtils::init(_adId, _adKey, type);
    return true;
}

std::string AdAdapter::getStateString()
{
    switch (_state) {
    case Initing:
        return "Initing";
    case Inited:
        return "Inited";
    case Loading:
        return "Loading";
    case LoadingDelayed:
        return "LoadingDelayed";
    case LoadSuccessed:
        return "LoadSuccessed";
    case LoadFailed:
        return "LoadFailed";
    case Showing:
        return "Showing";
    case Expired:
        return "Expired";
    case Closed:
        return "Closed";
    }
    return "";
}

std::string AdAdapter::kindName() const
{
    return getAdshowTypeString(_adType);
}

bool AdAdapter::isEcmpAndCountryReady()
{
    switch (_adType) {
    case AdType_Banner_Smaato:
    case AdType_Interstitial_Pangel:
    case AdType_Video_Pangle:
    case AdType_Banner_Pangle:
        break;
    default:
        return true;
    }
    // A gated type needs both a known country and a price above zero: an eCPM of 0 blocks the
    // load, 0.01 lets it pass.
    const bool ok = AdLinks::isCountryKnown() && AdLinks::getEcpmForAdKey(_adId) > 0.f;
    TamblinTool::AdLog("AdAdapter[%s]::%s isCanLoad:%s", kindName().c_str(), _adKey.c_str(),
                       ok ? "true" : "false");
    return ok;
}

bool AdAdapter::isCanLoad()
{
    const bool ready = isEcmpAndCountryReady();
    if (!isAdTypeFacebookAd(_adType)) return ready;
    // With no failure yet, _lastFailTime is 0 and elapsed is the whole time since 1970, so the
    // check passes. After a failure at second 1000, a call at 1060 is refused and one at 1061 is
    // allowed.
    const int elapsed = nowSec() - _lastFailTime;
    if (elapsed > kFacebookCooldownSeconds) return true;
    TamblinTool::AdLog("Facebook失败冷却未完成：%s [%d --> %d]", _adKey.c_str(), elapsed,
                       kFacebookCooldownSeconds);
    return false;
}

bool AdAdapter::isCanShow()
{
    return true;
}

bool AdAdapter::isReady()
{
    // The state is logged before the expiry check, so the line can show LoadSuccessed although the
    // call then finds the ad expired and returns false.
    TamblinTool::AdLog("AdAdapter[%s]::isReady %s state = %s", kindName().c_str(), _adKey.c_str(),
                       getStateString().c_str());
    return !isExpired() && _state == LoadSuccessed;
}

// Not a pure query: it writes Expired into _state once the load is too old. The minute moves
// forward only in sdkCallbackOnAdLoaded, so an old load keeps giving true until the next one
// succeeds.
bool AdAdapter::isExpired()
{
    if (_loadedMinute == 0) return _state == Expired;
    // A load at 12:00:59 counts as minute 12:00 and expires at 12:20:00, after 19 minutes and 1
    // second.
    if (nowMinute() - _loadedMinute >= kExpiryMinutes) {
        _state = Expired;
        return true;
    }
    return _state == Expired;
}

void AdAdapter::preload()
{
    preload(nullptr);
}

void AdAdapter::preload(AdPreloadListener* listener)
{
    // Null keeps the earlier listener, which is how preload() asks for a new load without losing
    // it. _state stays as it was until sdkCallbackOnAdStartLoading.
    if (listener) _preloadListener = listener;
    _requestTimedOut = false;
    scheduleRequestTimeoutChecker();
    AdPlatformUtils::preload(_adKey);
}

// These five do nothing for a unit that is not a banner; AdAdapterBanner overrides them all.
void AdAdapter::showBanner(AdBannerShowListener*) {}
void AdAdapter::visibleShow() {}
void AdAdapter::visibleHide() {}
void AdAdapter::pauseBanner() {}
void AdAdapter::resumeBanner() {}

void AdAdapter::show()
{
    show(nullptr);
}

void AdAdapter::show(AdIntersitialShowListener* listener)
{
    if (listener) _interstitialListener = listener;
    AdPlatformUtils::show(_adKey);
}

void AdAdapter::showVideo(std::function<void()> onReward, std::function<void()> onClose)
{
    // Both callbacks are stored before the platform call, so an event that arrives during that
    // call already finds the new ones.
    _videoClosedCallback = std::move(onClose);
    _videoRewardCallback = std::move(onReward);
    AdPlatformUtils::showVideo(_adKey);
}

void AdAdapter::showVideo(AdVideoShowListener* listener)
{
    if (listener) _videoListener = listener;
    AdPlatformUtils::showVideo(_adKey);
}

void AdAdapter::nativeAdShow()
{
    AdPlatformUtils::nativeAdShow(_adKey);
}

void AdAdapter::nativeAdClicked()
{
    AdPlatformUtils::nativeAdClicked(_adKey);
}

void AdAdapter::nativeAdClosed()
{
    AdPlatformUtils::nativeAdClosed(_adKey);
}

void AdAdapter::nativeAdChoiceClicked()
{
    AdPlatformUtils::nativeAdChoiceClicked(_adKey);
}

// requestTimeOutCheckCallback calls this with the state already LoadFailed. Being virtual, it
// gives a subclass the place to adjust its own state, as AdAdapterBanner does.
void AdAdapter::nativeAdRequestTimeout()
{
    _state = LoadFailed;
}

// Compares plain addresses, so pass the same listener pointer that was registered. In an object
// with several base classes, the address of another base can differ and would not match.
void AdAdapter::forgetListener(const void* listener)
{
    if (!listener) return;
    if (static_cast<const void*>(_preloadListener) == listener) _preloadListener = nullptr;
    if (static_cast<const void*>(_interstitialListener) == listener) _interstitialListener = nullptr;
    if (static_cast<const void*>(_videoListener) == listener) _videoListener = nullptr;
}

void AdAdapter::scheduleRequestTimeoutChecker()
{
    // The lambda captures a bare this and adds no reference to the adapter.
    _timers.arm(kRequestTimeoutKey, kRequestTimeoutSeconds, [this] { requestTimeOutCheckCallback(); });
}

void AdAdapter::unscheduleRequestTimeoutChecker()
{
    _timers.disarm(kRequestTimeoutKey);
}

void AdAdapter::scheduleRequestDelayChecker()
{
    _timers.arm(kRequestDelayKey, kRequestDelaySeconds, [this] { requestDelayCheckCallback(); });
}

void AdAdapter::unscheduleRequestDelayChecker()
{
    _timers.disarm(kRequestDelayKey);
}

void AdAdapter::runHooks(const std::map<std::string, Hook>& hooks)
{
    // Hooks added or removed while these run count from the next event.
    std::vector<Hook> list;
    for (const auto& entry : hooks) {
        // Calling an empty std::function throws, so empty hooks are left out. The copies also let
        // a hook unregister itself while it runs.
        if (entry.second) list.push_back(entry.second);
    }
    for (const Hook& hook : list)
        hook(this);
}

void AdAdapter::requestTimeOutCheckCallback()
{
    // Kept alive through the listener, which may drop the last outside reference.
    retain();
    TamblinTool::AdLog("AdAdapter[%s]::%s 请求超时", kindName().c_str(), _adKey.c_str());
    _state = LoadFailed;
    _lastFailTime = nowSec();
    _requestTimedOut = true;
    // Disarmed before the hooks and the listener run, so a preload started by one of them keeps
    // its newly armed timeout. The same order lets that preload clear _requestTimedOut for the new
    // request.
    unscheduleRequestTimeoutChecker();
    nativeAdRequestTimeout();
    runHooks(_requestTimeoutHooks);
    if (_preloadListener) _preloadListener->onLoadTimeout(this);
    release();
}

void AdAdapter::requestDelayCheckCallback()
{
    _state = LoadingDelayed;
    runHooks(_requestDelayedHooks);
    if (_preloadListener) _preloadListener->onLoadDelay(this);
}

void AdAdapter::sdkCallbackOnAdStartLoading()
{
    _state = Loading;
    runHooks(_startLoadHooks);
}

// A load that arrives after its timeout still counts: the state leaves LoadFailed and the listener
// gets onLoadSuccess after its earlier onLoadTimeout.
void AdAdapter::sdkCallbackOnAdLoaded()
{
    _state = LoadSuccessed;
    // Set before the listener is called, because isReady inside onLoadSuccess would otherwise
    // judge the new ad by the age of the previous one.
    _loadedMinute = nowMinute();
    _requestTimedOut = false;
    if (_preloadListener) _preloadListener->onLoadSuccess(this);
    unscheduleRequestDelayChecker();
    unscheduleRequestTimeoutChecker();
    runHooks(_loadedHooks);
    AdLinks::logAdLoadSuccessed(_adId);
}

void AdAdapter::sdkCallbackOnAdLoadError(bool flag, const std::string& message)
{
    _state = LoadFailed;
    // The listener already got onLoadTimeout for this request, so a late error is not reported to
    // it again. The fail time, the hooks and the failure log below still apply.
    if (_requestTimedOut)
        TamblinTool::AdLog("AdAdapter[%s]::%s 超时后的加载失败，不再通知", kindName().c_str(),
                           _adKey.c_str());
    else if (_preloadListener)
        _preloadListener->onLoadFail(this);
    _lastFailTime = nowSec();
    TamblinTool::AdLog("AdAdapter[%s]::%s 加载失败: %s", kindName().c_str(), _adKey.c_str(), message.c_str());
    unscheduleRequestDelayChecker();
    unscheduleRequestTimeoutChecker();
    runHooks(_loadFailedHooks);
    AdLinks::logAdLoadFailed(_adId, flag, message);
}

// Ends the wait for the current request and runs the load-failed hooks, but leaves _state and
// _lastFailTime alone and does not call the preload listener.
void AdAdapter::sdkCallbackOnSdkAdContinue()
{
    TamblinTool::AdLog("AdAdapter[%s]::%s onSdkAdContinue", kindName().c_str(), _adKey.c_str());
    unscheduleRequestDelayChecker();
    unscheduleRequestTimeoutChecker();
    runHooks(_loadFailedHooks);
}

// Changes the state alone: isReady turns false, while no hook or listener runs and no Facebook
// cool-down starts.
void AdAdapter::sdkCallbackChangeLoadedState2Failed()
{
    TamblinTool::AdLog("AdAdapter[%s]::%s 已加载的广告变为失败", kindName().c_str(), _adKey.c_str());
    _state = LoadFailed;
}

// Showing is not LoadSuccessed, so from here the base isReady gives false until another load
// succeeds.
void AdAdapter::sdkCallbackOnAdShow()
{
    _state = Showing;
    TamblinTool::AdLog("AdAdapter[%s]::onAdShow %s", kindName().c_str(), _adId.c_str());
    if (_onAdShowHook) _onAdShowHook(this);
    AdLinks::logAdShow(_adId);
    AdLinks::hasDisplayPlacement(_adKey, _adType, AdLinks::adTypeName(_adType));
    if (_interstitialListener) _interstitialListener->onIntersitialAdShown(this);
    if (_videoListener) _videoListener->onVideoAdShown(this);
}

// A click leaves _state as it is. The hook runs first, then the logging, then the listeners.
void AdAdapter::sdkCallbackOnAdClicked()
{
    TamblinTool::AdLog("AdAdapter[%s]::onAdClicked %s", kindName().c_str(), _adId.c_str());
    if (_onAdClickedHook) _onAdClickedHook(this);
    AdLinks::logAdClicked(_adId);
    AdLinks::analyticsAdClicked(_adId);
    AdLinks::sendAdVipUser();
    if (isAdTypeBannerAd(_adType)) TamblinFile::getInstance()->addTotalBannerAdClickNum();
    if (_interstitialListener) _interstitialListener->onIntersitialAdClicked(this);
    if (_videoListener) _videoListener->onVideoAdClicked(this);
}

void AdAdapter::sdkCallbackOnAdClosed()
{
    _state = Closed;
    TamblinTool::AdLog("AdAdapter[%s]::onAdClosed %s", kindName().c_str(), _adId.c_str());
    if (_onAdClosedHook) _onAdClosedHook(this);
    // The callback may replace itself by a new show.
    if (std::function<void()> closed = _videoClosedCallback) closed();
    if (_interstitialListener) _interstitialListener->onIntersitialAdClosed(this);
    if (_videoListener) _videoListener->onVideoAdClosed(this);
    // Comes after the callbacks and listeners, so they have finished their own close handling by
    // the time banners are dealt with.
    AdLinks::bannerShowAfterClose();
    if (_adType == AdType_AppOpen_Admob) AdLinks::setAppOpenAdsShowing(false);
}

// Runs the close hook as well as the reward callback. _videoClosedCallback and onVideoAdClosed are
// left to sdkCallbackOnAdClosed.
void AdAdapter::sdkCallbackOnAdVideoAdRewardGot()
{
    _state = Closed;
    TamblinTool::AdLog("AdAdapter[%s]::onAdVideoAdRewardGot %s", kindName().c_str(), _adKey.c_str());
    if (_onAdClosedHook) _onAdClosedHook(this);
    if (std::function<void()> reward = _videoRewardCallback) reward();
    if (_videoListener) _videoListener->onVideoAdRewardGot(this);
}

} // namespace ad

#pragma once

#include <functional>
#include <map>
#include <string>

#include "ad/AdListeners.h"
#include "ad/AdTimers.h"
#include "ad/AdType.h"
#include "base/Ref.h"

namespace ad {

enum AdAdapterState
{
    Initing = 0,
    Inited = 1,
    Loading = 2,
    LoadingDelayed = 3,
    LoadSuccessed = 4,
    LoadFailed = 5,
    Showing = 6,
    Expired = 7,
    Closed = 8,
};

// The native side of one ad unit of the Java ad layer, named by its ad key:
// its load state, the request timeout, expiry and load cool-down; the Java
// layer's callbacks (AdJniHelper) become state changes and listener calls.
// Listeners are not owned and stay until another one replaces them. Adapters
// are held by AdAdapterFactory for the process. Main thread only.
class AdAdapter : public fenmo2d::Ref
{
  public:
    static constexpr float kRequestTimeoutSeconds = 45.f;
    static constexpr float kRequestDelaySeconds = 10.f;
    // A loaded ad expires this many whole minutes after its load.
    static constexpr int kExpiryMinutes = 20;
    // A Facebook unit may load again only this many seconds (strictly more) after a failure.
    static constexpr int kFacebookCooldownSeconds = 60;
    static constexpr const char* kRequestTimeoutKey = "AdAdapter_requestTimeOutCheck";
    static constexpr const char* kRequestDelayKey = "AdAdapter_requestDelayCheck";

    using Hook = std::function<void(AdAdapter*)>;

    // The adapter class of the type (house ad 206, the banner types, else this
    // one), autoreleased and initialised; null when allocation fails.
    static AdAdapter* create(AdType type, const std::string& adKey, const std::string& adId,
                             const std::string& platformKey);
    // Stores the fields, state Inited; registers the unit with the house-ad
    // controller (206) or the Java ad layer (every other type).
    virtual bool init(AdType type, const std::string& adKey, const std::string& adId,
                      const std::string& platformKey);
    ~AdAdapter() override;

    // The state's name; "" for a value outside the states.
    virtual std::string getStateString();
    // Country and eCPM gates (405, 111, 310, 407) and the Facebook cool-down.
    virtual bool isCanLoad();
    virtual bool isCanShow();
    // Loaded and not expired.
    virtual bool isReady();
    // Moves a load kExpiryMinutes old to Expired.
    virtual bool isExpired();
    virtual void preload();
    // A non-null listener replaces the preload listener; arms the request timeout; asks Java to load.
    virtual void preload(AdPreloadListener* listener);
    virtual void showBanner(AdBannerShowListener* listener);
    virtual void visibleShow();
    virtual void visibleHide();
    virtual void pauseBanner();
    virtual void resumeBanner();
    virtual void show();
    virtual void show(AdIntersitialShowListener* listener);
    // Both callbacks are replaced, also by empty ones.
    virtual void showVideo(std::function<void()> onReward, std::function<void()> onClose);
    virtual void showVideo(AdVideoShowListener* listener);
    virtual void nativeAdShow();
    virtual void nativeAdClicked();
    virtual void nativeAdClosed();
    virtual void nativeAdChoiceClicked();
    virtual void nativeAdRequestTimeout();
    virtual void sdkCallbackOnAdStartLoading();
    virtual void sdkCallbackOnAdLoaded();
    virtual void sdkCallbackOnAdLoadError(bool flag, const std::string& message);
    virtual void sdkCallbackOnSdkAdContinue();
    virtual void sdkCallbackOnAdShow();
    virtual void sdkCallbackOnAdClicked();
    virtual void sdkCallbackOnAdClosed();
    virtual void sdkCallbackOnAdVideoAdRewardGot();
    virtual void sdkCallbackChangeLoadedState2Failed();

    // Single hooks, replaced by each call.
    void registOnAdShow(Hook hook) { _onAdShowHook = std::move(hook); }
    void registOnAdClosed(Hook hook) { _onAdClosedHook = std::move(hook); }
    void registOnAdClicked(Hook hook) { _onAdClickedHook = std::move(hook); }
    // Named hooks, run in name order; a name already present keeps its first hook.
    void registOnAdStartLoad(const std::string& name, Hook hook)
    {
        _startLoadHooks.emplace(name, std::move(hook));
    }
    void registOnAdLoaded(const std::string& name, Hook hook) { _loadedHooks.emplace(name, std::move(hook)); }
    void registOnAdLoadFailed(const std::string& name, Hook hook)
    {
        _loadFailedHooks.emplace(name, std::move(hook));
    }
    void registOnRequestTimeout(const std::string& name, Hook hook)
    {
        _requestTimeoutHooks.emplace(name, std::move(hook));
    }
    void registOnRequestDelayed(const std::string& name, Hook hook)
    {
        _requestDelayedHooks.emplace(name, std::move(hook));
    }
    void unregistOnAdStartLoad(const std::string& name) { _startLoadHooks.erase(name); }
    void unregistOnAdLoaded(const std::string& name) { _loadedHooks.erase(name); }
    void unregistOnAdLoadFailed(const std::string& name) { _loadFailedHooks.erase(name); }
    void unregistOnRequestTimeout(const std::string& name) { _requestTimeoutHooks.erase(name); }
    void unregistOnRequestDelayed(const std::string& name) { _requestDelayedHooks.erase(name); }

    // Drops every listener pointer to an object that is going away (listeners are not owned).
    virtual void forgetListener(const void* listener);

    void scheduleRequestTimeoutChecker();
    void unscheduleRequestTimeoutChecker();
    void scheduleRequestDelayChecker();
    void unscheduleRequestDelayChecker();
    bool isRequestTimeoutArmed() const { return _timers.isArmed(kRequestTimeoutKey); }

    const std::string& getAdKey() const { return _adKey; }
    AdType getAdType() const { return _adType; }
    const std::string& getAdId() const { return _adId; }
    const std::string& getPlatformKey() const { return _platformKey; }
    AdAdapterState getState() const { return _state; }
    AdPreloadListener* getPreloadListener() const { return _preloadListener; }
    int getLoadedMinute() const { return _loadedMinute; }
    int getLastFailTime() const { return _lastFailTime; }

  protected:
    AdAdapter();

    // Country and eCPM readiness of the gated types; true for every other type.
    bool isEcmpAndCountryReady();
    void requestTimeOutCheckCallback();
    void requestDelayCheckCallback();
    // The kind's name for log lines ("banner", "interstitial", "Video").
    std::string kindName() const;

    std::string _adKey;
    AdType _adType = AdType_Unknown;
    std::string _adId;
    std::string _platformKey;
    AdAdapterState _state = Initing;
    AdPreloadListener* _preloadListener = nullptr;
    AdIntersitialShowListener* _interstitialListener = nullptr;
    AdVideoShowListener* _videoListener = nullptr;
    std::function<void()> _videoClosedCallback;
    std::function<void()> _videoRewardCallback;
    int _loadedMinute = 0; // whole minutes since 1970 at the last load; 0 = never
    int _lastFailTime = 0; // seconds since 1970 at the last failure; 0 = none
    // The current request ended by its timeout: a later load error tells the listener nothing more.
    bool _requestTimedOut = false;
    Hook _onAdShowHook;
    Hook _onAdClosedHook;
    Hook _onAdClickedHook;
    std::map<std::string, Hook> _startLoadHooks;
    std::map<std::string, Hook> _loadedHooks;
    std::map<std::string, Hook> _loadFailedHooks;
    std::map<std::string, Hook> _requestTimeoutHooks;
    std::map<std::string, Hook> _requestDelayedHooks;
    AdTimers _timers{this};

  private:
    void runHooks(const std::map<std::string, Hook>& hooks);
};

} // namespace ad

/*
 * Keeps a banner on screen and replaces it over time. A ready ad triggers the first show and
 * starts a repeating timer, whose ticks ask the page for a choice and pass it through
 * _refreshBanner to _showBanner. At level start the controller can enter an in-level mode, which
 * pauses the timer and sets the current banner aside until the mode ends. _currentBanner and
 * _pausedBanner are retained, and canShowNow combines the game's flag, the SDK's flag and the
 * page's check chain.
 */
#include "AdUtilsBanner.h"

#include <new>

#include "TamblinClass/Tool/TamblinDelegate.h"
#include "TamblinClass/Tool/TamblinPlatform.h"
#include "TamblinClass/Tool/TamblinTool.h"
#include "ad/AdAdapter.h"
#include "ad/AdBidder.h"
#include "ad/AdCommonUtils.h"
#include "ad/AdLinks.h"
#include "ad/AdPage.h"
#include "ad/AdTimeCountUtils.h"

namespace ad {

AdUtilsBanner* AdUtilsBanner::create()
{
    AdUtilsBanner* controller = new (std::nothrow) AdUtilsBanner();
    if (controller) controller->autorelease();
    return controller;
}

AdUtilsBanner::AdUtilsBanner()
{
    _registry = AdRegistry::create();
    FENMO_SAFE_RETAIN(_registry);
}

AdUtilsBanner::~AdUtilsBanner()
{
    _timers.disarmAll();
    // The shows pass this as listener to adapters and bidders, so the pointer is withdrawn while
    // the registry still lists them.
    if (_registry) _registry->forgetListener(this);
    FENMO_SAFE_RELEASE_NULL(_currentBanner);
    FENMO_SAFE_RELEASE_NULL(_pausedBanner);
    FENMO_SAFE_RELEASE_NULL(_registry);
}

void AdUtilsBanner::init(const json11::Json& section, int bannerCheckInterval)
{
    _bannerCheckInterval = bannerCheckInterval;
    if (!_registry) return;
    _registry->read(AD_SHOW_TYPE_BANNER, section);
    _registry->startPreloading();
}

AdPage* AdUtilsBanner::page() const
{
    return _registry ? _registry->getPage(kPageName) : nullptr;
}

bool AdUtilsBanner::canShowNow() const
{
    AdPage* p = page();
    return _gameVisible && _sdkVisible && p && p->isCheckChainOK();
}

void AdUtilsBanner::preloadAll()
{
    if (_registry && _registry->getPreloader()) _registry->getPreloader()->preloadAllPool();
}

void AdUtilsBanner::setCurrent(AdAdapter* adapter)
{
    // Retaining first keeps the adapter alive when it is already the current one and this holds
    // its last reference.
    FENMO_SAFE_RETAIN(adapter);
    FENMO_SAFE_RELEASE(_currentBanner);
    _currentBanner = adapter;
}

void AdUtilsBanner::setPaused(AdAdapter* adapter)
{
    FENMO_SAFE_RETAIN(adapter);
    FENMO_SAFE_RELEASE(_pausedBanner);
    _pausedBanner = adapter;
}

fenmo2d::Vector<AdPoolItem*> AdUtilsBanner::getAllPoolMap() const
{
    return _registry ? _registry->getAllPoolMap() : fenmo2d::Vector<AdPoolItem*>();
}

// ---- timer ----

void AdUtilsBanner::setScheduleAutoRefresh(int seconds)
{
    if (!isTimerScheduled()) _scheduleAutoRefresh(seconds);
}

void AdUtilsBanner::resetScheduleAutoRefresh(int seconds)
{
    // While the timer is paused for the in-level mode, the new period is neither applied nor
    // remembered.
    if (isTimerPaused()) return;
    // An unchanged period leaves the running timer alone, so a repeated show does not push the
    // next tick back.
    if (seconds != _refreshPeriod) _scheduleAutoRefresh(seconds);
    _refreshPeriod = seconds;
}

void AdUtilsBanner::_scheduleAutoRefresh(int seconds)
{
    TamblinTool::AdLog("AdUtils[banner]::计时器重置，刷新时间==: %0.2f", double(seconds));
    _timers.disarm(kTimerKey);
    _scheduledSeconds = seconds;
    _timers.armRepeating(kTimerKey, static_cast<float>(seconds), [this](float) { onTimer(); });
}

void AdUtilsBanner::onTimer()
{
    AdPage* p = page();
    if (!p) return;
    TamblinTool::AdLog("AdUtils[banner]::定时器被触发: %0.2f", double(_scheduledSeconds));
    if (!canShowNow()) return;
    // Sent before the choice is made, so a tick with no banner to offer is reported too.
    _sendOnAdShouldShow();
    _refreshBanner(p->getMaxPriceBiddable(true));
}

// ---- shows ----

void AdUtilsBanner::_sendOnAdShouldShow()
{
    if (!canShowNow()) return;
    AdLinks::logAdShouldShowBanner();
    AdLinks::analyticsAdShouldShow(1, kPageName, 0);
}

void AdUtilsBanner::onBannerAdReadyToShow()
{
    if (_firstBannerPending && canShowNow()) {
        _sendOnAdShouldShow();
        const AdBiddable choice = page()->getMaxPriceBiddable(true);
        if (choice.adapter) {
            _showBanner(choice);
            _firstBannerPending = false;
            if (TamblinDelegate* delegate = AdLinks::tamblinDelegate()) delegate->bannerFirstShowCallback();
        } else {
            // The first show stays pending, so the next ready ad tries again.
            TamblinTool::AdLog("AdUtils[banner]::没有Banner可供展示，展示失败");
        }
    }
    // The timer starts even if nothing could be shown. If _showBanner has already scheduled a
    // period, that one is kept.
    setScheduleAutoRefresh(kRefreshSeconds);
}

void AdUtilsBanner::onBannerAdShown(AdAdapter* adapter)
{
    if (!adapter) return;
    TamblinTool::AdLog("AdUtils[banner]::Pool[%s][%s]被展示，开始重新全部加载", adapter->getPlatformKey().c_str(),
                       adapter->getAdId().c_str());
    preloadAll();
}

void AdUtilsBanner::_refreshBanner(const AdBiddable& choice)
{
    TamblinTool::AdLog("AdUtils[banner]::刷新Banner");
    // With no new choice the current banner stays up while the pools reload.
    if (!choice.adapter) {
        TamblinTool::AdLog("AdUtils[banner]::无可更换banner，重新加载");
        preloadAll();
        return;
    }
    // An adapter that is chosen again is shown again without being hidden first.
    if (_currentBanner && _currentBanner != choice.adapter) _hideLastBanner();
    _showBanner(choice);
}

void AdUtilsBanner::_showBanner(const AdBiddable& choice)
{
    if (!choice.adapter) {
        setCurrent(nullptr);
        TamblinTool::AdLog("AdUtils[banner]::无可更换banner");
        return;
    }
    AdAdapter* adapter = choice.adapter;
    // Held for the whole method, so the adapter outlives whatever the show and setCurrent do to
    // other references.
    adapter->retain();
    _registry->countShow(choice);
    if (TamblinPlatform::isNetworkAvailable()) AdLinks::analyticsInternetOkShouldShowAd(kPageName);
    TamblinTool::AdLog("AdUtils[banner]::展示Banner: %s", adapter->getAdId().c_str());
    _firstBannerPending = false;
    if (choice.isBidder && choice.bidder)
        choice.bidder->showBanner(this);
    else
        adapter->showBanner(this);
    resetScheduleAutoRefresh(isAdTypeFacebookAd(adapter->getAdType()) ? kFacebookRefreshSeconds : kRefreshSeconds);
    // Set after the show, so a callback during it still finds the previous banner as current.
    setCurrent(adapter);
    adapter->release();
}

void AdUtilsBanner::_preload(const std::string& poolName)
{
    AdPage* p = page();
    if (p && p->isCheckChainOK() && _registry->getPreloader()) _registry->getPreloader()->preload(poolName);
}

// ---- the in-level mode ----

void AdUtilsBanner::onLevelStartCheckIsShowOnlyInLevelReady()
{
    if (!canShowNow()) return;
    // canShowNow has already checked that page() is not null.
    if (page()->isReadyToShowOnlyPlayWithinLevelAd())
        scheduleChangeToLevel();
    else if (isTimerPaused())
        levelChangeToSchedule();
}

void AdUtilsBanner::scheduleChangeToLevel()
{
    AdTimeCountUtils* times = AdTimeCountUtils::getInstance();
    // The time compared runs from the start of the last in-level banner, and is 9999999 outside
    // the mode.
    if (times->getFacebookShowTime() <= kInLevelMinSeconds) return;
    _sendOnAdShouldShow();
    const AdBiddable choice = page()->getMaxPriceBiddable(false);
    times->setFacebookShowTime(true);
    // Already in the mode: the banner is swapped, and the one set aside earlier stays in
    // _pausedBanner.
    if (isTimerPaused()) {
        _refreshBanner(choice);
        return;
    }
    TamblinTool::AdLog("AdUtils[banner]::暂停计时器");
    // Pausing comes before the show, so the reset inside _showBanner is ignored and the old period
    // survives.
    _timers.pauseAll();
    _pauseBanner();
    _showBanner(choice);
}

void AdUtilsBanner::levelChangeToSchedule()
{
    TamblinTool::AdLog("AdUtils[banner]::恢复计时器");
    // Resumed first, so that _showBanner below can set a new period.
    _timers.resumeAll();
    AdTimeCountUtils::getInstance()->setFacebookShowTime(false);
    // A banner set aside that has not expired comes back as it is, without asking the page for a
    // new choice.
    if (_pausedBanner && !_pausedBanner->isExpired()) {
        _resumeBanner();
        return;
    }
    if (_pausedBanner) {
        TamblinTool::AdLog("AdUtils[banner]::%s已超时，展示失败", _pausedBanner->getAdId().c_str());
        preloadAll();
    }
    setPaused(nullptr);
    _showBanner(page()->getMaxPriceBiddable(true));
}

void AdUtilsBanner::_pauseBanner()
{
    if (!_currentBanner) return;
    TamblinTool::AdLog("AdUtils[banner]::暂停当前banner: %s", _currentBanner->getAdId().c_str());
    _currentBanner->pauseBanner();
    setPaused(_currentBanner);
}

void AdUtilsBanner::_resumeBanner()
{
    if (_currentBanner) _hideLastBanner();
    if (!_pausedBanner) return;
    TamblinTool::AdLog("AdUtils[banner]::恢复banner: %s", _pausedBanner->getAdId().c_str());
    // The local reference keeps the adapter alive while it moves from _pausedBanner to
    // _currentBanner and through resumeBanner.
    AdAdapter* resumed = _pausedBanner;
    resumed->retain();
    setCurrent(resumed);
    setPaused(nullptr);
    resumed->resumeBanner();
    resumed->release();
}

// ---- visibility ----

void AdUtilsBanner::visibleShow()
{
    // The flag is stored before the checks, so a request made without a page still counts later.
    _gameVisible = true;
    if (!page() || !_sdkVisible) return;
    TamblinTool::AdLog("AdUtils[banner]::[out]set banner visible show");
    if (_currentBanner) _currentBanner->visibleShow();
}

void AdUtilsBanner::_setShow()
{
    _sdkVisible = true;
    if (!page() || !_gameVisible) return;
    TamblinTool::AdLog("AdUtils[banner]::[in]set banner visible show");
    if (_currentBanner) _currentBanner->visibleShow();
}

void AdUtilsBanner::visibleHide()
{
    _gameVisible = false;
    if (!page()) return;
    TamblinTool::AdLog("AdUtils[banner]::[out]set banner visible hide");
    _hideLastBanner();
}

void AdUtilsBanner::_setHide()
{
    _sdkVisible = false;
    if (!page()) return;
    TamblinTool::AdLog("AdUtils[banner]::[in]set banner visible hide");
    _hideLastBanner();
}

void AdUtilsBanner::_hideLastBanner()
{
    if (!_currentBanner) return;
    // _currentBanner is kept, so a later visibleShow can bring the same banner back.
    _currentBanner->visibleHide();
    TamblinTool::AdLog("AdUtils[banner]::隐藏当前: %s", _currentBanner->getAdId().c_str());
}

void AdUtilsBanner::setFacebookRefreshWith120Second(bool on)
{
    _facebookRefresh120 = on;
    AdPage* p = page();
    if (!p) return;
    // The flag is inverted: passing true clears the in-level-only mark on the page's "facebook"
    // bidders, and false sets it.
    for (AdBidder* bidder : p->getBidders())
        if (bidder->getAdapter() && bidder->getAdapter()->getPlatformKey() == "facebook")
            bidder->setInLevelOnly(!on);
}

} // namespace ad

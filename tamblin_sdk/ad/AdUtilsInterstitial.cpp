/*
 * Runs one full-screen ad from request to completion. show() takes a page through the refusals,
 * raises the showing flags and hands the page's best ready ad to _showInterstitial(), which passes
 * this object on as the listener. From there the ad's own notices, or the report time-out, drive
 * the rest. Failure, time-out and close all pass through endShow() and then runCloseCallback(), so
 * the flags are down before the game's completion runs and may ask for another show. A stopwatch
 * started by a click and read at the close decides whether that click was a valid one.
 */
#include "AdUtilsInterstitial.h"

#include <new>

#include "TamblinClass/Tool/TamblinDelegate.h"
#include "TamblinClass/Tool/TamblinFile.h"
#include "TamblinClass/Tool/TamblinTool.h"
#include "TamblinClass/Tool/TamblinUserData.h"
#include "ad/AdAdapter.h"
#include "ad/AdBidder.h"
#include "ad/AdConditionGameResume.h"
#include "ad/AdGlobalData.h"
#include "ad/AdLinks.h"
#include "ad/AdPage.h"
#include "ad/AdUtils.h"
#include "ad/AdUtilsBanner.h"

namespace ad {

namespace {

// The per-network click counters: AdMob for its interstitial and app-open types, Facebook for its interstitial.
void addClick(AdType type)
{
    TamblinFile* file = TamblinFile::getInstance();
    file->addTotalInterstitialAdClickNum();
    if (type == AdType_Interstitial_Admob || type == AdType_AppOpen_Admob)
        file->addTotalInterstitialAdClickNum_admob();
    else if (type == AdType_Interstitial_Facebook)
        file->addTotalInterstitialAdClickNum_facebook();
}

// Takes the same split as addClick(), but is called from the close notice, because how long the
// user stayed away is known only then. A type in neither network group raises just the total.
void addValidClick(AdType type)
{
    TamblinFile* file = TamblinFile::getInstance();
    file->addTotalInterstitialAdValidClickNum();
    if (type == AdType_Interstitial_Admob || type == AdType_AppOpen_Admob)
        file->addTotalInterstitialAdValidClickNum_admob();
    else if (type == AdType_Interstitial_Facebook)
        file->addTotalInterstitialAdValidClickNum_facebook();
}

} // namespace

// The result is autoreleased, so an owner has to retain it to keep it. It is null when the
// allocation fails.
AdUtilsInterstitial* AdUtilsInterstitial::create()
{
    AdUtilsInterstitial* controller = new (std::nothrow) AdUtilsInterstitial();
    if (controller) controller->autorelease();
    return controller;
}

AdUtilsInterstitial::AdUtilsInterstitial()
{
    _registry = AdRegistry::create();
    FENMO_SAFE_RETAIN(_registry);
}

AdUtilsInterstitial::~AdUtilsInterstitial()
{
    // The time-out callback captures this as a plain pointer, so timers go first. The registry is
    // told to forget the listener while it is still retained here, since show() and showAd() were
    // handed this object.
    _timers.disarmAll();
    if (_registry) _registry->forgetListener(this);
    FENMO_SAFE_RELEASE_NULL(_currentPage);
    FENMO_SAFE_RELEASE_NULL(_registry);
}

void AdUtilsInterstitial::init(const json11::Json& section)
{
    if (!_registry) return;
    // The read has to come first: it supplies the pools that the preload then walks.
    _registry->read(AD_SHOW_TYPE_INTERSTITIAL, section);
    _registry->startPreloading();
}

AdPage* AdUtilsInterstitial::page(const std::string& name) const
{
    return _registry ? _registry->getPage(name) : nullptr;
}

bool AdUtilsInterstitial::_isAdPageDisabled(const std::string& name) const
{
    // find() instead of operator[] keeps the method const and adds no entry for a page that was
    // merely asked about.
    auto it = _disabledPages.find(name);
    return it != _disabledPages.end() && it->second;
}

// Reads neither showing flag itself, so show() can still refuse a page that was ready here.
bool AdUtilsInterstitial::isReady(const std::string& name)
{
    if (_isAdPageDisabled(name)) {
        TamblinTool::AdLog("AdUtils[interstitial]::AdPage %s is disabled", name.c_str());
        return false;
    }
    AdPage* p = page(name);
    return p && p->isReady();
}

std::string AdUtilsInterstitial::getCurrentShowingPageName() const
{
    return _currentPage ? _currentPage->getName() : "Unknown";
}

fenmo2d::Vector<AdPoolItem*> AdUtilsInterstitial::getAllPoolMap() const
{
    return _registry ? _registry->getAllPoolMap() : fenmo2d::Vector<AdPoolItem*>();
}

void AdUtilsInterstitial::show(const std::string& name, std::function<void()> onClosed)
{
    TamblinTool::AdLog("AdUtils[interstitial]::show");
    // A refused show completes at once; the show already under way keeps its completion.
    if (_isAdPageDisabled(name)) {
        TamblinTool::AdLog("AdUtils[interstitial]::AdPage %s is disabled", name.c_str());
        if (onClosed) onClosed();
        return;
    }
    if (_showing || AdUtils::shared()->getAdShowing()) {
        TamblinTool::AdLog("AdUtils[interstitial]::目前游戏已经有插屏广告在展示");
        if (onClosed) onClosed();
        return;
    }
    // Stored only after the refusals above. Moved further up, it would overwrite the completion of
    // the ad now on screen.
    _onClosed = std::move(onClosed);
    AdPage* p = page(name);
    if (!p || !p->isCheckChainOK()) {
        TamblinTool::AdLog("AdUtils[interstitial]::AdPage:%s条件不满足", name.c_str());
        // Refused after the completion was stored, so it leaves by the failure path, which runs
        // that completion. The page and the flags have not been touched yet.
        onIntersitialAdShowFailed("不满足展示条件");
        return;
    }
    // Raised before the ad is started, because an ad may fail or close within the call. Raised
    // afterwards, the flags would undo what endShow() had just cleared and block later shows.
    _showing = true;
    AdUtils::shared()->setAdShowing(true);
    // Retain before release: when the same page is shown twice in a row, p and _currentPage are
    // one object, and releasing first could destroy it.
    p->retain();
    FENMO_SAFE_RELEASE(_currentPage);
    _currentPage = p;
    AdLinks::shouldDisplayPlacement(name);
    AdLinks::logAdShouldShowInterstitial();
    AdLinks::analyticsAdShouldShow(2, name, 0);
    _showInterstitial(p->getMaxPriceBiddable(true));
}

void AdUtilsInterstitial::_showInterstitial(const AdBiddable& choice)
{
    if (!choice.adapter) {
        TamblinTool::AdLog("AdUtils[interstitial]::展示插屏：无广告可展示，重新开始加载");
        // With no ad to show, the completion runs first and a load of the pools is started after
        // it, so that a later request may find one.
        onIntersitialAdShowFailed("no ready adapter");
        if (_registry && _registry->getPreloader()) _registry->getPreloader()->preloadAllPool();
        return;
    }
    TamblinTool::AdLog("AdUtils[interstitial]::展示插屏：%s", choice.adapter->getAdId().c_str());
    _registry->countShow(choice);
    // Armed first: an ad may report within the call.
    _timers.arm(kShowReportTimeoutKey, kShowReportTimeoutSeconds, [this] {
        TamblinTool::AdLog("AdUtils[interstitial]::the ad did not report back within %.0f s",
                           double(kShowReportTimeoutSeconds));
        onIntersitialAdShowFailed("show timed out");
    });
    // A bidder's ad goes through the bidder, not its adapter, and returns here, so the app-open
    // step below applies to pool ads.
    if (choice.isBidder && choice.bidder) {
        choice.bidder->showAd(this);
        return;
    }
    if (choice.adapter->getAdType() == AdType_AppOpen_Admob) {
        // The banner is put away before show(), since the ad may come up within that call.
        if (AdUtilsBanner* banner = AdUtils::shared()->getBanner()) banner->_setHide();
    }
    choice.adapter->show(this);
}

// Common end of a show for failure, time-out and close. Disarming here keeps a pending time-out
// from ending the same show a second time.
void AdUtilsInterstitial::endShow()
{
    _timers.disarm(kShowReportTimeoutKey);
    _showing = false;
    AdUtils::shared()->setAdShowing(false);
}

void AdUtilsInterstitial::runCloseCallback()
{
    // Taken first: the callback may start the next show.
    std::function<void()> callback = std::move(_onClosed);
    // A moved-from std::function has no specified content, so it is emptied explicitly. A late
    // close after a time-out then finds nothing to run.
    _onClosed = nullptr;
    if (callback) callback();
}

void AdUtilsInterstitial::onIntersitialAdShowFailed(const std::string& message)
{
    TamblinTool::AdLog("AdUtils[interstitial]::load error: %s", message.c_str());
    endShow();
    runCloseCallback();
}

void AdUtilsInterstitial::onIntersitialAdShown(AdAdapter* adapter)
{
    if (!adapter) return;
    // The time-out covers the wait for the ad to appear, not its length. Left armed, it would end
    // a show at 15 s while the ad is still on screen.
    _timers.disarm(kShowReportTimeoutKey);
    TamblinTool::AdLog("AdUtils[interstitial]::ad shown: %s", adapter->getAdKey().c_str());
    // The ad is on screen (also one that reports after its time-out).
    _showing = true;
    AdUtils::shared()->setAdShowing(true);
    const std::string pageName = getCurrentShowingPageName();
    AdLinks::sendAdPositionShow(pageName);
    // Reset for this ad, so that the close notice does not measure from a click on an earlier one.
    TamblinTool::getInstance()->resetStartTime(kClickStopwatch);
    TamblinFile::getInstance()->addTotalAdShowNum();
    AdLinks::userHasDisplayPlacement(pageName, adapter->getAdType() == AdType_Native_Tamblin, adapter->getAdKey());
    if (TamblinDelegate* delegate = AdLinks::tamblinDelegate()) delegate->tamblinInterstitialAdOpen();
}

void AdUtilsInterstitial::onIntersitialAdClicked(AdAdapter* adapter)
{
    AdLinks::sendAdVipUser();
    addClick(adapter ? adapter->getAdType() : AdType_Unknown);
    TamblinFile* file = TamblinFile::getInstance();
    const int level = TamblinUserData::getInstance()->getCurLevel();
    file->setLevelAdClick(level, file->getLevelAdClick(level) + 1);
    // Validity is decided at the close against kValidClickSeconds: an interval of 5 counts, one of
    // exactly 4 does not.
    TamblinTool::getInstance()->setStartTime(kClickStopwatch);
    AdLinks::clickPlacement(getCurrentShowingPageName());
}

// Accepts a null adapter: the show still ends and its completion runs, and a valid click then goes
// to the total alone.
void AdUtilsInterstitial::onIntersitialAdClosed(AdAdapter* adapter)
{
    const std::string adKey = adapter ? adapter->getAdKey() : std::string();
    TamblinTool::AdLog("AdUtils[interstitial]::ad closed: %s", adKey.c_str());
    endShow();
    runCloseCallback();
    if (adapter)
        TamblinTool::AdLog("AdUtils[interstitial]::Pool[%s][%s]被展示，开始重新全部加载",
                           adapter->getPlatformKey().c_str(), adapter->getAdId().c_str());
    if (_registry && _registry->getPreloader()) _registry->getPreloader()->preloadAllPool();
    AdConditionGameResume::shared()->setHouseAdLayerShowing(false);
    // Tested once per close, so several clicks on one ad give at most one valid click.
    if (TamblinTool::getInstance()->getIntervalTimeForStart(kClickStopwatch) > kValidClickSeconds)
        addValidClick(adapter ? adapter->getAdType() : AdType_Unknown);
    if (TamblinDelegate* delegate = AdLinks::tamblinDelegate()) delegate->tamblinInterstitialAdClose();
    // The last show time is stamped at the close, not at the opening, and a failed show leaves it
    // unchanged.
    AdGlobalData::getInstance()->updateLastInstersitialAdShowTime();
}

} // namespace ad

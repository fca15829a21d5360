/*
 * Runs one rewarded video at a time and keeps two callbacks for it, the reward and the close.
 * showVideo() stores them, checks the page and passes the best ready ad to _showVideo(), which
 * starts it with this object as listener. The ad's notices then decide the outcome: the reward
 * notice pays out, while close, cancel and the report time-out go through endShow(), which runs
 * the close callback. Reward and close are taken separately, so either notice may come first.
 * Click timing uses the stopwatch and the limit of the interstitial controller.
 */
#include "AdUtilsVideo.h"

#include <new>

#include "TamblinClass/Tool/TamblinDelegate.h"
#include "TamblinClass/Tool/TamblinFile.h"
#include "TamblinClass/Tool/TamblinTool.h"
#include "TamblinClass/Tool/TamblinUserData.h"
#include "ad/AdAdapter.h"
#include "ad/AdBidder.h"
#include "ad/AdConditionGameResume.h"
#include "ad/AdLinks.h"
#include "ad/AdPage.h"
#include "ad/AdUtils.h"
#include "ad/AdUtilsInterstitial.h"

namespace ad {

// Autoreleased like the other controllers: an owner has to retain the result, which is null when
// the allocation fails.
AdUtilsVideo* AdUtilsVideo::create()
{
    AdUtilsVideo* controller = new (std::nothrow) AdUtilsVideo();
    if (controller) controller->autorelease();
    return controller;
}

AdUtilsVideo::AdUtilsVideo()
{
    _registry = AdRegistry::create();
    FENMO_SAFE_RETAIN(_registry);
}

AdUtilsVideo::~AdUtilsVideo()
{
    // The pending time-out holds a plain pointer to this object and must be gone before the
    // members are released.
    _timers.disarmAll();
    if (_registry) _registry->forgetListener(this);
    FENMO_SAFE_RELEASE_NULL(_currentPage);
    FENMO_SAFE_RELEASE_NULL(_registry);
}

void AdUtilsVideo::init(const json11::Json& section)
{
    if (!_registry) return;
    // Reading supplies the pools, so it precedes the preload.
    _registry->read(AD_SHOW_TYPE_VIDEO, section);
    _registry->startPreloading();
}

AdPage* AdUtilsVideo::page(const std::string& name) const
{
    return _registry ? _registry->getPage(name) : nullptr;
}

void AdUtilsVideo::preloadAll()
{
    if (_registry && _registry->getPreloader()) _registry->getPreloader()->preloadAllPool();
}

// Not a plain query: a false answer also starts a load of the pools, so asking again later may
// succeed.
bool AdUtilsVideo::hasVideo(const std::string& name)
{
    AdPage* p = page(name);
    const bool ready = p && p->isReady();
    if (!ready) preloadAll();
    return ready;
}

std::string AdUtilsVideo::getCurrentShowingPageName() const
{
    return _currentPage ? _currentPage->getName() : "Unknown";
}

fenmo2d::Vector<AdPoolItem*> AdUtilsVideo::getAllPoolMap() const
{
    return _registry ? _registry->getAllPoolMap() : fenmo2d::Vector<AdPoolItem*>();
}

void AdUtilsVideo::showVideo(const std::string& name, std::function<void()> onReward,
                             std::function<void()> onClose)
{
    TamblinTool::AdLog("AdUtils[video]::展示奖励视频");
    // Refused: this call's close runs at once; the video on screen keeps its callbacks.
    if (_showing) {
        TamblinTool::AdLog("AdUtils[video]::目前游戏已经有插屏广告在展示");
        if (onClose) onClose();
        return;
    }
    // Both callbacks are replaced together. A reward still held from an earlier video that timed
    // out or closed without paying is dropped at this point.
    _onReward = std::move(onReward);
    _onClose = std::move(onClose);
    AdPage* p = page(name);
    if (!p || !p->isCheckChainOK()) {
        TamblinTool::AdLog("AdUtils[video]::AdPage:%s条件不满足", name.c_str());
        // The null adapter tells the cancel path that no video was started: the reward is dropped
        // and the close callback runs.
        onVideoAdRewardCanceled(nullptr);
        return;
    }
    // Raised before the video starts, because it may report within the call, and endShow() must
    // find the flags up to take them down.
    _showing = true;
    AdUtils::shared()->setAdShowingVideo(true);
    // Retained before the old page is released, as both can be the same page when it is shown
    // again.
    p->retain();
    FENMO_SAFE_RELEASE(_currentPage);
    _currentPage = p;
    AdLinks::shouldDisplayPlacement(name);
    AdLinks::analyticsAdShouldShow(3, name, 0);
    _showVideo(p);
}

void AdUtilsVideo::_showVideo(AdPage* p)
{
    const AdBiddable choice = p->getMaxPriceBiddable(true);
    if (!choice.adapter) {
        TamblinTool::AdLog("AdUtils[video]:%s:展示视频：无广告可展示, 重新开始加载", p->getName().c_str());
        // No video was started, so the reward is given up. The close callback runs before the new
        // load begins.
        endShow(false);
        preloadAll();
        return;
    }
    TamblinTool::AdLog("AdUtils[video]:%s:展示视频：%s", p->getName().c_str(), choice.adapter->getAdKey().c_str());
    _registry->countShow(choice);
    // Armed first: an ad may report within the call.
    _timers.arm(kShowReportTimeoutKey, kShowReportTimeoutSeconds, [this] {
        TamblinTool::AdLog("AdUtils[video]::the video did not report back within %.0f s",
                           double(kShowReportTimeoutSeconds));
        // A video that still comes and runs to its end still rewards.
        endShow(true);
    });
    // A winning bidder shows its own video; otherwise the adapter does. Both report to this
    // object.
    if (choice.isBidder && choice.bidder)
        choice.bidder->showVideo(this);
    else
        choice.adapter->showVideo(this);
}

// Ends the show and runs the close callback at most once. With keepReward the reward stays stored
// for a notice that comes later; without it the reward is lost.
void AdUtilsVideo::endShow(bool keepReward)
{
    _timers.disarm(kShowReportTimeoutKey);
    _showing = false;
    AdUtils::shared()->setAdShowingVideo(false);
    if (!keepReward) _onReward = nullptr;
    // Taken first: the callback may start the next show.
    std::function<void()> callback = std::move(_onClose);
    // Emptied explicitly, since a moved-from std::function has no specified content. A close
    // notice after a time-out then runs nothing twice.
    _onClose = nullptr;
    if (callback) callback();
}

void AdUtilsVideo::onVideoAdShown(AdAdapter* adapter)
{
    if (!adapter) return;
    // The 15 s limit the wait for the video to appear, not its length; a 30 s video must not be
    // timed out halfway.
    _timers.disarm(kShowReportTimeoutKey);
    TamblinTool::AdLog("AdUtils[video]::展示奖励视频:%s", adapter->getAdKey().c_str());
    // The video is on screen (also one that reports after its time-out).
    _showing = true;
    AdUtils::shared()->setAdShowingVideo(true);
    const std::string pageName = getCurrentShowingPageName();
    AdLinks::sendAdPositionShow(pageName);
    TamblinTool::getInstance()->resetStartTime(AdUtilsInterstitial::kClickStopwatch);
    TamblinFile::getInstance()->addTotalAdShowNum();
    AdLinks::userHasDisplayPlacement(pageName, adapter->getAdType() == AdType_Native_Tamblin, adapter->getAdKey());
    if (TamblinDelegate* delegate = AdLinks::tamblinDelegate()) delegate->tamblinInterstitialAdOpen();
}

// Pays the reward but leaves the close callback for the close notice. Usual order: reward here,
// then onVideoAdClosed(). The other order works too, because the close keeps the reward.
void AdUtilsVideo::onVideoAdRewardGot(AdAdapter* adapter)
{
    _timers.disarm(kShowReportTimeoutKey);
    _showing = false;
    AdUtils::shared()->setAdShowingVideo(false);
    std::function<void()> reward = std::move(_onReward);
    // Taken and emptied before the call, so a repeated reward notice pays nothing and the callback
    // may itself ask for another video.
    _onReward = nullptr;
    if (reward) reward();
    // Without an adapter the reward has already been paid; just the log line and the new load are
    // skipped.
    if (!adapter) return;
    TamblinTool::AdLog("AdUtils[video]::Pool[%s][%s]展示完毕获得奖励，开始重新全部加载",
                       adapter->getPlatformKey().c_str(), adapter->getAdId().c_str());
    preloadAll();
}

void AdUtilsVideo::onVideoAdClosed(AdAdapter* adapter)
{
    // Closing does not mean the reward is forfeited: its notice may still follow, so it is kept.
    endShow(true);
    AdConditionGameResume::shared()->setHouseAdLayerShowing(false);
    // A click counts as valid from an interval above the limit of 4. Here it raises the overall
    // total alone, with no split by network.
    if (TamblinTool::getInstance()->getIntervalTimeForStart(AdUtilsInterstitial::kClickStopwatch) >
        AdUtilsInterstitial::kValidClickSeconds)
        TamblinFile::getInstance()->addTotalInterstitialAdValidClickNum();
    if (TamblinDelegate* delegate = AdLinks::tamblinDelegate()) delegate->tamblinInterstitialAdClose();
    if (!adapter) return;
    TamblinTool::AdLog("AdUtils[video]::Pool[%s][%s]展示完毕，开始重新全部加载", adapter->getPlatformKey().c_str(),
                       adapter->getAdId().c_str());
    preloadAll();
}

void AdUtilsVideo::onVideoAdRewardCanceled(AdAdapter* adapter)
{
    // An adapter means the notice came from a real ad, whose reward is kept; null comes from the
    // failed page check in showVideo() and drops it.
    endShow(adapter != nullptr);
    TamblinTool::AdLog("AdUtils[video]::奖励视频被取消%s", adapter ? adapter->getAdKey().c_str() : "");
}

void AdUtilsVideo::onVideoAdClicked(AdAdapter* adapter)
{
    AdLinks::sendAdVipUser();
    if (adapter) TamblinTool::AdLog("AdUtils[video]::奖励视频被点击:%s", adapter->getAdKey().c_str());
    TamblinFile* file = TamblinFile::getInstance();
    const int level = TamblinUserData::getInstance()->getCurLevel();
    // Read, add one, write back: a level at 2 goes to 3. Interstitial clicks raise the same count
    // per level.
    file->setLevelAdClick(level, file->getLevelAdClick(level) + 1);
    TamblinTool::getInstance()->setStartTime(AdUtilsInterstitial::kClickStopwatch);
    AdLinks::clickPlacement(getCurrentShowingPageName());
}

} // namespace ad

/*
 * Drives a load strategy one unit at a time, with the walker itself as the listener for each load.
 * A result passes through counts, steps the strategy and re-enters _preloadCurrentAd, which either
 * asks for the next unit or arms the timer that leads to _finish. Results can arrive inside the
 * preload call or later, and two flags turn the nested ones into loop turns instead of recursion.
 * The walk counts as running until _finish, so a new start during the final delay is refused.
 */
#include "AdPoolPreloader.h"

#include <new>
#include <string>

#include "TamblinClass/Tool/TamblinTool.h"
#include "ad/AdAdapter.h"
#include "ad/AdAdapterFactory.h"
#include "ad/AdCommonUtils.h"
#include "ad/PreloadStrategy.h"

namespace ad {

AdPoolPreloader* AdPoolPreloader::create(PreloadStrategy* strategy)
{
    AdPoolPreloader* preloader = new (std::nothrow) AdPoolPreloader();
    if (!preloader) return nullptr;
    preloader->init(strategy);
    preloader->autorelease();
    return preloader;
}

AdPoolPreloader::~AdPoolPreloader()
{
    // A unit still loading must not report to a gone walker.
    AdAdapterFactory* factory = AdAdapterFactory::existingInstance();
    if (_strategy && factory) {
        for (const auto& [name, item] : _strategy->getItems()) {
            if (AdAdapter* adapter = factory->getAdapter(item.adKey))
                adapter->forgetListener(static_cast<AdPreloadListener*>(this));
        }
    }
    FENMO_SAFE_RELEASE(_strategy);
}

bool AdPoolPreloader::init(PreloadStrategy* strategy)
{
    _onFinished = nullptr;
    _onEachLoaded = nullptr;
    _running = false;
    FENMO_SAFE_RETAIN(strategy);
    FENMO_SAFE_RELEASE(_strategy);
    _strategy = strategy;
    return true;
}

void AdPoolPreloader::start(Finished onFinished, std::function<void()> onEachLoaded)
{
    _onEachLoaded = std::move(onEachLoaded);
    if (_running) {
        TamblinTool::AdLog("AdPoolPreloader::上次请求尚未结束，不可执行");
        return;
    }
    // Set before the first step, because counts rejects every result while this is false,
    // including one that arrives within that step.
    _running = true;
    _onFinished = std::move(onFinished);
    _loadedAdapters.clear();
    // With no strategy the step below goes straight to the finish timer, so onFinished is still
    // called, with an empty list.
    if (_strategy) _strategy->start();
    _preloadCurrentAd();
}

// Matching on the current key also drops a second answer for a unit once the strategy has moved to
// a different one.
bool AdPoolPreloader::counts(AdAdapter* adapter, const char* what) const
{
    if (_running && _strategy && _strategy->isRunning() && adapter &&
        adapter->getAdKey() == _strategy->getCurrentAdKey())
        return true;
    TamblinTool::AdLog("AdPoolPreloader::%s %s 不属于当前请求，忽略", what,
                       adapter ? adapter->getAdKey().c_str() : "");
    return false;
}

// Example: unit A is ready and unit B must load. A's onLoadSuccess steps the strategy and calls
// back in here, which just sets _stepAgain; the loop then turns to B, whose preload returns
// without an answer, and the loop ends. B's later result finds _stepping false and opens a new
// loop.
void AdPoolPreloader::_preloadCurrentAd()
{
    if (_stepping) {
        // A result that came within the loop below: it takes the next step.
        _stepAgain = true;
        return;
    }
    _stepping = true;
    // Kept alive while a listener call may drop the last outside reference.
    retain();
    do {
        // Cleared at the top of each turn, so that a flag seen at the bottom was raised by this
        // turn's unit.
        _stepAgain = false;
        if (!_strategy || !_strategy->isRunning()) {
            TamblinTool::AdLog("AdPoolPreloader::本次请求全部结束");
            const std::string key =
                "on_pool_preload_finished_" + std::to_string(AdCommonUtils::millisecondNow());
            _timers.arm(key, kFinishDelaySeconds, [this] { _finish(); });
            break;
        }
        const std::string adKey = _strategy->getCurrentAdKey();
        AdAdapter* adapter = AdAdapterFactory::getInstance()->getAdapter(adKey);
        if (!adapter) {
            // Every item has an adapter made from the same strategy; one that has none fails.
            TamblinTool::AdLog("AdPoolPreloader::%s 没有适配器", adKey.c_str());
            _strategy->onAdPreloadFailed(adKey);
            _stepAgain = true;
        } else if (!adapter->isCanLoad()) {
            onLoadFail(adapter);
        } else if (adapter->isReady()) {
            TamblinTool::AdLog("AdPoolPreloader::%s 已经加载", adKey.c_str());
            onLoadSuccess(adapter);
        } else {
            TamblinTool::AdLog("AdPoolPreloader::%s 开始加载", adKey.c_str());
            adapter->preload(this);
        }
    } while (_stepAgain);
    _stepping = false;
    // Comes last because it may destroy the walker; no member may be touched after it.
    release();
}

void AdPoolPreloader::_finish()
{
    // Cleared before the callback, so that the callback can start a new walk and sees this one as
    // no longer running.
    _running = false;
    if (_onFinished) {
        // A copy: the callback may start the next walk, which replaces it.
        Finished finished = _onFinished;
        // Copied for the same reason: start clears _loadedAdapters, which would empty the list
        // while the callback reads it.
        fenmo2d::Vector<AdAdapter*> loaded = _loadedAdapters;
        finished(loaded);
    }
}

void AdPoolPreloader::onLoadSuccess(AdAdapter* adapter)
{
    if (!counts(adapter, "onLoadSuccess")) return;
    TamblinTool::AdLog("AdPoolPreloader::onLoadSuccess %s", adapter->getAdKey().c_str());
    if (_onEachLoaded) _onEachLoaded();
    _loadedAdapters.pushBack(adapter);
    _strategy->onAdPreloadSuccess(adapter->getAdId());
    _preloadCurrentAd();
}

// A delay does not step the walk; the unit stays current until it succeeds, fails or times out.
void AdPoolPreloader::onLoadDelay(AdAdapter* adapter)
{
    TamblinTool::AdLog("AdPoolPreloader::onLoadDelay %s", adapter ? adapter->getAdKey().c_str() : "");
}

void AdPoolPreloader::onLoadTimeout(AdAdapter* adapter)
{
    TamblinTool::AdLog("AdPoolPreloader::onLoadTimeout %s", adapter ? adapter->getAdKey().c_str() : "");
    // A timeout steps the strategy as a failure does, and counts is applied there.
    onLoadFail(adapter);
}

void AdPoolPreloader::onLoadFail(AdAdapter* adapter)
{
    if (!counts(adapter, "onLoadFail")) return;
    TamblinTool::AdLog("AdPoolPreloader::onLoadFail %s", adapter->getAdKey().c_str());
    _strategy->onAdPreloadFailed(adapter->getAdId());
    _preloadCurrentAd();
}

} // namespace ad

/*
 * Runs a kind's cycle from pool walks through bidder prices to the auction. Each walk that ends
 * calls _requestPriceAll, which goes on only when no other pool is still walking, and each price
 * answer calls _priceAnswered, which goes on only when no bidder is still being asked. The two
 * gates share no counter: they read the current state of the walkers and bidders each time.
 */
#include "AdPreloader.h"

#include <new>

#include "TamblinClass/Tool/TamblinPlatform.h"
#include "TamblinClass/Tool/TamblinTool.h"
#include "ad/AdAdapter.h"
#include "ad/AdCommonUtils.h"
#include "ad/AdPoolPreloader.h"

namespace ad {

AdPreloader* AdPreloader::create()
{
    AdPreloader* preloader = new (std::nothrow) AdPreloader();
    if (preloader) preloader->autorelease();
    return preloader;
}

AdPreloader* AdPreloader::init(AdAuction* auction, const AdPoolMap& pools, const AdBidderList& bidders)
{
    _pools = pools;
    _bidders = bidders;
    // Held without a retain, so the auction must outlive its use here.
    _auction = auction;
    return this;
}

std::string AdPreloader::kindName() const
{
    return getAdshowTypeString(_showType);
}

void AdPreloader::firstPreloadAllPool()
{
    _timers.arm(kRetryKey, kFirstPreloadSeconds, [this] { preloadAllPool(); });
}

void AdPreloader::preloadAllPool()
{
    TamblinTool::AdLog("AdPreloader[%s]::全部广告开始请求", kindName().c_str());
    if (TamblinPlatform::isNetworkAvailable()) {
        // With a network the reload runs even if a retry is armed; the armed check matters only
        // offline, where it keeps repeated calls from pushing the retry back.
        _preloadAll();
    } else if (_timers.isArmed(kRetryKey)) {
        TamblinTool::AdLog("AdPreloader[%s]::无网络，已在等待重新加载", kindName().c_str());
    } else {
        TamblinTool::AdLog("AdPreloader[%s]::无网络，等待3分钟尝试重新加载", kindName().c_str());
        // The retry goes to _preloadAll directly and does not test the network again, so it does
        // not re-arm itself.
        _timers.arm(kRetryKey, kOfflineRetrySeconds, [this] { _preloadAll(); });
    }
}

void AdPreloader::_preloadAll()
{
    if (_pools.empty()) {
        _requestPriceAll();
        return;
    }
    for (const std::string& name : _pools.keys())
        _preloadPool(name);
}

void AdPreloader::_preloadPool(const std::string& poolName)
{
    AdPool* pool = _pools.at(poolName);
    if (!pool) return;
    AdPoolPreloader* walker = pool->getPreloader();
    if (!walker) {
        // A pool without a load strategy has nothing to walk and counts as done.
        TamblinTool::AdLog("AdPreloader[%s]::pool[%s]没有加载策略", kindName().c_str(), poolName.c_str());
        return;
    }
    TamblinTool::AdLog("AdPreloader[%s]::pool[%s]开始请求", kindName().c_str(), poolName.c_str());
    walker->start(
        [this, poolName](const fenmo2d::Vector<AdAdapter*>& loaded) {
            for (AdAdapter* adapter : loaded)
                TamblinTool::AdLog("AdPreloader[%s]::pool[%s]成功 %s", kindName().c_str(), poolName.c_str(),
                                   adapter->getAdKey().c_str());
            TamblinTool::AdLog("AdPreloader[%s]::pool[%s]请求全部结束，共成功%d个", kindName().c_str(),
                               poolName.c_str(), static_cast<int>(loaded.size()));
            _requestPriceAll();
        },
        [] {});
}

void AdPreloader::_requestPriceAll()
{
    // With pools A and B walking, A's end returns here because B still runs; B's end passes. This
    // relies on the walker clearing its running flag before it calls back.
    if (!_isAllPoolPreloadFinish()) return;
    if (_bidders.empty() || _isBiddersAllCantRequest()) {
        startAuction();
        return;
    }
    // Answers that come within the loop wait for the whole round to be asked.
    _askingPrices = true;
    for (AdBidder* bidder : _bidders)
        _requestPrice(bidder);
    _askingPrices = false;
    // Covers the round in which every answer came inside the loop, since those calls returned
    // early and no later one would start the auction.
    _priceAnswered();
}

void AdPreloader::_requestPrice(AdBidder* bidder)
{
    // A bidder in this state is not asked, and as it is not in the requesting state it does not
    // hold up the auction either.
    if (bidder->getState() == HANG_UP) return;
    AdAdapter* adapter = bidder->getAdapter();
    TamblinTool::AdLog("AdPreloader[%s]::请求价格 %s", kindName().c_str(),
                       adapter ? adapter->getPlatformKey().c_str() : "");
    bidder->requestPrice([this] { _priceAnswered(); });
}

void AdPreloader::_priceAnswered()
{
    if (_askingPrices || _isMapBiddersHaveOneInState(REQUETING_PRICE)) return;
    startAuction();
}

void AdPreloader::startAuction()
{
    TamblinTool::AdLog("AdPreloader[%s]::加载全部完成，比价就绪", kindName().c_str());
    if (_auction) _auction->doAuction();
}

void AdPreloader::preload(const std::string& poolName)
{
    for (const auto& [name, pool] : _pools) {
        TamblinTool::AdLog("AdPreloader[%s]::[%s]比价失败次数 %d", kindName().c_str(), name.c_str(),
                           pool->getPriceFailureCount());
        // A count of 4 is left alone; a count of 5 is reset to 0 and the pool is walked again,
        // even if it is not the one named by the caller.
        if (pool->getPriceFailureCount() > kMaxPriceFailures) {
            TamblinTool::AdLog("AdPreloader[%s]::[%s]累计5次比价失败，从头开始加载", kindName().c_str(),
                               name.c_str());
            pool->setPriceFailureCount(0);
            _preloadPool(name);
        }
    }
    // If the named pool was just restarted above, its walker is still running and refuses this
    // second start. A name that matches no pool moves on to the prices.
    if (_pools.contains(poolName))
        _preloadPool(poolName);
    else
        _requestPriceAll();
}

// A pool without a walker never holds the gate, and an empty map passes at once.
bool AdPreloader::_isAllPoolPreloadFinish() const
{
    for (const auto& [name, pool] : _pools) {
        if (pool->getPreloader() && pool->getPreloader()->isRunning()) return false;
    }
    return true;
}

bool AdPreloader::_isMapBiddersHaveOneInState(AdBidderState state) const
{
    for (AdBidder* bidder : _bidders) {
        if (bidder->getState() == state) return true;
    }
    return false;
}

bool AdPreloader::_isBiddersAllCantRequest() const
{
    for (AdBidder* bidder : _bidders) {
        if (bidder->isPreloadingOrReady()) return true;
    }
    return false;
}

} // namespace ad

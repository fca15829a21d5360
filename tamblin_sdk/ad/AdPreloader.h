#pragma once

#include <string>

#include "ad/AdAuction.h"
#include "ad/AdBidder.h"
#include "ad/AdTimers.h"
#include "ad/AdType.h"
#include "base/Ref.h"

namespace ad {

// Keeps one ad kind loaded: starts the walks of its pools, waits until every
// pool is done, asks the bidders for prices and runs the kind's auction when
// the prices are in. Without a network it tries again once after 3 minutes;
// a pool that lost more than 4 times in a row starts again from its root.
// Main thread only.
class AdPreloader : public fenmo2d::Ref
{
  public:
    static constexpr const char* kRetryKey = "nerwork_error_repreload_scheduler";
    static constexpr float kFirstPreloadSeconds = 5.f;
    static constexpr float kOfflineRetrySeconds = 180.f;
    // A pool whose price-failure count is above this starts again from its root.
    static constexpr int kMaxPriceFailures = 4;

    AdPreloader() = default;
    static AdPreloader* create();

    // Keeps copies of the pools and bidders (retaining them) and the auction.
    AdPreloader* init(AdAuction* auction, const AdPoolMap& pools, const AdBidderList& bidders);
    void setShowType(AdShowType kind) { _showType = kind; }
    AdShowType getShowType() const { return _showType; }

    // The full reload 5 s from now.
    void firstPreloadAllPool();
    // The full reload now, when there is a network; else one retry 180 s later.
    void preloadAllPool();
    // Restarts the pools that failed more than 4 times, then reloads one pool (or collects the prices).
    void preload(const std::string& poolName);

    bool isRetryPending() const { return _timers.isArmed(kRetryKey); }

  private:
    std::string kindName() const;
    void _preloadAll();
    void _preloadPool(const std::string& poolName);
    void _requestPriceAll();
    void _requestPrice(AdBidder* bidder);
    void _priceAnswered();
    bool _isAllPoolPreloadFinish() const;
    bool _isMapBiddersHaveOneInState(AdBidderState state) const;
    bool _isBiddersAllCantRequest() const;
    void startAuction();

    AdPoolMap _pools;
    AdBidderList _bidders;
    AdAuction* _auction = nullptr; // kept by the page controller
    AdShowType _showType = AD_SHOW_TYPE_UNKNOWN;
    bool _askingPrices = false; // inside the loop that asks every bidder
    AdTimers _timers{this};
};

} // namespace ad

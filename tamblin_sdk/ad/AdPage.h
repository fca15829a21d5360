#pragma once

#include <string>

#include "ad/AdAuction.h"
#include "ad/AdCheckChain.h"
#include "base/Ref.h"

namespace ad {

// One ad page ("Before", "LevelFail", "banner", ...): its show checks, its
// pools and its bidders, and the rule by which it picks the ad to show.
class AdPage : public fenmo2d::Ref
{
  public:
    static AdPage* create();
    ~AdPage() override;

    void init(const std::string& name, AdCheckChain* chain, const AdPoolMap& pools,
              const AdBidderList& bidders);
    const std::string& getName() const { return _name; }
    const AdPoolMap& getPools() const { return _pools; }
    const AdBidderList& getBidders() const { return _bidders; }
    AdCheckChain* getCheckChain() const { return _chain; }

    // The page's checks; false for a page without a chain.
    bool isCheckChainOK();
    // A ready bidder, whatever the pool prices (without in-level bidders when withPools); else,
    // withPools, the best ready pool unit; else the empty choice.
    AdBiddable getMaxPriceBiddable(bool withPools);
    bool isReady();
    // The choice without pools is an in-level bidder's.
    bool isReadyToShowOnlyPlayWithinLevelAd();

  private:
    AdPage() = default;

    std::string _name;
    AdCheckChain* _chain = nullptr; // retained
    AdPoolMap _pools;
    AdBidderList _bidders;
};

} // namespace ad

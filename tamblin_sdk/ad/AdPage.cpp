/*
 * Chooses the ad a page would show by collecting the ready bidders first and turning to the pools
 * when no bidder qualifies, then taking the front of the sorted list. isReady puts the page's
 * checks ahead of that choice, whereas the in-level query does not consult them.
 */
#include "AdPage.h"

#include <new>

#include "ad/AdAdapter.h"
#include "ad/AdBidder.h"

namespace ad {

AdPage* AdPage::create()
{
    AdPage* page = new (std::nothrow) AdPage();
    if (page) page->autorelease();
    return page;
}

AdPage::~AdPage()
{
    FENMO_SAFE_RELEASE(_chain);
}

void AdPage::init(const std::string& name, AdCheckChain* chain, const AdPoolMap& pools,
                  const AdBidderList& bidders)
{
    _name = name;
    _pools = pools;
    _bidders = bidders;
    // Retained before the old chain is released, so calling init again with the chain already held
    // cannot drop its last reference.
    FENMO_SAFE_RETAIN(chain);
    FENMO_SAFE_RELEASE(_chain);
    _chain = chain;
}

bool AdPage::isCheckChainOK()
{
    return _chain && _chain->check();
}

AdBiddable AdPage::getMaxPriceBiddable(bool withPools)
{
    std::vector<AdBiddable> candidates;
    for (AdBidder* bidder : _bidders) {
        if (bidder->getState() != AD_READY || !bidder->getAdapter() || !bidder->getAdapter()->isReady())
            continue;
        // If the one ready bidder is in-level only, withPools falls through to the pools, while
        // the call without pools returns that bidder.
        if (withPools && bidder->isInLevelOnly()) continue;
        candidates.push_back(AdAuction::bidderToBiddable(bidder));
    }
    if (candidates.empty() && withPools) candidates = AdAuction::poolsToBiddables(_pools, true);
    if (candidates.empty()) return AdBiddable();
    AdAuction::sortPrice(candidates);
    return candidates.front();
}

bool AdPage::isReady()
{
    if (!isCheckChainOK()) return false;
    const AdBiddable choice = getMaxPriceBiddable(true);
    return choice.adapter && choice.adapter->isReady();
}

bool AdPage::isReadyToShowOnlyPlayWithinLevelAd()
{
    const AdBiddable choice = getMaxPriceBiddable(false);
    return choice.isBidder && choice.bidder && choice.bidder->isInLevelOnly();
}

} // namespace ad

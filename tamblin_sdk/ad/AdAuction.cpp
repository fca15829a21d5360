/*
 * Compares prices over an entry list that init builds once. A run refreshes the prices, copies the
 * entries that can take part, ranks the copy and takes the first usable one. A pool unit's win
 * ends the run at once, while a bidder's win starts its load and keeps the run open until the
 * bidder calls onAdBidderPreloadFinish. _running spans that wait, so a path that skipped this call
 * would block later runs.
 */
#include "AdAuction.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "TamblinClass/Tool/TamblinTool.h"
#include "ad/AdAdapter.h"
#include "ad/AdAdapterFactory.h"
#include "ad/AdBidder.h"
#include "ad/AdCommonUtils.h"
#include "ad/AdLinks.h"

namespace ad {

float AdBiddable::rankPrice() const
{
    return isBidder && bidder ? bidder->getConvertedPrice() : price;
}

AdAuction* AdAuction::create()
{
    AdAuction* auction = new (std::nothrow) AdAuction();
    if (auction) auction->autorelease();
    return auction;
}

AdAuction::~AdAuction()
{
    // A won bid still loading must not report to a gone auction.
    for (const AdBiddable& entry : _biddables) {
        // The entry pointers are still valid here, as _bidders is destroyed only after the
        // destructor body. The cast picks the address that was registered, since forgetListener
        // compares raw addresses.
        if (entry.bidder) entry.bidder->forgetListener(static_cast<AdPreloadListener*>(this));
    }
}

// Units that are not ready are listed too, because readiness is judged anew in each run. A unit
// that has no adapter yet is left out for good, unless init is called again.
AdAuction* AdAuction::init(AdShowType kind, const AdPoolMap& pools, const AdBidderList& bidders)
{
    _showType = kind;
    _bidders = bidders;
    _biddables = poolsToBiddables(pools, false);
    for (AdBidder* bidder : bidders)
        _biddables.push_back(bidderToBiddable(bidder));
    return this;
}

std::string AdAuction::kindName() const
{
    return getAdshowTypeString(_showType);
}

std::vector<AdBiddable> AdAuction::poolsToBiddables(const AdPoolMap& pools, bool onlyReady)
{
    std::vector<AdBiddable> entries;
    AdAdapterFactory* factory = AdAdapterFactory::getInstance();
    for (const auto& [name, pool] : pools) {
        for (AdPoolItem* item : pool->getItems()) {
            // An item its pool's strategy does not name has no adapter: no entry.
            AdAdapter* adapter = factory->getAdapter(item->getAdKey());
            if (!adapter || (onlyReady && !adapter->isReady())) continue;
            AdBiddable entry;
            entry.price = AdLinks::getEcpmForAdKey(item->getAdKey());
            entry.adapter = adapter;
            entries.push_back(entry);
        }
    }
    return entries;
}

AdBiddable AdAuction::bidderToBiddable(AdBidder* bidder)
{
    AdBiddable entry;
    entry.price = bidder->getPrice();
    entry.adapter = bidder->getAdapter();
    entry.isBidder = true;
    entry.bidder = bidder;
    return entry;
}

// Has to run before the candidates are copied, or the copies would be ranked by old prices. An
// entry with neither bidder nor adapter keeps its price.
void AdAuction::updateBiddablesPrice(std::vector<AdBiddable>& entries)
{
    for (AdBiddable& entry : entries) {
        if (entry.isBidder && entry.bidder)
            entry.price = entry.bidder->getPrice();
        else if (entry.adapter)
            entry.price = AdLinks::getEcpmForAdKey(entry.adapter->getAdId());
    }
}

// std::stable_sort needs a strict weak ordering, which comparisons with NaN would break. Ranks 2,
// NaN, 5, 2 come out as 5, 2, 2, NaN. On a tie a pool unit stays ahead of a bidder, since init
// lists the pools first.
void AdAuction::sortPrice(std::vector<AdBiddable>& entries)
{
    // A price that is not a number ranks last, so that the order stays strict.
    auto rank = [](const AdBiddable& e) {
        const float r = e.rankPrice();
        return std::isnan(r) ? -std::numeric_limits<float>::infinity() : r;
    };
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const AdBiddable& a, const AdBiddable& b) { return rank(a) > rank(b); });
}

std::vector<AdBiddable> AdAuction::getAllBiddableVector() const
{
    std::vector<AdBiddable> entries;
    for (const AdBiddable& entry : _biddables) {
        const bool takesPart = entry.isBidder ? entry.bidder && entry.bidder->getState() == PRICE_READY
                                              : entry.adapter && entry.adapter->isReady();
        if (takesPart) entries.push_back(entry);
    }
    return entries;
}

void AdAuction::doAuction()
{
    if (_running) {
        TamblinTool::AdLog("AdAuction[%s]::正在比价中，不可重复执行", kindName().c_str());
        return;
    }
    _running = true;
    updateBiddablesPrice(_biddables);
    std::vector<AdBiddable> candidates = getAllBiddableVector();
    sortPrice(candidates);
    TamblinTool::AdLog("AdAuction[%s]::开始比价", kindName().c_str());
    if (candidates.empty()) {
        onAdBidderPreloadFinish();
        return;
    }

    // The value candidates.size() means that no winner is found yet; the first index stored ends
    // the loop.
    size_t winner = candidates.size();
    for (size_t i = 0; i < candidates.size() && winner == candidates.size(); ++i) {
        const AdBiddable& entry = candidates[i];
        if (!entry.isBidder) {
            if (entry.adapter && entry.adapter->isReady()) winner = i;
        } else if (entry.bidder && entry.bidder->getState() == PRICE_READY) {
            winner = i;
            const float second = i + 1 < candidates.size() ? candidates[i + 1].price : 0.f;
            // The notice has to precede the load: notifyWin acts only in PRICE_READY, and
            // preloadAd replaces that state with PRELOADING_AD.
            entry.bidder->notifyWin(second);
            // The adapter may answer within this call, so the run can be over before the losers
            // below are told. They are read from the local copy, which stays valid.
            entry.bidder->preloadAd(this);
        }
    }
    if (winner == candidates.size()) {
        onAdBidderPreloadFinish();
        return;
    }

    // The losers hear the price that ranked them below the winner.
    const AdBiddable& won = candidates[winner];
    const float winningRank = won.rankPrice();
    for (size_t i = winner + 1; i < candidates.size(); ++i) {
        AdBidder* bidder = candidates[i].isBidder ? candidates[i].bidder : nullptr;
        if (!bidder || bidder->getState() != PRICE_READY) continue;
        bidder->notifyLoss(winningRank);
        // requestPrice refuses a bidder in PRICE_READY, so the loser goes back to INIT, from where
        // it can bid in a later run.
        bidder->setState(INIT);
    }

    if (won.isBidder) {
        // The run ends when the won bid's load does (at the latest its preload timeout).
        setStatisticPrice(won);
        TamblinTool::AdLog("AdAuction[%s]::竞价胜出 %s %f", kindName().c_str(),
                           won.adapter->getAdKey().c_str(), won.price);
        return;
    }
    TamblinTool::AdLog("AdAuction[%s]::广告池胜出 %s %f", kindName().c_str(), won.adapter->getAdKey().c_str(),
                       won.price);
    onAdBidderPreloadFinish();
}

// Entries of the winner's own type are skipped, which also keeps the winner from being its own
// neighbour. For a Facebook bid converted to 10 and others ranked 14 and 7, the distances are 4
// and 3, so the eCPM of the second is stored. On equal distances the earlier entry stays.
void AdAuction::setStatisticPrice(const AdBiddable& winner)
{
    AdBidder* bidder = winner.bidder;
    const float converted = bidder->getConvertedPrice();
    const int winnerType = winner.adapter ? winner.adapter->getAdType() : AdType_Unknown;
    if (!isAdTypeFacebookAd(winnerType)) {
        bidder->setStatisticPrice(converted);
        return;
    }
    // The eCPM of the nearest other entry, loaded or not, the house ad left out.
    const AdBiddable* nearest = nullptr;
    float distance = 0.f;
    for (const AdBiddable& entry : _biddables) {
        if (!entry.adapter) continue;
        const int type = entry.adapter->getAdType();
        if (type == winnerType || type == AdType_Native_Tamblin) continue;
        const float d = std::fabs(entry.rankPrice() - converted);
        if (!nearest || d < distance) {
            nearest = &entry;
            distance = d;
        }
    }
    // With no other entry the statistic price is the bid itself.
    bidder->setStatisticPrice(nearest ? AdLinks::getEcpmForAdKey(nearest->adapter->getAdId())
                                      : bidder->getPrice());
}

void AdAuction::onAdBidderPreloadFinish()
{
    TamblinTool::AdLog("AdAuction[%s]::比价结束", kindName().c_str());
    // Cleared before the banner controller is told, so that a run requested from within that call
    // is not dropped.
    _running = false;
    if (_showType == AD_SHOW_TYPE_BANNER) AdLinks::bannerReadyToShow();
}

} // namespace ad

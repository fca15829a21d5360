#pragma once

#include <string>
#include <vector>

#include "ad/AdListeners.h"
#include "ad/AdPool.h"
#include "ad/AdType.h"
#include "base/Ref.h"
#include "base/RefMap.h"
#include "base/RefVector.h"

namespace ad {

class AdAdapter;
class AdBidder;

// One auction entry: a loaded pool unit priced by its eCPM, or a bidder with its raw bid.
struct AdBiddable
{
    float price = 0.f;
    AdAdapter* adapter = nullptr;
    bool isBidder = false;
    AdBidder* bidder = nullptr;

    // What ranks the entry: a bidder's converted price, a pool unit's price.
    float rankPrice() const;
};

using AdPoolMap = fenmo2d::Map<std::string, AdPool*>;
using AdBidderList = fenmo2d::Vector<AdBidder*>;

// The auction of one ad kind: ranks the loaded pool units and the bidders
// holding a price, tells the bidders whether they won or lost, and loads a
// winning bid's ad; for banners it then tells the banner controller. One run
// at a time: a second request during a run is dropped. Main thread only.
class AdAuction : public fenmo2d::Ref, public AdPreloadListener
{
  public:
    AdAuction() = default;
    static AdAuction* create();
    ~AdAuction() override;

    // The entries: the pools' units (pool order, then item order), then the bidders in list order.
    AdAuction* init(AdShowType kind, const AdPoolMap& pools, const AdBidderList& bidders);
    void doAuction();
    // Ends a run; for the banner kind the banner controller hears that a banner may show.
    void onAdBidderPreloadFinish() override;
    // The entries that can take part now: bidders holding a price and ready pool units.
    std::vector<AdBiddable> getAllBiddableVector() const;
    bool isRunning() const { return _running; }
    const std::vector<AdBiddable>& getBiddables() const { return _biddables; }

    // Every unit of the pools with an adapter (only the ready ones with onlyReady), priced by its eCPM.
    static std::vector<AdBiddable> poolsToBiddables(const AdPoolMap& pools, bool onlyReady);
    static AdBiddable bidderToBiddable(AdBidder* bidder);
    static void updateBiddablesPrice(std::vector<AdBiddable>& entries);
    // Highest rank price first; equal ones keep their order.
    static void sortPrice(std::vector<AdBiddable>& entries);

  private:
    std::string kindName() const;
    void setStatisticPrice(const AdBiddable& winner);

    bool _running = false;
    AdShowType _showType = AD_SHOW_TYPE_UNKNOWN;
    std::vector<AdBiddable> _biddables;
    AdBidderList _bidders; // keeps the bidder entries' bidders alive
};

} // namespace ad

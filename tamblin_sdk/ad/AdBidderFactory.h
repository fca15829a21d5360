#pragma once

#include <string>

#include "ad/AdBidder.h"
#include "ad/AdType.h"
#include "base/Ref.h"
#include "base/RefMap.h"

namespace ad {

// Creates the bidders of the configuration's "bidders" object and holds every
// bidder of the process by ad key, so that the Java layer's price callbacks
// reach it. Main thread only.
class AdBidderFactory : public fenmo2d::Ref
{
  public:
    static AdBidderFactory* getInstance();
    // Tests only: drops the factory and every bidder, as a restart would.
    static void destroyInstance();

    // The type of a bidding network's unit of that kind; 999 for any other key or kind.
    static AdType adTypeForPlatform(AdShowType kind, const std::string& platformKey);

    AdBidder* getBidder(const std::string& adKey) const;
    // The bidder registered under adKey, else a new one over the adapter of the key (its ad id is the key).
    AdBidder* getOrCreateAdapter(AdShowType kind, const std::string& platformKey, const std::string& adKey);
    size_t size() const { return _bidders.size(); }

  private:
    AdBidderFactory() = default;

    fenmo2d::Map<std::string, AdBidder*> _bidders;
};

} // namespace ad

#pragma once

#include <string>

#include "ad/AdType.h"

namespace ad {

// The record of one configured ad unit, for the ad statistics.
struct AdIdInfo
{
    std::string adKey;
    AdShowType showType = AD_SHOW_TYPE_UNKNOWN;
    AdType adType = AdType_Unknown;
    std::string platform; // the pool that lists the unit, or the bidder network
    int priority = 0;     // the unit's number in its pool; 0 for bidders
};

} // namespace ad

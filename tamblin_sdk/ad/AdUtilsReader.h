#pragma once

#include <map>
#include <string>

#include "ad/AdAuction.h"
#include "ad/AdIdInfo.h"
#include "ad/AdPage.h"
#include "ad/AdType.h"
#include "base/Ref.h"
#include "base/RefMap.h"
#include "base/RefVector.h"
#include "json11.hpp"

namespace ad {

using AdBiddersByPlatform = std::map<std::string, AdBidderList>;
using AdPageMap = fenmo2d::Map<std::string, AdPage*>;

// Turns one section of the server configuration's "ad" object ("banners",
// "interstitials", "videos") into pools, load strategies, bidders and pages,
// in that order (strategies attach to pools already read, pages refer to
// pools and bidders already read); a reader over the whole object indexes
// every ad unit. Every member is type-checked: a missing or wrongly typed
// one leaves its part empty with one log line. Main thread only.
class AdUtilsReader : public fenmo2d::Ref
{
  public:
    // A reader of one section.
    static AdUtilsReader* create(AdShowType kind, const json11::Json& section);
    // A reader over the whole "ad" object (kind 999).
    static AdUtilsReader* create(const json11::Json& adObject);

    // "pools": every pool in key order, its units in key order; the item list
    // sorted by priority, highest first, equal ones in reading order.
    void readPoolInfo(fenmo2d::Vector<AdPoolItem*>& itemVector, AdPoolMap& pools);
    // "pools_load_strategy": a pool walker per strategy of an existing pool, and the adapters it names.
    void readStrategyInfo(AdPoolMap& pools);
    // "bidders" (optional): platform -> {ad key: anything}, or platform -> ad key.
    void readBiddersInfo(AdBidderList& bidders, AdBiddersByPlatform& biddersByPlatform);
    // "pages": each page's checks from "ctrl" and its pools and bidders from "pools".
    void readPageInfo(const AdPoolMap& pools, const AdBiddersByPlatform& biddersByPlatform, AdPageMap& pages);
    // Whole-object reader: every unit of the interstitial, banner and video sections, in that
    // order; the first section that names a key wins.
    void readMapAdIdAdIdInfo(std::map<std::string, AdIdInfo>& index);

    // 0 "banners", 1 "interstitials", 2 "videos", any other kind "".
    static std::string getAdTypeKeyString(int kind);

    AdShowType getKind() const { return _kind; }

  private:
    AdUtilsReader() = default;
    // The member as an object; null (logged) when it is missing or not an object.
    const json11::Json* objectMember(const char* name, bool required) const;
    void indexSection(AdShowType kind, const json11::Json& section,
                      std::map<std::string, AdIdInfo>& index) const;

    AdShowType _kind = AD_SHOW_TYPE_UNKNOWN;
    json11::Json _json;
};

} // namespace ad

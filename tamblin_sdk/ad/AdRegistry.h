#pragma once

#include <string>

#include "ad/AdAuction.h"
#include "ad/AdPreloader.h"
#include "ad/AdUtilsReader.h"
#include "base/Ref.h"
#include "json11.hpp"

namespace ad {

// What a show controller holds after reading its section of the "ad" object:
// the pool items by priority, the pools, the bidders in reading order and by
// platform, the pages, and the kind's auction and preloader, read in the
// order the reader needs. Main thread only.
class AdRegistry : public fenmo2d::Ref
{
  public:
    static AdRegistry* create();
    ~AdRegistry() override;

    // The kind's section of the server configuration's "ad" object (the
    // stored copy, else the packaged "ad.json"); null (logged) when absent.
    static json11::Json sectionFromServerConfig(AdShowType kind);

    // Lets go of everything read before, then reads the section and makes the auction and preloader.
    void read(AdShowType kind, const json11::Json& section);
    // The first full reload of the kind's pools, 5 s from now.
    void startPreloading();
    // An ad of the kind is shown: every pool counts one more show from elsewhere, except the
    // pool of a pool unit's platform, which starts again from 0.
    void countShow(const AdBiddable& choice);
    // Drops every pointer the kind's adapters and bidders hold to a listener going away.
    void forgetListener(const void* listener) const;

    AdShowType getKind() const { return _kind; }
    const fenmo2d::Vector<AdPoolItem*>& getAllPoolMap() const { return _items; }
    const AdPoolMap& getPools() const { return _pools; }
    const AdBidderList& getBidders() const { return _bidders; }
    const AdBiddersByPlatform& getBiddersByPlatform() const { return _biddersByPlatform; }
    const AdPageMap& getPages() const { return _pages; }
    // The page of the name, or null.
    AdPage* getPage(const std::string& name) const { return _pages.at(name); }
    AdAuction* getAuction() const { return _auction; }
    AdPreloader* getPreloader() const { return _preloader; }

  private:
    AdRegistry() = default;
    void clear();

    AdShowType _kind = AD_SHOW_TYPE_UNKNOWN;
    fenmo2d::Vector<AdPoolItem*> _items;
    AdPoolMap _pools;
    AdBidderList _bidders;
    AdBiddersByPlatform _biddersByPlatform;
    AdPageMap _pages;
    AdAuction* _auction = nullptr;     // retained
    AdPreloader* _preloader = nullptr; // retained
};

} // namespace ad

/*
 * Turns a network key and an ad kind into an ad type, and keeps one bidder per ad key in a table
 * shared by the process. A missing bidder is built over an adapter from AdAdapterFactory and
 * stored, so that later lookups by key find the same object.
 */
#include "AdBidderFactory.h"

#include <new>

#include "ad/AdAdapterFactory.h"

namespace ad {

namespace {

AdBidderFactory* s_instance = nullptr;

} // namespace

AdBidderFactory* AdBidderFactory::getInstance()
{
    if (!s_instance) s_instance = new (std::nothrow) AdBidderFactory();
    return s_instance;
}

void AdBidderFactory::destroyInstance()
{
    FENMO_SAFE_RELEASE(s_instance);
    s_instance = nullptr;
}

AdType AdBidderFactory::adTypeForPlatform(AdShowType kind, const std::string& platformKey)
{
    struct Types
    {
        const char* key;
        AdType banner;
        AdType interstitial;
        AdType video;
    };
    // Rows list banner, interstitial and video in that order. Keys must match exactly, case
    // included; "criteo" with the video kind gives AdType_Unknown, as an unlisted key does.
    static constexpr Types kTypes[] = {
        {"criteo", AdType_Banner_Criteo_Bid, AdType_Interstitial_Criteo_Bid, AdType_Unknown},
        {"facebook", AdType_Banner_Facebook_Bid, AdType_Interstitial_Facebook_Bid, AdType_Video_Facebook_Bid},
        {"pangle", AdType_Banner_Pangle_Bid, AdType_Interstitial_Pangel_Bid, AdType_Video_Pangle_Bid},
    };
    for (const Types& t : kTypes) {
        if (platformKey != t.key) continue;
        switch (kind) {
        case AD_SHOW_TYPE_BANNER:
            return t.banner;
        case AD_SHOW_TYPE_INTERSTITIAL:
            return t.interstitial;
        case AD_SHOW_TYPE_VIDEO:
            return t.video;
        default:
            return AdType_Unknown;
        }
    }
    return AdType_Unknown;
}

AdBidder* AdBidderFactory::getBidder(const std::string& adKey) const
{
    return _bidders.at(adKey);
}

AdBidder* AdBidderFactory::getOrCreateAdapter(AdShowType kind, const std::string& platformKey,
                                              const std::string& adKey)
{
    // The ad key alone decides: a registered bidder is returned even if the kind or platform key
    // differs from the first call.
    if (AdBidder* existing = _bidders.at(adKey)) return existing;
    AdAdapter* adapter = AdAdapterFactory::getInstance()->getOrCreateAdapter(
        adTypeForPlatform(kind, platformKey), adKey, adKey, platformKey);
    if (!adapter) return nullptr;
    AdBidder* bidder = new (std::nothrow) AdBidder(adapter);
    if (!bidder) return nullptr;
    bidder->autorelease();
    _bidders.insert(adKey, bidder);
    return bidder;
}

} // namespace ad

/*
 * Keeps one adapter for each ad key in a process-wide map and picks its ad type from a table of
 * networks. Adapters come in singly through getOrCreateAdapter or in bulk from a strategy, and
 * both paths look the key up before creating anything.
 */
#include "AdAdapterFactory.h"

#include <new>

#include "ad/PreloadStrategy.h"

namespace ad {

namespace {

AdAdapterFactory* s_instance = nullptr;

struct PlatformTypes
{
    const char* key;
    AdType banner;
    AdType interstitial;
    AdType video;
};

// The columns follow the field order of PlatformTypes: banner, interstitial, video. AdType_Unknown
// marks a kind that has no type for that network.
constexpr PlatformTypes kPlatformTypes[] = {
    {"tamblin", AdType_Native_Tamblin, AdType_Native_Tamblin, AdType_Native_Tamblin},
    {"facebook", AdType_Banner_Facebook, AdType_Interstitial_Facebook, AdType_Video_Facebook},
    {"admob", AdType_Banner_Admob, AdType_Interstitial_Admob, AdType_Video_Admob},
    {"admob_open", AdType_Unknown, AdType_AppOpen_Admob, AdType_Unknown},
    {"unity", AdType_Unknown, AdType_Interstitial_Unity, AdType_Video_Unity},
    {"ironsource", AdType_Unknown, AdType_Interstitial_IronSource, AdType_Video_IronSource},
    {"vungle", AdType_Unknown, AdType_Interstitial_Vungle, AdType_Unknown},
    {"smaato", AdType_Banner_Smaato, AdType_Unknown, AdType_Unknown},
    {"applovin", AdType_Banner_Applovin, AdType_Unknown, AdType_Unknown},
    {"pangle", AdType_Banner_Pangle, AdType_Interstitial_Pangel, AdType_Video_Pangle},
};

} // namespace

AdAdapterFactory* AdAdapterFactory::getInstance()
{
    if (!s_instance) s_instance = new (std::nothrow) AdAdapterFactory();
    return s_instance;
}

AdAdapterFactory* AdAdapterFactory::existingInstance()
{
    return s_instance;
}

void AdAdapterFactory::destroyInstance()
{
    FENMO_SAFE_RELEASE(s_instance);
    s_instance = nullptr;
}

AdType AdAdapterFactory::adTypeForPlatform(AdShowType kind, const std::string& platformKey)
{
    for (const PlatformTypes& p : kPlatformTypes) {
        // The match is exact and case-sensitive. "vungle" with the interstitial kind gives
        // AdType_Interstitial_Vungle; with the video kind it gives AdType_Unknown.
        if (platformKey != p.key) continue;
        switch (kind) {
        case AD_SHOW_TYPE_BANNER:
            return p.banner;
        case AD_SHOW_TYPE_INTERSTITIAL:
            return p.interstitial;
        case AD_SHOW_TYPE_VIDEO:
            return p.video;
        default:
            return AdType_Unknown;
        }
    }
    return AdType_Unknown;
}

AdAdapter* AdAdapterFactory::getAdapter(const std::string& adKey) const
{
    return _adapters.at(adKey);
}

AdAdapter* AdAdapterFactory::getOrCreateAdapter(AdType type, const std::string& adKey,
                                                const std::string& adId, const std::string& platformKey)
{
    if (AdAdapter* existing = _adapters.at(adKey)) return existing;
    AdAdapter* adapter = AdAdapter::create(type, adKey, adId, platformKey);
    // create returns an autoreleased object, so it is the map entry that keeps the adapter alive
    // for later calls.
    _adapters.insert(adKey, adapter);
    return adapter;
}

void AdAdapterFactory::createAllAdaptersFromStrategy(PreloadStrategy* strategy, AdShowType kind)
{
    if (!strategy) return;
    for (const auto& [name, item] : strategy->getItems()) {
        // Checked before create, because init registers the unit with the ad layer and would do so
        // again for a key already held. If two items share a key, the first in name order supplies
        // the adapter.
        if (_adapters.contains(item.adKey)) continue;
        AdAdapter* adapter =
            AdAdapter::create(adTypeForPlatform(kind, item.platform), item.adKey, item.name, item.platform);
        _adapters.insert(item.adKey, adapter);
    }
}

} // namespace ad

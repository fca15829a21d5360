/*
 * Builds the ad objects of one configuration section from its JSON. Pools come first, then the
 * load strategies that attach to them, then bidders grouped by platform, and last the pages, which
 * look up both by name; the caller passes the same containers from step to step in that order.
 * objectMember() is the common gate of these four steps, so a bad member costs its own part and
 * not the whole section. A reader made over the complete object serves a different job: it fills a
 * flat index from ad key to unit through indexSection().
 */
#include "AdUtilsReader.h"

#include <algorithm>
#include <new>
#include <vector>

#include "ad/AdAdapterFactory.h"
#include "ad/AdBidderFactory.h"
#include "ad/AdCheckChain.h"
#include "ad/AdLinks.h"
#include "ad/AdPoolPreloader.h"
#include "ad/PreloadStrategy.h"
#include "base/Log.h"

namespace ad {

namespace {

// The ad keys of one bidder platform: the member names of an object, or a single key text.
std::vector<std::string> bidderKeys(const json11::Json& value)
{
    // {"k1": 1, "k2": 1} gives k1 and k2, and "k1" gives k1. Other JSON types give an empty list,
    // which indexSection() relies on, as it does not check the type itself.
    std::vector<std::string> keys;
    if (value.is_object()) {
        for (const auto& [key, ignored] : value.object_items())
            keys.push_back(key);
    } else if (value.is_string()) {
        keys.push_back(value.string_value());
    }
    return keys;
}

} // namespace

// A section that is not an object still yields a reader. Its lookups then find nothing, so callers
// need no special case. Null is returned only when the allocation fails.
AdUtilsReader* AdUtilsReader::create(AdShowType kind, const json11::Json& section)
{
    AdUtilsReader* reader = new (std::nothrow) AdUtilsReader();
    if (!reader) return nullptr;
    reader->_kind = kind;
    reader->_json = section;
    if (!section.is_object()) {
        if (kind == AD_SHOW_TYPE_UNKNOWN)
            fenmo2d::log("ad: the \"ad\" object is not an object: it is read as empty");
        else
            fenmo2d::log("ad: section \"%s\" is not an object: it is read as empty",
                         getAdTypeKeyString(kind).c_str());
    }
    reader->autorelease();
    return reader;
}

// The unknown kind marks a reader over the whole object; readMapAdIdAdIdInfo() tests for it.
AdUtilsReader* AdUtilsReader::create(const json11::Json& adObject)
{
    return create(AD_SHOW_TYPE_UNKNOWN, adObject);
}

// These texts are the member names looked up in the configuration as well as the names in the log,
// so changing one changes which section is read.
std::string AdUtilsReader::getAdTypeKeyString(int kind)
{
    switch (kind) {
    case AD_SHOW_TYPE_BANNER:
        return "banners";
    case AD_SHOW_TYPE_INTERSTITIAL:
        return "interstitials";
    case AD_SHOW_TYPE_VIDEO:
        return "videos";
    default:
        return "";
    }
}

// The pointer leads into _json and is valid only while this reader lives. The required flag
// matters just for a missing member: without "bidders" nothing is logged, while "bidders": 5 is
// reported either way.
const json11::Json* AdUtilsReader::objectMember(const char* name, bool required) const
{
    // json11 returns a null value, not an error, for an absent name and for a lookup in a
    // non-object.
    const json11::Json& value = _json[name];
    if (value.is_object()) return &value;
    if (!_json.is_object()) return nullptr; // the section itself was reported
    if (!value.is_null() || required)
        fenmo2d::log("ad: \"%s\" of section \"%s\" is %s: that part is empty", name,
                     getAdTypeKeyString(_kind).c_str(), value.is_null() ? "missing" : "not an object");
    return nullptr;
}

void AdUtilsReader::readPoolInfo(fenmo2d::Vector<AdPoolItem*>& itemVector, AdPoolMap& pools)
{
    std::vector<AdPoolItem*> items;
    if (const json11::Json* members = objectMember("pools", true)) {
        for (const auto& [poolName, units] : members->object_items()) {
            if (!units.is_object()) {
                fenmo2d::log("ad: pool \"%s\" is not an object: left out", poolName.c_str());
                continue;
            }
            AdPool* pool = AdPool::create(poolName);
            for (const auto& [adKey, priority] : units.object_items()) {
                if (!priority.is_number())
                    fenmo2d::log("ad: the priority of \"%s\" in pool \"%s\" is not a number: 0",
                                 adKey.c_str(), poolName.c_str());
                // int_value() drops the fraction and gives 0 for a non-number: 12.7 becomes 12 and
                // "high" becomes 0. The unit is kept in both cases and merely sorts by that value.
                AdPoolItem* item = AdPoolItem::create(adKey, poolName, priority.int_value());
                pool->addItem(item);
                items.push_back(item);
            }
            pools.insert(poolName, pool);
        }
    }
    // The sort must be stable to keep reading order among equals. Pools a {x: 5, y: 9} and b {z:
    // 5} are read as x, y, z and end as y, x, z.
    std::stable_sort(items.begin(), items.end(), [](const AdPoolItem* a, const AdPoolItem* b) {
        return a->getPriority() > b->getPriority();
    });
    // The item list is replaced, while the pools are inserted into whatever the map already holds.
    itemVector.clear();
    for (AdPoolItem* item : items)
        itemVector.pushBack(item);
}

// Needs the map filled by readPoolInfo(): a strategy whose pool is not there is logged and
// skipped, and no adapters are made for it.
void AdUtilsReader::readStrategyInfo(AdPoolMap& pools)
{
    const json11::Json* members = objectMember("pools_load_strategy", true);
    if (!members) return;
    for (const auto& [poolName, object] : members->object_items()) {
        AdPool* pool = pools.at(poolName);
        if (!pool) {
            fenmo2d::log("ad: load strategy of \"%s\", which is no pool of section \"%s\": ignored",
                         poolName.c_str(), getAdTypeKeyString(_kind).c_str());
            continue;
        }
        PreloadStrategy* strategy = PreloadStrategy::create();
        if (!strategy) continue;
        strategy->init(object);
        pool->setPreloader(AdPoolPreloader::create(strategy));
        // Runs after init(), because the adapters to create are taken from what the strategy has
        // read.
        AdAdapterFactory::getInstance()->createAllAdaptersFromStrategy(strategy, _kind);
    }
}

void AdUtilsReader::readBiddersInfo(AdBidderList& bidders, AdBiddersByPlatform& biddersByPlatform)
{
    const json11::Json* members = objectMember("bidders", false);
    if (!members) return;
    AdBidderFactory* factory = AdBidderFactory::getInstance();
    for (const auto& [platform, value] : members->object_items()) {
        if (!value.is_object() && !value.is_string()) {
            fenmo2d::log("ad: bidders of \"%s\" are neither an object nor an ad key: left out",
                         platform.c_str());
            continue;
        }
        AdBidderList group;
        for (const std::string& adKey : bidderKeys(value)) {
            // An ad key for which the factory returns no bidder is left out, and the rest of the
            // platform goes on.
            AdBidder* bidder = factory->getOrCreateAdapter(_kind, platform, adKey);
            if (!bidder) continue;
            // The switch is consulted while the section is read, so it has to be set before this
            // call to have an effect here.
            if (_kind == AD_SHOW_TYPE_BANNER && platform == "facebook" &&
                !AdLinks::isFacebookRefreshWith120Second())
                bidder->setInLevelOnly(true);
            bidders.pushBack(bidder);
            group.pushBack(bidder);
        }
        // Stored even when the group stayed empty. A page naming that platform then finds it and
        // gains no bidders.
        biddersByPlatform[platform] = group;
    }
}

// Pools and bidders must have been read before, since a page holds just names that are resolved
// against the two maps here.
void AdUtilsReader::readPageInfo(const AdPoolMap& pools, const AdBiddersByPlatform& biddersByPlatform,
                                 AdPageMap& pages)
{
    const json11::Json* members = objectMember("pages", true);
    if (!members) return;
    for (const auto& [name, object] : members->object_items()) {
        if (!object.is_object()) {
            fenmo2d::log("ad: page \"%s\" is not an object: left out", name.c_str());
            continue;
        }
        AdPoolMap pagePools;
        AdBidderList pageBidders;
        const json11::Json& names = object["pools"];
        // The page is still built in this case, because array_items() of a non-array is empty.
        // Lookup by name therefore works, but the page has no pools or bidders.
        if (!names.is_array())
            fenmo2d::log("ad: page \"%s\" has no \"pools\" array: it shows nothing", name.c_str());
        for (const json11::Json& entry : names.array_items()) {
            if (!entry.is_string()) {
                fenmo2d::log("ad: page \"%s\" names a pool that is not a text: left out", name.c_str());
                continue;
            }
            const std::string& pool = entry.string_value();
            // While interstitials are not activated, this name is skipped before both lookups, so
            // neither a pool nor a bidder group of that name reaches the page.
            if (_kind == AD_SHOW_TYPE_INTERSTITIAL && pool == "tamblin" &&
                !AdLinks::isInterstitialAdActivate())
                continue;
            // One name is tried as a pool and as a bidder platform. With "facebook" in both maps
            // the page gets the pool and the bidders; a name in neither adds nothing and is not
            // logged.
            if (AdPool* p = pools.at(pool)) pagePools.insert(pool, p);
            auto group = biddersByPlatform.find(pool);
            if (group != biddersByPlatform.end()) pageBidders.pushBack(group->second);
        }
        const json11::Json& ctrl = object["ctrl"];
        if (!ctrl.is_object())
            fenmo2d::log("ad: page \"%s\" has no \"ctrl\" object: no checks of its own", name.c_str());
        // The check chain is given an object in either case, an empty one when "ctrl" is missing
        // or of another type.
        const json11::Json checks = ctrl.is_object() ? ctrl : json11::Json(json11::Json::object());
        AdCheckChain* chain = AdCheckChain::create();
        if (_kind == AD_SHOW_TYPE_INTERSTITIAL)
            chain->initForIntersitialPage(checks);
        else if (_kind == AD_SHOW_TYPE_VIDEO)
            chain->initForVideoPage(checks);
        else
            chain->initForBannerPage(checks);
        AdPage* page = AdPage::create();
        page->init(name, chain, pagePools, pageBidders);
        pages.insert(name, page);
    }
}

// emplace() leaves an existing entry alone, so the order of the loops matters. A key listed in a
// pool with priority 7 and also under bidders keeps the pool's entry and the 7; a key found just
// under bidders gets priority 0.
void AdUtilsReader::indexSection(AdShowType kind, const json11::Json& section,
                                 std::map<std::string, AdIdInfo>& index) const
{
    // A missing section arrives as a null value and is passed over without a log line.
    if (!section.is_object()) return;
    for (const auto& [poolName, units] : section["pools"].object_items()) {
        const AdType type = AdAdapterFactory::adTypeForPlatform(kind, poolName);
        for (const auto& [adKey, priority] : units.object_items())
            index.emplace(adKey, AdIdInfo{adKey, kind, type, poolName, priority.int_value()});
    }
    for (const auto& [platform, value] : section["bidders"].object_items()) {
        const AdType type = AdAdapterFactory::adTypeForPlatform(kind, platform);
        for (const std::string& adKey : bidderKeys(value))
            index.emplace(adKey, AdIdInfo{adKey, kind, type, platform, 0});
    }
}

void AdUtilsReader::readMapAdIdAdIdInfo(std::map<std::string, AdIdInfo>& index)
{
    // A reader of one section would look for "banners" and the others inside that section, so it
    // is turned away and the index stays as it was.
    if (_kind != AD_SHOW_TYPE_UNKNOWN) {
        fenmo2d::log("ad: the ad-unit index needs a reader over the whole \"ad\" object");
        return;
    }
    for (AdShowType kind : {AD_SHOW_TYPE_INTERSTITIAL, AD_SHOW_TYPE_BANNER, AD_SHOW_TYPE_VIDEO})
        indexSection(kind, _json[getAdTypeKeyString(kind)], index);
}

} // namespace ad

#pragma once

// A scripted ad mediation behind AdMediationLink: bidders, pools, showing
// pages, adapters and configured units as the test sets them. Pool lists are
// handed out as retained copies that count themselves, so a test sees one that
// is never released.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "stats/AdMediationLink.h"

namespace stats_test {

class PoolCopy : public fenmo2d::Ref
{
  public:
    explicit PoolCopy(std::vector<std::string> keys) : keys(std::move(keys)) { ++live(); }
    ~PoolCopy() override { --live(); }
    static int& live()
    {
        static int count = 0;
        return count;
    }
    std::vector<std::string> keys;
};

struct FakeMediation
{
    std::map<std::string, AdMediationLink::Bidder> bidders;
    std::map<int, std::vector<std::string>> pools; // by show kind, in pool order
    std::map<int, std::string> pages;              // showing page by show kind
    std::map<std::string, std::string> adapters;   // ad key to extra text
    std::map<std::string, AdMediationLink::AdUnit> units;
    int poolCopiesMade = 0;

    // A unit of the configuration and of its pool.
    void addUnit(const std::string& key, int showType, int adType, const std::string& network, int priority)
    {
        units[key] = AdMediationLink::AdUnit{key, showType, adType, network, priority};
        pools[showType].push_back(key);
    }

    void install()
    {
        AdMediationLink::Links links;
        links.bidder = [this](const std::string& key) -> std::optional<AdMediationLink::Bidder> {
            auto it = bidders.find(key);
            if (it == bidders.end()) return std::nullopt;
            return it->second;
        };
        links.poolMapCopy = [this](int showType) -> fenmo2d::Ref* {
            ++poolCopiesMade;
            return new PoolCopy(pools[showType]);
        };
        links.poolMapKeys = [](fenmo2d::Ref* copy) { return static_cast<PoolCopy*>(copy)->keys; };
        links.currentShowingPageName = [this](int showType) {
            auto it = pages.find(showType);
            return it == pages.end() ? std::string("Unknown") : it->second;
        };
        links.adapterExtraText = [this](const std::string& key) -> std::optional<std::string> {
            auto it = adapters.find(key);
            if (it == adapters.end()) return std::nullopt;
            return it->second;
        };
        links.readAdUnits = [this](const std::map<std::string, json11::Json>&) { return units; };
        links.isAdTypeFacebookAd = [](int t) {
            return t == 101 || t == 109 || t == 301 || t == 309 || t == 401 || t == 403;
        };
        links.getAdShowTypeByAdType = &showTypeOf;
        links.getAdshowTypeString = [](int t) {
            switch (showTypeOf(t)) {
            case 0:
                return std::string("banner");
            case 1:
                return std::string("interstitial");
            case 2:
                return std::string("Video");
            default:
                return std::string("unknown");
            }
        };
        AdMediationLink::set(std::move(links));
    }

    static int showTypeOf(int t)
    {
        if ((t >= 100 && t <= 105) || t == 107 || (t >= 109 && t <= 112) || t == 206 || t == 500) return 1;
        if (t == 300 || t == 301 || (t >= 304 && t <= 311)) return 2;
        if ((t >= 400 && t <= 403) || (t >= 405 && t <= 408)) return 0;
        return 999;
    }
};

} // namespace stats_test

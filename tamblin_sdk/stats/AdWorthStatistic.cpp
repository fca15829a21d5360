/*
 * Answers questions about the player's ad history by choosing configured ad units and adding up
 * their totals from AdWorthDataUtils. A query narrows adIdInfoMap with one or two _filte calls,
 * each building a new map, and passes the result to a _sum method or to _maxPrioritySdkId.
 * initWithAdJson has to fill adIdInfoMap first: until then the filtered sums are 0, while
 * adShow_All and adWorth_All ask for the user's totals directly. statisticMap and summaryValues
 * pack such figures as integers for reporting.
 */
#include "AdWorthStatistic.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "AdWorthDataUtils.h"
#include "NumberCasts.h"

namespace ad {

// From row 1 on, the three ranges of row n cover ranks 0 to n - 1 without gap or overlap. _filte
// indexes its candidates with them unchecked, so no last may reach n. Row 5, for example, gives
// ranks 0 and 1 to high, 2 and 3 to middle and 4 to low.
const AdWorthLevelRanks AD_WORTH_LEVEL_RANKS[kWorthLevelRows] = {
    // low, middle, high
    {{{-1, -1}, {-1, -1}, {-1, -1}}}, // 0
    {{{-1, -1}, {0, 0}, {-1, -1}}},   // 1
    {{{1, 1}, {0, 0}, {-1, -1}}},     // 2
    {{{2, 2}, {1, 1}, {0, 0}}},       // 3
    {{{2, 3}, {1, 1}, {0, 0}}},       // 4
    {{{4, 4}, {2, 3}, {0, 1}}},       // 5
    {{{4, 5}, {2, 3}, {0, 1}}},       // 6
    {{{4, 6}, {2, 3}, {0, 1}}},       // 7
    {{{5, 7}, {3, 4}, {0, 2}}},       // 8
    {{{5, 8}, {2, 4}, {0, 1}}},       // 9
    {{{6, 9}, {2, 5}, {0, 1}}},       // 10
    {{{7, 10}, {3, 6}, {0, 2}}},      // 11
    {{{8, 11}, {4, 7}, {0, 3}}},      // 12
    {{{8, 12}, {4, 7}, {0, 3}}},      // 13
    {{{9, 13}, {5, 8}, {0, 4}}},      // 14
    {{{10, 14}, {5, 9}, {0, 4}}},     // 15
    {{{10, 15}, {5, 9}, {0, 4}}},     // 16
    {{{11, 16}, {5, 10}, {0, 4}}},    // 17
    {{{12, 17}, {6, 11}, {0, 5}}},    // 18
    {{{12, 18}, {6, 11}, {0, 5}}},    // 19
    {{{13, 19}, {6, 12}, {0, 5}}},    // 20
};

namespace {

AdWorthStatistic* s_instance = nullptr;

// The match is exact and case-sensitive. Another network adds 0, so its units are still coded by
// priority and show type.
int networkOffset(const std::string& network)
{
    if (network == "admob") return AD_WORTH_STAT_CODE_ADMOB;
    if (network == "facebook") return AD_WORTH_STAT_CODE_FACEBOOK;
    if (network == "tamblin") return AD_WORTH_STAT_CODE_TAMBLIN;
    return 0;
}

int showTypeOffset(int showType)
{
    switch (showType) {
    case AdMediationLink::kShowBanner:
        return AD_WORTH_STAT_CODE_BANNER;
    case AdMediationLink::kShowInterstitial:
        return AD_WORTH_STAT_CODE_INTERSTITIAL;
    case AdMediationLink::kShowVideo:
        return AD_WORTH_STAT_CODE_VIDEO;
    default:
        return 0;
    }
}

// A cast alone would not keep a value beyond the int range, so the code stops at the nearest
// limit: 2147483647 + 20000 becomes 2147483647.
int clampedCode(int64_t code)
{
    return static_cast<int>(std::clamp<int64_t>(code, INT32_MIN, INT32_MAX));
}

} // namespace

AdWorthStatistic* AdWorthStatistic::getInstance()
{
    if (s_instance) return s_instance;
    auto* statistic = new (std::nothrow) AdWorthStatistic();
    if (!statistic) return nullptr;
    statistic->init();
    s_instance = statistic;
    return s_instance;
}

void AdWorthStatistic::destroyInstance()
{
    if (s_instance) s_instance->release();
    s_instance = nullptr;
}

// Calls add up, since emplace leaves a key that is already present alone. A changed priority in a
// later configuration takes effect only after init() has emptied the map.
void AdWorthStatistic::initWithAdJson(const std::map<std::string, json11::Json>& adJson)
{
    for (auto& [key, unit] : AdMediationLink::readAdUnits(adJson))
        adIdInfoMap.emplace(key, unit);
}

AdWorthStatistic::AdIdInfoMap AdWorthStatistic::_filte(const AdIdInfoMap& map, int showType)
{
    AdIdInfoMap out;
    for (const auto& [key, unit] : map)
        if (unit.showType == showType) out.emplace(key, unit);
    return out;
}

AdWorthStatistic::AdIdInfoMap AdWorthStatistic::_filteExceptTamblin(const AdIdInfoMap& map, int showType)
{
    AdIdInfoMap out;
    for (const auto& [key, unit] : map)
        if (unit.showType == showType && unit.adType != AdMediationLink::kAdTypeHouseAd) out.emplace(key, unit);
    return out;
}

AdWorthStatistic::AdIdInfoMap AdWorthStatistic::_filte(const AdIdInfoMap& map, const std::string& network)
{
    AdIdInfoMap out;
    for (const auto& [key, unit] : map)
        if (unit.network == network) out.emplace(key, unit);
    return out;
}

// Ranks the units of one show type by priority, house ads left out, and returns those in the
// level's rank range. Six units with priorities 9, 7, 7, 5, 3 and 1 use row 6: high gets 9 and the
// first 7 in key order, middle the other 7 and 5, low 3 and 1.
AdWorthStatistic::AdIdInfoMap AdWorthStatistic::_filte(const AdIdInfoMap& map, int showType, int level)
{
    AdIdInfoMap out;
    // The level indexes a three-element array below, so an unknown one has to leave here.
    if (level < AD_WORTH_LEVEL_LOW || level > AD_WORTH_LEVEL_HIGH) return out;
    // Candidates in key order, then by priority, greatest first (equal priorities keep key order).
    std::vector<std::pair<std::string, int>> candidates;
    for (const auto& [key, unit] : _filteExceptTamblin(map, showType))
        candidates.emplace_back(key, unit.priority);
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    // Counts above 20 use row 20, whose ranges end at rank 19. With 25 candidates, the last five
    // in the ranking belong to no level.
    const int n = std::min(static_cast<int>(candidates.size()), kWorthLevelRows - 1);
    const AdWorthLevelRanks::Range range = AD_WORTH_LEVEL_RANKS[n].levels[level];
    if (range.first < 0) return out;
    for (int rank = range.first; rank <= range.last; ++rank) {
        const std::string& key = candidates[static_cast<size_t>(rank)].first;
        out.emplace(key, map.at(key));
    }
    return out;
}

int AdWorthStatistic::_sumAdShowFromMap(const AdIdInfoMap& map)
{
    AdWorthDataUtils* data = AdWorthDataUtils::getInstance();
    int sum = 0;
    for (const auto& entry : map)
        sum += data->getUserTotalAdShowForKey(entry.first);
    return sum;
}

float AdWorthStatistic::_sumAdWorthFromMap(const AdIdInfoMap& map)
{
    AdWorthDataUtils* data = AdWorthDataUtils::getInstance();
    float sum = 0.f;
    for (const auto& entry : map)
        sum += data->getUserTotalAdWorthForAdKey(entry.first);
    return sum;
}

// The strict comparison lets the first unit in key order win among equal priorities. The _Max
// methods look up the totals by the id returned here; with no matching unit that is an empty
// string, and the look-up still runs.
std::string AdWorthStatistic::_maxPrioritySdkId(const AdIdInfoMap& map)
{
    const AdMediationLink::AdUnit* best = nullptr;
    for (const auto& entry : map)
        if (!best || entry.second.priority > best->priority) best = &entry.second;
    return best ? best->id : std::string();
}

int AdWorthStatistic::adShow_All()
{
    return AdWorthDataUtils::getInstance()->getUserTotalAdShow();
}

float AdWorthStatistic::adWorth_All()
{
    return AdWorthDataUtils::getInstance()->getUserTotalAdWorth();
}

int AdWorthStatistic::adShow(int showType)
{
    return _sumAdShowFromMap(_filte(adIdInfoMap, showType));
}

float AdWorthStatistic::adWorth(int showType)
{
    return _sumAdWorthFromMap(_filte(adIdInfoMap, showType));
}

int AdWorthStatistic::adShowExceptTamblin(int showType)
{
    return _sumAdShowFromMap(_filteExceptTamblin(adIdInfoMap, showType));
}

int AdWorthStatistic::adShow(const std::string& network)
{
    return _sumAdShowFromMap(_filte(adIdInfoMap, network));
}

float AdWorthStatistic::adWorth(const std::string& network)
{
    return _sumAdWorthFromMap(_filte(adIdInfoMap, network));
}

int AdWorthStatistic::adShow(int showType, const std::string& network)
{
    return _sumAdShowFromMap(_filte(_filte(adIdInfoMap, showType), network));
}

float AdWorthStatistic::adWorth(int showType, const std::string& network)
{
    return _sumAdWorthFromMap(_filte(_filte(adIdInfoMap, showType), network));
}

int AdWorthStatistic::adShow_Max(int showType, const std::string& network)
{
    const std::string key = _maxPrioritySdkId(_filte(_filte(adIdInfoMap, showType), network));
    return AdWorthDataUtils::getInstance()->getUserTotalAdShowForKey(key);
}

float AdWorthStatistic::adWorth_Max(int showType, const std::string& network)
{
    const std::string key = _maxPrioritySdkId(_filte(_filte(adIdInfoMap, showType), network));
    return AdWorthDataUtils::getInstance()->getUserTotalAdWorthForAdKey(key);
}

int AdWorthStatistic::adInterstitialShowNum(int level)
{
    return _sumAdShowFromMap(_filte(adIdInfoMap, AdMediationLink::kShowInterstitial, level));
}

// A key has one record and so one show type, which means the order of the three tests does not
// change the answer. With exceptHouseAd, a house ad's key ends at kShowNone just as an
// unconfigured key does.
int AdWorthStatistic::adInterstitialAdWorthType(const std::string& adKey, bool exceptHouseAd)
{
    auto unitsOf = [&](int showType) {
        return exceptHouseAd ? _filteExceptTamblin(adIdInfoMap, showType) : _filte(adIdInfoMap, showType);
    };
    if (unitsOf(AdMediationLink::kShowInterstitial).count(adKey)) return AdMediationLink::kShowInterstitial;
    if (unitsOf(AdMediationLink::kShowBanner).count(adKey)) return AdMediationLink::kShowBanner;
    if (unitsOf(AdMediationLink::kShowVideo).count(adKey)) return AdMediationLink::kShowVideo;
    return AdMediationLink::kShowNone;
}

// The answer 0 covers more than the low level: house ads, units that are no interstitial,
// unconfigured keys and units ranked past 19 give it too. Ranks are worked out at each call, so
// adding units can move a key to another level.
int AdWorthStatistic::adInterstitialAdWorthLevel(const std::string& adKey)
{
    if (_filte(adIdInfoMap, AdMediationLink::kShowInterstitial, AD_WORTH_LEVEL_MIDDLE).count(adKey)) return 1;
    if (_filte(adIdInfoMap, AdMediationLink::kShowInterstitial, AD_WORTH_LEVEL_HIGH).count(adKey)) return 2;
    return 0;
}

int AdWorthStatistic::getAdTypeByAdKey(const std::string& adKey)
{
    auto it = adIdInfoMap.find(adKey);
    return it == adIdInfoMap.end() ? AdMediationLink::kAdTypeUnknown : it->second.adType;
}

// An admob interstitial with priority 5 has the code 5 + 1000 + 200 = 1205, so its shows stand
// under 11205 and its worth times 1000 under 21205.
std::map<int, int> AdWorthStatistic::statisticMap()
{
    AdWorthDataUtils* data = AdWorthDataUtils::getInstance();
    std::map<int, int> codes;
    for (const auto& [key, unit] : adIdInfoMap) {
        // Summed in 64 bits: a priority near the int range must not overflow.
        const int64_t code = int64_t{unit.priority} + networkOffset(unit.network) + showTypeOffset(unit.showType);
        codes[clampedCode(code + AD_WORTH_STAT_CODE_SHOWS)] = data->getUserTotalAdShowForKey(key);
        codes[clampedCode(code + AD_WORTH_STAT_CODE_WORTH)] = clampToInt(static_cast<double>(data->getUserTotalAdWorthForAdKey(key)) * 1000.0);
    }
    return codes;
}


// The float product is rounded before it is truncated: 0.009 gives 9 here, while the double
// product in statisticMap is 8.9999996 and gives 8. The two results for one worth can therefore
// differ by one.
int AdWorthStatistic::worthX1000(float worth)
{
    return clampToInt(static_cast<double>(worth * 1000.0f));
}

// The values are told apart by position alone, so an inserted or moved push shifts those behind
// it. The parts give 6, 5 pairs, 3 pairs and 2, which makes 24. Index i is custom int 18 + i and
// report place 37 + i: admob banner shows, at index 10, are custom int 28 and place 47.
std::vector<int> AdWorthStatistic::summaryValues()
{
    const std::string tamblin = "tamblin", admob = "admob", facebook = "facebook";
    std::vector<int> v{adShow(tamblin), worthX1000(adWorth(tamblin)), adShow_Max(1, admob), adShow_Max(2, admob),
                       adShow_Max(1, facebook), adShow_Max(2, facebook)};
    const std::pair<int, const std::string*> networked[] = {
        {1, &facebook}, {2, &facebook}, {0, &admob}, {1, &admob}, {2, &admob}};
    for (const auto& [showType, network] : networked) {
        v.push_back(adShow(showType, *network));
        v.push_back(worthX1000(adWorth(showType, *network)));
    }
    for (int showType = 0; showType < 3; ++showType) {
        v.push_back(adShow(showType));
        v.push_back(worthX1000(adWorth(showType)));
    }
    v.push_back(adShow_All());
    v.push_back(worthX1000(adWorth_All()));
    return v;
}

} // namespace ad

#pragma once

#include <map>
#include <string>
#include <vector>

#include "AdMediationLink.h"
#include "base/Ref.h"
#include "json11.hpp"

namespace ad {

enum AdWorthLevel
{
    AD_WORTH_LEVEL_LOW = 0,
    AD_WORTH_LEVEL_MIDDLE = 1,
    AD_WORTH_LEVEL_HIGH = 2,
};

// The offsets of the statistic code map.
enum AdWorthStatCode
{
    AD_WORTH_STAT_CODE_ADMOB = 1000,
    AD_WORTH_STAT_CODE_FACEBOOK = 2000,
    AD_WORTH_STAT_CODE_TAMBLIN = 2000,
    AD_WORTH_STAT_CODE_BANNER = 100,
    AD_WORTH_STAT_CODE_INTERSTITIAL = 200,
    AD_WORTH_STAT_CODE_VIDEO = 300,
    AD_WORTH_STAT_CODE_SHOWS = 10000,
    AD_WORTH_STAT_CODE_WORTH = 20000,
};

// The rank positions (0 = greatest priority) of each worth level for n
// candidate units, n from 0 to kWorthLevelRows - 1; a larger n uses the last row.
struct AdWorthLevelRanks
{
    struct Range
    {
        int first; // -1: no rank
        int last;
    };
    Range levels[3];
};
constexpr int kWorthLevelRows = 21;
extern const AdWorthLevelRanks AD_WORTH_LEVEL_RANKS[kWorthLevelRows];

// The player's ad history by kind, network, unit and worth level: sums of the
// per-key totals of AdWorthDataUtils over sets of the configured units. Holds
// no counters of its own. Main thread only.
class AdWorthStatistic : public fenmo2d::Ref
{
  public:
    using AdIdInfoMap = std::map<std::string, AdMediationLink::AdUnit>;

    static AdWorthStatistic* getInstance();
    // Tests only: drops the singleton.
    static void destroyInstance();

    void init() { adIdInfoMap.clear(); }
    // Adds the configured units of the server configuration's "ad" object (a unit already known keeps its record).
    void initWithAdJson(const std::map<std::string, json11::Json>& adJson);

    int adShow_All();
    float adWorth_All();
    int adShow(int showType);
    float adWorth(int showType);
    int adShowExceptTamblin(int showType);
    int adShow(const std::string& network);
    float adWorth(const std::string& network);
    int adShow(int showType, const std::string& network);
    float adWorth(int showType, const std::string& network);
    int adShow_Max(int showType, const std::string& network);
    float adWorth_Max(int showType, const std::string& network);
    int adInterstitialShowNum(int level);

    // 1 interstitial, else 0 banner, else 2 video, else 999 (house ads count as none with exceptHouseAd).
    int adInterstitialAdWorthType(const std::string& adKey, bool exceptHouseAd);
    // 1 middle, else 2 high, else 0.
    int adInterstitialAdWorthLevel(const std::string& adKey);
    int getAdTypeByAdKey(const std::string& adKey);
    // Code to value: shows under code + 10000, worth times 1000 under code + 20000.
    std::map<int, int> statisticMap();
    // The 24 summary values that the tracking record (custom ints 18 to 41) and the retention report
    // (places 37 to 60) carry, in this order: house-ad shows and worth; the greatest-priority unit's
    // shows of admob and facebook interstitials and videos; shows and worth of facebook interstitials,
    // facebook videos, admob banners, admob interstitials, admob videos, all banners, all interstitials
    // and all videos; the user's total shows and worth. Worths times 1000, truncated.
    std::vector<int> summaryValues();
    static constexpr size_t kSummaryValues = 24;
    // A worth times 1000 in float, truncated toward zero.
    static int worthX1000(float worth);

    const AdIdInfoMap& getAdIdInfoMap() const { return adIdInfoMap; }

    static AdIdInfoMap _filte(const AdIdInfoMap& map, int showType);
    static AdIdInfoMap _filteExceptTamblin(const AdIdInfoMap& map, int showType);
    static AdIdInfoMap _filte(const AdIdInfoMap& map, const std::string& network);
    // The units of a worth level; an unknown level gives none.
    static AdIdInfoMap _filte(const AdIdInfoMap& map, int showType, int level);
    static int _sumAdShowFromMap(const AdIdInfoMap& map);
    static float _sumAdWorthFromMap(const AdIdInfoMap& map);
    static std::string _maxPrioritySdkId(const AdIdInfoMap& map);

  private:
    AdWorthStatistic() = default;

    AdIdInfoMap adIdInfoMap;
};

} // namespace ad

#pragma once

#include <map>
#include <string>

#include "base/Ref.h"

namespace ad {

// The player's lifetime ad totals: shows and worth, overall and per ad key,
// stored in the engine's settings store after every show. The worth of one
// show is the eCPM of its ad key at that moment, so every worth total is a
// sum of eCPM values (1000 worth units are one unit of estimated revenue).
// Nothing resets them. Main thread only.
class AdWorthDataUtils : public fenmo2d::Ref
{
  public:
    static constexpr const char* kKeyTotalWorth = "adwdu_213_total";
    static constexpr const char* kKeyTotalShows = "adwdu_213_total_adShow";
    static constexpr const char* kKeyWorthByAdKey = "adwdu_213_adType";
    static constexpr const char* kKeyShowsByAdKey = "adwdu_213_adType_adShow";

    // The singleton; the first call reads the stored totals.
    static AdWorthDataUtils* getInstance();
    // Tests only: drops the singleton, as a new process would.
    static void destroyInstance();

    float getUserTotalAdWorth() const { return userTotalAdWorth; }
    int getUserTotalAdShow() const { return userTotalAdShow; }
    // The key's totals; a key that never showed gets a zero entry (stored with the next show).
    float getUserTotalAdWorthForAdKey(const std::string& adKey);
    int getUserTotalAdShowForKey(const std::string& adKey);

    // One show of the key with its worth: the maps and totals grow and are
    // stored, and the value-event counters and the Unity revenue sum hear of it.
    void addUserTotalAdWorthForAdType(const std::string& adKey, float worth);

  private:
    AdWorthDataUtils() = default;
    void _readLocalData();

    float userTotalAdWorth = 0.f;
    int userTotalAdShow = 0;
    std::map<std::string, float> adKeyWorthMap;
    std::map<std::string, int> adKeyShowMap;
};

} // namespace ad

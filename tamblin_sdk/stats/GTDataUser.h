#pragma once

#include <array>
#include <map>
#include <string>

#include "base/Ref.h"

namespace gtuser2 {

class GTDataDay;

// The per-user tracking record: the user's totals, free values, props and
// up to 730 day records (day index 0 is the local calendar day of the first
// login), stored whole as one JSON text in the settings store. A stored text
// that does not read as such a record (not JSON, not an object, no first
// login time) is set aside with a log line and a new record begins.
class GTDataUser : public fenmo2d::Ref
{
  public:
    static constexpr int kDaySlots = 730;
    static constexpr const char* kStoreKey = "user_data_gt_214_201";
    // The custom ints 18 to 41 carry the ad worth statistics' summary.
    static constexpr int kFirstAdWorthKey = 18;

    // A new record in the autorelease pool; init() fills it.
    static GTDataUser* create();
    ~GTDataUser() override;

    // Start: the device and app details from the SDK, every total at 0, then loadAllLocalData().
    void init();
    // Reads the stored text; a new user (first login now) when there is none or it is damaged.
    void loadAllLocalData();
    // The stored JSON text: day lines under "0".."729", "submit" and the totals.
    std::string toJsonString();
    // "key:value|key:value" in key order; "" when empty.
    std::string getPropsString() const;
    // The same for the custom ints, after the ad-worth keys were refilled.
    std::string getCustomIntsString();
    // Keys 18 to 41 and the worth statistics' codes from the ad worth statistics.
    void _fillCustomIntDicWithAdWorthDatas();

    // The day record of a slot; null for an empty slot or an index outside 0..729.
    GTDataDay* daySlot(int index) const;
    // Puts a day into a slot (the record keeps a reference); indexes outside 0..729 are ignored.
    void setDaySlot(int index, GTDataDay* day);

    int firstLoginTime = 0;
    std::string deviceId;
    std::string randomUUID;
    std::string languageCode;
    std::string packageName;
    int firstAppVersion = 0;
    std::string deviceName;
    std::string screenResolution;
    std::string androidVersion;
    int curDayIndex = 0;
    int maxLevel = 0;
    int userGroup = 0;
    int appVersion = 0;
    int totalPlaySeconds = 0;
    int totalUseCount = 0;
    int totalAdShow = 0;
    std::array<int, 5> customInt{};
    std::string dbg;
    int firstPayLv = 0;
    float totalPay = 0.f;
    int totalPayCount = 0;
    int gemCount = 0;
    int totalCostGem = 0;
    std::map<int, int> props;
    std::map<int, int> customInts;
    std::array<int, kDaySlots> submitCounts{};

  private:
    GTDataUser() = default;

    void startNewUser();
    void clearSlots();

    std::array<GTDataDay*, kDaySlots> _days{};
};

} // namespace gtuser2

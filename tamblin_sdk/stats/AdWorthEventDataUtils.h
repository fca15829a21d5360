#pragma once

#include <map>
#include <string>

#include "base/Ref.h"

namespace ad {

// The default text form of a number: a decimal integer, or a float with at most 6 significant digits.
std::string to_string_event(int value);
std::string to_string_event(float value);

// Every number the value-event rules test: play time, hours since the first
// launch, ad show counts, the worth levels, the purchase amount not yet
// reported, the play-time stamp and unsent-worth slots the rules name, and
// the worth coefficient of each country. Refreshed at start and on every
// value-event tick; fed by each ad show, level end and purchase. Worth units
// are those of the lifetime totals (1000 per unit of estimated revenue).
// Main thread only.
class AdWorthEventDataUtils : public fenmo2d::Ref
{
  public:
    static constexpr const char* kKeyFirstDayFlag = "isHaveEventRecordForFirstDay20Mins";
    // The last two keys end in U+201D.
    static constexpr const char* kKeyWorthLevel1 = "ud_key_adShowInter_total5";
    static constexpr const char* kKeyWorthLevel2 = "ud_key_adShowInter_totalx3\xE2\x80\x9D";
    static constexpr const char* kKeyWorthLevel3 = "ud_key_adShowInter_totalx8\xE2\x80\x9D";
    static constexpr const char* kKeyPurchaseIncrease = "AdWorthEventDataUtils_Purchase_increase_value";
    static constexpr const char* kSlotBaseTime = "oldInGameTotalTimeName";
    static constexpr const char* kSlotBaseWorth = "adwdu_213_oldTotal";
    static constexpr const char* kCopyFlagPrefix = "isHaveCopyWorthKey";
    static constexpr int kFirstDayLimitSec = 1200;
    // The non-house interstitial shows at which the worth levels are decided.
    static constexpr int kWorthLevelShows = 19;
    static constexpr int kWorthLevelReached = 2;

    static AdWorthEventDataUtils* getInstance();
    // Tests only: drops the singleton, as a new process would.
    static void destroyInstance();

    void init();
    void updateCommonValue();
    void checkUserFirstLoginDayPlayTime();
    void countAdshowNumForEvent();
    bool isUserWorthEqualTo(int level) const;

    void addUserOldTotalAdWorthNum(float worth);
    float unsendWorth(int slot);
    bool isIntervalWorthSendable(int slot, float interval);
    void updateIntervalWorthSendable(int slot, float interval);
    void updataUnsendWorth(int slot);
    void updataUnsendWorth(int slot, float value);
    void initialLastRecordWorth(int slot);
    int getLastTimeStamp(int slot);
    void updateTimeStamp(int slot, int stamp);
    void initialLastRecordTime(int slot);

    void updatePurchaseIncreaseValue(float amount);
    void clearPurchaseIncreaseAfterEventSend();
    float getPurchaseIncreaseValue() const { return purchaseIncrease; }

    // Seconds since the first launch at the last level end; 0 until a level ends in this run.
    int updatetLastStartLevelTimeStampSeconds();
    bool checkUserRetuenAfterHours(int hours) const;
    // The country's worth coefficient; 0 for a code not in the table.
    float getCountryWorth(const std::string& country) const;
    size_t countryWorthCount() const { return countryCoefficients.size(); }

    bool isSendFirebaseCommonEvents() const;
    bool isSend48H5DaysLoginEvents() const;

    // The operations of the previous value-event system (nothing calls them).
    void setOldSystemStateData();
    int getOldDataHandle5DayLoginOver30minNum();
    int getOldData7DayLoginNum();
    void setOldData7DayPlayTimeOver50min();

    static std::string _getUserDefaultKeyByIntKey(const std::string& base, int slot);
    void _copyWorthKeyToNewKeyWorkOnlyOnce(int from, int to);
    static int _getUserDefaultIntValue(const std::string& key, int defaultValue = 0);
    static void _setUserDefaultIntValue(const std::string& key, int value);

    std::string testPrintUserWorth() const;
    void testPrintTimeVector() const;
    void testPrintWorthVector() const;
    void testPrintLog() const {}
    void testResetData();

    int getPlayTimeSec() const { return playTimeSec; }
    int getHoursSinceFirstLaunch() const { return hoursSinceFirstLaunch; }
    int getInterstitialShows() const { return interstitialShows; }
    int getVideoShows() const { return videoShows; }
    int getFirstDayFlag() const { return firstDayFlag; }
    int getFirstDayLimitSec() const { return firstDayLimitSec; }
    int getDefaultIntervalSec() const { return defaultIntervalSec; }
    const std::string& getGoogleToken() const { return googleToken; }
    const std::string& getGoogleLinkId() const { return googleLinkId; }
    int getWorthLevel(int level) const;
    int getLastLevelEndSec() const { return lastLevelEndSec; }

  private:
    AdWorthEventDataUtils();
    void _storeWorthSlot(int slot);
    // The day used by the old-system operations: hours since the first launch / 24.
    int oldSystemDay() const { return hoursSinceFirstLaunch / 24; }

    int playTimeSec = 0;
    int hoursSinceFirstLaunch = 0;
    int interstitialShows = 0;
    int videoShows = 0;
    std::string googleToken;
    std::string googleLinkId;
    int firstDayFlag = 0;
    int firstDayLimitSec = kFirstDayLimitSec;
    int defaultIntervalSec = 1200;
    int worthLevel1 = 0;
    int worthLevel2 = 0;
    int worthLevel3 = 0;
    // The previous system's state.
    int login5DaysCount = 0;
    int old30MinDayIndex = -1;
    int login5DaysInGameTime = 0;
    int login5DaysTodayOver = 0;
    int old7DayDayIndex = -1;
    int login7DaysCount = 0;
    int old7DayStartTime = 0;
    int oldToNewState = -2;
    int lastLevelEndSec = 0;
    float purchaseIncrease = 0.f;
    std::map<int, int> timeSlots;
    std::map<int, float> worthSlots;
    std::map<std::string, float> countryCoefficients;
};

} // namespace ad

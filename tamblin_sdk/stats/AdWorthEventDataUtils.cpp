/*
 * Holds the counters against which the value-event rules are tested, and keeps the lasting ones in
 * UserDefault. Play time, hours and show counts are snapshots that updateCommonValue refreshes, so
 * it has to run before rules are checked. Each worth slot collects the ad worth not yet sent and
 * each time slot the play time of a last send; they load on first use and are stored with every
 * change. Further parts hold the one-time worth level, the purchase sum, the country table and the
 * hand-over of counters from the previous event system.
 */
#include "AdWorthEventDataUtils.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <new>
#include <sstream>

#include "AdMediationLink.h"
#include "AdWorthStatistic.h"
#include "GameTimeDataMonitor.h"
#include "TamblinClass/Tool/TamblinAppConfig.h"
#include "TamblinClass/Tool/TamblinFile.h"
#include "TamblinClass/Tool/TamblinTool.h"
#include "base/UserDefault.h"

using fenmo2d::UserDefault;

namespace ad {

namespace {

AdWorthEventDataUtils* s_instance = nullptr;

// The worth coefficient of each country, grouped by value.
struct CountryGroup
{
    float value;
    const char* codes; // two-letter codes, separated by spaces
};

constexpr CountryGroup kCountryWorth[] = {
    {1.35f, "JP"},
    {1.2f, "US"},
    {1.05f, "CH"},
    {1.02f, "AU"},
    {0.96f, "CA"},
    {0.81f, "DE AT"},
    {0.77f, "GB"},
    {0.75f, "HK"},
    {0.72f, "NZ"},
    {0.67f, "NO"},
    {0.63f, "SG"},
    {0.61f, "DK"},
    {0.6f, "KR"},
    {0.56f, "SE"},
    {0.54f, "FR"},
    {0.47f, "BE"},
    {0.46f, "TW ZA"},
    {0.43f, "NL"},
    {0.4f, "IL"},
    {0.37f, "FI"},
    {0.36f, "ES"},
    {0.34f, "CZ"},
    {0.33f, "IT"},
    {0.32f, "PL"},
    {0.3f, "MO"},
    {0.29f, "IE LU AE"},
    {0.27f, "SK"},
    {0.26f, "PR"},
    {0.25f, "MT PT"},
    {0.23f, "MY"},
    {0.22f, "KW"},
    {0.21f, "GR"},
    {0.19f, "HU"},
    {0.18f, "ID RU"},
    {0.17f, "PA TH SA"},
    {0.16f, "SI LV MX EE"},
    {0.15f, "UY CY AR CL QA"},
    {0.14f, "CR"},
    {0.13f, "BR RO BG"},
    {0.12f, "CO PH LT OM PE"},
    {0.11f, "BH"},
    {0.1f, "TR NG"},
    {0.09f, "PY"},
    {0.08f, "IN GT KE GH VN"},
    {0.07f, "MM GE EC"},
    {0.06f, "JO DO ET LK MA LB UA UZ SV MD"},
    {0.05f, "KZ AM PK BY HN BD EG BO"},
    {0.04f, "DZ AZ KH VE IQ KG"},
    {0.03f, "TN"},
};

float storedFloat(const std::string& key)
{
    return UserDefault::getInstance()->getFloatForKey(key, 0.f);
}

} // namespace

std::string to_string_event(int value)
{
    return std::to_string(value);
}

std::string to_string_event(float value)
{
    std::ostringstream out;
    // The stream's default format keeps six significant digits: 1234567 becomes 1.23457e+06. The
    // text suits logs, not storage.
    out << value;
    return out.str();
}

AdWorthEventDataUtils::AdWorthEventDataUtils()
{
    // Each group is split at its spaces, so "DE AT" gives two entries of 0.81.
    for (const CountryGroup& group : kCountryWorth) {
        std::istringstream codes(group.codes);
        std::string code;
        while (codes >> code)
            countryCoefficients[code] = group.value;
    }
}

AdWorthEventDataUtils* AdWorthEventDataUtils::getInstance()
{
    if (s_instance) return s_instance;
    auto* utils = new (std::nothrow) AdWorthEventDataUtils();
    if (!utils) return nullptr;
    // Set before init, so that a getInstance call made while init runs gets this object and does
    // not build a second one.
    s_instance = utils;
    utils->init();
    return s_instance;
}

void AdWorthEventDataUtils::destroyInstance()
{
    AdWorthEventDataUtils* utils = s_instance;
    // Cleared before the release, so the static pointer does not point to a destroyed object at
    // any time.
    s_instance = nullptr;
    if (utils) utils->release();
}

void AdWorthEventDataUtils::init()
{
    TamblinFile* file = TamblinFile::getInstance();
    TamblinTool* tool = TamblinTool::getInstance();
    playTimeSec = file->getGameTotalTimeSec() + static_cast<int>(tool->getIntervalTimeForStart("GameTotalTime"));
    // The division drops the started hour: 7199 seconds give 1. The video count is not read here;
    // updateCommonValue fills it.
    hoursSinceFirstLaunch = static_cast<int>((tool->getCurTimeSec() - file->getFirstLaunchSec()) / 3600);
    interstitialShows = AdWorthStatistic::getInstance()->adShowExceptTamblin(AdMediationLink::kShowInterstitial);
    firstDayFlag = _getUserDefaultIntValue(kKeyFirstDayFlag, 0);
    TamblinAppConfig* config = TamblinAppConfig::getInstance();
    googleToken = config->getGoogleS2SDeviceToken();
    googleLinkId = config->getGoogleS2SLinkId();
    worthLevel1 = _getUserDefaultIntValue(kKeyWorthLevel1, 0);
    worthLevel2 = _getUserDefaultIntValue(kKeyWorthLevel2, 0);
    worthLevel3 = _getUserDefaultIntValue(kKeyWorthLevel3, 0);
    purchaseIncrease = storedFloat(kKeyPurchaseIncrease);
    // Gives slot 6 the worth that slot 0 had gathered, once per installation; later starts find
    // the flag and skip it.
    _copyWorthKeyToNewKeyWorkOnlyOnce(0, 6);
    login5DaysCount = _getUserDefaultIntValue("login5DaysDaysNumSaveKeyFor5Days", 0);
    // -1 stands for no recorded day. setOldSystemStateData and the other hand-over methods test
    // for it, so the default must not become 0, which is a possible day.
    old30MinDayIndex = _getUserDefaultIntValue("oldDaysInGame30minslasttimeSaveKeyFor5Days", -1);
    login5DaysInGameTime = _getUserDefaultIntValue("login5DaysingametimeSaveKeyFor5Days", 0);
    login5DaysTodayOver = _getUserDefaultIntValue("login5DaysTodayisoverSaveKeyFor5Days", 0);
    old7DayDayIndex = _getUserDefaultIntValue("oldDaysIndexSaveKeyInGameFor7Days", -1);
    login7DaysCount = _getUserDefaultIntValue("loginDaysNumSaveKeyFor7Days", 0);
    old7DayStartTime = _getUserDefaultIntValue("oldDaysStartTimeInGameSaveKeyFor7Days", 0);
    oldToNewState = _getUserDefaultIntValue("oldEventSystemToNewSystemOverDay", -2);
    defaultIntervalSec = config->getEventConfig_InGameTimeIntervalForEvent3_Minute() * 60;
}

void AdWorthEventDataUtils::updateCommonValue()
{
    TamblinFile* file = TamblinFile::getInstance();
    TamblinTool* tool = TamblinTool::getInstance();
    // Rules read these fields and not the sources, so between two calls they see the same figures
    // whatever happens in the game.
    playTimeSec = file->getGameTotalTimeSec() + static_cast<int>(tool->getIntervalTimeForStart("GameTotalTime"));
    hoursSinceFirstLaunch = static_cast<int>((tool->getCurTimeSec() - file->getFirstLaunchSec()) / 3600);
    AdWorthStatistic* statistic = AdWorthStatistic::getInstance();
    interstitialShows = statistic->adShowExceptTamblin(AdMediationLink::kShowInterstitial);
    videoShows = statistic->adShow(AdMediationLink::kShowVideo);
}

void AdWorthEventDataUtils::checkUserFirstLoginDayPlayTime()
{
    // Hours are cut to whole ones, so up to 23 means the first 24 hours. The flag is stored and
    // not taken back here, so later starts still know that the first day reached the limit.
    if (hoursSinceFirstLaunch <= 23 && playTimeSec >= firstDayLimitSec && firstDayFlag <= 0) {
        firstDayFlag = 1;
        _setUserDefaultIntValue(kKeyFirstDayFlag, 1);
    }
}

void AdWorthEventDataUtils::countAdshowNumForEvent()
{
    // The level is decided once. After that the stored mark ends each call here, so later shows
    // change none of the three levels.
    if (worthLevel1 == kWorthLevelReached) return;
    AdWorthStatistic* statistic = AdWorthStatistic::getInstance();
    // Decided the first time the count reaches 19 or more (a count that passed 19 unseen still decides).
    if (statistic->adShowExceptTamblin(AdMediationLink::kShowInterstitial) < kWorthLevelShows) return;
    worthLevel1 = kWorthLevelReached;
    _setUserDefaultIntValue(kKeyWorthLevel1, worthLevel1);
    const int high = statistic->adInterstitialShowNum(AD_WORTH_LEVEL_HIGH);
    const int middle = statistic->adInterstitialShowNum(AD_WORTH_LEVEL_MIDDLE);
    // Ten high shows are needed for level 3, ten high and middle shows together for level 2. With
    // 4 high and 6 middle only level 2 is set beside level 1; with 10 high all three are.
    if (high > 9) {
        worthLevel3 = kWorthLevelReached;
        _setUserDefaultIntValue(kKeyWorthLevel3, worthLevel3);
    }
    if (middle + high > 9) {
        worthLevel2 = kWorthLevelReached;
        _setUserDefaultIntValue(kKeyWorthLevel2, worthLevel2);
    }
}

bool AdWorthEventDataUtils::isUserWorthEqualTo(int level) const
{
    // The levels include each other: a user with level 3 also passes 1 and 2. Level 0 passes for
    // everybody and an unknown level for nobody.
    switch (level) {
    case 0:
        return true;
    case 1:
        return worthLevel1 == kWorthLevelReached;
    case 2:
        return worthLevel2 == kWorthLevelReached;
    case 3:
        return worthLevel3 == kWorthLevelReached;
    default:
        return false;
    }
}

int AdWorthEventDataUtils::getWorthLevel(int level) const
{
    switch (level) {
    case 1:
        return worthLevel1;
    case 2:
        return worthLevel2;
    case 3:
        return worthLevel3;
    default:
        return 0;
    }
}

// ---- slots ----

std::string AdWorthEventDataUtils::_getUserDefaultKeyByIntKey(const std::string& base, int slot)
{
    // Slot 0 uses the bare base key and the others add slot + 1, so slot 1 ends in 2 and slot 6 in
    // 7. The scheme must stay, or stored values would no longer be found. The sum is 64-bit, so
    // the largest slot number does not overflow.
    if (slot == 0) return base;
    return base + std::to_string(int64_t{slot} + 1);
}

void AdWorthEventDataUtils::_storeWorthSlot(int slot)
{
    // Writes without a flush; the callers flush once after their last change.
    UserDefault::getInstance()->setFloatForKey(_getUserDefaultKeyByIntKey(kSlotBaseWorth, slot), worthSlots[slot]);
}

void AdWorthEventDataUtils::addUserOldTotalAdWorthNum(float worth)
{
    // Only slots already in the map grow, which is why a rule loads its slot when it is created.
    // Each slot gets the full worth: after a show worth 5, two slots with 10 and 0 hold 15 and 5.
    for (auto& [slot, value] : worthSlots) {
        value += worth;
        _storeWorthSlot(slot);
    }
    UserDefault::getInstance()->flush();
}

float AdWorthEventDataUtils::unsendWorth(int slot)
{
    // Loads an unknown slot first; operator[] alone would give 0 and hide the stored worth.
    if (!worthSlots.count(slot)) initialLastRecordWorth(slot);
    return worthSlots[slot];
}

bool AdWorthEventDataUtils::isIntervalWorthSendable(int slot, float interval)
{
    return unsendWorth(slot) >= interval;
}

void AdWorthEventDataUtils::updateIntervalWorthSendable(int slot, float interval)
{
    if (slot < 0) return;
    // Keeps the surplus for the next interval: 130 less 100 leaves 30. The caller must have
    // checked the amount with isIntervalWorthSendable, as nothing here stops the value from going
    // below 0.
    worthSlots[slot] = unsendWorth(slot) - interval;
    _storeWorthSlot(slot);
    UserDefault::getInstance()->flush();
}

void AdWorthEventDataUtils::updataUnsendWorth(int slot)
{
    updataUnsendWorth(slot, 0.f);
}

void AdWorthEventDataUtils::updataUnsendWorth(int slot, float value)
{
    // A negative slot is what a rule without a "worthKey" passes; it is neither changed nor
    // stored.
    if (slot < 0) return;
    worthSlots[slot] = value;
    _storeWorthSlot(slot);
    UserDefault::getInstance()->flush();
}

void AdWorthEventDataUtils::initialLastRecordWorth(int slot)
{
    // Replaces the value in memory. Since changes are stored at once, a second rule naming the
    // same slot reloads the current worth and not an old one.
    worthSlots[slot] = storedFloat(_getUserDefaultKeyByIntKey(kSlotBaseWorth, slot));
}

int AdWorthEventDataUtils::getLastTimeStamp(int slot)
{
    if (!timeSlots.count(slot)) initialLastRecordTime(slot);
    return timeSlots[slot];
}

void AdWorthEventDataUtils::updateTimeStamp(int slot, int stamp)
{
    if (slot < 0) return;
    // The caller chooses the stamp: type 3 passes the old one plus an interval, type 5 the present
    // play time.
    timeSlots[slot] = stamp;
    _setUserDefaultIntValue(_getUserDefaultKeyByIntKey(kSlotBaseTime, slot), stamp);
}

void AdWorthEventDataUtils::initialLastRecordTime(int slot)
{
    timeSlots[slot] = _getUserDefaultIntValue(_getUserDefaultKeyByIntKey(kSlotBaseTime, slot), 0);
}

void AdWorthEventDataUtils::_copyWorthKeyToNewKeyWorkOnlyOnce(int from, int to)
{
    // For 0 and 6 the flag ends in "0To6", so another pair of slots would have its own flag.
    const std::string flag = kCopyFlagPrefix + std::to_string(from) + "To" + std::to_string(to);
    if (_getUserDefaultIntValue(flag, 0) == 1) return;
    const float value = storedFloat(_getUserDefaultKeyByIntKey(kSlotBaseWorth, from));
    // Only the whole part is carried over: 37.8 becomes 37. A value that is not a number becomes
    // 0, as it would otherwise spoil every later sum in the slot.
    worthSlots[to] = std::isnan(value) ? 0.f : std::trunc(value);
    _storeWorthSlot(to);
    // Written after the worth, so that an interruption before this point leads to a new copy and
    // not to a lost one. The call also flushes both values.
    _setUserDefaultIntValue(flag, 1);
}

// ---- purchases, level ends, countries ----

void AdWorthEventDataUtils::updatePurchaseIncreaseValue(float amount)
{
    // Negative amounts are ignored, so the sum grows until a type 11 rule sends and clears it. It
    // is stored, so a purchase still waiting survives a restart.
    if (amount < 0.f) return;
    purchaseIncrease += amount;
    UserDefault::getInstance()->setFloatForKey(kKeyPurchaseIncrease, purchaseIncrease);
    UserDefault::getInstance()->flush();
}

void AdWorthEventDataUtils::clearPurchaseIncreaseAfterEventSend()
{
    purchaseIncrease = 0.f;
    UserDefault::getInstance()->setFloatForKey(kKeyPurchaseIncrease, 0.f);
    UserDefault::getInstance()->flush();
}

int AdWorthEventDataUtils::updatetLastStartLevelTimeStampSeconds()
{
    // Counted from the first launch and not from the epoch, the seconds fit an int for about 68
    // years.
    lastLevelEndSec = static_cast<int>(TamblinTool::getInstance()->getCurTimeSec() -
                                       TamblinFile::getInstance()->getFirstLaunchSec());
    return lastLevelEndSec;
}

bool AdWorthEventDataUtils::checkUserRetuenAfterHours(int hours) const
{
    // Multiplied in 64 bits, since 600000 hours are already 2160000000 seconds, beyond the int
    // range.
    return int64_t{lastLevelEndSec} >= int64_t{hours} * 3600;
}

float AdWorthEventDataUtils::getCountryWorth(const std::string& country) const
{
    auto it = countryCoefficients.find(country);
    // 0 means unknown, and the type 8 rule takes it as a reason not to fire.
    return it == countryCoefficients.end() ? 0.f : it->second;
}

bool AdWorthEventDataUtils::isSendFirebaseCommonEvents() const
{
    return TamblinAppConfig::getInstance()->isTestOpen("dropdom_android_events");
}

bool AdWorthEventDataUtils::isSend48H5DaysLoginEvents() const
{
    return TamblinAppConfig::getInstance()->isEventOpen("event_48h5dayslogin_open");
}

int AdWorthEventDataUtils::_getUserDefaultIntValue(const std::string& key, int defaultValue)
{
    return UserDefault::getInstance()->getIntegerForKey(key, defaultValue);
}

void AdWorthEventDataUtils::_setUserDefaultIntValue(const std::string& key, int value)
{
    UserDefault::getInstance()->setIntegerForKey(key, value);
    UserDefault::getInstance()->flush();
}

// ---- the previous system ----

void AdWorthEventDataUtils::setOldSystemStateData()
{
    oldToNewState = _getUserDefaultIntValue("oldEventSystemToNewSystemOverDay", -2);
    // The comparison is made in one run only; later runs keep the state read above.
    if (UserDefault::getInstance()->getBoolForKey("isCheckCompletForFirstRun", false)) return;
    if (old30MinDayIndex == -1) {
        oldToNewState = -1;
    } else {
        // Days since the last one recorded by the previous system: today gives state 2, yesterday
        // 1, anything older 0. With day 12 now and day 11 recorded, the state is 1. A recorded day
        // in the future leaves the state as read, and no recorded day at all gives -1.
        const int d = oldSystemDay() - old30MinDayIndex;
        if (d >= 2)
            oldToNewState = 0;
        else if (d == 1)
            oldToNewState = 1;
        else if (d == 0)
            oldToNewState = 2;
    }
    UserDefault::getInstance()->setBoolForKey("isCheckCompletForFirstRun", true);
    _setUserDefaultIntValue("oldEventSystemToNewSystemOverDay", oldToNewState);
}

int AdWorthEventDataUtils::getOldDataHandle5DayLoginOver30minNum()
{
    // Needs the state from setOldSystemStateData. In state 2 the previous system's play time for
    // today goes to GameTimeDataMonitor once; -1 then marks it as handed over. If today was
    // already counted as complete, it is taken off the count.
    if (oldToNewState == 2) {
        if (login5DaysInGameTime != -1) {
            GameTimeDataMonitor::getInstance()->setOneDayPlayTimeSec(oldSystemDay(), login5DaysInGameTime);
            login5DaysInGameTime = -1;
            _setUserDefaultIntValue("login5DaysingametimeSaveKeyFor5Days", -1);
            if (login5DaysTodayOver != 0) --login5DaysCount;
        }
        return login5DaysCount;
    }
    if (oldToNewState == 1) return login5DaysCount;
    // An older or missing record does not continue the series, so the count starts from 0.
    return 0;
}

int AdWorthEventDataUtils::getOldData7DayLoginNum()
{
    if (old7DayDayIndex == -1) return 0;
    // A count whose last day is not today is returned unchanged. If it is today, that day is taken
    // off once: a stored 4 becomes 3, and the stored flag keeps later calls at 3.
    if (UserDefault::getInstance()->getBoolForKey("isHasMinusLoginDayForFirstRun", false) ||
        old7DayDayIndex != oldSystemDay())
        return login7DaysCount;
    --login7DaysCount;
    _setUserDefaultIntValue("loginDaysNumSaveKeyFor7Days", login7DaysCount);
    UserDefault::getInstance()->setBoolForKey("isHasMinusLoginDayForFirstRun", true);
    UserDefault::getInstance()->flush();
    return login7DaysCount;
}

void AdWorthEventDataUtils::setOldData7DayPlayTimeOver50min()
{
    if (old7DayDayIndex == -1 || old7DayDayIndex != oldSystemDay() || old7DayStartTime == -1) return;
    GameTimeDataMonitor::getInstance()->setOneDayPlayTimeSec(oldSystemDay(),
                                                             hoursSinceFirstLaunch - old7DayStartTime);
    // Marks the hand-over as done in memory and in the store, so the test at the top ends later
    // calls.
    old7DayStartTime = -1;
    _setUserDefaultIntValue("oldDaysStartTimeInGameSaveKeyFor7Days", -1);
}

// ---- test helpers ----

std::string AdWorthEventDataUtils::testPrintUserWorth() const
{
    char text[96];
    // Three ints of up to 11 characters and the fixed text need 58 characters, so the buffer does
    // not cut them off.
    std::snprintf(text, sizeof(text), "level1:%d, level2:%d, level3:%d", worthLevel1, worthLevel2, worthLevel3);
    return text;
}

void AdWorthEventDataUtils::testPrintTimeVector() const
{
    std::string text;
    for (const auto& [slot, stamp] : timeSlots)
        text += to_string_event(slot) + ":" + to_string_event(stamp) + " * ";
    (void)text;
}

void AdWorthEventDataUtils::testPrintWorthVector() const
{
    std::string text;
    for (const auto& [slot, worth] : worthSlots)
        text += to_string_event(slot) + ":" + to_string_event(worth) + " * ";
    (void)text;
}

void AdWorthEventDataUtils::testResetData()
{
    init();
    // Cleared after init, which may itself fill slot 6. The stored values remain, and a slot
    // returns with them when it is next read.
    timeSlots.clear();
    worthSlots.clear();
}

} // namespace ad

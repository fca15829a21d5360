/*
 * Drives the stored counters of AdWorthEventDataUtils directly, with no rules file and no
 * scheduler ticks. The tests seed UserDefault, call through counters(), and compare the getter,
 * the stored value or both, so the key names are part of what is checked. restartStats() separates
 * what a run holds in memory from what it reads back; in the loops over cases the seeds follow it
 * and come before the first read of the counter they feed. Those loops also delete marks of
 * decisions made once, because a stored decision would not be made again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mediation_fake.h"
#include "stats_fixture.h"

using ad::AdWorthEventDataUtils;
using fenmo2d::UserDefault;
using json11::Json;

namespace {

// The accessors fetch the singletons at each use. After restartStats() the tests go through
// counters() again and drop any pointer taken before it.
class ValueCountersTest : public stats_test::StatsTest
{
  protected:
    AdWorthEventDataUtils* counters() { return AdWorthEventDataUtils::getInstance(); }
    UserDefault* store() { return UserDefault::getInstance(); }

    // Filled by the worth level test alone. googletest builds a new fixture object for each test,
    // so units do not carry over.
    stats_test::FakeMediation mediation;
};

TEST_F(ValueCountersTest, SlotKeysAndTheSlotsOfNoNumber)
{
    struct Case
    {
        int slot;
        const char* worthKey;
        const char* timeKey;
    };
    // Slot 0 uses the bare base name; another slot appends slot + 1, so 1 gives "2", -1 gives "0"
    // and -2 gives "-1". For 2147483647 the suffix is 2147483648, which a 32-bit int cannot hold,
    // so the sum has to be made in a wider type.
    const Case cases[] = {{0, "adwdu_213_oldTotal", "oldInGameTotalTimeName"},
                          {1, "adwdu_213_oldTotal2", "oldInGameTotalTimeName2"},
                          {6, "adwdu_213_oldTotal7", "oldInGameTotalTimeName7"},
                          {-1, "adwdu_213_oldTotal0", "oldInGameTotalTimeName0"},
                          {-2, "adwdu_213_oldTotal-1", "oldInGameTotalTimeName-1"},
                          {2147483647, "adwdu_213_oldTotal2147483648", "oldInGameTotalTimeName2147483648"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        EXPECT_EQ(AdWorthEventDataUtils::_getUserDefaultKeyByIntKey(AdWorthEventDataUtils::kSlotBaseWorth, c.slot),
                  c.worthKey);
        EXPECT_EQ(AdWorthEventDataUtils::_getUserDefaultKeyByIntKey(AdWorthEventDataUtils::kSlotBaseTime, c.slot),
                  c.timeKey);
    }

    AdWorthEventDataUtils* d = counters();
    // Slot -1 starts at 3, and none of the four update calls that follow may change its worth or
    // write its stamp.
    store()->setFloatForKey("adwdu_213_oldTotal0", 3.f);
    d->updataUnsendWorth(-1);
    d->updataUnsendWorth(-1, 9.f);
    d->updateIntervalWorthSendable(-1, 1.f);
    d->updateTimeStamp(-1, 50);
    EXPECT_EQ(store()->getFloatForKey("adwdu_213_oldTotal0"), 3.f);
    // The default -7 tells a key that was not written from one holding 0.
    EXPECT_EQ(store()->getIntegerForKey("oldInGameTotalTimeName0", -7), -7);
    // Reading slot -1 loads it; from then on every ad show adds to it.
    EXPECT_EQ(d->unsendWorth(-1), 3.f);
    // 3 + 2.5 = 5.5, and the sum is in the store at once, without waiting for a restart.
    d->addUserOldTotalAdWorthNum(2.5f);
    EXPECT_EQ(d->unsendWorth(-1), 5.5f);
    EXPECT_EQ(store()->getFloatForKey("adwdu_213_oldTotal0"), 5.5f);
    // The threshold is inclusive: 5.5 is sendable at 5.5 but not at 5.6.
    EXPECT_TRUE(d->isIntervalWorthSendable(-1, 5.5f));
    EXPECT_FALSE(d->isIntervalWorthSendable(-1, 5.6f));

    // A slot of a number goes down and is cleared; stamps are stored.
    d->updataUnsendWorth(2, 10.f);
    // Taking 4 from the 10 leaves 6, so the remainder survives a send. The call without an amount
    // then empties the slot.
    d->updateIntervalWorthSendable(2, 4.f);
    EXPECT_EQ(store()->getFloatForKey("adwdu_213_oldTotal3"), 6.f);
    d->updataUnsendWorth(2);
    EXPECT_EQ(d->unsendWorth(2), 0.f);
    d->updateTimeStamp(4, 600);
    EXPECT_EQ(store()->getIntegerForKey("oldInGameTotalTimeName5"), 600);
    // After the restart the 600 can come only from the store; slot 5, which has no stamp, reads 0.
    restartStats();
    EXPECT_EQ(counters()->getLastTimeStamp(4), 600);
    EXPECT_EQ(counters()->getLastTimeStamp(5), 0);
}

TEST_F(ValueCountersTest, SlotSixStartsOnceFromTheWholeUnsentWorthOfSlotZero)
{
    // The first read of slot 6 copies slot 0 cut to a whole number, 12.7 to 12, writes it under
    // the slot's own key and sets the mark that stops a second copy.
    store()->setFloatForKey("adwdu_213_oldTotal", 12.7f);
    EXPECT_EQ(counters()->unsendWorth(6), 12.f);
    EXPECT_EQ(store()->getFloatForKey("adwdu_213_oldTotal7"), 12.f);
    EXPECT_EQ(store()->getIntegerForKey("isHaveCopyWorthKey0To6"), 1);
    counters()->addUserOldTotalAdWorthNum(1.f);
    EXPECT_EQ(store()->getFloatForKey("adwdu_213_oldTotal7"), 13.f);

    // Later starts do not copy again.
    store()->setFloatForKey("adwdu_213_oldTotal", 40.f);
    // A repeated copy would give 40 here. The 13 is the first copy of 12 plus the 1 added since.
    restartStats();
    EXPECT_EQ(counters()->unsendWorth(6), 13.f);
    // A negative worth is cut toward zero too.
    restartStats();
    // With the mark gone the copy runs again and replaces the 13 already stored. -2.9 gives -2,
    // where rounding down would give -3.
    store()->deleteValueForKey("isHaveCopyWorthKey0To6");
    store()->setFloatForKey("adwdu_213_oldTotal", -2.9f);
    EXPECT_EQ(counters()->unsendWorth(6), -2.f);
}

TEST_F(ValueCountersTest, WorthLevelsAreDecidedWhenTheInterstitialCountFirstReachesNineteen)
{
    // 9 interstitial units of priorities 9..1: high = ranks 0, 1; middle = ranks 2-4; low = ranks 5-8.
    struct Case
    {
        const char* name;
        int high, middle, low, house; // stored shows before the counted one (a low unit)
        int level1, level2, level3;
    };
    // The first two cases store 18 shows, and the counted one makes 19, the point of decision.
    // "past 19 unseen" goes from 24 to 25 and is still decided, so the test is "at least 19", not
    // "exactly 19". "18 only" stores 17 and ends at 18, leaving every level at 0. A level that is
    // met reads 2.
    const Case cases[] = {
        {"6 high, 5 middle", 6, 5, 7, 0, 2, 2, 0},
        {"10 high", 10, 0, 8, 0, 2, 2, 2},
        {"past 19 unseen", 4, 4, 16, 0, 2, 0, 0},
        {"18 only", 6, 5, 6, 0, 0, 0, 0},
        {"house ads do not count", 6, 5, 6, 30, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartStats();
        // A level 1 left by the case before would block the decision, so the three keys are
        // removed before the counters are used again.
        for (const char* key : {AdWorthEventDataUtils::kKeyWorthLevel1, AdWorthEventDataUtils::kKeyWorthLevel2,
                                AdWorthEventDataUtils::kKeyWorthLevel3})
            store()->deleteValueForKey(key);
        mediation = {};
        for (int p = 9; p >= 1; --p)
            mediation.addUnit("u" + std::to_string(p), 1, 100, "admob", p);
        // This unit has the highest priority, 50, yet the tiers start at u9, and its 30 shows in
        // the last case must not lift the total of 18 to 19.
        mediation.addUnit("115", 1, 206, "tamblin", 50);
        mediation.install();
        ad::AdWorthStatistic::getInstance()->initWithAdJson({});
        // u9, u8 high; u7..u5 middle; u4..u1 low.
        Json::object shows{{"u9", Json(c.high / 2)}, {"u8", Json(c.high - c.high / 2)}, {"u7", Json(c.middle)},
                           {"u1", Json(c.low)},      {"115", Json(c.house)}};
        // The high shows are split between u9 and u8, 10 as 5 and 5, so a tier has to be summed
        // over its units.
        store()->setStringForKey(ad::AdWorthDataUtils::kKeyShowsByAdKey, toCompactJson(Json(shows)));
        // Counts one show of u2, a low unit, and with it triggers the decision on the stored
        // totals.
        ad::AdWorthDataUtils::getInstance()->addUserTotalAdWorthForAdType("u2", 1.f);
        EXPECT_EQ(counters()->getWorthLevel(1), c.level1);
        EXPECT_EQ(counters()->getWorthLevel(2), c.level2);
        EXPECT_EQ(counters()->getWorthLevel(3), c.level3);
        // They read back after a restart.
        restartStats();
        EXPECT_EQ(counters()->testPrintUserWorth(), "level1:" + std::to_string(c.level1) +
                                                        ", level2:" + std::to_string(c.level2) +
                                                        ", level3:" + std::to_string(c.level3));
    }
    // The two later keys end in U+201D.
    EXPECT_EQ(std::string(AdWorthEventDataUtils::kKeyWorthLevel2), "ud_key_adShowInter_totalx3\u201D");
    // The plain part of the key is 26 bytes long, so this compares just the three UTF-8 bytes of
    // the mark. Changing them would lose the values already stored under the key.
    EXPECT_EQ(std::string(AdWorthEventDataUtils::kKeyWorthLevel3).substr(26), "\xE2\x80\x9D");
    EXPECT_EQ(store()->getIntegerForKey("ud_key_adShowInter_totalx8\xE2\x80\x9D"), 0);
    EXPECT_EQ(store()->getIntegerForKey("ud_key_adShowInter_totalx3\xE2\x80\x9D"), 0);

    // Once level 1 is decided nothing changes again.
    store()->setIntegerForKey(AdWorthEventDataUtils::kKeyWorthLevel1, 2);
    store()->flush();
    restartStats();
    counters()->countAdshowNumForEvent();
    EXPECT_EQ(counters()->getWorthLevel(2), 0);
}

TEST_F(ValueCountersTest, WorthLevelsPlayTimeAndTheFirstDayFlag)
{
    struct Level
    {
        int level;
        bool equal;
    };
    // With no level reached, 0 is the one value that matches. 4 and -1 lie outside the three
    // levels and must answer false, too.
    for (const Level& l : {Level{0, true}, Level{1, false}, Level{3, false}, Level{4, false}, Level{-1, false}}) {
        SCOPED_TRACE(l.level);
        EXPECT_EQ(counters()->isUserWorthEqualTo(l.level), l.equal);
    }

    struct Case
    {
        const char* name;
        double hoursAfterLaunch;
        int bookedSeconds;
        int flag;
    };
    // 23.9 hours are 86040 s; with the 100 s added below the check runs at 86140 s, still inside
    // the first 86400. The limit of 1200 s is inclusive, and play time reached after the first day
    // does not count, however long.
    const Case cases[] = {{"20 minutes on the first day", 23.9, 1200, 1},
                          {"a second short", 2, 1199, 0},
                          {"reached 30 h after the launch", 30, 5000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartStats();
        store()->deleteValueForKey(AdWorthEventDataUtils::kKeyFirstDayFlag);
        TamblinFile::getInstance()->setFirstLaunchSec(static_cast<int>(wall - c.hoursAfterLaunch * 3600));
        // Play time is the booked part plus the running stopwatch: 1100 stored and 100 on the
        // clock make 1200. The stopwatch has to start before the clock moves, or the last 100 s
        // would be missing.
        TamblinPlatform::setIntForKey("TamblinGameTotalTimeSec", c.bookedSeconds - 100);
        TamblinFile::getInstance()->reload();
        TamblinTool::getInstance()->setStartTime("GameTotalTime");
        wall += 100;
        // Refreshes the play time after the clock has moved; the flag check comes after it.
        counters()->updateCommonValue();
        EXPECT_EQ(counters()->getPlayTimeSec(), c.bookedSeconds);
        counters()->checkUserFirstLoginDayPlayTime();
        EXPECT_EQ(counters()->getFirstDayFlag(), c.flag);
        EXPECT_EQ(store()->getIntegerForKey(AdWorthEventDataUtils::kKeyFirstDayFlag), c.flag);
    }
}

TEST_F(ValueCountersTest, PurchasesLevelEndsCountriesAndSettings)
{
    AdWorthEventDataUtils* d = counters();
    d->updatePurchaseIncreaseValue(0.99f);
    // A negative amount is ignored: 0.99 + 4.99 = 5.98.
    d->updatePurchaseIncreaseValue(-1.f);
    d->updatePurchaseIncreaseValue(4.99f);
    restartStats();
    EXPECT_FLOAT_EQ(counters()->getPurchaseIncreaseValue(), 5.98f);
    counters()->clearPurchaseIncreaseAfterEventSend();
    // Clearing stores a 0 and does not remove the key; a missing key would give the default -1.
    EXPECT_EQ(store()->getFloatForKey(AdWorthEventDataUtils::kKeyPurchaseIncrease, -1.f), 0.f);

    // No level ended in this run yet.
    TamblinFile::getInstance()->setFirstLaunchSec(static_cast<int>(wall) - 2 * 3600);
    // False although the launch was two hours ago, because the test needs a level end in this run.
    // The next call books one at 7200 s after the launch, which passes 2 hours inclusively and
    // fails 3.
    EXPECT_FALSE(counters()->checkUserRetuenAfterHours(1));
    EXPECT_EQ(counters()->updatetLastStartLevelTimeStampSeconds(), 7200);
    EXPECT_TRUE(counters()->checkUserRetuenAfterHours(2));
    EXPECT_FALSE(counters()->checkUserRetuenAfterHours(3));

    struct Country
    {
        const char* code;
        float worth;
    };
    // The code must match exactly: lower case "jp", an empty code and an unknown one have no
    // worth.
    for (const Country& c : {Country{"JP", 1.35f}, Country{"US", 1.2f}, Country{"AT", 0.81f}, Country{"MD", 0.06f},
                             Country{"TN", 0.03f}, Country{"XX", 0.f}, Country{"", 0.f}, Country{"jp", 0.f}}) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(counters()->getCountryWorth(c.code), c.worth);
    }
    // A look-up that inserted missing codes would have raised this count already, as three unknown
    // ones were asked for above.
    EXPECT_EQ(counters()->countryWorthCount(), 98u);
    EXPECT_EQ(counters()->getCountryWorth("XX"), 0.f);
    EXPECT_EQ(counters()->countryWorthCount(), 98u) << "a look-up adds nothing";

    EXPECT_EQ(counters()->getDefaultIntervalSec(), 1200);
    writeAsset("app.txt", "[event_config]\nkInGameTimeIntervalForEvent3 = 30\n[gs2s]\ngoogleS2SToken = tok\n"
                          "googleS2SLinkId = link\n[is_test_open]\ndropdom_android_events = true\n");
    // The new settings show after a restart. The interval is given in minutes, so 30 becomes 1800
    // s, and a switch absent from the file reads false.
    restartStats();
    EXPECT_EQ(counters()->getDefaultIntervalSec(), 1800);
    EXPECT_EQ(counters()->getGoogleToken(), "tok");
    EXPECT_EQ(counters()->getGoogleLinkId(), "link");
    EXPECT_TRUE(counters()->isSendFirebaseCommonEvents());
    EXPECT_FALSE(counters()->isSend48H5DaysLoginEvents());
    EXPECT_EQ(counters()->getVideoShows(), 0);
    EXPECT_EQ(ad::to_string_event(1.5f), "1.5");
    EXPECT_EQ(ad::to_string_event(0.1f), "0.1");
    // Six significant digits are kept, so larger amounts lose their last ones.
    EXPECT_EQ(ad::to_string_event(1234567.f), "1.23457e+06");
    EXPECT_EQ(ad::to_string_event(-3), "-3");
}

TEST_F(ValueCountersTest, TheOldSystemStateFromTheLastThirtyMinuteDay)
{
    struct Case
    {
        int oldDay; // -1: none
        int hours;  // since the first launch
        int state;
    };
    // 100 hours: day 4.
    const Case cases[] = {{-1, 100, -1}, {3, 100, 1}, {4, 100, 2}, {2, 100, 0}, {1, 100, 0}, {9, 100, -2}};
    // 100 hours / 24 gives day 4. An old day equal to today gives 2, yesterday 1, an earlier day
    // 0, a later day -2 and no old day -1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.oldDay);
        restartStats();
        // Both keys go, since a finished check would only reread the state of the case before.
        store()->deleteValueForKey("isCheckCompletForFirstRun");
        store()->deleteValueForKey("oldEventSystemToNewSystemOverDay");
        store()->setIntegerForKey("oldDaysInGame30minslasttimeSaveKeyFor5Days", c.oldDay);
        TamblinFile::getInstance()->setFirstLaunchSec(static_cast<int>(wall) - c.hours * 3600);
        counters()->setOldSystemStateData();
        EXPECT_EQ(store()->getIntegerForKey("oldEventSystemToNewSystemOverDay"), c.state);
        EXPECT_TRUE(store()->getBoolForKey("isCheckCompletForFirstRun"));
    }
    // Once checked, the state is only reread.
    store()->setIntegerForKey("oldEventSystemToNewSystemOverDay", 7);
    counters()->setOldSystemStateData();
    EXPECT_EQ(store()->getIntegerForKey("oldEventSystemToNewSystemOverDay"), 7);

    // The 7-day count is lowered once on the day it was last kept.
    restartStats();
    TamblinFile::getInstance()->setFirstLaunchSec(static_cast<int>(wall) - 100 * 3600);
    store()->setIntegerForKey("oldDaysIndexSaveKeyInGameFor7Days", 4);
    store()->setIntegerForKey("loginDaysNumSaveKeyFor7Days", 5);
    // Today is day 4, equal to the stored day, so 5 becomes 4. The second call must not lower it
    // to 3.
    EXPECT_EQ(counters()->getOldData7DayLoginNum(), 4);
    EXPECT_EQ(counters()->getOldData7DayLoginNum(), 4);
    EXPECT_EQ(store()->getIntegerForKey("loginDaysNumSaveKeyFor7Days"), 4);
}

} // namespace

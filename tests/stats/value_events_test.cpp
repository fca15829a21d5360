/*
 * Runs the value-event rules from their JSON file to the events they send. Each test writes the
 * rules, seeds the stored counters, calls start() and moves the scheduler by ticks of 3 s, then
 * checks the events together with the marks, stamps and worth slots left behind. Those leftovers
 * decide whether a rule fires again, so they matter as much as the events. The event log and the
 * store both outlive restartStats(); the loops over cases therefore delete the log and the sent
 * marks before they start the next run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "value_events_fixture.h"

using ad::AdWorthEventUtils;
using Strings = std::vector<std::string>;

namespace {

// Adds nothing to the fixture and just gives these tests a suite name of their own.
class ValueKindsTest : public stats_test::ValueEventsTest
{
};

// One rule of each kind, each reporting to its own analytics kind 101 to 111.
const char* kOnePerKind = R"({
  "eventType1": {"r1": {"eventName": "t1", "playTimeMins": 30, "userLevel": 0, "showInterstitialAd": 0, "sendFirebase": 101}},
  "eventType2": {"r2": {"eventName": "t2", "playTimeMins": 30, "sendFirebase": 102}},
  "eventType3": {"r3": {"timeKey": 3, "timeIntervalMins": 10, "sendFirebase": 103}},
  "eventType4": {"r4": {"worthKey": 4, "worthInterval": 1000, "sendFirebase": 104}},
  "eventType5": {"r5": {"timeKey": 5, "worthKey": 5, "timeIntervalMins": 30, "sendFirebase": 105, "sendFacebook": 5}},
  "eventType6": {"r6": {"worthKey": 7, "worthInterval": 0.5, "sendFirebase": 106}},
  "eventType7": {"r7": {"eventName": "t7", "showVideoAd": 2, "sendFirebase": 107}},
  "eventType8": {"r8": {"eventName": "t8", "sendFirebase": 108}},
  "eventType9": {"r9": {"eventName": "t9", "timeLimitHour": 2, "sendFirebase": 109}},
  "eventType10": {"r10": {"eventName": "t10", "loginDay": 3, "sendFirebase": 110}},
  "eventType11": {"r11": {"sendFacebook": 11, "sendFirebase": 111, "sendFirebaseValue": 0}}
})";

TEST_F(ValueKindsTest, OneRuleOfEachKindFiresAtTheFirstTickAndTheRepeatingOnesGoOn)
{
    rules(kOnePerKind);
    // 35 minutes of play: past the 30 minutes of kinds 1, 2 and 5, and enough for three 10-minute
    // intervals of kind 3.
    playTime(2100);
    // Three worth slots for three ways of spending them: kind 4 takes steps of 1000 from slot 4,
    // kind 5 reports slot 5 divided by ten, and kind 6 reports slot 7 in thousands.
    worthSlot(4, 2500);
    worthSlot(5, 250);
    worthSlot(7, 734);
    shows(3, 2);
    store()->setStringForKey(ad::AdWorthUtils::kKeyCountryIp, "US");
    // Kind 8 compares the total with the country's worth in thousands: 1.2 for US makes 1200,
    // reached exactly.
    store()->setFloatForKey(ad::AdWorthDataUtils::kKeyTotalWorth, 1200.f);
    StatsLinks::Links links;
    // Days 0, 1 and 2 answer true, the three login days that r10 asks for.
    links.isOneDayUserLoginAndPlay = [](int day) { return day >= 0 && day < 3; };
    StatsLinks::set(std::move(links));
    AdWorthEventUtils* events = start();
    ad::AdWorthEventDataUtils::getInstance()->updatePurchaseIncreaseValue(4.99f);
    // Kind 9 needs a level end from this run, so one is booked after start(). At 3 hours it passes
    // the rule's limit of 2.
    ad::AdWorthEventDataUtils::getInstance()->updatetLastStartLevelTimeStampSeconds(); // 3 h after the launch
    ASSERT_EQ(events->getRules().size(), 11u);

    advance(2.9, 2.9);
    EXPECT_TRUE(firebaseEvents().empty()) << "no tick before 3 s";
    advance(0.1, 0.1);
    // Checked in the byte order of the kind names: 1, 10, 11, 2, 3, ... 9.
    EXPECT_EQ(firebaseEvents(),
              (Strings{"101", "110", "111=4.99", "102", "103", "104=1", "105=25", "106=0.734", "107", "108", "109"}));
    // Kind 3 moves its stamp by one interval, from 0 to 600, and not to the current 2100. Missed
    // intervals are thus made up one per tick.
    EXPECT_EQ(stampStored(3), 600);
    // One step of 1000 is taken from 2500 and the rest waits for the next tick.
    EXPECT_EQ(worthSlotStored(4), 1500.f);
    // Kind 5 sets its stamp to the current play time, unlike kind 3, so the time already played is
    // used up in one go.
    EXPECT_EQ(stampStored(5), 2100);
    EXPECT_EQ(worthSlotStored(5), 0.f);
    EXPECT_EQ(worthSlotStored(7), 0.f);
    EXPECT_EQ(store()->getFloatForKey(ad::AdWorthEventDataUtils::kKeyPurchaseIncrease, -1.f), 0.f);
    // These six kinds fire once. The mark 2 under the rule's event name means sent, and it is what
    // holds them back later.
    for (const char* name : {"t1", "t2", "t7", "t8", "t9", "t10"})
        EXPECT_EQ(store()->getIntegerForKey(std::string("adwe_state_") + name), 2) << name;
    // Two Facebook items were queued (kinds 11 and 5); one left in this tick.
    EXPECT_EQ(facebookValueEvents(), (Strings{"11:4.99"}));
    // The queue is kept as two parallel strings with a "*" after each item. Kind 11 was queued
    // first, because "eventType11" sorts before "eventType5", and so it left first.
    EXPECT_EQ(store()->getStringForKey(AdWorthEventUtils::kKeyQueueKinds), "5*");
    EXPECT_EQ(store()->getStringForKey(AdWorthEventUtils::kKeyQueueValues), "25*");

    // The second tick: the interval and worth-step rules again, the other Facebook item.
    tick();
    Strings sent = firebaseEvents();
    ASSERT_EQ(sent.size(), 13u);
    // Two new events join the first eleven. Kinds 5, 6 and 11 stay silent because their worth or
    // purchase amount was cleared, the others because of their sent marks.
    EXPECT_EQ(Strings(sent.begin() + 11, sent.end()), (Strings{"103", "104=1"}));
    EXPECT_EQ(stampStored(3), 1200);
    // 500 is less than a step of 1000, so kind 4 is finished until more worth arrives.
    EXPECT_EQ(worthSlotStored(4), 500.f);
    EXPECT_EQ(facebookValueEvents(), (Strings{"11:4.99", "5:25"}));
    EXPECT_EQ(store()->getStringForKey(AdWorthEventUtils::kKeyQueueKinds), "");

    // Kind 3 once more (stamp 1800), then it waits until the play time reaches 2400 s.
    tick();
    // This tick sends nothing: 2100 - 1800 = 300 s, short of the 600 s interval.
    tick();
    EXPECT_EQ(firebaseEvents().size(), 14u);
    EXPECT_EQ(stampStored(3), 1800);
    // 2400 - 1800 = 600, exactly one interval, which is enough.
    playTime(2400);
    tick();
    EXPECT_EQ(firebaseEvents().back(), "103");
    EXPECT_EQ(stampStored(3), 2400);

    // Once-rules stay sent after a restart.
    restartStats();
    mediation.install();
    // Play time far beyond every limit, so that the stored marks alone hold back kinds 1 and 2.
    playTime(99999);
    start();
    tick();
    sent = firebaseEvents();
    // The log carries on over the restart: 15 events from the first run and one more from kind 3,
    // which has no sent mark.
    ASSERT_EQ(sent.size(), 16u);
    EXPECT_EQ(sent.back(), "103");
}

TEST_F(ValueKindsTest, TheCasesOfEachKind)
{
    struct Case
    {
        const char* name;
        const char* rule;         // the kind and its one rule
        int playSeconds;
        float slot1;              // unsent worth of slot 1
        int interstitials, videos;
        float purchase;
        // The events that each tick adds. An empty second list means that the rule fired once or
        // used up what it needs.
        std::vector<std::string> firstTick, secondTick;
        float slot1After;
    };
    // Kind 4 with a limit of 3 hours stays silent because the fixture puts the launch exactly 3
    // hours back, so that limit is exclusive. The 500 of kind 6 and the 1200 s default interval of
    // kind 5 are inclusive, while kind 2 needs more than its minutes: 1800 s fails and 1801 s
    // passes. With isNeedWorthRetain the slot keeps its 250, and the second tick is silent only
    // because the stamp has moved to 1800.
    const Case cases[] = {
        {"kind 4: two steps leave 500, each with the value 1",
         R"({"eventType4": {"r": {"worthKey": 1, "worthInterval": 1000, "sendFirebase": 44}}})", 0, 2500, 0, 0, 0,
         {"44=1"}, {"44=1"}, 500},
        {"kind 4: only before the hour limit",
         R"({"eventType4": {"r": {"worthKey": 1, "worthInterval": 1000, "timeLimitHour": 3, "sendFirebase": 44}}})",
         0, 2500, 0, 0, 0, {}, {}, 2500},
        {"kind 6: fires at 500 and clears the slot",
         R"({"eventType6": {"r": {"worthKey": 1, "worthInterval": 0.5, "sendFirebase": 46}}})", 0, 500, 0, 0, 0,
         {"46=0.5"}, {}, 0},
        {"kind 6: below the threshold",
         R"({"eventType6": {"r": {"worthKey": 1, "worthInterval": 0.5, "sendFirebase": 46}}})", 0, 499.9f, 0, 0, 0,
         {}, {}, 499.9f},
        {"kind 5: 250 reports 25",
         R"({"eventType5": {"r": {"timeKey": 1, "worthKey": 1, "timeIntervalMins": 30, "sendFirebase": 45}}})", 1800,
         250, 0, 0, 0, {"45=25"}, {}, 0},
        {"kind 5: the worth stays with isNeedWorthRetain",
         R"({"eventType5": {"r": {"timeKey": 1, "worthKey": 1, "timeIntervalMins": 30, "isNeedWorthRetain": true,
              "sendFirebase": 45}}})",
         1800, 250, 0, 0, 0, {"45=25"}, {}, 250},
        {"kind 5: 20 minutes without an interval",
         R"({"eventType5": {"r": {"timeKey": 1, "worthKey": 1, "sendFirebase": 45}}})", 1200, 10, 0, 0, 0, {"45=1"},
         {}, 0},
        {"kind 5: a second short of 20 minutes",
         R"({"eventType5": {"r": {"timeKey": 1, "worthKey": 1, "sendFirebase": 45}}})", 1199, 10, 0, 0, 0, {}, {}, 10},
        {"kind 5: nothing unsent",
         R"({"eventType5": {"r": {"timeKey": 1, "worthKey": 1, "sendFirebase": 45}}})", 5000, 0, 0, 0, 0, {}, {}, 0},
        {"kind 5 with shows and play time: the interstitial test holds it back",
         R"({"eventType5": {"r": {"timeKey": 1, "worthKey": 1, "showInterstitialAd": 5, "playTimeMins": 1,
              "sendFirebase": 45}}})",
         5000, 10, 4, 0, 0, {}, {}, 10},
        {"kind 5 with shows and play time: both pass",
         R"({"eventType5": {"r": {"timeKey": 1, "worthKey": 1, "showInterstitialAd": 5, "playTimeMins": 1,
              "sendFirebase": 45}}})",
         5000, 10, 5, 0, 0, {"45=1"}, {}, 0},
        {"kind 1 without a worth level never fires",
         R"({"eventType1": {"r": {"eventName": "n", "sendFirebase": 41}}})", 5000, 0, 50, 0, 0, {}, {}, 0},
        {"kind 1 with level 0 ignores the levels",
         R"({"eventType1": {"r": {"eventName": "n", "userLevel": 0, "sendFirebase": 41}}})", 5000, 0, 0, 0, 0,
         {"41"}, {}, 0},
        {"kind 2 needs play time past its minutes",
         R"({"eventType2": {"r": {"eventName": "n", "playTimeMins": 30, "sendFirebase": 42}}})", 1800, 0, 0, 0, 0,
         {}, {}, 0},
        {"kind 2 with an interstitial count",
         R"({"eventType2": {"r": {"eventName": "n", "playTimeMins": 30, "showInterstitialAd": 3, "sendFirebase": 42}}})",
         1801, 0, 3, 0, 0, {"42"}, {}, 0},
        {"kind 7 counts videos",
         R"({"eventType7": {"r": {"eventName": "n", "showVideoAd": 3, "sendFirebase": 47}}})", 0, 0, 0, 2, 0, {}, {},
         0},
        {"kind 11 after a purchase, once",
         R"({"eventType11": {"r": {"sendFirebase": 51, "sendFirebaseValue": 0}}})", 0, 0, 0, 0, 4.99f, {"51=4.99"},
         {}, 0},
        {"kind 11 without a Firebase value sends the plain event",
         R"({"eventType11": {"r": {"sendFirebase": 51}}})", 0, 0, 0, 0, 4.99f, {"51"}, {}, 0},
        {"kind 11 without a purchase", R"({"eventType11": {"r": {"sendFirebase": 51}}})", 0, 0, 0, 0, 0, {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartStats();
        // Without this, firebaseEvents() would still list the events of earlier cases. If there is
        // no file yet, remove() just returns false.
        std::filesystem::remove(dir + "writable/" + DesktopSdkPlatform::kEventLogFileName);
        mediation.install();
        // A leftover mark for "n" would silence the next rule of that name. The second key is the
        // stamp of slot 1; left at 5000 by one case, it would hold back a later kind 5 rule with
        // less play time.
        for (const char* key : {"adwe_state_n", "oldInGameTotalTimeName2", "isHaveEventRecordForFirstDay20Mins"})
            store()->deleteValueForKey(key);
        rules(c.rule);
        playTime(c.playSeconds);
        worthSlot(1, c.slot1);
        shows(c.interstitials, c.videos);
        // Stored before start(), so that the new run finds the purchase already made.
        store()->setFloatForKey(ad::AdWorthEventDataUtils::kKeyPurchaseIncrease, c.purchase);
        start();
        tick();
        EXPECT_EQ(firebaseEvents(), c.firstTick);
        tick();
        // The log grows from tick to tick, so the second comparison expects the events of both.
        Strings both = c.firstTick;
        both.insert(both.end(), c.secondTick.begin(), c.secondTick.end());
        EXPECT_EQ(firebaseEvents(), both);
        EXPECT_FLOAT_EQ(ad::AdWorthEventDataUtils::getInstance()->unsendWorth(1), c.slot1After);
    }
}

TEST_F(ValueKindsTest, CountryWorthReturnLoginDaysAndTheFirstDayTests)
{
    struct Case
    {
        const char* name;
        const char* rule;
        const char* country;
        float totalWorth;
        int firstDayFlag;
        // Separate from the total play time, which is 0 in every case here.
        int dayZeroSeconds; // play on install day 0
        int loggedDays;     // days 0.. the tracking model answers for
        // Hours from the launch to a level end in this run; -1 books none. The 0 of the other
        // kinds still books one, right at the launch, which their rules do not look at.
        double levelEndHours;
        bool fires;
    };
    // The threshold is the country's worth times 1000: US 1.2 gives 1200 and JP 1.35 gives 1350. A
    // country with no listed worth must not fire at all; taking its 0 as the threshold would let
    // any total pass.
    const char* country = R"({"eventType8": {"r": {"eventName": "n", "sendFirebase": 48}}})";
    const char* returning = R"({"eventType9": {"r": {"eventName": "n", "timeLimitHour": 2, "sendFirebase": 49}}})";
    const char* login = R"({"eventType10": {"r": {"eventName": "n", "loginDay": 3, "sendFirebase": 40}}})";
    // The total play time is 0, so the 600 minutes are out of reach and just the first-day test
    // can let the rule through. It needs 30 minutes, or 1800 s, on day 0.
    const char* firstDay = R"({"eventType7": {"r": {"eventName": "n", "playTimeMins": 600, "timeLimitMins": 30,
                                  "showVideoAd": 0, "sendFirebase": 47}}})";
    // With a limit of 15 minutes the stored flag is enough, even though day 0 has no play at all.
    const char* firstDayShort = R"({"eventType7": {"r": {"eventName": "n", "playTimeMins": 600, "timeLimitMins": 15,
                                  "showVideoAd": 0, "sendFirebase": 47}}})";
    // With no timeLimitMins, play on day 0 is not looked at: 99999 s without the flag do not fire.
    const char* flagOnly = R"({"eventType7": {"r": {"eventName": "n", "playTimeMins": 600, "showVideoAd": 0,
                                  "sendFirebase": 47}}})";
    const Case cases[] = {
        {"US at 1200", country, "US", 1200.f, 0, 0, 0, 0, true},
        {"US at 1199", country, "US", 1199.f, 0, 0, 0, 0, false},
        {"JP needs 1350", country, "JP", 1300.f, 0, 0, 0, 0, false},
        {"an unlisted country", country, "XYZ", 1e9f, 0, 0, 0, 0, false},
        {"no country", country, "", 1e9f, 0, 0, 0, 0, false},
        {"a level end 2 h after the launch", returning, "", 0, 0, 0, 0, 2, true},
        {"a level end before 2 h", returning, "", 0, 0, 0, 0, 1.9, false},
        {"no level end in this run", returning, "", 0, 0, 0, 0, -1, false},
        {"three login days", login, "", 0, 0, 0, 3, 0, true},
        {"two login days", login, "", 0, 0, 0, 2, 0, false},
        {"30 minutes on day 0", firstDay, "", 0, 0, 1800, 0, 0, true},
        {"29 minutes on day 0", firstDay, "", 0, 0, 1799, 0, 0, false},
        {"the first-day flag passes a limit of 20 minutes or less", firstDayShort, "", 0, 1, 0, 0, 0, true},
        {"the flag alone does not pass a limit above 20", firstDay, "", 0, 1, 0, 0, 0, false},
        {"without a limit the flag decides", flagOnly, "", 0, 1, 0, 0, 0, true},
        {"without a limit and no flag", flagOnly, "", 0, 0, 99999, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartStats();
        std::filesystem::remove(dir + "writable/" + DesktopSdkPlatform::kEventLogFileName);
        mediation.install();
        store()->deleteValueForKey("adwe_state_n");
        // The country of an earlier case must not answer in place of the one set below.
        store()->deleteValueForKey(ad::AdWorthUtils::kKeyCountryIp);
        rules(c.rule);
        playTime(0);
        firstLaunchHoursAgo(3);
        store()->setFloatForKey(ad::AdWorthDataUtils::kKeyTotalWorth, c.totalWorth);
        store()->setIntegerForKey(ad::AdWorthEventDataUtils::kKeyFirstDayFlag, c.firstDayFlag);
        // A JSON list of seconds per day whose first element is the install day.
        store()->setStringForKey(GameTimeDataMonitor::kKeyDayVector, "[" + std::to_string(c.dayZeroSeconds) + "]");
        const std::string code = c.country;
        const int logged = c.loggedDays;
        setSourceCountry(code);
        StatsLinks::Links links;
        // The count is captured by value because the function is called later, from the ticks.
        links.isOneDayUserLoginAndPlay = [logged](int day) { return day < logged; };
        StatsLinks::set(std::move(links));
        start();
        if (c.levelEndHours >= 0) {
            // Moving the launch makes a level end booked now fall this many hours after it: 1.9
            // hours are 6840 s, short of the 7200 s needed. start() has to come first, as the
            // level end must belong to the run it opens.
            firstLaunchHoursAgo(c.levelEndHours);
            ad::AdWorthEventDataUtils::getInstance()->updatetLastStartLevelTimeStampSeconds();
        }
        tick();
        tick();
        // Two ticks and still one event, so a rule that fires does so once.
        EXPECT_EQ(firebaseEvents().size(), c.fires ? 1u : 0u);
        EXPECT_EQ(store()->getIntegerForKey("adwe_state_n"), c.fires ? 2 : 0);
    }
}

TEST_F(ValueKindsTest, SendingOrderMinimumIntervalAndNamespacedStates)
{
    // One rule with every target: Google, Facebook queue, analytics, custom, Google purchase, in that order.
    rules(R"({"eventType3": {"all": {"timeKey": 1, "timeIntervalMins": 1, "sendGoogle": "session_start",
                 "sendFacebook": 9, "sendFirebase": 42, "sendCostom": "lvl", "sendGoogleValue": 2, "sendPurchase": 3,
                 "minContinuousSendingInterval": 3600}},
              "eventType2": {"named": {"eventName": "ana20201231_logindex", "playTimeMins": 0, "sendFirebase": 43}}})");
    // Ten minutes of play against an interval of one minute makes the first rule due at the first
    // tick.
    playTime(600);
    startGateway();
    store()->setStringForKey("adsource_idfa_real", "ad-id-1");
    start();
    clear();
    tick();
    // The order is read from the log, where the step is the text after the first colon and a
    // space. A colon ahead of the kind name in a line would break this.
    std::vector<std::string> steps;
    for (const std::string& line : lines)
        if (line.find("AdWorthEvent eventType3:") != std::string::npos) steps.push_back(line.substr(line.find(':') + 2));
    EXPECT_EQ(steps, (Strings{"Google event session_start", "Facebook event 9 queued", "analytics event 42",
                              "custom event lvl", "Google purchase"}));
    settle();
    std::vector<std::string> conversions;
    for (const auto& r : gateway.requests())
        if (r.path == AdMobNetWork::kConversionPath) conversions.push_back(r.param("app_event_type") + " " + r.param("value"));
    // Requests may reach the gateway in any order, so they are sorted before comparing; the order
    // of sending was checked on the log above.
    std::sort(conversions.begin(), conversions.end());
    // The purchase value is "sendPurchase" (read after "sendGoogleValue").
    EXPECT_EQ(conversions, (Strings{"custom ", "in_app_purchase 3.0000", "session_start "}));

    // The interval rule is due every tick but sends at most once an hour in this run.
    playTime(100000);
    for (int i = 0; i < 10; ++i)
        tick();
    // "43" comes first because "eventType2" sorts before "eventType3". The ten ticks cover 30 s,
    // far below the 3600 s between two sends, so no second "42" appears.
    EXPECT_EQ(firebaseEvents(), (Strings{"43", "42"}));
    // An hour on the wall clock is enough to release the rule; the play time is unchanged.
    wall += 3600;
    tick();
    EXPECT_EQ(firebaseEvents(), (Strings{"43", "42", "42"}));

    // A rule's name reaches only its own namespaced key: the analytics index is the layer's own.
    EXPECT_EQ(store()->getIntegerForKey("adwe_state_ana20201231_logindex"), 2);
    // The rule is named exactly like the key under which the analytics layer keeps its event
    // index. Without the "adwe_state_" prefix the mark 2 would overwrite that index, which must
    // still equal the index of the last event sent.
    EXPECT_EQ(store()->getIntegerForKey("ana20201231_logindex"), analyticsEvents().back().params["idx"].int_value());
}

} // namespace

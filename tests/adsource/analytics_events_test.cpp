/*
 * Calls the analytics singleton and reads back, from the desktop's event log, the name and the
 * JSON parameters of what it sent. Creating the singleton is a step in itself, because it sends
 * the registration or update event when one is due; tests that count events or measure time
 * therefore create it first. The event index, the registration and the last country, IP and
 * advertising id outlive the instance, which the tests check with restartStats. Time comes from
 * the stepped clock wall. The cases of a table mostly share one instance and one log, so their
 * order can matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "../stats/stats_fixture.h"
#include "TamblinClass/AdSource/OrvGoogleAnalytics.h"
#include "TamblinClass/Tool/DeviceIdUtils.h"
#include "TamblinClass/Tool/TamblinPlatform.h"
#include "base/UserDefault.h"
#include "platform/JniHelper.h"

using json11::Json;
using orvAnalytics::OrvGoogleAnalytics;

namespace {

class AnalyticsTest : public stats_test::StatsTest
{
  protected:
    // The first call creates the instance, and so does the first one after a restart or
    // destroyInstance. A bare analytics() in a test is there for that effect.
    OrvGoogleAnalytics* analytics() { return OrvGoogleAnalytics::getInstance(); }

    // The last analytics event in the log.
    Analytics last() const
    {
        // The log is read again on each call. An empty log gives a default event, so that a
        // comparison fails instead of back() being called on an empty vector, which is undefined.
        auto events = analyticsEvents();
        return events.empty() ? Analytics{} : events.back();
    }
};

TEST_F(AnalyticsTest, FreshInstallRegistersWithTheCommonKeysAndTheIndexGoesOnAcrossARestart)
{
    analytics();
    auto events = analyticsEvents();
    // ASSERT, because events[0] is read next and must exist.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "ANA_kRegistUser");
    const Json& p = events[0].params;
    // The full key list is compared, so a common key that is added or dropped shows up here. The
    // keys come in alphabetical order.
    EXPECT_EQ(keysOf(p), (std::vector<std::string>{"first_ver", "group", "id", "idx", "local_time", "time",
                                                   "user_id", "ver"}));
    // "id" is the number of the event type, 1 for a registration, while "idx" is the running
    // number of the event.
    EXPECT_EQ(p["id"].int_value(), 1);
    EXPECT_EQ(p["idx"].int_value(), 1);
    EXPECT_EQ(p["first_ver"].int_value(), 7);
    EXPECT_EQ(p["ver"].int_value(), 7);
    EXPECT_EQ(p["group"].int_value(), 0);
    EXPECT_EQ(p["time"].number_value(), 1700000000.0);
    // This is the instant of "time" written as UTC.
    EXPECT_EQ(p["local_time"].string_value(), "2023-11-14 22:13:20");
    EXPECT_EQ(p["user_id"].string_value(), TamblinFile::getInstance()->getRandomUUID());
    EXPECT_EQ(p["user_id"].string_value().size(), 50u);

    // The analytics user id is the SDK's random user id (the event log withholds it).
    EXPECT_EQ(DesktopSdkPlatform::appState().analyticsUserId, p["user_id"].string_value());

    // The instance goes, but the log file stays: the registration of the first run is still entry
    // 0 below.
    restartStats();
    analytics()->onLevelStart(3);
    events = analyticsEvents();
    ASSERT_EQ(events.size(), 2u) << "the registration is not sent again";
    EXPECT_EQ(events[1].name, "ANA_kLevelStart");
    // The index goes on from the stored 1; a start from the beginning would give 1 again.
    EXPECT_EQ(events[1].params["idx"].int_value(), 2);
    EXPECT_EQ(events[1].params["level_id"].int_value(), 3);
}

TEST_F(AnalyticsTest, AnInstallFirstLaunchedWithAnEarlierVersionReportsAnUpdate)
{
    struct Case
    {
        int firstVersion; // 0: a fresh install
        const char* name;
        int firstVer;
    };
    // The running version is 7. A first version of 5 is older, so the install reports an update
    // and keeps 5 as first_ver. With 7 it is the same version and counts as a registration, as
    // does 0, where 7 is taken as the first version.
    const Case cases[] = {{0, "ANA_kRegistUser", 7}, {5, "ANA_kUpdateUser", 5}, {7, "ANA_kRegistUser", 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstVersion);
        // The order matters: the old instance goes first, then the log, the registered mark and
        // the first version are set up, and only then does analytics() create the instance that
        // decides which event to send.
        restartStats();
        std::filesystem::remove(dir + "writable/" + DesktopSdkPlatform::kEventLogFileName);
        fenmo2d::UserDefault::getInstance()->deleteValueForKey(OrvGoogleAnalytics::kKeyRegistered);
        TamblinPlatform::setIntForKey("StatisticsFirstVersionCode", c.firstVersion);
        // The first version was changed in the platform's store behind the back of TamblinFile,
        // which has to read it again.
        TamblinFile::getInstance()->reload();
        analytics();
        auto events = analyticsEvents();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].name, c.name);
        EXPECT_EQ(events[0].params["id"].int_value(), std::string(c.name) == "ANA_kRegistUser" ? 1 : 12);
        EXPECT_EQ(events[0].params["first_ver"].int_value(), c.firstVer);
    }
}

TEST_F(AnalyticsTest, CountryIpAndAdvertisingIdAreReportedOnlyWhenTheyChange)
{
    analytics();
    struct Step
    {
        // A plain function pointer is enough, since the lambdas below capture nothing and convert
        // to it. It lets one table mix three different reports.
        void (*report)(OrvGoogleAnalytics*, const std::string&);
        const char* value;
        bool sent;
    };
    auto country = [](OrvGoogleAnalytics* a, const std::string& v) { a->onAdWorthCountryGot(v); };
    // The server time is the same in each call, so only the IP can make a difference here.
    auto ip = [](OrvGoogleAnalytics* a, const std::string& v) { a->onGotIPAndServerTime(v, 123); };
    auto idfa = [](OrvGoogleAnalytics* a, const std::string& v) { a->onGotUserIDFA(v); };
    // Each step is compared with the value the step before left. An empty IP is a value like any
    // other: it is sent once and not repeated. An empty country is sent each time, since a stored
    // empty country does not count as already reported.
    const Step steps[] = {
        {country, "US", true}, {country, "US", false}, {country, "JP", true}, {country, "", true},
        {country, "", true},   {ip, "1.2.3.4", true},  {ip, "1.2.3.4", false}, {ip, "", true},
        {ip, "", false},       {idfa, "ad-1", true},   {idfa, "ad-1", false},  {idfa, "ad-2", true},
    };
    // Starts from the events already logged, here the registration, and grows by one for each step
    // that should send.
    size_t expected = analyticsEvents().size();
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        steps[i].report(analytics(), steps[i].value);
        if (steps[i].sent) ++expected;
        EXPECT_EQ(analyticsEvents().size(), expected);
    }
    const auto events = analyticsEvents();
    EXPECT_EQ(events.back().name, "ANA_kGotUserIDFA");
    EXPECT_EQ(events.back().params["user_idfa"].string_value(), "ad-2");

    // The last values survive a restart: the same ones are still not sent again.
    restartStats();
    // The stored values are now an empty IP, "ad-2" and an empty country. The first two calls
    // repeat them and send nothing; "JP" differs from the empty country and is sent.
    analytics()->onGotIPAndServerTime("", 0);
    analytics()->onGotUserIDFA("ad-2");
    analytics()->onAdWorthCountryGot("JP");
    EXPECT_EQ(analyticsEvents().size(), expected + 1) << "only the country: the stored one is empty";
    EXPECT_EQ(last().name, "ANA_kUpdateCountry");
}

TEST_F(AnalyticsTest, PricesAreScaledByAThousandAndTruncated)
{
    struct Case
    {
        float price;
        int sent;
    };
    // The price times 1000 is cut toward zero: 0.0019 gives 1.9 and is sent as 1, and -0.0019
    // gives -1. NaN becomes 0, and values outside the range of int stop at its limits, because a
    // plain conversion of them would be undefined in C++.
    const Case cases[] = {{0.0019f, 1},
                          {0.0009f, 0},
                          {2.5f, 2500},
                          {0.003f, 3},
                          {-0.0019f, -1},
                          {0.f, 0},
                          {std::numeric_limits<float>::quiet_NaN(), 0},
                          {1e30f, std::numeric_limits<int>::max()},
                          {-1e30f, std::numeric_limits<int>::min()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        analytics()->onAdShow("unit", c.price, 100, "AdType_Interstitial_Admob", "less", "Before", "");
        EXPECT_EQ(last().name, "ANA_kAdShow");
        // Compared as doubles, which hold each int exactly, so the two limits of int are compared
        // without rounding.
        EXPECT_EQ(last().params["ecpm"].number_value(), c.sent);
        analytics()->onAdSourceGot("api", "ch", "from", "creative", "US", c.price, "cid", "link");
        EXPECT_EQ(last().name, "ANA_kAdSourceGot");
        EXPECT_EQ(last().params["price"].number_value(), c.sent);
    }
    // The banner refresh sends the eCPM as it is (a float widened to double).
    analytics()->onBannerShowOrRefresh("b", 0.1f, 1, 2, 3);
    // 0.1f widened to double is not the double 0.1, so the expected value has to take the same way
    // through float.
    EXPECT_EQ(last().params["ecpm"].number_value(), static_cast<double>(0.1f));
}

TEST_F(AnalyticsTest, TheSubChannelIsCutTo98BytesOnACharacterBoundary)
{
    // Written as its bytes, because the limit counts bytes and not characters.
    const std::string four = "\xF0\x9F\x8D\xAC"; // one 4-byte character
    struct Case
    {
        std::string text;
        std::string sent;
    };
    // The limit falls at 98 bytes. Two characters of 4 bytes take 8, so 90 of the 100 letters
    // still fit; after 94 letters one such character just fits, and after 97 it would need 101
    // bytes and is dropped whole. Cutting inside it would leave invalid UTF-8.
    const Case cases[] = {
        {std::string(120, 'a'), std::string(98, 'a')},
        {std::string(98, 'b'), std::string(98, 'b')},
        {std::string(97, 'c'), std::string(97, 'c')},
        // The character takes bytes 97 to 100: it is left out whole.
        {std::string(97, 'd') + four + "tail", std::string(97, 'd')},
        // It ends exactly at byte 98: kept.
        {std::string(94, 'e') + four + "tail", std::string(94, 'e') + four},
        {four + four + std::string(100, 'f'), four + four + std::string(90, 'f')},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size());
        analytics()->onAdSourceGot("api", "ch", c.text, "creative", "US", 1.f, "cid", "link");
        EXPECT_EQ(last().params["sub_channel_from"].string_value(), c.sent);
    }
    // The other texts are sent whole.
    analytics()->onAdSourceGot("api", "ch", "x", std::string(120, 'z'), "US", 1.f, "cid", "link");
    // All 120 bytes arrive, although they are more than the 98 allowed for the text next to it.
    EXPECT_EQ(last().params["sub_channel_creative"].string_value().size(), 120u);
}

TEST_F(AnalyticsTest, CustomEventsGoOutUnderThePrefixWithTheirKeysPrefixed)
{
    // The first version is set, and TamblinFile reloaded, before analytics() is called for the
    // first time in this test.
    TamblinPlatform::setIntForKey("StatisticsFirstVersionCode", 4);
    TamblinFile::getInstance()->reload();
    analytics()->onOrvANACustomEvent("LevelActionStatistics_database_insert_error",
                                     std::map<std::string, std::string>{{"errorCode", "19"}, {"errorMsg", "full"}});
    Analytics e = last();
    EXPECT_EQ(e.name, "ANA_kce_LevelActionStatistics_database_insert_error");
    // 31 is the custom event type. Its table name is not used here: the event goes out under the
    // prefix and the caller's own name.
    EXPECT_EQ(e.params["id"].int_value(), 31);
    EXPECT_EQ(e.params["orvctm_event_name"].string_value(), "LevelActionStatistics_database_insert_error");
    EXPECT_EQ(e.params["orvctm_errorCode"].string_value(), "19");
    EXPECT_EQ(e.params["orvctm_errorMsg"].string_value(), "full");
    // Json equality also compares the type, so this requires the version as the text "4" and not
    // as the number 4.
    EXPECT_EQ(e.params["orvctm_firstver"], Json("4"));

    // A custom key "event_name" replaces the name parameter, "firstver" is replaced by the version;
    // json values go across as they are.
    analytics()->onOrvANACustomEvent(
        "N", std::map<std::string, Json>{{"event_name", Json("other")}, {"firstver", Json(99)}, {"n", Json(1.5)}});
    e = last();
    EXPECT_EQ(e.name, "ANA_kce_N");
    // The caller's keys are applied after the name parameter and before the version, which is why
    // one of them wins and the other loses.
    EXPECT_EQ(e.params["orvctm_event_name"].string_value(), "other");
    EXPECT_EQ(e.params["orvctm_firstver"], Json("4"));
    EXPECT_EQ(e.params["orvctm_n"].number_value(), 1.5);
}

TEST_F(AnalyticsTest, ItemMapsBecomeAJsonTextAndAnEmptyMapAddsNoItems)
{
    // A negative key and a count of 0 are kept in the text. The order -5, 1, 10 is the same for
    // numbers and for strings, so the expected text does not depend on which of the two sorts it.
    const std::map<int, int> items{{10, 3}, {1, 2}, {-5, 0}};
    analytics()->getReward(2, 8, items);
    EXPECT_EQ(last().name, "ANA_kGetReward");
    // "items" is a string that holds JSON, not a nested object, so it is read with string_value.
    EXPECT_EQ(last().params["items"].string_value(), "{\"-5\":0,\"1\":2,\"10\":3}");
    analytics()->inAppPurchased(11, 8, 2, items);
    EXPECT_EQ(last().params["items"].string_value(), "{\"-5\":0,\"1\":2,\"10\":3}");
    analytics()->consume(11, 4, 8, {{7, 1}});
    EXPECT_EQ(last().params["items"].string_value(), "{\"7\":1}");
    EXPECT_EQ(last().params["count"].int_value(), 4);

    analytics()->getReward(2, 8, {});
    // The whole key list is compared, so "items" has to be missing altogether and not merely be
    // empty.
    EXPECT_EQ(keysOf(last().params), (std::vector<std::string>{"group", "id", "idx", "level_id", "local_time",
                                                               "time", "timing", "user_id", "ver"}));
    analytics()->inAppPurchased(11, 8, 2, {});
    // json11 gives a null value for a key that is not there, so is_null stands for a missing
    // parameter here.
    EXPECT_TRUE(last().params["items"].is_null());
    analytics()->consume(11, 4, 8, {});
    EXPECT_TRUE(last().params["items"].is_null());
}

TEST_F(AnalyticsTest, SessionTimeIsTheWholeSecondsSinceTheLastResumeOrPause)
{
    // Created before the clock moves, since the first pause is measured from the creation.
    analytics();
    struct Step
    {
        double after; // seconds on the clock since the previous step
        bool pause;   // else a resume
        int sessionTime;
    };
    // Fractions of a second are dropped, so 90.9 gives 90 and 0.999 gives 0. A resume sets the
    // starting point anew: the 3600 seconds in the background are not part of the 61 reported
    // after it.
    const Step steps[] = {
        {90.9, true, 90}, // measured from the creation
        {5.5, true, 5},   // a pause without a resume measures from the previous pause
        {30, false, 0},   {0.999, true, 0}, {3600, false, 0}, {61.2, true, 61},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.after);
        // The clock is moved before the report, so the step's time belongs to the stretch that
        // this report ends.
        wall += s.after;
        if (s.pause) {
            analytics()->onAppPause();
            EXPECT_EQ(last().name, "ANA_kAppOnPause");
            EXPECT_EQ(last().params["session_time"].int_value(), s.sessionTime);
        } else {
            analytics()->onAppResume();
            EXPECT_EQ(last().name, "ANA_kAppOnResume");
            // Only a pause carries a session time; a resume leaves the key out.
            EXPECT_TRUE(last().params["session_time"].is_null());
        }
    }
}

TEST_F(AnalyticsTest, ABlacklistedDeviceSendsItsDueRegistrationAndNothingAfter)
{
    // The id is put into the settings before the instance is created, as the blacklist is checked
    // against it from then on.
    fenmo2d::UserDefault::getInstance()->setStringForKey(DeviceIdUtils::kKeyDeviceId, "device-7");
    // The list belongs to the class and not to an instance, so it can be filled before there is
    // one and has to be cleared by hand further down.
    OrvGoogleAnalytics::addAnalyticsBlacklist("other");
    OrvGoogleAnalytics::addAnalyticsBlacklist("device-7");
    analytics();
    EXPECT_EQ(analyticsNames(), (std::vector<std::string>{"ANA_kRegistUser"}));
    // The message says that the device is on the statistics blacklist and is not counted.
    EXPECT_TRUE(contains("在统计黑名单里，不统计！"));
    analytics()->onLevelStart(1);
    analytics()->onAppPause();
    analytics()->onOrvAnalyticsEventNoParam(42);
    EXPECT_EQ(analyticsNames(), (std::vector<std::string>{"ANA_kRegistUser"}));
    // The index stays at 1: events held back by the blacklist do not use up numbers.
    EXPECT_EQ(fenmo2d::UserDefault::getInstance()->getIntegerForKey(OrvGoogleAnalytics::kKeyLogIndex), 1);

    // A device not on the list sends.
    OrvGoogleAnalytics::clearAnalyticsBlacklist();
    // The list is non-empty again, so the event below goes out because the id does not match and
    // not because there is no list.
    OrvGoogleAnalytics::addAnalyticsBlacklist("other");
    restartStats();
    fenmo2d::UserDefault::getInstance()->setStringForKey(DeviceIdUtils::kKeyDeviceId, "device-7");
    analytics()->onLevelStart(1);
    EXPECT_EQ(analyticsNames().back(), "ANA_kLevelStart");
}

TEST_F(AnalyticsTest, TheDeviceIdIsLoggedOnlyInLogMode)
{
    fenmo2d::UserDefault::getInstance()->setStringForKey(DeviceIdUtils::kKeyDeviceId, "device-secret");
    for (bool logMode : {false, true}) {
        SCOPED_TRACE(logMode);
        // The captured log is emptied for each mode, or an id logged in one round would be found
        // in the next.
        clear();
        // The id is logged while the instance is created, so the old one has to go and the mode
        // has to be set before analytics() is called.
        OrvGoogleAnalytics::destroyInstance();
        TamblinTool::SetLogMode(logMode);
        analytics();
        EXPECT_EQ(contains("device-secret"), logMode);
    }
    // The log mode is shared by the whole process and would otherwise stay on for the tests that
    // follow.
    TamblinTool::SetLogMode(false);
}

TEST_F(AnalyticsTest, MissingJavaMethodsGiveVersionZeroOrLoseTheEventAfterTheIndexWasRaised)
{
    // The registration is sent while all Java methods are still there and takes index 1.
    analytics();
    // Without the version method: "ver" 0, the event still goes out.
    fenmo2d::JniHelper::unregisterStaticMethod(TamblinPlatform::kJavaClass, "getAppVersion", "()I");
    analytics()->onLevelStart(4);
    EXPECT_EQ(last().name, "ANA_kLevelStart");
    EXPECT_EQ(last().params["ver"].int_value(), 0);
    EXPECT_EQ(last().params["idx"].int_value(), 2);

    // Without the event method: lost, the index raised all the same.
    fenmo2d::JniHelper::unregisterStaticMethod(TamblinPlatform::kJavaClass, "SendGoogleAnalyticsEventLog",
                                               "(Ljava/lang/String;Ljava/lang/String;)V");
    analytics()->onLevelStart(5);
    // Still the registration and level 4; the event for level 5 left no entry.
    EXPECT_EQ(analyticsEvents().size(), 2u);
    // The index is raised and stored before the event is handed to Java, so the lost event has
    // used up 3.
    EXPECT_EQ(fenmo2d::UserDefault::getInstance()->getIntegerForKey(OrvGoogleAnalytics::kKeyLogIndex), 3);
    // Puts the removed methods back, for the event below and for the tests that follow.
    DesktopPlatform::registerDefaults();
    analytics()->onLevelStart(6);
    // 3 is never used again, so a lost event shows as a gap in the indexes of the log.
    EXPECT_EQ(last().params["idx"].int_value(), 4);
}

TEST_F(AnalyticsTest, EventTypesAndTheirNames)
{
    struct Case
    {
        int type;
        const char* name;
    };
    // The named types are not continuous: 13 has no name although 12 has one, and 105 is the last
    // before the unnamed 106. Types without a name get the unknown name and are still sent.
    const Case cases[] = {{1, "ANA_kRegistUser"},
                          {12, "ANA_kUpdateUser"},
                          {31, "ANA_kCustomEvent"},
                          {41, "purchase"},
                          {53, "ANA_kOrvGeneralEvent_AdWorth0005_1D"},
                          {90, "ANA_kOrvGeneralEvent_Login5Day"},
                          {105, "ANA_kPaymentAction"},
                          {0, "ANA_kUnknown"},
                          {13, "ANA_kUnknown"},
                          {106, "ANA_kUnknown"},
                          {-1, "ANA_kUnknown"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The lookup is static and works without an instance; the call after it checks that the
        // event sent uses the same name.
        EXPECT_EQ(OrvGoogleAnalytics::_getEventNameWithEventType(c.type), c.name);
        analytics()->onOrvAnalyticsEventNoParam(c.type);
        EXPECT_EQ(last().name, c.name);
        // The type goes out twice, as the common "id" and as the event's own "event_type_int".
        EXPECT_EQ(last().params["id"].int_value(), c.type);
        EXPECT_EQ(last().params["event_type_int"].int_value(), c.type);
    }
    // The purchase forms.
    analytics()->onOrvAnalyticsEventPurchase(44, 0.5f);
    EXPECT_EQ(last().name, "ANA_kOrvGeneralEvent_HV");
    // 0.5 and 0.25 are exact in binary, so the float given and the double read back are equal
    // without a tolerance.
    EXPECT_EQ(last().params["orv_ad_purchase"].number_value(), 0.5);
    EXPECT_EQ(last().params["value"].number_value(), 0.5);
    EXPECT_EQ(last().params["currency"].string_value(), "USD");
    analytics()->onOrvAnalyticsEventPurchase(0.25f);
    // The form without a type sends the name of type 41 and, unlike the form with a type, no
    // currency.
    EXPECT_EQ(last().name, "purchase");
    EXPECT_TRUE(last().params["currency"].is_null());
    analytics()->onOrvAnalyticsEventPurchase01(0.25f);
    EXPECT_EQ(last().name, "ANA_kOrvGeneralEvent_AdWorth01");
    analytics()->onOrvAnalyticsEventPurchase001(0.25f);
    EXPECT_EQ(last().name, "ANA_kOrvGeneralEvent_AdWorth001");
}

TEST_F(AnalyticsTest, OnlyAWonLevelCarriesItsMoves)
{
    struct Case
    {
        int endType;
        bool moves;
    };
    // End type 1 is the win; the same 12 moves are passed in each case, and the other end types
    // leave them out.
    for (const Case& c : {Case{1, true}, Case{2, false}, Case{3, false}, Case{4, false}}) {
        SCOPED_TRACE(c.endType);
        analytics()->onLevelEnd(9, c.endType, 75, 12);
        EXPECT_EQ(last().name, "ANA_kLevelEnd");
        EXPECT_EQ(last().params["end_type"].int_value(), c.endType);
        EXPECT_EQ(last().params["level_time"].int_value(), 75);
        // The key is missing for a level that was not won, and not sent as 0.
        EXPECT_EQ(last().params["moves"].is_null(), !c.moves);
        if (c.moves) {
            EXPECT_EQ(last().params["moves"].int_value(), 12);
        }
    }
}

TEST_F(AnalyticsTest, HouseAdAndAdEventsCarryTheirParameters)
{
    analytics()->onGetInternalAdConfig("12abc", "ad-1");
    EXPECT_EQ(last().name, "ANA_kInternalAdConfig");
    // The type arrives as text and is read up to the first character that is no digit: "12abc"
    // gives 12. Text without a leading number, such as "x" below, gives 0.
    EXPECT_EQ(last().params["type"].int_value(), 12);
    analytics()->onDownloadInternalAd("x", "ad-2");
    EXPECT_EQ(last().params["type"].int_value(), 0);
    analytics()->onInternalAdInterstitialShow("7", "ad-3", 2);
    EXPECT_EQ(last().params["result"].int_value(), 2);
    analytics()->onAdShouldShow(OrvGoogleAnalytics::ANA_AD_TYPE_BANNER, "banner", 0);
    EXPECT_EQ(last().params["timing"].string_value(), "banner");
    analytics()->onFacebookBannerBid(40, -3);
    // A negative level time is passed on unchanged, which lets a clock that was set back be seen
    // in the report.
    EXPECT_EQ(last().params["last_lvl_time"].int_value(), -3);

    // An ad type without a name (500) reads as the empty name, as the adapters look it up.
    EXPECT_EQ(analytics()->adTypeNames.size(), 31u);
    // This must be checked before adTypeNames[500] is read below, because operator[] on a map adds
    // the missing key with an empty name; afterwards the count would be 1 and the size 32.
    EXPECT_EQ(analytics()->adTypeNames.count(500), 0u);
    EXPECT_EQ(analytics()->adTypeNames[206], "AdType_Native_Tamblin");
    analytics()->onAdShow("open", 1.f, 500, analytics()->adTypeNames[500], "open", "Unknown", "");
    EXPECT_EQ(last().params["ad_platform"].string_value(), "");
}

// What a first start and one level give the desktop's event log, in the order
// the SDK's start-up, its background and foreground steps and the tracking
// model's level reports make the calls.
TEST_F(AnalyticsTest, TheDesktopEventLogHoldsRegistrationSessionAndLevelEventsInOrder)
{
    analytics(); // start-up
    wall += 10;
    analytics()->onLevelStart(1);
    wall += 42;
    analytics()->onLevelEnd(1, OrvGoogleAnalytics::ANA_LEVEL_END_TYPE_WIN, 42, 17);
    wall += 3;
    analytics()->onAppPause();
    wall += 60;
    analytics()->onAppResume();

    std::vector<std::string> lines;
    // One line per call: the Java method and its first argument, which is the event name for
    // events. The index check after it needs the parameters and so reads analyticsEvents instead.
    for (const auto& e : loggedEvents())
        lines.push_back(e.method + (e.args.empty() ? "" : " " + e.args[0].string_value()));
    // The user id is set right after the registration, and the log holds a placeholder in place of
    // the id.
    EXPECT_EQ(lines, (std::vector<std::string>{"SendGoogleAnalyticsEventLog ANA_kRegistUser",
                                               "SetGoogleAnalyticsUserID (withheld)",
                                               "SendGoogleAnalyticsEventLog ANA_kLevelStart",
                                               "SendGoogleAnalyticsEventLog ANA_kLevelEnd",
                                               "SendGoogleAnalyticsEventLog ANA_kAppOnPause",
                                               "SendGoogleAnalyticsEventLog ANA_kAppOnResume"}));
    const auto events = analyticsEvents();
    // The indexes run from 1 without a gap over the events alone; the call that sets the user id
    // takes no number.
    for (size_t i = 0; i < events.size(); ++i)
        EXPECT_EQ(events[i].params["idx"].int_value(), static_cast<int>(i) + 1);
    // Entry 3 is the pause, after registration, level start and level end. No resume came before
    // it, so it measures from the creation: 10 + 42 + 3 = 55 seconds.
    EXPECT_EQ(events[3].params["session_time"].int_value(), 55);
    // Each line is the compact JSON of its parameters.
    std::ifstream in(dir + "writable/" + DesktopSdkPlatform::kEventLogFileName);
    // The first line of the file is the registration, the first call made.
    std::string first;
    std::getline(in, first);
    // The parameters are a JSON text inside a line that is JSON too, so their quotes stand in the
    // file with a backslash before them. The search covers only the keys before the time and the
    // user id.
    EXPECT_NE(first.find("{\\\"first_ver\\\":7,\\\"group\\\":0,\\\"id\\\":1,\\\"idx\\\":1,"), std::string::npos)
        << first;
}

} // namespace

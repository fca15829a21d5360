/*
 * Checks how session and ad revenue events become request URLs, wait in queues kept in UserDefault
 * and are sent to a scripted gateway. A test starts the gateway, chooses the user with channel()
 * or unityUser(), triggers a send and calls settle() before it looks at requests or log lines. A
 * record stays queued after a refused send and leaves once it is accepted. Ad worth takes one step
 * more: it is added to a stored sum, which a timer tick turns into a revenue record. The fixture's
 * wall clock starts at 1700000000, so timestamps can be compared exactly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "TamblinClass/AdSource/AdSource.h"
#include "TamblinClass/AdSource/AdSourceData.h"
#include "TamblinClass/AdSource/AdSourceUtils.h"
#include "TamblinClass/AdSource/UnityEventManager.h"
#include "attribution_fixture.h"
#include "base/UserDefault.h"
#include "stats/AdWorthDataUtils.h"

using fenmo2d::UserDefault;

namespace {

class UnityEventsTest : public adsource_test::AttributionTest
{
  protected:
    void SetUp() override
    {
        AttributionTest::SetUp();
        // Tests that call restartStats() call quiet() again right after it, as is done here after
        // the base set-up.
        quiet();
    }

    UnityEventManager* unity() { return UnityEventManager::GetUnityEventManager(); }
    UserDefault* store() { return UserDefault::getInstance(); }

    // The current install source's channel.
    static void channel(const std::string& name)
    {
        adsource::AdSource* source = adsource::AdSource::create();
        source->init(1, name, "", "", "", "", "", 0.f);
        adsource::AdSourceData::getInstance()->saveMaxPrioritySource(source);
        // Done after the save, so that the next use of AdSourceUtils starts afresh with the record
        // just written and cannot go on with an earlier channel.
        adsource::AdSourceUtils::destroyInstance();
    }

    // A "unityads" user with the advertising id and the three Unity ids.
    void unityUser()
    {
        channel("unityads");
        setIdfa("ad-id-1");
        // The arguments are campaign, gamer and game in that order, which is not the order in the
        // URL: there campaign_id and game_id come first and gamer_id is last.
        unity()->SaveActData("camp1", "gamer1", "game1");
        store()->setIntegerForKey(UnityEventManager::kKeyInstallTime, 1699990000);
    }

    // The log lines with their user id and time taken off.
    std::vector<std::string> steps() const
    {
        std::vector<std::string> out;
        // The inner rfind finds the underscore before the last part, the outer one the underscore
        // before the part ahead of it, and + 1 keeps that one. "SendSessionEvent_OK_u1_170"
        // becomes "SendSessionEvent_OK_". This relies on a user id without an underscore.
        for (const std::string& line : unityLines)
            out.push_back(line.substr(0, line.rfind('_', line.rfind('_') - 1) + 1));
        return out;
    }

    // Gives one entry for each request the gateway received, so comparing the list checks the
    // number of requests as well as their values.
    std::vector<std::string> sent(const char* param) const
    {
        std::vector<std::string> out;
        for (const auto& r : received(kUnity))
            out.push_back(r.param(param));
        return out;
    }

    std::string base() const { return gateway.baseUrl() + "/v1/events?"; }
};

TEST_F(UnityEventsTest, RequestUrlsCarryTheParametersInOrderAndEncoded)
{
    startGateway();
    // The ids hold a space, '&', '=' and '#'. Put in raw, they would split the query or end it;
    // they have to arrive as +, %26, %3D and %23.
    unity()->SaveActData("c 1", "g&1=x", "gm#1");
    SessionEvent_st session;
    session.advertisingId = "ad id/1";
    session.platform = "android";
    session.storeId = "com.plumora.candy";
    session.time = 1700000000;
    session.installTime = 1699990000;
    const std::string tail =
        "ts=1700000000&install_ts=1699990000&was_conversion_attributed=1&gamer_id=g%261%3Dx";
    const std::string head = "tracking_enabled=1&campaign_id=c+1&game_id=gm%231&platform=";
    EXPECT_EQ(unity()->FormatSessionUrl(session),
              base() + "aid=ad+id%2F1&" + head + "android&store_id=com.plumora.candy&event=session&" + tail);
    // The platform also decides the name of the advertising id parameter: "aid" for android, "ifa"
    // for ios.
    session.platform = "ios";
    EXPECT_EQ(unity()->FormatSessionUrl(session),
              base() + "ifa=ad+id%2F1&" + head + "ios&store_id=com.plumora.candy&event=session&" + tail);
    // An empty id removes the parameter altogether; no "aid=" without a value is sent.
    session.advertisingId = "";
    session.platform = "android";
    EXPECT_EQ(unity()->FormatSessionUrl(session),
              base() + head + "android&store_id=com.plumora.candy&event=session&" + tail);

    PurchaseEvent_st revenue;
    revenue.advertisingId = "a";
    revenue.platform = "android";
    revenue.storeId = "s";
    // The value is worth per thousand divided by 1000, the same 0.0025 that the revenue timer test
    // gets from a sum of 2.5.
    revenue.value = 2.5f / 1000.f;
    revenue.currency = "USD";
    revenue.time = 1700000000;
    revenue.installTime = 1699990000;
    EXPECT_EQ(unity()->FormatAdRevenueUrl(revenue),
              base() + "aid=a&" + head + "android&store_id=s&event=ad_revenue&value=0.0025&currency=USD&" +
                  tail);

    struct Case
    {
        float value;
        const char* text;
    };
    // The text has at most six significant digits, as with %g: 123456.7 is rounded to 123457, and
    // 1234567 changes to the exponent form 1.23457e+06.
    const Case values[] = {
        {0.0025f, "0.0025"},        {1.f, "1"},   {0.f, "0"}, {1e-7f, "1e-07"}, {123456.7f, "123457"},
        {1234567.f, "1.23457e+06"}, {0.1f, "0.1"}};
    for (const Case& c : values)
        EXPECT_EQ(UnityEventManager::valueText(c.value), c.text) << c.value;
}

TEST_F(UnityEventsTest, AUserOfAnotherChannelQueuesNothingButStillSendsTheSessionEventOnce)
{
    startGateway();
    // The name merely begins with "unityads". Records are queued for the exact channel, so this
    // user counts as one of another channel.
    channel("unityads2");
    setIdfa("ad-id-1");
    struct Case
    {
        const char* what;
        bool ids;
        bool idfa;
        std::vector<std::string> steps;
        size_t requests;
    };
    // The log lines show the order of the checks: the advertising id is tested before the Start
    // line and the Unity ids after it, so the third case has no Start and the second has one.
    const Case cases[] = {
        {"ids and id", true, true, {"SendSessionEvent_Start_", "SendSessionEvent_OK_"}, 1},
        {"no Unity ids", false, true, {"SendSessionEvent_Start_", "SendSessionEvent_ParaIDError_"}, 0},
        {"no advertising id", true, false, {"SendSessionEvent_ParaIDFAError_"}, 0},
    };
    for (const Case& c : cases) {
        gateway.clearRequests();
        unityLines.clear();
        // In the case without ids just the campaign is empty while gamer and game are set, so one
        // missing id is enough to stop the send.
        unity()->SaveActData(c.ids ? "c" : "", "g", "gm");
        setIdfa(c.idfa ? "ad-id-1" : "");
        unity()->SendSessionEventByAuto();
        settle();
        EXPECT_EQ(steps(), c.steps) << c.what;
        EXPECT_EQ(received(kUnity).size(), c.requests) << c.what;
        EXPECT_TRUE(unity()->sessionRecords().empty()) << c.what;
        EXPECT_EQ(store()->getStringForKey(UnityEventManager::kKeySessionQueue), "") << c.what;
    }
}

TEST_F(UnityEventsTest, SessionRecordsWaitInTheirQueueUntilAccepted)
{
    startGateway();
    unityUser();
    // A refused send leaves the record queued, in memory and in the store.
    gateway.script("GET", kUnity, PublisherGateway::Reply::text(500, "no"));
    unity()->SendSessionEventByAuto();
    settle();
    EXPECT_EQ(steps(), (std::vector<std::string>{"SendSessionEvent_Start_", "SendSessionEvent_Error_"}));
    // The '*' ends each record and does not merely separate two, so a single record has one as
    // well.
    EXPECT_EQ(store()->getStringForKey(UnityEventManager::kKeySessionQueue), "1700000000*");

    // Another start queues a second record; the queue is read back after a restart.
    wall += 60;
    unity()->setNewEventRecordSession("1700000060");
    EXPECT_EQ(store()->getStringForKey(UnityEventManager::kKeySessionQueue), "1700000000*1700000060*");
    restartStats();
    quiet();
    EXPECT_EQ(unity()->sessionRecords(), (std::vector<std::string>{"1700000000", "1700000060"}));

    // The resend sends every record not in flight, with its own time; accepted ones leave the queue.
    SessionEvent_st first;
    // The time alone ties this event to its queued record. When the gateway accepts it, the record
    // 1700000000 leaves the queue although the other fields were never filled in here.
    first.time = 1700000000;
    unity()->SendSessionEvent(&first, nullptr); // in flight now
    unity()->scanUnityEventLogSend();           // skips it
    settle();
    std::vector<std::string> times = sent("ts");
    // The three are the refused request from the start, the send made by hand and the scan's
    // request for 1700000060. If the scan did not skip the record in flight, there would be four.
    ASSERT_EQ(times.size(), 3u);
    // The last two run at the same time and may arrive in either order; the refused one is surely
    // first and stays out of the sort.
    std::sort(times.begin() + 1, times.end()); // the two resends travel together
    EXPECT_EQ(times, (std::vector<std::string>{"1700000000", "1700000000", "1700000060"}));
    for (const auto& r : received(kUnity))
        if (r.param("ts") == "1700000060") {
            // A session record stores nothing but its time, so the install time and the
            // advertising id have to be filled in again for the resend.
            EXPECT_EQ(r.param("install_ts"), "1699990000");
            EXPECT_EQ(r.param("aid"), "ad-id-1");
        }
    EXPECT_TRUE(unity()->sessionRecords().empty());
    EXPECT_EQ(store()->getStringForKey(UnityEventManager::kKeySessionQueue), "");
    unity()->scanUnityEventLogSend();
    settle();
    EXPECT_EQ(received(kUnity).size(), 3u);
}

TEST_F(UnityEventsTest, TheRevenueTimerTurnsTheWorthOfEveryPeriodIntoOneRecord)
{
    startGateway();
    unityUser();
    unity()->UnityPurchaseEventCountEcpm(1.5f);
    unity()->UnityPurchaseEventCountEcpm(1.f);
    EXPECT_EQ(store()->getFloatForKey(UnityEventManager::kKeyEcpmSum), 2.5f);
    unity()->scanUnityEventRevenue();
    unity()->scanUnityEventRevenue(); // restarts the one timer
    // Two seconds bring no tick and the third does, which is why the record below carries
    // 1700000003.
    advance(2);
    EXPECT_TRUE(unity()->revenueRecords().empty());
    advance(1); // the first tick, more than 299 s after the last record (none yet)
    settle();
    EXPECT_EQ(sent("event"), std::vector<std::string>{"ad_revenue"});
    EXPECT_EQ(sent("value"), std::vector<std::string>{"0.0025"});
    EXPECT_EQ(sent("currency"), std::vector<std::string>{"USD"});
    EXPECT_EQ(sent("ts"), std::vector<std::string>{"1700000003"});
    // The record's own time becomes the start of the next period, and the sum goes back to 0 so
    // that no worth is counted twice.
    EXPECT_EQ(store()->getIntegerForKey(UnityEventManager::kKeyRevenueOldTime), 1700000003);
    EXPECT_EQ(store()->getFloatForKey(UnityEventManager::kKeyEcpmSum), 0.f);
    EXPECT_TRUE(unity()->revenueRecords().empty()) << "accepted";

    // The next period starts more than 299 s after that record.
    struct Case
    {
        double after; // seconds since the last record at the tick
        bool recorded;
    };
    const Case cases[] = {{299, false}, {300, true}};
    for (const Case& c : cases) {
        // Sets the last record to the present moment, so that c.after is the whole distance at the
        // tick. The flush puts it in the store before the restart.
        store()->setIntegerForKey(UnityEventManager::kKeyRevenueOldTime, static_cast<int>(wall));
        store()->flush();
        restartStats();
        quiet();
        unityUser();
        unity()->UnityPurchaseEventCountEcpm(1.f);
        wall += c.after;
        // Called directly and not through the timer, whose 3 seconds would be added to the
        // distance under test.
        unity()->onRevenueTick();
        // Read before settle(), because an accepted request takes the record out of the queue
        // again.
        EXPECT_EQ(unity()->revenueRecords().size(), c.recorded ? 1u : 0u) << c.after;
        // When it is too early the sum is kept, so the worth carries over into the next record.
        EXPECT_EQ(store()->getFloatForKey(UnityEventManager::kKeyEcpmSum), c.recorded ? 0.f : 1.f) << c.after;
        settle();
    }

    // A user of another channel: the sum is still taken and cleared, and nothing is queued.
    channel("other");
    unity()->UnityPurchaseEventCountEcpm(4.f);
    wall += 400;
    unity()->onRevenueTick();
    EXPECT_EQ(store()->getFloatForKey(UnityEventManager::kKeyEcpmSum), 0.f);
    EXPECT_TRUE(unity()->revenueRecords().empty());
}

TEST_F(UnityEventsTest, OneRevenueRequestAtATimeOldestFirstRetriedOnTheNextTick)
{
    startGateway();
    unityUser();
    // The newer record is added first. The stored text comes out ordered by time, so sending
    // follows the time of the records and not the order in which they were added.
    unity()->setNewEventRecordAdRevenue(1700000100, 0.5f);
    unity()->setNewEventRecordAdRevenue(1700000050, 0.25f);
    unity()->setNewEventRecordAdRevenue(0, 9.f); // no time: not queued
    EXPECT_EQ(store()->getStringForKey(UnityEventManager::kKeyRevenueQueue),
              "[[1700000050,0.25],[1700000100,0.5]]");
    gateway.script("GET", kUnity, PublisherGateway::Reply::text(503, "busy"));
    // No worth has been counted, so these ticks add no record of their own and just send what is
    // queued.
    unity()->onRevenueTick();
    unity()->onRevenueTick(); // the older one is still in flight: no second request
    settle();
    EXPECT_EQ(sent("ts"), std::vector<std::string>{"1700000050"});
    EXPECT_EQ(unity()->revenueRecords().size(), 2u);
    unity()->onRevenueTick(); // retried
    settle();
    unity()->onRevenueTick(); // then the newer one
    settle();
    // The refused record goes out again before the newer one gets its turn, so a record that keeps
    // failing holds back those after it.
    EXPECT_EQ(sent("ts"), (std::vector<std::string>{"1700000050", "1700000050", "1700000100"}));
    EXPECT_EQ(sent("value"), (std::vector<std::string>{"0.25", "0.25", "0.5"}));
    EXPECT_TRUE(unity()->revenueRecords().empty());
    // An emptied revenue queue is stored as "[]", unlike the session queue, which becomes an empty
    // string.
    EXPECT_EQ(store()->getStringForKey(UnityEventManager::kKeyRevenueQueue), "[]");

    // Without the advertising id nothing leaves and the record waits.
    unity()->setNewEventRecordAdRevenue(1700000200, 1.f);
    setIdfa("");
    unityLines.clear();
    unity()->onRevenueTick();
    settle();
    EXPECT_EQ(steps(), std::vector<std::string>{"SendAdRevenueEvent_ParaIDFAError_"});
    EXPECT_EQ(unity()->revenueRecords().size(), 1u);
    // Without the Unity ids neither.
    setIdfa("ad-id-1");
    unity()->SaveActData("", "g", "gm");
    unityLines.clear();
    unity()->onRevenueTick();
    settle();
    EXPECT_EQ(steps(),
              (std::vector<std::string>{"SendAdRevenueEvent_Start_", "SendAdRevenueEvent_ParaIDError_"}));
    // Still the three requests from before: neither of the two failed checks let one out.
    EXPECT_EQ(received(kUnity).size(), 3u);
}

TEST_F(UnityEventsTest, TheStoredRevenueQueueDropsItsOldestRecordsNeverTheWholeQueue)
{
    unityUser();
    // A stored queue just below the bound: records [t, 1] from 1700000001 on.
    auto queueOf = [](int first, int last) {
        std::string text = "[";
        for (int t = first; t <= last; ++t)
            text += (t > first ? "," : "") + std::string("[") + std::to_string(t) + ",1]";
        return text + "]";
    };
    int last = 1700000001;
    // Tests the size with one record more, so it stops at the longest queue still below
    // kMaxStoredRevenueBytes. Each further record adds 15 bytes, a comma and "[1700000002,1]".
    // Working it out from the constant keeps the test valid when the bound changes.
    while (queueOf(1700000001, last + 1).size() < UnityEventManager::kMaxStoredRevenueBytes)
        ++last;
    const size_t full = static_cast<size_t>(last - 1700000001 + 1);
    store()->setStringForKey(UnityEventManager::kKeyRevenueQueue, queueOf(1700000001, last));
    store()->flush();
    restartStats();
    quiet();
    ASSERT_EQ(unity()->revenueRecords().size(), full);
    // One more record: the oldest one goes, the rest stays and reads back after a restart.
    unity()->setNewEventRecordAdRevenue(last + 1, 1.f);
    EXPECT_TRUE(contains("1 oldest record(s) dropped, the first from 1700000001"));
    EXPECT_EQ(store()->getStringForKey(UnityEventManager::kKeyRevenueQueue), queueOf(1700000002, last + 1));
    restartStats();
    quiet();
    ASSERT_EQ(unity()->revenueRecords().size(), full);
    EXPECT_EQ(unity()->revenueRecords().begin()->first, 1700000002);
    EXPECT_EQ(unity()->revenueRecords().rbegin()->first, last + 1);

    // A stored text far over the bound (an earlier version's) keeps its newest records.
    store()->setStringForKey(UnityEventManager::kKeyRevenueQueue, queueOf(1700000001, 1700000400));
    store()->flush();
    restartStats();
    quiet();
    EXPECT_EQ(unity()->revenueRecords().size(), full);
    EXPECT_EQ(unity()->revenueRecords().rbegin()->first, 1700000400);
    // Nothing was added after the restart, so loading alone trims the queue and writes the shorter
    // text back. The first time kept is 1700000400 - full + 1, as both ends are included.
    EXPECT_EQ(store()->getStringForKey(UnityEventManager::kKeyRevenueQueue),
              queueOf(1700000400 - static_cast<int>(full) + 1, 1700000400));

    struct Case
    {
        const char* stored;
        size_t records;
    };
    // A malformed entry is skipped by itself: of the seven entries in the third text two survive.
    // A text that is not an array of entries gives an empty queue.
    const Case cases[] = {{"not json", 0},
                          {"{\"a\":1}", 0},
                          {"[[5,1],[\"6\",1],[7],[0,1],[-3,1],[8,\"x\"],[9,2,3]]", 2},
                          {"", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(UnityEventManager::parseRevenueQueue(c.stored).size(), c.records) << c.stored;
}

TEST_F(UnityEventsTest, EveryShownAdsWorthReachesTheRevenueSum)
{
    ad::AdWorthDataUtils::getInstance()->addUserTotalAdWorthForAdType("admob_inter_1", 2.5f);
    ad::AdWorthDataUtils::getInstance()->addUserTotalAdWorthForAdType("admob_inter_1", 0.5f);
    EXPECT_EQ(store()->getFloatForKey(UnityEventManager::kKeyEcpmSum), 3.f);
    EXPECT_FALSE(contains("UnityPurchaseEventCountEcpm not built yet"));
    // Added to the sum, either value would stay in it for good and spoil every later record, so
    // both are ignored and the sum remains 3.
    unity()->UnityPurchaseEventCountEcpm(std::numeric_limits<float>::quiet_NaN());
    unity()->UnityPurchaseEventCountEcpm(std::numeric_limits<float>::infinity());
    EXPECT_EQ(store()->getFloatForKey(UnityEventManager::kKeyEcpmSum), 3.f);
}

} // namespace

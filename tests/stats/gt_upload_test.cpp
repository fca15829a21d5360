/*
 * Runs the per-user tracking against a loopback gateway and reads back what arrived: when a
 * payload goes out or is held, what it carries, and when queued prop and purchase batches leave
 * the store. The tests start the gateway, seed any stored state before setup(), call the tracker
 * and then settle(), because the confirmations are worked off there and the next decision depends
 * on them. Time is the fixture's `wall`, moved by hand, so the limits of the send throttle can be
 * hit to the second.
 */
#include <gtest/gtest.h>

#include "gt_upload_fixture.h"

using json11::Json;

namespace {

using GTUploadTest = stats_test::GTUploadTest;

TEST_F(GTUploadTest, UnchangedDataIsNotSentAgainAndLaterDaysWait120Seconds)
{
    startGateway();
    ad::AdWorthUtils::getInstance(); // the country look-up is answered first
    settle();
    gt()->setup(0);
    gt()->_sendDataToServer();
    gt()->_sendDataToServer(); // the same text on its way
    settle();
    // Two calls, one upload: the second call found its text already in flight. The call after this
    // settle() meets the other case, a text that is confirmed.
    EXPECT_EQ(uploads().size(), 1u);
    gt()->_sendDataToServer(); // the same text confirmed
    settle();
    EXPECT_EQ(uploads().size(), 1u);
    // Day index 0: a changed payload goes at once.
    wall += 1;
    // One second of play is enough to change the text, because the payload carries the play time.
    gt()->_sendDataToServer();
    settle();
    EXPECT_EQ(uploads().size(), 2u);

    // From day index 1 on, a changed payload waits 120 s after the last confirmed upload.
    wall += 86400;
    // The last confirmed upload is a whole day old here, so the 120 s are long over and the first
    // payload of day index 1 goes out at once.
    gt()->_sendDataToServer();
    settle();
    ASSERT_EQ(uploads().size(), 3u);
    EXPECT_EQ(uploads().back()["md"].int_value(), 1);
    // 119 s after the third upload is one second short. The next step makes it exactly 120 s,
    // which is enough: the limit is inclusive.
    wall += 119;
    gt()->_sendDataToServer();
    settle();
    EXPECT_EQ(uploads().size(), 3u);
    wall += 1;
    gt()->_sendDataToServer();
    settle();
    EXPECT_EQ(uploads().size(), 4u);
}

TEST_F(GTUploadTest, ThePayloadCarriesTheUsersTotalsAndRecentDays)
{
    startGateway();
    DesktopPlatform::setSetting("device_name", "Pixel 7");
    // The device id and the channel links are in place before setup(), so that the first upload
    // could already carry them.
    fenmo2d::UserDefault::getInstance()->setStringForKey(DeviceIdUtils::kKeyDeviceId, "dev-8");
    StatsLinks::Links links;
    links.adSourceCurrentChannel = [] { return std::string("organic"); };
    links.adSourceCurrentSubChannelFrom = [] { return std::string("sub"); };
    StatsLinks::set(links);
    gt()->setup(6);
    gt()->addStartLevel(3);
    wall += 90;
    gt()->addWinLevel(3, 7);
    gt()->customInt(3, 33);
    gt()->userGotGem(12);
    // No explicit send in this test: the hooks upload by themselves. On day index 0 changed data
    // is not held back, so the last upload holds the effect of every call above.
    settle();
    const Json payload = uploads().back();
    // json11 keeps object keys sorted, so this list is in byte order. It is exact: a key added to
    // or dropped from the payload fails here.
    EXPECT_EQ(keysOf(payload),
              (std::vector<std::string>{"channel",   "ci1", "ci2", "ci3",    "ci4", "ci5",    "cnt",
                                        "days",      "dbg", "dcl", "device", "di",  "flt",    "fpl",
                                        "fst",       "gc",  "lg",  "llt",    "lst", "lv",     "md",
                                        "osVersion", "pck", "pps", "ruid",   "sc",  "screen", "tas",
                                        "tcg",       "tm",  "tp",  "tpc",    "tuc", "up",     "v"}));
    EXPECT_EQ(payload["channel"], Json("organic"));
    EXPECT_EQ(payload["sc"], Json("sub"));
    EXPECT_EQ(payload["ci3"], Json(33));
    // The second field is the 90 played seconds. 3*1*90 is level 3 in state 1 after 90 s, N stands
    // for an empty list, and -1*0 is the interrupted level of a user who had started none before.
    EXPECT_EQ(payload["days"], Json(Json::object{{"0", "1,90,1,1,1,0,0,0,0.000,0,0,3*1*90,N,-1*0"}}));
    EXPECT_EQ(payload["device"], Json("Pixel 7"));
    EXPECT_EQ(payload["di"], Json("dev-8"));
    EXPECT_EQ(payload["flt"], Json(static_cast<int>(kMorning)));
    EXPECT_EQ(payload["gc"], Json(12));
    EXPECT_EQ(payload["llt"], Json(static_cast<int>(kMorning) + 90));
    EXPECT_EQ(payload["pck"], Json("com.plumora.candy"));
    EXPECT_EQ(payload["ruid"], Json("ruid-7"));
    EXPECT_EQ(payload["tm"], Json(1.5)) << "minutes with a fraction";
    EXPECT_EQ(payload["tuc"], Json(1));
    EXPECT_EQ(payload["up"], Json(6));
    EXPECT_EQ(payload["v"], Json(203));
    // The snapshot of totals written before each upload.
    EXPECT_EQ(fenmo2d::UserDefault::getInstance()->getIntegerForKey("gtu2128919_r_1"), 1);
    EXPECT_EQ(fenmo2d::UserDefault::getInstance()->getIntegerForKey("gtu2128919_r_6"), 12);
}

TEST_F(GTUploadTest, PastDaysGoUpOnThreeLaterDaysAndOnlyTodayAfterTheSixthUpload)
{
    startGateway();
    // Day index 3, with lines on days 0 to 2 whose submit counts are 3, 2 and 0.
    std::string submit = "3,2,0";
    // Pads the list to 730 entries, one for each day index from 0 to 729.
    for (int i = 3; i < 730; ++i)
        submit += ",0";
    const std::string line = "1,5,1,0,0,0,0,0,0.000,0,0,N,N,N";
    // The record is stored before setup(), which loads it. A first login three days back makes
    // today day index 3.
    fenmo2d::UserDefault::getInstance()->setStringForKey(
        gtuser2::GTDataUser::kStoreKey,
        Json(Json::object{{"firstLoginTime", static_cast<double>(kMorning - 3 * 86400)},
                          {"submit", submit},
                          {"0", line},
                          {"1", line},
                          {"2", line}})
            .dump());
    // Marks the one-time conversion of old submit counts as done, so that setup() takes the seeded
    // counts as they stand.
    fenmo2d::UserDefault::getInstance()->setBoolForKey(gtuser2::GTUser::kKeySubmitUpdated, true);
    gt()->setup(0);
    auto daysOf = [](const Json& payload) { return keysOf(payload["days"]); };
    std::vector<std::vector<std::string>> days;
    for (int i = 0; i < 7; ++i) {
        gt()->_sendDataToServer();
        settle();
        days.push_back(daysOf(uploads().back()));
        // From day index 1 on the throttle asks for 120 s between uploads. With a shorter step
        // some of the seven calls would send nothing and back() would return an older payload.
        wall += 120;
    }
    ASSERT_EQ(uploads().size(), 7u);
    using V = std::vector<std::string>;
    EXPECT_EQ(days[0], (V{"1", "2", "3"})) << "day 0 went up on three later days";
    EXPECT_EQ(days[1], (V{"2", "3"})) << "the first confirmed upload of a day counts its past days once";
    EXPECT_EQ(days[5], (V{"2", "3"}));
    EXPECT_EQ(days[6], (V{"3"})) << "more than five uploads today: today only";
    const auto& counts = gt()->getUserRecord()->submitCounts;
    // Day 1 went from 2 to 3 and day 2 from 0 to 1 with the first confirmed upload; the six after
    // it moved nothing. Day 0 was full at 3 and did not go up, and today is not counted as a past
    // day.
    EXPECT_EQ(std::vector<int>(counts.begin(), counts.begin() + 4), (std::vector<int>{3, 3, 1, 0}));
    EXPECT_EQ(gt()->getTodaySendCount(), 7);
}

TEST_F(GTUploadTest, AConfirmationAfterMidnightMovesNoCounts)
{
    startGateway();
    gt()->setup(0);
    gt()->_sendDataToServer();
    // The clock passes a whole day while the reply is still outstanding; the confirmation is
    // handled only in the settle() below.
    wall += 86400;
    EXPECT_EQ(gt()->getTodayGameTime(), 0); // the hook of the new day
    settle();
    // The upload belonged to day 0, so its confirmation must not raise the send count of day 1,
    // nor the submit count of day 0, which has become a past day.
    EXPECT_EQ(gt()->getTodaySendCount(), 0);
    EXPECT_EQ(gt()->getUserRecord()->submitCounts[0], 0);
    EXPECT_EQ(toCompactJson(uploads().at(0)), gt()->getLastSentPayload()) << "it still counts as sent";
}

TEST_F(GTUploadTest, PropAndPurchaseBatchesLeaveTheirQueueOnlyWhenConfirmed)
{
    startGateway();
    // Tracking uploads share the path of the batches. Holding them back leaves the scripted
    // replies to the batches alone.
    holdTrackingUploads();
    // A confirmation whose info is "timeout" keeps the batch.
    gateway.script("GET", kStatistics, gzipReply("{\"status\":1,\"data\":{\"info\":\"timeout\"}}"));
    // One call makes two records: the extra item 61 gets auto index 1, the main prop 50 gets index
    // 2 and lists index 1 in its `gais`.
    gt()->updatePropNum(1, 50, 2, 7, {{61, 1}}, 3, 4);
    settle();
    ASSERT_EQ(propBatches().size(), 1u);
    const Json batch = propBatches()[0];
    EXPECT_EQ(batch["pck"], Json("com.plumora.candy"));
    ASSERT_EQ(batch["props"].array_items().size(), 2u);
    EXPECT_EQ(batch["props"][0]["pid"], Json(61));
    EXPECT_EQ(batch["props"][0]["gais"], Json(Json::array{}));
    EXPECT_EQ(batch["props"][1]["pid"], Json(50));
    EXPECT_EQ(batch["props"][1]["gais"], Json(Json::array{batch["props"][0]["ai"]}))
        << "the main record names its item";
    EXPECT_EQ(indexes(queue(gtuser2::GTUser::kKeyUnsentProps)), (std::vector<int>{1, 2}));

    // The purchase: its items join the prop queue; a batch that fails for good stays queued whole.
    for (int i = 0; i < 8; ++i)
        gateway.script("GET", kStatistics, PublisherGateway::Reply::text(500, ""));
    gt()->purchase(1, 900, 0.99f, 7, {{70, 5}}, 0, 0);
    settle();
    // Moves the time on in steps and settles after each, so that the repeated attempts run to
    // their end.
    for (int i = 0; i < 4; ++i) {
        advance(5);
        settle();
    }
    EXPECT_EQ(indexes(queue(gtuser2::GTUser::kKeyUnsentProps)), (std::vector<int>{1, 2, 3}));
    const Json purchases = queue(gtuser2::GTUser::kKeyUnsentPurchases);
    ASSERT_EQ(purchases.array_items().size(), 1u);
    EXPECT_EQ(purchases[0]["pid"], Json(900));
    EXPECT_EQ(purchases[0]["gais"], Json(Json::array{3}));
    // The price is a float widened to double, so 0.99f arrives with the float's own digits and is
    // not rounded back to 0.99.
    EXPECT_EQ(toCompactJson(purchases[0]["pm"]), "0.99000000953674316");

    // The next batches carry everything queued; their confirmations empty the queues.
    gateway.clearScripts();
    gt()->purchase(1, 901, 1.5f, 7, {}, 0, 0);
    settle();
    // This purchase had no items and added no prop record, yet the waiting prop records went out
    // too. An emptied queue is stored as an empty string, not as "[]".
    EXPECT_EQ(fenmo2d::UserDefault::getInstance()->getStringForKey(gtuser2::GTUser::kKeyUnsentProps), "");
    EXPECT_EQ(fenmo2d::UserDefault::getInstance()->getStringForKey(gtuser2::GTUser::kKeyUnsentPurchases), "");
    EXPECT_EQ(indexes(purchaseBatches().back()["props"]), (std::vector<int>{1, 2}));
    // Records 1 and 2 were sent more than once, but a scripted reply does not enter the ledger, so
    // each record was taken in a single time.
    EXPECT_EQ(arrivals("111"), (std::map<int, int>{{1, 1}, {2, 1}, {3, 1}}));
}

TEST_F(GTUploadTest, ANonStatisticsUserKicksTheOtherReportersAndSendsNothing)
{
    startGateway();
    TamblinFile::getInstance()->setGTStatisticsUser(false);
    int sourceRequests = 0;
    StatsLinks::Links links;
    links.adSourceRequestAllSource = [&] { ++sourceRequests; };
    StatsLinks::set(links);
    gt()->setup(0);
    gt()->addStartLevel(1);
    gt()->updatePropNum(1, 2, 3, 4, {}, 0, 0);
    gt()->purchase(1, 2, 3.f, 4, {{5, 6}}, 0, 0);
    settle();
    EXPECT_EQ(sourceRequests, 3);
    // The totals are kept for this user as well: slot 4 holds the one purchase and slot 3 its
    // price of 3.
    EXPECT_EQ(fenmo2d::UserDefault::getInstance()->getIntegerForKey("gtu2128919_r_4"), 1);
    EXPECT_NEAR(fenmo2d::UserDefault::getInstance()->getFloatForKey("gtu2128919_r_3"), 3.f, 1e-6);
    EXPECT_EQ(gateway.requestCount(kStatistics), 0u);
    EXPECT_GT(gateway.requestCount("/remain/www/wwwroot/gateway.php"), 0u)
        << "the retention report was kicked";
    EXPECT_EQ(
        fenmo2d::UserDefault::getInstance()->getStringForKey(gtuser2::GTUser::kKeyUnsentProps, "<none>"),
        "<none>");
}

TEST_F(GTUploadTest, TheNetworkCheckHandsOverItsReply)
{
    startGateway();
    std::vector<std::string> heard;
    // Needs no setup(). Replies are collected in a list, so a callback that ran twice would show
    // as a second entry.
    gt()->neworkIsOk([&](const std::string& reply) { heard.push_back(reply); });
    settle();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(parseJsonOrNull(heard[0])["status"], Json(1));
}

} // namespace

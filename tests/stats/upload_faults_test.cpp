#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "KilledChild.h"
#include "gt_upload_fixture.h"
#include "stats/GTDataProp.h"
#include "stats/GTDataPurchase.h"

using json11::Json;
using Reply = PublisherGateway::Reply;

namespace {

// Every prop and purchase record a run made reaches the statistics gateway,
// whatever fails on the way, and none is taken in twice.
class UploadFaultsTest : public stats_test::GTUploadTest
{
  protected:
    void SetUp() override
    {
        GTUploadTest::SetUp();
        startGateway();
    }

    // One purchase of two items: prop records for the items, one purchase record.
    void buy(int pid) { gt()->purchase(1, pid, 2.5f, 4, {{10, 1}, {11, 2}}, 0, 0); }

    void expectQueuesEmpty()
    {
        EXPECT_EQ(fenmo2d::UserDefault::getInstance()->getStringForKey(gtuser2::GTUser::kKeyUnsentProps), "");
        EXPECT_EQ(fenmo2d::UserDefault::getInstance()->getStringForKey(gtuser2::GTUser::kKeyUnsentPurchases),
                  "");
    }

    // The records of `purchases` purchases, each taken in once.
    void expectEachRecordOnce(int purchases)
    {
        std::map<int, int> props, bought;
        for (int i = 1; i <= 2 * purchases; ++i)
            props[i] = 1;
        for (int i = 1; i <= purchases; ++i)
            bought[i] = 1;
        EXPECT_EQ(arrivals("111"), props);
        EXPECT_EQ(arrivals("114"), bought);
        expectQueuesEmpty();
    }

    // Runs the resends of the batches that failed (3 resends, 5 s apart).
    void runResends()
    {
        for (int i = 0; i < 4; ++i) {
            advance(5);
            settle();
        }
    }
};

TEST_F(UploadFaultsTest, Http500)
{
    holdTrackingUploads();
    for (int i = 0; i < 8; ++i)
        gateway.script("GET", kStatistics, Reply::text(500, "down"));
    buy(900);
    settle();
    runResends();
    EXPECT_EQ(gateway.requestCount(kStatistics), 8u) << "each batch tried four times";
    EXPECT_EQ(indexes(queue(gtuser2::GTUser::kKeyUnsentProps)), (std::vector<int>{1, 2}));
    buy(901);
    settle();
    expectEachRecordOnce(2);

    // A failed tracking upload leaves its days to the next attempt.
    wall += 700;
    gateway.script("GET", kStatistics, Reply::text(500, "down"));
    gt()->_sendDataToServer();
    settle();
    EXPECT_EQ(gt()->getTodaySendCount(), 1) << "only the first upload was confirmed";
    wall += 1;
    gt()->_sendDataToServer();
    settle();
    EXPECT_EQ(gt()->getTodaySendCount(), 2);
}

TEST_F(UploadFaultsTest, ATimeOut)
{
    holdTrackingUploads();
    fenmo2d::network::HttpClient::getInstance()->setTimeoutForRead(400);
    gateway.script("GET", kStatistics, Reply::stalled());
    gateway.script("GET", kStatistics, Reply::stalled());
    buy(900);
    settle();
    EXPECT_TRUE(ledger->arrivals().empty()) << "both batches timed out";
    runResends();
    expectEachRecordOnce(1);
}

TEST_F(UploadFaultsTest, AConnectionRefused)
{
    holdTrackingUploads();
    PublisherGateway closed;
    ASSERT_TRUE(closed.start());
    const std::string nobody = closed.baseUrl();
    closed.stop();
    NetGatewayHosts::setHost(NetGateway::STATISTICS, nobody);
    buy(900);
    settle();
    runResends();
    EXPECT_EQ(indexes(queue(gtuser2::GTUser::kKeyUnsentPurchases)), (std::vector<int>{1}));
    NetGatewayHosts::setHost(NetGateway::STATISTICS, gateway.baseUrl());
    buy(901);
    settle();
    expectEachRecordOnce(2);
}

TEST_F(UploadFaultsTest, TwoOverlappingUploads)
{
    holdTrackingUploads();
    // The first batch of each kind fails once; the second is sent while the first is out.
    gateway.script("GET", kStatistics, Reply::text(500, ""));
    gateway.script("GET", kStatistics, Reply::text(500, ""));
    buy(900);
    ASSERT_TRUE(gateway.waitForRequests(2, std::chrono::seconds(20)));
    buy(901);
    settle();
    // The second batches carried only the second purchase's records; the first ones were out.
    EXPECT_EQ(indexes(propBatches().back()["props"]), (std::vector<int>{3, 4}));
    EXPECT_EQ(indexes(queue(gtuser2::GTUser::kKeyUnsentProps)), (std::vector<int>{1, 2}))
        << "the failed batch stays queued, the confirmed one left";
    runResends();
    expectEachRecordOnce(2);

    // Two tracking uploads out at once: each confirmation counts its own upload.
    wall += 700;
    gt()->_sendDataToServer();
    wall += 1;
    gt()->userGotGem(5);
    settle();
    ASSERT_EQ(uploads().size(), 2u);
    EXPECT_EQ(gt()->getTodaySendCount(), 3);
    // Whichever reply comes last, the newer payload (with the gems) stays the one last sent.
    std::vector<std::string> gems;
    for (const Json& upload : uploads())
        if (upload["gc"].int_value() == 5) gems.push_back(toCompactJson(upload));
    ASSERT_EQ(gems.size(), 1u);
    EXPECT_EQ(gems[0], gt()->getLastSentPayload());
}

TEST_F(UploadFaultsTest, AChildProcessKilledInMidUpload)
{
    struct Case
    {
        const char* what;
        // The gateway holds the child's two batches unanswered; else it answers them.
        bool stall;
    };
    for (const Case c : {Case{"killed while its requests are out", true},
                         Case{"killed before it reads the answers", false}}) {
        SCOPED_TRACE(c.what);
        restartStats();
        gateway.clearScripts();
        gateway.clearRequests();
        ledger->clear();
        fenmo2d::UserDefault::getInstance()->deleteValueForKey(gtuser2::GTUser::kKeyUnsentProps);
        fenmo2d::UserDefault::getInstance()->deleteValueForKey(gtuser2::GTUser::kKeyUnsentPurchases);
        fenmo2d::UserDefault::getInstance()->deleteValueForKey(gtuser2::GTDataProp::kAutoIndexKey);
        fenmo2d::UserDefault::getInstance()->deleteValueForKey(gtuser2::GTDataPurchase::kAutoIndexKey);
        holdTrackingUploads();
        fenmo2d::UserDefault::getInstance()->flush();
        fenmo2d::network::HttpClient::destroyInstance(); // the child makes its own transfer thread
        if (c.stall) {
            gateway.script("GET", kStatistics, Reply::stalled());
            gateway.script("GET", kStatistics, Reply::stalled());
        }
        // The purchase's batches go out and reach the gateway; the child never reads the answers.
        const bool killed = fenmo2d::test::runAndKillChild(
            [this] { buy(900); },
            [&] {
                if (c.stall) {
                    EXPECT_TRUE(gateway.waitForRequests(2, std::chrono::seconds(20)));
                    return;
                }
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                while (ledger->arrivals().size() < 3 && std::chrono::steady_clock::now() < deadline)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            });
        ASSERT_TRUE(killed);
        EXPECT_EQ(ledger->arrivals().size(), c.stall ? 0u : 3u);

        // The next process finds the records queued and sends them with its next batches.
        restartStats();
        gt()->setup(0);
        EXPECT_EQ(indexes(queue(gtuser2::GTUser::kKeyUnsentProps)), (std::vector<int>{1, 2}));
        EXPECT_EQ(indexes(queue(gtuser2::GTUser::kKeyUnsentPurchases)), (std::vector<int>{1}));
        buy(901);
        settle();
        expectQueuesEmpty();
        // Every record was taken in; the child's arrived a second time when the gateway had answered it.
        const int times = c.stall ? 1 : 2;
        EXPECT_EQ(arrivals("111"), (std::map<int, int>{{1, times}, {2, times}, {3, 1}, {4, 1}}));
        EXPECT_EQ(arrivals("114"), (std::map<int, int>{{1, times}, {2, 1}}));
    }
}

} // namespace

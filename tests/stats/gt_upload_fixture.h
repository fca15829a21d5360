#pragma once

// The per-user tracking of a statistics user against the loopback gateway:
// what the statistics gateway received, unscrambled.

#include <set>
#include <string>
#include <vector>

#include "base/UserDefault.h"
#include "stats/GTDataDay.h"
#include "stats/GTDataUser.h"
#include "stats_fixture.h"

namespace stats_test {

class GTUploadTest : public StatsTest
{
  protected:
    static constexpr const char* kStatistics = "/statistics/www/wwwroot/gateway.php";
    // 2023-11-14 10:00:00 UTC.
    static constexpr double kMorning = 1699956000.0;

    void SetUp() override
    {
        StatsTest::SetUp();
        wall = kMorning;
        DesktopPlatform::setSetting("package_name", "com.plumora.candy");
        TamblinFile::getInstance()->setFirstLaunchSec(static_cast<int>(kMorning));
        TamblinFile::getInstance()->setFirstLaunchMin(static_cast<int>(kMorning / 60));
        TamblinFile::getInstance()->setGTStatisticsUser(true);
        TamblinPlatform::setStringForKey("RandomUUID", "ruid-7");
    }

    void TearDown() override
    {
        fenmo2d::AutoreleasePool::getInstance()->clear();
        StatsTest::TearDown();
    }

    gtuser2::GTUser* gt() { return gtuser2::GTUser::getInstance(); }

    // Sets the user up on install day 10 and confirms one tracking upload, after which the send
    // throttle holds the next ones for 600 s: only prop and purchase batches reach the gateway then.
    void holdTrackingUploads()
    {
        TamblinFile::getInstance()->setFirstLaunchSec(static_cast<int>(wall) - 10 * 86400);
        gt()->setup(0);
        gt()->_sendDataToServer();
        settle();
        ASSERT_EQ(uploads().size(), 1u);
        gateway.clearRequests();
    }

    // The unscrambled data of the statistics requests of one act, in arrival order.
    std::vector<json11::Json> received(const char* act) const
    {
        std::vector<json11::Json> out;
        for (const auto& r : gateway.requests())
            if (r.path == kStatistics && r.param("act") == act)
                out.push_back(parseJsonOrNull(GameToolNet::decrypt(r.param("data"))));
        return out;
    }
    std::vector<json11::Json> uploads() const { return received("113"); }
    std::vector<json11::Json> propBatches() const { return received("111"); }
    std::vector<json11::Json> purchaseBatches() const { return received("114"); }

    static json11::Json queue(const char* key)
    {
        return parseJsonOrNull(fenmo2d::UserDefault::getInstance()->getStringForKey(key));
    }

    // The auto indexes of a list of records.
    static std::vector<int> indexes(const json11::Json& records)
    {
        std::vector<int> out;
        for (const json11::Json& r : records.array_items())
            out.push_back(r["ai"].int_value());
        return out;
    }

    // How often the gateway took in each record of a kind ("111" props, "114" purchases), by auto index.
    std::map<int, int> arrivals(const char* act) const
    {
        std::map<int, int> out;
        for (const auto& [key, count] : ledger->arrivals())
            if (std::get<0>(key) == act) out[static_cast<int>(std::get<2>(key))] = count;
        return out;
    }
};

} // namespace stats_test

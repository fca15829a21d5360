#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "stats_fixture.h"

namespace {

constexpr const char* kGeneral = "/other/www/wwwroot/gateway.php";
constexpr const char* kPosDay = "/other/www/wwwroot/testAdPosDay.php";
constexpr const char* kPos = "/other/www/wwwroot/testAdPos.php";
constexpr double kFirstLaunch = 1700000000.0;

class AdStatisticsTest : public stats_test::StatsTest
{
  protected:
    void SetUp() override
    {
        StatsTest::SetUp();
        wall = kFirstLaunch;
        DesktopPlatform::setSetting("package_name", "com.plumora.candy");
        TamblinFile::getInstance()->setFirstLaunchSec(static_cast<int>(kFirstLaunch));
        TamblinFile::getInstance()->setFirstLaunchMin(static_cast<int>(kFirstLaunch / 60));
        startGateway();
    }

    TamblinAdStatistics* ads() { return TamblinAdStatistics::getInstance(); }

    // One ad click: the adapter and the controller both report it, then the click is counted.
    void click()
    {
        ads()->sendAdVipUser();
        ads()->sendAdVipUser();
        TamblinFile::getInstance()->addTotalInterstitialAdClickNum();
        settle();
    }

    // The VIP reports received, unscrambled.
    std::vector<std::string> vipReports() const
    {
        std::vector<std::string> out;
        for (const auto& r : gateway.requests())
            if (r.path == kGeneral && r.param("act") == "301")
                out.push_back(TamblinTool::getInstance()->decrypt(r.param("data")));
        return out;
    }

    std::vector<std::string> queries(const char* path) const
    {
        std::vector<std::string> out;
        for (const auto& r : gateway.requests())
            if (r.path == path) out.push_back(r.target.substr(r.target.find('?') + 1));
        return out;
    }
};

TEST_F(AdStatisticsTest, TheVipReportGoesOnceAtTheClickAfterTheTenthAndStopsWhenConfirmed)
{
    TamblinFile::getInstance()->setDeviceId("dev-77");
    for (int i = 0; i < 10; ++i)
        click();
    EXPECT_TRUE(vipReports().empty()) << "with 9 clicks counted, no report";
    // The eleventh click sees 10 clicks counted: one report for its two calls.
    click();
    EXPECT_EQ(vipReports(), (std::vector<std::string>{"{\"gghm\":\"dev-77\",\"pn\":\"com.plumora.candy\"}"}));
    EXPECT_TRUE(TamblinFile::getInstance()->getAdVipUserSend());
    for (int i = 0; i < 5; ++i)
        click();
    EXPECT_EQ(vipReports().size(), 1u);
    // And in a new process too.
    restartStats();
    click();
    EXPECT_EQ(vipReports().size(), 1u);
}

TEST_F(AdStatisticsTest, AnUnconfirmedVipReportIsSentAgainAtTheNextClick)
{
    for (int i = 0; i < 10; ++i)
        TamblinFile::getInstance()->addTotalInterstitialAdClickNum();
    gateway.script("GET", kGeneral, PublisherGateway::Reply::json("{\"status\":0}"));
    click();
    EXPECT_FALSE(TamblinFile::getInstance()->getAdVipUserSend());
    // A failed transfer and its resend.
    gateway.script("GET", kGeneral, PublisherGateway::Reply::text(500, ""));
    gateway.script("GET", kGeneral, PublisherGateway::Reply::text(500, ""));
    click();
    advance(6);
    settle();
    EXPECT_FALSE(TamblinFile::getInstance()->getAdVipUserSend());
    click();
    EXPECT_TRUE(TamblinFile::getInstance()->getAdVipUserSend());
    // No device id yet: "gghm" is sent empty.
    const std::vector<std::string> sent = vipReports();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent.back(), "{\"gghm\":\"\",\"pn\":\"com.plumora.candy\"}");
}

TEST_F(AdStatisticsTest, AdShowStatisticsStayOffUntilSwitchedOn)
{
    ads()->sendAdPositionShow("Before");
    settle();
    EXPECT_TRUE(gateway.requests().empty());
    EXPECT_EQ(TamblinFile::getInstance()->getAdShowForDay(1), 0);
}

TEST_F(AdStatisticsTest, ShowsReportTheirPageAndTheLastReportedDaysTotal)
{
    ads()->setOpenAdPositionShowAdStatistics();
    TamblinFile* file = TamblinFile::getInstance();
    // Day 1: the first show only records the day; later shows of day 1 send no daily total.
    ads()->sendAdPositionShow("After");
    settle();
    EXPECT_EQ(file->getLastSendAdShowDay(), 1);
    ads()->sendAdPositionShow("After");
    ads()->sendAdPositionShow("Before");
    settle();
    EXPECT_TRUE(queries(kPosDay).empty());
    EXPECT_EQ(file->getAdShowForDay(1), 3);

    // Day 4: day 1's total goes with spareDay 1; the reply "1" moves the day on. Days 2 and 3 are never sent.
    wall += 3 * 86400;
    ads()->sendAdPositionShow("After");
    settle();
    EXPECT_EQ(queries(kPosDay), (std::vector<std::string>{"packname=com.plumora.candy&times=3&spareDay=1"}));
    EXPECT_EQ(file->getLastSendAdShowDay(), 4);
    EXPECT_EQ(file->getAdShowForDay(4), 1);
    ads()->sendAdPositionShow("LevelFail");
    settle();
    EXPECT_EQ(queries(kPosDay).size(), 1u);

    std::vector<std::string> pos = queries(kPos);
    std::sort(pos.begin(), pos.end());
    EXPECT_EQ(pos, (std::vector<std::string>{
                       "packname=com.plumora.candy&pos=After_1", "packname=com.plumora.candy&pos=After_2",
                       "packname=com.plumora.candy&pos=After_3", "packname=com.plumora.candy&pos=Before_1",
                       "packname=com.plumora.candy&pos=LevelFail_1"}));
}

TEST_F(AdStatisticsTest, AFailedDailyReportLeavesItsDayToBeSentAgain)
{
    ads()->setOpenAdPositionShowAdStatistics();
    TamblinFile* file = TamblinFile::getInstance();
    ads()->sendAdPositionShow("After");
    settle();
    wall += 86400;
    gateway.script("GET", kPosDay, PublisherGateway::Reply::text(200, "0"));
    ads()->sendAdPositionShow("After");
    settle();
    EXPECT_EQ(file->getLastSendAdShowDay(), 1);
    wall += 86400;
    ads()->sendAdPositionShow("After");
    settle();
    EXPECT_EQ(queries(kPosDay), (std::vector<std::string>{"packname=com.plumora.candy&times=1&spareDay=1",
                                                          "packname=com.plumora.candy&times=1&spareDay=1"}));
    EXPECT_EQ(file->getLastSendAdShowDay(), 3);
}

} // namespace

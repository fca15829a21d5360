#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "housead_fixture.h"

namespace {

using sdk_test::HouseAdTest;

class HouseAdGateway : public HouseAdTest
{
  protected:
    // Serves packages/ and this list through the publisher routes.
    void serve(const std::string& houseAds)
    {
        PublisherRouteOptions routes;
        routes.houseAds = houseAds;
        routes.houseAdDir = dir + "packages";
        startGateway(std::move(routes));
    }
    std::string send(NET_ACT kind, const std::string& text)
    {
        auto heard = std::make_shared<std::string>();
        TamblinNet::getInstance()->sendHttp(kind, text, [heard](const std::string& reply) { *heard = reply; }, 0, 1);
        settle();
        return *heard;
    }
};

TEST_F(HouseAdGateway, ListDownloadUnzipReadyEndToEnd)
{
    std::filesystem::create_directories(dir + "packages");
    ASSERT_TRUE(fenmo2d::test::writeZip(dir + "packages/ad7.zip", completePackage("ad7")));
    ASSERT_TRUE(fenmo2d::test::writeZip(dir + "packages/ad8.zip", completePackage("ad8")));
    // A list per placement: the map icon gets two packages, every other placement none.
    serve("{\"114\": [{\"productId\": \"com.p7\", \"Path\": \"/housead/ad7.zip\", \"adsId\": \"7\"},"
          "          {\"productId\": \"com.p8\", \"Path\": \"/housead/ad8.zip\", \"adsId\": \"8\"}],"
          " \"*\": []}");
    TamblinFile::getInstance()->setDeviceId("dev-1");
    TamblinIconAdController::getInstance()->init("114");
    TamblinTableViewAdController::getInstance()->init("116");
    waitUntil([&] { return folderThere("ad7") && folderThere("ad8"); });
    settle();

    TamblinAd* ad = TamblinIconAdController::getInstance()->getTamblinAd();
    EXPECT_EQ(storedList("114"), "[[\"com.p7\", \"7\", \"ad7\"], [\"com.p8\", \"8\", \"ad8\"]]");
    EXPECT_EQ(ad->getAdPlacementIdSavedAll(), ",7,8");
    EXPECT_EQ(TamblinIconAdController::getInstance()->getNextIconPath().adIndex, 0);
    EXPECT_EQ(TamblinIconAdController::getInstance()->getNextIconPath().adIndex, 1);
    EXPECT_FALSE(std::filesystem::exists(writable + "ad7.zip")); // the archive goes once unpacked
    EXPECT_EQ(TamblinTableViewAdController::getInstance()->getTamblin()->getAdMaxNum(), 0);
    EXPECT_EQ((std::vector<std::string>{"config 114 ,7,8", "config 116 ", "download 114 7", "download 114 8"}),
              [&] {
                  auto sortedEvents = events;
                  std::sort(sortedEvents.begin(), sortedEvents.end());
                  return sortedEvents;
              }());

    // The reports of the downloaded ad reach the gateway and are accepted.
    ad->showAd(0);
    ad->clickAd(1);
    settle();
    EXPECT_EQ(pushPayloads("105").size(), 2u);
    EXPECT_EQ(requestsTo(kTrackPath), 1u);
    EXPECT_EQ(marketCalls(), 1);
}

TEST_F(HouseAdGateway, TheGatewayAnswersEachHouseAdKind)
{
    serve("[]");
    TamblinAd ad("114");
    struct Case
    {
        const char* what;
        NET_ACT kind;
        std::string text;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"list", NET_ACT_HOUSE_AD_REQUEST, ad.getRequestAdUrl("114", "portrait", "dev-1"), true},
        {"list of junk", NET_ACT_HOUSE_AD_REQUEST, "junk", false},
        {"impression", NET_ACT_HOUSE_AD_SHOW, ad.getShowAdUrl("114", "dev-1", "7"), true},
        {"click", NET_ACT_HOUSE_AD_CLICK, ad.getClickAdUrl("114", "dev-1", "7"), true},
        {"impression not scrambled", NET_ACT_HOUSE_AD_SHOW, "{\"adsId\":\"7\"}", false},
        {"tracking", NET_ACT_HOUSE_AD_CLICK_TRACK, ad.getClickAdUrl_s2s("com.p7", "114", "dev-1", "7"), true},
        {"tracking without device", NET_ACT_HOUSE_AD_CLICK_TRACK, "placementId=114&adsId=7&pn=com.p7", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The client takes a reply without status 1 for a failure of these kinds.
        const std::string reply = send(c.kind, c.text);
        if (!c.accepted) {
            EXPECT_EQ(reply, "NETWORK_FAIL");
            continue;
        }
        std::string error;
        EXPECT_EQ(json11::Json::parse(reply, error)["status"].int_value(), 1) << reply;
    }
}

} // namespace

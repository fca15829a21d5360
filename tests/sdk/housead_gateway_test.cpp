/*
 * Plays the SDK's house-ad traffic against a gateway, from the list request to the unpacked
 * packages, the show and click reports and the refused messages. The gateway gets its list and
 * package folder through PublisherRouteOptions, and each test starts it before anything is
 * requested. Downloads and replies finish later than the calls that cause them, so the tests wait
 * with waitUntil() or settle() before they look at a result.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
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
        // The folder is not created here: the test that serves an archive makes it first, and the
        // one with an empty list does without.
        routes.houseAdDir = dir + "packages";
        startGateway(std::move(routes));
    }
    std::string send(NET_ACT kind, const std::string& text)
    {
        // The reply string is shared with the callback, so a reply that comes after send() has
        // returned still writes into live memory. If none has come by the end of settle(), the
        // result is an empty string.
        auto heard = std::make_shared<std::string>();
        TamblinNet::getInstance()->sendHttp(kind, text, [heard](const std::string& reply) { *heard = reply; }, 0, 1);
        settle();
        return *heard;
    }
};

TEST_F(HouseAdGateway, ListDownloadUnzipReadyEndToEnd)
{
    // The authored packages and their list, as the desktop's gateway serves them.
    std::ifstream list(std::string(PLUMORA_HOUSE_AD_DIR) + "/houseads.json");
    PublisherRouteOptions routes;
    // A list file that cannot be opened gives an empty string here, not an error; the waits and
    // checks below would then fail instead.
    routes.houseAds.assign(std::istreambuf_iterator<char>(list), {});
    routes.houseAdDir = PLUMORA_HOUSE_AD_DIR;
    startGateway(std::move(routes));
    TamblinFile::getInstance()->setDeviceId("dev-1");
    TamblinIconAdController::getInstance()->init("114");
    waitUntil([&] { return folderThere("ad7") && folderThere("ad8") && folderThere("ad9"); });
    settle();

    TamblinAd* ad = TamblinIconAdController::getInstance()->getTamblinAd();
    EXPECT_EQ(ad->getAdPlacementIdSavedAll(), ",7,8,9");
    EXPECT_EQ(storedList("114"), "[[\"org.plumora.promo.jellyjam\", \"7\", \"ad7\"], "
                                 "[\"org.plumora.promo.starharbor\", \"8\", \"ad8\"], "
                                 "[\"org.plumora.promo.bubblefarm\", \"9\", \"ad9\"]]");
    for (int i : {0, 1, 2})
        EXPECT_EQ(TamblinIconAdController::getInstance()->getNextIconPath().adIndex, i);
    for (const char* folder : {"ad7", "ad8", "ad9"})
        EXPECT_FALSE(std::filesystem::exists(writable + folder + ".zip")); // the archive goes once unpacked
    // Each package holds its layouts, its sheets, its pictures and its sound.
    const json11::Json data = ad->getAdResData(0);
    ASSERT_TRUE(data.is_array());
    // Sorts the names, so the checks below do not depend on the order in which a package's files
    // are listed.
    auto names = [](const json11::Json& list) {
        std::vector<std::string> out;
        for (const auto& n : list.array_items())
            out.push_back(n.string_value());
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(data[0].string_value(), writable + "ad7");
    EXPECT_EQ(names(data[1]), std::vector<std::string>{"adfx.plist"});
    EXPECT_EQ(names(data[2]), std::vector<std::string>{"bg.jpg"});
    EXPECT_EQ(names(data[3]), std::vector<std::string>{"music.mp3"});
    EXPECT_EQ(names(data[4]),
              (std::vector<std::string>{"adfx.png", "btn_close.png", "btn_more.png", "btn_play.png", "card.png",
                                        "hero.png"}));
    // The three downloads may end in any order, so a sorted copy is compared. Comparing the whole
    // list also catches a repeated download or an unexpected event.
    EXPECT_EQ((std::vector<std::string>{"config 114 ,7,8,9", "download 114 7", "download 114 8", "download 114 9"}),
              [&] {
                  auto sortedEvents = events;
                  std::sort(sortedEvents.begin(), sortedEvents.end());
                  return sortedEvents;
              }());

    // The reports of a downloaded ad reach the gateway, which takes them.
    ad->showAd(0);
    // One show and one click make two "105" payloads, but only one tracking request and one market
    // call.
    ad->clickAd(1);
    settle();
    EXPECT_EQ(pushPayloads("105").size(), 2u);
    EXPECT_EQ(requestsTo(kTrackPath), 1u);
    EXPECT_EQ(marketCalls(), 1);
}

TEST_F(HouseAdGateway, ThePlacementsOfAListEachGetTheirOwnApps)
{
    std::filesystem::create_directories(dir + "packages");
    ASSERT_TRUE(fenmo2d::test::writeZip(dir + "packages/ad7.zip", completePackage("ad7")));
    // The list is keyed by placement. "114" has one entry of its own, while "116" has no key and
    // must end with no ads rather than with those of "114".
    serve("{\"114\": [{\"productId\": \"com.p7\", \"Path\": \"/housead/ad7.zip\", \"adsId\": \"7\"}], \"*\": []}");
    TamblinFile::getInstance()->setDeviceId("dev-1");
    TamblinIconAdController::getInstance()->init("114");
    TamblinTableViewAdController::getInstance()->init("116");
    // Only ad7 can be waited for, since "116" brings no folder; settle() gives its empty answer
    // time to arrive.
    waitUntil([&] { return folderThere("ad7"); });
    settle();
    EXPECT_EQ(TamblinIconAdController::getInstance()->getTamblinAd()->getAdMaxNum(), 1);
    EXPECT_EQ(TamblinTableViewAdController::getInstance()->getTamblin()->getAdMaxNum(), 0);
}

TEST_F(HouseAdGateway, TheGatewayAnswersEachHouseAdKind)
{
    serve("[]");
    // Serves only to build the message texts; it is never shown.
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
        // A refused message gives the client's plain failure word, which is not JSON, so the case
        // ends before the parse.
        if (!c.accepted) {
            EXPECT_EQ(reply, "NETWORK_FAIL");
            continue;
        }
        std::string error;
        // A reply that does not parse gives a null value whose status reads as 0, so it fails here
        // too and the raw reply is printed.
        EXPECT_EQ(json11::Json::parse(reply, error)["status"].int_value(), 1) << reply;
    }
}

} // namespace

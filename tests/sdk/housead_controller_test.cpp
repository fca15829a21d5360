#include <algorithm>
#include <string>
#include <vector>

#include "housead_fixture.h"

namespace {

using sdk_test::HouseAdTest;
using sdk_test::NativeCall;
using json11::Json;

class HouseAdControllers : public HouseAdTest
{
  protected:
    // A stored list of items at these locations (folder names or URLs).
    static void storeItems(const std::string& placement, const std::vector<std::string>& locations)
    {
        Json::array items;
        for (size_t i = 0; i < locations.size(); ++i)
            items.push_back(Json::array{"com.p" + std::to_string(i), "a" + std::to_string(i), locations[i]});
        storeList(placement, Json(items).dump());
    }
    // The folder's path as the resource data names it.
    std::string folderPath(const std::string& name) const { return writable + name; }
};

TEST_F(HouseAdControllers, PositionsFallBackToZeroAndNothingRegisteredIsNoAd)
{
    TamblinAdController* controller = TamblinAdController::getInstance();
    EXPECT_FALSE(controller->isHasAd("Before"));
    EXPECT_TRUE(controller->getValidAdResData("Before").is_null());
    controller->showAdForPosition("Before");
    controller->clickAdForPosition("Before");
    controller->closeAdForPosition("Before");

    makeCompleteFolder("ad0");
    storeItems("900", {"ad0"});
    storeItems("901", {"missing"});
    controller->addAdInit("0", "900");
    controller->addAdInit("Pause", "901");
    controller->addAdInit("Pause", "900"); // the registered entry stays
    struct Case
    {
        const char* position;
        const char* placement;
        bool hasAd;
    };
    for (const Case& c : std::vector<Case>{{"0", "900", true}, {"Before", "900", true}, {"Pause", "901", false}}) {
        SCOPED_TRACE(c.position);
        ASSERT_NE(controller->getTamblinInterstitialAd(c.position), nullptr);
        EXPECT_EQ(controller->getTamblinInterstitialAd(c.position)->getAdPlacementId(), c.placement);
        EXPECT_EQ(controller->isHasAd(c.position), c.hasAd);
    }
    settle();
    // No device id is stored: no placement asked for its list, and nothing was reported.
    EXPECT_EQ(gateway.requests().size(), 0u);
    EXPECT_EQ(marketCalls(), 0);

    controller->showAdForPosition("Before");
    settle();
    EXPECT_EQ(pushPayloads("105").size(), 1u);
}

TEST_F(HouseAdControllers, InterstitialsRotateThroughTheReadyAds)
{
    makeCompleteFolder("ad1");
    storeItems("900", {"ad0", "ad1", "ad2"}); // only the second is on disk
    TamblinInterstitialAd ad("900");
    EXPECT_EQ(ad.getValidAdResData()[0].string_value(), folderPath("ad1"));
    EXPECT_EQ(ad.getCurShowAdIndex(), 1);
    ad.closeAd();
    EXPECT_EQ(ad.getCurShowAdIndex(), 2);
    // Tries 2, then 0, then 1.
    EXPECT_EQ(ad.getValidAdResData()[0].string_value(), folderPath("ad1"));
    EXPECT_EQ(ad.getCurShowAdIndex(), 1);
    ad.closeAd();
    ad.closeAd();
    EXPECT_EQ(ad.getCurShowAdIndex(), 0);

    // Nothing ready: one pass, null, the index where the search stopped.
    std::filesystem::remove_all(writable + "ad1");
    EXPECT_TRUE(ad.getValidAdResData().is_null());
    EXPECT_EQ(ad.getCurShowAdIndex(), 2);

    // An empty list ends after one try as well.
    TamblinInterstitialAd empty("902");
    EXPECT_TRUE(empty.getValidAdResData().is_null());
    EXPECT_EQ(empty.getCurShowAdIndex(), 0);
    empty.closeAd();
    EXPECT_EQ(empty.getCurShowAdIndex(), 0);
}

TEST_F(HouseAdControllers, TheMapIconRotatesOverReadyIcons)
{
    TamblinIconAdController* icons = TamblinIconAdController::getInstance();
    // Before init there is no placement: nothing is stored or sent.
    icons->firstRequestAd("dev-1");
    EXPECT_EQ(TamblinFile::getInstance()->getDeviceId(), "");
    EXPECT_EQ(icons->getNextIconPath().adIndex, -1);

    makeCompleteFolder("ad0");
    makeCompleteFolder("ad2");
    storeItems("114", {"ad0", "ad1", "ad2"});
    icons->init("114");
    EXPECT_EQ(icons->getCurShowAdIndex(), -1);
    struct Step
    {
        int index;
        int current;
    };
    // Item 1 is not ready and is passed over.
    for (const Step& s : std::vector<Step>{{0, 0}, {2, 2}, {0, 0}, {2, 2}}) {
        const IconCcbiPathData icon = icons->getNextIconPath();
        EXPECT_EQ(icon.adIndex, s.index);
        EXPECT_EQ(icon.ccbiPath, writable + "ad" + std::to_string(s.index) + "/ad" + std::to_string(s.index) +
                                     "_adIcon.ccbi");
        EXPECT_EQ(icons->getCurShowAdIndex(), s.current);
    }
    EXPECT_EQ(icons->getAdResData()[0].string_value(), folderPath("ad2"));

    // An empty list: one try, a fresh record, the index at 0.
    icons->init("115");
    const IconCcbiPathData none = icons->getNextIconPath();
    EXPECT_EQ(none.adIndex, -1);
    EXPECT_EQ(none.plistPath, "");
    EXPECT_EQ(icons->getCurShowAdIndex(), 0);
    EXPECT_TRUE(icons->getAdResData().is_null());
}

TEST_F(HouseAdControllers, TheDeviceIdStartsEachPlacementsFirstRequest)
{
    TamblinAdController::getInstance()->addAdInit("0", "900");
    TamblinIconAdController::getInstance()->init("114");
    TamblinTableViewAdController::getInstance()->init("116");
    settle();
    EXPECT_EQ(gateway.requests().size(), 0u);

    // An empty id is ignored by all three.
    {
        NativeCall call;
        Java_a_a_a_platform_nativeTamblinRequesInterstitialAdMapCallback(call.env, nullptr, call.str(""));
    }
    settle();
    EXPECT_EQ(gateway.requests().size(), 0u);
    EXPECT_EQ(TamblinFile::getInstance()->getDeviceId(), "");

    DesktopPlatform::setSetting("network", "on");
    TamblinPlatform::requestDeviceId();
    waitUntil([&] { return requestsTo(kPushPath, "106") == 3; });
    settle();
    const std::string id = TamblinFile::getInstance()->getDeviceId();
    EXPECT_FALSE(id.empty());
    std::vector<std::string> placements;
    for (const std::string& payload : pushPayloads("106")) {
        std::string error;
        const Json request = Json::parse(payload, error);
        EXPECT_EQ(request["DeviceID"].string_value(), id);
        placements.push_back(request["placementId"].string_value());
    }
    std::sort(placements.begin(), placements.end());
    EXPECT_EQ(placements, (std::vector<std::string>{"114", "116", "900"}));

    // The next launch has the id stored: each placement asks at its creation.
    gateway.clearRequests();
    TamblinIconAdController::getInstance()->init("114");
    waitUntil([&] { return requestsTo(kPushPath, "106") == 1; });

    // Readiness crosses to the Java side through the same wiring.
    makeCompleteFolder("ad0");
    storeItems("901", {"ad0"});
    TamblinAdController::getInstance()->addAdInit("Pause", "901");
    NativeCall call;
    EXPECT_EQ(Java_a_a_a_platform_nativeIsHasTamblinInterstitialAd(call.env, nullptr, call.str("Pause")), JNI_TRUE);
    EXPECT_EQ(Java_a_a_a_platform_nativeIsHasTamblinInterstitialAd(call.env, nullptr, call.str("Before")), JNI_FALSE);
}

} // namespace

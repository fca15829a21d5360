// The game's house-ad icons: the list of the win and lose popups and the map's
// icon, over the authored house-ad packages unpacked into the writable folder.

#include <filesystem>
#include <string>
#include <vector>

#include "BoardTestEnv.h"
#include "GoldenImage.h"
#include "TamblinClass/AdSource/OrvGoogleAnalytics.h"
#include "TamblinClass/TamblinAd/TamblinIconAdController.h"
#include "TamblinClass/TamblinAd/TamblinTableViewAdController.h"
#include "TamblinClass/TamblinAd/layer/OrvAdLayerController.h"
#include "TamblinClass/TamblinAd/layer/OrvInterstitialAdLayer.h"
#include "TamblinClass/Tool/PayloadScramble.h"
#include "TamblinClass/Tool/TamblinTool.h"
#include "TamblinGameOverIconAdCell.h"
#include "TamblinGameOverIconAdLayer.h"
#include "TamblinMapIconAdLayer.h"
#include "builder/BuilderReader.h"
#include "renderer/Renderer.h"

namespace {

using fenmo2d::test::GLTestEnv;

// Each test works on real packages unpacked from disk but on a server reply built in memory:
// ready() feeds the reply straight to the placement, and the layers made afterwards take their
// icons from it. A test therefore has to call gameOver() or mapIcon() before it creates a layer.
class HouseAdIcons : public board_test::BoardTest
{
  protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        for (const char* folder : {"ad7", "ad8", "ad9"}) {
            // No separator is added, so dir has to end in one. copy_file without options fails
            // when the target exists, which means that each test needs a folder without these
            // archives.
            std::filesystem::copy_file(std::string(PLUMORA_HOUSE_AD_DIR) + "/" + folder + ".zip",
                                       dir + folder + ".zip");
            // A failed unpack ends the set-up here, and the test body is then skipped while
            // TearDown still runs.
            ASSERT_TRUE(TamblinTool::getInstance()->loadZIP(std::string(folder) + ".zip", "")) << folder;
        }
    }
    void TearDown() override
    {
        // The controllers are singletons that outlive a test. Left alone, a placement filled here
        // would still list its packages in the next test.
        OrvAdLayerController::destroyInstance();
        TamblinIconAdController::destroyInstance();
        TamblinTableViewAdController::destroyInstance();
        fenmobuilder::BuilderReader::purgeLayoutCache();
        // The placements' replies and shows reached the analytics layer.
        orvAnalytics::OrvGoogleAnalytics::destroyInstance();
        BoardTest::TearDown();
    }

    // A placement whose last reply listed these unpacked packages, in order.
    static TamblinAd* ready(TamblinAd* placement, const std::vector<std::string>& folders)
    {
        // An empty folder list still makes a successful reply, whose data is the scrambled text of
        // an empty array. The tests use it for the case with no ready icon.
        json11::Json::array apps;
        for (const std::string& folder : folders)
            apps.push_back(json11::Json::object{{"productId", "com.promo." + folder},
                                                {"Path", "https://promo.example/" + folder + ".zip"},
                                                {"adsId", folder}});
        // The scrambled text is pasted between quotes without escaping, so it must not contain a
        // quote or a backslash. The callback returns a constant, which keeps random input out of
        // the reply.
        placement->handleAdListReply(
            "{\"status\":1,\"data\":\"" + PayloadScramble::scramble(json11::Json(apps).dump(), [] { return 'k'; }) +
            "\"}");
        return placement;
    }
    static TamblinAd* gameOver(const std::vector<std::string>& folders)
    {
        // Tests call this repeatedly on the same controller. The slide test expects 1, 2 and then
        // 3 cells, so a new reply has to replace the earlier list, not extend it.
        TamblinTableViewAdController::getInstance()->init("116");
        return ready(TamblinTableViewAdController::getInstance()->getTamblin(), folders);
    }
    static TamblinAd* mapIcon(const std::vector<std::string>& folders)
    {
        TamblinIconAdController::getInstance()->init("114");
        return ready(TamblinIconAdController::getInstance()->getTamblinAd(), folders);
    }

    fenmo2d::RgbaImage draw()
    {
        // The transform is passed as dirty so that nodes moved or scaled since the last visit are
        // drawn where they are now.
        return GLTestEnv::drawFrame(
            [&](fenmo2d::Renderer* r) { scene->visit(r, fenmo2d::Mat4::IDENTITY, fenmo2d::FLAGS_TRANSFORM_DIRTY); });
    }
};

TEST_F(HouseAdIcons, TheGameOverListSlidesInOverTimesThatShrinkPerIcon)
{
    struct Case
    {
        std::vector<std::string> folders;
        float seconds;
    };
    // The second icon adds 0.15 s and the third only 0.10 s.
    const std::vector<Case> cases = {
        {{"ad7"}, 0.3f},
        {{"ad7", "ad8"}, 0.45f},
        {{"ad7", "ad8", "ad9"}, 0.55f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folders.size());
        gameOver(c.folders);
        EXPECT_NEAR(TamblinGameOverIconAdLayer::slideSeconds(static_cast<int>(c.folders.size())), c.seconds, 1e-6f);
        TamblinGameOverIconAdLayer* list = TamblinGameOverIconAdLayer::Layer();
        ASSERT_NE(list, nullptr);
        scene->addChild(list);
        ASSERT_EQ(list->getCellCount(), c.folders.size());
        EXPECT_TRUE(list->isVisible());
        const float width = list->getCell(0)->getContentSize().width;
        // Before any time passes the table sits its whole content width to the left, rounded down.
        // Three cells 100.5 wide would give -301, not -301.5.
        EXPECT_EQ(list->getTableView()->getContentOffset().x, -std::floor(width * static_cast<float>(c.folders.size())));
        // The two steps straddle the end by 0.05 s on either side: for one icon, the offset is
        // read at 0.25 s and at 0.35 s.
        step(c.seconds - 0.05f);
        EXPECT_LT(list->getTableView()->getContentOffset().x, 0.f) << "still sliding";
        step(0.1f);
        EXPECT_EQ(list->getTableView()->getContentOffset().x, 0.f);
        list->removeFromParent();
    }
}

TEST_F(HouseAdIcons, TappingAnIconOpensItsAdAndNoReadyIconHidesTheList)
{
    TamblinAd* model = gameOver({"ad7", "ad8", "ad9"});
    TamblinGameOverIconAdLayer* list = TamblinGameOverIconAdLayer::Layer();
    ASSERT_NE(list, nullptr);
    scene->addChild(list);
    ASSERT_EQ(list->getCellCount(), 3u);
    step(0.6f); // slid in
    // The table's callback is called directly, so no touch has to hit the cell. Index 1 is the
    // second icon.
    list->tableCellTouched(list->getTableView(), list->getCell(1));
    step(0.12f);
    ASSERT_NE(OrvInterstitialAdLayer::getInstance(), nullptr);
    EXPECT_EQ(OrvAdLayerController::getInstance()->getTamblinAd(), model);
    // A cell's position is not itself the ad's index; the entry at that position in the
    // placement's icon array carries it.
    EXPECT_EQ(OrvAdLayerController::getInstance()->getCurAdIndex(), model->getIconCcbiPathArray().at(1).adIndex);
    OrvInterstitialAdLayer::getInstance()->removeSelf();
    list->removeFromParent();

    // A lose popup with no game-over package ready shows no list.
    gameOver({});
    TamblinGameOverIconAdLayer* empty = TamblinGameOverIconAdLayer::Layer();
    ASSERT_NE(empty, nullptr);
    scene->addChild(empty);
    // With nothing to list, Layer() still returns a layer, but it is hidden and has no table, so
    // getTableView() can be null.
    EXPECT_FALSE(empty->isVisible());
    EXPECT_EQ(empty->getTableView(), nullptr);
}

TEST_F(HouseAdIcons, TheMapIconAlternatesOverTheReadyIconsAndOpensTheOneShown)
{
    mapIcon({"ad7", "ad8"});
    std::vector<std::string> shown;
    // Three visits over two icons show the wrap back to the first. Each visit makes a new layer,
    // so the turn has to be remembered outside the layer.
    for (int visit = 0; visit < 3; ++visit) {
        TamblinMapIconAdLayer* icon = TamblinMapIconAdLayer::Layer();
        ASSERT_NE(icon, nullptr);
        scene->addChild(icon);
        EXPECT_TRUE(icon->isVisible());
        // Only the file name is compared, because the folder in front of it depends on where the
        // packages were unpacked.
        shown.push_back(std::filesystem::path(icon->getShownIcon()).filename().string());
        icon->removeFromParent();
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"ad7_adIcon.ccbi", "ad8_adIcon.ccbi", "ad7_adIcon.ccbi"}));

    // A tap opens the ad of the icon on screen.
    TamblinMapIconAdLayer* icon = TamblinMapIconAdLayer::Layer();
    scene->addChild(icon);
    icon->onOpenClick(nullptr, fenmo2d::extension::Control::EventType::TOUCH_UP_INSIDE);
    step(0.12f);
    ASSERT_NE(OrvInterstitialAdLayer::getInstance(), nullptr);
    // The visits above showed ad7, ad8, ad7, so this fourth layer shows ad8, the second entry,
    // with index 1.
    EXPECT_EQ(OrvAdLayerController::getInstance()->getCurAdIndex(), 1);
    OrvInterstitialAdLayer::getInstance()->removeSelf();
    icon->removeFromParent();

    mapIcon({});
    TamblinMapIconAdLayer* none = TamblinMapIconAdLayer::Layer();
    scene->addChild(none);
    EXPECT_FALSE(none->isVisible());
    EXPECT_EQ(none->getShownIcon(), "");
}

TEST_F(HouseAdIcons, GoldenMapIcon)
{
    mapIcon({"ad9"});
    TamblinMapIconAdLayer* icon = TamblinMapIconAdLayer::Layer();
    ASSERT_NE(icon, nullptr);
    // The frame is drawn in its own pixels.
    icon->setPosition(fenmo2d::Vec2(frameSize().width / 2.f, frameSize().height / 2.f));
    icon->setScale(1.5f);
    scene->addChild(icon);
    ASSERT_TRUE(icon->isVisible());
    // A whole turn of the icon's and the layer's loops.
    step(1.6f * 3.f);
    const fenmo2d::RgbaImage image = draw();
    // The picture is written before its pixels are checked, so a failing run leaves it for
    // inspection.
    const std::string out = std::string(PLUMORA_TEST_OUT) + "/housead/";
    std::filesystem::create_directories(out);
    fenmo2d::Screenshot::writePng(out + "map_icon.png", image);
    // The icon's green tile fills the middle of the frame.
    const fenmo2d::Color4B middle = GLTestEnv::pixelAt(image, image.width / 2 + 20, image.height / 2 + 20);
    // Grey or white fails here, since green has to exceed red by more than 30. This catches a
    // missing icon without relying on the golden image.
    EXPECT_GT(middle.g, middle.r + 30);
    // The frame is compared at half size, so the stored golden has to be half size too.
    const fenmo2d::test::GoldenResult golden =
        fenmo2d::test::compareWithGolden(fenmo2d::test::halfSize(image), "housead_map_icon", {3, 60});
    EXPECT_TRUE(golden.ok) << golden.message;
}

} // namespace

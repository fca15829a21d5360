// The title, a loading overlay, the three first-launch pages and the
// settings and rating popups as the player sees them, golden images at half
// size, backed by checks that the buttons the player taps stand on the screen.
#include <filesystem>

#include "DavFirstLaunch.h"
#include "DavLoading.h"
#include "DavMainLayer.h"
#include "GLTestEnv.h"
#include "GoldenImage.h"
#include "CtlAudioMgr.h"
#include "LyMark.h"
#include "LySettings.h"
#include "LySettingsOut.h"
#include "OrvUtil.h"
#include "base/UserDefault.h"
#include "menu_fixture.h"
#include "renderer/Renderer.h"

namespace {

using fenmo2d::Node;
using fenmo2d::Rect;
using fenmo2d::Vec2;
using fenmo2d::test::GLTestEnv;
using menu_test::MenuTest;

// Each test brings one screen to a fixed moment of its animation, checks what can be checked by
// name, and compares the picture last. The length of the step before a picture is part of its
// golden: another length shows another moment.
class MenuGolden : public MenuTest
{
  protected:
    // Compares the running scene, with whatever popups hang on it, with the golden of this name.
    // The full-size picture goes to the output folder before the comparison, so a mismatch still
    // leaves a file to look at. The name serves for both the written file and the golden.
    void expectGolden(const char* name)
    {
        fenmo2d::Scene* running = fenmo2d::Director::getInstance()->getRunningScene();
        const fenmo2d::RgbaImage image = GLTestEnv::drawFrame([&](fenmo2d::Renderer* r) {
            running->visit(r, fenmo2d::Mat4::IDENTITY, fenmo2d::FLAGS_TRANSFORM_DIRTY);
        });
        const std::string out = std::string(PLUMORA_TEST_OUT) + "/menus/";
        std::filesystem::create_directories(out);
        fenmo2d::Screenshot::writePng(out + name + ".png", image);
        const fenmo2d::test::GoldenResult golden =
            fenmo2d::test::compareWithGolden(fenmo2d::test::halfSize(image), name, {3, 80});
        EXPECT_TRUE(golden.ok) << golden.message;
    }
    // The member's box lies on the screen and the member is shown.
    static void expectOnScreen(RIdezLayer* layer, const char* member)
    {
        Node* node = layer->getByName(member);
        // A missing member ends only this helper, so the caller's loop still reports on the
        // members after it.
        ASSERT_NE(node, nullptr) << member;
        EXPECT_TRUE(shown(node)) << member;
        const Vec2 at = node->convertToWorldSpace(Vec2::ZERO);
        EXPECT_TRUE(Rect(0.f, 0.f, kDesignWidth, kDesignHeight).containsPoint(at)) << member;
    }
};

TEST_F(MenuGolden, TheTitle)
{
    fenmo2d::UserDefault::getInstance()->setBoolForKey(DavMainLayer::kPrivacyKey, true);
    DavMainLayer* title = DavMainLayer::Layer();
    ASSERT_NE(title, nullptr);
    runScene(title);
    step(0.5f);
    for (const char* member : {"btnPlayGuest", "btnPrivacyLink", "btnPrivacyCheck", "logoAndroid"})
        expectOnScreen(title, member);
    EXPECT_FALSE(shown(title->getByName("logoIOS")));
    expectGolden("menu_title");
}

TEST_F(MenuGolden, ALoadingOverlayOverTheTitle)
{
    DavMainLayer* title = DavMainLayer::Layer();
    ASSERT_NE(title, nullptr);
    runScene(title);
    // Seeded before the overlay is made, so that what it draws at random is the same on each run.
    OrvUtil::seedRandom(3);
    DavLoading* loading = DavLoading::Layer();
    ASSERT_NE(loading, nullptr);
    loading->setResType(RES_LOAD_MAP);
    scene->addChild(loading);
    step(loading->iAnimTime("in") + 0.2f); // into "out", before the switch
    // The title still being the screen shows that the step ended before the switch.
    EXPECT_EQ(onScreen<DavMainLayer>(), title);
    // The variant is part of the name, so each one is compared with its own golden. The temporary
    // string lives until the call returns, which keeps the pointer valid.
    expectGolden(("menu_loading_" + std::to_string(loading->getVariant())).c_str());
}

TEST_F(MenuGolden, TheFirstLaunchPages)
{
    for (int page = 1; page <= DavFirstLaunch::kPages; ++page) {
        SCOPED_TRACE(page);
        // The page is asked for through this counter, so it has to be set before the layer is
        // made.
        game::_firstLaunchCnt = page;
        DavFirstLaunch* layer = DavFirstLaunch::Layer();
        ASSERT_NE(layer, nullptr);
        runScene(layer);
        // Stops 0.2 s short of the end of the entry; the check below makes sure this page is still
        // the one on screen.
        step(layer->iAnimTime("in") - 0.2f);
        EXPECT_EQ(onScreen<DavFirstLaunch>(), layer);
        expectGolden(("menu_first_launch_" + std::to_string(page)).c_str());
    }
}

TEST_F(MenuGolden, TheLevelSettingsWithMusicOff)
{
    // One switch off and the other on, so the picture would show the two mixed up. The map
    // settings test uses the opposite pair.
    CtlAudioMgr::getInstance()->setMusicEnabled(false);
    CtlAudioMgr::getInstance()->setSoundEnabled(true);
    OrvUtil::seedRandom(7);
    ASSERT_NE(playLevel(12, "moves 12\nstars 300 600 900\ngoal red 40"), nullptr);
    LySettings* popup = LySettings::open(lyGame->getParent());
    ASSERT_NE(popup, nullptr);
    step(0.6f);
    for (const char* member : {"btnClose", "btnSwitchMusic", "btnSwitchSound", "btnBackToMap", "btnRetry"})
        expectOnScreen(popup, member);
    expectGolden("menu_settings_level");
}

TEST_F(MenuGolden, TheMapSettingsAndTheRatingPrompt)
{
    CtlAudioMgr::getInstance()->setMusicEnabled(true);
    CtlAudioMgr::getInstance()->setSoundEnabled(false);
    DavMainLayer* title = DavMainLayer::Layer(); // a screen behind, as the map will be
    ASSERT_NE(title, nullptr);
    runScene(title);
    LySettingsOut* popup = LySettingsOut::open(scene);
    ASSERT_NE(popup, nullptr);
    step(0.6f);
    for (const char* member : {"btnClose", "btnSwitchMusic", "btnSwitchSound", "btnMark", "btnExit"})
        expectOnScreen(popup, member);
    // Taken before the tap, as the rating prompt then opens over these settings.
    expectGolden("menu_settings_map");

    click(popup, "btnMark");
    // The prompt is a child of the settings popup. Exactly one is expected from one tap, and the
    // assertion also guards the index below.
    std::vector<LyMark*> marks = childrenOf<LyMark>(popup);
    ASSERT_EQ(marks.size(), 1u);
    step(0.6f);
    for (const char* member : {"btnClose", "btnUp", "btnDown", "lbStr"})
        expectOnScreen(marks[0], member);
    expectGolden("menu_rating");
}

} // namespace

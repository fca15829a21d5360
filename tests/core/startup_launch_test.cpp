/*
 * Runs the launch steps of GameApplication inside the fixture's simulated process and checks what
 * they leave in the engine, the game globals and the ad and Java sides. One test walks the whole
 * step table and evaluates its conditions after every step, so the order is tested as well as the
 * effect. Others run a single step by number through runStep(), some over a table of inputs. The
 * last test performs the complete launch for several stored levels and draws the screen it ends
 * on. Results live in process-wide singletons and globals, so a row must reset what it checks or
 * restart the process with finish() and then begin().
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "2d/Label.h"
#include "2d/Scene.h"
#include "2d/SpriteFrameCache.h"
#include "CtlLevelData.h"
#include "DavGameLayer.h"
#include "DavLoading.h"
#include "DavMainLayer.h"
#include "GameTables.h"
#include "TamblinClass/Tool/TamblinPlatform.h"
#include "ad/AdLinks.h"
#include "ad/AdUtils.h"
#include "platform/GLView.h"
#include "platform/GLViewImpl.h"
#include "platform/JniHelper.h"
#include "renderer/GLProgramCache.h"
#include "renderer/Renderer.h"
#include "startup_fixture.h"

using fenmo2d::Director;
using fenmo2d::FileUtils;
using fenmo2d::ResolutionPolicy;
using fenmo2d::Size;
using fenmo2d::SpriteFrameCache;
using fenmo2d::test::GLTestEnv;
using startup_test::Stored;

namespace {

// SetUp() has already called begin(Stored{}), so a test starts with level type 2 and highest level
// 1 in the store. A test that needs other stored values must call finish() and begin() itself.
class StartupLaunch : public startup_test::StartupTest
{
  protected:
    // A shadowing copy of a packaged file in the writable directory.
    void seedWritableDirectory()
    {
        // begin() empties the folder first. This matters because copy_file without an overwrite
        // option reports an error when the target already exists.
        std::filesystem::copy_file(std::string(PLUMORA_PACKAGE_DIR) + "/assets/laser.fsh", dir + "laser.fsh");
    }
};

// Frames of 1/60 s until the running scene holds a level scene (3 s at most); its root or null.
DavGameLayer* runUntilLevelScene()
{
    // 180 frames of 1/60 s make the 3 s limit. The scene is fetched again after each frame because
    // the loading overlay's scene is replaced by the level's while this loop runs.
    for (int frame = 0; frame < 180; ++frame) {
        Director::getInstance()->stepFrame(1.f / 60.f);
        fenmo2d::Scene* scene = Director::getInstance()->getRunningScene();
        if (scene && scene->getChildrenCount() == 1)
            if (auto* root = dynamic_cast<DavGameLayer*>(scene->getChildren().front())) return root;
    }
    return nullptr;
}

bool sheetLoaded(const char* sheet)
{
    return SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(sheet);
}

// Step 4 has no row in the table below, since a seed can't be read back;
// RandomSeedIsTheWallClockSecond covers it by comparing drawn numbers.
TEST_F(StartupLaunch, EachStepTakesEffectAtItsPlaceInTheLaunch)
{
    GLTestEnv::shutdown(); // no view yet: the launch makes its own
    // The same file name must exist in both the package and the writable folder, or step 13's row
    // could not tell which of the two wins the lookup.
    seedWritableDirectory();
    CtlLevelData::getInstance()->freeMemory(); // no level in the holder before the launch
    // Any value other than 1/60 will do: step 14's row must be false until that step runs.
    Director::getInstance()->setAnimationInterval(0.5f);
    const std::string writable = dir;
    auto javaCalled = [](const std::string& call) {
        // The whole entry has to match, signature and argument included, so setLogMode called with
        // true would not satisfy step 6's row.
        const std::string line = std::string(TamblinPlatform::kJavaClass) + "." + call;
        for (const std::string& made : fenmo2d::JniHelper::callLog())
            if (made == line) return true;
        return false;
    };

    struct Case
    {
        int step; // false before this step runs, true from its end on
        const char* what;
        // Called after every step from the first on, so it must cope with a launch that has barely
        // begun and must not itself bring about the state it looks for.
        std::function<bool()> holds;
    };
    const std::vector<Case> cases = {
        {1, "six engine switches on",
         [] {
             // begin() switched all six off, so none can be left on from an earlier test.
             return FC::isCCBParticleUseEmitrate() && FC::getIgnoreCCBPath() &&
                    FC::getParticleVisibleReset() && FC::getParticleOpacity() && FC::getOpacityCCBEnable() &&
                    FC::isAndroidMp3ReplaceOgg();
         }},
        {2, "default picture", [] { return FC::getDefaultEmptyPic() == "empty_for_crash.png"; }},
        {3, "resource store open", [] { return BigFile::inited; }},
        {5, "stored level type", [] { return game::_levelType == 2; }},
        {6, "SDK log mode off on both sides", [javaCalled] { return javaCalled("setLogMode(Z)V(false)"); }},
        {7, "resume ad page", [] { return ad::AdUtils::shared()->getOnResumePage() == "OnResume"; }},
        // The game's listener reaches the ad controllers.
        {8, "SDK init",
         [javaCalled] {
             // Both halves are needed: the delegate shows the C++ side is linked, the logged call
             // shows the Java side was told.
             return ad::AdLinks::tamblinDelegate() != nullptr && javaCalled("setGameLaunchFinished()V()");
         }},
        {9, "house-ad controllers",
         [] {
             TamblinAd* icon = TamblinIconAdController::getInstance()->getTamblinAd();
             TamblinAd* table = TamblinTableViewAdController::getInstance()->getTamblin();
             return icon && icon->getAdPlacementId() == "114" && table && table->getAdPlacementId() == "116";
         }},
        {10, "device id asked of the Java side",
         [] { return DesktopSdkPlatform::appState().deviceIdRequests == 1; }},
        {11, "view named Plumora",
         [] {
             // There is no view until step 11, and this runs after steps 1 to 10 too, hence the
             // null check.
             auto* view = Director::getInstance()->getOpenGLView();
             return view && view->getViewName() == "Plumora" && view->hasGLContext();
         }},
        {12, "design resolution",
         [] {
             // FIXED_HEIGHT is the branch for screens no taller than 1.775 times their width, so
             // this row also relies on the shape of the view that step 11 makes.
             auto* view = Director::getInstance()->getOpenGLView();
             return view && view->getResolutionPolicy() == ResolutionPolicy::FIXED_HEIGHT &&
                    view->getDesignResolutionSize().height == 1136.f;
         }},
        {13, "writable directory first",
         [writable] {
             // The lookup is reached only once the writable folder is in front; it then shows that
             // the copy there hides the packaged file.
             return FileUtils::getInstance()->getSearchPaths().front() == writable &&
                    FileUtils::getInstance()->fullPathForFilename("laser.fsh") == writable + "laser.fsh";
         }},
        {14, "frame interval", [] { return Director::getInstance()->getAnimationInterval() == 1.f / 60.f; }},
        {15, "first sheet",
         [] {
             return sheetLoaded("img_ig_candy.plist") &&
                    SpriteFrameCache::getInstance()->hasSpriteFrame("candy_1_1_1.png");
         }},
        {16, "power system and life time",
         [] { return game::_powerSystemEnable && game::_game_cd_life == 1800; }},
        {17, "other thirteen sheets",
         [] {
             for (const char* sheet : GameApplication::kOtherSheets)
                 if (!sheetLoaded(sheet)) return false;
             return true;
         }},
        // The first scene's level plays its music, which the cache keeps too.
        {18, "sound effects preloaded",
         [] { return fenmo2d::AudioEngine::getCachedFileCount() >= PRELOAD_AUDIO_EFFECT.size(); }},
        {19, "score labels pooled",
         [] {
             return CtlGamePool::getInstance()->scoreLabelCount() == size_t(CtlGamePool::kScoreLabelStock);
         }},
        {20, "levels reached", [] { return game::_lvId == 1 && game::_heroLevelId == 1; }},
        {21, "drop balancing",
         [] { return game::_dropRateBalanceEnable && game::_banlance_drop_enable_lv == 15; }},
        {22, "level globals",
         [] {
             // Globals{} wrote 7, false and 0 to these three, so each has to be changed by the
             // launch.
             return game::_popPlayerMarkCnt == 0 && game::_inputForbiddenDisable &&
                    game::_game_level_len == 1630;
         }},
        {23, "laser program",
         [] {
             return fenmo2d::GLProgramCache::getInstance()->getGLProgram(game::kLaserProgramName) != nullptr;
         }},
        {24, "first scene: level 1 in the holder", [] { return CtlLevelData::getInstance()->getLvId() == 1; }},
    };

    GameApplication app;
    const auto& steps = GameApplication::launchSteps();
    // A new launch step needs this count raised and, if its effect can be observed, a row in the
    // table; inserting one in the middle also shifts the step numbers of the rows after it.
    ASSERT_EQ(steps.size(), 24u);
    for (size_t i = 0; i < steps.size(); ++i) {
        ASSERT_EQ(steps[i].number, int(i) + 1);
        steps[i].run(app);
        // After step 10, for example, the rows up to 10 must hold and those from 11 on must not.
        // An effect that comes too early fails, and so does one that a later step undoes.
        for (const Case& c : cases)
            EXPECT_EQ(c.holds(), c.step <= steps[i].number) << c.what << " after step " << steps[i].number;
    }

    // The first scene holds the loading overlay into the level; its two timelines, then level 1's scene.
    Director::getInstance()->stepFrame(1.f / 60.f);
    fenmo2d::Scene* first = Director::getInstance()->getRunningScene();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->getChildrenCount(), 1);
    auto* loading = dynamic_cast<DavLoading*>(first->getChildren().front());
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getResType(), RES_LOAD_GAME);
    EXPECT_NE(runUntilLevelScene(), nullptr);

    // The pooled score labels are drawn with the packaged score font: a score shows one glyph per digit.
    fenmo2d::Label* label = CtlGamePool::getInstance()->getScoreLabel();
    ASSERT_NE(label, nullptr);
    const std::string font = label->getBMFontFilePath();
    // If the path has no slash, rfind gives npos and adding 1 wraps to 0, so the whole string is
    // compared.
    EXPECT_EQ(font.substr(font.rfind('/') + 1), CtlGamePool::kScoreFont);
    label->setString("+1230");
    // The plus sign counts as a glyph: "+1230" is five characters and five quads.
    EXPECT_EQ(label->getQuads().size(), 5u);
    EXPECT_GT(label->getContentSize().width, 0.f);
    CtlGamePool::getInstance()->collectScoreLabel(label);
}

// Four numbers are drawn after step 4, then the generator is reseeded with 1700000000 and must
// repeat them. The fixture's clock reads 1700000000.75, so the fraction has to be dropped.
TEST_F(StartupLaunch, RandomSeedIsTheWallClockSecond)
{
    GameApplication app;
    runStep(app, 4);
    std::vector<int> drawn;
    for (int i = 0; i < 4; ++i)
        drawn.push_back(fenmo2d::engineRand());
    fenmo2d::engineSrand(startup_test::kWallSecond);
    for (int v : drawn)
        EXPECT_EQ(fenmo2d::engineRand(), v);
}

TEST_F(StartupLaunch, DesignResolutionFollowsTheScreenShape)
{
    struct Case
    {
        float width, height;
        ResolutionPolicy policy;
        float designHeight; // the design width is 640 in both branches of the rule
    };
    // The rows surround the limit: 1137 / 640 is about 1.777 and fixes the width, while 1136 / 640
    // is exactly 1.775 and fixes the height. 720 by 1280 is about 1.778, which gives a design
    // height of about 1137.8.
    const std::vector<Case> cases = {
        {720, 1280, ResolutionPolicy::FIXED_WIDTH, 640.f * 1280.f / 720.f},
        {1080, 1920, ResolutionPolicy::FIXED_WIDTH, 640.f * 1920.f / 1080.f},
        {1080, 2340, ResolutionPolicy::FIXED_WIDTH, 640.f * 2340.f / 1080.f},
        {640, 1137, ResolutionPolicy::FIXED_WIDTH, 1137.f},  // just taller than 1.775
        {640, 1136, ResolutionPolicy::FIXED_HEIGHT, 1136.f}, // exactly 1.775
        {1280, 2272, ResolutionPolicy::FIXED_HEIGHT, 1136.f},
        {768, 1024, ResolutionPolicy::FIXED_HEIGHT, 1136.f},
        {1280, 720, ResolutionPolicy::FIXED_HEIGHT, 1136.f}, // landscape window
    };
    GameApplication app;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.width)) + "x" + std::to_string(int(c.height)));
        fenmo2d::GLView* view = fenmo2d::GLView::createHeadless("shape", Size(c.width, c.height));
        ASSERT_NE(view, nullptr);
        // Each row installs a new view, so no policy or size carries over from the row before.
        Director::getInstance()->setOpenGLView(view);
        runStep(app, 12);
        EXPECT_EQ(view->getResolutionPolicy(), c.policy);
        const Size design = view->getDesignResolutionSize();
        // The fixed side is exact; the other follows the screen's shape.
        if (c.policy == ResolutionPolicy::FIXED_WIDTH) {
            EXPECT_EQ(design.width, 640.f);
            EXPECT_NEAR(design.height, c.designHeight, 0.01f);
        } else {
            EXPECT_EQ(design.height, 1136.f);
            // 768 by 1024, for example, gives 1136 * 768 / 1024 = 852.
            EXPECT_NEAR(design.width, 1136.f * c.width / c.height, 0.01f);
        }
    }
    Director::getInstance()->setOpenGLView(nullptr);
}

TEST_F(StartupLaunch, DropRateBalancingByLevelType)
{
    struct Case
    {
        int levelType;
        bool enabled;
        int fromLevel;
    };
    const std::vector<Case> cases = {{1, true, 15},  {2, true, 15},  {3, true, 1},
                                     {4, false, 15}, {5, false, 15}, {0, false, 15}};
    GameApplication app;
    for (const Case& c : cases) {
        SCOPED_TRACE("level type " + std::to_string(c.levelType));
        // Set directly rather than through the store, because step 5, which loads the stored type,
        // is not run here.
        game::_levelType = c.levelType;
        game::_dropRateBalanceEnable = false;
        // No row expects 0, so the step has to write the level even for types that leave balancing
        // off.
        game::_banlance_drop_enable_lv = 0;
        runStep(app, 21);
        EXPECT_EQ(game::_dropRateBalanceEnable, c.enabled);
        EXPECT_EQ(game::_banlance_drop_enable_lv, c.fromLevel);
    }
}

// Every start shows a drawn first screen: level 1 through the loading overlay
// on a fresh install, the title once a level has been won.
TEST_F(StartupLaunch, FirstSceneFollowsTheHighestLevelAndIsDrawn)
{
    struct Case
    {
        int maxLevel;
        bool levelOneRoute; // level 1's data and its level scene; otherwise the title screen
    };
    const std::vector<Case> cases = {{1, true}, {2, false}, {37, false}, {1630, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("highest level " + std::to_string(c.maxLevel));
        // finish() must come first: it checks the log of the process that is ending, which begin()
        // then clears, and it drops the old UserDefault before begin() writes new values.
        finish();
        // Level type 4 differs from the fixture's default of 2 and from the 0 in the reset
        // globals, so the check below proves it came from this store.
        begin(Stored{4, c.maxLevel});
        // Must follow finish(), which tears the GL environment down. With a view already present,
        // the launch has to keep it instead of making its own.
        fenmo2d::GLViewImpl* view = GLTestEnv::setUp(Size(360, 640));
        ASSERT_NE(view, nullptr);
        GameApplication app;
        EXPECT_TRUE(app.applicationDidFinishLaunching());
        EXPECT_EQ(Director::getInstance()->getOpenGLView(), static_cast<fenmo2d::GLView*>(view)); // kept
        EXPECT_EQ(game::_lvId, c.maxLevel);
        EXPECT_EQ(game::_heroLevelId, c.maxLevel);
        EXPECT_EQ(game::_levelType, 4);
        Director::getInstance()->stepFrame(1.f / 60.f);
        fenmo2d::Scene* scene = Director::getInstance()->getRunningScene();
        ASSERT_NE(scene, nullptr);
        ASSERT_EQ(scene->getChildrenCount(), 1);
        fenmo2d::Node* first = scene->getChildren().front();
        if (c.levelOneRoute) {
            EXPECT_NE(dynamic_cast<DavLoading*>(first), nullptr);
            EXPECT_EQ(CtlLevelData::getInstance()->getLvId(), 1);
            // The overlay leads straight into level 1, with the level layer entered.
            EXPECT_NE(runUntilLevelScene(), nullptr);
            EXPECT_NE(game::_lyGame, nullptr);
            EXPECT_NE(game::_ctlTileMap, nullptr);
        } else {
            auto* title = dynamic_cast<DavMainLayer*>(first);
            ASSERT_NE(title, nullptr);
            for (const char* member : {"btnPlayGuest", "btnPrivacyLink", "btnPrivacyCheck", "logoAndroid"})
                EXPECT_NE(title->getByName(member), nullptr) << member;
            for (int frame = 0; frame < 30; ++frame)
                Director::getInstance()->stepFrame(1.f / 60.f);
        }
        // A real screen: many colours across the frame, not one flat fill.
        scene = Director::getInstance()->getRunningScene();
        // The scene was fetched again just above because on the level 1 route the overlay's scene
        // has been replaced since the first fetch.
        const fenmo2d::RgbaImage image = GLTestEnv::drawFrame([&](fenmo2d::Renderer* r) {
            scene->visit(r, fenmo2d::Mat4::IDENTITY, fenmo2d::FLAGS_TRANSFORM_DIRTY);
        });
        ASSERT_FALSE(image.empty());
        std::set<uint32_t> colours;
        // Samples one pixel in 97, at four bytes each. On a 360 by 640 frame that is about 2,376
        // samples, and as 97 shares no factor with 360 they drift across the columns instead of
        // repeating a few. Alpha is ignored.
        for (size_t i = 0; i + 3 < image.pixels.size(); i += 4 * 97)
            colours.insert(uint32_t(image.pixels[i]) << 16 | uint32_t(image.pixels[i + 1]) << 8 | image.pixels[i + 2]);
        EXPECT_GT(colours.size(), 50u);
        // begin() emptied the log, so this and the next check see only the current row's launch.
        EXPECT_FALSE(logged("function:")) << "a member of the first screen is missing";
        // Every call of the launch and of level 1's start reaches a built unit.
        EXPECT_FALSE(logged("not built yet"));
    }
}

} // namespace

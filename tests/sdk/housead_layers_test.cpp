/*
 * Opens full-screen house ads through the SDK's controllers and checks what reaches the game, the
 * banner, the adapter and the gateway, and what is left behind after closing. A test stores a list
 * for a placement, builds or initialises the model that uses it, asks OrvAdLayerController to open
 * an ad, then steps the clock past the 0.1 s delay before using layer(). Local callbacks are
 * collected in order in the shared reports() log, while impressions and clicks are counted at the
 * gateway after settle(). The last tests check scaling and compare a drawn frame with golden
 * images.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "2d/SpriteFrameCache.h"
#include "GoldenImage.h"
#include "TamblinClass/TamblinAd/layer/TamblinTableViewCell.h"
#include "TamblinClass/TamblinAd/layer/TamblinTableViewLayer.h"
#include "ad/AdAdapterTamblin.h"
#include "ad/AdLinks.h"
#include "audio/AudioEngine.h"
#include "base/EventDispatcher.h"
#include "base/EventKeyboard.h"
#include "base/EventListenerKeyboard.h"
#include "builder/EngineBuilderAnimationManager.h"
#include "extension/ControlButton.h"
#include "housead_layers_fixture.h"
#include "renderer/Renderer.h"
#include "renderer/TextureCache.h"

namespace {

using fenmo2d::extension::Control;
using sdk_test::HouseAdLayerTest;
using sdk_test::reports;

// Gives each test its own unpacked copies of ad7, ad8 and ad9 in the writable folder, so a test
// may damage or delete their files without touching the authored archives.
class HouseAdLayers : public HouseAdLayerTest
{
  protected:
    void SetUp() override
    {
        HouseAdLayerTest::SetUp();
        unpack({"ad7", "ad8", "ad9"});
    }
    void TearDown() override
    {
        // The hooks are set for the whole process, so they are emptied here; otherwise those of
        // the adapter test would still answer in the tests after it.
        ad::AdLinks::setHooks({});
        HouseAdLayerTest::TearDown();
    }

    // Opens the map icon's ad (item 0 of three ready ones) and waits the 0.1 s.
    void openFromTheMap(std::vector<std::string> folders = {"ad7", "ad8", "ad9"})
    {
        // storeFolders() numbers the ads ids by position, so the first folder is "a0" whatever its
        // name.
        storeFolders("114", folders);
        TamblinIconAdController::getInstance()->init("114");
        // This call also picks the icon whose ad openIconAdLayer() then opens, so it cannot be
        // dropped as a mere check. A failed ASSERT leaves only this helper, not the test that
        // called it; the callers therefore assert layer() themselves.
        ASSERT_EQ(TamblinIconAdController::getInstance()->getNextIconPath().adIndex, 0);
        OrvAdLayerController::getInstance()->openIconAdLayer();
    }

    fenmo2d::Texture2D* texture(const std::string& path) const
    {
        // Cached textures are keyed by full path, hence the writable folder in front. Null means
        // that the picture is not in the cache.
        return director->getTextureCache()->getTextureForKey(writable + path);
    }

    fenmo2d::RgbaImage draw()
    {
        // Visits the scene by hand with the dirty flag, so that node transforms are worked out
        // anew for this picture.
        return fenmo2d::test::GLTestEnv::drawFrame(
            [&](fenmo2d::Renderer* r) { scene->visit(r, fenmo2d::Mat4::IDENTITY, fenmo2d::FLAGS_TRANSFORM_DIRTY); });
    }
};

TEST_F(HouseAdLayers, OpeningFromTheMapIconAndClosing)
{
    // Both baselines are taken before the ad opens; the end of the test compares against them to
    // show that closing gives everything back.
    const std::vector<std::string> pathsBefore = fenmo2d::FileUtils::getInstance()->getSearchPaths();
    const size_t soundsBefore = fenmo2d::AudioEngine::getCachedFileCount();
    openFromTheMap();
    EXPECT_EQ(layer(), nullptr);
    // step() rounds to whole frames of 1/60 s: 0.05 s is 3 frames and 0.07 s is 4. The delay of
    // 0.1 s is 6 frames, so the layer is still missing after 3 and must be there after 7.
    step(0.05f);
    EXPECT_EQ(layer(), nullptr) << "not before 0.1 s";
    step(0.07f);
    ASSERT_NE(layer(), nullptr);
    EXPECT_EQ(layer()->getParent(), scene);
    EXPECT_EQ(layer()->getLocalZOrder(), 999999);
    EXPECT_EQ(reports(), (std::vector<std::string>{"own ad on", "game open", "banner hide"}));
    settle();
    EXPECT_EQ(reportsOf("Impressions"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "show 114 a0 0"), 1) << testing::PrintToString(events);
    // The ad's folder is searched, for its own files only.
    const std::vector<std::string> paths = fenmo2d::FileUtils::getInstance()->getSearchPaths();
    // Exactly one path is added, and it goes to the front. A plain name such as bg.jpg then
    // resolves to the ad's folder, while a layout the ad does not have still comes from the game
    // package.
    ASSERT_EQ(paths.size(), pathsBefore.size() + 1);
    EXPECT_EQ(paths.front(), writable + "ad7/");
    EXPECT_EQ(fenmo2d::FileUtils::getInstance()->fullPathForFilename("bg.jpg"), writable + "ad7/bg.jpg");
    EXPECT_EQ(fenmo2d::FileUtils::getInstance()->fullPathForFilename("TamblinTableViewCell.ccbi"),
              "assets/TamblinTableViewCell.ccbi");
    EXPECT_NE(texture("ad7/bg.jpg"), nullptr);
    EXPECT_NE(texture("ad7/card.png"), nullptr);
    EXPECT_TRUE(fenmo2d::SpriteFrameCache::getInstance()->hasSpriteFrame("adfx_sparkle.png"));
    EXPECT_EQ(fenmo2d::AudioEngine::getCachedFileCount(), soundsBefore + 1);

    reports().clear();
    // The handler is called directly, without a touch. It disables the button within the call, so
    // a second tap cannot start another close while the timeline runs.
    layer()->onCloseClick(nullptr, Control::EventType::TOUCH_UP_INSIDE);
    EXPECT_FALSE(layer()->getCloseButton()->isEnabled());
    step(0.1f);
    ASSERT_NE(layer(), nullptr) << "the timeline \"close\" runs first";
    // Together with the step before, this makes 6 + 15 = 21 frames since the close, enough for the
    // timeline to end and the layer to go.
    step(0.25f);
    EXPECT_EQ(layer(), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0);
    // The facade hears "not showing" when the layer leaves the scene and when it goes.
    EXPECT_EQ(reports(),
              (std::vector<std::string>{"not showing", "own ad off", "game close", "banner show", "not showing"}));
    // Freed: exactly the one search-path entry, the sheets, the pictures and the sound.
    EXPECT_EQ(fenmo2d::FileUtils::getInstance()->getSearchPaths(), pathsBefore);
    EXPECT_EQ(texture("ad7/bg.jpg"), nullptr);
    EXPECT_EQ(texture("ad7/card.png"), nullptr);
    EXPECT_FALSE(fenmo2d::SpriteFrameCache::getInstance()->hasSpriteFrame("adfx_sparkle.png"));
    EXPECT_EQ(fenmo2d::AudioEngine::getCachedFileCount(), soundsBefore);
    settle();
    // Closing adds neither a second impression nor a click.
    EXPECT_EQ(reportsOf("Impressions"), 1);
    EXPECT_EQ(reportsOf("Click"), 0);
}

TEST_F(HouseAdLayers, TheAdapterHearsShowClickAndCloseInsteadOfTheGame)
{
    storeFolders("900", {"ad8"});
    TamblinAdController::getInstance()->addAdInit("Before", "900");
    TamblinInterstitialAd* ad = TamblinAdController::getInstance()->getTamblinInterstitialAd("Before");
    // The model must have a usable ad before its current index is read and handed to the open
    // call.
    ASSERT_FALSE(ad->getValidAdResData().is_null());
    OrvAdLayerController::getInstance()->openInterstitialAdLayer(TAMBLIN_AD_TYPE_INTERSTITIAL, ad,
                                                                 ad->getCurShowAdIndex(), &adapter);
    step(0.12f);
    ASSERT_NE(layer(), nullptr);
    // The click comes before the close, which fixes their order in the log: the download does not
    // close the ad, and the later close ends it within the 18 frames stepped next.
    layer()->onDownloadClick(nullptr, Control::EventType::TOUCH_UP_INSIDE);
    layer()->onCloseClick(nullptr, Control::EventType::TOUCH_UP_INSIDE);
    step(0.3f);
    EXPECT_EQ(layer(), nullptr);
    // With an adapter given, "adapter show" and "adapter close" stand where the game's open and
    // close calls would be, and the "own ad" marks are missing. The banner is still hidden and
    // shown again.
    EXPECT_EQ(reports(), (std::vector<std::string>{"adapter show", "banner hide", "adapter click", "not showing",
                                                   "adapter close", "banner show", "not showing"}));
    EXPECT_EQ(marketCalls(), 1);
}

// The mediation's house-ad adapter, set up and shown through the ad links' own calls.
TEST_F(HouseAdLayers, TheMediationsHouseAdAdapterOpensTheLayerAndHearsIt)
{
    // One object takes both the load and the show callbacks, so a single list proves their order
    // across the two interfaces.
    struct Listener : ad::AdPreloadListener, ad::AdIntersitialShowListener
    {
        std::vector<std::string> calls;
        void onLoadSuccess(ad::AdAdapter*) override { calls.push_back("loaded"); }
        void onLoadFail(ad::AdAdapter*) override { calls.push_back("no fill"); }
        void onIntersitialAdShown(ad::AdAdapter*) override { calls.push_back("shown"); }
        void onIntersitialAdShowFailed(const std::string& why) override { calls.push_back("failed " + why); }
        void onIntersitialAdClicked(ad::AdAdapter*) override { calls.push_back("clicked"); }
        void onIntersitialAdClosed(ad::AdAdapter*) override { calls.push_back("closed"); }
    } listener;
    // Only the units around the house ads are answered here.
    ad::AdLinks::Hooks hooks;
    hooks.hasDisplayPlacement = [](const std::string&, int, const std::string&) {};
    hooks.logAdLoadSuccessed = [](const std::string&) {};
    hooks.logAdLoadFailed = [](const std::string&, bool, const std::string&) {};
    hooks.logAdShow = [](const std::string&) {};
    hooks.logAdClicked = [](const std::string&) {};
    hooks.analyticsAdClicked = [](const std::string&) {};
    hooks.adTypeName = [](int) { return std::string("tamblin"); };
    // Goes into the same log as the layer's reports, where it is counted below: one show must
    // leave exactly one mark.
    hooks.markHouseAdShown = [] { reports().push_back("resume mark"); };
    ad::AdLinks::setHooks(hooks);

    storeFolders("900", {"ad8"});
    auto* house = dynamic_cast<ad::AdAdapterTamblin*>(
        ad::AdAdapter::create(ad::AdType_Native_Tamblin, "Before", "900", "tamblin"));
    ASSERT_NE(house, nullptr);
    // Holds the adapter over the frames stepped below; each retain() in this test is paired with a
    // release().
    house->retain();
    // Set-up registered the placement; position "Before" is its own, not the fallback.
    ASSERT_NE(TamblinAdController::getInstance()->getTamblinInterstitialAd("Before"), nullptr);
    EXPECT_EQ(TamblinAdController::getInstance()->getTamblinInterstitialAd("Before")->getAdPlacementId(), "900");

    house->preload(&listener);
    house->show(&listener);
    step(0.12f);
    ASSERT_NE(layer(), nullptr);
    layer()->onDownloadClick(nullptr, Control::EventType::TOUCH_UP_INSIDE);
    layer()->onCloseClick(nullptr, Control::EventType::TOUCH_UP_INSIDE);
    step(0.3f);
    EXPECT_EQ(layer(), nullptr);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"loaded", "shown", "clicked", "closed"}));
    // The adapter reports instead of the game: no own-ad mark of the layer, no delegate call.
    EXPECT_EQ(std::count(reports().begin(), reports().end(), "game open"), 0);
    EXPECT_EQ(std::count(reports().begin(), reports().end(), "own ad on"), 0);
    EXPECT_EQ(std::count(reports().begin(), reports().end(), "resume mark"), 1);
    settle();
    EXPECT_EQ(reportsOf("Impressions"), 1);
    EXPECT_EQ(reportsOf("Click"), 1);

    // A package whose layout is damaged: one failure, nothing on screen.
    std::ofstream(writable + "ad8/OrvInterstitialAd.ccbi", std::ios::trunc) << "FBLY junk";
    // The earlier calls are dropped, so the check below sees this show alone. It runs without a
    // new preload, and the failure must reach the show callback, not the load callback.
    listener.calls.clear();
    house->show(&listener);
    step(0.12f);
    EXPECT_EQ(layer(), nullptr);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"failed the house-ad layout cannot be shown"}));
    // Nothing ready: a no fill within the call, and nothing opens.
    storeFolders("900", {});
    // Destroyed after the empty list is stored and before the next create(): the controller still
    // holds a model made from the ad8 list, and the new adapter must have its placement built from
    // the empty one.
    TamblinAdController::destroyInstance();
    house->release();
    house = dynamic_cast<ad::AdAdapterTamblin*>(
        ad::AdAdapter::create(ad::AdType_Native_Tamblin, "Before", "900", "tamblin"));
    ASSERT_NE(house, nullptr);
    house->retain();
    listener.calls.clear();
    house->preload(&listener);
    house->show(&listener);
    // The delay is stepped through even after the failure, to prove that no layer opens late.
    step(0.12f);
    EXPECT_EQ(layer(), nullptr);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"no fill", "failed Tamblin No Fill"}));
    house->release();
}

TEST_F(HouseAdLayers, BackAndMenuAreSwallowedAndDownloadTapsEachReportAClick)
{
    openFromTheMap();
    step(0.12f);
    ASSERT_NE(layer(), nullptr);
    // A keyboard listener of the game below the ad.
    int gameKeys = 0;
    auto* below = fenmo2d::Node::create();
    // The node has the default order of 0, while the ad layer sits at 999999. Scene-graph
    // listeners are called from the front, so the ad gets the keys first and this listener hears
    // them only if they are passed on.
    scene->addChild(below);
    auto* listener = fenmo2d::EventListenerKeyboard::create();
    listener->onKeyReleased = [&](fenmo2d::EventKeyboard::KeyCode, fenmo2d::Event*) { ++gameKeys; };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, below);
    for (auto key : {fenmo2d::EventKeyboard::KeyCode::KEY_BACK, fenmo2d::EventKeyboard::KeyCode::KEY_MENU}) {
        // The false marks a key release, which is what the listener above waits for.
        fenmo2d::EventKeyboard released(key, false);
        director->getEventDispatcher()->dispatchEvent(&released);
    }
    EXPECT_EQ(gameKeys, 0);
    ASSERT_NE(layer(), nullptr);

    for (int tap = 0; tap < 2; ++tap)
        layer()->onDownloadClick(nullptr, Control::EventType::TOUCH_UP_INSIDE);
    settle();
    // Taps are not merged: two of them give two clicks, two tracking requests and two market
    // calls.
    EXPECT_EQ(reportsOf("Click"), 2);
    EXPECT_EQ(requestsTo(kTrackPath), 2u);
    EXPECT_EQ(marketCalls(), 2);
    EXPECT_NE(layer(), nullptr) << "the ad stays open";
}

TEST_F(HouseAdLayers, AShowThatCannotHappenIsReportedAsAFailure)
{
    // The layout of ad9 is damaged after it was found ready; ad8 has none at all.
    std::ofstream(writable + "ad9/OrvInterstitialAd.ccbi", std::ios::trunc) << "FBLY junk";
    std::filesystem::remove(writable + "ad8/OrvInterstitialAd.ccbi");
    // The order matters, as the cases below pick by index: 0 is the damaged ad9, 1 is ad8 without
    // a layout, and 2 is the intact ad7, which can fail only for want of a scene.
    storeFolders("900", {"ad9", "ad8", "ad7"});
    TamblinInterstitialAd ad("900");
    const std::vector<std::string> pathsBefore = fenmo2d::FileUtils::getInstance()->getSearchPaths();
    struct Case
    {
        const char* what;
        int index;
        bool withScene;
    };
    // The case without a scene has to stay last, because it replaces the engine and runs no new
    // scene for a case after it.
    for (const Case& c : std::vector<Case>{{"damaged layout", 0, true}, {"no layout", 1, true}, {"no scene", 2, false}}) {
        SCOPED_TRACE(c.what);
        reports().clear();
        if (!c.withScene) {
            // A fresh engine with no scene run yet.
            fenmo2d::test::GLTestEnv::tearDown();
            ASSERT_NE(fenmo2d::test::GLTestEnv::setUp(fenmo2d::Size(640.f, 1136.f)), nullptr);
            // The pointer from SetUp() belongs to the engine just torn down, and step() uses it,
            // so it is fetched again.
            director = fenmo2d::Director::getInstance();
            ASSERT_EQ(director->getRunningScene(), nullptr);
        }
        OrvAdLayerController::getInstance()->openInterstitialAdLayer(TAMBLIN_AD_TYPE_INTERSTITIAL, &ad, c.index,
                                                                     &adapter);
        step(0.12f);
        EXPECT_EQ(layer(), nullptr);
        // The whole log must be this one line: a failed show may not hide the banner, mark an ad
        // as showing or report a close.
        EXPECT_EQ(reports(), std::vector<std::string>{"adapter failed"});
        // An opening that fails must also leave no search path of the ad's folder behind.
        EXPECT_EQ(fenmo2d::FileUtils::getInstance()->getSearchPaths(), pathsBefore);
    }
    settle();
    EXPECT_EQ(reportsOf("Impressions"), 0);
}

TEST_F(HouseAdLayers, TheStripListsTheOtherReadyAdsAndSwitchesToOne)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> folders;
        int shown;
        bool visible;
        std::vector<int> cells; // the ad index of each cell
    };
    // The cells are the ready records without the ad on screen. With three folders and index 1
    // shown, records 0, 1, 2 leave 0 and 2; with one folder nothing is left and the strip is
    // hidden. In the last case the records are 0 and 2, and the shown index 1 matches neither, so
    // both stay.
    const std::vector<Case> cases = {
        {"three ready, the second shown", {"ad7", "ad8", "ad9"}, 1, true, {0, 2}},
        {"one ready", {"ad7"}, 0, false, {}},
        {"two ready, one shown", {"ad7", "ad8"}, 0, true, {1}},
        // The second entry repeats the first's folder: its icon is the first's record.
        {"two ready, neither shown", {"ad7", "ad7", "ad8"}, 1, true, {0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        storeFolders("116", c.folders);
        TamblinTableViewAdController::getInstance()->init("116");
        TamblinAd* model = TamblinTableViewAdController::getInstance()->getTamblin();
        // The cases share one controller, so the icon records are rebuilt from the list just
        // stored before the layer makes its strip from them.
        model->updateIconCcbiPathArray();
        OrvAdLayerController::getInstance()->openInterstitialAdLayer(TAMBLIN_AD_TYPE_GAME_OVER_TABLE_VIEW, model,
                                                                     c.shown, nullptr);
        step(0.12f);
        ASSERT_NE(layer(), nullptr);
        // The strip is added even when it has nothing to list; it is then invisible rather than
        // absent, so this holds for the one-ad case too.
        ASSERT_EQ(layer()->getTableViewHost()->getChildrenCount(), 1);
        auto* strip = dynamic_cast<TamblinTableViewLayer*>(layer()->getTableViewHost()->getChildren().at(0));
        ASSERT_NE(strip, nullptr);
        EXPECT_EQ(strip->isVisible(), c.visible);
        std::vector<int> cells;
        for (const IconCcbiPathData& record : strip->getRecords())
            cells.push_back(record.adIndex);
        EXPECT_EQ(cells, c.cells);
        EXPECT_EQ(strip->getCellCount(), c.cells.size());
        // Removes this case's layer, so that the next case starts without one and its checks
        // cannot read the old strip.
        layer()->removeSelf();
    }
}

TEST_F(HouseAdLayers, ATapOnTheStripClosesTheAdOnScreenAndShowsTheOther)
{
    storeFolders("116", {"ad7", "ad8", "ad9"});
    TamblinTableViewAdController::getInstance()->init("116");
    TamblinAd* model = TamblinTableViewAdController::getInstance()->getTamblin();
    OrvAdLayerController::getInstance()->openInterstitialAdLayer(TAMBLIN_AD_TYPE_GAME_OVER_TABLE_VIEW, model, 1,
                                                                 nullptr);
    step(0.12f);
    ASSERT_NE(layer(), nullptr);
    // Kept only to be compared as an address; once the switch is done the object may be gone, so
    // it must not be used through this pointer.
    OrvInterstitialAdLayer* first = layer();
    auto* strip = dynamic_cast<TamblinTableViewLayer*>(layer()->getTableViewHost()->getChildren().at(0));
    ASSERT_NE(strip, nullptr);
    // The strip slides in from the left over 0.3 s: two cells of 140 start at -280.
    EXPECT_EQ(strip->getTableView()->getContentOffset(), fenmo2d::Vec2(-280.f, 0.f));
    // 0.35 s is 21 frames, and the slide takes 18, so the strip has come to rest at offset 0.
    step(0.35f);
    EXPECT_EQ(strip->getTableView()->getContentOffset(), fenmo2d::Vec2(0.f, 0.f));

    // From here the log holds the switch alone. It has no "banner show" between the two ads,
    // unlike a tap on the close button, so the banner stays hidden throughout.
    reports().clear();
    // Cell 1 is not ad 1: with ad 1 on screen the cells stand for ads 0 and 2, so this tap asks
    // for ad 2.
    strip->tableCellTouched(strip->getTableView(), strip->getCell(1)); // the third ad
    step(0.05f);
    EXPECT_EQ(layer(), first) << "switched 0.1 s later";
    step(0.07f);
    ASSERT_NE(layer(), nullptr);
    EXPECT_NE(layer(), first);
    EXPECT_EQ(OrvAdLayerController::getInstance()->getCurAdIndex(), 2);
    // The old ad is closed before the new one reports its show.
    EXPECT_EQ(reports(), (std::vector<std::string>{"own ad off", "game close", "not showing", "not showing",
                                                   "own ad on", "game open", "banner hide"}));
    settle();
    // One impression for each of the two ads.
    EXPECT_EQ(reportsOf("Impressions"), 2);
    // The new strip lists the others, the previous ad among them.
    auto* next = dynamic_cast<TamblinTableViewLayer*>(layer()->getTableViewHost()->getChildren().at(0));
    ASSERT_NE(next, nullptr);
    std::vector<int> cells;
    for (const IconCcbiPathData& record : next->getRecords())
        cells.push_back(record.adIndex);
    EXPECT_EQ(cells, (std::vector<int>{0, 1}));
}

TEST_F(HouseAdLayers, TheBackgroundCoversTheWindowAndTheContentFits)
{
    struct Case
    {
        fenmo2d::Size window;
        float background; // the larger of the two ratios of 640 by 1136
        float content;    // the smaller
    };
    // The ratios are width / 640 and height / 1136. For 960 by 1136 they are 1.5 and 1, so the
    // background takes 1.5 and the content 1. For 320 by 1136 they are 0.5 and 1, which gives 1
    // and 0.5.
    const std::vector<Case> cases = {
        {{640, 1136}, 1.f, 1.f},
        {{960, 1136}, 1.5f, 1.f},    // wider than the background: it overflows top and bottom
        {{640, 1704}, 1.5f, 1.f},    // taller
        {{320, 1136}, 1.f, 0.5f},    // narrow: the content shrinks to stay whole
    };
    storeFolders("114", {"ad7"});
    TamblinIconAdController::getInstance()->init("114");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.window.width) + "x" + std::to_string(c.window.height));
        // The window size is set when the engine starts, so each case needs a fresh one. The
        // director and scene members are renewed with it, as the old objects went with the old
        // engine.
        fenmo2d::test::GLTestEnv::tearDown();
        ASSERT_NE(fenmo2d::test::GLTestEnv::setUp(c.window), nullptr);
        director = fenmo2d::Director::getInstance();
        scene = fenmo2d::Scene::create();
        director->runWithScene(scene);
        // A frame of zero length lets the director take up the new scene without using up any
        // time.
        director->stepFrame(0.f);
        // Picks the icon again for each case, as openIconAdLayer() opens the one picked last; with
        // a single folder it is ad7 every time.
        TamblinIconAdController::getInstance()->getNextIconPath();
        OrvAdLayerController::getInstance()->openIconAdLayer();
        step(0.12f);
        ASSERT_NE(layer(), nullptr);
        EXPECT_FLOAT_EQ(layer()->getBackground()->getScale(), c.background);
        EXPECT_FLOAT_EQ(layer()->getWrapper()->getScale(), c.content);
        layer()->removeSelf();
    }
}

TEST_F(HouseAdLayers, GoldenFullScreenHouseAdWithItsStrip)
{
    storeFolders("116", {"ad7", "ad8", "ad9"});
    TamblinTableViewAdController::getInstance()->init("116");
    OrvAdLayerController::getInstance()->openInterstitialAdLayer(
        TAMBLIN_AD_TYPE_GAME_OVER_TABLE_VIEW, TamblinTableViewAdController::getInstance()->getTamblin(), 0, nullptr);
    step(0.12f);
    ASSERT_NE(layer(), nullptr);
    // The opening timeline and the strip's slide are over; the idle loop is at its start.
    step(0.45f + 1.6f - 0.12f + 0.5f);
    // The step above is 2.43 s, or 146 frames, after the first 7. The stepped clock makes this the
    // same frame in each run, which the golden comparison needs.
    const fenmo2d::RgbaImage image = draw();
    const std::string out = std::string(PLUMORA_TEST_OUT) + "/housead/";
    std::filesystem::create_directories(out);
    // Written before the checks, so the picture is there to look at when one of them fails.
    fenmo2d::Screenshot::writePng(out + "full_screen.png", image);
    // What must be where: the close button's dark disc top right, the green play button in the middle.
    const fenmo2d::Color4B close = fenmo2d::test::GLTestEnv::pixelAt(image, 610, 1136 - 1086);
    EXPECT_LT(close.r, 90);
    const fenmo2d::Color4B play = fenmo2d::test::GLTestEnv::pixelAt(image, 185, 1136 - 390);
    // Compares green with red instead of asking for an exact colour, so small shifts in shade do
    // not matter.
    EXPECT_GT(play.g, play.r + 40);
    const fenmo2d::test::GoldenResult golden =
        fenmo2d::test::compareWithGolden(fenmo2d::test::halfSize(image), "housead_full_screen", {3, 120});
    // This comparison uses the picture at half size; the strip is compared separately at full size
    // below, where its small icons keep their detail.
    EXPECT_TRUE(golden.ok) << golden.message;

    // The strip at full size: its two icons (the second and third ad) from its left end.
    const int top = 1136 - 36 - 150, left = 40;
    fenmo2d::RgbaImage strip;
    // The cut is 560 by 150, starting 40 from the left and at row 1136 - 36 - 150 = 950. It
    // therefore ends at column 600 and row 1099, inside the 640 by 1136 picture.
    strip.width = 560;
    strip.height = 150;
    for (int y = 0; y < strip.height; ++y) {
        // Pixels take 4 bytes each and rows follow one another without gaps, so the first row
        // starts at (950 * 640 + 40) * 4 = 2432160. Each pass then copies 560 * 4 = 2240 bytes.
        // Another window size would move these offsets.
        const auto row = image.pixels.begin() + ((top + y) * image.width + left) * 4;
        strip.pixels.insert(strip.pixels.end(), row, row + strip.width * 4);
    }
    fenmo2d::Screenshot::writePng(out + "strip.png", strip);
    const fenmo2d::test::GoldenResult stripGolden = fenmo2d::test::compareWithGolden(strip, "housead_strip", {3, 80});
    EXPECT_TRUE(stripGolden.ok) << stripGolden.message;
}

} // namespace

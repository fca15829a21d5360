// The map scene: its automatic level start, the launch interstitial, the
// widgets of the power system, its buttons, and the map's opening of a level
// popup or the rating prompt.
#include <algorithm>

#include "CtlAudioMgr.h"
#include "CtlLifeCD.h"
#include "DavGameLayer.h"
#include "LyBoostHeartShow.h"
#include "LyMark.h"
#include "LyPopupLevel.h"
#include "LyPower.h"
#include "LySettingsOut.h"
#include "map_fixture.h"
#include "platform/FileUtils.h"

namespace {

using fenmo2d::Node;
using fenmo2d::Vec2;
using map_test::MapTest;

// Drives a real map layer inside the fixture's running scene and checks what it opens. Tests set
// the player and the globals first, since the map reads them as it is entered, then move time with
// step and look at the recorders (popups, shownPages, launchPolls) or at the layers found on the
// scene. Setting a fake link to nullptr lets the real popup or controller answer instead of a
// recorder. Tests that lose their map to a scene change clear map and lyMap before going on.
class MapScene : public MapTest
{
  protected:
    // Looks at the direct children of the running scene, so a level layer nested deeper would not
    // count. A scene must be running when this is called.
    static bool levelSceneRuns()
    {
        for (Node* child : fenmo2d::Director::getInstance()->getRunningScene()->getChildren())
            if (dynamic_cast<DavGameLayer*>(child)) return true;
        return false;
    }
};

// The start is bracketed in time: nothing yet at 0.75 s, the level scene running after 0.85 s and
// one more frame. The auto-start and the launch poll exclude each other here, so the poll count
// stays at 0.
TEST_F(MapScene, AfterTheFirstLaunchPagesTheLevelStartsBySelf)
{
    setPlayer(1);
    game::_lvId = 1;
    setLevelLines("moves 20\ngoal red 10");
    ASSERT_NE(enterMap(1, true), nullptr);
    EXPECT_FALSE(map->isScheduled(DavMapLayer::kLaunchPollKey));
    EXPECT_TRUE(map->isScheduled(DavMapLayer::kAutoStartKey));
    step(0.75f);
    EXPECT_FALSE(levelSceneRuns());
    step(0.1f);
    step(1.f / 60.f);
    // The map went with its scene, so the fixture's pointers to it must not be used from here on.
    map = nullptr;
    lyMap = nullptr;
    EXPECT_TRUE(levelSceneRuns());
    EXPECT_EQ(launchPolls, 0);
    // The scene the fixture entered with has been replaced, so its pointer moves to the one now
    // running.
    scene = fenmo2d::Director::getInstance()->getRunningScene();
}

TEST_F(MapScene, TheLaunchInterstitialShowsOncePerRun)
{
    setPlayer(3);
    ASSERT_NE(enterMap(1), nullptr);
    EXPECT_TRUE(map->isScheduled(DavMapLayer::kLaunchPollKey));
    step(1.f);
    // At least four polls in one second means that the 0.25 s step below is long enough for a poll
    // to find the page ready.
    EXPECT_GE(launchPolls, 4);
    EXPECT_TRUE(shownPages.empty());
    launchReady = true;
    step(0.25f);
    EXPECT_EQ(shownPages, std::vector<std::string>{"Before"});
    // This global outlives the map, which is how the second map below knows that the page has been
    // shown.
    EXPECT_TRUE(game::_gameLunchShowed);
    EXPECT_FALSE(map->isScheduled(DavMapLayer::kLaunchPollKey));
    const int polls = launchPolls;
    step(1.f);
    EXPECT_EQ(launchPolls, polls);
    // The next map of this run does not poll.
    map->removeFromParent();
    step(0.f);
    ASSERT_NE(enterMap(1), nullptr);
    EXPECT_FALSE(map->isScheduled(DavMapLayer::kLaunchPollKey));
    step(1.f);
    EXPECT_EQ(shownPages.size(), 1u);
}

TEST_F(MapScene, ThePollAsksTheInterstitialControllerForBefore)
{
    // Without this recorder the poll goes through to the interstitial controller's own link, which
    // is faked below to note the page it is asked for.
    MapLinks::fakes().launchInterstitialReady = nullptr;
    std::vector<std::string> asked;
    LevelEndLinks::fakes().interstitialReady = [&asked, this](const std::string& page) {
        asked.push_back(page);
        return launchReady;
    };
    setPlayer(3);
    ASSERT_NE(enterMap(1), nullptr);
    step(1.f);
    ASSERT_GE(asked.size(), 4u);
    // The count equals the size of the list only if no other page name was ever asked for.
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "Before"), static_cast<long>(asked.size()));
    EXPECT_TRUE(shownPages.empty());
    launchReady = true;
    step(0.25f);
    EXPECT_EQ(shownPages, std::vector<std::string>{"Before"});
    EXPECT_FALSE(map->isScheduled(DavMapLayer::kLaunchPollKey));
}

TEST_F(MapScene, ThePowerSystemDecidesTheWidgetsAndTheLifeCountdown)
{
    struct Case
    {
        bool power;
        int maxLevel;
        bool countdown;
    };
    // With hearts the countdown runs at both ends of the range tried. With the power system levels
    // 11 and 12 sit on either side of the limit: at 11 the widgets already show but the countdown
    // is still.
    for (const Case& c :
         {Case{false, 1, true}, Case{false, 30, true}, Case{true, 11, false}, Case{true, 12, true}}) {
        // The countdown is a singleton that outlasts the map; one left running by the case before
        // would make the {true, 11} case fail.
        CtlLifeCD::destroyInstance();
        game::_powerSystemEnable = c.power;
        setPlayer(c.maxLevel, 3);
        ASSERT_NE(enterMap(c.maxLevel), nullptr);
        EXPECT_EQ(map->getMapHeart()->isVisible(), !c.power) << c.maxLevel;
        EXPECT_EQ(map->getMapPower()->isVisible(), c.power) << c.maxLevel;
        EXPECT_EQ(map->getMapFruit()->isVisible(), c.power) << c.maxLevel;
        EXPECT_EQ(CtlLifeCD::getInstance()->isRunning(), c.countdown)
            << (c.power ? "power " : "hearts ") << c.maxLevel;
        // The old map leaves, and a frame of no duration runs, before the next case enters its
        // own.
        map->removeFromParent();
        step(0.f);
    }
}

TEST_F(MapScene, TheSettingsButtonOpensOnePopupAtATime)
{
    setPlayer(3);
    ASSERT_NE(enterMap(1), nullptr);
    auto* button = dynamic_cast<RIdezBtn*>(map->getByName("btnSetting"));
    click(button);
    const std::vector<LySettingsOut*> opened = onScene<LySettingsOut>();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]->getTag(), kOnePopupTag);
    // The button must stay armed after opening; otherwise the second click would be refused by the
    // button and prove nothing about the popup guard.
    EXPECT_TRUE(button->isArmed());
    click(button);
    EXPECT_EQ(onScene<LySettingsOut>().size(), 1u);
    // Nor over another popup under the tag.
    opened[0]->removeFromParent();
    // A plain node is enough to block the button, so the guard goes by the tag on the scene and
    // not by the type of the popup.
    scene->addChild(Node::create(), 0, kOnePopupTag);
    click(button);
    EXPECT_TRUE(onScene<LySettingsOut>().empty());
}

TEST_F(MapScene, TheFruitButtonOpensThePowerSystem)
{
    MapLinks::fakes().powerPopup = nullptr;
    struct Case
    {
        int maxLevel;
        bool powerOpen;
        size_t opened;
        std::vector<std::string> pages;
    };
    // Level 11 opens the layer without an interstitial and level 12 opens it with the "Before"
    // page. In the last case the layer is already marked open, so the tap brings neither layer nor
    // page.
    const Case cases[] = {
        {11, false, 1, {}},
        {12, false, 1, {"Before"}},
        {30, true, 0, {}},
    };
    for (const Case& c : cases) {
        setPlayer(c.maxLevel);
        ASSERT_NE(enterMap(c.maxLevel), nullptr);
        // Cleared after entering, so that the list compared below holds just the pages brought by
        // the tap.
        shownPages.clear();
        game::_lyPowerEnter = c.powerOpen;
        click(map->getMapFruit());
        const std::vector<LyPower*> layers = onScene<LyPower>();
        EXPECT_EQ(layers.size(), c.opened) << c.maxLevel;
        for (LyPower* layer : layers)
            EXPECT_FALSE(layer->getCallbackFlag()) << c.maxLevel;
        EXPECT_EQ(shownPages, c.pages) << c.maxLevel;
        EXPECT_TRUE(map->getMapFruit()->isArmed());
        // A second tap while the layer is shown opens no other.
        click(map->getMapFruit());
        EXPECT_EQ(onScene<LyPower>().size(), c.opened) << c.maxLevel;
        for (LyPower* layer : layers)
            layer->removeFromParent();
        // Put back by hand, because a flag left true would keep the next case's layer from
        // opening.
        game::_lyPowerEnter = false;
        map->removeFromParent();
        step(0.f);
    }
}

TEST_F(MapScene, TheUpdateButtonShowsOnlyWhenANewerVersionExists)
{
    struct Case
    {
        bool registered;
        bool newest;
        bool shown;
    };
    // The button stays hidden both when the version check cannot be called and when it reports the
    // newest version. It shows for registered with newest false.
    for (const Case& c : {Case{false, true, false}, Case{true, true, false}, Case{true, false, true}}) {
        // This drops all registered Java methods, not just the version check, so the first and
        // later cases start from an empty bridge.
        fenmo2d::JniHelper::clearRegistry();
        if (c.registered) fakeVersionCheck(c.newest);
        setPlayer(3);
        ASSERT_NE(enterMap(1), nullptr);
        EXPECT_EQ(map->getUpdateVersionButton()->isVisible(), c.shown);
        if (c.shown) {
            click(map->getUpdateVersionButton());
            // The counter is not reset between cases; it is 1 because a single case shows the
            // button and clicks it. Another shown case would need a reset.
            EXPECT_EQ(updatePrompts, 1);
            EXPECT_TRUE(map->getUpdateVersionButton()->isArmed());
        }
        map->removeFromParent();
        step(0.f);
    }
}

TEST_F(MapScene, TheMapPublishesItselfAndItsFruitWhileItLives)
{
    setPlayer(3);
    ASSERT_NE(enterMap(1), nullptr);
    EXPECT_EQ(game::_davMapLayer, map);
    EXPECT_EQ(game::_lyMap, lyMap);
    RIdezBtn* fruit = map->getMapFruit();
    // The button's position is relative to its parent, so the parent has to do the conversion to
    // world space.
    EXPECT_EQ(game::_ig_mapFruit_wldpos, fruit->getParent()->convertToWorldSpace(fruit->getPosition()));
    EXPECT_GT(game::_ig_mapFruit_wldpos.y, 900.f);
    EXPECT_EQ(CtlAudioMgr::getInstance()->getCurrentMusic(), DavMapLayer::kMusic);
    map->setMapBtnEnable(false);
    EXPECT_EQ(heartButtons, std::vector<bool>{false});
    // The Back key does nothing on the map itself.
    map->onKeyReleased(fenmo2d::EventKeyboard::KeyCode::KEY_BACK, nullptr);
    // Half a second passes before the checks, so that a popup or scene change opened with a short
    // delay would be caught as well.
    step(0.5f);
    EXPECT_EQ(fenmo2d::Director::getInstance()->getRunningScene(), scene);
    EXPECT_TRUE(popups.empty() && powerPopups.empty() && onScene<LySettingsOut>().empty());
    map->removeFromParent();
    step(0.f);
    map = nullptr;
    lyMap = nullptr;
    EXPECT_EQ(game::_davMapLayer, nullptr);
    EXPECT_EQ(game::_lyMap, nullptr);
}

// The prompt needs all four conditions: at least ten advances, a player not yet marked, a highest
// level of at least 12 and a map not yet entered. The second to fifth cases each break one of
// them, such as 9 advances or level 11, and get the level popup instead.
TEST_F(MapScene, TheRatingPromptComesBeforeALevelPopupOncePerMap)
{
    struct Case
    {
        int advances;
        bool marked;
        int maxLevel;
        bool entered;
        bool prompt;
    };
    const Case cases[] = {
        {10, false, 12, false, true},  {9, false, 12, false, false}, {10, true, 12, false, false},
        {10, false, 11, false, false}, {10, false, 12, true, false}, {25, false, 400, false, true},
    };
    for (const Case& c : cases) {
        setPlayer(c.maxLevel);
        PlayerData::getInstance()->setPlayerMarked(c.marked);
        game::_popPlayerMarkCnt = 0; // entering asks for the popup too
        ASSERT_NE(enterMap(5), nullptr);
        popups.clear();
        // Set after entering, so that the count is still whole when openPopupLevel is called
        // below.
        game::_popPlayerMarkCnt = c.advances;
        lyMap->setHasEntered(c.entered);
        lyMap->setOpenPopupLevel(5);
        lyMap->openPopupLevel();
        step(0.25f);
        EXPECT_EQ(onScene<LyMark>().size(), c.prompt ? 1u : 0u) << c.advances << " " << c.maxLevel;
        if (c.prompt) {
            EXPECT_TRUE(onScene<LyMark>()[0]->isCallbackEnable());
        }
        EXPECT_EQ(popups, c.prompt ? std::vector<int>{} : std::vector<int>{5})
            << c.advances << " " << c.maxLevel;
        // Showing the prompt uses up the count, so 10 or 25 becomes 0; without a prompt the count
        // is left as it was.
        EXPECT_EQ(game::_popPlayerMarkCnt, c.prompt ? 0 : c.advances);
        for (LyMark* prompt : onScene<LyMark>())
            prompt->removeFromParent();
        map->removeFromParent();
        step(0.f);
    }
}

TEST_F(MapScene, ClosingThePromptOpensTheLevelPopupAndItComesNoMore)
{
    setPlayer(12);
    ASSERT_NE(enterMap(5), nullptr);
    game::_popPlayerMarkCnt = 10;
    lyMap->setOpenPopupLevel(5);
    lyMap->openPopupLevel();
    ASSERT_EQ(onScene<LyMark>().size(), 1u);
    // Closing is called directly instead of through a button; the level popup follows from it
    // after a delay.
    onScene<LyMark>()[0]->onClose(nullptr, 0);
    // The level is the one set when the prompt has gone and the 0.2 s are up.
    lyMap->setOpenPopupLevel(6);
    step(1.f);
    EXPECT_TRUE(onScene<LyMark>().empty());
    EXPECT_TRUE(lyMap->getHasEntered());
    EXPECT_EQ(popups, std::vector<int>{6});
    // The count is enough for a prompt again, so it is the entered flag that now holds it back,
    // and level 6 opens a second time.
    game::_popPlayerMarkCnt = 10;
    lyMap->openPopupLevel();
    step(0.25f);
    EXPECT_TRUE(onScene<LyMark>().empty());
    EXPECT_EQ(popups, (std::vector<int>{6, 6}));
    // No level set: nothing opens.
    lyMap->setOpenPopupLevel(0);
    lyMap->openPopupLevel();
    step(0.5f);
    EXPECT_EQ(popups.size(), 2u);
}

// The loading overlay's and the first-launch pages' road into the map.
TEST_F(MapScene, TheMapEntryBuildsTheMapThatOpensItsLevel)
{
    setPlayer(40);
    game::_lvId = 37;
    // The first argument asks for the automatic level start and the second names the level whose
    // popup opens; 0 names none.
    Node* root = MapEntry::buildMapScene(false, 37);
    map = dynamic_cast<DavMapLayer*>(root);
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(map->getGotoDavGameLayer());
    EXPECT_EQ(map->getLyMap()->getPopupLevel(), 37);
    scene->addChild(map);
    lyMap = map->getLyMap();
    // The wait is counted from the moment the map joins the scene: no popup at 0.1 s, one at 0.25
    // s.
    step(0.1f);
    EXPECT_TRUE(popups.empty());
    step(0.15f);
    EXPECT_EQ(popups, std::vector<int>{37});
    map->removeFromParent();
    step(0.f);
    auto* automatic = dynamic_cast<DavMapLayer*>(MapEntry::buildMapScene(true, 0));
    ASSERT_NE(automatic, nullptr);
    EXPECT_TRUE(automatic->getGotoDavGameLayer());
    EXPECT_EQ(automatic->getLyMap()->getPopupLevel(), 0);
}

TEST_F(MapScene, ATapOnLevelOneOpensItsPopupWhosePlayEntersTheLevelForALife)
{
    MapLinks::fakes().levelPopup = nullptr;
    game::_powerSystemEnable = false; // hearts: a level costs its life when it starts
    setPlayer(1, 5);
    ASSERT_NE(enterMap(1), nullptr);
    touch(labelCentre(1), labelCentre(1), 0);
    step(0.3f);
    const std::vector<LyPopupLevel*> opened = onScene<LyPopupLevel>();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(game::_lyPopupLevel, opened[0]);
    EXPECT_EQ(opened[0]->getTag(), kOnePopupTag);
    EXPECT_EQ(game::_lvId, 1);
    // Opening the popup costs nothing. The life goes when the level starts, from 5 to 4 at the end
    // of the test.
    EXPECT_EQ(PlayerData::getInstance()->getLife(), 5);
    // A second tap while it is shown opens no other.
    touch(labelCentre(1), labelCentre(1), 0);
    step(0.3f);
    EXPECT_EQ(onScene<LyPopupLevel>().size(), 1u);

    click(dynamic_cast<RIdezBtn*>(opened[0]->getByName("btnPlay")));
    // Steps until the level layer publishes itself. The limit of 400 frames, 6.25 s of stepped
    // time, turns a level that never starts into a failed assertion instead of an endless loop.
    for (int frames = 0; !game::_lyGame && frames < 400; ++frames)
        step(1.f / 64.f);
    map = nullptr;
    lyMap = nullptr;
    scene = fenmo2d::Director::getInstance()->getRunningScene();
    ASSERT_NE(game::_lyGame, nullptr);
    EXPECT_TRUE(levelSceneRuns());
    EXPECT_EQ(CtlLevelData::getInstance()->getLvId(), 1);
    // The popup must have cleared its global on the way out, since the object it pointed to went
    // with the map's scene.
    EXPECT_EQ(game::_lyPopupLevel, nullptr);
    EXPECT_EQ(PlayerData::getInstance()->getLife(), 4);
}

TEST_F(MapScene, WithoutLivesATapOpensTheOutOfLivesPopupOrThePowerSystem)
{
    MapLinks::fakes().levelPopup = nullptr;
    MapLinks::fakes().powerPopup = nullptr;
    fakeNetwork(true);
    struct Case
    {
        bool power;
        int maxLevel;
        int tapped;
        bool heartPopup;
        bool powerLayer;
    };
    const Case cases[] = {
        {false, 3, 3, true, false}, // hearts: the out-of-lives popup
        {false, 3, 1, true, false}, // also on a passed level
        {true, 30, 30, false, true}, // the new level of the power system: the refill layer
    };
    for (const Case& c : cases) {
        game::_powerSystemEnable = c.power;
        setPlayer(c.maxLevel, 0);
        ASSERT_NE(enterMap(c.tapped), nullptr);
        ASSERT_NE(lyMap->getLevelButton(c.tapped), nullptr) << c.tapped;
        // Calls the button's action directly, so the case does not depend on where the level lies
        // on the screen.
        lyMap->getLevelButton(c.tapped)->onPlay();
        step(0.3f);
        EXPECT_EQ(onScene<LyBoostHeartShow>().size(), c.heartPopup ? 1u : 0u) << c.tapped;
        EXPECT_EQ(onScene<LyPower>().size(), c.powerLayer ? 1u : 0u) << c.tapped;
        EXPECT_TRUE(onScene<LyPopupLevel>().empty()) << c.tapped;
        for (LyPower* layer : onScene<LyPower>()) {
            // The flag is set here because the layer was opened for a level that is waiting to be
            // played.
            EXPECT_TRUE(layer->getCallbackFlag());
            layer->removeFromParent();
        }
        for (LyBoostHeartShow* popup : onScene<LyBoostHeartShow>())
            popup->removeFromParent();
        map->removeFromParent();
        step(0.f);
        game::_lyPowerEnter = false;
    }
}

TEST_F(MapScene, ASceneFileWithoutItsMembersStillMakesAMap)
{
    // The added path is searched first, so the bare scene files are found in place of the
    // package's files of the same name.
    fenmo2d::FileUtils::getInstance()->addSearchPath(std::string(PLUMORA_UI_SCENES) + "/map_bare", true);
    setPlayer(30);
    ASSERT_NE(enterMap(20), nullptr);
    // Six members of the map scene, four of the map, four of every button built.
    EXPECT_TRUE(contains("btnSetting function:"));
    EXPECT_TRUE(contains("tamblinAds function:"));
    EXPECT_TRUE(contains("ndEfx function:"));
    EXPECT_TRUE(contains("sp_star3 function:"));
    EXPECT_EQ(lyMap->getLevelLabels().size(), 0u);
    // From here on the map and a button are used with their members absent; these calls must pass
    // over what was not found and still open the level.
    map->setMapBtnEnable(true);
    IG_LevelNormal* button = lyMap->getLevelButton(20);
    ASSERT_NE(button, nullptr);
    button->onPlay();
    EXPECT_EQ(popups, std::vector<int>{20});
    // Scrolling far up brings in further bare buttons. The offset of 100 lies past the end of the
    // strip, and within half a second the table must have settled back to 0.
    scrollTo(-3000.f);
    scrollTo(100.f);
    step(0.5f);
    EXPECT_EQ(table()->getContentOffset().y, 0.f);
}

} // namespace

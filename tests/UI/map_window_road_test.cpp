// The game's road in a real window on the private display, clicked with the
// mouse: the title's play leads to the map, level 1's popup into the level,
// which the level player wins with its taps; Continue leads through the
// loading overlay to the map, which walks to level 2 and opens its popup; a
// restarted program shows level 2 open and level 1 with its stars, and
// Escape closes its popup again. Continue
// after winning the last level, and a replayed level, leads to a map that
// takes a click.
#include <memory>

#include "DavGameLayer.h"
#include "DavMainLayer.h"
#include "IG_LevelNormal.h"
#include "LevelPlayer.h"
#include "LyGameWin.h"
#include "LyPopupLevel.h"
#include "base/UserDefault.h"
#include "map_window_fixture.h"

namespace {

using fenmo2d::Node;
using fenmo2d::Vec2;
using map_window_test::MapWindow;

class MapWindowRoad : public MapWindow
{
  protected:
    void SetUp() override
    {
        MapWindow::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(levelplay::LevelPlayer::prepare(PLUMORA_PACKAGE_DIR));
        MapLinks::fakes().levelPopup = nullptr; // the game's own screens
        MapLinks::fakes().powerPopup = nullptr;
        MapLinks::fakes().heartButton = nullptr;
        game::_powerSystemEnable = false;
        fenmo2d::UserDefault::getInstance()->setBoolForKey(DavMainLayer::kPrivacyKey, true);
    }
    void TearDown() override
    {
        player.reset();
        MapWindow::TearDown();
    }

    // The screen of that class on the running scene; null when none.
    template <class T> static T* screen()
    {
        for (Node* child : fenmo2d::Director::getInstance()->getRunningScene()->getChildren())
            if (auto* t = dynamic_cast<T*>(child)) return t;
        return nullptr;
    }
    // The running map once it is on the screen (10 s at most), followed by the fixture.
    bool waitForMap()
    {
        const bool on = framesUntil(
            [] {
                return game::_davMapLayer && game::_lyMap &&
                       game::_davMapLayer->getParent() == fenmo2d::Director::getInstance()->getRunningScene();
            },
            600);
        scene = fenmo2d::Director::getInstance()->getRunningScene();
        map = on ? game::_davMapLayer : nullptr;
        lyMap = on ? game::_lyMap : nullptr;
        return on;
    }
    // The title as the program shows it at start-up, its play button clicked: the map.
    bool playFromTheTitle(const std::string& shotName)
    {
        DavMainLayer* title = DavMainLayer::Layer();
        if (!title) return false;
        fenmo2d::Scene* next = fenmo2d::Scene::create();
        next->addChild(title);
        fenmo2d::Director::getInstance()->replaceScene(next);
        frames(40);
        shot(shotName);
        Node* play = title->getByName("btnPlayGuest");
        if (!play) return false;
        mouseClick(centreOf(play));
        return waitForMap();
    }
    // The level player wins the level now set (as the level scene reads it) with its taps.
    levelplay::Result win(levelplay::Options options)
    {
        player = std::make_unique<levelplay::LevelPlayer>(options, levelplay::largestGroup());
        const levelplay::Result result = player->play();
        drawInWindow();
        player->stepFrames(90); // the win popup's entry
        return result;
    }
    LyGameWin* winPopup() const
    {
        LyGameWin* popup = nullptr;
        if (player && player->levelLayer())
            for (Node* child : player->levelLayer()->getChildren())
                if (auto* w = dynamic_cast<LyGameWin*>(child)) popup = w;
        return popup;
    }
    // Continue clicked on the win popup; the map reached; the player's level scene let go.
    bool clickContinue()
    {
        LyGameWin* popup = winPopup();
        Node* next = popup ? popup->getByName("btnContinue") : nullptr;
        if (!next) return false;
        mouseClick(centreOf(next));
        const bool reached = waitForMap();
        player.reset();
        drawInWindow();
        return reached;
    }
    // A click on the label of `level` opens its popup (the one open first closed by its X).
    bool mapTakesAClick(int level)
    {
        if (LyPopupLevel* open = game::_lyPopupLevel) {
            Node* close = open->getByName("btnX");
            if (!close) return false;
            mouseClick(centreOf(close));
            if (!framesUntil([] { return game::_lyPopupLevel == nullptr; }, 180)) return false;
        }
        frames(60);
        mouseClick(labelCentre(level));
        const bool opened = framesUntil([] { return game::_lyPopupLevel != nullptr; }, 120);
        frames(40); // its entry
        return opened;
    }
    // Stars shown on the map's button of `level`.
    int starsShown(int level) const
    {
        int stars = 0;
        for (const char* name : {"sp_star1", "sp_star2", "sp_star3"})
            if (Node* star = lyMap->getLevelButton(level)->getByName(name)) stars += star->isVisible() ? 1 : 0;
        return stars;
    }

    std::unique_ptr<levelplay::LevelPlayer> player;
};

TEST_F(MapWindowRoad, Level1WonLeadsToLevel2OnTheMapAcrossARestart)
{
    ASSERT_FALSE(window()->isOffscreen()) << "no window on this display";
    setPlayer(1);
    fenmo2d::UserDefault::getInstance()->flush();
    game::_lvId = 1;
    game::_heroLevelId = 1; // as the start-up sets them

    ASSERT_TRUE(playFromTheTitle("road_title"));
    frames(30);
    shot("road_map");
    mouseClick(labelCentre(1));
    ASSERT_TRUE(framesUntil([] { return game::_lyPopupLevel != nullptr; }, 120));
    frames(40); // its entry
    shot("road_level1_popup");
    Node* play = game::_lyPopupLevel->getByName("btnPlay");
    ASSERT_NE(play, nullptr);
    mouseClick(centreOf(play));
    ASSERT_TRUE(framesUntil([] { return screen<DavGameLayer>() != nullptr && game::_lyGame != nullptr; }, 600));
    map = nullptr;
    lyMap = nullptr;
    frames(200); // the goal tip
    shot("road_level1");

    // The level player plays level 1 of the game's set anew, in its own level scene.
    levelplay::Options options;
    options.level = 1;
    const levelplay::Result result = win(options);
    ASSERT_EQ(result.end, levelplay::EndState::Won) << levelplay::endStateName(result.end);
    shot("road_win");
    ASSERT_TRUE(clickContinue());
    ASSERT_TRUE(framesUntil([] { return game::_lyPopupLevel != nullptr && game::_lvId == 2; }, 600));
    frames(60);
    const fenmo2d::RgbaImage opened = shot("road_level2_popup");
    ASSERT_FALSE(opened.pixels.empty());
    EXPECT_EQ(PlayerData::getInstance()->getMaxLevel(), 2);
    RIdezLayer* hero = lyMap->getHero();
    EXPECT_LT(hero->getParent()->convertToWorldSpace(hero->getPosition())
                  .distance(lyMap->getLevelButton(2)->convertToWorldSpace(Vec2::ZERO)),
              1.f);

    // The program restarted: no screen, the store read anew, the title's play.
    fenmo2d::Director::getInstance()->replaceScene(fenmo2d::Scene::create());
    frames(2);
    map = nullptr;
    lyMap = nullptr;
    PlayerData::destroyInstance();
    fenmo2d::UserDefault::destroyInstance();
    game::_lvId = PlayerData::getInstance()->getMaxLevel();
    game::_heroLevelId = game::_lvId;
    game::_showNextLvInMap = false;
    ASSERT_EQ(game::_lvId, 2);
    ASSERT_TRUE(playFromTheTitle("road_restarted_title"));
    frames(60);
    shot("road_restarted_map");
    EXPECT_EQ(starsShown(1), result.winPopupStars);
    EXPECT_TRUE(PlayerData::getInstance()->getLevelMes(2)->open);
    EXPECT_FALSE(PlayerData::getInstance()->getLevelMes(3)->open);
    EXPECT_TRUE(mapTakesAClick(2));
    EXPECT_EQ(game::_lvId, 2);
    shot("road_restarted_level2_popup");
    // Escape closes the popup; the map takes a click again.
    pressEscape();
    EXPECT_TRUE(framesUntil([] { return game::_lyPopupLevel == nullptr; }, 180));
    EXPECT_TRUE(mapTakesAClick(2));
}

TEST_F(MapWindowRoad, ContinueAfterTheLastLevelOrAReplayLeadsToAMapThatTakesAClick)
{
    ASSERT_FALSE(window()->isOffscreen()) << "no window on this display";
    struct Case
    {
        int level, maxLevel;
    };
    for (const Case c : {Case{1630, 1630}, Case{30, 40}}) {
        SCOPED_TRACE(c.level);
        setPlayer(c.maxLevel);
        fenmo2d::UserDefault::getInstance()->flush();
        game::_heroLevelId = c.maxLevel;
        levelplay::Options options;
        options.level = c.level;
        options.levelSource = "level " + std::to_string(c.level) +
                              "\nmoves 20\ngoal red 3\nstars 100 200 300\nrule 0\n  Nr 100\n  Ny 100\n"
                              "  Nb 100\n  Ng 100\n" +
                              gridsText(board_test::filled("o"), board_test::filled("?0"));
        const levelplay::Result result = win(options);
        ASSERT_EQ(result.end, levelplay::EndState::Won) << levelplay::endStateName(result.end);
        shot("continue_" + std::to_string(c.level) + "_win");
        ASSERT_TRUE(clickContinue());
        frames(120);
        shot("continue_" + std::to_string(c.level) + "_map");
        EXPECT_EQ(PlayerData::getInstance()->getMaxLevel(), c.maxLevel);
        EXPECT_TRUE(mapTakesAClick(c.level));
        EXPECT_EQ(game::_lvId, c.level);
        shot("continue_" + std::to_string(c.level) + "_popup");
        fenmo2d::Director::getInstance()->replaceScene(fenmo2d::Scene::create());
        frames(2);
        map = nullptr;
        lyMap = nullptr;
    }
}

} // namespace

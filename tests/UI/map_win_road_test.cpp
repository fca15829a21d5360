// End to end: the headless player wins level 1 of the game's set, Continue on
// the win popup goes through the loading overlay to the map, which walks to
// level 2 and opens its popup; a restarted program's map shows level 2
// unlocked and level 1 with its stars, with no second advance.
#include <filesystem>

#include "BoardTestEnv.h"
#include "DavMapLayer.h"
#include "IG_LevelNormal.h"
#include "LevelEndLinks.h"
#include "LevelPlayer.h"
#include "LyGame.h"
#include "LyGameWin.h"
#include "LyMap.h"
#include "LyPopupLevel.h"
#include "MapEntry.h"
#include "RIdezBtn.h"
#include "TamblinClass/Tool/TamblinWiring.h"
#include "base/UserDefault.h"
#include "game.h"

namespace {

class MapWinRoad : public board_test::BoardTest
{
  protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        saved = {game::_heroLevelId, game::_popPlayerMarkCnt, game::_showNextLvInMap, game::_gameLunchShowed,
                 game::_lvId};
        game::_heroLevelId = PlayerData::getInstance()->getMaxLevel(); // as the start-up sets it
        game::_popPlayerMarkCnt = 0;
        game::_gameLunchShowed = true;
        LevelEndLinks::Fakes& f = LevelEndLinks::fakes();
        f.interstitialReady = [](const std::string&) { return false; };
        f.showInterstitial = [](const std::string&, LevelEndLinks::Callback done) {
            if (done) done();
        };
    }
    void TearDown() override
    {
        fenmo2d::Director::getInstance()->replaceScene(fenmo2d::Scene::create());
        step(0.f);
        step(1.f / 60.f);
        LevelEndLinks::resetFakes();
        TamblinWiring::unwire();
        game::_heroLevelId = saved.hero;
        game::_popPlayerMarkCnt = saved.marks;
        game::_showNextLvInMap = saved.showNext;
        game::_gameLunchShowed = saved.lunch;
        game::_lvId = saved.lvId;
        BoardTest::TearDown();
    }

    // Frames until the map's popup of `level` is open (10 s at most).
    static bool waitForPopup(int level)
    {
        for (int frame = 0; frame < 640; ++frame) {
            if (game::_lyPopupLevel && game::_lvId == level) return true;
            step(1.f / 64.f);
        }
        return false;
    }

    struct Saved
    {
        int hero, marks;
        bool showNext, lunch;
        int lvId;
    };
    Saved saved{};
};

TEST_F(MapWinRoad, WinningLevelOneLeadsToTheMapWithLevelTwoOpenAcrossARestart)
{
    ASSERT_TRUE(levelplay::LevelPlayer::prepare(PLUMORA_PACKAGE_DIR));
    ASSERT_EQ(PlayerData::getInstance()->getMaxLevel(), 1);
    game::_heroLevelId = 1;

    levelplay::Options options;
    options.level = 1;
    levelplay::LevelPlayer player(options, levelplay::largestGroup());
    const levelplay::Result result = player.play();
    ASSERT_EQ(result.end, levelplay::EndState::Won) << levelplay::endStateName(result.end);
    LyGameWin* popup = nullptr;
    for (fenmo2d::Node* child : player.levelLayer()->getChildren())
        if (auto* win = dynamic_cast<LyGameWin*>(child)) popup = win;
    ASSERT_NE(popup, nullptr);
    player.stepFrames(60 * 2);
    auto* next = dynamic_cast<RIdezBtn*>(popup->getByName("btnContinue"));
    ASSERT_NE(next, nullptr);
    next->OnClickCCBButton(nullptr, fenmo2d::extension::Control::EventType::TOUCH_UP_INSIDE);

    // The overlay, the map, the walk from 1 to 2 and level 2's popup.
    ASSERT_TRUE(waitForPopup(2));
    ASSERT_NE(game::_lyMap, nullptr);
    EXPECT_EQ(game::_heroLevelId, 2);
    EXPECT_EQ(PlayerData::getInstance()->getMaxLevel(), 2);
    EXPECT_EQ(game::_popPlayerMarkCnt, 1);
    EXPECT_EQ(timesPlayed(LyMap::kUnlockSound), 1);
    IG_LevelNormal* two = game::_lyMap->getLevelButton(2);
    ASSERT_NE(two, nullptr);
    RIdezLayer* hero = game::_lyMap->getHero();
    EXPECT_LT(hero->getParent()->convertToWorldSpace(hero->getPosition())
                  .distance(two->convertToWorldSpace(fenmo2d::Vec2::ZERO)),
              1.f);

    // A restarted program: the store's file read anew, the hero on the highest level.
    PlayerData::destroyInstance();
    fenmo2d::UserDefault::destroyInstance();
    PlayerData* restarted = PlayerData::getInstance();
    EXPECT_EQ(restarted->getMaxLevel(), 2);
    EXPECT_TRUE(restarted->getLevelMes(1)->complete);
    EXPECT_EQ(restarted->getLevelMes(1)->star, result.winPopupStars);
    EXPECT_TRUE(restarted->getLevelMes(2)->open);
    game::_heroLevelId = restarted->getMaxLevel();
    game::_lvId = 2;
    game::_showNextLvInMap = false;
    fenmo2d::Scene* scene = fenmo2d::Scene::create();
    auto* map = dynamic_cast<DavMapLayer*>(MapEntry::buildMapScene(false, 0));
    ASSERT_NE(map, nullptr);
    scene->addChild(map);
    fenmo2d::Director::getInstance()->replaceScene(scene);
    step(0.f);
    step(1.f);
    LyMap* lyMap = map->getLyMap();
    ASSERT_NE(lyMap, nullptr);
    EXPECT_EQ(timesPlayed(LyMap::kUnlockSound), 1) << "no second advance";
    EXPECT_EQ(game::_heroLevelId, 2);
    ASSERT_NE(lyMap->getLevelButton(1), nullptr);
    ASSERT_NE(lyMap->getLevelButton(2), nullptr);
    int stars = 0;
    for (const char* name : {"sp_star1", "sp_star2", "sp_star3"})
        if (fenmo2d::Node* star = lyMap->getLevelButton(1)->getByName(name)) stars += star->isVisible() ? 1 : 0;
    EXPECT_EQ(stars, result.winPopupStars);
}

} // namespace

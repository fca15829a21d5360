// Leaving the level without the map: a way out with a level to open (retry,
// the next level) starts that level's scene directly, read from the game's
// level set; a way out to the map alone leaves the level as it is; a level
// outside the set starts nothing.
#include "DavGameLayer.h"
#include "LevelEndLinks.h"
#include "LyGameLose.h"
#include "RIdezBtn.h"
#include "level_screen_fixture.h"

namespace {

using fenmo2d::Node;
using level_screen_test::LevelScreenTest;

class LevelRestart : public LevelScreenTest
{
  protected:
    // The in-game layer of the running scene's level scene; null when none.
    static LyGame* runningLevelLayer()
    {
        for (Node* child : fenmo2d::Director::getInstance()->getRunningScene()->getChildren())
            if (auto* root = dynamic_cast<DavGameLayer*>(child))
                return dynamic_cast<LyGame*>(root->getByName("lyGame"));
        return nullptr;
    }
};

TEST_F(LevelRestart, RetryStartsTheLevelAgainAndTheMapAloneLeavesItAsItIs)
{
    setLevelLines("moves 20\ngoal red 50");
    ASSERT_NE(enterLevelScene(), nullptr);
    step(2.6f);

    lyGame->backToMap();
    step(0.1f);
    EXPECT_EQ(runningLevelLayer(), lyGame);
    EXPECT_TRUE(contains("DavLoading to the map (RES_LOAD_MAP) not built yet"));

    // The lose popup's retry, with no fake in the overlay's place.
    lyGame->onGameLose(LOSE_CONDITION_NO_MOVES);
    ASSERT_NE(game::_lyGameLose, nullptr);
    step(0.7f);
    auto* retry = dynamic_cast<RIdezBtn*>(game::_lyGameLose->getByName("btnRetry"));
    ASSERT_NE(retry, nullptr);
    retry->OnClickCCBButton(nullptr, fenmo2d::extension::Control::EventType::TOUCH_UP_INSIDE);
    step(0.6f);
    LyGame* again = runningLevelLayer();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, lyGame);
    EXPECT_EQ(game::_lyGame, again);
    EXPECT_EQ(game::_lvId, 2);
    EXPECT_EQ(CtlLevelData::getInstance()->getLvId(), 2);
    EXPECT_EQ(game::_lyGameLose, nullptr);
    EXPECT_FALSE(CtlGameLose::getInstance()->isLost());
    lyGame = again;
    scene = fenmo2d::Director::getInstance()->getRunningScene();
    EXPECT_EQ(label("lbLevel"), "2");
    EXPECT_EQ(label("lbMoveLimit"), std::to_string(CtlLevelData::getInstance()->getMoveLimit()));

    // The next level of the set, then levels outside it.
    LevelEndLinks::loadMap(3);
    step(0.1f);
    ASSERT_NE(runningLevelLayer(), nullptr);
    EXPECT_EQ(game::_lvId, 3);
    lyGame = runningLevelLayer();
    EXPECT_EQ(label("lbLevel"), "3");
    for (int outside : {0, -4, game::_game_level_len + 1}) {
        clear();
        EXPECT_FALSE(LevelEndLinks::startLevel(outside)) << outside;
        step(0.1f);
        EXPECT_EQ(runningLevelLayer(), lyGame) << outside;
        EXPECT_EQ(game::_lvId, 3);
        EXPECT_EQ(count("is outside the set"), 1) << outside;
    }
    scene = fenmo2d::Director::getInstance()->getRunningScene();
}

} // namespace

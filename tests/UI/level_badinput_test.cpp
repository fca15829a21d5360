// Bad input to the level screen: a level scene whose in-game layer lacks
// members or binds them to nodes of another type (each logged, the screen
// still builds, enters and plays its level), a goal tip without its file's
// members, and events and timers after the level was left.
#include "level_screen_fixture.h"

#include "platform/FileUtils.h"

namespace {

using level_screen_test::LevelScreenTest;

class LevelBadInput : public LevelScreenTest
{
  protected:
    // The fixture's level scene files are found before the package's.
    void useSparseScene() { fenmo2d::FileUtils::getInstance()->addSearchPath(PLUMORA_UI_SCENES, true); }
};

TEST_F(LevelBadInput, AScreenWithMissingMembersLogsThemAndStillRuns)
{
    useSparseScene();
    setLevelLines("time 2\ngoal red 3\ngoal blue 2");
    ASSERT_NE(enterLevelScene(), nullptr);
    // Each member missing or of the wrong type writes one assertion line with its name.
    for (const char* member :
         {"imgBg", "spScoreProgress", "ptPassCondition2", "ptPassCondition3", "GameStar1", "moveUiTableNd",
          "lbTimeLimit", "LbGameScore", "lyScore", "lyEfx", "dropRoad", "baseNd", "btnSetting"})
        EXPECT_EQ(count(std::string(member) + " function:bindMembers line:"), 1) << member;
    for (const char* member : {"nd_order", "ptPassCondition1", "lbMoveLimit", "tilemap"})
        EXPECT_EQ(count(std::string(member) + " function:"), 0) << member;

    // The layer runs with what it has: the board, the first goal cell, the moves label.
    EXPECT_EQ(lyGame->getTileMap(), game::_ctlTileMap);
    EXPECT_EQ(game::_lyGame, lyGame);
    EXPECT_EQ(lyGame->getLyEfx(), nullptr);
    EXPECT_EQ(lyGame->getRoleFigure(), nullptr);
    const auto cells = lyGame->getPassCondition();
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_NE(cells[0], nullptr);
    EXPECT_EQ(cells[1], nullptr);
    EXPECT_EQ(cells[0]->getLbGoal()->getString(), "3");
    EXPECT_EQ(CtlWinCondition::getInstance()->getConditionNumArray(), (std::vector<int>{3, 2}));

    // Hooks over missing members do nothing; the clock still runs out and loses the level.
    lyGame->tilemapShake();
    lyGame->playMoveLeft10Anim();
    lyGame->onStarReach(1);
    lyGame->updateOrderUI(2);
    dispatch(CtlGameScore::kEventStarReach, reinterpret_cast<void*>(intptr_t(2)));
    CtlGameScore::getInstance()->addScore(1500);
    GameCandy* piece = game::_ctlTileMap->getCandy(board_test::BoardTest::cell(4, 4));
    ASSERT_NE(piece, nullptr);
    piece->dead();
    step(3.7f);
    EXPECT_TRUE(CtlGameLose::getInstance()->isLost());
    EXPECT_EQ(count("onGameLose loseCondition = 4"), 1);
}

TEST_F(LevelBadInput, EventsAfterTheLevelWasLeftChangeNothing)
{
    setLevelLines("moves 20\ngoal red 3\ngoal ice_eat 2");
    ASSERT_NE(enterLevelScene(), nullptr);
    // A loss whose popup is still pending when the level is left.
    CtlMoveLimit::getInstance()->init();
    while (CtlMoveLimit::getInstance()->getMoveLimit() > 0)
        CtlMoveLimit::getInstance()->reduceMoveNum();
    ASSERT_TRUE(CtlGameLose::getInstance()->checkGameLose());
    leaveLevel();
    EXPECT_EQ(game::_lyGame, nullptr);
    EXPECT_EQ(game::_ctlTileMap, nullptr);
    EXPECT_EQ(LevelLayerHooks::current(), nullptr);

    for (intptr_t star : {1, 2, 3})
        dispatch(CtlGameScore::kEventStarReach, reinterpret_cast<void*>(star));
    dispatch(CtlWinCondition::kEventIceEat);
    CtlGameScore::getInstance()->addScore(5000);
    CtlWinCondition::getInstance()->checkGameWin();
    step(3.f);
    EXPECT_EQ(count("onGameLose loseCondition"), 0);
}

} // namespace

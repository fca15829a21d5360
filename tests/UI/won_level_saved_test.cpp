// End to end: the headless player wins level 1 of the game's set in the
// level scene, the win popup opens at the end of the bonus time and saves
// the result, level 2 is unlocked, and all of it is read back from the
// settings store's file by a restarted program.
#include <filesystem>

#include "BoardTestEnv.h"
#include "LevelPlayer.h"
#include "LyGame.h"
#include "LyGameWin.h"
#include "base/UserDefault.h"

namespace {

class WonLevelSaved : public board_test::BoardTest
{
};

TEST_F(WonLevelSaved, TheHeadlessPlayerWinsLevelOneAndLevelTwoIsUnlockedAfterARestart)
{
    ASSERT_TRUE(levelplay::LevelPlayer::prepare(PLUMORA_PACKAGE_DIR));
    ASSERT_EQ(PlayerData::getInstance()->getMaxLevel(), 1);
    ASSERT_FALSE(PlayerData::getInstance()->getLevelMes(1)->complete);

    levelplay::Options options;
    options.level = 1;
    levelplay::LevelPlayer player(options, levelplay::largestGroup());
    const levelplay::Result result = player.play();
    ASSERT_EQ(result.end, levelplay::EndState::Won) << levelplay::endStateName(result.end);
    ASSERT_GE(result.winPopupStars, 1);
    LyGameWin* popup = nullptr;
    for (fenmo2d::Node* child : player.levelLayer()->getChildren())
        if (auto* win = dynamic_cast<LyGameWin*>(child)) popup = win;
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getStars(), result.winPopupStars);
    // The bonus time's points are in the popup's score.
    EXPECT_GE(popup->getScore(), result.score);
    const int score = popup->getScore();
    player.stepFrames(60 * 3);

    // A restarted program reads the store's file anew.
    const std::string file = fenmo2d::UserDefault::getFilePath();
    EXPECT_EQ(file, dir + fenmo2d::UserDefault::kFileName);
    PlayerData::destroyInstance();
    fenmo2d::UserDefault::destroyInstance();
    ASSERT_TRUE(std::filesystem::exists(file));
    PlayerData* restarted = PlayerData::getInstance();
    EXPECT_EQ(restarted->getMaxLevel(), 2);
    const PlayLvMes one = *restarted->getLevelMes(1);
    EXPECT_TRUE(one.complete);
    EXPECT_EQ(one.star, result.winPopupStars);
    EXPECT_EQ(one.score, score);
    EXPECT_EQ(one.failCounter, 0);
    EXPECT_TRUE(restarted->getLevelMes(2)->open);
    EXPECT_FALSE(restarted->getLevelMes(3)->open);
    EXPECT_EQ(restarted->getTotalSuccessTimes(), 1);
}

} // namespace

// The lose popup's retry: the loading overlay leads to the map, which opens
// the level's popup, whose play enters the same level again, read from the
// game's level set, with a fresh level layer.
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

TEST_F(LevelRestart, RetryFromTheLosePopupStartsTheLevelAgain)
{
    setLevelLines("moves 20\ngoal red 50");
    ASSERT_NE(enterLevelScene(), nullptr);
    step(2.6f);

    // Marked: a new level layer may take the old one's freed address, but not its mark.
    static int oldLayer;
    lyGame->setUserData(&oldLayer);
    lyGame->onGameLose(LOSE_CONDITION_NO_MOVES);
    ASSERT_NE(game::_lyGameLose, nullptr);
    step(0.7f);
    auto* retry = dynamic_cast<RIdezBtn*>(game::_lyGameLose->getByName("btnRetry"));
    ASSERT_NE(retry, nullptr);
    retry->OnClickCCBButton(nullptr, fenmo2d::extension::Control::EventType::TOUCH_UP_INSIDE);
    step(0.6f);
    EXPECT_EQ(runningLevelLayer(), lyGame) << "the overlay covers the level first";
    step(2.f);
    step(0.5f); // the map's 0.2 s before the level's popup
    ASSERT_NE(game::_lyPopupLevel, nullptr);
    EXPECT_EQ(game::_lvId, 2);
    LyGame* again = playFromLevelPopup();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(runningLevelLayer(), again);
    EXPECT_NE(again->getUserData(), &oldLayer);
    EXPECT_EQ(game::_lyGame, again);
    EXPECT_EQ(game::_lvId, 2);
    EXPECT_EQ(CtlLevelData::getInstance()->getLvId(), 2);
    EXPECT_EQ(game::_lyGameLose, nullptr);
    EXPECT_FALSE(CtlGameLose::getInstance()->isLost());
    lyGame = again;
    scene = fenmo2d::Director::getInstance()->getRunningScene();
    EXPECT_EQ(label("lbLevel"), "2");
    EXPECT_EQ(label("lbMoveLimit"), std::to_string(CtlLevelData::getInstance()->getMoveLimit()));
}

} // namespace

// The headless level player past level 16: the level's gift bag is opened
// once it is full, before the next tap, and its booster reaches the bar;
// with the opening switched off the bag stays full on the screen.
#include <memory>

#include "CtlGameGiftBag.h"
#include "IG_Boost.h"
#include "IG_BoostBar.h"
#include "IG_BoostGiftBag.h"
#include "LevelPlayer.h"
#include "PlayerData.h"
#include "QJAVA.h"
#include "TurnTestEnv.h"
#include "level_screen_fixture.h"
#include "platform/JniHelper.h"

namespace {

using fenmo2d::JniHelper;
using fenmo2d::JniValue;
using level_screen_test::LevelScreenTest;

class LevelPlayGift : public LevelScreenTest
{
  protected:
    void SetUp() override
    {
        LevelScreenTest::SetUp();
        setMaxLevel(17);
        JniHelper::registerStaticMethod(QJAVA::kUtilsClass, "Java_IsNetwork", "()Z",
                                        [](const std::vector<JniValue>&) -> JniValue { return true; });
    }
    void TearDown() override
    {
        player.reset();
        JniHelper::unregisterStaticMethod(QJAVA::kUtilsClass, "Java_IsNetwork", "()Z");
        LevelScreenTest::TearDown();
    }

    // A checkerboard of blue and green refilled with yellow, with a red pair at the bottom left: one tap.
    levelplay::Result play(bool openGifts)
    {
        board_test::Grid tiles = board_test::filled("o");
        tiles[0] = "oS oS oS oS oS oS oS oS oS";
        board_test::Grid pieces = turn_test::checker();
        turn_test::put(pieces, 0, 9, "Nr");
        turn_test::put(pieces, 1, 9, "Nr");
        levelplay::Options options;
        options.levelSource = turn_test::source(
            tiles, pieces, turn_test::topSpawns() + "rule 1\n  Ny 100\ngoal red 30\n", 30, 10);
        options.seed = kSeed;
        options.settleSeconds = 20.f;
        options.openGifts = openGifts;
        player = std::make_unique<levelplay::LevelPlayer>(options, levelplay::scripted({cell(0, 9)}));
        if (!player->start()) return player->result();
        // The bag fills while the player looks at the board.
        player->stepFrames(12 * 60);
        return player->play();
    }

    std::unique_ptr<levelplay::LevelPlayer> player;
};

TEST_F(LevelPlayGift, TheFullBagIsOpenedBeforeTheNextTap)
{
    const levelplay::Result r = play(true);
    EXPECT_EQ(r.taps, 1);
    EXPECT_EQ(r.gifts, 1);
    EXPECT_TRUE(r.violations.empty());
    ASSERT_NE(game::_igBoostBar, nullptr);
    IG_Boost* first = game::_igBoostBar->getBoostArray().front();
    EXPECT_EQ(first->getKind(), CtlGameGiftBag::getInstance()->getBoostGiftArray().front().boostId);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(player->levelLayer()->getShownGiftBag()->getParent()->isVisible());
}

TEST_F(LevelPlayGift, WithoutTheOpeningTheBagStaysFull)
{
    const levelplay::Result r = play(false);
    EXPECT_EQ(r.taps, 1);
    EXPECT_EQ(r.gifts, 0);
    IG_BoostGiftBag* bag = player->levelLayer()->getShownGiftBag();
    ASSERT_NE(bag, nullptr);
    EXPECT_TRUE(bag->isReady());
    EXPECT_TRUE(bag->getParent()->isVisible());
    EXPECT_EQ(game::_igBoostBar->getBoostLen(), 0);
}

} // namespace

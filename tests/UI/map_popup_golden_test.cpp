// The map side's popups as the player sees them, golden images at half
// size: the level popup with one and with four goals, its gift box opened
// on a drawn booster, and the power layer in the middle of its countdown;
// each backed by checks of what must show.
#include <filesystem>

#include "2d/LayerColor.h"
#include "GLTestEnv.h"
#include "GoldenImage.h"
#include "OrvUtil.h"
#include "map_popup_fixture.h"
#include "renderer/Renderer.h"

namespace {

using fenmo2d::Node;
using fenmo2d::test::GLTestEnv;
using map_popup_test::MapPopupTest;

class MapPopupGolden : public MapPopupTest
{
  protected:
    void SetUp() override
    {
        MapPopupTest::SetUp();
        // A map-like backdrop under the popups.
        auto* backdrop = fenmo2d::LayerColor::create(fenmo2d::Color4B(96, 170, 220, 255));
        scene->addChild(backdrop, -1);
    }

    void expectGolden(const char* name)
    {
        const fenmo2d::RgbaImage image = GLTestEnv::drawFrame([&](fenmo2d::Renderer* r) {
            scene->visit(r, fenmo2d::Mat4::IDENTITY, fenmo2d::FLAGS_TRANSFORM_DIRTY);
        });
        const std::string out = std::string(PLUMORA_TEST_OUT) + "/map_popups/";
        std::filesystem::create_directories(out);
        fenmo2d::Screenshot::writePng(out + name + ".png", image);
        const fenmo2d::test::GoldenResult golden =
            fenmo2d::test::compareWithGolden(fenmo2d::test::halfSize(image), name, {3, 80});
        EXPECT_TRUE(golden.ok) << golden.message;
    }
};

TEST_F(MapPopupGolden, TheLevelPopupWithOneGoal)
{
    storeMaxLevel(30);
    LyPopupLevel* popup = openPopup(23, "goal paper 36");
    ASSERT_NE(popup, nullptr);
    step(1.f);
    EXPECT_TRUE(shown(popup->getByName("lyGoal1")));
    EXPECT_FALSE(shown(popup->getByName("lyGoal2")));
    EXPECT_TRUE(shown(popup->getByName("btnPlay")));
    // Level 23 is more than ten levels past the gift level: no hand.
    EXPECT_FALSE(shown(popup->getGiftHandHolder()));
    expectGolden("map_level_popup_one_goal");
}

TEST_F(MapPopupGolden, TheLevelPopupWithFourGoalsAndTheHandOnTheGift)
{
    storeMaxLevel(14);
    LyPopupLevel* popup = openPopup(12, "goal red 40\ngoal blue 35\ngoal doughnut 8\ngoal lock 12");
    ASSERT_NE(popup, nullptr);
    step(1.f);
    for (const char* goal : {"lyGoal1", "lyGoal2", "lyGoal3", "lyGoal4"})
        EXPECT_TRUE(shown(popup->getByName(goal))) << goal;
    EXPECT_TRUE(shown(popup->getGiftHandHolder()));
    expectGolden("map_level_popup_four_goals");
}

TEST_F(MapPopupGolden, TheGiftBoxOpenedOnItsBooster)
{
    storeMaxLevel(14);
    LyPopupLevel* popup = openPopup(12, "goal red 40\ngoal blue 35");
    ASSERT_NE(popup, nullptr);
    step(1.f);
    // The first seed whose draw is a fork with a count of 3.
    unsigned int seed = 1;
    for (;; ++seed) {
        OrvUtil::seedRandom(seed);
        const std::vector<s_boost_cfg> drawn = IG_BoostGiftBox::drawGift(DEFAULT_BOOST_GIFT);
        if (drawn.size() == 1 && drawn[0].boostId == 3 && drawn[0].cnt == 3) break;
        ASSERT_LT(seed, 1000u);
    }
    OrvUtil::seedRandom(seed);
    click(popup->getEgg()->getGiftBox(), "btnOpenGift");
    ASSERT_EQ(game::_boostCandyFreeArray.size(), 1u);
    EXPECT_EQ(game::_boostCandyFreeArray[0].boostId, 3);
    EXPECT_EQ(game::_boostCandyFreeArray[0].cnt, 3);
    step(1.3f);
    EXPECT_EQ(popup->getEgg()->getGiftBox()->getLabel("boost_gift_lbNum1")->getString(), "x3");
    EXPECT_TRUE(shown(popup->getPlayHandHolder()));
    expectGolden("map_level_popup_gift_open");
}

TEST_F(MapPopupGolden, ThePowerLayerInTheMiddleOfItsCountdown)
{
    storeMaxLevel(30);
    storeLives(2);
    LyPower* power = LyPower::open(false, false);
    ASSERT_NE(power, nullptr);
    // Half-way between two steps: the bar's animation towards 53 % is half done.
    step(7.f, 0.1f);
    step(0.5f);
    EXPECT_TRUE(power->isActive());
    EXPECT_EQ(power->getRemainingSteps(), 8);
    EXPECT_FALSE(shown(power->getByName("btnClose")));
    expectGolden("map_power_countdown");
}

} // namespace

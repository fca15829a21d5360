// Layered blockers and ice: the layers each hit takes, the sound and death
// effect of each hit, the goal units and score of each layer, the colourless
// blocker a coloured or metal one leaves, the ice's timelines and the candy
// it leaves behind.
#include "CtlSpawnRate.h"
#include "GameCandyCoco.h"
#include "GameCandyIce.h"
#include "GameCandyNormal.h"
#include "GameTile.h"
#include "obstacles_fixture.h"

namespace {

using board_test::filled;
using board_test::Grid;
using obstacles_test::ObstacleTest;

class Blockers : public ObstacleTest
{
  protected:
    // Row 0: a blocker of 3, a red one of 3, a metal one of 2, kind 26 of 2,
    // a blue one of 1 on paper of two, blue ice of 3, green ice of 1; yellow candies elsewhere.
    void SetUp() override
    {
        ObstacleTest::SetUp();
        Grid tiles = filled("o");
        tiles[0] = "o o o o oP2 o o o o";
        Grid pieces = filled("Ny");
        pieces[0] = "K3 Kr3 Km2 t26:2 Kb1 Ib3 Ig1 Ny Ny";
        setLevel(tiles, pieces);
        ASSERT_NE(enterBoard(), nullptr);
    }
};

TEST_F(Blockers, EachHitTakesALayerWithItsSoundEffectUnitsAndScore)
{
    const std::string one = GameCandyCoco::kLastLayerSound, more = GameCandyCoco::kLayerSound;
    struct Hit
    {
        std::string sound;
        std::string effect;
        int unitsBefore; // what the goals count when this layer dies
        int layersAfter; // 0: the cell is empty
    };
    struct Case
    {
        int x;
        std::vector<Hit> hits;
    } cases[] = {
        {0,
         {{more, "efx_die_Candy_10_0_2", 0, 2},
          {more, "efx_die_Candy_10_0_2", 0, 1},
          {one, "efx_die_Candy_10_0_1", 1, 0}}},
        {1,
         {{more, "efx_die_Candy_10_1_2", 0, 2},
          {more, "efx_die_Candy_10_0_2", 0, 1},
          {one, "efx_die_Candy_10_0_1", 1, 0}}},
        {2, {{more, "efx_die_Candy_10_7_2", 0, 1}, {one, "efx_die_Candy_10_0_1", 1, 0}}},
        {3, {{more, "efx_die_Candy_10_0_2", 0, 1}, {one, "efx_die_Candy_10_0_1", 1, 0}}},
        {4, {{one, "efx_die_Candy_10_3_1", 1, 0}}},
    };
    for (const Case& c : cases) {
        for (size_t i = 0; i < c.hits.size(); ++i) {
            const Hit& h = c.hits[i];
            SCOPED_TRACE("x " + std::to_string(c.x) + " hit " + std::to_string(i + 1));
            GameCandy* before = at(c.x, 0);
            ASSERT_NE(before, nullptr);
            EXPECT_EQ(before->getType(), CANDY_TYPE_COCO);
            EXPECT_EQ(before->getRealNum(), h.unitsBefore);
            EXPECT_EQ(before->getBeatScore(), 100) << "no paper bonus: blockers do not touch tiles";
            const int plays = timesPlayed(h.sound);
            const size_t effects = effectsAt(c.x, 0).size();
            hit(c.x, 0);
            EXPECT_TRUE(before->isCandyDead()) << "every layer is a piece of its own";
            EXPECT_EQ(timesPlayed(h.sound), plays + 1);
            ASSERT_EQ(effectsAt(c.x, 0).size(), effects + 1);
            EXPECT_TRUE(showsScene(effectsAt(c.x, 0).back(), h.effect + ".scenova"));
            GameCandy* after = at(c.x, 0);
            if (h.layersAfter == 0) {
                EXPECT_EQ(after, nullptr);
                continue;
            }
            auto* next = dynamic_cast<GameCandyCoco*>(after);
            ASSERT_NE(next, nullptr);
            EXPECT_NE(next->getCandyId(), before->getCandyId());
            EXPECT_EQ(next->getData(), h.layersAfter);
            EXPECT_EQ(next->getColor(), CANDY_COLOR_NONE);
            EXPECT_TRUE(showsScene(next->getSceneNode(),
                                   "Candy_Init_10_0_" + std::to_string(h.layersAfter) + ".scenova"));
        }
    }
    EXPECT_EQ(board->getTile(cell(4, 0))->getPaperNum(), 2) << "the paper under a blocker stays";
}

// Kept as the game has it: the layer under a coloured or a metal one has no colour,
// so it counts for the colourless blocker goal when it dies.
TEST_F(Blockers, AColouredOrMetalBlockerComesBackColourlessAfterItsFirstHit)
{
    struct Case
    {
        int x;
        CANDY_COLOR colour;
    } cases[] = {{1, CANDY_COLOR_RED}, {2, CANDY_COLOR_METAL}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(at(c.x, 0)->getColor(), c.colour);
        hit(c.x, 0);
        ASSERT_NE(as<GameCandyCoco>(c.x, 0), nullptr);
        EXPECT_EQ(at(c.x, 0)->getColor(), CANDY_COLOR_NONE);
    }
    EXPECT_EQ(at(2, 0)->getData(), 1);
    EXPECT_EQ(at(2, 0)->getRealNum(), 1);
}

TEST_F(Blockers, ABlockerShowsItsLayersAndPlaysItsIdleAnimation)
{
    auto* blocker = as<GameCandyCoco>(1, 0);
    ASSERT_NE(blocker, nullptr);
    EXPECT_TRUE(showsScene(blocker->getSceneNode(), "Candy_Init_10_1_3.scenova"));
    EXPECT_EQ(running(blocker->getSceneNode()), "") << "no timeline starts with the blocker";
    blocker->cocoPlayAnimate();
    EXPECT_EQ(running(blocker->getSceneNode()), "efx");
    EXPECT_TRUE(showsScene(as<GameCandyCoco>(3, 0)->getSceneNode(), "Candy_Init_10_0_2.scenova"));
}

TEST_F(Blockers, IceLosesLayersInPlaceAndLeavesItsCandy)
{
    auto* ice = as<GameCandyIce>(5, 0);
    ASSERT_NE(ice, nullptr);
    EXPECT_EQ(ice->getColor(), CANDY_COLOR_BLUE);
    EXPECT_TRUE(showsScene(ice->getSceneNode(), "Candy_Init_25_3.scenova", "ice_3"));
    EXPECT_EQ(running(ice->getSceneNode()), "ice_3");
    EXPECT_EQ(ice->getBeatScore(), 0);
    CtlSpawnRate* spawn = CtlSpawnRate::getInstance();
    const int blues = spawn->getNorColorNum(CANDY_COLOR_BLUE);

    struct Hit
    {
        int layersAfter; // 0: the ice is gone
    } hits[] = {{2}, {1}, {0}};
    int sounds = 0;
    for (const Hit& h : hits) {
        SCOPED_TRACE(h.layersAfter);
        EXPECT_EQ(ice->getRealNum(), 1);
        ice->beat(true, false); // no minimum interval for the ice's sound
        EXPECT_EQ(timesPlayed(GameCandyIce::kHitSound), ++sounds);
        if (h.layersAfter > 0) {
            EXPECT_EQ(at(5, 0), ice) << "the same piece keeps the cell";
            EXPECT_EQ(ice->getData(), h.layersAfter);
            EXPECT_EQ(running(ice->getSceneNode()), GameCandyIce::kHitTimeline);
            EXPECT_TRUE(effectsAt(5, 0).empty());
        }
    }
    EXPECT_TRUE(ice->isCandyDead());
    ASSERT_EQ(effectsAt(5, 0).size(), 1u);
    EXPECT_TRUE(showsScene(effectsAt(5, 0)[0], GameCandyIce::kDeadEfxFile));
    auto* candy = as<GameCandyNormal>(5, 0);
    ASSERT_NE(candy, nullptr);
    EXPECT_EQ(candy->getType(), CANDY_TYPE_NORMAL);
    EXPECT_EQ(candy->getColor(), CANDY_COLOR_BLUE);
    EXPECT_EQ(candy->getData(), 1);
    EXPECT_TRUE(showsFrame(candy->getPicture(), "candy_1_3_1.png"));
    EXPECT_EQ(spawn->getNorColorNum(CANDY_COLOR_BLUE), blues + 1) << "the freed candy counts as a new one";

    // Ice of one layer: one hit frees its candy.
    hit(6, 0);
    ASSERT_NE(as<GameCandyNormal>(6, 0), nullptr);
    EXPECT_EQ(at(6, 0)->getColor(), CANDY_COLOR_GREEN);
    step(0.7f);
    EXPECT_TRUE(effectsAt(5, 0).empty()) << "the death effect removes itself";
}

} // namespace

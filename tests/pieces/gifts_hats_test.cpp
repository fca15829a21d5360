// Gifts and hats: the gift's states (layers left, whether it may still
// change) with what each hit leaves, its colourless re-creation and its death
// effect by colour and layers; the hat's word from the level's hat list that
// takes its cell, its death effect, and a level without a hat list.
#include <set>

#include "2d/ParticleSystemQuad.h"
#include "CtlCandyNum.h"
#include "GameCandyGift.h"
#include "GameCandyHat.h"
#include "GameCandyHor.h"
#include "obstacles_fixture.h"

namespace {

using board_test::filled;
using board_test::Grid;
using obstacles_test::ObstacleTest;

// Each test lays out row 0 by hand and fills the remaining rows with Ny. The cells that a test
// hits therefore all lie at y = 0, and x is the place of the word in the row string.
class GiftsHats : public ObstacleTest
{
  protected:
    // Replaces row 0 of the grid and hands more to the level as further lines, such as a hat list
    // or goals. The ASSERT returns from this helper only, so after a failed entry the test body
    // still goes on.
    void enter(const std::string& row0, const std::string& more = "")
    {
        Grid pieces = filled("Ny");
        pieces[0] = row0;
        setLevel(filled("o"), pieces, more);
        ASSERT_NE(enterBoard(), nullptr);
    }
};

// The scene names end in colour and layers, which makes the trace readable: 33_1_3 is hit and
// leaves 33_0_2, that leaves 33_0_1, and that leaves an empty cell. The death effect carries the
// numbers of the gift that was hit, not of the one that follows. Only the gift on its last layer
// reports a unit, so a gift of three counts once and not three times.
TEST_F(GiftsHats, ARedGiftOfThreeComesBackColourlessTwiceThenGoes)
{
    enter("Qr3 Ny Ny Ny Ny Ny Ny Ny Ny");
    struct Hit
    {
        const char* sceneBefore;
        const char* effect;
        int unitsBefore;
        int layersAfter; // 0: gone
    } hits[] = {
        {"Candy_Init_33_1_3.scenova", "efx_die_Candy_33_1_3.scenova", 0, 2},
        {"Candy_Init_33_0_2.scenova", "efx_die_Candy_33_0_2.scenova", 0, 1},
        {"Candy_Init_33_0_1.scenova", "efx_die_Candy_33_0_1.scenova", 1, 0},
    };
    int sounds = 0;
    // A hit does not alter the gift in place: the old object dies and the cell gets a new one. The
    // piece is therefore looked up again in each round, with gift as the one before the hit and
    // next as the one after it.
    for (const Hit& h : hits) {
        SCOPED_TRACE(h.sceneBefore);
        auto* gift = as<GameCandyGift>(0, 0);
        ASSERT_NE(gift, nullptr);
        EXPECT_TRUE(gift->getCanChange());
        EXPECT_TRUE(gift->canCrush());
        EXPECT_EQ(gift->getMergeType(), 3);
        EXPECT_TRUE(showsScene(gift->getSceneNode(), h.sceneBefore));
        EXPECT_EQ(gift->getRealNum(), h.unitsBefore);
        EXPECT_EQ(gift->getBeatScore(), 100);
        // No time is stepped between the hits, so effects from earlier rounds may still lie on the
        // cell. The test compares with the count before the hit and looks at the newest effect
        // only.
        const size_t effects = effectsAt(0, 0).size();
        hit(0, 0);
        EXPECT_TRUE(gift->isCandyDead());
        EXPECT_EQ(timesPlayed(GameCandyGift::kHitSound), ++sounds);
        ASSERT_EQ(effectsAt(0, 0).size(), effects + 1);
        EXPECT_TRUE(showsScene(effectsAt(0, 0).back(), h.effect));
        auto* next = as<GameCandyGift>(0, 0);
        if (h.layersAfter == 0) {
            // Asks for a piece of any type, so that a cell refilled with something other than a
            // gift fails too.
            EXPECT_EQ(at(0, 0), nullptr);
            continue;
        }
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->getData(), h.layersAfter);
        EXPECT_EQ(next->getColor(), CANDY_COLOR_NONE);
    }
}

// With the flag off, a gift of two layers goes in one hit, just like a gift of one. It also counts
// 0 units even on its last layer: Qr1 with the flag off gives 0, while Qb1 with it on gives 1.
TEST_F(GiftsHats, AGiftThatMayNoLongerChangeGoesForNothing)
{
    enter("Qr2 Qr1 Qb2 Qb1 Ny Ny Ny Ny Ny");
    struct Case
    {
        int x;
        bool canChange;
        int layersAfter; // 0: gone
        int units;       // what the goals count at its death
    } cases[] = {{0, false, 0, 0}, {1, false, 0, 0}, {2, true, 1, 0}, {3, true, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        auto* gift = as<GameCandyGift>(c.x, 0);
        ASSERT_NE(gift, nullptr);
        // The flag must be set before the units are read and before the hit, since both results
        // depend on it.
        gift->setCanChange(c.canChange);
        EXPECT_EQ(gift->getRealNum(), c.units);
        hit(c.x, 0);
        EXPECT_TRUE(gift->isCandyDead());
        if (c.layersAfter == 0)
            EXPECT_EQ(at(c.x, 0), nullptr);
        else
            EXPECT_EQ(at(c.x, 0)->getData(), c.layersAfter);
    }
}

TEST_F(GiftsHats, AGiftsIdleAnimation)
{
    enter("Qg2 Ny Ny Ny Ny Ny Ny Ny Ny");
    auto* gift = as<GameCandyGift>(0, 0);
    // A gift at rest runs no animation; the idle one starts only when it is asked for.
    EXPECT_EQ(running(gift->getSceneNode()), "");
    gift->giftPlayAnimate();
    EXPECT_EQ(running(gift->getSceneNode()), "efx");
}

TEST_F(GiftsHats, AHatLeavesThePieceOfItsWord)
{
    // The word 2 + (3 << 6): a blue horizontal stripe.
    enter("Ab1 A1 Ny Ny Ny Ny Ny Ny Ny", "hat Hb\n");
    auto* hat = as<GameCandyHat>(0, 0);
    ASSERT_NE(hat, nullptr);
    // The low six bits of a word hold the kind and the bits above them the colour, so this word is
    // 194. Every hat keeps the whole list and not just one word.
    EXPECT_EQ(hat->getHatList(), (std::vector<unsigned int>{2u + (3u << 6)}));
    EXPECT_TRUE(showsScene(hat->getSceneNode(), "Candy_Init_32_3_1.scenova"));
    EXPECT_TRUE(showsScene(as<GameCandyHat>(1, 0)->getSceneNode(), "Candy_Init_32_0_1.scenova"));
    EXPECT_EQ(hat->getBeatScore(), 100);
    EXPECT_EQ(hat->getRealNum(), 1);
    hit(0, 0);
    EXPECT_TRUE(hat->isCandyDead());
    EXPECT_EQ(timesPlayed(GameCandyHat::kHitSound), 1);
    auto* stripe = as<GameCandyHor>(0, 0);
    ASSERT_NE(stripe, nullptr);
    EXPECT_EQ(stripe->getType(), CANDY_TYPE_HOR);
    EXPECT_EQ(stripe->getColor(), CANDY_COLOR_BLUE);
    ASSERT_EQ(effectsAt(0, 0).size(), 1u);
    RIdezLayer* efx = effectsAt(0, 0)[0];
    EXPECT_TRUE(showsScene(efx, GameCandyHat::kDeadEfxFile));
    // Emitters put out particles only as time passes, so a short step comes before the count.
    step(0.1f);
    for (const char* name : {"node1", "node2", "node3"}) {
        fenmo2d::ParticleSystemQuad* particles = efx->getParticle(name);
        ASSERT_NE(particles, nullptr) << name;
        EXPECT_GT(particles->getParticleCount(), 0) << name;
    }
    EXPECT_EQ(running(efx), "impact");
    // Together with the tenth of a second already run, a step of the animation's full length goes
    // past its end. The length is read before the step, because the effect is gone after it.
    step(efx->iAnimTime("impact"));
    EXPECT_TRUE(effectsAt(0, 0).empty()) << "the effect removes itself";
}

TEST_F(GiftsHats, HatsDrawEveryWordOfTheirList)
{
    enter("Ay1 Ny Ny Ny Ny Ny Ny Ny Ny", "hat Nr Ng Qp2\n");
    std::set<std::string> left;
    // If the three words are equally likely, 30 draws miss one of them about once in 64,000 runs.
    for (int n = 0; n < 30; ++n) {
        // Takes the place of whatever the previous round left in the cell. The hat is yellow and
        // the expected colours are those of the words, so a piece that took over the hat's colour
        // would show up in the set.
        board->createCandy(cell(0, 0), CANDY_TYPE_HAT, CANDY_COLOR_YELLOW, 1);
        hit(0, 0);
        GameCandy* piece = at(0, 0);
        ASSERT_NE(piece, nullptr);
        left.insert(std::to_string(piece->getType()) + "/" + std::to_string(piece->getColor()) + "/" +
                    std::to_string(piece->getData()));
    }
    EXPECT_EQ(left, (std::set<std::string>{"1/1/1", "1/4/1", "33/5/2"}));
}

TEST_F(GiftsHats, WithoutAHatListOrWithAnEmptyWordTheCellStaysEmpty)
{
    enter("A1 Ay1 Ny Ny Ny Ny Ny Ny Ny");
    hit(0, 0);
    EXPECT_EQ(at(0, 0), nullptr);
    EXPECT_TRUE(contains("no hat list"));

    // A word of kind 0 is an empty cell.
    s_level_data level = CtlLevelData::getInstance()->getLevel();
    // The hats at x = 0 and 1 were made before this change; only the hat created below sees the
    // new list.
    level.hats = {0u};
    CtlLevelData::getInstance()->setLevel(level);
    board->createCandy(cell(2, 0), CANDY_TYPE_HAT, CANDY_COLOR_NONE, 1);
    hit(2, 0);
    EXPECT_EQ(at(2, 0), nullptr);
    EXPECT_TRUE(contains("kind 0 is an empty cell"));
    // This hat dies after the level got a list, yet it still reports that it has none.
    hit(1, 0);
    EXPECT_EQ(at(1, 0), nullptr);
    EXPECT_EQ(count("no hat list"), 2) << "each hat took its list when it was made";
}

} // namespace

namespace {

TEST_F(GiftsHats, TheGiftCounterSeesPlacedGiftsAndEveryGiftThatLeaves)
{
    enter("Qr2 Qr1 Qb2 Ay1 Ny Ny Ny Ny Ny", "goal gift 6\nsetting gift min 1 max 3 interval 2\nhat Qg1\n");
    CtlCandyNumGift* counter = CtlCandyNumGift::getInstance();
    // Qr2, Qr1 and Qb2 make three; the hat is not counted, although a gift is in its list.
    EXPECT_EQ(counter->getCurrent(), 3);
    EXPECT_EQ(counter->getAvailable(), 3);
    // The rows build on one another: the first two hit the same gift, and each expected count
    // starts from the one before.
    struct Step
    {
        const char* what;
        int x;
        bool canChange;
        int current;
    } steps[] = {
        {"peeled: the same gift", 0, true, 3},
        {"its last layer", 0, true, 2},
        {"merged on its last layer", 1, false, 1},
        // Merged with a layer left, it vanishes into the tapped gift: it leaves
        // the count too, or the count would stay up for good.
        {"merged with a layer left", 2, false, 0},
        {"a hat leaves a gift: a new piece", 3, true, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // The hat at x = 3 is no gift, so the flag of that row goes unused.
        if (auto* gift = as<GameCandyGift>(s.x, 0)) gift->setCanChange(s.canChange);
        hit(s.x, 0);
        EXPECT_EQ(counter->getCurrent(), s.current);
    }
    board->createCandyWithFake(cell(5, 0), CANDY_TYPE_GIFT, CANDY_COLOR_RED, 2, CANDY_FAKE_DISPLAY);
    EXPECT_EQ(counter->getCurrent(), 1) << "a display copy is no board piece";
}

} // namespace

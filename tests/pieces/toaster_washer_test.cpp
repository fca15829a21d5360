// The toaster, the washer and the soap: toasts without losing the toaster,
// the washer's one paper per hit onto a random washable cell (never a fixed
// piece's cell, a cell with paper or a cell the level does not use), the
// soap's paper over its cell and neighbours, and a wash type the game does not know.
#include <set>

#include "2d/Sprite.h"
#include "CtlCandyNum.h"
#include "GameCandyToaster.h"
#include "GameCandyWasher.h"
#include "obstacles_fixture.h"

namespace {

using board_test::filled;
using board_test::Grid;
using fenmo2d::Vec2;
using obstacles_test::ObstacleTest;

class ToasterWasher : public ObstacleTest
{
  protected:
    int paper(int x, int y) const { return board->getTile(cell(x, y))->getPaperNum(); }
};

TEST_F(ToasterWasher, EveryHitMakesAToastAndTheToasterStays)
{
    Grid pieces = filled("Ny");
    pieces[4] = "Ny Ny Ny Ny Tb T Ny Ny Ny";
    setLevel(filled("o"), pieces);
    ASSERT_NE(enterBoard(), nullptr);
    auto* toaster = as<GameCandyToaster>(4, 4);
    ASSERT_NE(toaster, nullptr);
    EXPECT_EQ(toaster->getColor(), CANDY_COLOR_BLUE);
    EXPECT_TRUE(toaster->isFixed());
    EXPECT_FALSE(toaster->canDrop());
    EXPECT_TRUE(showsScene(toaster->getSceneNode(), "Candy_Init_28_3.scenova"));
    EXPECT_TRUE(showsScene(as<GameCandyToaster>(5, 4)->getSceneNode(), "Candy_Init_28_0.scenova"));
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(toaster->getBeatScore(), 100);
        EXPECT_EQ(toaster->getRealNum(), 1) << "each toast counts one";
        hit(4, 4);
        EXPECT_EQ(at(4, 4), toaster);
        EXPECT_FALSE(toaster->isCandyDead());
        EXPECT_TRUE(toaster->isVisible());
        EXPECT_EQ(running(toaster->getSceneNode()), "efx");
        EXPECT_TRUE(effectsAt(4, 4).empty());
    }
}

TEST_F(ToasterWasher, TheWasherThrowsOnePaperPerHitOntoAWashableCell)
{
    // Paper everywhere but row 0: a toaster, an empty cell, a candy, a maker,
    // the washer, a cell the level does not use, and three cells the soap's
    // row below covers. Only the empty cell and the candy's can take paper.
    Grid tiles = filled("oP1");
    tiles[0] = "o o o o o . oP1 oP1 oP1";
    Grid pieces = filled("Ny");
    pieces[0] = "T . Nr M3 W1 . Ny Ny Ny";
    setLevel(tiles, pieces);
    ASSERT_NE(enterBoard(), nullptr);
    auto* washer = as<GameCandyWasher>(4, 0);
    ASSERT_NE(washer, nullptr);
    EXPECT_EQ(washer->getWashType(), GameCandyWasher::kWashTypeWasher);
    EXPECT_TRUE(washer->isFixed());
    EXPECT_FALSE(washer->canMove());
    EXPECT_FALSE(washer->canDrop());
    EXPECT_EQ(washer->getBeatScore(), 0);
    EXPECT_TRUE(showsScene(washer->getSceneNode(), "Candy_Init_35_0_1.scenova"));
    EXPECT_EQ(washer->getHitCounter(), GameCandyWasher::kWasherHits);

    const std::set<int> washable = {1, 2};
    std::set<int> washed;
    for (int n = 0; n < 2; ++n) {
        SCOPED_TRACE(n);
        hit(4, 0);
        EXPECT_EQ(running(washer->getSceneNode()), "efx");
        EXPECT_EQ(washer->getHitCounter(), GameCandyWasher::kWasherHits) << "back after the wash";
        ASSERT_EQ(flights().size(), 1u);
        fenmo2d::Sprite* flying = flights()[0];
        EXPECT_TRUE(showsFrame(flying, GameCandyWasher::kPaperPicture));
        EXPECT_EQ(flying->getPosition(), board->getGridPosition(cell(4, 0)));
        step(0.3f);
        EXPECT_EQ(paper(1, 0) + paper(2, 0), n) << "the paper lands when the jump ends";
        step(0.15f);
        EXPECT_TRUE(flights().empty());
        for (int x = 0; x < 5; ++x) // (5, 0) has no tile; the cells right of it have paper
            if (paper(x, 0) > 0) washed.insert(x);
        EXPECT_EQ(paper(1, 0) + paper(2, 0), n + 1);
    }
    EXPECT_EQ(washed, washable);
    EXPECT_EQ(paper(0, 0) + paper(3, 0) + paper(4, 0), 0) << "fixed pieces' cells take none";

    // Nothing washable is left: the washer plays its effect and throws nothing.
    hit(4, 0);
    EXPECT_EQ(running(washer->getSceneNode()), "efx");
    EXPECT_TRUE(flights().empty());
}

TEST_F(ToasterWasher, ASoapPapersItsCellAndWashableNeighboursWhenHit)
{
    // A soap in the corner: paper of 2 beside it, a toaster diagonally.
    // A soap in the middle: no cell to its left, a washer above it, a locked candy below right.
    Grid tiles = filled("o");
    tiles[0] = "o oP2 o o o o o o o";
    tiles[6] = "o o o . o o o o o";
    tiles[7] = "o o o o o oL o o o";
    Grid pieces = filled("Ny");
    pieces[0] = "W2 Ny Ny Ny Ny Ny Ny Ny Ny";
    pieces[1] = "Ny T Ny Ny Ny Ny Ny Ny Ny";
    pieces[5] = "Ny Ny Ny Ny W1 Ny Ny Ny Ny";
    pieces[6] = "Ny Ny Ny . W2 Ny Ny Ny Ny";
    setLevel(tiles, pieces);
    ASSERT_NE(enterBoard(), nullptr);
    auto* soap = as<GameCandyWasher>(0, 0);
    ASSERT_NE(soap, nullptr);
    EXPECT_EQ(soap->getWashType(), GameCandyWasher::kWashTypeSoap);
    EXPECT_TRUE(soap->canMove());
    EXPECT_TRUE(soap->canDrop());
    EXPECT_FALSE(soap->isFixed());
    EXPECT_TRUE(showsScene(soap->getSceneNode(), "Candy_Init_35_0_2.scenova"));

    hit(0, 0);
    EXPECT_TRUE(soap->isCandyDead());
    EXPECT_EQ(at(0, 0), nullptr);
    EXPECT_EQ(timesPlayed(GameCandyWasher::kSoapSound), 1);
    ASSERT_EQ(effectsAt(0, 0).size(), 1u);
    EXPECT_TRUE(showsScene(effectsAt(0, 0)[0], GameCandyWasher::kSoapDeadEfxFile));
    struct Cell
    {
        int x, y, paper;
    } corner[] = {{0, 0, 1}, {1, 0, 2}, {0, 1, 1}, {1, 1, 0}, {2, 0, 0}, {0, 2, 0}};
    for (const Cell& c : corner)
        EXPECT_EQ(paper(c.x, c.y), c.paper) << c.x << "," << c.y;
    EXPECT_EQ(soap->getWashList().size(), 2u) << "its neighbour and its own cell";

    hit(4, 6);
    Cell middle[] = {{4, 6, 1}, {5, 6, 1}, {4, 7, 1}, {3, 5, 1}, {3, 7, 1}, {5, 5, 1}, {5, 7, 1}, {4, 5, 0}};
    for (const Cell& c : middle)
        EXPECT_EQ(paper(c.x, c.y), c.paper) << c.x << "," << c.y;
    EXPECT_EQ(board->getTile(cell(3, 6)), nullptr);
    EXPECT_TRUE(board->getTile(cell(5, 7))->isLock()) << "the paper goes under the lock";
}

TEST_F(ToasterWasher, AnUnknownWashTypeIsFixedAndLogsWhenHit)
{
    Grid pieces = filled("Ny");
    pieces[2] = "Ny Ny W3 Ny Ny Ny Ny Ny Ny";
    setLevel(filled("o"), pieces);
    ASSERT_NE(enterBoard(), nullptr);
    auto* odd = as<GameCandyWasher>(2, 2);
    ASSERT_NE(odd, nullptr);
    EXPECT_TRUE(odd->isFixed());
    EXPECT_FALSE(odd->canDrop());
    hit(2, 2);
    EXPECT_TRUE(contains("[ERROR]: incorrect wash type"));
    EXPECT_EQ(at(2, 2), odd);
    EXPECT_EQ(paper(2, 2), 0);
}

} // namespace

namespace {

TEST_F(ToasterWasher, SoapsRegisterWithTheirCounterAndLeaveItWhenHit)
{
    Grid pieces = filled("Ny");
    pieces[0] = "W2 W2 W1 Ny Ny Ny Ny Ny Ny";
    setLevel(filled("o"), pieces, "setting soap min 0 max 2 interval 3\n");
    ASSERT_NE(enterBoard(), nullptr);
    CtlCandyNumSoap* soaps = CtlCandyNumSoap::getInstance();
    EXPECT_EQ(soaps->getCurrent(), 2) << "the washer is no soap";
    EXPECT_TRUE(soaps->isMaxCandyNum());
    hit(0, 0);
    EXPECT_EQ(soaps->getCurrent(), 1);
    EXPECT_FALSE(soaps->isMaxCandyNum());
    hit(2, 0);
    EXPECT_EQ(soaps->getCurrent(), 1);
    board->createCandyWithFake(cell(3, 0), CANDY_TYPE_WASHER, CANDY_COLOR_NONE, 2, CANDY_FAKE_DISPLAY);
    EXPECT_EQ(soaps->getCurrent(), 1);
}

} // namespace

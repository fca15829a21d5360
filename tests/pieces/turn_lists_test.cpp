// The lists of the per-turn controllers never keep a piece that is gone:
// neither one freed without dying (a display copy's board, a level's end)
// nor one taken off the board without a crush; pieces whose picture the game
// lacks still play.
#include "CtlCandyClock.h"
#include "CtlCandyDiamond.h"
#include "CtlCandyGinger.h"
#include "CtlCandyIceEat.h"
#include "CtlCandyPiggy.h"
#include "CtlCandyUfo.h"
#include "CtlSpawnRate.h"
#include "GameCandyClock.h"
#include "GameCandyFactory.h"
#include "GameCandyPiggy.h"
#include "GameCandyUfo.h"
#include "turn_fixture.h"

namespace {

using turn_test::grid;
using turn_test::TurnBoard;

class TurnLists : public TurnBoard
{
  protected:
    // The registered pieces of every controller, in one count.
    static size_t listed()
    {
        return CtlCandyGinger::getInstance()->getGingers().size() +
               CtlCandyIceEat::getInstance()->getIceEats().size() +
               CtlCandyPiggy::getInstance()->getPiggies().size() +
               CtlCandyUfo::getInstance()->getUfos().size() +
               CtlCandyDiamond::getInstance()->getDiamonds().size();
    }
};

// A new piece of each kind that registers, with the data that makes it register.
const struct
{
    CANDY_TYPE kind;
    int data;
} kRegistering[] = {{CANDY_TYPE_GINGER, 0},
                    {CANDY_TYPE_ICE_EAT, 0},
                    {CANDY_TYPE_PIGGY, 17},
                    {CANDY_TYPE_UFO, 2},
                    {CANDY_TYPE_DIAMOND, 021}};

TEST_F(TurnLists, APieceFreedWithoutDyingLeavesItsList)
{
    ASSERT_NE(play(grid({})), nullptr);
    for (const auto& k : kRegistering) {
        SCOPED_TRACE(k.kind);
        GameCandy* piece =
            GameCandyFactory::creatCandy(cell(3, 3), k.kind, CANDY_COLOR_RED, k.data, CANDY_FAKE_NONE);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(listed(), 1u);
        // Never placed: the pool holds its only reference.
        fenmo2d::AutoreleasePool::getInstance()->clear();
        EXPECT_EQ(listed(), 0u);
    }
}

TEST_F(TurnLists, APieceTakenOffWithoutACrushLeavesItsListAndTheColourCount)
{
    ASSERT_NE(
        play(grid({{0, 0, "G"}, {1, 0, "E"}, {2, 0, "P17"}, {3, 0, "U2"}, {4, 0, "Xr17"}, {5, 0, "Nb"}})),
        nullptr);
    EXPECT_EQ(listed(), 5u);
    EXPECT_EQ(CtlSpawnRate::getInstance()->getNorColorNum(CANDY_COLOR_BLUE), 1);
    for (int x = 0; x < 6; ++x) {
        GameCandy* piece = board->getCandy(cell(x, 0));
        ASSERT_NE(piece, nullptr) << x;
        board->removeCandyWithoutCrush(piece);
        EXPECT_EQ(board->getCandy(cell(x, 0)), nullptr);
    }
    EXPECT_EQ(listed(), 0u);
    EXPECT_EQ(CtlSpawnRate::getInstance()->getNorColorNum(CANDY_COLOR_BLUE), 0);
    EXPECT_TRUE(effects().empty());
    // The steps that follow walk empty lists.
    EXPECT_FALSE(CtlCandyGinger::getInstance()->startCandyGinger());
    EXPECT_FALSE(CtlCandyIceEat::getInstance()->startCandyIceEat());
    EXPECT_FALSE(CtlCandyPiggy::getInstance()->startCandyPiggy());
    CtlCandyUfo::getInstance()->startCandyUfo();
    EXPECT_FALSE(CtlCandyDiamond::getInstance()->startCandyDiamond());
}

TEST_F(TurnLists, TheNextLevelStartsWithEmptyLists)
{
    ASSERT_NE(play(grid({{0, 0, "G"}, {1, 0, "E"}, {2, 0, "P17"}, {3, 0, "U2"}, {4, 0, "Xr17"}})), nullptr);
    EXPECT_EQ(listed(), 5u);
    leaveBoard();
    EXPECT_EQ(listed(), 0u) << "the board's pieces went with it";
    ASSERT_NE(play(grid({{4, 4, "G"}})), nullptr);
    EXPECT_EQ(listed(), 1u);
}

} // namespace

namespace {

class TurnBadPieces : public TurnBoard
{
};

// Pieces of the kinds with turns whose picture the game does not have: each
// is logged once, adds no empty child, and goes through its turn step, a hit
// and (the clock) the continue's reset and a hint without harm.
TEST_F(TurnBadPieces, PiecesWithoutAPictureAreLoggedAndStillPlay)
{
    const struct
    {
        int x;
        const char* token;
        const char* file;
    } cases[] = {
        {0, "C", "Candy_Init_12_0.scenova"},      // a clock without colour
        {2, "Cc7", "Candy_Init_12_7.scenova"},    // a clock of no candy colour
        {4, "P5", "Candy_Init_29_0_5.scenova"},   // a piggy of layers no level uses
        {6, "P31", "Candy_Init_29_0_31.scenova"}, // fifteen layers, swapping
        {8, "U4", "Candy_Init_36_0_4.scenova"},   // a ufo of three extra shields
    };
    std::vector<turn_test::Placed> placed;
    for (const auto& c : cases)
        placed.push_back({c.x, 0, c.token});
    ASSERT_NE(play(grid(placed)), nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token);
        GameCandy* piece = board->getCandy(cell(c.x, 0));
        ASSERT_NE(piece, nullptr);
        for (fenmo2d::Node* child : piece->getChildren())
            EXPECT_NE(child, nullptr);
    }
    for (const auto& c : cases)
        EXPECT_EQ(count(std::string(c.file) + " could not be read"), 1) << c.file;
    EXPECT_EQ(at<GameCandyClock>(0, 0)->getData(), 30);
    EXPECT_EQ(at<GameCandyPiggy>(6, 0)->getLayerNum(), 15);

    CtlCandyClock::getInstance()->processClock();
    EXPECT_FALSE(CtlCandyPiggy::getInstance()->startCandyPiggy()) << "no partner on an empty board";
    CtlCandyUfo::getInstance()->startCandyUfo(0.f);
    EXPECT_EQ(at<GameCandyClock>(2, 0)->getData(), 29);
    at<GameCandyClock>(2, 0)->addCloNum(8 - 29);
    at<GameCandyClock>(2, 0)->tipAnim(0);
    at<GameCandyClock>(2, 0)->tipAnimStop();
    step(1.f);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.token);
        board->getCandy(cell(c.x, 0))->beat(false, false);
    }
    step(1.f);
    EXPECT_EQ(board->getCandy(cell(0, 0)), nullptr) << "one hit ends a clock";
    EXPECT_EQ(at<GameCandyPiggy>(4, 0)->getData(), 4) << "a layer less";
    EXPECT_EQ(at<GameCandyPiggy>(6, 0)->getData(), 30) << "a layer less, still swapping";
    EXPECT_EQ(at<GameCandyUfo>(8, 0)->getData(), 3);
}

} // namespace

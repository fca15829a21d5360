// The lists of the per-turn controllers never keep a piece that is gone:
// neither one freed without dying (a display copy's board, a level's end)
// nor one taken off the board without a crush.
#include "CtlCandyDiamond.h"
#include "CtlCandyGinger.h"
#include "CtlCandyIceEat.h"
#include "CtlCandyPiggy.h"
#include "CtlCandyUfo.h"
#include "CtlSpawnRate.h"
#include "GameCandyFactory.h"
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

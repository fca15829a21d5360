// The ice eater: one spread per turn onto a side neighbour that is a normal
// candy or a clock (and can drop), the eat animation by side, the goal's
// event, the turn off after a destruction (and back on at the next level),
// and the machine that survives every hit.
#include "2d/Sprite.h"
#include "2d/SpriteFrameCache.h"
#include "CtlCandyIceEat.h"
#include "CtlSpawnRate.h"
#include "GameCandyClock.h"
#include "GameCandyIceEat.h"
#include "base/Director.h"
#include "base/EventDispatcher.h"
#include "base/EventListenerCustom.h"
#include "turn_fixture.h"

namespace {

using turn_test::grid;
using turn_test::TurnBoard;

class IceEater : public TurnBoard
{
  protected:
    void SetUp() override
    {
        TurnBoard::SetUp();
        listener = fenmo2d::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            CtlCandyIceEat::kEventEatCandy, [this](fenmo2d::EventCustom*) { ++eaten; });
    }
    void TearDown() override
    {
        fenmo2d::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
        TurnBoard::TearDown();
    }
    CtlCandyIceEat* eaters() const { return CtlCandyIceEat::getInstance(); }
    // Eaters standing on the board.
    int eatersOnBoard() const
    {
        int n = 0;
        for (int i = 0; i < 90; ++i)
            n += dynamic_cast<GameCandyIceEat*>(board->getCandy(cell(i % 9, i / 9))) != nullptr;
        return n;
    }

    fenmo2d::EventListenerCustom* listener = nullptr;
    int eaten = 0;
};

TEST_F(IceEater, ItEatsItsOnlyEdibleNeighbourWithTheAnimationOfThatSide)
{
    // The eater's other neighbours: a special, a blocker, and a locked candy; the edible one moves round.
    struct Case
    {
        int x, y; // the edible neighbour
        const char* key;
    } cases[] = {{4, 3, "ICEEAT_UPEAT"},
                 {4, 5, "ICEEAT_DOWNEAT"},
                 {3, 4, "ICEEAT_LEFTEAT"},
                 {5, 4, "ICEEAT_RIGHTEAT"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        board_test::Grid tiles = board_test::filled("o");
        std::vector<turn_test::Placed> placed = {
            {4, 4, "E"}, {4, 3, "Hr"}, {4, 5, "K1"}, {3, 4, "Ny"}, {5, 4, "Ry"}};
        for (auto& p : placed)
            if (p.x == c.x && p.y == c.y) p.token = "Nb";
        // The yellow candy on the left is locked unless it is the edible one.
        if (!(c.x == 3 && c.y == 4)) tiles[4] = "o o o oL o o o o o";
        leaveBoard();
        ASSERT_NE(play(grid(placed), "", tiles), nullptr);
        const int blues = CtlSpawnRate::getInstance()->getNorColorNum(CANDY_COLOR_BLUE);
        eaten = 0;
        EXPECT_TRUE(eaters()->startCandyIceEat());
        auto* born = at<GameCandyIceEat>(c.x, c.y);
        ASSERT_NE(born, nullptr);
        EXPECT_EQ(born->getData(), 0);
        EXPECT_FALSE(born->isFixed());
        EXPECT_EQ(eaters()->getIceEats().size(), 2u);
        EXPECT_EQ(eaten, 1);
        EXPECT_EQ(CtlSpawnRate::getInstance()->getNorColorNum(CANDY_COLOR_BLUE), blues - 1);
        EXPECT_TRUE(effects().empty()) << "eaten without a crush";
        // The eaten candy shows below the new eater while the side's timeline plays.
        ASSERT_NE(born->getEatenSprite(), nullptr);
        EXPECT_TRUE(born->getEatenSprite()->isFrameDisplayed(
            fenmo2d::SpriteFrameCache::getInstance()->getSpriteFrameByName("candy_1_3_1.png")));
        EXPECT_LT(born->getEatenSprite()->getLocalZOrder(), born->getIceEat()->getLocalZOrder());
        EXPECT_TRUE(born->getIceEat()->isScheduled(c.key));
        step(born->getIceEat()->iAnimTime("upEat") + 0.05f);
        EXPECT_EQ(born->getEatenSprite(), nullptr);
        // Everything else stayed.
        for (const auto& p : placed)
            if (!(p.x == c.x && p.y == c.y) && !(p.x == 4 && p.y == 4)) {
                EXPECT_EQ(dynamic_cast<GameCandyIceEat*>(board->getCandy(cell(p.x, p.y))), nullptr)
                    << p.token;
            }
    }
}

TEST_F(IceEater, AnEaterThatCannotEatIsPassedOverForAnotherAndOneSpreadIsAll)
{
    // A boxed-in eater in the corner and a free one among candies.
    ASSERT_NE(play(grid({{0, 0, "E"}, {1, 0, "K1"}, {0, 1, "Bg"}, {6, 6, "E"}}, "Nr")), nullptr);
    // The board is full of candies except around the corner eater.
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(eaters()->startCandyIceEat());
        EXPECT_EQ(board->getCandy(cell(1, 0))->getType(), CANDY_TYPE_COCO);
        EXPECT_EQ(board->getCandy(cell(0, 1))->getType(), CANDY_TYPE_BOMB);
    }
    EXPECT_EQ(eatersOnBoard(), 42);
    EXPECT_EQ(eaten, 40);
    // Boxed in with nothing left to eat: no spread at all.
    leaveBoard();
    ASSERT_NE(play(grid({{0, 0, "E"}, {1, 0, "K1"}, {0, 1, "Bg"}})), nullptr);
    EXPECT_FALSE(eaters()->startCandyIceEat());
    EXPECT_EQ(eaten, 40);
}

TEST_F(IceEater, ADestroyedEaterHoldsBackThatTurnsSpreadOnly)
{
    ASSERT_NE(play(grid({{2, 2, "E"}, {6, 6, "E"}}, "Ny")), nullptr);
    auto* gone = at<GameCandyIceEat>(2, 2);
    gone->beat(false, false);
    EXPECT_TRUE(gone->isCandyDead());
    EXPECT_EQ(timesPlayed(GameCandyIceEat::kDieSound), 1);
    EXPECT_EQ(effects().size(), 1u) << "its death effect";
    EXPECT_EQ(eaters()->getIceEats().size(), 1u);
    EXPECT_FALSE(eaters()->getNoneDestroyed());
    EXPECT_FALSE(eaters()->startCandyIceEat());
    EXPECT_EQ(eatersOnBoard(), 1);
    EXPECT_TRUE(eaters()->startCandyIceEat());
    EXPECT_EQ(eatersOnBoard(), 2);
    // Destroyed in the last turn of a level, an eater does not hold back the next level's first spread.
    at<GameCandyIceEat>(6, 6)->beat(false, false);
    leaveBoard();
    ASSERT_NE(play(grid({{4, 4, "E"}}, "Nb")), nullptr);
    EXPECT_TRUE(eaters()->getNoneDestroyed());
    EXPECT_TRUE(eaters()->startCandyIceEat());
}

TEST_F(IceEater, AClockIsEatenWithItsCount)
{
    ASSERT_NE(play(grid({{4, 4, "E"}, {4, 5, "Cg40"}})), nullptr);
    EXPECT_TRUE(eaters()->startCandyIceEat());
    auto* born = at<GameCandyIceEat>(4, 5);
    ASSERT_NE(born, nullptr);
    ASSERT_NE(born->getEatenSprite(), nullptr);
    EXPECT_TRUE(born->getEatenSprite()->isFrameDisplayed(
        fenmo2d::SpriteFrameCache::getInstance()->getSpriteFrameByName("candy_12_4.png")));
    EXPECT_TRUE(effects().empty()) << "no clock was crushed";
}

TEST_F(IceEater, AMachineSurvivesEveryHitAndHasOrdinaryOffspring)
{
    ASSERT_NE(play(grid({{3, 3, "E1"}, {3, 2, "Np"}})), nullptr);
    auto* machine = at<GameCandyIceEat>(3, 3);
    ASSERT_TRUE(machine->isMachine());
    EXPECT_TRUE(machine->isFixed());
    for (int i = 0; i < 5; ++i)
        machine->beat(false, false);
    EXPECT_FALSE(machine->isCandyDead());
    EXPECT_EQ(board->getCandy(cell(3, 3)), machine);
    EXPECT_TRUE(eaters()->getNoneDestroyed());
    EXPECT_EQ(timesPlayed(GameCandyIceEat::kDieSound), 0);
    EXPECT_TRUE(eaters()->startCandyIceEat());
    EXPECT_EQ(machine->getIceEat()->getAnimManager()->getRunningSequenceName(),
              std::string("iceEat_machineEat"));
    auto* child = at<GameCandyIceEat>(3, 2);
    ASSERT_NE(child, nullptr);
    EXPECT_FALSE(child->isMachine());
    EXPECT_FALSE(child->isFixed());
    child->beat(false, false);
    EXPECT_TRUE(child->isCandyDead());
}

TEST_F(IceEater, OnlyNewBoardPiecesRegister)
{
    ASSERT_NE(play(grid({})), nullptr);
    auto* shown =
        board->createCandyWithFake(cell(1, 1), CANDY_TYPE_ICE_EAT, CANDY_COLOR_NONE, 0, CANDY_FAKE_DISPLAY);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(eaters()->getIceEats().empty());
    board->createCandy(cell(2, 1), CANDY_TYPE_ICE_EAT, CANDY_COLOR_NONE, 0);
    EXPECT_EQ(eaters()->getIceEats().size(), 1u);
    // Freed without dying, an eater leaves the list all the same.
    board->removeCandyWithoutCrush(board->getCandy(cell(2, 1)));
    EXPECT_TRUE(eaters()->getIceEats().empty());
    EXPECT_TRUE(eaters()->getNoneDestroyed()) << "taken off the board, not destroyed";
}

} // namespace

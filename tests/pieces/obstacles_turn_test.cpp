// The obstacle pieces in real turns: which crushed neighbours hit a toaster,
// a washer, a soap and a hat; gifts merging into the tapped gift; falling
// collectables leaving from unlocked exit cells; and the spawner bringing
// them in by its minimum and interval through the refill.
#include "CtlCandyFilbert.h"
#include "CtlCandyMerge.h"
#include "CtlCandyNum.h"
#include "CtlGameLoop.h"
#include "CtlMoveLimit.h"
#include "GameCandyFilbert.h"
#include "GameCandyGift.h"
#include "GameCandyHat.h"
#include "GameCandyNormal.h"
#include "GameCandyToaster.h"
#include "GameCandyWasher.h"
#include "obstacles_fixture.h"

namespace {

using board_test::Grid;
using obstacles_test::ObstacleTest;

// Yellow and green in a checkerboard: no group of its own.
Grid checker()
{
    Grid rows;
    for (int y = 0; y < 10; ++y) {
        std::string row;
        for (int x = 0; x < 9; ++x)
            row += std::string(x ? " " : "") + ((x + y) % 2 ? "Ng" : "Ny");
        rows.push_back(row);
    }
    return rows;
}

class ObstacleTurns : public ObstacleTest
{
  protected:
    void enter(const Grid& tiles, const Grid& pieces, const std::string& more = "")
    {
        setLevel(tiles, pieces, more);
        ASSERT_NE(enterBoard(), nullptr);
        CtlMoveLimit::getInstance()->init();
    }

    // A tap turn on the cell; the crush of the tap is done when this returns.
    void tap(int x, int y)
    {
        tick();
        CtlGameLoop::getInstance()->startWithUserExchange(cell(x, y), cell(x, y));
    }

    // Frames until the turn has ended.
    void settle()
    {
        for (int i = 0; i < 600 && CtlGameLoop::getInstance()->isActive(); ++i)
            step(1.f / 60, 1.f / 60);
        ASSERT_FALSE(CtlGameLoop::getInstance()->isActive()) << "the turn did not end";
    }

    int collectables() const { return static_cast<int>(piecesOf(CANDY_TYPE_FILBERT).size()); }
};

TEST_F(ObstacleTurns, CrushedNeighboursHitToastersWashersAndHatsByColourAndNeverSoaps)
{
    Grid pieces = checker();
    pieces[5] = "Nr Nr A Nb Nb Ab Ng Ny Ng"; // red beside a colourless hat, blue beside a blue hat
    pieces[7] = "Nr Nr W1 Nb Nb W2 Nr Nr Ab";
    pieces[9] = "Nb Nb Tb Nr Nr Tb Nr Nr T";
    enter(board_test::filled("o"), pieces, "hat Nb\n");
    auto* blueToaster = keep(as<GameCandyToaster>(2, 9));
    auto* otherBlueToaster = keep(as<GameCandyToaster>(5, 9));
    auto* plainToaster = keep(as<GameCandyToaster>(8, 9));
    auto* washer = keep(as<GameCandyWasher>(2, 7));
    auto* soap = keep(as<GameCandyWasher>(5, 7));
    auto* blueHatBesideRed = keep(as<GameCandyHat>(8, 7));
    auto* plainHat = keep(as<GameCandyHat>(2, 5));
    auto* blueHat = keep(as<GameCandyHat>(5, 5));
    ASSERT_TRUE(blueToaster && otherBlueToaster && plainToaster && washer && soap && blueHatBesideRed &&
                plainHat && blueHat);

    // Rows are tapped from the top, so that what falls in stays above the later taps.
    struct Tap
    {
        int x, y;
        int specialPoints; // what the pass scored besides the normal candies
    } taps[] = {{0, 5, 100}, {3, 5, 100}, {0, 7, 0}, {3, 7, 0},
                {6, 7, 0},   {0, 9, 100}, {3, 9, 0}, {6, 9, 100}};
    for (const Tap& t : taps) {
        SCOPED_TRACE(std::to_string(t.x) + "," + std::to_string(t.y));
        tap(t.x, t.y);
        EXPECT_EQ(CtlCandyMerge::getInstance()->getSpecialPoints(), t.specialPoints);
        if (t.y == 5 && t.x == 0) {
            EXPECT_TRUE(plainHat->isCandyDead()) << "a colourless hat is hit by any colour";
            auto* left = as<GameCandyNormal>(2, 5);
            ASSERT_NE(left, nullptr);
            EXPECT_EQ(left->getColor(), CANDY_COLOR_BLUE) << "the hat list's piece";
        }
        if (t.y == 5 && t.x == 3) { EXPECT_TRUE(blueHat->isCandyDead()) << "a blue hat beside blue"; }
        if (t.y == 7 && t.x == 0) {
            EXPECT_EQ(running(washer->getSceneNode()), "efx") << "a washer is hit by any colour";
            EXPECT_EQ(flights().size(), 1u);
        }
        if (t.y == 7 && t.x == 3) { EXPECT_FALSE(soap->isCandyDead()) << "no crushed neighbour hits a soap"; }
        if (t.y == 7 && t.x == 6) { EXPECT_FALSE(blueHatBesideRed->isCandyDead()); }
        if (t.y == 9 && t.x == 0) { EXPECT_EQ(running(blueToaster->getSceneNode()), "efx"); }
        if (t.y == 9 && t.x == 6) { EXPECT_EQ(running(plainToaster->getSceneNode()), "efx"); }
        settle();
    }
    EXPECT_EQ(running(otherBlueToaster->getSceneNode()), "") << "a red group beside a blue toaster";
    for (GameCandyToaster* t : {blueToaster, otherBlueToaster, plainToaster})
        EXPECT_FALSE(t->isCandyDead());
}

TEST_F(ObstacleTurns, GiftsOfATappedGiftMergeIntoIt)
{
    Grid pieces = checker();
    pieces[9] = "Qr2 Qr2 Ng Qr2 Qr3 Ng Qr2 Nr Qr3";
    enter(board_test::filled("o"), pieces, "goal gift 6\nsetting gift min 1 max 6 interval 2\n");
    CtlCandyNumGift* gifts = CtlCandyNumGift::getInstance();
    EXPECT_EQ(gifts->getCurrent(), 6);

    // Two red gifts of two layers: the other one flies in and vanishes, the
    // tapped one comes back with one layer and no colour.
    auto* other = keep(as<GameCandyGift>(1, 9));
    tap(0, 9);
    EXPECT_TRUE(other->isCandyDead());
    EXPECT_FALSE(other->getCanChange());
    EXPECT_EQ(other->getRealNum(), 0) << "the merged gift counts for no goal";
    auto* tapped = as<GameCandyGift>(0, 9);
    ASSERT_NE(tapped, nullptr);
    EXPECT_EQ(tapped->getData(), 1);
    EXPECT_EQ(tapped->getColor(), CANDY_COLOR_NONE);
    EXPECT_EQ(CtlMoveLimit::getInstance()->getUseMoveLimit(), 1);
    settle();
    EXPECT_EQ(gifts->getCurrent(), 5) << "the merged gift left the board";

    // A gift of two layers does not take a red gift of three into its group.
    GameCandy* three = keep(at(4, 9));
    tap(3, 9);
    EXPECT_FALSE(at(3, 9)->isCandyDead());
    EXPECT_FALSE(three->isCandyDead());
    EXPECT_EQ(CtlMoveLimit::getInstance()->getUseMoveLimit(), 1) << "nothing was crushed";
    settle();

    // A red candy takes both, whatever their layers: they merge into it.
    GameCandy* left = keep(at(6, 9));
    GameCandy* right = keep(at(8, 9));
    tap(7, 9);
    EXPECT_TRUE(left->isCandyDead());
    EXPECT_TRUE(right->isCandyDead());
    EXPECT_EQ(dynamic_cast<GameCandyGift*>(at(6, 9)), nullptr);
    EXPECT_EQ(dynamic_cast<GameCandyGift*>(at(8, 9)), nullptr);
    settle();
    EXPECT_EQ(gifts->getCurrent(), 3);
}

TEST_F(ObstacleTurns, CollectablesLeaveFromUnlockedExitCells)
{
    Grid tiles = board_test::filled("o");
    tiles[9] = "o o oX o o o oXL o o";
    Grid pieces = checker();
    pieces[0] = "Nr Nr Ng Ny Ng Ny Ng Ny Ng";
    pieces[1] = "Nb Nb Ny Ng Ny Ng Ny Ng Ny";
    pieces[9] = "Ny Ng F1 Ng F1 Ng F1 Ng Ny";
    enter(tiles, pieces, "goal drop_1 3\nsetting collectable min 1 max 3 interval 2\n");
    CtlCandyFilbert* spawner = CtlCandyFilbert::getInstance();
    EXPECT_EQ(spawner->getOnBoard(), 3);
    GameCandy* onExit = keep(at(2, 9));
    GameCandy* onLockedExit = keep(at(6, 9));
    GameCandy* notOnExit = keep(at(4, 9));

    tap(0, 0);
    EXPECT_FALSE(onExit->isCandyDead()) << "a tap's own pass collects nothing";
    settle();
    EXPECT_TRUE(onExit->isCandyDead());
    EXPECT_FALSE(onLockedExit->isCandyDead());
    EXPECT_FALSE(notOnExit->isCandyDead());
    EXPECT_EQ(spawner->getOnBoard(), 2);
    EXPECT_EQ(spawner->getTurns(), 1);

    // Once the lock is gone, the next pass after a drop collects it.
    board->getTile(cell(6, 9))->beat(false, false);
    EXPECT_FALSE(board->getTile(cell(6, 9))->isLock());
    tap(0, 1);
    settle();
    EXPECT_TRUE(onLockedExit->isCandyDead());
    EXPECT_FALSE(notOnExit->isCandyDead());
    EXPECT_EQ(spawner->getOnBoard(), 1);
}

TEST_F(ObstacleTurns, TheRefillBringsCollectablesByMinimumAndInterval)
{
    // A drop level: the board fills from the spawn row; the only rule can
    // bring collectables but never draws one by weight.
    Grid tiles = board_test::filled("o");
    tiles[0] = "oS oS oS oS oS oS oS oS oS";
    std::string more =
        "drop\ngoal drop_1 2\nsetting collectable min 1 max 2 interval 3\nrule 1\n  Nr 100\n  Nb 100\n"
        "  Ny 100\n  F1 0\n";
    for (int x = 0; x < 9; ++x)
        more += "spawn 0," + std::to_string(x) + " rule 1 weight 100\n";
    enter(tiles, board_test::filled("?1"), more);
    CtlGameLoop::getInstance()->startWithDropFirst();
    settle();
    EXPECT_EQ(collectables(), 1) << "below the minimum, the first spawn brings one";
    CtlCandyFilbert* spawner = CtlCandyFilbert::getInstance();
    for (int move = 1; move <= 4; ++move) {
        SCOPED_TRACE(move);
        std::optional<fenmo2d::Vec2> group;
        for (int y = 9; y >= 0 && !group; --y)
            for (int x = 0; x + 1 < 9 && !group; ++x) {
                GameCandy* a = at(x, y);
                GameCandy* b = at(x + 1, y);
                if (a && b && a->getType() == CANDY_TYPE_NORMAL && b->getType() == CANDY_TYPE_NORMAL &&
                    a->getColor() == b->getColor())
                    group = cell(x, y);
            }
        ASSERT_TRUE(group.has_value());
        tap(static_cast<int>(group->x), static_cast<int>(group->y));
        settle();
        EXPECT_EQ(collectables(), move < 4 ? 1 : 2) << "the second comes with the fourth move's refill";
    }
    EXPECT_TRUE(spawner->getPending().empty());
    EXPECT_TRUE(spawner->isMaxFilbertNum());
}

} // namespace

// The piece base: the crush entry on plain, locked and paper tiles and on
// cells without a tile, the two deaths and their delayed removal, dead pieces
// left alone, the z-order rule with its hint layer, picture names, the drop
// flags and the fall test.
#include "2d/Sprite.h"
#include "BoardTestEnv.h"
#include "CtlGrid.h"
#include "GameCandy.h"
#include "GameCandyNormal.h"
#include "GameTile.h"

namespace {

using board_test::BoardTest;
using board_test::filled;
using board_test::Grid;
using fenmo2d::Vec2;

class CandyBase : public BoardTest
{
  protected:
    // Row 0: plain, locked, paper of two, locked paper of one, then a blocker on
    // paper of two; a hole at (5, 0); the rest plain. Every cell holds a red candy
    // except the blocker and the hole.
    void SetUp() override
    {
        BoardTest::SetUp();
        Grid tiles = filled("o");
        tiles[0] = "o oL oP2 oLP1 oP2 . o o o";
        Grid pieces = filled("Nr");
        pieces[0] = "Nr Nr Nr Nr K1 Nr Nr Nr Nr";
        setLevel(tiles, pieces);
        ASSERT_NE(enterBoard(), nullptr);
    }

    GameCandy* at(int x, int y) const { return board->getCandy(cell(x, y)); }
};

TEST_F(CandyBase, BeatScoresThenLetsTheTileAndTheKindReact)
{
    struct Case
    {
        int x;
        int scoreBefore;
        bool locked;   // the tile's lock after the beat
        int paperLeft; // the tile's paper after the beat
    } cases[] = {
        {0, 50, false, 0},  // plain tile: the candy dies
        {1, 0, false, 0},   // locked: the lock goes and the candy still dies, scored 0
        {2, 150, false, 1}, // paper: 50 + 100, and the candy's death takes one layer
        {3, 0, false, 0},   // locked paper: the lock goes, then the candy's death takes the paper
        {4, 100, false, 2}, // a blocker does not touch the paper under it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        GameCandy* piece = at(c.x, 0);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->getBeatScore(), c.scoreBefore);
        piece->beat(false, false);
        EXPECT_TRUE(piece->isCandyDead());
        EXPECT_EQ(at(c.x, 0), nullptr) << "the slot is freed at once";
        GameTile* tile = board->getTile(cell(c.x, 0));
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->isLock(), c.locked);
        EXPECT_EQ(tile->getPaperNum(), c.paperLeft);
        EXPECT_EQ(piece->getBeatScore(), 0) << "dead pieces score nothing";
    }
}

TEST_F(CandyBase, APieceOnACellWithoutATileIsScoredButUntouched)
{
    GameCandy* piece = board->createCandy(cell(5, 0), CANDY_TYPE_NORMAL, CANDY_COLOR_BLUE, 1);
    ASSERT_NE(piece, nullptr);
    ASSERT_EQ(board->getTile(cell(5, 0)), nullptr);
    EXPECT_EQ(piece->getBeatScore(), 50);
    piece->beat(true, false);
    EXPECT_FALSE(piece->isCandyDead());
    EXPECT_EQ(at(5, 0), piece);
}

TEST_F(CandyBase, DeadHidesAtOnceAndLeavesTheTreeAQuarterSecondLater)
{
    GameCandy* piece = at(6, 4);
    piece->retain();
    piece->dead();
    EXPECT_FALSE(piece->isVisible());
    EXPECT_EQ(at(6, 4), nullptr);
    step(0.2f);
    EXPECT_NE(piece->getParent(), nullptr);
    step(0.1f);
    EXPECT_EQ(piece->getParent(), nullptr);
    piece->release();
}

TEST_F(CandyBase, DeadWithoutEfxShrinksAwayVisibly)
{
    GameCandy* piece = at(6, 5);
    piece->retain();
    piece->deadWithoutEfx();
    EXPECT_TRUE(piece->isVisible());
    EXPECT_EQ(at(6, 5), nullptr);
    step(0.125f);
    EXPECT_GT(piece->getScale(), 0.3f);
    EXPECT_LT(piece->getScale(), 0.7f);
    EXPECT_NE(piece->getParent(), nullptr);
    step(0.15f);
    EXPECT_EQ(piece->getParent(), nullptr);
    piece->release();
}

TEST_F(CandyBase, ADeadPieceIsNotBeatenKilledOrMovedAgain)
{
    GameCandy* piece = at(7, 2);
    piece->retain();
    piece->dead();
    // Another piece takes the freed cell: the dead one must not clear it.
    GameCandy* next = board->createCandy(cell(7, 2), CANDY_TYPE_NORMAL, CANDY_COLOR_GREEN, 1);
    piece->dead();
    piece->deadWithoutEfx();
    piece->beat(false, false);
    piece->updateLogicPos(cell(0, 9));
    EXPECT_EQ(at(7, 2), next);
    EXPECT_EQ(piece->getLogicPos(), cell(7, 2));
    EXPECT_FALSE(piece->canDrop());
    EXPECT_FALSE(piece->findDropPos());
    step(0.3f);
    EXPECT_EQ(piece->getParent(), nullptr);
    piece->release();
}

TEST_F(CandyBase, ZOrdersByRowForPiecesSpecialsAndTheHintLayer)
{
    struct Case
    {
        int row;
        int plain, special, hint;
    } cases[] = {{0, 33, 41, 37}, {9, 6, 14, 10}, {4, 21, 29, 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        GameCandy* plain = board->createCandy(cell(8, c.row), CANDY_TYPE_NORMAL, CANDY_COLOR_RED, 1);
        GameCandy* special = board->createCandy(cell(7, c.row), CANDY_TYPE_BOMB, CANDY_COLOR_RED, 0);
        ASSERT_TRUE(plain && special);
        EXPECT_EQ(plain->getLocalZOrder(), c.plain);
        EXPECT_EQ(special->getLocalZOrder(), c.special);
        special->addConnectLayer();
        ASSERT_NE(special->getConnectLayer(), nullptr);
        EXPECT_EQ(special->getConnectLayer()->getLocalZOrder(), c.hint);
        EXPECT_EQ(special->getConnectLayer()->getParent(), board->getLyCandy()) << "a sibling of the piece";
        EXPECT_EQ(special->getConnectLayer()->getPosition(), board->getGridPosition(cell(7, c.row)));
    }
    // updateLogicPos moves the registration's row, drops the hint layer and keeps the slots alone.
    GameCandy* special = at(7, 4);
    special->updateLogicPos(cell(7, 0));
    EXPECT_EQ(special->getLocalZOrder(), 41);
    EXPECT_EQ(special->getConnectLayer(), nullptr);
    EXPECT_EQ(at(7, 4), special);
}

TEST_F(CandyBase, TheHintLayerIsRefusedToDeadAndWaitingPiecesAndGoesWithDeath)
{
    GameCandy* waiting = at(1, 6);
    waiting->setWaitForDead();
    EXPECT_TRUE(waiting->isWaitForDead());
    waiting->addConnectLayer();
    EXPECT_EQ(waiting->getConnectLayer(), nullptr);

    GameCandy* piece = at(2, 6);
    piece->addConnectLayer();
    fenmo2d::Node* layer = piece->getConnectLayer();
    ASSERT_NE(layer, nullptr);
    piece->addConnectLayer();
    EXPECT_EQ(piece->getConnectLayer(), layer) << "one layer at a time";
    layer->retain();
    piece->dead();
    EXPECT_EQ(piece->getConnectLayer(), nullptr);
    EXPECT_EQ(layer->getParent(), nullptr);
    layer->release();
    piece->addConnectLayer();
    EXPECT_EQ(piece->getConnectLayer(), nullptr);
}

TEST_F(CandyBase, PictureNamesWriteThePiecesOwnData)
{
    GameCandy* candy = at(0, 5);
    candy->changeData(4);
    EXPECT_EQ(candy->getPicName(CANDY_TYPE_NORMAL, CANDY_COLOR_BLUE, 1), "candy_1_3_4.png");
    EXPECT_EQ(candy->getPicName(CANDY_TYPE_RAINBOW, CANDY_COLOR_GREEN, 0), "candy_6_4.png");
    EXPECT_EQ(candy->getPicName(static_cast<CANDY_TYPE>(31), CANDY_COLOR_ORANGE, 7), "candy_31_6_4.png");
}

TEST_F(CandyBase, FlyDisableHoldsOnlyForNormalClockAndColourChanger)
{
    struct Case
    {
        CANDY_TYPE type;
        bool held;
    } cases[] = {{CANDY_TYPE_NORMAL, true},   {CANDY_TYPE_CLOCK, true}, {CANDY_TYPE_DIAMOND, true},
                 {CANDY_TYPE_HOR, false},     {CANDY_TYPE_COCO, false}, {CANDY_TYPE_GENERIC_4, false},
                 {CANDY_TYPE_DOUGHNUT, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        GameCandy* piece = board->createCandy(cell(4, 8), c.type, CANDY_COLOR_RED, 1);
        ASSERT_NE(piece, nullptr);
        piece->setFlyDisable(true);
        EXPECT_EQ(piece->getFlyDisable(), c.held);
    }
}

TEST_F(CandyBase, DropFlagsAreRefusedToLockedAndFixedPieces)
{
    GameCandy* locked = at(1, 0);
    ASSERT_TRUE(locked->isLock());
    GameCandy* fixed = board->createCandy(cell(8, 9), CANDY_TYPE_EGG_MAKER, CANDY_COLOR_NONE, 3);
    GameCandy* free = at(3, 3);
    for (GameCandy* piece : {locked, fixed, free}) {
        piece->setDropStatus(true);
        piece->setDropStep1Status(true);
    }
    EXPECT_FALSE(locked->getDropStatus());
    EXPECT_FALSE(locked->getDropStep1Status());
    EXPECT_FALSE(fixed->getDropStatus());
    EXPECT_TRUE(free->getDropStatus());
    EXPECT_TRUE(free->getDropStep1Status());
    free->setDropStatus(false);
    EXPECT_FALSE(free->getDropStatus());
    // setFixed changes nothing.
    free->setFixed(true);
    EXPECT_FALSE(free->isFixed());
    // A locked piece neither moves nor falls.
    EXPECT_FALSE(locked->canMove());
    EXPECT_FALSE(locked->canDrop());
}

TEST_F(CandyBase, AFallingPieceThatDiesGivesUpItsDropFlags)
{
    game::_inputForbiddenDisable = true;
    GameCandy* piece = at(2, 7);
    piece->setDropStatus(true);
    piece->setDropStep1Status(true);
    piece->dead();
    EXPECT_FALSE(piece->getDropStatus());
    EXPECT_FALSE(piece->getDropStep1Status());
    EXPECT_TRUE(contains("candy is dropping removeCandyAnimCounter"));
}

TEST_F(CandyBase, FindDropPosLooksBelowFirst)
{
    board->setCandy(cell(2, 5), nullptr);
    EXPECT_TRUE(at(2, 4)->findDropPos()) << "a free cell below";
    EXPECT_FALSE(at(3, 4)->findDropPos()) << "a piece below";
    EXPECT_FALSE(at(1, 0)->findDropPos()) << "locked";
    EXPECT_FALSE(at(4, 0)->findDropPos()) << "a blocker never falls";
    EXPECT_FALSE(at(2, 9)->findDropPos()) << "the bottom row";
}

class CandyPortals : public BoardTest
{
};

// Row 4 is a gap; portals lead from row 3 to row 5 in columns 0, 2 and 3.
TEST_F(CandyPortals, FindDropPosGoesThroughAPortalWhoseExitIsFree)
{
    Grid tiles = filled("o");
    tiles[4] = ". . . . . . . . .";
    tiles[5] = "o o o oL o o o o o";
    Grid pieces = filled("Nb");
    pieces[4] = ". . . . . . . . .";
    pieces[5] = ". . Nb . Nb Nb Nb Nb Nb";
    setLevel(tiles, pieces, "portal 3,0 -> 5,0\nportal 3,2 -> 5,2 hidden\nportal 3,3 -> 5,3\n");
    ASSERT_NE(enterBoard(), nullptr);
    struct Case
    {
        int x;
        bool falls;
        const char* why;
    } cases[] = {{0, true, "portal to a free exit"},
                 {1, false, "a gap below and no portal"},
                 {2, false, "the exit holds a piece"},
                 {3, false, "the exit is locked"}};
    for (const Case& c : cases)
        EXPECT_EQ(board->getCandy(cell(c.x, 3))->findDropPos(), c.falls) << c.why;
}

} // namespace

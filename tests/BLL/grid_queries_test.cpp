// The grid's cell questions: tile attributes, obstacles inside and outside
// the used area, and portals matched on their cells in stored order.
#include "BoardTestEnv.h"
#include "CtlGrid.h"
#include "GameTile.h"

namespace {

using board_test::BoardTest;
using board_test::filled;
using board_test::Grid;
using fenmo2d::Vec2;

class GridQueries : public BoardTest
{
  protected:
    // Columns 1 to 7 of rows 0 to 8 are used, with gaps at (4, 0) and (4, 8) and a lock
    // beside an exit cell on row 3. (0, 9) exists but lies outside the used area: its word
    // is negative (bit 31), and the used area takes only words greater than zero.
    void SetUp() override
    {
        BoardTest::SetUp();
        Grid tiles;
        tiles.push_back(". oS oS oS . oS oS oS .");
        for (int y = 1; y < 8; ++y)
            tiles.push_back(y == 3 ? ". o oL o o oX o o ." : ". o o o o o o o .");
        tiles.push_back(". o o o . o o o .");
        tiles.push_back("0x80000001 . . . . . . . .");
        Grid pieces;
        pieces.push_back(". Nr Nr Nr . Nr Nr Nr .");
        for (int y = 1; y < 8; ++y)
            pieces.push_back(". Nr Nr Nr Nr Nr Nr Nr .");
        pieces.push_back(". Nr Nr . . . Nr Nr .");
        pieces.push_back(". . . . . . . . .");
        setLevel(tiles, pieces,
                 "portal 7,4 -> 1,4\nportal 7,4 -> 2,0 hidden\nportal 8,2 -> 0,4\nportal 8,1 -> 8,3\n");
        ASSERT_NE(enterBoard(), nullptr);
    }
    CtlGrid* grid = CtlGrid::getInstance();
};

TEST_F(GridQueries, AttributesTruncateTheCellAndAreFalseOffTheBoard)
{
    EXPECT_TRUE(grid->isContainAttr(cell(1, 0), TILE_ATTR_BORN));
    EXPECT_TRUE(grid->isContainAttr(Vec2(1.9f, 0.7f), TILE_ATTR_BORN));
    EXPECT_TRUE(grid->isContainAttr(cell(5, 3), TILE_ATTR_SPE_DROP_BOX | TILE_ATTR_LOCK));
    EXPECT_FALSE(grid->isContainAttr(cell(5, 3), TILE_ATTR_LOCK | TILE_ATTR_PAPER));
    EXPECT_FALSE(grid->isContainAttr(cell(4, 0), TILE_ATTR_EXIST));
    for (Vec2 off : {Vec2(-1, 0), Vec2(9, 0), Vec2(0, 10), Vec2(3, -1)})
        EXPECT_FALSE(grid->isContainAttr(off, ~0)) << off.x << "," << off.y;
}

TEST_F(GridQueries, ObstaclesAreCellsOutsideTheUsedAreaMissingLockedOrTaken)
{
    struct Case
    {
        Vec2 cell;
        bool withPiece, obstacle;
        const char* why;
    } cases[] = {
        {Vec2(0, 9), false, true, "exists, but outside the used columns"},
        {Vec2(8, 5), false, true, "outside the used columns"},
        {Vec2(4, 0), false, true, "a gap in the board"},
        {Vec2(2, 3), false, true, "locked"},
        {Vec2(3, 8), false, false, "free and empty"},
        {Vec2(3, 8), true, false, "empty, pieces counted"},
        {Vec2(2, 8), false, false, "a piece, pieces not counted"},
        {Vec2(2, 8), true, true, "a piece, pieces counted"},
        {Vec2(2.6f, 8.9f), true, true, "truncated to (2, 8)"},
        {Vec2(-1, 5), false, true, "off the board"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(grid->isObstacle(c.cell, c.withPiece), c.obstacle) << c.why;
}

TEST_F(GridQueries, PortalsAreMatchedOnTheirCellsInStoredOrder)
{
    const auto& portals = CtlLevelData::getInstance()->getPortals();
    ASSERT_EQ(portals.size(), 4u);
    EXPECT_EQ(grid->isPortalBegin(cell(4, 7)), &portals[0]) << "two portals share the entry: the first wins";
    EXPECT_EQ(grid->isPortalEnd(cell(0, 2)), &portals[1]) << "a hidden portal works alike";
    EXPECT_EQ(grid->isPortalBeginEnd(cell(4, 7), cell(0, 2)), &portals[1]);
    EXPECT_EQ(grid->isPortalBeginEnd(cell(4, 7), cell(4, 1)), &portals[0]);
    EXPECT_EQ(grid->isPortalBeginEnd(cell(4, 1), cell(4, 7)), nullptr) << "not backwards";
    EXPECT_EQ(grid->isPortalBegin(cell(4, 1)), nullptr);
    EXPECT_EQ(grid->isPortalEnd(cell(4, 7)), nullptr);
    // A drop portal needs a free exit: (4, 1) holds a piece, (3, 8) is free, (4, 0) is a gap.
    EXPECT_EQ(grid->isDropPortal(cell(4, 7)), nullptr);
    board->setCandy(cell(4, 1), nullptr);
    EXPECT_EQ(grid->isDropPortal(cell(4, 7)), &portals[0]);
    EXPECT_EQ(grid->isDropPortal(cell(2, 8)), nullptr) << "its exit (4, 0) is a gap";
    EXPECT_EQ(grid->isDropPortal(cell(1, 8)), &portals[3]);
}

} // namespace

// The board entering the scene: its layout for full and partial boards, what
// it publishes, the order of its steps as their results show it, the cell
// backgrounds, the cell and point queries, and leaving.
#include <set>
#include <sstream>

#include "2d/DrawNode.h"
#include "2d/Sprite.h"
#include "BoardTestEnv.h"
#include "CtlSpawnRate.h"
#include "GameCandy.h"
#include "GameCandyNormal.h"
#include "GameTile.h"

namespace {

using board_test::BoardTest;
using board_test::filled;
using board_test::Grid;
using fenmo2d::Vec2;

// A board whose existing cells are the columns lo..hi of the rows top..bottom.
Grid area(int lo, int hi, int top, int bottom, const std::string& inside, const std::string& outside = ".")
{
    Grid g;
    for (int y = 0; y < 10; ++y) {
        std::string row;
        for (int x = 0; x < 9; ++x) {
            const bool in = x >= lo && x <= hi && y >= top && y <= bottom;
            row += (x ? " " : "") + (in ? inside : outside);
        }
        g.push_back(row);
    }
    return g;
}

class BoardLayout : public BoardTest
{
};

TEST_F(BoardLayout, OffsetsAndScaleCentreTheUsedArea)
{
    struct Case
    {
        const char* name;
        int lo, hi, top, bottom;
        float offsetX, offsetY, scale;
    } cases[] = {
        {"whole board", 0, 8, 0, 9, 0.f, 0.f, 0.75555557f}, // 0.7136 is below the lower bound
        {"columns 2-6, rows 0-4", 2, 6, 0, 4, 0.f, -225.f, 0.8f},
        {"columns 0-6", 0, 6, 0, 9, 90.f, 0.f, 0.75555557f},
        {"columns 1-8, rows 2-9", 1, 8, 2, 9, -45.f, 90.f, 0.8f}, // 1.0625 / 1.3235294 is above the upper
                                                                  // bound
        {"one cell at (8, 9)", 8, 8, 9, 9, -360.f, 405.f, 0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setLevel(area(c.lo, c.hi, c.top, c.bottom, "o"), area(c.lo, c.hi, c.top, c.bottom, "Nr"));
        CtlTileMap* b = enterBoard();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->getMapMinX(), c.lo);
        EXPECT_EQ(b->getMapMaxX(), c.hi);
        EXPECT_EQ(b->getMapMinY(), c.top);
        EXPECT_EQ(b->getMapMaxY(), c.bottom);
        EXPECT_FLOAT_EQ(b->getOffsetX(), c.offsetX);
        EXPECT_FLOAT_EQ(b->getOffsetY(), c.offsetY);
        const float scale = c.scale;
        EXPECT_NEAR(game::_tileMapScale, scale, 1e-6f);
        for (fenmo2d::Node* layer : {b->getLyCandy(), b->getLyTouch(), b->getLyEdge(), b->getLyStaticObj()}) {
            EXPECT_NEAR(layer->getScale(), scale, 1e-6f);
            EXPECT_EQ(layer->getContentSize(), fenmo2d::Size(810.f, 900.f));
        }
        // The used area's centre lands on the layers' centre.
        const Vec2 first = b->getGridPosition(cell(c.lo, c.top));
        const Vec2 last = b->getGridPosition(cell(c.hi, c.bottom));
        EXPECT_FLOAT_EQ((first.x + last.x) / 2, 405.f);
        EXPECT_FLOAT_EQ((first.y + last.y) / 2, 450.f);
        EXPECT_EQ(b->getCandyRect(cell(c.lo, c.top)),
                  fenmo2d::Rect(first.x - 45.f, first.y - 45.f, 90.f, 90.f));
        b->removeFromParent();
        board = nullptr;
    }
}

TEST_F(BoardLayout, GridPositionsOfAWholeBoard)
{
    setLevel(filled("o"), filled("Nr"));
    ASSERT_NE(enterBoard(), nullptr);
    EXPECT_EQ(board->getGridPosition(cell(0, 0)), Vec2(45.f, 855.f));
    EXPECT_EQ(board->getGridPosition(cell(8, 9)), Vec2(765.f, 45.f));
    EXPECT_EQ(board->getGridPosition(cell(4, 5)), Vec2(405.f, 405.f));
}

TEST_F(BoardLayout, EnteringPublishesTheBoardAndBuildsInItsOrder)
{
    // A lock over a special shows its extra picture only if the pieces exist before the tiles;
    // a five-candy row shows the stripe hint only if the search runs after the pieces.
    Grid tiles = filled("o");
    tiles[0] = "oL oP1 o o o o o o o";
    Grid pieces = filled("Nb");
    pieces[0] = "B Ng Ng Nr Nr Nr Nr Nr Ng";
    setLevel(tiles, pieces);
    ASSERT_EQ(game::_ctlTileMap, nullptr);
    ASSERT_NE(enterBoard(), nullptr);
    EXPECT_EQ(game::_ctlTileMap, board);
    EXPECT_EQ(board->getState(), 1);
    EXPECT_NE(board->getTile(cell(0, 0))->getSpecialLockPicture(), nullptr);
    for (int x = 3; x <= 7; ++x)
        EXPECT_EQ(board->getCandy(cell(x, 0))->getData(), 2) << x;
    EXPECT_EQ(board->getCandy(cell(1, 0))->getData(), 1) << "a group of two stays plain";
    // The colour counts were reset before the pieces came: they count exactly the board.
    EXPECT_EQ(CtlSpawnRate::getInstance()->getNorColorNum(CANDY_COLOR_RED), 5);
    EXPECT_EQ(CtlSpawnRate::getInstance()->getNorColorNum(CANDY_COLOR_BLUE), 81);
    // Top flags come before the frame: the row-0 paper shows its top look.
    EXPECT_TRUE(board->getTile(cell(1, 0))->getTileTop());
    EXPECT_FALSE(board->getTile(cell(1, 1))->getTileTop());
    ASSERT_NE(board->getEdgeFrame(), nullptr);

    // Leaving and entering again starts from empty layers with the same board.
    const size_t children = board->getLyCandy()->getChildrenCount();
    board->retain();
    board->removeFromParent();
    scene->addChild(board);
    board->release();
    step(0.f);
    EXPECT_EQ(board->getLyCandy()->getChildrenCount(), children);
}

TEST_F(BoardLayout, CellBackgroundsCoverCellsWithAStripAboveTopCells)
{
    // Words greater than zero get a background, whether or not bit 0 is set (0x00000008: a spawn
    // attribute alone); a top cell has row 0 or a word of 0 above it.
    Grid tiles = area(1, 3, 2, 4, "o");
    tiles[1] = ". . 0x00000008 . . . . . .";
    setLevel(tiles, area(1, 3, 2, 4, "Ng"));
    ASSERT_NE(enterBoard(), nullptr);
    auto* backgrounds = dynamic_cast<fenmo2d::DrawNode*>(board->getBackground());
    ASSERT_NE(backgrounds, nullptr);
    EXPECT_EQ(backgrounds->getParent(), board->getLyCandy());
    EXPECT_EQ(backgrounds->getLocalZOrder(), 1);
    EXPECT_EQ(backgrounds->getPosition(), Vec2::ZERO);
    EXPECT_FLOAT_EQ(backgrounds->getLineWidth(), 2.f);
    // Ten cells with backgrounds (two triangles each), of which three are top cells: (2, 1), (1, 2), (3, 2).
    EXPECT_EQ(backgrounds->getTriangles().size(), 2u * (10 + 3));
    const auto& t = backgrounds->getTriangles();
    for (const auto& tri : t) {
        EXPECT_EQ(tri.tl.colors.a, 110);
        EXPECT_EQ(tri.tl.colors.r, 0);
    }
    EXPECT_EQ(board->getMapMinY(), 1) << "the bounds take words greater than zero";
    EXPECT_EQ(board->getTile(cell(2, 1)), nullptr) << "a tile needs bit 0";
}

TEST_F(BoardLayout, CellQueriesAndPointsToCells)
{
    setLevel(area(2, 6, 0, 4, "o"), area(2, 6, 0, 4, "Ny", "."));
    ASSERT_NE(enterBoard(), nullptr);
    for (Vec2 off : {Vec2(-1, 4), Vec2(9, 0), Vec2(0, 10), Vec2(-0.5f, 0), Vec2(8.5f, 9.99f)}) {
        EXPECT_EQ(board->getCandy(off), nullptr) << off.x << "," << off.y;
        EXPECT_EQ(board->getTile(off), nullptr) << off.x << "," << off.y;
    }
    board->setCandy(cell(9, 0), board->getCandy(cell(2, 0)));
    EXPECT_TRUE(contains("setCandy off the board"));
    // A point inside a cell's square names the cell; one over an empty cell, or between boards, none.
    const Vec2 centre = board->getGridPosition(cell(3, 2));
    EXPECT_EQ(board->getCandyPos(centre + Vec2(44.f, -44.f)), cell(3, 2));
    EXPECT_EQ(board->getCandyPos(board->getGridPosition(cell(0, 0))), Vec2(-1.f, -1.f));
    board->setCandy(cell(4, 4), nullptr);
    EXPECT_EQ(board->getCandyPos(board->getGridPosition(cell(4, 4))), Vec2(-1.f, -1.f));
    EXPECT_EQ(board->getTileNum(), 25);
}

TEST_F(BoardLayout, RandomFindPicksAmongUnlockedPiecesOfTheListedTypes)
{
    Grid tiles = area(0, 3, 0, 0, "o");
    tiles[0] = "o oL o o . . . . .";
    Grid pieces = area(0, 3, 0, 0, ".");
    pieces[0] = "Nr Nr D Nb . . . . .";
    setLevel(tiles, pieces);
    ASSERT_NE(enterBoard(), nullptr);
    std::set<GameCandy*> seen;
    for (int i = 0; i < 200; ++i)
        seen.insert(board->randomFindCandy({CANDY_TYPE_NORMAL}));
    EXPECT_EQ(seen, (std::set<GameCandy*>{board->getCandy(cell(0, 0)), board->getCandy(cell(3, 0))}));
    EXPECT_EQ(board->randomFindCandy({CANDY_TYPE_DOUGHNUT}), board->getCandy(cell(2, 0)));
    EXPECT_EQ(board->randomFindCandy({CANDY_TYPE_GIFT}), nullptr);
    EXPECT_EQ(board->randomFindCandy({}), nullptr);
}

TEST_F(BoardLayout, TheDropRoadIsTheLastExitCellAndPlacesTheSign)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, int>> exits; // (column, row)
        Vec2 expected;
    } cases[] = {{"none", {}, Vec2(-1.f, -1.f)},
                 {"rows 3 and 7", {{4, 3}, {1, 7}}, Vec2(1.f, 7.f)},
                 {"row 7, columns 2 and 5", {{2, 7}, {5, 7}}, Vec2(5.f, 7.f)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Grid tiles = filled("o");
        for (auto [x, y] : c.exits) {
            std::vector<std::string> cells;
            std::istringstream row(tiles[y]);
            for (std::string t; row >> t;)
                cells.push_back(t);
            cells[x] = "oX";
            tiles[y].clear();
            for (const auto& t : cells)
                tiles[y] += (tiles[y].empty() ? "" : " ") + t;
        }
        setLevel(tiles, filled("Nr"));
        CtlTileMap* b = enterBoard();
        ASSERT_NE(b, nullptr);
        b->initDropRoad();
        EXPECT_EQ(game::_dropPos, c.expected);
        // The sign stands on the drop row across the layer, scaled by the board vertically only.
        fenmo2d::Node* holder = fenmo2d::Node::create();
        holder->setPosition(Vec2(17.f, -23.f));
        scene->addChild(holder);
        fenmo2d::Sprite* sign = fenmo2d::Sprite::create();
        sign->setPositionX(222.f);
        holder->addChild(sign);
        b->placeDropRoadSign(sign);
        EXPECT_EQ(sign->isVisible(), c.expected.x >= 0.f);
        if (c.expected.x >= 0.f) {
            const Vec2 world = sign->getParent()->convertToWorldSpace(sign->getPosition());
            const Vec2 onBoard = b->getLyStaticObj()->convertToNodeSpace(world);
            EXPECT_NEAR(onBoard.y, b->getGridPosition(c.expected).y, 1e-3f);
            EXPECT_FLOAT_EQ(sign->getPositionX(), 222.f);
            EXPECT_FLOAT_EQ(sign->getScaleX(), 1.f);
            EXPECT_FLOAT_EQ(sign->getScaleY(), game::_tileMapScale);
        }
        holder->removeFromParent();
        b->removeFromParent();
        board = nullptr;
    }
}

} // namespace

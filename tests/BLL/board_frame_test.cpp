// The board frame: the frame picture cut into its 9 by 3 pieces, and the
// pieces the builder leaves at every cell corner, checked against the table
// of pieces by the four cells around a corner for fixed and random shapes.
#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "BoardTestEnv.h"
#include "Game9PalacesConstruct.h"
#include "Game9PalacesFactory.h"
#include "GamePalace.h"

namespace {

using board_test::BoardTest;
using fenmo2d::Rect;
using fenmo2d::Vec2;

using Shape = std::set<std::pair<int, int>>; // (column, row)

// The pieces a finished build leaves at a corner, by the cells around it being in the board:
// NW, NE, SW, SE. The bottom edge mirrors the top one: 7 under two cells, as 1 above them.
std::multiset<int> expectedAt(bool nw, bool ne, bool sw, bool se)
{
    // The four flags become one number with NW as 8, NE as 4, SW as 2 and SE as 1. A corner with
    // only its lower-right cell in the board gives 0b0001, so piece 0.
    const int key = nw << 3 | ne << 2 | sw << 1 | se;
    // All sixteen keys are listed, so at() finds an entry for every combination. Where two cells
    // touch only diagonally, two pieces share the corner: 0b0110 holds the 9 of 0b1110 and the 17
    // of 0b0111.
    static const std::map<int, std::multiset<int>> table = {
        {0b0000, {}},      {0b0001, {0}},  {0b0010, {2}}, {0b0011, {1}},      {0b0100, {6}},  {0b0101, {14}},
        {0b0110, {9, 17}}, {0b0111, {17}}, {0b1000, {8}}, {0b1001, {11, 15}}, {0b1010, {12}}, {0b1011, {15}},
        {0b1100, {7}},    {0b1101, {11}}, {0b1110, {9}}, {0b1111, {4}}};
    return table.at(key);
}

class BoardFrame : public BoardTest
{
  protected:
    Game9PalacesConstruct* build(const Shape& shape)
    {
        Game9PalacesConstruct* frame = Game9PalacesConstruct::create(CtlTileMap::kEdgePicture, false);
        // ASSERT_NE needs a void function, so a failure is only recorded here and callers must
        // check the returned pointer themselves.
        EXPECT_NE(frame, nullptr);
        if (!frame) return nullptr;
        // The shape is captured by value, so the queries don't depend on the caller's set, which
        // may be a temporary as in build({{3, 4}}).
        auto in = [shape](const Vec2& c) {
            return shape.count({static_cast<int>(c.x), static_cast<int>(c.y)}) != 0;
        };
        frame->setQuery(in);
        // Rows count downwards, so a top cell is one whose neighbour at y - 1 is outside the
        // shape. That makes every cell of row 0 a top cell.
        frame->setQueryIsTop([in](const Vec2& c) { return in(c) && !in(Vec2(c.x, c.y - 1)); });
        layer = fenmo2d::Node::create();
        scene->addChild(layer);
        // The 2 is the local z order that expectTable later expects on each piece.
        frame->setLayer(layer, 2);
        frame->build();
        return frame;
    }

    // Placed pieces by corner: (column, row) of the corner's lower-right cell.
    std::map<std::pair<int, int>, std::multiset<int>> byCorner() const
    {
        std::map<std::pair<int, int>, std::multiset<int>> corners;
        for (fenmo2d::Node* child : layer->getChildren()) {
            auto* piece = dynamic_cast<GamePalace*>(child);
            if (!piece) continue;
            // Without a board the grid position of cell (x, y) is ((x + 0.5) * 90, (9.5 - y) * 90).
            const int cx = static_cast<int>(std::lround(piece->getPositionX() / 90.f));
            // Node y grows upwards while rows grow downwards, hence the subtraction from 10. A
            // piece at (270, 540) belongs to corner (3, 4). Rounding absorbs offsets smaller than
            // half a cell.
            const int cy = static_cast<int>(std::lround(10.f - piece->getPositionY() / 90.f));
            int position = piece->getPalacePosition();
            corners[{cx, cy}].insert(position);
        }
        return corners;
    }

    void expectTable(const Shape& shape)
    {
        Game9PalacesConstruct* frame = build(shape);
        ASSERT_NE(frame, nullptr);
        auto placed = byCorner();
        auto in = [&](int x, int y) { return shape.count({x, y}) != 0; };
        // Nine by ten cells have ten by eleven corners, so both loops run one past the last cell.
        // Neighbours beyond the rim are not in the shape and count as outside.
        for (int cy = 0; cy <= 10; ++cy)
            for (int cx = 0; cx <= 9; ++cx) {
                const auto expected =
                    expectedAt(in(cx - 1, cy - 1), in(cx, cy - 1), in(cx - 1, cy), in(cx, cy));
                // operator[] adds an empty set for a corner without pieces, which then equals the
                // empty entry of 0b0000.
                EXPECT_EQ(placed[std::make_pair(cx, cy)], expected)
                    << "corner left of column " << cx << ", above row " << cy;
            }
        // Pieces 0, 1, 2, 15 and 17 always stand above a top cell: they show their top variants.
        for (fenmo2d::Node* child : layer->getChildren()) {
            auto* piece = dynamic_cast<GamePalace*>(child);
            const PALACES_POS p = piece->getPalacePosition();
            const bool top = p == 0 || p == 1 || p == 2 || p == 15 || p == 17;
            // The position number is the same for both variants, so only the texture rectangle
            // tells which one was chosen.
            EXPECT_EQ(piece->getTextureRect(), frame->getFactory()->pieceRect(p, top)) << p;
            EXPECT_EQ(piece->getLocalZOrder(), 2);
        }
        // Each call brings its own layer, so the old one leaves the scene before a loop builds its
        // next shape.
        layer->removeFromParent();
    }

    // Null until build sets it; byCorner and expectTable's later loop read the pieces from it.
    fenmo2d::Node* layer = nullptr;
};

TEST_F(BoardFrame, ThePictureIsCutIntoNineByThreePieces)
{
    Game9PalacesFactory* factory = Game9PalacesFactory::create(CtlTileMap::kEdgePicture);
    ASSERT_NE(factory, nullptr);
    const fenmo2d::Size size = factory->getPictureSize();
    const float w = size.width / 9, h = size.height / 3;
    EXPECT_FLOAT_EQ(w, 90.f);
    EXPECT_FLOAT_EQ(h, 90.f);
    // In these cases plain pieces 0 to 8 fill columns 0 to 2 row by row, and 9 to 17 columns 3 to
    // 5. Piece 13 is the fifth of its block, so column 4, row 1. Pieces 4 and 10 keep their plain
    // rectangle even when top is asked for.
    struct Case
    {
        int position;
        bool top;
        int column, row;
    } cases[] = {{0, false, 0, 0},  {4, false, 1, 1}, {8, false, 2, 2}, {9, false, 3, 0}, {13, false, 4, 1},
                 {17, false, 5, 2}, {0, true, 6, 0},  {1, true, 7, 0},  {2, true, 8, 0},  {15, true, 6, 1},
                 {17, true, 8, 1},  {4, true, 1, 1},  {10, true, 4, 0}, {16, false, 4, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(factory->pieceRect(static_cast<PALACES_POS>(c.position), c.top),
                  Rect(c.column * w, c.row * h, w, h))
            << c.position << (c.top ? " top" : "");
        GamePalace* piece = factory->getPalaces(static_cast<PALACES_POS>(c.position), c.top);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->getPalacePosition(), c.position);
    }
    // 18 is the first number past the last piece, 17, and yields null.
    EXPECT_EQ(factory->getPalaces(static_cast<PALACES_POS>(18), false), nullptr);
    // Every piece takes the next id of the process.
    GamePalace* a = factory->getPalaces(PALACES_POS_OUTER_CENTRE, false);
    GamePalace* b = factory->getPalaces(PALACES_POS_OUTER_CENTRE, false);
    // Only the difference is fixed, because pieces made earlier in the process have already used
    // up ids.
    EXPECT_EQ(b->id(), a->id() + 1);
    EXPECT_GE(a->id(), 1);
}

TEST_F(BoardFrame, ASingleTileGetsItsFourOuterCorners)
{
    Game9PalacesConstruct* frame = build({{3, 4}});
    ASSERT_NE(frame, nullptr);
    // Cells are numbered row by row, nine to a row, so column 3 of row 4 is 39.
    const int cellIndex = 4 * 9 + 3;
    const std::pair<Game9PalacesConstruct::Corner, int> corners[] = {
        {Game9PalacesConstruct::CORNER_TOP_LEFT, 0},
        {Game9PalacesConstruct::CORNER_TOP_RIGHT, 2},
        {Game9PalacesConstruct::CORNER_BOTTOM_LEFT, 6},
        {Game9PalacesConstruct::CORNER_BOTTOM_RIGHT, 8}};
    for (auto [corner, position] : corners) {
        GamePalace* piece = frame->piece(frame->cornerOf(cellIndex, corner));
        ASSERT_NE(piece, nullptr) << corner;
        EXPECT_EQ(piece->getPalacePosition(), position);
    }
    EXPECT_EQ(frame->piecesOf(cellIndex).size(), 4u);
    // Together with the four pieces of the cell, a total of four shows that nothing was placed
    // elsewhere.
    EXPECT_EQ(frame->pieceCount(), 4u);
}

TEST_F(BoardFrame, FixedShapesMatchTheCornerTable)
{
    // The two diagonal cells meet at corner (4, 5) with NE and SW set, which exercises the
    // two-piece entry 0b0110.
    Shape full, diagonal = {{4, 4}, {3, 5}}, ring, steps;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 10; ++y) {
            full.insert({x, y});
            // A five by five block without its middle cell; the hole brings all four inner
            // corners, 9, 11, 15 and 17.
            if (x >= 2 && x <= 6 && y >= 2 && y <= 6 && !(x == 4 && y == 4)) ring.insert({x, y});
            if (y >= 8 - x) steps.insert({x, y});
        }
    for (const Shape* s : {&full, &diagonal, &ring, &steps}) {
        // The sizes 90, 2, 24 and 54 all differ, so the number in a failure message identifies the
        // shape.
        SCOPED_TRACE(s->size());
        expectTable(*s);
    }
}

TEST_F(BoardFrame, RandomShapesMatchTheCornerTable)
{
    // The standard fixes the sequence of mt19937 for a seed, so a failing round can be repeated.
    // Every round draws from the same generator, so its shape also depends on the rounds before
    // it.
    std::mt19937 random(7);
    for (int round = 0; round < 40; ++round) {
        Shape shape;
        // The density is a percentage cycling through 30, 45, 60, 75 and 90; round 7 gives 30 + 2
        // * 15 = 60.
        const int density = 30 + round % 5 * 15;
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 10; ++y)
                if (static_cast<int>(random() % 100) < density) shape.insert({x, y});
        SCOPED_TRACE(round);
        expectTable(shape);
    }
}

TEST_F(BoardFrame, BuildingAgainAddsOnlyThePiecesOfTheInnerCornerRules)
{
    // An L of three cells has one inner corner (rules 10 to 13) and no other piece placed twice.
    const Shape shape = {{2, 2}, {2, 3}, {3, 3}};
    // At corner (3, 3) the cells NW, SW and SE are in and NE is out, so the key is 0b1011 and the
    // piece 15.
    Game9PalacesConstruct* frame = build(shape);
    ASSERT_NE(frame, nullptr);
    std::multiset<int> first;
    for (fenmo2d::Node* child : layer->getChildren())
        first.insert(dynamic_cast<GamePalace*>(child)->getPalacePosition());
    // The layer is not emptied in between, so the second count includes the pieces of the first
    // build.
    frame->build();
    std::multiset<int> second;
    for (fenmo2d::Node* child : layer->getChildren())
        second.insert(dynamic_cast<GamePalace*>(child)->getPalacePosition());
    std::multiset<int> added;
    // Multisets iterate in sorted order, as set_difference requires, and it subtracts by count:
    // one 15 before and two after leave one. The difference is one-sided, so a piece that vanished
    // would not show up.
    std::set_difference(second.begin(), second.end(), first.begin(), first.end(),
                        std::inserter(added, added.begin()));
    EXPECT_EQ(added, (std::multiset<int>{15})) << "the corner above (3, 3), left of (3, 2)";
}

} // namespace

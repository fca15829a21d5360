// The starting pieces: fixed pieces by their word, random cells drawn from
// their rule group, redealt until a tap exists (at most CtlTileMap::kMaxDeals
// deals), left empty on drop levels and when their group is missing; and the
// search for tappable groups the deal relies on.
#include "BoardTestEnv.h"
#include "CtlCandyIdel.h"
#include "CtlSpawnRate.h"
#include "GameCandy.h"
#include "GameCandyNormal.h"

namespace {

using board_test::BoardTest;
using board_test::filled;
using board_test::Grid;
using fenmo2d::Vec2;

Grid row0(const std::string& first, const std::string& rest = ". . . . . . . .")
{
    Grid g = filled(".");
    g[0] = first + " " + rest;
    return g;
}

class BoardFill : public BoardTest
{
  protected:
    int pieces() const
    {
        int n = 0;
        for (int i = 0; i < 90; ++i)
            n += board->getCandy(cell(i % 9, i / 9)) != nullptr;
        return n;
    }
};

TEST_F(BoardFill, FixedPiecesComeFromTheirWords)
{
    Grid tiles = filled("o");
    Grid words = filled(".");
    words[0] = "Nr Cb12 K3 Km2 t26:2 D 0x00000040 0x00000200 t40o5";
    setLevel(tiles, words);
    ASSERT_NE(enterBoard(), nullptr);
    struct Case
    {
        int x;
        CANDY_TYPE type;
        CANDY_COLOR colour;
        int data;
    } cases[] = {{0, CANDY_TYPE_NORMAL, CANDY_COLOR_RED, 1},
                 // A clock starts with a count of at least 30.
                 {1, CANDY_TYPE_CLOCK, CANDY_COLOR_BLUE, 30},
                 {2, CANDY_TYPE_COCO, CANDY_COLOR_NONE, 3},
                 {3, CANDY_TYPE_COCO, CANDY_COLOR_METAL, 2},
                 {4, CANDY_TYPE_COCO, CANDY_COLOR_NONE, 2},
                 {5, CANDY_TYPE_DOUGHNUT, CANDY_COLOR_NONE, 0},
                 // A normal candy's data is its look: the hint search shows a lone candy plain.
                 {8, static_cast<CANDY_TYPE>(40), CANDY_COLOR_ORANGE, 1}};
    for (const Case& c : cases) {
        GameCandy* piece = board->getCandy(cell(c.x, 0));
        ASSERT_NE(piece, nullptr) << c.x;
        EXPECT_EQ(piece->getType(), c.type) << c.x;
        EXPECT_EQ(piece->getColor(), c.colour) << c.x;
        EXPECT_EQ(piece->getData(), c.data) << c.x;
        EXPECT_EQ(piece->getParent(), board->getLyCandy());
        EXPECT_EQ(piece->getPosition(), board->getGridPosition(cell(c.x, 0)));
    }
    // Words with a type of 0 (a colour alone, data alone) are errors and leave the cell empty.
    EXPECT_EQ(board->getCandy(cell(6, 0)), nullptr);
    EXPECT_EQ(board->getCandy(cell(7, 0)), nullptr);
    EXPECT_EQ(count("[ERROR]: unrecognized candy type!!!!!"), 2);
    EXPECT_EQ(board->getDealCount(), 0) << "no random cell: nothing dealt";
}

TEST_F(BoardFill, RandomCellsDrawFromTheirGroupByWeight)
{
    setLevel(filled("o"), filled("?2"), "rule 2\n  Ny 3\n  Np 1\n  Hb 0\n");
    ASSERT_NE(enterBoard(), nullptr);
    EXPECT_EQ(pieces(), 90);
    int yellow = 0, purple = 0;
    for (int i = 0; i < 90; ++i) {
        GameCandy* piece = board->getCandy(cell(i % 9, i / 9));
        ASSERT_EQ(piece->getType(), CANDY_TYPE_NORMAL) << "weight 0 is never drawn";
        yellow += piece->getColor() == CANDY_COLOR_YELLOW;
        purple += piece->getColor() == CANDY_COLOR_PURPLE;
    }
    EXPECT_EQ(yellow + purple, 90);
    EXPECT_GT(yellow, 50);
    EXPECT_GT(purple, 10);
    EXPECT_EQ(board->getDealCount(), 1);
    EXPECT_TRUE(contains("有随机糖果,开始初始化随机糖果 - 90"));
}

TEST_F(BoardFill, CellsOfAMissingGroupStayEmptyAndSoDoesWordOne)
{
    Grid words = filled(".");
    words[0] = "* ?5 ?1 ?1 . . . . .";
    setLevel(filled("o"), words, "rule 1\n  Ng 1\n");
    ASSERT_NE(enterBoard(), nullptr);
    EXPECT_EQ(board->getCandy(cell(0, 0)), nullptr) << "\"Initialization\" is no group";
    EXPECT_EQ(board->getCandy(cell(1, 0)), nullptr) << "group 5 is not defined";
    EXPECT_NE(board->getCandy(cell(2, 0)), nullptr);
    EXPECT_NE(board->getCandy(cell(3, 0)), nullptr);
    EXPECT_TRUE(contains("no rule group Initialization for the random cell (0, 0)"));
    EXPECT_TRUE(contains("no rule group Initialization5 for the random cell (1, 0)"));
}

TEST_F(BoardFill, ADropLevelLeavesItsRandomCellsEmpty)
{
    setLevel(filled("o"), filled("?0"), "drop\nrule 0\n  Nr 1\n");
    ASSERT_NE(enterBoard(), nullptr);
    EXPECT_EQ(pieces(), 0);
    EXPECT_EQ(board->getDealCount(), 0);
    EXPECT_FALSE(contains("有随机糖果"));
}

TEST_F(BoardFill, ABoardWithoutATapIsDealtAgainUntilItHasOne)
{
    // Two cells, half red, half blue: a tap exists only when both match.
    setLevel(row0("o o", ". . . . . . ."), row0("?0 ?0", ". . . . . . ."), "rule 0\n  Nr 1\n  Nb 1\n");
    for (unsigned int seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        OrvUtil::seedRandom(seed);
        lines.clear();
        CtlTileMap* b = enterBoard();
        ASSERT_NE(b, nullptr);
        GameCandy* left = b->getCandy(cell(0, 0));
        GameCandy* right = b->getCandy(cell(1, 0));
        ASSERT_TRUE(left && right);
        EXPECT_EQ(left->getColor(), right->getColor());
        EXPECT_EQ(count("有随机糖果"), b->getDealCount());
        // Dealt candies that were taken back left the colour count with the board.
        EXPECT_EQ(CtlSpawnRate::getInstance()->getNorColorNum(left->getColor()), 2);
        EXPECT_EQ(CtlSpawnRate::getInstance()->getNorColorNum(left->getColor() == 1 ? CANDY_COLOR_BLUE
                                                                                    : CANDY_COLOR_RED),
                  0);
        // Only the two dealt candies (and their tiles, the backgrounds) are in the candy layer.
        int candies = 0;
        for (fenmo2d::Node* child : b->getLyCandy()->getChildren())
            candies += dynamic_cast<GameCandy*>(child) != nullptr;
        EXPECT_EQ(candies, 2);
        b->removeFromParent();
        board = nullptr;
    }
}

TEST_F(BoardFill, DealingStopsAfterTheBoundAndKeepsTheLastDeal)
{
    setLevel(row0("o"), row0("?0"), "rule 0\n  Nr 1\n");
    ASSERT_NE(enterBoard(), nullptr);
    EXPECT_EQ(board->getDealCount(), CtlTileMap::kMaxDeals);
    EXPECT_EQ(count("有随机糖果"), CtlTileMap::kMaxDeals);
    EXPECT_TRUE(contains("no tappable group after 100 deals; the last deal stays"));
    EXPECT_NE(board->getCandy(cell(0, 0)), nullptr);
}

TEST_F(BoardFill, ALoneSpecialIsATap)
{
    setLevel(row0("o o", ". . . . . . ."), row0("?0 H", ". . . . . . ."), "rule 0\n  Nr 1\n");
    ASSERT_NE(enterBoard(), nullptr);
    EXPECT_EQ(board->getDealCount(), 1);
    // With no group of two, the special's group comes first, for the hint.
    EXPECT_TRUE(CtlCandyIdel::getInstance()->checkHaveEffectiveCandyExchange());
    const auto& groups = CtlCandyIdel::getInstance()->getGroups();
    ASSERT_FALSE(groups.empty());
    EXPECT_EQ(groups.front().front(), cell(1, 0));
}

TEST_F(BoardFill, GroupsJoinSameColoursAndSpecialsWithSpecials)
{
    // Row 0: a red pair beside a special pair of two colours and a locked special, and red
    // ice between two red candies; row 1 five greens under them; row 3 two gifts of other data.
    Grid tiles = filled("o");
    tiles[0] = "o o o o oL o o o o";
    Grid words = filled(".");
    words[0] = "Nr Nr Hb Vy By . Nr Ir Nr";
    words[1] = ". . . Ng Ng Ng Ng Ng .";
    words[3] = "Qr1 Qr2 . . . . . . .";
    setLevel(tiles, words);
    ASSERT_NE(enterBoard(), nullptr);
    std::set<std::set<std::pair<int, int>>> found;
    for (const auto& group : CtlCandyIdel::getInstance()->getGroups()) {
        std::set<std::pair<int, int>> cells;
        for (const Vec2& c : group)
            cells.insert({static_cast<int>(c.x), static_cast<int>(c.y)});
        found.insert(cells);
    }
    const std::set<std::set<std::pair<int, int>>> expected = {
        {{0, 0}, {1, 0}},                         // the red pair, not joined to the special beside it
        {{2, 0}, {3, 0}},                         // specials of two colours
        {{4, 0}},                                 // a locked special stays alone
        {{6, 0}},                                 // ice cannot be crushed: it joins no group
        {{8, 0}},                                 //
        {{0, 3}},                                 // gifts of other data
        {{1, 3}},                                 //
        {{3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}}, // five greens
    };
    EXPECT_EQ(found, expected);
    EXPECT_EQ(CtlCandyIdel::getInstance()->getGroups().front().size(), 5u) << "largest first";
    for (int x = 3; x <= 7; ++x)
        EXPECT_EQ(board->getCandy(cell(x, 1))->getData(), 2) << "the stripe look of a group of five";
    EXPECT_TRUE(CtlCandyIdel::getInstance()->checkHaveEffectiveCandyExchange());
    struct Size
    {
        int size, type;
    } sizes[] = {{1, 1}, {4, 1}, {5, 2}, {6, 3}, {7, 5}, {9, 5}, {10, 6}, {40, 6}};
    for (const Size& s : sizes)
        EXPECT_EQ(CtlCandyIdel::swapType(s.size), s.type) << s.size;
}

} // namespace

// Which goal a crushed piece counts toward: every piece kind by its colour,
// data and state, including the kinds that count toward no goal.
#include "goals_fixture.h"

namespace {

using goals_test::GoalsTest;

// Adds nothing to GoalsTest; the subclass only gives these tests a suite name of their own, and
// the board, the level entry and the log check come from the base.
class GoalsMapping : public GoalsTest
{
};

// Table test on one board: each row builds a piece at the same cell, asks for its goal number and
// clears the cell again, so the rows do not depend on their order.
TEST_F(GoalsMapping, EveryPieceKindMapsToItsGoalKind)
{
    struct Case
    {
        CANDY_TYPE type;
        CANDY_COLOR colour;
        // How this is read depends on the type: a blue doughnut gives 31 with data 0 but 48 with
        // data 1, and a piggy moves from 34 to 35 when data is 0x10.
        int data;
        int goal; // -1: none
    };
    // Goal numbers are not contiguous within a type, so the rows sit on the edges of each run. For
    // the filbert, data 1 and 5 give 8 and 12, data 6 and 8 give 43 and 45, and 0 and 9, just
    // outside, give -1.
    const Case cases[] = {
        {CANDY_TYPE_NORMAL, CANDY_COLOR_RED, 0, 0},
        {CANDY_TYPE_NORMAL, CANDY_COLOR_YELLOW, 0, 1},
        {CANDY_TYPE_NORMAL, CANDY_COLOR_BLUE, 0, 2},
        {CANDY_TYPE_NORMAL, CANDY_COLOR_GREEN, 0, 3},
        {CANDY_TYPE_NORMAL, CANDY_COLOR_PURPLE, 0, 4},
        {CANDY_TYPE_NORMAL, CANDY_COLOR_ORANGE, 0, 5},
        {CANDY_TYPE_NORMAL, CANDY_COLOR_NONE, 0, -1},
        {CANDY_TYPE_HOR, CANDY_COLOR_RED, 0, 15},
        {CANDY_TYPE_VER, CANDY_COLOR_GREEN, 0, 15},
        {CANDY_TYPE_GENERIC_4, CANDY_COLOR_RED, 0, 20},
        {CANDY_TYPE_BOMB, CANDY_COLOR_BLUE, 0, 19},
        {CANDY_TYPE_RAINBOW, CANDY_COLOR_YELLOW, 0, 17},
        // Doughnuts: colourless, coloured (a jar), and an egg whatever its colour.
        {CANDY_TYPE_DOUGHNUT, CANDY_COLOR_NONE, 0, 13},
        {CANDY_TYPE_DOUGHNUT, CANDY_COLOR_BLUE, 0, 31},
        {CANDY_TYPE_DOUGHNUT, CANDY_COLOR_BLUE, 1, 48},
        {CANDY_TYPE_DOUGHNUT, CANDY_COLOR_NONE, 2, 48},
        {CANDY_TYPE_GENERIC_9, CANDY_COLOR_RED, 0, 18},
        {CANDY_TYPE_COCO, CANDY_COLOR_NONE, 1, 14},
        {CANDY_TYPE_COCO, CANDY_COLOR_METAL, 1, 50},
        {CANDY_TYPE_COCO, CANDY_COLOR_GREEN, 2, 32},
        {CANDY_TYPE_COCO_ALIAS, CANDY_COLOR_NONE, 1, 14},
        // Collectables by kind 1 to 8; other data counts toward nothing.
        {CANDY_TYPE_FILBERT, CANDY_COLOR_NONE, 1, 8},
        {CANDY_TYPE_FILBERT, CANDY_COLOR_NONE, 5, 12},
        {CANDY_TYPE_FILBERT, CANDY_COLOR_NONE, 6, 43},
        {CANDY_TYPE_FILBERT, CANDY_COLOR_NONE, 8, 45},
        {CANDY_TYPE_FILBERT, CANDY_COLOR_NONE, 0, -1},
        {CANDY_TYPE_FILBERT, CANDY_COLOR_NONE, 9, -1},
        {CANDY_TYPE_GINGER, CANDY_COLOR_NONE, 0, 6},
        {CANDY_TYPE_GENERIC_17, CANDY_COLOR_RED, 0, 21},
        // The kind-22 pieces put purple and orange the other way round.
        {CANDY_TYPE_GENERIC_22, CANDY_COLOR_RED, 0, 23},
        {CANDY_TYPE_GENERIC_22, CANDY_COLOR_YELLOW, 0, 24},
        {CANDY_TYPE_GENERIC_22, CANDY_COLOR_BLUE, 0, 25},
        {CANDY_TYPE_GENERIC_22, CANDY_COLOR_GREEN, 0, 26},
        {CANDY_TYPE_GENERIC_22, CANDY_COLOR_PURPLE, 0, 28},
        {CANDY_TYPE_GENERIC_22, CANDY_COLOR_ORANGE, 0, 27},
        {CANDY_TYPE_GENERIC_23, CANDY_COLOR_RED, 0, 22},
        {CANDY_TYPE_ICE_EAT, CANDY_COLOR_NONE, 0, 30},
        {CANDY_TYPE_TOASTER, CANDY_COLOR_NONE, 0, 33},
        {CANDY_TYPE_PIGGY, CANDY_COLOR_NONE, 0, 34},
        {CANDY_TYPE_PIGGY, CANDY_COLOR_NONE, 0x10, 35},
        {CANDY_TYPE_DIAMOND, CANDY_COLOR_RED, 0, 36},
        {CANDY_TYPE_DIAMOND, CANDY_COLOR_YELLOW, 0, 37},
        {CANDY_TYPE_DIAMOND, CANDY_COLOR_BLUE, 0, 38},
        {CANDY_TYPE_DIAMOND, CANDY_COLOR_GREEN, 0, 39},
        {CANDY_TYPE_DIAMOND, CANDY_COLOR_PURPLE, 0, 40},
        {CANDY_TYPE_DIAMOND, CANDY_COLOR_ORANGE, 0, 41},
        {CANDY_TYPE_GENERIC_31, CANDY_COLOR_RED, 0, 42},
        {CANDY_TYPE_HAT, CANDY_COLOR_RED, 0, 46},
        {CANDY_TYPE_GIFT, CANDY_COLOR_NONE, 1, 47},
        {CANDY_TYPE_UFO, CANDY_COLOR_NONE, 0, 49},
        // Kinds that count toward no goal.
        {CANDY_TYPE_CLOCK, CANDY_COLOR_RED, 5, -1},
        {CANDY_TYPE_ICE, CANDY_COLOR_RED, 1, -1},
        {CANDY_TYPE_DOUGHNUT_MAKER, CANDY_COLOR_NONE, 0, -1},
        {CANDY_TYPE_EGG_MAKER, CANDY_COLOR_NONE, 0, -1},
        {CANDY_TYPE_WASHER, CANDY_COLOR_NONE, 0, -1},
        {CANDY_TYPE_GENERIC_8, CANDY_COLOR_RED, 0, -1},
        {CANDY_TYPE_GENERIC_16, CANDY_COLOR_RED, 0, -1},
    };
    // The level asks for red only, yet the rows expect numbers for many other kinds: the mapping
    // must depend on the piece and not on the goals the level happens to have.
    enterLevel("moves 20\ngoal red 1");
    for (const Case& c : cases) {
        // The loop shares one EXPECT line, so the trace is what tells which row failed.
        SCOPED_TRACE("type " + std::to_string(c.type) + " colour " + std::to_string(c.colour) + " data " +
                     std::to_string(c.data));
        GameCandy* piece = board->createCandy(cell(4, 4), c.type, c.colour, c.data);
        // A null piece also maps to -1, as the next test shows, so without this check a piece that
        // was never created would pass the rows that expect -1.
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(CtlWinCondition::getCandyConditionName(piece), c.goal);
        // Takes the piece out of the scene tree and then empties its board cell, so that the next
        // row finds (4, 4) free. The piece pointer must not be used after this, since the parent
        // may have held the last reference.
        piece->removeFromParent();
        board->setCandy(cell(4, 4), nullptr);
    }
}

// The table above covers the six colours of this type, 36 to 41. Here the colour is none of them,
// and the lookup must report it instead of returning a neighbouring number.
TEST_F(GoalsMapping, AColourChangerOutsideTheSixColoursIsLoggedAndCountsNothing)
{
    enterLevel("moves 20\ngoal variable_red 1");
    GameCandy* piece = board->createCandy(cell(0, 0), CANDY_TYPE_DIAMOND, CANDY_COLOR_NONE, 0);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(CtlWinCondition::getCandyConditionName(piece), -1);
    // The -1 alone looks the same as that of a kind with no goal; the logged error is what sets
    // this case apart.
    EXPECT_TRUE(contains("[ERROR]: candy color error"));
    EXPECT_EQ(CtlWinCondition::getCandyConditionName(nullptr), -1);
}

} // namespace

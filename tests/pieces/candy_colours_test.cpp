// The score pop-up of a crushed candy takes the colour of the candy: the
// table is read by colour number.
#include <gtest/gtest.h>

#include "CandyKinds.h"
#include "GameTables.h"

namespace {

TEST(CandyColours, ScoreColoursFollowTheColourNumbers)
{
    struct Case
    {
        CANDY_COLOR colour;
        fenmo2d::Color3B score;
    } cases[] = {{CANDY_COLOR_NONE, {255, 255, 255}},  {CANDY_COLOR_RED, {254, 80, 62}},
                 {CANDY_COLOR_YELLOW, {255, 234, 83}}, {CANDY_COLOR_BLUE, {0, 87, 177}},
                 {CANDY_COLOR_GREEN, {150, 204, 0}},   {CANDY_COLOR_PURPLE, {215, 0, 253}},
                 {CANDY_COLOR_ORANGE, {255, 185, 0}}};
    for (const Case& c : cases)
        EXPECT_EQ(SCORE_COLOR_ARRAY[c.colour], c.score) << c.colour;
    // Purple is more blue than green; orange has red and green but no blue.
    const fenmo2d::Color3B purple = SCORE_COLOR_ARRAY[CANDY_COLOR_PURPLE];
    const fenmo2d::Color3B orange = SCORE_COLOR_ARRAY[CANDY_COLOR_ORANGE];
    EXPECT_GT(purple.b, purple.g);
    EXPECT_GT(orange.g, orange.b);
}

} // namespace

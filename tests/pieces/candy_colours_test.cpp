// The score pop-up of a crushed candy takes the colour of the candy: the
// table is read by colour number.
#include <set>
#include <tuple>

#include <gtest/gtest.h>

#include "CandyKinds.h"
#include "GameTables.h"

namespace {

TEST(CandyColours, EachColourNumberScoresInItsOwnColour)
{
    using fenmo2d::Color3B;
    // What each colour's name asks of its red, green and blue.
    struct Case
    {
        CANDY_COLOR colour;
        bool (*looks)(const Color3B&);
        const char* what;
    } cases[] = {
        {CANDY_COLOR_NONE, [](const Color3B& c) { return c.r == 255 && c.g == 255 && c.b == 255; }, "white"},
        {CANDY_COLOR_RED, [](const Color3B& c) { return c.r > 2 * c.g && c.r > 2 * c.b; }, "red"},
        {CANDY_COLOR_YELLOW, [](const Color3B& c) { return c.r > 200 && c.g > 200 && c.b < c.g / 2; }, "yellow"},
        {CANDY_COLOR_BLUE, [](const Color3B& c) { return c.b > c.g && c.b > 2 * c.r; }, "blue"},
        {CANDY_COLOR_GREEN, [](const Color3B& c) { return c.g > c.r && c.g > 2 * c.b; }, "green"},
        {CANDY_COLOR_PURPLE, [](const Color3B& c) { return c.r > 2 * c.g && c.b > 2 * c.g; }, "purple"},
        {CANDY_COLOR_ORANGE, [](const Color3B& c) { return c.r > c.g && c.g > 2 * c.b; }, "orange"},
    };
    std::set<std::tuple<int, int, int>> seen;
    for (const Case& c : cases) {
        const Color3B score = SCORE_COLOR_ARRAY[c.colour];
        EXPECT_TRUE(c.looks(score)) << c.what << ": " << int(score.r) << "," << int(score.g) << "," << int(score.b);
        seen.insert({score.r, score.g, score.b});
    }
    EXPECT_EQ(seen.size(), 7u) << "every colour number has its own colour";
}

} // namespace

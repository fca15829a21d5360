// Points: a crush pass's total and how it is added, the win bonus, and the
// skill points of specials and combinations.
#include <gtest/gtest.h>

#include "score_fixture.h"

namespace {

TEST(ScorePoints, PassTotalsOfGroupsAndSpecials)
{
    struct Case
    {
        int normal;
        int special;
        int total;
    };
    // k candies are worth 50 + 110 + ... + (60k - 10): the first candy 50, each next one 60 more.
    const Case cases[] = {
        {0, 0, 0},     {1, 0, 50},  {2, 0, 160},  {3, 0, 330}, {5, 0, 850},
        {10, 0, 3200}, {0, 40, 40}, {3, 12, 342}, {-1, 0, 0},  {90, 0, 244800},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CtlGameScore::passTotal(c.normal, c.special), c.total) << c.normal << " + " << c.special;
        // The sum of the candies one by one gives the same.
        int sum = c.special;
        for (int i = 1; i <= c.normal; ++i)
            sum += 60 * i - 10;
        EXPECT_EQ(sum, c.total) << c.normal;
    }
}

TEST(ScorePoints, WinBonus)
{
    struct Case
    {
        int moves;
        int cells;
        int bonus;
    };
    const Case cases[] = {
        {5, 70, 129800}, // 1,750 + 65 × 1,970
        {0, 70, 148400}, // all 70 cells: 70 × 2,120
        {70, 70, 24500}, // d = 0 adds nothing
        {80, 70, 28000}, // d below 0 adds nothing
        {1, 2, 400},     // 350 + 1 × 50
        {0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CtlGameScore::winBonus(c.moves, c.cells), c.bonus) << c.moves << " on " << c.cells;
}

using ScorePassTest = ScoreFixture;

TEST_F(ScorePassTest, APassWithoutTappedGroupAddsTwiceUnseen)
{
    struct Case
    {
        int total;
        bool popCell;
        int added;
        size_t labels; // floating labels shown
    };
    const Case cases[] = {
        {160, true, 160, 1},   {160, false, 320, 0}, {850, false, 1700, 0},
        {3200, true, 3200, 1}, {0, true, 0, 0},      {-50, false, 0, 0},
    };
    for (const Case& c : cases) {
        CtlGameScore* score = startLevel({1000000, 2000000, 3000000});
        layer.score->removeAllChildren();
        score->addPassScore(c.total, c.popCell, fenmo2d::Vec2(135, 225), 3);
        EXPECT_EQ(score->getScore(), c.added) << c.total << " " << c.popCell;
        EXPECT_EQ(layer.score->getChildrenCount(), c.labels) << c.total << " " << c.popCell;
    }
    step(2.0f);
}

TEST_F(ScorePassTest, SkillPointsOfSpecialsAndCombinations)
{
    CtlGameScore* score = CtlGameScore::getInstance();
    struct Case
    {
        bool combination; // false: a lone tapped special (CANDY_TYPE), true: a combination (EFX_TYPE)
        int type;
        int points;
    };
    const Case cases[] = {
        {false, 2, 2},  {false, 3, 2}, {false, 5, 3}, {false, 6, 5}, {false, 1, 0},  {false, 4, 0},
        {false, 33, 0}, {true, 5, 10}, {true, 6, 13}, {true, 8, 14}, {true, 10, 22}, {true, 11, 19},
        {true, 13, 18}, {true, 9, 0},  {true, 7, 0},  {true, 12, 0}, {true, 0, 0},   {true, -1, 0},
    };
    for (const Case& c : cases) {
        const int before = score->getSkillScore();
        if (c.combination)
            score->addSkillScoreByEfxType(c.type);
        else
            score->addSkillScoreByCandyType(static_cast<CANDY_TYPE>(c.type));
        EXPECT_EQ(score->getSkillScore() - before, c.points) << c.combination << " " << c.type;
    }
    // Skill points are not level points, and a new level starts from 0.
    EXPECT_EQ(score->getScore(), 0);
    startLevel({1000, 2000, 3000});
    EXPECT_EQ(score->getSkillScore(), 0);
}

} // namespace

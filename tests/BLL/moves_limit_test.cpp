// The moves and seconds left: what each kind of use takes, the warnings at
// exactly 10 and 5 left, rewards, bonus-time conversion and time levels.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "CtlMoveLimit.h"
#include "LogCapture.h"
#include "level_hooks_fixture.h"

namespace {

using Calls = std::vector<std::string>;

class MoveLimitTest : public ::testing::Test, protected fenmo2d::test::LogCapture
{
  protected:
    CtlMoveLimit* start(int limit, bool timeLevel)
    {
        LevelScope::loadLevel(limit, timeLevel);
        CtlMoveLimit* moves = CtlMoveLimit::getInstance();
        moves->init();
        layer.calls.clear();
        return moves;
    }

    FakeLevelLayer layer;
    LevelScope scope{&layer};
};

TEST_F(MoveLimitTest, EachCrushingTapTakesOneMoveAndWarnsAtTenAndFive)
{
    CtlMoveLimit* moves = start(12, false);
    EXPECT_EQ(moves->getMoveLimit(), 12);
    EXPECT_EQ(moves->getUseMoveLimit(), 0);

    // Left after the tap -> what the layer is asked to do, in order.
    const std::vector<Calls> expected = {
        {"move 11"},         {"left10", "role", "move 10"},
        {"move 9"},          {"move 8"},
        {"move 7"},          {"move 6"},
        {"left5", "move 5"}, {"move 4"},
        {"move 3"},          {"move 2"},
        {"move 1"},          {"move 0"},
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        layer.calls.clear();
        moves->reduceMoveNum();
        EXPECT_EQ(layer.calls, expected[i]) << "tap " << i + 1;
        EXPECT_EQ(moves->getMoveLimit(), 11 - static_cast<int>(i));
        EXPECT_EQ(moves->getUseMoveLimit(), static_cast<int>(i) + 1);
    }

    // No move left: a tap takes nothing and shows nothing.
    layer.calls.clear();
    moves->reduceMoveNum();
    EXPECT_EQ(moves->getMoveLimit(), 0);
    EXPECT_EQ(moves->getUseMoveLimit(), 12);
    EXPECT_TRUE(layer.calls.empty());
}

TEST_F(MoveLimitTest, ARewardAboveTenWarnsAgainOnTheWayDown)
{
    CtlMoveLimit* moves = start(11, false);
    moves->reduceMoveNum(); // 10: warns
    moves->reduceMoveNum(); // 9
    layer.calls.clear();
    moves->addMoveLimit(8); // 17: adding never warns
    EXPECT_EQ(layer.calls, (Calls{"move 17"}));
    EXPECT_EQ(moves->getMoveLimit(), 17);
    EXPECT_EQ(moves->getUseMoveLimit(), 2);

    layer.calls.clear();
    for (int i = 0; i < 7; ++i)
        moves->reduceMoveNum();
    EXPECT_EQ(moves->getMoveLimit(), 10);
    EXPECT_EQ(std::count(layer.calls.begin(), layer.calls.end(), "left10"), 1);
    EXPECT_EQ(layer.calls.back(), "move 10");
    EXPECT_EQ(moves->getUseMoveLimit(), 9);

    // A reward that lands exactly on 10 or 5 plays nothing either.
    layer.calls.clear();
    moves->reduceMoveNum();
    moves->reduceMoveNum();
    moves->reduceMoveNum();
    moves->reduceMoveNum();
    moves->reduceMoveNum(); // 5: warns
    moves->reduceMoveNum(); // 4
    layer.calls.clear();
    moves->addMoveLimit(1);
    moves->addMoveLimit(5);
    EXPECT_EQ(layer.calls, (Calls{"move 5", "move 10"}));
}

TEST_F(MoveLimitTest, TimeLevelsCountOnlyWithTheClock)
{
    CtlMoveLimit* moves = start(12, true);
    moves->reduceMoveNum();
    moves->addMoveLimit(8);
    EXPECT_EQ(moves->getMoveLimit(), 12);
    EXPECT_EQ(moves->getUseMoveLimit(), 0);
    EXPECT_TRUE(layer.calls.empty());

    // The seconds warn like moves; the layer shows the time itself.
    Calls warnings;
    for (int i = 0; i < 12; ++i) {
        moves->reduceTimeNum();
        warnings.insert(warnings.end(), layer.calls.begin(), layer.calls.end());
        layer.calls.clear();
    }
    EXPECT_EQ(warnings, (Calls{"left10", "role", "left5"}));
    EXPECT_EQ(moves->getMoveLimit(), 0);
    EXPECT_EQ(moves->getUseMoveLimit(), 12);
}

TEST_F(MoveLimitTest, BonusTimeTakesMovesWithoutCountingThemOrWarning)
{
    CtlMoveLimit* moves = start(12, false);
    moves->reduceMoveNum();
    layer.calls.clear();
    for (int i = 0; i < 14; ++i)
        moves->reduceMoveNumScore();
    EXPECT_EQ(moves->getMoveLimit(), 0);
    EXPECT_EQ(moves->getUseMoveLimit(), 1);
    // One display per converted move (11 of them), no warning at 10 or 5, nothing once empty.
    ASSERT_EQ(layer.calls.size(), 11u);
    EXPECT_EQ(layer.calls.front(), "move 10");
    EXPECT_EQ(layer.calls.back(), "move 0");
    EXPECT_EQ(std::count(layer.calls.begin(), layer.calls.end(), "left10"), 0);
}

TEST_F(MoveLimitTest, InitStartsEveryLevelAfresh)
{
    CtlMoveLimit* moves = start(20, false);
    moves->reduceMoveNum();
    moves->reduceMoveNum();
    start(7, false);
    EXPECT_EQ(moves->getMoveLimit(), 7);
    EXPECT_EQ(moves->getUseMoveLimit(), 0);
}

TEST_F(MoveLimitTest, WithoutTheLevelLayerTheCountStillFalls)
{
    CtlMoveLimit* moves = start(11, false);
    LevelLayerHooks::install(nullptr);
    lines.clear();
    moves->reduceMoveNum(); // 10: the warning and the display have nowhere to go
    EXPECT_EQ(moves->getMoveLimit(), 10);
    EXPECT_EQ(moves->getUseMoveLimit(), 1);
    EXPECT_EQ(count("no level layer is open"), 2);
    EXPECT_TRUE(layer.calls.empty());
}

} // namespace

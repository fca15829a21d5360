// Counting toward the goals: the panel at level start, crushed pieces and
// cleared tile layers lowering the first goal of their kind and never below
// 0, goal units, collectables after their goal is done, the ice eater's
// spread, a fifth goal, and the won flag.
#include "goals_fixture.h"

#include "GameTile.h"
#include "base/EventDispatcher.h"

namespace {

using goals_test::GoalsTest;

class GoalsCount : public GoalsTest
{
  protected:
    // Long enough for every flight, the collectables' way out (4 s at most) included.
    void settle() { step(4.5f); }
};

TEST_F(GoalsCount, LevelStartFillsTheUsedCellsAndCentresThePanel)
{
    struct Case
    {
        std::string lines;
        std::vector<std::string> pictures; // the used cells' pictures, left to right
        std::vector<std::string> counts;
    };
    const Case cases[] = {
        {"goal red 12", {"goal_nor_red.png"}, {"12"}},
        {"goal paper 18\ngoal lock 3", {"goal_paper.png", "goal_lock.png"}, {"18", "3"}},
        {"goal purple 4\ngoal drop_5 2\ngoal egg 6\ngoal ufo 1",
         {"goal_nor_violet.png", "goal_drop_1.png", "goal_doughnut_data.png", "goal_ufo.png"},
         {"4", "2", "6", "1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        layer.calls.clear();
        enterLevel("moves 20\n" + c.lines);
        for (size_t i = 0; i < cells.size(); ++i) {
            const bool used = i < c.pictures.size();
            EXPECT_EQ(cells[i]->cell->isVisible(), used) << i;
            if (!used) continue;
            EXPECT_EQ(cells[i]->picture, c.pictures[i]) << i;
            EXPECT_EQ(shown(int(i)), c.counts[i]) << i;
        }
        EXPECT_EQ(layer.callsOf("order"),
                  std::vector<std::string>{"order " + std::to_string(c.pictures.size())});
        EXPECT_FALSE(goals()->getGameWin());
        EXPECT_EQ(goals()->getFlights(), std::vector<float>(4, 0.f));
    }
}

TEST_F(GoalsCount, CrushedPiecesLowerTheFirstGoalOfTheirKindOnly)
{
    // Two red goals: only the first is ever lowered, and never below 0.
    enterLevel("moves 20\ngoal red 2\ngoal yellow 1\ngoal red 5");
    kill(0, 0, CANDY_TYPE_NORMAL, CANDY_COLOR_RED);
    kill(1, 0, CANDY_TYPE_NORMAL, CANDY_COLOR_RED);
    kill(2, 0, CANDY_TYPE_NORMAL, CANDY_COLOR_RED);
    kill(3, 0, CANDY_TYPE_HOR, CANDY_COLOR_YELLOW); // a striped special counts toward none of them
    EXPECT_EQ(goals()->getConditionNumArray(), (std::vector<int>{0, 1, 5}));
    EXPECT_EQ(goals()->getConditionIndex(WIN_CANDY_RED), 0);
    EXPECT_EQ(goals()->getConditionIndex(WIN_CANDY_BLUE), -1);
    // Two flights are in the air toward the first goal; the third piece started none.
    EXPECT_EQ(goals()->getFlights()[0], 2.f);
    settle();
    EXPECT_EQ(goals()->getFlights()[0], 0.f);
    EXPECT_TRUE(ticked(0));
    EXPECT_EQ(shown(2), "5");
    EXPECT_FALSE(goals()->getGameWin());
}

TEST_F(GoalsCount, CountingRules)
{
    struct Case
    {
        const char* what;
        std::string goal;
        CANDY_TYPE type;
        CANDY_COLOR colour;
        int data;
        int countAfter;
        int flyersAfter; // nodes added to the score layer
    };
    const Case cases[] = {
        {"a red candy", "goal red 3", CANDY_TYPE_NORMAL, CANDY_COLOR_RED, 0, 2, 1},
        {"another colour", "goal red 3", CANDY_TYPE_NORMAL, CANDY_COLOR_BLUE, 0, 3, 0},
        {"a gift with layers left", "goal gift 3", CANDY_TYPE_GIFT, CANDY_COLOR_NONE, 2, 3, 0},
        {"a gift of its last layer", "goal gift 3", CANDY_TYPE_GIFT, CANDY_COLOR_NONE, 1, 2, 1},
        {"an egg that is not hatching", "goal egg 2", CANDY_TYPE_DOUGHNUT, CANDY_COLOR_RED, 2, 2, 0},
        {"a hatching egg", "goal egg 2", CANDY_TYPE_DOUGHNUT, CANDY_COLOR_RED, 1, 1, 1},
        {"a collectable", "goal drop_2 2", CANDY_TYPE_FILBERT, CANDY_COLOR_NONE, 2, 1, 1},
        {"a toast", "goal toast 4", CANDY_TYPE_TOASTER, CANDY_COLOR_NONE, 0, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        enterLevel("moves 20\n" + c.goal);
        kill(4, 4, c.type, c.colour, c.data);
        EXPECT_EQ(count(0), c.countAfter);
        EXPECT_EQ(int(layer.score->getChildrenCount()), c.flyersAfter);
    }
}

TEST_F(GoalsCount, CollectablesAfterTheirGoalIsDoneStillLeaveButChangeNothing)
{
    enterLevel("moves 20\ngoal drop_1 1\ngoal red 1");
    kill(4, 8, CANDY_TYPE_FILBERT, CANDY_COLOR_NONE, 1);
    EXPECT_EQ(count(0), 0);
    settle();
    EXPECT_TRUE(ticked(0));
    EXPECT_EQ(ticks(0), 1);
    // The goal is done: the next one flies out too, and lands nowhere.
    kill(4, 8, CANDY_TYPE_FILBERT, CANDY_COLOR_NONE, 1);
    EXPECT_EQ(count(0), 0);
    EXPECT_EQ(layer.score->getChildrenCount(), 1);
    EXPECT_EQ(game::_goalFlyCnt, 2);
    settle();
    EXPECT_EQ(layer.score->getChildrenCount(), 0);
    EXPECT_EQ(ticks(0), 1);
    EXPECT_EQ(layer.callsOf("target").size(), 1u);
}

TEST_F(GoalsCount, ClearedPaperAndLocksCountOnePerLayer)
{
    board_test::Grid tiles = board_test::filled("o");
    tiles[2] = "oP2 oL o o o o o o o";
    enterLevel("moves 20\ngoal paper 3\ngoal lock 1", tiles);
    GameTile* paper = board->getTile(cell(0, 2));
    GameTile* lock = board->getTile(cell(1, 2));
    ASSERT_NE(paper, nullptr);
    ASSERT_NE(lock, nullptr);
    paper->beat(true, false);
    EXPECT_EQ(count(0), 2);
    paper->beat(true, false);
    EXPECT_EQ(count(0), 1);
    paper->beat(true, false); // no paper left: nothing counts
    EXPECT_EQ(count(0), 1);
    lock->beat(true, false);
    EXPECT_EQ(count(1), 0);
    // The tile flights leave from their cell's centre.
    ASSERT_EQ(layer.score->getChildrenCount(), 3u);
    EXPECT_EQ(layer.score->getChildren().back()->getPosition(), board->getGridPosition(cell(1, 2)));

    EXPECT_FALSE(goals()->checkTileCondition(lock, TILE_ATTR_LOCK)); // done already
    EXPECT_FALSE(goals()->checkTileCondition(paper, TILE_ATTR_EXIST));
    EXPECT_FALSE(goals()->checkTileCondition(nullptr, TILE_ATTR_PAPER));
    EXPECT_TRUE(goals()->checkTileCondition(paper, TILE_ATTR_PAPER));
    EXPECT_TRUE(goals()->getGameWin());
}

TEST_F(GoalsCount, TheLevelIsWonWhenEveryCountIsZero)
{
    enterLevel("moves 20\ngoal red 1\ngoal blue 2");
    EXPECT_EQ(goals()->getRandomTargetSpIndex(), WIN_CANDY_RED);
    kill(0, 0, CANDY_TYPE_NORMAL, CANDY_COLOR_RED);
    EXPECT_FALSE(goals()->getGameWin());
    EXPECT_EQ(goals()->getRandomTargetSpIndex(), WIN_CANDY_BLUE);
    kill(1, 0, CANDY_TYPE_NORMAL, CANDY_COLOR_BLUE);
    EXPECT_FALSE(goals()->getGameWin());
    kill(2, 0, CANDY_TYPE_NORMAL, CANDY_COLOR_BLUE);
    EXPECT_TRUE(goals()->getGameWin());
    EXPECT_EQ(goals()->getRandomTargetSpIndex(), -1);
    // A new level starts unwon.
    startGoals();
    EXPECT_FALSE(goals()->getGameWin());
}

TEST_F(GoalsCount, AFifthGoalIsIgnoredWithALogLine)
{
    enterLevel("moves 20");
    s_level_data level = CtlLevelData::getInstance()->getLevel();
    level.winConditions = {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 3}};
    CtlLevelData::getInstance()->setLevel(level);
    startGoals();
    EXPECT_TRUE(contains("goal 5 (kind 4, count 3) has no goal cell; it is ignored"));
    EXPECT_EQ(goals()->getConditionNumArray().size(), 4u);
    EXPECT_EQ(goals()->getConditionIndex(WIN_CANDY_PURPLE), -1);
    for (int x = 0; x < 4; ++x)
        kill(x, 0, CANDY_TYPE_NORMAL, static_cast<CANDY_COLOR>(CANDY_COLOR_RED + x));
    EXPECT_TRUE(goals()->getGameWin());
}

TEST_F(GoalsCount, TheIceEaterSpreadRaisesItsGoal)
{
    enterLevel("moves 20\ngoal red 1\ngoal ice_eat 2");
    auto* dispatcher = fenmo2d::Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchCustomEvent(CtlWinCondition::kEventIceEat);
    EXPECT_EQ(count(1), 3);
    EXPECT_EQ(shown(1), "3");
    EXPECT_EQ(count(0), 1);

    // A level without the goal changes nothing; neither does the event after the level ended.
    enterLevel("moves 20\ngoal red 1");
    dispatcher->dispatchCustomEvent(CtlWinCondition::kEventIceEat);
    EXPECT_EQ(goals()->getConditionNumArray(), std::vector<int>{1});
    goals()->exit();
    dispatcher->dispatchCustomEvent(CtlWinCondition::kEventIceEat);
}

TEST_F(GoalsCount, AFlightLandingAfterTheTickLeavesTheTickAlone)
{
    // The ice eater raises a finished goal again while its last flight is in the air.
    enterLevel("moves 20\ngoal ice_eat 1\ngoal red 1");
    kill(0, 0, CANDY_TYPE_ICE_EAT, CANDY_COLOR_NONE);
    settle();
    ASSERT_TRUE(ticked(0));
    auto* dispatcher = fenmo2d::Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchCustomEvent(CtlWinCondition::kEventIceEat);
    EXPECT_EQ(count(0), 1);
    kill(1, 0, CANDY_TYPE_ICE_EAT, CANDY_COLOR_NONE);
    dispatcher->dispatchCustomEvent(CtlWinCondition::kEventIceEat);
    settle();
    EXPECT_EQ(ticks(0), 1);
    EXPECT_TRUE(ticked(0));
    EXPECT_EQ(count(0), 1);
    EXPECT_EQ(goals()->getFlights()[0], 0.f);
}

} // namespace

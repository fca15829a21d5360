// Goal flights: their durations by row, kind and the flights still in the
// air, the downward arc into the goal picture, hidden flights, the scene-file
// flights, the collectables' way out to either side, and the landing's count,
// tick and sounds.
#include <cmath>

#include "goals_fixture.h"

namespace {

using fenmo2d::Node;
using fenmo2d::Vec2;
using goals_test::GoalsTest;

class GoalsFlight : public GoalsTest
{
  protected:
    static constexpr float kDt = 1.f / 240.f;

    // Steps until `seconds`, noting when the goal's label first shows each value (its time since start).
    std::vector<std::pair<std::string, float>> labelChanges(int index, float seconds)
    {
        std::vector<std::pair<std::string, float>> changes;
        std::string last = shown(index);
        bool lastTicked = ticked(index);
        for (float t = 0.f; t < seconds; t += kDt) {
            fenmo2d::Director::getInstance()->stepFrame(kDt);
            const std::string now = ticked(index) ? "tick" : shown(index);
            if (now != last || ticked(index) != lastTicked) changes.emplace_back(now, t + kDt);
            last = now;
            lastTicked = ticked(index);
        }
        return changes;
    }

    // The count of a "goal <kind> <count>" line.
    static int goalCount(const std::string& goal) { return std::stoi(goal.substr(goal.rfind(' ') + 1)); }

    Vec2 goalInScoreLayer(int index) const
    {
        return layer.score->convertToNodeSpace(goals()->getGoalPosition(index));
    }
};

TEST_F(GoalsFlight, FlightsLandAfterTheirDurations)
{
    struct Case
    {
        const char* what;
        std::string goal;
        CANDY_TYPE type;
        int data;
        std::vector<int> rows;       // pieces killed together, one per row entry
        std::vector<float> landings; // seconds after the kill, in order
    };
    // d = row * 0.05 + 0.9 (1.5 for piggies), plus 0.06 per flight of the goal still in the air.
    const Case cases[] = {
        {"one from the top row", "goal red 5", CANDY_TYPE_NORMAL, 0, {0}, {0.9f}},
        {"one from the bottom row", "goal red 5", CANDY_TYPE_NORMAL, 0, {9}, {1.35f}},
        {"three from one row", "goal red 5", CANDY_TYPE_NORMAL, 0, {4, 4, 4}, {1.1f, 1.16f, 1.22f}},
        {"five from one row", "goal red 9", CANDY_TYPE_NORMAL, 0, {4, 4, 4, 4, 4}, {1.1f, 1.16f, 1.22f, 1.28f, 1.34f}},
        {"a piggy", "goal piggy 5", CANDY_TYPE_PIGGY, 0, {2}, {1.6f}},
        {"a swapping piggy", "goal swap_piggy 5", CANDY_TYPE_PIGGY, 0x10, {0}, {1.5f}},
        {"a ufo waits 0.3 s first", "goal ufo 5", CANDY_TYPE_UFO, 1, {0}, {1.2f}},
        {"a toast squashes for 0.54 s first", "goal toast 5", CANDY_TYPE_TOASTER, 0, {0}, {1.44f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        enterLevel("moves 20\n" + c.goal);
        for (size_t i = 0; i < c.rows.size(); ++i)
            kill(int(i), c.rows[i], c.type, CANDY_COLOR_RED, c.data);
        const auto changes = labelChanges(0, 2.f);
        ASSERT_EQ(changes.size(), c.landings.size());
        for (size_t i = 0; i < changes.size(); ++i) {
            EXPECT_EQ(changes[i].first, std::to_string(goalCount(c.goal) - int(i) - 1));
            // A landing shows within two frames of its time.
            EXPECT_NEAR(changes[i].second, c.landings[i], 2.f * kDt) << i;
        }
    }
}

TEST_F(GoalsFlight, TheFlightBowsDownIntoTheGoalPicture)
{
    enterLevel("moves 20\ngoal blue 4\ngoal red 3");
    kill(6, 2, CANDY_TYPE_NORMAL, CANDY_COLOR_RED);
    ASSERT_EQ(layer.score->getChildrenCount(), 1u);
    Node* flyer = layer.score->getChildren().front();
    const Vec2 from = board->getGridPosition(cell(6, 2));
    const Vec2 to = goalInScoreLayer(1);
    EXPECT_EQ(flyer->getPosition(), from);
    const float d = 2 * 0.05f + 0.9f;

    step(0.f); // the instant scale to 1.3
    EXPECT_FLOAT_EQ(flyer->getScale(), 1.3f);
    // Half way the eased jump is half way across and at its lowest: 300 + 20 per row below the line.
    step(d / 2, kDt);
    const Vec2 middle = (from + to) / 2.f;
    EXPECT_NEAR(flyer->getPositionX(), middle.x, 3.f);
    EXPECT_NEAR(flyer->getPositionY(), middle.y - 300.f - 20.f * 2, 3.f);
    // The pulse peaks 0.25 s before the landing.
    step(d / 2 - 0.25f, kDt);
    EXPECT_NEAR(flyer->getScale(), 1.8f, 0.03f);
    step(0.25f - 2 * kDt, kDt);
    EXPECT_NEAR(flyer->getPositionX(), to.x, 3.f);
    EXPECT_NEAR(flyer->getPositionY(), to.y, 3.f);
    EXPECT_EQ(shown(1), "3");
    step(4 * kDt, kDt);
    EXPECT_EQ(layer.score->getChildrenCount(), 0u);
    EXPECT_EQ(shown(1), "2");
    EXPECT_EQ(timesPlayed("sound_game_collect.mp3"), 1);
    EXPECT_EQ(shown(0), "4");
}

TEST_F(GoalsFlight, AHiddenFlightCountsAtOnceAndSilently)
{
    enterLevel("moves 20\ngoal red 2");
    GameCandy* piece = board->createCandy(cell(0, 9), CANDY_TYPE_NORMAL, CANDY_COLOR_RED, 0);
    ASSERT_NE(piece, nullptr);
    piece->setFlyDisable(true);
    piece->dead();
    ASSERT_EQ(layer.score->getChildrenCount(), 1u);
    EXPECT_FALSE(layer.score->getChildren().front()->isVisible());
    step(0.f);
    step(kDt, kDt);
    EXPECT_EQ(shown(0), "1");
    EXPECT_EQ(layer.score->getChildrenCount(), 0u);
    EXPECT_EQ(timesPlayed("sound_game_collect.mp3"), 0);
}

TEST_F(GoalsFlight, TheLastNeededFlightPutsTheTickInPlaceOfTheLabel)
{
    enterLevel("moves 20\ngoal green 2");
    const Vec2 labelAt = cells[0]->label->getPosition();
    kill(0, 0, CANDY_TYPE_NORMAL, CANDY_COLOR_GREEN);
    kill(1, 0, CANDY_TYPE_NORMAL, CANDY_COLOR_GREEN);
    EXPECT_EQ(count(0), 0);
    EXPECT_TRUE(goals()->getGameWin());
    EXPECT_EQ(shown(0), "2"); // the label lags the count by the flights in the air
    step(0.93f, kDt);
    EXPECT_EQ(shown(0), "1");
    EXPECT_FALSE(ticked(0));
    step(0.1f, kDt);
    EXPECT_TRUE(ticked(0));
    ASSERT_EQ(ticks(0), 1);
    for (Node* child : cells[0]->cell->getChildren()) {
        if (child == cells[0]->sprite) continue;
        EXPECT_EQ(child->getPosition(), labelAt);
    }
    EXPECT_EQ(timesPlayed("sound_game_collect.mp3"), 1);
    EXPECT_EQ(timesPlayed("sound_game_collectDone.mp3"), 1);
    EXPECT_EQ(layer.callsOf("target").size(), 1u);
    // The goal picture pulses on each landing and comes back to its size.
    step(0.2f);
    EXPECT_FLOAT_EQ(cells[0]->sprite->getScale(), 1.f);
}

TEST_F(GoalsFlight, CollectablesLeaveTowardTheNearerSide)
{
    struct Case
    {
        int column;
        int kind; // collectable kind 1 to 8
        bool right;
        float toTurn; // seconds to the turning point
    };
    // The board's largest used column is 8: (8 + 1) / 2 = 4, so column 5 leaves right and 4 left.
    const Case cases[] = {{5, 1, true, 0.8f}, {4, 1, false, 0.8f}, {8, 3, true, 0.95f}, {0, 7, false, 0.95f}};
    board_test::Grid tiles = board_test::filled("o");
    tiles[9] = "oX oX oX oX oX oX oX oX oX";
    for (const Case& c : cases) {
        SCOPED_TRACE("column " + std::to_string(c.column) + " kind " + std::to_string(c.kind));
        enterLevel("moves 20\ngoal drop_" + std::to_string(c.kind) + " 2", tiles);
        board->initDropRoad();
        ASSERT_EQ(game::_dropPos.y, 9.f);
        layer.leftRemove = layer.score->convertToWorldSpace(Vec2(-120.f, 600.f));
        layer.rightRemove = layer.score->convertToWorldSpace(Vec2(930.f, 600.f));
        const int flown = game::_goalFlyCnt;
        kill(c.column, 6, CANDY_TYPE_FILBERT, CANDY_COLOR_NONE, c.kind);
        EXPECT_EQ(game::_goalFlyCnt, flown + 1);
        ASSERT_EQ(layer.score->getChildrenCount(), 1u);
        Node* flyer = layer.score->getChildren().front();
        EXPECT_NE(dynamic_cast<RIdezLayer*>(flyer), nullptr);
        const Vec2 from = flyer->getPosition();
        const float roadY = board->getGridPosition(cell(0, 9)).y - 20.f;

        step(c.toTurn + 2 * kDt, kDt);
        EXPECT_NEAR(flyer->getPositionX(), from.x, 1.f);
        EXPECT_NEAR(flyer->getPositionY(), roadY, 1.f);
        EXPECT_FLOAT_EQ(flyer->getScale(), 1.4f);
        step(3.f - 4 * kDt, kDt);
        EXPECT_NEAR(flyer->getPositionX(), c.right ? 930.f : -120.f, 3.f);
        EXPECT_NEAR(flyer->getPositionY(), roadY, 1.f);
        EXPECT_EQ(shown(0), "2");
        step(4 * kDt, kDt);
        EXPECT_EQ(layer.score->getChildrenCount(), 0u);
        EXPECT_EQ(shown(0), "1");
    }
}

} // namespace

// Falling collectables and their spawner: the pending kinds a level's goals
// give, the spawn question over minimum, maximum and interval, the draw
// among pending kinds, pieces whose kind is not pending or out of range, and
// the piece itself: unharmed by hits, collected only when marked.
#include <map>

#include "CtlCandyFilbert.h"
#include "GameCandyFactory.h"
#include "GameCandyFilbert.h"
#include "obstacles_fixture.h"

namespace {

using board_test::filled;
using board_test::Grid;
using obstacles_test::ObstacleTest;

// The spawner is one shared object, so the tests depend on entering a board to give it a fresh
// state: pending kinds from the goals, limits from the setting line, nothing on the board.
class Collectables : public ObstacleTest
{
  protected:
    // Two collectables of kind 1 and one of kind 6 to collect, besides five red candies.
    void enter(const std::string& setting, const std::string& pieceRow0 = "Ny Ny Ny Ny Ny Ny Ny Ny Ny")
    {
        // Yellow candies everywhere keep collectables out of the start unless a test puts one in
        // the first row. The red goal is there to show that other goals add no pending entry.
        Grid pieces = filled("Ny");
        pieces[0] = pieceRow0;
        setLevel(filled("o"), pieces, "goal drop_1 2\ngoal red 5\ngoal drop_6 1\n" + setting);
        ASSERT_NE(enterBoard(), nullptr);
    }

    GameCandyFilbert* make(int x, int y, int kind, CANDY_FAKE fake = CANDY_FAKE_NONE)
    {
        // Red is asked for, yet the finished piece reports no colour.
        return dynamic_cast<GameCandyFilbert*>(
            board->createCandyWithFake(cell(x, y), CANDY_TYPE_FILBERT, CANDY_COLOR_RED, kind, fake));
    }

    static CtlCandyFilbert* spawner() { return CtlCandyFilbert::getInstance(); }
};

TEST_F(Collectables, GoalsGiveThePendingKindsAndEachPlacedPieceTakesOne)
{
    enter("setting collectable min 1 max 5 interval 2");
    EXPECT_TRUE(contains("CtlCandyFilbert init"));
    // Entries are goal numbers, not collectable kinds: kind 1 stands as 8 and kind 6 as 43. Two of
    // drop_1 and one of drop_6 give three entries.
    EXPECT_EQ(spawner()->getPending(), (std::vector<int>{8, 8, 43}));
    EXPECT_EQ(spawner()->getMinNum(), 1);
    EXPECT_EQ(spawner()->getMaxNum(), 5);
    EXPECT_EQ(spawner()->getInterval(), 2);
    EXPECT_FALSE(spawner()->isMaxFilbertNum());
    // Takes the entry 43; the next call takes one of the two 8s, which leaves a single 8.
    make(0, 0, 6);
    make(1, 0, 1);
    EXPECT_EQ(spawner()->getPending(), (std::vector<int>{8}));
    make(2, 0, 1);
    EXPECT_TRUE(spawner()->getPending().empty());
    EXPECT_EQ(spawner()->getOnBoard(), 3);
    // Three on the board is below the maximum of 5, so an empty pending list alone is enough to
    // count as full, and the spawn question then answers -1 for no spawn.
    EXPECT_TRUE(spawner()->isMaxFilbertNum()) << "nothing is pending";
    EXPECT_EQ(spawner()->checkNeedCreateFilbert(), -1);
}

TEST_F(Collectables, PiecesOfTheStartingBoardTakeTheirEntriesToo)
{
    enter("setting collectable min 1 max 5 interval 2", "F1 Ny Ny Ny Ny Ny Ny Ny Ny");
    // The F1 of the first row has used one of the two 8s.
    EXPECT_EQ(spawner()->getPending(), (std::vector<int>{8, 43}));
    EXPECT_EQ(spawner()->getOnBoard(), 1);
}

TEST_F(Collectables, TheSpawnQuestionFollowsMinimumMaximumAndInterval)
{
    enum Op
    {
        Start,
        Create,
        Step,
        Collect
    };
    struct Case
    {
        const char* setting;
        // Below the minimum a spawn is due at once. Otherwise the turns since the last piece must
        // exceed the interval: with 3, three steps are too few and the fourth is enough. An
        // interval of 0 switches this clock off, so ten steps bring nothing. The maximum holds a
        // due spawn back until a piece is collected. No script creates more than two pieces, the
        // number of drop_1 goals, as a third would not be counted.
        std::vector<std::tuple<Op, int, bool, int>> steps; // op, times, spawns after it, on board
    } cases[] = {
        {"setting collectable min 1 max 2 interval 3",
         {{Start, 0, true, 0},
          {Create, 1, false, 1},
          {Step, 3, false, 1},
          {Step, 1, true, 1}, // the fourth tap after the first one came
          {Create, 1, false, 2},
          {Step, 5, false, 2}, // at the maximum
          {Collect, 1, true, 1},
          {Collect, 3, true, 0}}}, // never below 0
        {"setting collectable min 1 max 3 interval 0",
         {{Start, 0, true, 0}, {Create, 1, false, 1}, {Step, 10, false, 1}, {Collect, 1, true, 0}}},
        {"setting collectable min 2 max 3 interval 1",
         {{Start, 0, true, 0},
          {Create, 1, true, 1}, // below the minimum: at once
          {Create, 1, false, 2},
          {Step, 1, false, 2},
          {Step, 1, true, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        enter(c.setting);
        int x = 0;
        for (const auto& [op, times, spawns, onBoard] : c.steps) {
            SCOPED_TRACE("step " + std::to_string(x));
            for (int i = 0; i < times; ++i) {
                // The step number doubles as the cell, so each created piece gets a place of its
                // own.
                if (op == Create) make(x % 9, 1 + x / 9, 1);
                if (op == Step) spawner()->addFilbertStep();
                if (op == Collect) spawner()->collectFilbert();
            }
            ++x;
            EXPECT_EQ(spawner()->getOnBoard(), onBoard);
            // Asking does not change the spawner, so the question can follow every step.
            EXPECT_EQ(spawner()->checkNeedCreateFilbert() != -1, spawns);
        }
        // The old board leaves the scene before the next case enters a new one.
        scene->removeChild(board);
    }
}

TEST_F(Collectables, TheDrawPicksAmongThePendingKindsByTheirShare)
{
    enter("setting collectable min 3 max 5 interval 2");
    std::map<int, int> drawn;
    // With a minimum of 3 and nothing on the board a spawn is due at every call. Two entries
    // against one suggest about 200 and 100 of 300 draws, so the floor of 50 leaves wide room for
    // chance.
    for (int i = 0; i < 300; ++i)
        drawn[spawner()->checkNeedCreateFilbert()] += 1;
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_GT(drawn[1], drawn[6]) << "two entries of kind 1 against one of kind 6";
    EXPECT_GT(drawn[6], 50);
    EXPECT_EQ(spawner()->getPending().size(), 3u) << "asking takes nothing";

    // Each goal kind gives its collectable kind.
    const std::pair<const char*, int> goals[] = {{"drop_1", 1}, {"drop_2", 2}, {"drop_3", 3}, {"drop_4", 4},
                                                 {"drop_5", 5}, {"drop_6", 6}, {"drop_7", 7}, {"drop_8", 8}};
    for (const auto& [goal, kind] : goals) {
        SCOPED_TRACE(goal);
        setLevel(filled("o"), filled("Ny"),
                 std::string("goal ") + goal + " 1\nsetting collectable min 1 max 1 interval 0\n");
        // Reads the new level without entering a board. One pending entry leaves the draw no
        // choice.
        spawner()->init();
        EXPECT_EQ(spawner()->checkNeedCreateFilbert(), kind);
    }
}

TEST_F(Collectables, APieceNotPendingOrOutOfRangeIsMadeButNotCounted)
{
    enter("setting collectable min 1 max 5 interval 2");
    // Moves the count to 1, so that the return to 0 below can be seen.
    spawner()->addFilbertStep();
    make(0, 1, 3); // no goal of kind 3
    EXPECT_EQ(spawner()->getTurns(), 0) << "it still restarts the count";
    EXPECT_EQ(spawner()->getOnBoard(), 0);
    EXPECT_EQ(spawner()->getPending().size(), 3u);
    for (int kind : {0, 9, -1}) {
        SCOPED_TRACE(kind);
        // Empties the log, so the message found next belongs to this kind.
        clear();
        GameCandyFilbert* odd = make(1, 1, kind);
        ASSERT_NE(odd, nullptr);
        EXPECT_TRUE(contains("collectable kind " + std::to_string(kind) + " is not one of 1 to 8"));
        EXPECT_EQ(odd->getSceneNode(), nullptr);
        EXPECT_EQ(odd->getChildrenCount(), 0u);
        EXPECT_EQ(spawner()->getOnBoard(), 0);
        EXPECT_EQ(CtlCandyFilbert::goalKindOf(kind), -1);
    }
    // Kind 6 is pending here, so only the display flag can be what keeps the entry in the list.
    make(2, 1, 6, CANDY_FAKE_DISPLAY);
    EXPECT_EQ(spawner()->getPending().size(), 3u) << "a display copy is no board piece";
}

TEST_F(Collectables, HitsLeaveItAndOnlyAMarkedPieceIsCollected)
{
    enter("setting collectable min 1 max 5 interval 2");
    GameCandyFilbert* piece = make(3, 3, 6);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->getColor(), CANDY_COLOR_NONE);
    EXPECT_TRUE(showsScene(piece->getSceneNode(), "Candy_Init_11_6.scenova"));
    EXPECT_EQ(piece->getBeatScore(), 1000);
    EXPECT_EQ(spawner()->getOnBoard(), 1);
    hit(3, 3);
    hit(3, 3);
    EXPECT_EQ(at(3, 3), piece);
    EXPECT_FALSE(piece->isCandyDead());
    // Without the mark the call changes nothing. After setColletc the first call collects the
    // piece, and the second one meets a piece that is already dead.
    piece->collect();
    EXPECT_FALSE(piece->isCandyDead()) << "not marked";
    piece->setColletc();
    piece->collect();
    piece->collect();
    EXPECT_TRUE(piece->isCandyDead());
    EXPECT_EQ(at(3, 3), nullptr);
    EXPECT_EQ(spawner()->getOnBoard(), 0);
    EXPECT_TRUE(effectsAt(3, 3).empty()) << "no death effect";
}

} // namespace

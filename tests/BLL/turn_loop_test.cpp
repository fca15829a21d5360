// The turn loop and the input gate: the gate's reasons, the entries and their
// refusals, the level checks of the tap entry, the win bonus, the deferred
// drop's keys and intervals, the after-turn steps and their order (also
// when the player taps again while a turn runs), and events that arrive with
// no turn to take them.
#include <string>
#include <vector>

#include "CtlCandyIdel.h"
#include "CtlCandyPiggy.h"
#include "CtlGameLose.h"
#include "CtlWinCondition.h"
#include "TurnTestEnv.h"

namespace {

using fenmo2d::Vec2;
using namespace turn_test;

// A full board that refills from row 0 with red and yellow, a red pair at the bottom left.
std::string pairLevel(const std::string& more = "", int level = 1)
{
    // Row 0 is made of spawn cells, so a column that loses pieces refills from above. The tests
    // rely on this to get a real drop after each crushed pair.
    Grid tiles = filled("o");
    tiles[0] = "oS oS oS oS oS oS oS oS oS";
    Grid pieces = checker();
    // put() takes the column before the row. The second pair in columns 7 and 8 lies apart from
    // the first, so after a turn on the left pair a tap at (7, 9) still finds a match of its own.
    put(pieces, 0, 9, "Nr");
    put(pieces, 1, 9, "Nr");
    put(pieces, 7, 9, "Nr");
    put(pieces, 8, 9, "Nr");
    // Refills are yellow or blue with weights 100 to 1, so no red piece falls in to join the
    // placed pairs or count for a red goal.
    return source(tiles, pieces, topSpawns() + "rule 1\n  Ny 100\n  Nb 1\n" + more, level);
}

// Fixture for whole turns on a test board. A test starts a level, optionally installs the tracing
// fakes, taps or calls an entry of the loop, and then steps frames until the board has settled.
class TurnLoop : public TurnTest
{
  protected:
    CtlGameLoop* loop = CtlGameLoop::getInstance();
    // Names of the after-turn steps in the order the loop called them. It stays empty until
    // traceTurns() is called, and it is not emptied between the cases of one test, so table-driven
    // tests clear it themselves.
    std::vector<std::string> trace;

    // Replaces the pieces' own after-turn moves with a fake that records the step's name. With
    // both flags false each step reports that nothing moved, so the turn runs through its steps
    // without an extra crush pass.
    void traceTurns(bool iceMoves = false, bool gingerMoves = false)
    {
        // The flags are copied into the lambda, so the answers stay fixed for the case, while the
        // trace is reached through the fixture.
        LevelLinks::fakes().pieceTurn = [this, iceMoves, gingerMoves](const char* name) {
            trace.push_back(name);
            // The comparison uses the std::string just stored, because comparing the const char*
            // with a literal would compare addresses. A true answer means pieces moved, which
            // makes the loop send a crush pass before its next step.
            return (iceMoves && trace.back() == "iceEat") || (gingerMoves && trace.back() == "ginger");
        };
    }
};

TEST(InputGate, ReasonsAreHeldOnceAndReleasedByName)
{
    // The gate is a singleton, so init() is needed to drop reasons that an earlier test may have
    // left in it.
    CtlGameInput* gate = CtlGameInput::getInstance();
    gate->init();
    struct Step
    {
        bool enable;
        const char* reason;
        std::vector<std::string> held;
    };
    // The rows build on each other and cannot be reordered. Holding the loop's reason twice stores
    // it once, so one release is enough; releasing the win reason, which is not held, changes
    // nothing; and input opens again only when the last reason, the booster selection, is gone.
    const Step steps[] = {
        {false, CtlGameInput::kGameLoop, {"INPUT_CONTROL_GAME_LOOP"}},
        {false, CtlGameInput::kGameLoop, {"INPUT_CONTROL_GAME_LOOP"}},
        {false, CtlGameInput::kBoostSelect, {"INPUT_CONTROL_GAME_LOOP", "INPUT_CONTROL_BOOST_SELECT"}},
        {true, CtlGameInput::kGameWin, {"INPUT_CONTROL_GAME_LOOP", "INPUT_CONTROL_BOOST_SELECT"}},
        {true, CtlGameInput::kGameLoop, {"INPUT_CONTROL_BOOST_SELECT"}},
        {true, CtlGameInput::kBoostSelect, {}},
        {true, CtlGameInput::kBoostSelect, {}},
    };
    for (const Step& step : steps) {
        gate->enableInput(step.enable, step.reason);
        EXPECT_EQ(gate->getReasons(), step.held) << step.reason;
        EXPECT_EQ(gate->canInput(), step.held.empty());
    }
    gate->enableInput(false, CtlGameInput::kGameLose);
    gate->enableInputForce();
    EXPECT_FALSE(gate->canInput()) << "forcing changes no reason";
    // The lose reason is still held here; exit() has to drop it, or the gate would stay shut for
    // whoever uses the singleton next.
    gate->exit();
    EXPECT_TRUE(gate->canInput());
}

// The same six cases are checked against CtlGameScore::winBonus in the score tests, so a change to
// the formula has to be made in both functions.
TEST(TurnLoopBonus, WinBonusByMovesLeftAndBoardCells)
{
    struct Case
    {
        int moves, cells, bonus;
    };
    // m * 350, plus d * (30d + 20) for d = cells - m above 0.
    const Case cases[] = {
        {5, 70, 129800}, // 1750 + 65 * 1970
        {0, 70, 148400}, // 70 * 2120
        {70, 70, 24500}, // d = 0: moves only
        {80, 70, 28000}, // d below 0: moves only
        {1, 2, 400},     // 350 + 1 * 50
        {0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CtlGameLoop::winBonus(c.moves, c.cells), c.bonus)
            << c.moves << " moves, " << c.cells << " cells";
}

// An entry is refused only when both flags are up. Active without merging is the state in which
// planning is over and pieces still fall, and there a new tap must be accepted.
TEST_F(TurnLoop, EntriesAreRefusedOnlyWhileATurnIsActiveAndMerging)
{
    ASSERT_TRUE(start(pairLevel()));
    enum Entry
    {
        kDropFirst,
        kTap,
        kBoost
    };
    struct Case
    {
        bool active, merging;
        Entry entry;
        bool refused;
        const char* message;
    };
    // The refused rows come first on purpose: they expect mergeEnds to be empty, and the accepted
    // entries further down add their own merge ends to it. In the accepted rows the message is the
    // one that must not appear.
    const Case cases[] = {
        {true, true, kDropFirst, true, "startWithDropFirst CtlGameLoop is active!"},
        {true, true, kTap, true, "startWithUserExchange CtlGameLoop is active!"},
        {true, true, kBoost, true, "startWithBoostKill CtlGameLoop is active!"},
        {true, false, kTap, false, "startWithUserExchange CtlGameLoop is active!"},
        {false, true, kTap, false, "startWithUserExchange CtlGameLoop is active!"},
        {false, true, kBoost, false, "startWithBoostKill CtlGameLoop is active!"},
        {true, false, kDropFirst, false, "startWithDropFirst CtlGameLoop is active!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message + std::string(c.active ? " active" : "") + (c.merging ? " merging" : ""));
        // Puts the loop back to idle with both flags down, so that a refusal can be recognised by
        // the type still being LOOP_TYPE_IDLE.
        loop->init();
        CtlGameInput::getInstance()->init();
        if (c.active) loop->startActive();
        if (c.merging) loop->startMerge();
        // Read anew for each case, because an accepted tap in an earlier case may have used a
        // move.
        const int moves = CtlMoveLimit::getInstance()->getMoveLimit();
        clear();
        std::vector<Vec2> boosted{cell(0, 9)};
        switch (c.entry) {
        case kDropFirst:
            loop->startWithDropFirst();
            break;
        case kTap:
            loop->startWithUserExchange(cell(0, 9), cell(0, 9));
            break;
        case kBoost:
            loop->startWithBoostKill(boosted);
            break;
        }
        EXPECT_EQ(contains(c.message), c.refused);
        if (c.refused) {
            EXPECT_EQ(loop->getLoopType(), LOOP_TYPE_IDLE) << "a refusal changes nothing";
            EXPECT_TRUE(mergeEnds.empty());
            EXPECT_EQ(CtlMoveLimit::getInstance()->getMoveLimit(), moves);
            EXPECT_TRUE(CtlGameInput::getInstance()->canInput());
        } else {
            const LOOP_TYPE expected = c.entry == kTap     ? LOOP_TYPE_USER_EXCHANGE
                                       : c.entry == kBoost ? LOOP_TYPE_BOOST_KILL
                                                           : LOOP_TYPE_DROP_FIRST;
            EXPECT_EQ(loop->getLoopType(), expected);
        }
        // In a refused case no turn exists that would lower the flags raised by hand, so they are
        // lowered here before the board is left to settle.
        loop->stopActive();
        loop->stopMerge();
        ASSERT_TRUE(settle());
    }
}

// The tap entry looks at the level's state first. The third case has a win and a loss at once and
// must end as won with the full bonus, so the win is tested before the loss.
TEST_F(TurnLoop, TheTapEntryActsOnADoneLevelInsteadOfStartingATurn)
{
    ASSERT_TRUE(start(pairLevel()));
    struct Case
    {
        bool won, lost;
        LOOP_STATUS status;
        int bonus;
    };
    // 20 moves left on a board of 90 cells: 7000 + 70 * 2120.
    const Case cases[] = {{true, false, LOOP_STATUS_WON, 155400},
                          {false, true, LOOP_STATUS_LOST, 0},
                          {true, true, LOOP_STATUS_WON, 155400}};
    for (const Case& c : cases) {
        loop->resetLoopStatus();
        // The previous case's win or loss is forgotten; this one's is waiting for the tap.
        CtlGameInput::getInstance()->init();
        CtlGameLose::getInstance()->resetLost();
        CtlWinCondition::getInstance()->init();
        CtlWinCondition::getInstance()->setIsBonusTimeDoing(false);
        if (c.won) CtlWinCondition::getInstance()->setGameWin();
        // The loss comes from the faked clock standing at zero, while the win is set directly in
        // the win condition, so the two can be combined freely.
        LevelLinks::fakes().clockAtZero = [&c] { return c.lost; };
        // The score is not reset between cases, so the bonus is measured as a difference; the
        // third case is paid on top of the first.
        const int score = CtlGameScore::getInstance()->getScore();
        tapAt(0, 9);
        EXPECT_EQ(loop->getLoopStatus(), c.status);
        EXPECT_EQ(CtlGameScore::getInstance()->getScore() - score, c.bonus);
        EXPECT_FALSE(loop->isActive());
        EXPECT_TRUE(mergeEnds.empty()) << "no crush pass";
        EXPECT_EQ(CtlMoveLimit::getInstance()->getMoveLimit(), 20);
        // The tapped piece belongs to a red pair and would have been crushed by an ordinary turn,
        // so its presence shows that none was started.
        EXPECT_NE(at(0, 9), nullptr);
    }
}

TEST_F(TurnLoop, ALoneCandyEndsItsTurnAtOnceWithoutAMove)
{
    ASSERT_TRUE(start(pairLevel()));
    traceTurns();
    tapAt(4, 4);
    // The false is the pass reporting that it crushed nothing. The loop then closes the turn on
    // the spot, without counting a move or asking for a drop.
    EXPECT_EQ(mergeEnds, std::vector<bool>{false});
    EXPECT_FALSE(loop->isActive());
    EXPECT_FALSE(loop->getMoveCounted());
    EXPECT_EQ(CtlMoveLimit::getInstance()->getMoveLimit(), 20);
    EXPECT_TRUE(trace.empty()) << "no after-turn steps";
    EXPECT_TRUE(CtlGameInput::getInstance()->canInput());
    EXPECT_EQ(timesPlayed(GameCandyNormal::kShakeSound), 1);
    EXPECT_TRUE(dropEnds.empty());
}

TEST_F(TurnLoop, AfterTurnStepsRunOnceInOrderForTapTurnsThatCrushed)
{
    struct Case
    {
        const char* name;
        bool won;
        std::vector<std::string> steps;
    };
    // A win during the turn cuts the list down: ginger, piggy, diamond and ufo are left out, while
    // iceEat and the clock still run.
    const Case cases[] = {
        {"playing", false, {"iceEat", "ginger", "clock", "piggy", "diamond", "ufo"}},
        {"won during the turn", true, {"iceEat", "clock"}},
    };
    for (const Case& c : cases) {
        // Each case starts its own level, which brings the move count back to 20; that is why both
        // cases expect 19 at the end.
        SCOPED_TRACE(c.name);
        // The tapped red pair is the whole goal of the won case.
        ASSERT_TRUE(start(pairLevel(c.won ? "goal red 2\n" : "")));
        trace.clear();
        traceTurns();
        tapAt(0, 9);
        ASSERT_TRUE(settle());
        EXPECT_EQ(trace, c.steps);
        // The step values run from 0 to kAfterTurnSteps - 1, so the cast reaches each of them. A
        // skipped step must stay marked as not done.
        for (int step = 0; step < CtlGameLoop::kAfterTurnSteps; ++step) {
            const bool skipped = c.won && step != CtlGameLoop::kStepIceEat && step != CtlGameLoop::kStepClock;
            EXPECT_EQ(loop->isStepDone(static_cast<CtlGameLoop::AfterTurnStep>(step)), !skipped) << step;
        }
        EXPECT_EQ(CtlMoveLimit::getInstance()->getMoveLimit(), 19);
    }
}

// After-turn steps belong to tap turns. A booster turn and a level-start turn both run to their
// end here and must leave the trace empty.
TEST_F(TurnLoop, BoosterAndLevelStartTurnsMoveNoPieces)
{
    ASSERT_TRUE(start(pairLevel()));
    traceTurns();
    std::vector<Vec2> cells{cell(0, 9), cell(1, 9)};
    loop->startWithBoostKill(cells);
    EXPECT_FALSE(CtlGameInput::getInstance()->canInput()) << "a booster turn holds the loop's lock";
    ASSERT_TRUE(settle());
    EXPECT_TRUE(CtlGameInput::getInstance()->canInput());
    EXPECT_EQ(CtlMoveLimit::getInstance()->getMoveLimit(), 20) << "a booster takes no move";
    loop->startWithDropFirst();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(trace.empty());
    // The first merge end is the booster's pass. It did crush the pair, so the empty trace is not
    // merely the result of a turn that crushed nothing.
    EXPECT_EQ(mergeEnds.front(), true);
}

TEST_F(TurnLoop, APieceStepThatMovedSendsAPassBeforeTheNextStep)
{
    struct Case
    {
        bool iceMoves, gingerMoves;
        const char* key;
        float delay;
    };
    // Each row lets one step report a move and names the key and delay under which the loop then
    // schedules its crush pass.
    const Case cases[] = {{true, false, CtlGameLoop::kIceEatKey, 0.2f},
                          {false, true, CtlGameLoop::kGingerKey, 0.85f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(start(pairLevel()));
        trace.clear();
        traceTurns(c.iceMoves, c.gingerMoves);
        tapAt(0, 9);
        // Stops at the first frame on which the pass is scheduled. The limit of 1200 frames keeps
        // the loop finite, and the assertion after it turns a timeout into a failure.
        for (int i = 0; i < 1200 && !board->isScheduled(c.key); ++i)
            player->stepFrames(1);
        ASSERT_TRUE(board->isScheduled(c.key));
        // The loop pauses at the step that moved: the trace ends with iceEat in the first case and
        // with iceEat, ginger in the second. The remaining steps wait for the pass.
        const std::vector<std::string> before = trace;
        EXPECT_EQ(before.back(), c.iceMoves ? "iceEat" : "ginger");
        const size_t passes = mergeEnds.size();
        // The pass belongs to its turn: no tap or booster starts another one meanwhile.
        EXPECT_TRUE(loop->refusesEntry());
        // Empties the recorded log lines so that the messages below come from the two refused
        // entries. The merge ends are kept, since their count is compared with passes afterwards.
        clear();
        tapAt(7, 9);
        EXPECT_TRUE(contains("----------CtlGameLoop runs its after-turn steps!----------"));
        EXPECT_TRUE(contains("startWithUserExchange CtlGameLoop is active!"));
        std::vector<Vec2> boosted{cell(7, 9)};
        loop->startWithBoostKill(boosted);
        EXPECT_TRUE(contains("startWithBoostKill CtlGameLoop is active!"));
        EXPECT_NE(at(7, 9), nullptr) << "the refused entries crushed nothing";
        EXPECT_TRUE(CtlGameInput::getInstance()->canInput());
        // The two runs bracket the delay: for 0.2 s the checks fall at 0.15 s and 0.25 s, for 0.85
        // s at 0.80 s and 0.90 s.
        run(c.delay - 0.05f);
        EXPECT_EQ(mergeEnds.size(), passes) << "the pass waits its delay";
        run(0.1f);
        EXPECT_EQ(mergeEnds.size(), passes + 1);
        ASSERT_TRUE(settle());
        // After the extra pass the loop goes on with the step that follows the one that moved.
        // Starting over would record iceEat twice.
        EXPECT_EQ(trace, (std::vector<std::string>{"iceEat", "ginger", "clock", "piggy", "diamond", "ufo"}))
            << "each step once";
        EXPECT_FALSE(loop->refusesEntry());
        EXPECT_EQ(CtlMoveLimit::getInstance()->getMoveLimit(), 19);
        // Once the turn has finished the next tap is a turn of its own.
        tapAt(7, 9);
        ASSERT_TRUE(settle());
        EXPECT_EQ(CtlMoveLimit::getInstance()->getMoveLimit(), 18);
        // The trace was not cleared in between, so 12 is the six steps of the first turn plus the
        // six of the second.
        EXPECT_EQ(trace.size(), 12u);
    }
}

TEST_F(TurnLoop, TheDropFollowsUnderACounterKeyAndAPlanningRequestBecomesDropAgain)
{
    ASSERT_TRUE(start(pairLevel()));
    // The counter is raised before it goes into the key, so starting from 1 the two requests get
    // the keys ending in 2 and 3. Different keys keep the second request from replacing the first.
    game::_dropCnt = 1;
    loop->startCandyDropSchedule(false, false);
    loop->startCandyDropSchedule(true, false);
    EXPECT_TRUE(board->isScheduled("CtlGameLoop_onMergeEnd2"));
    EXPECT_TRUE(board->isScheduled("CtlGameLoop_onMergeEnd3"));
    CtlGameCandyDrop* drop = CtlGameCandyDrop::getInstance();
    auto* director = fenmo2d::Director::getInstance();
    // The director is stepped directly to control the time exactly: 0.004 s is still short of the
    // 0.005 s delay, and another 0.002 s passes it.
    director->stepFrame(0.004f);
    EXPECT_FALSE(drop->getDropDoing()) << "0.005 s after the crush";
    director->stepFrame(0.002f);
    EXPECT_TRUE(drop->getDropDoing()) << "the first starts a pass";
    // Both callbacks fire in the same frame. The second must not start a pass of its own beside
    // the running one, so it only leaves a mark that the drop has to plan again.
    EXPECT_TRUE(drop->getDropAgain()) << "the second finds it planning";
    EXPECT_TRUE(contains("[ERROR] ---------- Drop is doing!!!!!!"));
    ASSERT_TRUE(settle());
    EXPECT_FALSE(drop->getDropAgain());
    EXPECT_EQ(dropEnds.size(), 1u) << "one end for both requests";
}

TEST_F(TurnLoop, PlanningTicksComeEveryIntervalOfTheirKind)
{
    struct Case
    {
        bool portals;
        bool specialMade;
        float interval;
    };
    // A new special lengthens the interval, to 0.09 s without portals and 0.05 s with them.
    // Without a new special it is 0.01 s either way.
    const Case cases[] = {
        {false, false, 0.01f}, {false, true, 0.09f}, {true, true, 0.05f}, {true, false, 0.01f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.portals ? "portals " : "") + (c.specialMade ? "special" : "plain"));
        ASSERT_TRUE(start(pairLevel(c.portals ? "portal 5,4 -> 7,4\n" : "")));
        CtlGameCandyDrop* drop = CtlGameCandyDrop::getInstance();
        drop->startCandyDrop(c.specialMade);
        const auto director = fenmo2d::Director::getInstance();
        // Ticks of 1 ms: the first planning step comes one interval after the start.
        float t = 0.f;
        while (drop->getStepCount() == 0 && t < 1.f) {
            director->stepFrame(0.001f);
            t += 0.001f;
        }
        // The tolerance is two and a half ticks of 1 ms. It allows for rounding in the summed time
        // and is still far below the gaps between 0.01, 0.05 and 0.09.
        EXPECT_NEAR(t, c.interval, 0.0025f);
        ASSERT_TRUE(settle());
    }
}

TEST_F(TurnLoop, EndEventsWithNoTurnActiveAreIgnored)
{
    ASSERT_TRUE(start(pairLevel()));
    const int moves = CtlMoveLimit::getInstance()->getMoveLimit();
    // The event says that something was crushed, the case in which an active turn would schedule a
    // drop. With false the check for a missing schedule would prove nothing.
    bool crushed = true;
    auto* events = fenmo2d::Director::getInstance()->getEventDispatcher();
    events->dispatchCustomEvent(CtlCandyMerge::kEventMergeEnd, &crushed);
    events->dispatchCustomEvent(CtlGameCandyDrop::kEventDropEnd, nullptr);
    EXPECT_TRUE(contains("a merge end with no turn active is ignored"));
    EXPECT_TRUE(contains("a drop end with no turn active is ignored"));
    // This is the key the next drop request would get, because the counter is raised by one before
    // use.
    EXPECT_FALSE(board->isScheduled("CtlGameLoop_onMergeEnd" + std::to_string(game::_dropCnt + 1)));
    EXPECT_FALSE(loop->isActive());
    EXPECT_TRUE(settle());
    EXPECT_EQ(CtlMoveLimit::getInstance()->getMoveLimit(), moves);
}

TEST_F(TurnLoop, TheLevelStartTurnArmsTheHintThenTellsTheGameStarted)
{
    CtlCandyIdel* idel = CtlCandyIdel::getInstance();
    std::vector<bool> armedAtStart;
    auto* events = fenmo2d::Director::getInstance()->getEventDispatcher();
    // The listener must exist before start(), which plays the level-start turn. It records the
    // hint's state at the moment of the event, since a check made afterwards could not tell which
    // of the two came first.
    auto* listener = events->addCustomEventListener(CtlGameLoop::kEventGameStart, [&](fenmo2d::EventCustom*) {
        armedAtStart.push_back(idel->isTipArmed());
    });
    ASSERT_TRUE(start(pairLevel()));
    // The listener refers to local variables of this test, so it is removed before they go out of
    // scope.
    events->removeEventListener(listener);
    EXPECT_EQ(armedAtStart, std::vector<bool>{true}) << "armed before the game-start event, which comes once";
    // The tap stops the hint; the settled turn arms it again.
    tapAt(0, 9);
    EXPECT_FALSE(idel->isTipArmed());
    ASSERT_TRUE(settle());
    EXPECT_TRUE(idel->isTipArmed());
}

TEST_F(TurnLoop, ATapRefusedForWaitingPiecesLeavesThePreviousTurnAsItWas)
{
    ASSERT_TRUE(start(pairLevel()));
    traceTurns();
    tapAt(0, 9);
    // The first turn's planning is done and its pieces are still falling.
    for (int i = 0; i < 600 && (loop->isMerging() || CtlGameCandyDrop::getInstance()->getMovingCount() == 0);
         ++i)
        player->stepFrames(1);
    // These three checks pin the state down: the turn is active but no longer merging, so the two
    // flags alone would let the tap in. The refusal below can then only come from the waiting
    // pieces.
    ASSERT_TRUE(loop->isActive());
    ASSERT_GT(CtlGameCandyDrop::getInstance()->getMovingCount(), 0);
    ASSERT_TRUE(loop->getMoveCounted());
    // Raised by hand to stand for pieces that are still waiting, and lowered by hand below so that
    // the turn can settle.
    loop->setHasWaitForDead(true);
    const size_t passes = mergeEnds.size();
    loop->startWithUserExchange(cell(7, 9), cell(7, 9));
    EXPECT_TRUE(contains("---------- return GetHasWaitForDead"));
    EXPECT_EQ(mergeEnds.size(), passes) << "a refused tap sends no merge end";
    EXPECT_TRUE(loop->isActive());
    EXPECT_TRUE(loop->getMoveCounted()) << "the running turn keeps its move";
    EXPECT_EQ(loop->getLoopType(), LOOP_TYPE_USER_EXCHANGE);
    EXPECT_EQ(CtlMoveLimit::getInstance()->getMoveLimit(), 19);
    loop->setHasWaitForDead(false);
    ASSERT_TRUE(settle());
    EXPECT_EQ(trace.size(), 6u) << "the first turn's after-turn steps still run";
    EXPECT_NE(at(7, 9), nullptr) << "the refused tap crushed nothing";
}

// Frames until the turn's drop planning is done and its pieces are still falling.
void untilPiecesFall(levelplay::LevelPlayer& player)
{
    CtlGameLoop* loop = CtlGameLoop::getInstance();
    CtlGameCandyDrop* drop = CtlGameCandyDrop::getInstance();
    // Both conditions are needed: merging covers the crush and the planning, and the moving count
    // makes sure pieces are really in the air. After 600 frames it returns without complaint, so
    // callers assert the state they need.
    for (int i = 0; i < 600 && (loop->isMerging() || drop->getMovingCount() == 0); ++i)
        player.stepFrames(1);
}

TEST_F(TurnLoop, EveryTapThatUsedAMoveGetsItsAfterTurnStepsWhateverIsTappedMeanwhile)
{
    const std::vector<std::string> round = {"iceEat", "ginger", "clock", "piggy", "diamond", "ufo"};
    struct Case
    {
        const char* name;
        int x, y; // the second tap, while the first turn's pieces fall
        int movesUsed;
    };
    // The second tap uses a move only in the last case. The lone candy and the falling piece crush
    // nothing, yet they must not cost the first turn its steps.
    const Case cases[] = {
        {"a lone candy", 4, 4, 1},
        {"a falling piece", 0, 5, 1},
        {"another pair", 7, 9, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(start(pairLevel()));
        trace.clear();
        traceTurns();
        tapAt(0, 9);
        untilPiecesFall(*player);
        ASSERT_TRUE(loop->isActive());
        ASSERT_FALSE(loop->isMerging());
        // Only the falling-piece case taps column 0. Its cell (0, 5) stands above the crushed
        // pair, so the piece there is on its way down.
        if (c.x == 0) {
            ASSERT_TRUE(at(c.x, c.y)->getDropStatus()) << "the tapped piece falls";
        }
        tapAt(c.x, c.y);
        EXPECT_TRUE(trace.empty()) << "the steps wait for the turn's pieces to land";
        ASSERT_TRUE(settle());
        std::vector<std::string> expected;
        // Two used moves give two complete rounds, one after the other, so the expected trace
        // holds 12 names for the case with another pair.
        for (int i = 0; i < c.movesUsed; ++i)
            expected.insert(expected.end(), round.begin(), round.end());
        EXPECT_EQ(trace, expected);
        EXPECT_EQ(CtlMoveLimit::getInstance()->getMoveLimit(), 20 - c.movesUsed);
        EXPECT_EQ(player->checkInvariants(), std::vector<std::string>{});
    }
}

TEST_F(TurnLoop, APieceThatFallsWhileItSlidesFromAPiggysSwapEndsOnItsCell)
{
    // The swapping piggy above the red pair can only go down: above and right are locked.
    Grid tiles = filled("o");
    tiles[0] = "oS oS oS oS oS oS oS oS oS";
    // The piggy at (0, 7) has the board's edge on its left, and the locks at (0, 6) and (1, 7)
    // close the way up and to the right. That leaves (0, 8), which makes the swap predictable.
    tiles[6] = "oL o o o o o o o o";
    tiles[7] = "o oL o o o o o o o";
    Grid pieces = checker();
    put(pieces, 0, 9, "Nr");
    put(pieces, 1, 9, "Nr");
    put(pieces, 7, 9, "Nr");
    put(pieces, 8, 9, "Nr");
    put(pieces, 0, 7, "P17");
    ASSERT_TRUE(start(source(tiles, pieces, topSpawns() + "rule 1\n  Ny 100\n  Nb 1\n")));
    GameCandy* piggy = at(0, 7);
    GameCandy* partner = at(0, 8);
    ASSERT_TRUE(piggy && partner);
    traceTurns(); // the turn's own piggy step stays out of the way
    ASSERT_TRUE(CtlCandyPiggy::getInstance()->startCandyPiggy());
    // The cells are exchanged at once, while the pieces on screen are still sliding to their new
    // places.
    ASSERT_EQ(at(0, 8), piggy);
    ASSERT_EQ(at(0, 7), partner);
    // Both still slide when the pair under them is crushed and they fall.
    run(0.05f);
    tapAt(0, 9);
    ASSERT_TRUE(settle());
    // Crushing (0, 9) lowers the column by one cell: the piggy goes from row 8 to row 9 and its
    // partner from row 7 to row 8.
    EXPECT_EQ(at(0, 9), piggy);
    EXPECT_EQ(at(0, 8), partner);
    EXPECT_EQ(player->checkInvariants(), std::vector<std::string>{});
    // The slide and the fall both move the same piece. If the slide went on after the fall, the
    // piece would end beside its cell although the board's own record is right.
    for (GameCandy* piece : {piggy, partner})
        EXPECT_EQ(piece->getPosition(), board->getGridPosition(piece->getLogicPos()));
}

TEST_F(TurnLoop, ATapBetweenACascadeCrushAndItsDropIsRefused)
{
    // The red pair at the bottom left lets a collectable down onto an exit cell:
    // the pass after the first drop collects it, and its drop follows.
    Grid tiles = filled("o");
    tiles[0] = "oS oS oS oS oS oS oS oS oS";
    put(tiles, 0, 9, "oX");
    Grid pieces = checker();
    put(pieces, 0, 9, "Nr");
    put(pieces, 1, 9, "Nr");
    // The collectable stands directly above the red piece on the exit cell, so crushing the pair
    // drops it onto the exit by one row.
    put(pieces, 0, 8, "F1");
    put(pieces, 7, 9, "Nr");
    put(pieces, 8, 9, "Nr");
    ASSERT_TRUE(start(source(tiles, pieces, topSpawns() + "rule 1\n  Ny 100\n  Nb 1\n")));
    traceTurns();
    tapAt(0, 9);
    for (int i = 0; i < 600 && mergeEnds.size() < 2; ++i)
        player->stepFrames(1);
    ASSERT_EQ(mergeEnds, (std::vector<bool>{true, true})) << "the tap's pass, then the collection";
    // The drop was already requested, so its key carries the counter's present value. The test has
    // stopped in the short gap in which the drop is scheduled but has not begun.
    ASSERT_TRUE(board->isScheduled(CtlGameLoop::kDropKeyPrefix + std::to_string(game::_dropCnt)));
    EXPECT_TRUE(loop->refusesEntry());
    clear();
    tapAt(7, 9);
    EXPECT_TRUE(contains("startWithUserExchange CtlGameLoop is active!"));
    EXPECT_NE(at(7, 9), nullptr);
    ASSERT_TRUE(settle());
    // The cascade belongs to the first tap, so both passes together cost one move, and the refused
    // tap costs none.
    EXPECT_EQ(CtlMoveLimit::getInstance()->getMoveLimit(), 19);
    EXPECT_EQ(player->checkInvariants(), std::vector<std::string>{});
    tapAt(7, 9);
    ASSERT_TRUE(settle());
    EXPECT_EQ(CtlMoveLimit::getInstance()->getMoveLimit(), 18);
}

} // namespace

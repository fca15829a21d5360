// The lose check: what loses a level and with which kind (moves or time
// before a ginger home, before a clock at 0), one loss sequence per loss
// (sound, skill, lock, the popup 1.5 s later), a declared loss, the level's
// skill mark, the popup's timer ending with its layer, and the clocks the
// continue sets back.
#include <utility>

#include "CtlCandyClock.h"
#include "CtlGameInput.h"
#include "LevelLinks.h"
#include "PlayerData.h"
#include "goals_fixture.h"

namespace {

using board_test::filled;
using board_test::Grid;
using goals_test::GoalsTest;

// The controllers used here are singletons, so a loss recorded by one case is still there for the
// next. That is why the table tests forget the loss themselves at the start of each round.
class LoseCheck : public GoalsTest
{
  protected:
    void TearDown() override
    {
        // The fakes installed by the tests capture locals of the test body by reference. Those
        // locals are gone when this runs, so the fakes have to go before anything can call them
        // again.
        LevelLinks::resetFakes();
        GoalsTest::TearDown();
    }
    static CtlGameLose* lose() { return CtlGameLose::getInstance(); }
    // The sounds of the loss, in the order they were played.
    std::vector<std::string> lossSounds() const
    {
        // Other sounds are filtered out but the order is kept, so a ginger loss can be checked as
        // its own sound first and the general one second.
        std::vector<std::string> sounds;
        for (const std::string& f : played)
            if (f == "sound_ginger_win.mp3" || f == "sound_game_lose.mp3") sounds.push_back(f);
        return sounds;
    }
};

TEST_F(LoseCheck, MovesOrTimeComeBeforeAGingerHomeWhichComesBeforeAClockAtZero)
{
    struct Case
    {
        std::string limit;
        bool ginger, clock;
        std::string popup;
        int code;
        std::vector<std::string> sounds;
    };
    const std::string lost = "sound_game_lose.mp3", ginger = "sound_ginger_win.mp3";
    // Each row leaves the weaker causes switched on to show which one wins: with no moves left, a
    // ginger home and a clock at 0, the result is "lose 2" and the ginger sound stays silent. The
    // last row has no cause at all.
    const Case cases[] = {
        {"moves 0", true, true, "lose 2", CtlGameLose::kCodeMoves, {lost}},
        {"time 0", true, true, "lose 4", CtlGameLose::kCodeTime, {lost}},
        {"moves 5", true, true, "lose 1", CtlGameLose::kCodeGinger, {ginger, lost}},
        {"time 5", true, false, "lose 1", CtlGameLose::kCodeGinger, {ginger, lost}},
        {"moves 5", false, true, "lose 3", CtlGameLose::kCodeClock, {lost}},
        {"moves 5", false, false, "", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit + (c.ginger ? " ginger" : "") + (c.clock ? " clock" : ""));
        // A recorded loss makes the next check answer true without acting. Without this reset, the
        // second row would get no popup and the last row would still count as lost.
        lose()->resetLost();
        layer.calls.clear();
        played.clear();
        // Both fakes refer to the current row. They are replaced in the next round, and the table
        // outlives the loop.
        LevelLinks::fakes().gingerWin = [&c] { return c.ginger; };
        LevelLinks::fakes().clockAtZero = [&c] { return c.clock; };
        enterLevel(c.limit + "\ngoal red 5");
        EXPECT_EQ(lose()->checkGameLose(), !c.popup.empty());
        // Just past the popup's delay of 1.5 s, so the call is recorded by now, or its absence
        // means that none was due.
        step(1.6f);
        EXPECT_EQ(layer.callsOf("lose"),
                  c.popup.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.popup});
        EXPECT_EQ(lossSounds(), c.sounds);
        // The row without a loss has no code to compare, so its 0 is not checked.
        if (!c.popup.empty()) {
            EXPECT_EQ(lose()->getLastCode(), c.code);
        }
    }
}

TEST_F(LoseCheck, TheContinueSetsClocksOfSevenOrLessBackToEight)
{
    // After 30 turn ends: clocks showing 0, 7, 8 and 9 in row 2 and 3 in row 6.
    Grid pieces = filled("Nb");
    pieces[2] = "Cr Cg37 Cb38 Cy39 Nb Nb Nb Nb Nb";
    pieces[6] = "Nb Nb Nb Nb Nb Nb Nb Nb Cr33";
    std::vector<std::pair<int, int>> added; // (count shown, count added)
    // This fake only records. The clock keeps its count, so getData() gives the number shown
    // before the addition.
    LevelLinks::fakes().addClockCount = [&added](GameCandy* clock, int n) {
        added.emplace_back(clock->getData(), n);
    };
    enterLevel("moves 5\ngoal red 5", filled("o"), pieces);
    // Each call takes one off a clock's count: 37 - 30 = 7, 38 - 30 = 8, 39 - 30 = 9 and 33 - 30 =
    // 3.
    for (int turn = 0; turn < 30; ++turn)
        CtlCandyClock::getInstance()->processClock();
    lose()->resetLostClock();
    // The amount added is 8 minus the count shown: 8 - 0 = 8, 8 - 7 = 1 and 8 - 3 = 5. The
    // comparison includes the order, so row 2 has to come before row 6.
    const std::vector<std::pair<int, int>> expected = {{0, 8}, {7, 1}, {3, 5}};
    EXPECT_EQ(added, expected) << "row by row, left to right; 8 and 9 stay";
}

TEST_F(LoseCheck, MovesOrTimeUsedUpLoseTheLevel)
{
    struct Case
    {
        std::string limit;
        bool lost;
        std::string popup;
        int code;
    };
    // Both kinds of limit are tried on each side of the edge: 0 left is a loss, 1 left is not.
    const Case cases[] = {
        {"moves 0", true, "lose 2", CtlGameLose::kCodeMoves},
        {"time 0", true, "lose 4", CtlGameLose::kCodeTime},
        {"moves 1", false, "", 0},
        {"time 1", false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        lose()->resetLost();
        // Drops the popup call of the round before, which would otherwise be counted in this one.
        layer.calls.clear();
        enterLevel(c.limit + "\ngoal red 5");
        EXPECT_EQ(lose()->checkGameLose(), c.lost);
        EXPECT_EQ(lose()->isLost(), c.lost);
        step(1.6f);
        EXPECT_EQ(layer.callsOf("lose"),
                  c.lost ? std::vector<std::string>{c.popup} : std::vector<std::string>{});
        if (c.lost) {
            EXPECT_EQ(lose()->getLastCode(), c.code);
        }
    }
}

TEST_F(LoseCheck, ALossIsActedOnOnce)
{
    game::_lvId = 30;
    CtlPlayerSkill::getInstance()->enablePLayerSkill(true);
    const int skill = CtlPlayerSkill::getInstance()->getScore();
    enterLevel("moves 0\ngoal red 5");
    EXPECT_TRUE(lose()->checkGameLose());
    EXPECT_EQ(timesPlayed("sound_game_lose.mp3"), 1);
    EXPECT_EQ(CtlPlayerSkill::getInstance()->getScore(), skill - 10);
    EXPECT_TRUE(host->isScheduled(CtlGameLose::kLosePopupKey));
    // The whole list is compared, so a second lock or a further reason would fail here and again
    // after the repeated loss below.
    const std::vector<std::string> locked = {CtlGameInput::kGameLose};
    EXPECT_EQ(CtlGameInput::getInstance()->getReasons(), locked);

    // The popup opens 1.5 s after the loss, on the level layer.
    step(1.45f);
    EXPECT_TRUE(layer.callsOf("lose").empty());
    EXPECT_TRUE(lose()->checkGameLose()); // a second check only answers
    // Code 5 must not replace the first loss: the popup stays "lose 2" and the last code stays
    // kCodeMoves.
    lose()->setGameLose(5);               // and so does a later declared loss
    step(0.1f);
    EXPECT_EQ(layer.callsOf("lose"), std::vector<std::string>{"lose 2"});
    // Long enough for a second popup to show up if the timer repeated or the later loss had
    // started its own.
    step(2.f);
    EXPECT_EQ(layer.callsOf("lose").size(), 1u);
    EXPECT_EQ(timesPlayed("sound_game_lose.mp3"), 1);
    EXPECT_EQ(CtlPlayerSkill::getInstance()->getScore(), skill - 10);
    EXPECT_EQ(lose()->getLastCode(), CtlGameLose::kCodeMoves);
    EXPECT_EQ(CtlGameInput::getInstance()->getReasons(), locked);

    // Once the loss is forgotten, the next check acts again.
    lose()->resetLost();
    EXPECT_TRUE(lose()->checkGameLose());
    EXPECT_EQ(timesPlayed("sound_game_lose.mp3"), 2);
}

TEST_F(LoseCheck, ADeclaredLossOpensTheSamePopup)
{
    // With 12 moves left the limit is no cause, so the true answer of the check below comes from
    // the declared loss.
    enterLevel("moves 12\ngoal red 5");
    lose()->setGameLose(5);
    EXPECT_TRUE(lose()->isLost());
    EXPECT_EQ(lose()->getLastCode(), 5);
    EXPECT_TRUE(lose()->checkGameLose());
    step(1.6f);
    // Code 5 opens "lose 1", the popup a ginger loss also gets, while getLastCode() still tells
    // the two apart.
    EXPECT_EQ(layer.callsOf("lose"), std::vector<std::string>{"lose 1"});
    EXPECT_EQ(timesPlayed("sound_game_lose.mp3"), 1);
}

TEST_F(LoseCheck, TheFirstLossOfLevelsUpToTenMarksTheSkillRecord)
{
    struct Case
    {
        int level;
        bool marked;
    };
    // 10 and 11 sit on the two sides of the limit. Level 3 comes last to show that a low level is
    // still marked after higher ones were lost.
    for (const Case& c : {Case{10, true}, Case{11, false}, Case{3, true}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        lose()->resetLost();
        game::_lvId = c.level;
        enterLevel("moves 0\ngoal red 5");
        ASSERT_TRUE(lose()->checkGameLose());
        EXPECT_EQ(PlayerData::getInstance()->isPlayerSkillRecord(c.level), c.marked);
    }
}

TEST_F(LoseCheck, ThePopupTimerEndsWithTheLevelLayer)
{
    enterLevel("moves 0\ngoal red 5");
    ASSERT_TRUE(lose()->checkGameLose());
    // Keeps the node alive once its parent lets go of it, until the release at the end. The
    // assertion stands before this line, so an early return leaves no reference behind.
    host->retain();
    host->removeFromParent();
    // Longer than the popup's delay, so a timer that had outlived the removal would have fired.
    step(2.f);
    EXPECT_TRUE(layer.callsOf("lose").empty());
    host->release();
}

} // namespace

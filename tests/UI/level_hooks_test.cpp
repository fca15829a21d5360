// The in-game layer's hooks and clock: the time text, the clock running out
// (one lose check, the label at "00:00") or stopped by a win, the star
// markers, the board shakes, the moves display, the moves-left callouts and
// the role figure.
#include "level_screen_fixture.h"

namespace {

using fenmo2d::Node;
using fenmo2d::Vec2;
using level_screen_test::LevelScreenTest;

class LevelHooks : public LevelScreenTest
{
};

TEST_F(LevelHooks, TimeLeftIsWrittenAsMinutesAndSeconds)
{
    struct Case
    {
        int seconds;
        const char* text;
    };
    // The cases sit on both sides of the minute: 59 stays in the seconds, 60 carries over, and 75
    // splits into 1 minute and 15 seconds. Both fields are padded to two digits, and a negative
    // time such as -3 is written as zero.
    const Case cases[] = {{0, "00:00"},  {9, "00:09"},   {59, "00:59"}, {60, "01:00"},
                          {75, "01:15"}, {600, "10:00"}, {-3, "00:00"}};
    for (const Case& c : cases)
        EXPECT_EQ(LyGame::formatTimeLeft(c.seconds), c.text) << c.seconds;
}

TEST_F(LevelHooks, WhenTheTimeRunsOutTheClockStopsAndTheLevelIsLostOnce)
{
    setLevelLines("time 3\ngoal red 50");
    ASSERT_NE(enterLevelScene(), nullptr);
    std::vector<std::string> shown;
    // Five steps for a clock of three seconds: the last two show that nothing counts below zero
    // and that the loss is not raised again.
    for (int second = 1; second <= 5; ++second) {
        step(1.f);
        shown.push_back(label("lbTimeLimit"));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"00:02", "00:01", "00:00", "00:00", "00:00"}));
    EXPECT_FALSE(lyGame->isScheduled(LyGame::kTimeKey));
    // On a time level the move limit holds the seconds left, so it ends at 0 together with the
    // label.
    EXPECT_EQ(CtlMoveLimit::getInstance()->getMoveLimit(), 0);
    EXPECT_TRUE(CtlGameLose::getInstance()->isLost());
    EXPECT_EQ(count("onGameLose loseCondition = 4"), 1);
    EXPECT_EQ(timesPlayed("sound_game_lose.mp3"), 1);
}

TEST_F(LevelHooks, AWinFreezesTheClockAtZero)
{
    setLevelLines("time 40\ngoal red 50");
    ASSERT_NE(enterLevelScene(), nullptr);
    // Slightly more than two seconds, so that the second tick has surely come: 40 - 2 = 38.
    step(2.02f);
    EXPECT_EQ(label("lbTimeLimit"), "00:38");
    // The win is set directly, with the goal still unmet; the clock notices it within the next
    // second.
    CtlWinCondition::getInstance()->setGameWin();
    step(1.f);
    EXPECT_EQ(label("lbTimeLimit"), "00:00");
    EXPECT_FALSE(lyGame->isScheduled(LyGame::kTimeKey));
    // Only the label drops to zero. The count keeps the 38 seconds that were left when the win
    // came.
    EXPECT_EQ(CtlMoveLimit::getInstance()->getMoveLimit(), 38);
    EXPECT_FALSE(CtlGameLose::getInstance()->isLost());
}

TEST_F(LevelHooks, StarEventsLightTheirMarkerOnly)
{
    setLevelLines("moves 20\ngoal red 50");
    ASSERT_NE(enterLevelScene(), nullptr);
    auto marker = [this](int i) { return lyGame->getCoreLayer("GameStar" + std::to_string(i)); };
    for (int i = 1; i <= 3; ++i)
        ASSERT_NE(marker(i), nullptr);
    struct Case
    {
        intptr_t star;
        std::vector<std::string> playing; // markers 1 to 3
    };
    // The order matters, because a lit marker stays lit for the cases after it. The numbers
    // outside 1 to 3 come first, while every marker is still dark; then 2 lights alone, which
    // shows that a star does not light the ones below it.
    const Case cases[] = {
        {0, {"", "", ""}},
        {4, {"", "", ""}},
        {-1, {"", "", ""}},
        {2, {"", "enable", ""}},
        {1, {"enable", "enable", ""}},
        {3, {"enable", "enable", "enable"}},
    };
    for (const Case& c : cases) {
        // The star's number travels in the pointer value itself; it is not an address to be read.
        dispatch(CtlGameScore::kEventStarReach, reinterpret_cast<void*>(c.star));
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(running(marker(i)), c.playing[i - 1]) << "star " << c.star << " marker " << i;
    }
}

TEST_F(LevelHooks, ShakesMoveTheBoardHolderAndBringItBack)
{
    setLevelLines("moves 20\ngoal red 50");
    ASSERT_NE(enterLevelScene(), nullptr);
    Node* holder = lyGame->getByName("baseNd");
    // Taken before any shake, as both directions are measured from this one position.
    const Vec2 home = holder->getPosition();
    struct Sample
    {
        float at;     // seconds after the shake began
        float offset; // from home along the shake's axis
    };
    // Absolute targets -18, +16, -14, +10, 0, reached at 0.1, 0.18, 0.24, 0.3 and 0.36 s.
    const Sample samples[] = {{0.1f, -18.f}, {0.18f, 16.f}, {0.24f, -14.f}, {0.3f, 10.f}, {0.36f, 0.f}};
    for (bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        if (vertical)
            lyGame->tilemapShakeV();
        else
            lyGame->tilemapShakeH();
        float t = 0.f;
        for (const Sample& s : samples) {
            // Sample times count from the shake's start, so each step covers only the difference,
            // for example 0.18 - 0.1 = 0.08 s.
            step(s.at - t, 1.f / 500.f);
            t = s.at;
            const Vec2 at = holder->getPosition() - home;
            // Within a frame (2 ms, at most about 1 unit) of the target.
            EXPECT_NEAR(vertical ? at.y : at.x, s.offset, 1.5f) << s.at;
            EXPECT_NEAR(vertical ? at.x : at.y, 0.f, 1e-3f) << s.at;
        }
        // Past the end at 0.36 s the holder must stand exactly at home, or the vertical round
        // would start displaced.
        step(0.1f);
        EXPECT_EQ(holder->getPosition(), home);
    }
    // The shake without a named axis is checked at its first target only: 18 units to the left, as
    // in the horizontal one.
    lyGame->tilemapShake();
    step(0.1f, 1.f / 500.f);
    EXPECT_NEAR(holder->getPositionX() - home.x, -18.f, 1.5f);
}

TEST_F(LevelHooks, MovesDisplayAndTheirWarnings)
{
    // One move above the first warning, so a single reduction reaches 10.
    setLevelLines("moves 11\ngoal red 50");
    ASSERT_NE(enterLevelScene(), nullptr);
    EXPECT_EQ(label("lbMoveLimit"), "11");
    Node* callouts = lyGame->getByName("moveLeftNode");
    ASSERT_EQ(callouts->getChildrenCount(), 0u);
    // A tap that crushed something: 10 left, the first warning.
    CtlMoveLimit::getInstance()->reduceMoveNum();
    EXPECT_EQ(label("lbMoveLimit"), "10");
    ASSERT_EQ(callouts->getChildrenCount(), 1u);
    auto* callout = dynamic_cast<RIdezLayer*>(callouts->getChildren().front());
    EXPECT_EQ(running(callout), "moveLeft10");
    EXPECT_EQ(running(lyGame->getRoleFigure()), "moveLeftAnim");
    // The callout removes itself when its timeline ends, so its pointer must not be used after
    // this step.
    step(callout->iAnimTime("moveLeft10") + 0.05f);
    EXPECT_EQ(callouts->getChildrenCount(), 0u);

    // Called directly: the count is still 10, so this checks the callout alone and not the move
    // that leads to it.
    lyGame->playMoveLeft5Anim();
    ASSERT_EQ(callouts->getChildrenCount(), 1u);
    EXPECT_EQ(running(dynamic_cast<RIdezLayer*>(callouts->getChildren().front())), "moveLeft5");

    // The world position of the moves label, where the extra moves fly to.
    Node* moves = lyGame->getByName("lbMoveLimit");
    EXPECT_EQ(lyGame->getMoveLimitPosition(), moves->getParent()->convertToWorldSpace(moves->getPosition()));
}

TEST_F(LevelHooks, TheRoleFigureCheersAFinishedGoalOnlyWithMoreThanTenMovesLeft)
{
    struct Case
    {
        std::string limit;
        std::string playing;
    };
    // Between its cheers the figure idles.
    for (const Case& c : {Case{"moves 11", "on"}, Case{"moves 10", "idle"}}) {
        SCOPED_TRACE(c.limit);
        setLevelLines(c.limit + "\ngoal red 50");
        ASSERT_NE(enterLevelScene(), nullptr);
        // Gives the figure time to settle into idling, so that a cheer can be told from what
        // played before.
        step(2.f);
        ASSERT_EQ(running(lyGame->getRoleFigure()), "idle");
        lyGame->playRoleTargetAnim();
        EXPECT_EQ(running(lyGame->getRoleFigure()), c.playing);
        lyGame->playRoleBonustimeAnim();
        // The bonus time cheer does not depend on the moves left. The "moves 10" case proves it,
        // since there the figure was still idling.
        EXPECT_EQ(running(lyGame->getRoleFigure()), "on");
        leaveLevel();
    }
}

} // namespace

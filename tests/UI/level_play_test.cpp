// Levels played headless through the real level scene: the goal tip, the
// first drop, taps through the board's touch listener, then a win with its
// bonus time and stars, moves running out and the loss, or a time level's
// clock running out; each ends with the call of its popup.
#include <memory>
#include <string>
#include <vector>

#include "CtlGameInput.h"
#include "CtlGameLoop.h"
#include "LevelPlayer.h"
#include "TurnTestEnv.h"
#include "base/EventListenerCustom.h"
#include "level_screen_fixture.h"

namespace {

using board_test::filled;
using board_test::Grid;
using fenmo2d::Vec2;
using level_screen_test::LevelScreenTest;
using levelplay::EndState;
using turn_test::checker;
using turn_test::put;
using turn_test::source;
using turn_test::topSpawns;

constexpr int kLevel = 30;
// The goal tip's timeline "in" lasts 2.4 s in its scene file.
constexpr float kTipSeconds = 2.4f;
constexpr float kFrame = 1.f / 60.f;

class LevelPlayThrough : public LevelScreenTest
{
  protected:
    void TearDown() override
    {
        player.reset();
        if (startListener)
            fenmo2d::Director::getInstance()->getEventDispatcher()->removeEventListener(startListener);
        LevelScreenTest::TearDown();
    }

    // A full board refilled with yellow from row 0: blue and green in a checkerboard (no group)
    // with red pairs at the bottom, at columns 0-1 and 7-8.
    static std::string pairsLevel(const std::string& lines, int moves = 10)
    {
        Grid tiles = filled("o");
        tiles[0] = "oS oS oS oS oS oS oS oS oS";
        Grid pieces = checker();
        for (int x : {0, 1, 7, 8})
            put(pieces, x, 9, "Nr");
        return source(tiles, pieces, topSpawns() + "rule 1\n  Ny 100\n" + lines, kLevel, moves);
    }

    levelplay::Result play(const std::string& text, std::vector<Vec2> taps)
    {
        levelplay::Options options;
        options.levelSource = text;
        options.seed = kSeed;
        options.settleSeconds = 20.f;
        player = std::make_unique<levelplay::LevelPlayer>(options, levelplay::scripted(std::move(taps)));
        player->afterTurn = [this](levelplay::LevelPlayer& p, const levelplay::TurnRecord& turn) {
            turns.push_back(turn);
            turnEndClock.push_back(p.result().seconds);
        };
        // The level-start turn's end: the tip must have gone by then.
        auto* events = fenmo2d::Director::getInstance()->getEventDispatcher();
        if (startListener) events->removeEventListener(startListener);
        startListener =
            events->addCustomEventListener(CtlGameLoop::kEventGameStart, [this](fenmo2d::EventCustom*) {
                gameStarts.push_back(player->result().seconds);
                tipAtStart = tipAtStart || player->tipShowing();
            });
        return player->play();
    }

    std::unique_ptr<levelplay::LevelPlayer> player;
    std::vector<levelplay::TurnRecord> turns;
    std::vector<float> turnEndClock;
    std::vector<float> gameStarts;
    bool tipAtStart = false;
    fenmo2d::EventListenerCustom* startListener = nullptr;
};

TEST_F(LevelPlayThrough, AWinFollowsTheTipAndTheFirstDropWithBonusTimeAndTheStarsOfTheFinalScore)
{
    // The same tap on a level whose goal it does not reach: the points of the crush alone.
    const levelplay::Result open = play(pairsLevel("goal red 5\n", 80), {cell(0, 9)});
    ASSERT_EQ(open.taps, 1);
    ASSERT_EQ(turns.size(), 1u);
    const int crushPoints = turns[0].score;
    player.reset();
    turns.clear();
    turnEndClock.clear();
    gameStarts.clear();

    std::string text = pairsLevel("goal red 2\n", 80);
    text.replace(text.find("stars 1000 2000 3000"), 20, "stars 1000 40000 60000");
    const levelplay::Result r = play(text, {cell(0, 9), cell(7, 9)});
    ASSERT_EQ(r.end, EndState::Won);
    EXPECT_EQ(r.taps, 1) << "the win takes the next tap's place";
    ASSERT_EQ(gameStarts.size(), 1u);
    EXPECT_FALSE(tipAtStart);
    EXPECT_GE(gameStarts[0], kTipSeconds) << "the first drop waits for the goal tip";

    // 79 moves left: 350 each at the win check, 250 more each in the bonus time, and the board
    // bonus d * (30d + 20) for d = 90 cells - 79 moves.
    const int d = 90 - 79;
    EXPECT_EQ(r.score, crushPoints + 79 * 600 + d * (30 * d + 20));
    EXPECT_EQ(r.movesLeft, 0);
    const int stars = r.score >= 60000 ? 3 : r.score >= 40000 ? 2 : 1;
    EXPECT_EQ(stars, 2) << "the level's star scores are chosen for 2";
    EXPECT_EQ(r.winPopupStars, stars);
    EXPECT_EQ(r.losePopup, 0);

    LyGame* game = player->levelLayer();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getLabel("lbMoveLimit")->getString(), "0");
    EXPECT_EQ(game->getLabel("LbGameScore")->getString(), std::to_string(r.score));
    GoalCellView* goal = game->getPassCondition().at(0);
    EXPECT_EQ(goal->getLbGoal()->getParent(), nullptr) << "the tick took the label's place";
    EXPECT_EQ(CtlGameInput::getInstance()->getReasons(), std::vector<std::string>{CtlGameInput::kGameWin});
    for (const char* sound : {"sound_bonus_time_stage1.mp3", "sound_bonus_time_stage2.mp3"})
        EXPECT_EQ(timesPlayed(sound), 1) << sound;
    EXPECT_EQ(timesPlayed("sound_game_lose.mp3"), 0);
}

TEST_F(LevelPlayThrough, TheLastMoveLosesAndTheLosePopupIsAskedForOneAndAHalfSecondsLater)
{
    const levelplay::Result r = play(pairsLevel("goal red 30\n", 2), {cell(0, 9), cell(7, 9), cell(0, 9)});
    ASSERT_EQ(r.end, EndState::OutOfMoves);
    EXPECT_EQ(r.taps, 2);
    EXPECT_EQ(r.losePopup, LOSE_CONDITION_NO_MOVES);
    EXPECT_EQ(r.winPopupStars, 0);
    ASSERT_EQ(turns.size(), 2u);
    // The loss is found at the end of the second turn, while it settles.
    const float turnEnd = turnEndClock[1], turnStart = turnEnd - turns[1].seconds;
    EXPECT_LE(r.seconds - turnEnd, CtlGameLose::kLosePopupDelay + kFrame);
    EXPECT_GE(r.seconds - turnStart, CtlGameLose::kLosePopupDelay);
    EXPECT_EQ(timesPlayed("sound_game_lose.mp3"), 1);
    EXPECT_EQ(player->levelLayer()->getLabel("lbMoveLimit")->getString(), "0");
    EXPECT_EQ(CtlGameInput::getInstance()->getReasons(), std::vector<std::string>{CtlGameInput::kGameLose});
}

TEST_F(LevelPlayThrough, ATimeLevelIsLostWhenItsClockRunsOut)
{
    std::string text = pairsLevel("goal red 30\n");
    text.replace(text.find("moves 10"), 8, "time 6");
    const levelplay::Result r = play(text, {cell(0, 9)});
    // The scripted tap is the only one: the player stops, the clock goes on.
    ASSERT_EQ(r.end, EndState::NoTap);
    LyGame* game = player->levelLayer();
    for (int i = 0; i < 7 * 60; ++i)
        player->stepFrames(1);
    EXPECT_EQ(player->checkEnd(), EndState::NoTap) << "the player's end stays";
    EXPECT_TRUE(CtlGameLose::getInstance()->isLost());
    EXPECT_EQ(CtlGameLose::getInstance()->getLastCode(), CtlGameLose::kCodeTime);
    EXPECT_EQ(game->getLoseCondition(), LOSE_CONDITION_TIME_UP);
    EXPECT_EQ(game->getLabel("lbTimeLimit")->getString(), "00:00");
    EXPECT_EQ(CtlMoveLimit::getInstance()->getMoveLimit(), 0);
    EXPECT_EQ(timesPlayed("sound_game_lose.mp3"), 1) << "one loss";
}

} // namespace

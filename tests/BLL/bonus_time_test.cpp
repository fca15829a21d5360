// The win check and the bonus time: the skill values recorded once per win,
// the level's skill mark on levels 1 to 10, the effect and the move scoring
// one move per frame, and the win popup 0.3 s after the effect's timeline
// with the stars of that moment.
#include "CtlGameInput.h"
#include "PlayerData.h"
#include "goals_fixture.h"

namespace {

using goals_test::GoalsTest;

class BonusTime : public GoalsTest
{
  protected:
    static constexpr float kDt = 1.f / 240.f;
    // The effect's timeline in the package's "efx_BonusTime.scenova".
    static float youwinLength()
    {
        auto* efx = dynamic_cast<RIdezLayer*>(RIdezLayer::Layer(CtlWinCondition::kBonusTimeFile));
        return efx ? efx->iAnimTime(CtlWinCondition::kBonusTimeline) : 0.f;
    }
    // Seconds until the first call of the layer that starts with `prefix`; -1 when none came within `limit`.
    float timeUntil(const std::string& prefix, float limit)
    {
        for (float t = 0.f; t < limit; t += kDt) {
            if (!layer.callsOf(prefix).empty()) return t;
            fenmo2d::Director::getInstance()->stepFrame(kDt);
        }
        return layer.callsOf(prefix).empty() ? -1.f : limit;
    }
    // Wins a level of those source lines with one red goal.
    void win(const std::string& lines)
    {
        enterLevel(lines + "\ngoal red 1");
        kill(0, 0, CANDY_TYPE_NORMAL, CANDY_COLOR_RED);
        ASSERT_TRUE(goals()->getGameWin());
    }
    RIdezLayer* bonusEffect() const
    {
        for (fenmo2d::Node* child : host->getChildren())
            if (auto* efx = dynamic_cast<RIdezLayer*>(child)) return efx;
        return nullptr;
    }
};

TEST_F(BonusTime, TheWinCheckRecordsTheSkillValuesOnce)
{
    struct Case
    {
        int level;
        bool marked; // the skill record of the level is set by its first result
    };
    const Case cases[] = {{1, true}, {10, true}, {11, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        game::_lvId = c.level;
        CtlPlayerSkill::getInstance()->enablePLayerSkill(true);
        const int before = CtlPlayerSkill::getInstance()->getScore();
        enterLevel("moves 20\ngoal red 1");
        EXPECT_FALSE(goals()->checkGameWin());
        EXPECT_FALSE(goals()->getIsBonusTimeDoing());
        kill(0, 0, CANDY_TYPE_NORMAL, CANDY_COLOR_RED);
        layer.calls.clear();
        const int stage1 = timesPlayed("sound_bonus_time_stage1.mp3");

        EXPECT_TRUE(goals()->checkGameWin());
        // Win +5, moves 20 of 20 left +10, no effect points.
        EXPECT_EQ(CtlPlayerSkill::getInstance()->getScore(), before + 15);
        EXPECT_EQ(PlayerData::getInstance()->isPlayerSkillRecord(c.level), c.marked);
        EXPECT_EQ(layer.calls, std::vector<std::string>{"bonus"});
        EXPECT_TRUE(goals()->getIsBonusTimeDoing());
        EXPECT_EQ(CtlGameInput::getInstance()->getReasons(),
                  std::vector<std::string>{CtlGameInput::kGameWin});
        EXPECT_TRUE(boardScheduled(CtlWinCondition::kPlayBonusTimeKey));
        EXPECT_TRUE(contains("检查过关条件: 过关条件达成，进入胜利处理逻辑！"));

        EXPECT_TRUE(goals()->checkGameWin());
        EXPECT_EQ(CtlPlayerSkill::getInstance()->getScore(), before + 15);
        EXPECT_EQ(layer.calls.size(), 1u);
        EXPECT_EQ(timesPlayed("sound_bonus_time_stage1.mp3"), stage1 + 1);
    }
}

TEST_F(BonusTime, ThreeMovesGiveSevenHundredFiftyOverThreeFrames)
{
    win("moves 3");
    ASSERT_TRUE(goals()->checkGameWin());
    const float length = youwinLength();
    ASSERT_GT(length, 0.f);
    // The effect comes 1.3 s after the win check.
    step(1.3f - 2 * kDt, kDt);
    EXPECT_EQ(bonusEffect(), nullptr);
    EXPECT_EQ(timesPlayed("sound_bonus_time_stage2.mp3"), 0);
    for (int i = 0; i < 10 && !bonusEffect(); ++i)
        fenmo2d::Director::getInstance()->stepFrame(kDt);
    ASSERT_NE(bonusEffect(), nullptr);
    EXPECT_EQ(timesPlayed("sound_bonus_time_stage2.mp3"), 1);

    // From the effect's frame on, one move a frame, and the fourth frame stops.
    std::vector<int> scores = {CtlGameScore::getInstance()->getScore()};
    while (boardScheduled(CtlWinCondition::kAddMoveScoreKey) && scores.size() < 20) {
        fenmo2d::Director::getInstance()->stepFrame(kDt);
        scores.push_back(CtlGameScore::getInstance()->getScore());
    }
    if (scores.front() == 0) scores.erase(scores.begin());
    EXPECT_EQ(scores, (std::vector<int>{250, 500, 750, 750}));
    EXPECT_EQ(CtlMoveLimit::getInstance()->getMoveLimit(), 0);
    EXPECT_EQ(CtlMoveLimit::getInstance()->getUseMoveLimit(), 0);
}

TEST_F(BonusTime, TheWinPopupFollowsTheEffectWithTheStarsOfThatMoment)
{
    struct Case
    {
        const char* what;
        std::string lines;
        std::string win;
    };
    const float popupAt = 1.3f + youwinLength() + 0.3f;
    const Case cases[] = {
        {"three moves reach the second star", "moves 3\nstars 100 700 900", "win 2"},
        {"a time level scores no moves", "time 60\nstars 100 700 900", "win 1"},
        {"no move left", "moves 0\nstars 100 700 900", "win 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        layer.calls.clear();
        if (RIdezLayer* efx = bonusEffect()) efx->removeFromParent();
        enterLevel(c.lines + "\ngoal red 1");
        kill(0, 0, CANDY_TYPE_NORMAL, CANDY_COLOR_RED);
        goals()->setIsBonusTimeDoing(false);
        ASSERT_TRUE(goals()->checkGameWin());
        EXPECT_NEAR(timeUntil("win", 6.f), popupAt, 0.03f);
        EXPECT_EQ(layer.callsOf("win"), std::vector<std::string>{c.win});
        EXPECT_NE(bonusEffect(), nullptr);
    }
}

TEST_F(BonusTime, TheShortFormShowsTheEffectWithoutScoringMoves)
{
    enterLevel("moves 5\ngoal red 1");
    goals()->playBonusTimeAnim();
    step(0.2f - 2 * kDt, kDt);
    EXPECT_EQ(timesPlayed("sound_Bonus_Time.mp3"), 0);
    const float popup = timeUntil("win", 4.f);
    EXPECT_EQ(timesPlayed("sound_Bonus_Time.mp3"), 1);
    EXPECT_NEAR(popup + 0.2f - 2 * kDt, 0.2f + youwinLength() + 0.3f, 0.03f);
    EXPECT_EQ(CtlGameScore::getInstance()->getScore(), 0);
    EXPECT_EQ(CtlMoveLimit::getInstance()->getMoveLimit(), 5);
}

} // namespace

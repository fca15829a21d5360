// The lose check: what loses a level and with which kind, one loss sequence
// per loss (sound, skill, lock, the popup 1.5 s later), a declared loss, the
// level's skill mark, and the popup's timer ending with its layer.
#include "CtlGameInput.h"
#include "PlayerData.h"
#include "goals_fixture.h"

namespace {

using goals_test::GoalsTest;

class LoseCheck : public GoalsTest
{
  protected:
    static CtlGameLose* lose() { return CtlGameLose::getInstance(); }
};

TEST_F(LoseCheck, MovesOrTimeUsedUpLoseTheLevel)
{
    struct Case
    {
        std::string limit;
        bool lost;
        std::string popup;
        int code;
    };
    const Case cases[] = {
        {"moves 0", true, "lose 2", CtlGameLose::kCodeMoves},
        {"time 0", true, "lose 4", CtlGameLose::kCodeTime},
        {"moves 1", false, "", 0},
        {"time 1", false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        lose()->resetLost();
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
    const std::vector<std::string> locked = {CtlGameInput::kGameLose};
    EXPECT_EQ(CtlGameInput::getInstance()->getReasons(), locked);

    // The popup opens 1.5 s after the loss, on the level layer.
    step(1.45f);
    EXPECT_TRUE(layer.callsOf("lose").empty());
    EXPECT_TRUE(lose()->checkGameLose()); // a second check only answers
    lose()->setGameLose(5);               // and so does a later declared loss
    step(0.1f);
    EXPECT_EQ(layer.callsOf("lose"), std::vector<std::string>{"lose 2"});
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
    enterLevel("moves 12\ngoal red 5");
    lose()->setGameLose(5);
    EXPECT_TRUE(lose()->isLost());
    EXPECT_EQ(lose()->getLastCode(), 5);
    EXPECT_TRUE(lose()->checkGameLose());
    step(1.6f);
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
    host->retain();
    host->removeFromParent();
    step(2.f);
    EXPECT_TRUE(layer.callsOf("lose").empty());
    host->release();
}

} // namespace

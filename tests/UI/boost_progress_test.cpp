// The booster-progress bar of the first plays of levels 12, 14 and 16: which
// level gets it, where it starts, how the goal units move it, the event once
// the level's units are in (after "finish" on level 16), the label counting
// behind the bar, a level without goals, and the widget leaving mid-count.
#include "2d/ProgressTimer.h"
#include "CtlGameGiftBag.h"
#include "IG_BoostGiftBag.h"
#include "IG_BoostProgress.h"
#include "PlayerData.h"
#include "base/EventListenerCustom.h"
#include "level_screen_fixture.h"

namespace {

using level_screen_test::LevelScreenTest;

class BoostProgress : public LevelScreenTest
{
  protected:
    void SetUp() override
    {
        LevelScreenTest::SetUp();
        listener = fenmo2d::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            IG_BoostProgress::kEventBonusTime, [this](fenmo2d::EventCustom*) { ++events; });
    }
    void TearDown() override
    {
        fenmo2d::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
        LevelScreenTest::TearDown();
    }

    // Level `level` with these goal lines entered, the player's highest level `maxLevel`;
    // the progress widget, if any.
    IG_BoostProgress* enter(int level, int maxLevel, const std::string& goals)
    {
        setMaxLevel(maxLevel);
        game::_lvId = level;
        setLevelLines("moves 20\n" + goals);
        if (!enterLevelScene()) return nullptr;
        return game::_igBoostProgress;
    }
    std::string percentLabel(IG_BoostProgress* widget) const
    {
        fenmo2d::Label* l = widget->getLabel("lbPrecent");
        return l ? l->getString() : "<none>";
    }

    fenmo2d::EventListenerCustom* listener = nullptr;
    int events = 0;
};

TEST_F(BoostProgress, OnlyTheFirstPlayOfAShareLevelGetsTheBar)
{
    struct Case
    {
        int level;
        int maxLevel;
        bool progress;
        bool giftBag;
    };
    const Case cases[] = {
        {12, 12, true, false},  {14, 14, true, false},  {16, 16, true, false},
        {14, 15, false, false}, {13, 13, false, false}, {12, 17, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", highest " + std::to_string(c.maxLevel));
        IG_BoostProgress* widget = enter(c.level, c.maxLevel, "goal red 10");
        ASSERT_NE(lyGame, nullptr);
        EXPECT_EQ(widget != nullptr, c.progress);
        EXPECT_EQ(lyGame->getShownGiftBag() != nullptr, c.giftBag);
        if (widget) {
            EXPECT_EQ(widget->getParent(), lyGame->getBoostGiftBag()->getParent());
            EXPECT_EQ(widget->getPosition(), lyGame->getBoostGiftBag()->getPosition());
        }
        EXPECT_EQ(assertionLines(), 0) << joined();
        leaveLevel();
        EXPECT_EQ(game::_igBoostProgress, nullptr);
    }
}

TEST_F(BoostProgress, LevelFourteenFillsFromAThirdToTwoThirds)
{
    IG_BoostProgress* widget = enter(14, 14, "goal red 20\ngoal blue 10");
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->getGoalTotal(), 30);
    EXPECT_FLOAT_EQ(widget->getProgressBar()->getPercentage(), 33.f);
    EXPECT_EQ(percentLabel(widget), "33%");
    // The goal controller's sparkles land through the level layer.
    lyGame->updateBoostProgress(10);
    lyGame->updateBoostProgress(5);
    EXPECT_FLOAT_EQ(widget->getCurrent(), 50.f); // 33 + ceiling(15 x 33 / 30)
    step(0.2f);
    EXPECT_FLOAT_EQ(widget->getProgressBar()->getPercentage(), 50.f);
    EXPECT_EQ(events, 0);
    EXPECT_FLOAT_EQ(widget->updateProgress(15), 66.f);
    EXPECT_EQ(events, 1);
    // The label follows one percent per 0.1 s: 33 steps.
    step(3.5f);
    EXPECT_EQ(percentLabel(widget), "66%");
    EXPECT_FALSE(widget->isCounting());
    // Units past the total (goals that rose during play) push the value past the level's share and send
    // nothing more.
    EXPECT_FLOAT_EQ(widget->updateProgress(3), 70.f); // 33 + ceiling(33 x 33 / 30)
    EXPECT_EQ(events, 1);
}

TEST_F(BoostProgress, LevelSixteenEndsAtTheFullBarAndFinishesBeforeTheEvent)
{
    IG_BoostProgress* widget = enter(16, 16, "goal red 10");
    ASSERT_NE(widget, nullptr);
    EXPECT_FLOAT_EQ(widget->getProgressBar()->getPercentage(), 66.f);
    EXPECT_EQ(percentLabel(widget), "66%");
    EXPECT_FLOAT_EQ(widget->updateProgress(10), 100.f);
    EXPECT_EQ(running(widget), "finish");
    EXPECT_EQ(events, 0);
    step(widget->iAnimTime("finish") - 0.1f);
    EXPECT_EQ(events, 0);
    step(0.2f);
    EXPECT_EQ(events, 1);
    EXPECT_FLOAT_EQ(widget->getProgressBar()->getPercentage(), 100.f);
    step(4.f);
    EXPECT_EQ(percentLabel(widget), "100%");
}

TEST_F(BoostProgress, TheLabelCountsUpOnePercentEveryTenthOfASecond)
{
    IG_BoostProgress* widget = enter(12, 12, "goal red 10");
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(percentLabel(widget), "0%");
    EXPECT_FLOAT_EQ(widget->updateProgress(3), 10.f); // ceiling(3 x 33 / 10)
    // Half way between the label's steps.
    const char* expected[] = {"0%", "1%", "2%", "3%", "4%"};
    float clock = 0.f;
    for (int i = 0; i < 5; ++i) {
        for (const float at = 0.05f + 0.1f * static_cast<float>(i); clock < at; clock += 1.f / 64.f)
            step(1.f / 64.f);
        EXPECT_EQ(percentLabel(widget), expected[i]) << clock;
    }
    step(1.f);
    EXPECT_EQ(percentLabel(widget), "10%");
    EXPECT_FALSE(widget->isCounting());
}

TEST_F(BoostProgress, ALevelWithoutGoalsFillsAtOnce)
{
    IG_BoostProgress* widget = enter(12, 12, "");
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->getGoalTotal(), 0);
    EXPECT_FLOAT_EQ(widget->updateProgress(1), 100.f);
    EXPECT_EQ(events, 0);
}

TEST_F(BoostProgress, TheCountEndsWithTheWidget)
{
    IG_BoostProgress* widget = enter(12, 12, "goal red 10");
    ASSERT_NE(widget, nullptr);
    widget->updateProgress(10);
    step(0.25f);
    ASSERT_TRUE(widget->isCounting());
    leaveLevel();
    EXPECT_EQ(game::_igBoostProgress, nullptr);
    step(1.f);
    // No widget: a sparkle's update goes nowhere.
    LevelLayerHooks* hooks = LevelLayerHooks::current();
    EXPECT_EQ(hooks, nullptr);
}

} // namespace

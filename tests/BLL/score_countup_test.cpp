// The score label's count-up on the board's clock: the step per 0.01 s tick,
// its recomputation while counting, the star events at the tick that reaches
// them (all of them when one tick passes a band), and stopping with the level.
#include <cstdint>

#include "2d/Label.h"
#include "2d/ProgressTimer.h"
#include "2d/Sprite.h"
#include "BoardTestEnv.h"
#include "CtlGameScore.h"
#include "base/EventCustom.h"
#include "base/EventDispatcher.h"
#include "base/EventListenerCustom.h"
#include "base/Scheduler.h"
#include "level_hooks_fixture.h"

namespace {

using board_test::filled;

// Runs the score controller on an entered board, with a label and a bar in the scene that it
// reaches through the fake level layer. Each star event is recorded together with the score shown
// at that moment, so a test can tell which tick sent it.
class ScoreCountUp : public board_test::BoardTest
{
  protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        setLevel(filled("o"), filled("Nr"));
        ASSERT_NE(enterBoard(), nullptr);
        layer.label = fenmo2d::Label::create();
        layer.bar = fenmo2d::Sprite::create();
        scene->addChild(layer.label);
        scene->addChild(layer.bar);
        LevelLayerHooks::install(&layer);
        listener = fenmo2d::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            CtlGameScore::kEventStarReach, [this](fenmo2d::EventCustom* e) {
                stars.push_back({static_cast<int>(reinterpret_cast<intptr_t>(e->getUserData())),
                                 CtlGameScore::getInstance()->getShownScore()});
            });
    }

    void TearDown() override
    {
        // The controller is ended while the layer hooks are still installed, and the listener is
        // removed while the director is still in use; the base teardown therefore comes last. The
        // listener's callback captures this fixture and must not outlive it.
        CtlGameScore::getInstance()->exit();
        LevelLayerHooks::install(nullptr);
        fenmo2d::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
        BoardTest::TearDown();
    }

    // Restarts the controller on the current level with other star targets. The level is stored
    // before init() so that the new targets are in place, and the star list is emptied after
    // init() so that a test sees just the events of its own scoring.
    CtlGameScore* start(std::vector<float> targets)
    {
        s_level_data level = CtlLevelData::getInstance()->getLevel();
        level.scoreTargets = std::move(targets);
        CtlLevelData::getInstance()->setLevel(level);
        CtlGameScore* score = CtlGameScore::getInstance();
        score->init();
        stars.clear();
        return score;
    }

    // Frames of one tick each until the label has caught up; the shown score after each.
    std::vector<int> countUp(int maxFrames = 1000)
    {
        // Each frame lasts exactly one tick interval, so an entry stands for one tick and the
        // vector's size is the number of ticks. The frame limit keeps a count that never finishes
        // from hanging the test; when nothing is being counted the result is empty.
        std::vector<int> shown;
        CtlGameScore* score = CtlGameScore::getInstance();
        for (int i = 0; i < maxFrames && score->isCounting(); ++i) {
            fenmo2d::Director::getInstance()->stepFrame(CtlGameScore::kTickInterval);
            shown.push_back(score->getShownScore());
        }
        return shown;
    }

    bool tickScheduled() const
    {
        // The timer is identified by its key together with the tile map as its target.
        return fenmo2d::Director::getInstance()->getScheduler()->isScheduled(CtlGameScore::kScheduleKey,
                                                                             game::_ctlTileMap);
    }

    struct Star
    {
        int star;
        int shown;
        // Lets a whole recorded list be compared with the expected one in a single EXPECT_EQ.
        bool operator==(const Star&) const = default;
    };

    FakeLevelLayer layer;
    fenmo2d::EventListenerCustom* listener = nullptr;
    std::vector<Star> stars;
};

TEST_F(ScoreCountUp, TheStepIsAThirtiethOfTheGapPlusOne)
{
    struct Case
    {
        int gain;
        int step;
        int ticks;
    };
    // The step is gap / 30 + 1 in whole numbers: 29 gives 0 + 1 = 1, while 30 gives 2. For 300 the
    // step is 11, so 27 ticks show 297 and the 28th stops at 300 instead of 308.
    const Case cases[] = {{300, 11, 28}, {29, 1, 29}, {30, 2, 15}, {1, 1, 1}, {3000, 101, 30}};
    for (const Case& c : cases) {
        // Targets this high keep star events out of the way of the counting.
        CtlGameScore* score = start({1e9f, 2e9f, 3e9f});
        score->addScore(c.gain);
        EXPECT_EQ(score->getStep(), c.step) << c.gain;
        EXPECT_TRUE(score->isCounting());
        EXPECT_TRUE(tickScheduled());
        EXPECT_EQ(layer.label->getString(), "0"); // nothing shown before the first tick
        const std::vector<int> shown = countUp();
        ASSERT_EQ(shown.size(), static_cast<size_t>(c.ticks)) << c.gain;
        // The last tick is left out because it may be shorter than a full step; it is checked
        // against the gain itself below.
        for (int k = 1; k < c.ticks; ++k)
            EXPECT_EQ(shown[k - 1], k * c.step) << c.gain << " tick " << k;
        EXPECT_EQ(shown.back(), c.gain);
        EXPECT_EQ(layer.label->getString(), std::to_string(c.gain));
        EXPECT_FALSE(score->isCounting());
        EXPECT_FALSE(tickScheduled());
    }
}

TEST_F(ScoreCountUp, AGainWhileCountingRecomputesTheStep)
{
    CtlGameScore* score = start({1e9f, 2e9f, 3e9f});
    score->addScore(300);
    for (int i = 0; i < 5; ++i)
        fenmo2d::Director::getInstance()->stepFrame(CtlGameScore::kTickInterval);
    EXPECT_EQ(score->getShownScore(), 55);
    // The gain is added to the total, not to the shown score, so the gap runs from the 55 on the
    // label to 900.
    score->addScore(600); // (900 - 55) / 30 + 1
    EXPECT_EQ(score->getStep(), 29);
    fenmo2d::Director::getInstance()->stepFrame(CtlGameScore::kTickInterval);
    EXPECT_EQ(score->getShownScore(), 84);
    const std::vector<int> shown = countUp();
    EXPECT_EQ(shown.size(), 29u); // 84 + 28 × 29 = 896, then 900
    EXPECT_EQ(score->getShownScore(), 900);
}

TEST_F(ScoreCountUp, StarsComeAtTheTickThatReachesThem)
{
    CtlGameScore* score = start({100, 200, 300});
    score->addScore(300); // steps of 11
    EXPECT_TRUE(stars.empty());
    countUp();
    // With steps of 11, target 100 is first reached at 110 (tick 10) and 200 at 209 (tick 19). The
    // label shows 297 before the final tick, which lands exactly on 300.
    EXPECT_EQ(stars, (std::vector<Star>{{1, 110}, {2, 209}, {3, 300}}));
    // The bar stands at 90 percent, not 100, when the score equals the last target.
    EXPECT_FLOAT_EQ(score->getProgressBar()->getPercentage(), 90.0f);
    EXPECT_EQ(score->getStar(), 3);
}

TEST_F(ScoreCountUp, ATickOverAWholeBandSendsEveryStarPassed)
{
    CtlGameScore* score = start({1000, 1010, 1020});
    score->addScore(3000); // steps of 101: 909, then 1010 reaches two targets, then 1111 the third
    countUp();
    // A target counts as reached when the shown score equals it, as 1010 does here. Stars passed
    // in one tick still arrive as separate events in ascending order.
    EXPECT_EQ(stars, (std::vector<Star>{{1, 1010}, {2, 1010}, {3, 1111}}));
    EXPECT_EQ(score->getStarStage(), 3);
}

TEST_F(ScoreCountUp, TheCountUpEndsWithTheLevel)
{
    CtlGameScore* score = start({100, 200, 300});
    score->addScore(3000);
    fenmo2d::Director::getInstance()->stepFrame(CtlGameScore::kTickInterval);
    score->exit();
    EXPECT_FALSE(score->isCounting());
    EXPECT_FALSE(tickScheduled());
    // One tick has been shown by now; further frames must leave that value alone.
    const int shown = score->getShownScore();
    step(0.5f, CtlGameScore::kTickInterval);
    EXPECT_EQ(score->getShownScore(), shown);

    // The board leaves while the label counts: its timers go with it, and the level's end is quiet.
    score = start({100, 200, 300});
    score->addScore(3000);
    board->removeFromParent();
    // The fixture's pointer is cleared because the board may be gone once its parent lets go of
    // it.
    board = nullptr;
    step(0.5f, CtlGameScore::kTickInterval);
    score->exit();
    EXPECT_LT(score->getShownScore(), 3000);
    // The total is complete as soon as the points are added; only the shown score lags behind.
    EXPECT_EQ(score->getScore(), 3000);
}

} // namespace

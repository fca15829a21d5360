// Stars and the score bar: the bar's fill in each band, the star events in
// order (also when one step passes several bands), the stars at the end, the
// widgets a level start builds, and the floating points of a crushed group.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "2d/ProgressTimer.h"
#include "GameTables.h"
#include "score_fixture.h"

namespace {

using Targets = CtlGameScore::Targets;

TEST(ScoreBar, FillInEachBand)
{
    struct Case
    {
        Targets t;
        float d;
        int percent;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        // The band edges: 10 % at t1, 45 % at t2, 90 % at t3, full from t3 + t3 / 10 on.
        {{1000, 2000, 3000}, 0, 0},
        {{1000, 2000, 3000}, 999, 9},
        {{1000, 2000, 3000}, 1000, 10},
        {{1000, 2000, 3000}, 1999, 44},
        {{1000, 2000, 3000}, 2000, 45},
        {{1000, 2000, 3000}, 2999, 89},
        {{1000, 2000, 3000}, 3000, 90},
        {{1000, 2000, 3000}, 3299, 99},
        {{1000, 2000, 3000}, 3300, 100},
        {{1000, 2000, 3000}, 90000, 100},
        {{300, 600, 1000}, 1099, 99},
        {{300, 600, 1000}, 1100, 100},
        // Inside the bands: 50/100 × 10 = 5; 50/100 × 35 = 17.5; 400/800 × 45 = 22.5.
        {{100, 200, 1000}, 50, 5},
        {{100, 200, 1000}, 150, 27},
        {{100, 200, 1000}, 600, 67},
        // A third target of 0 is reached by any score; targets that are not numbers show nothing.
        {{0, 0, 0}, 0, 100},
        {{nan, nan, nan}, 500, 0},
        {{1000, nan, 3000}, 500, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CtlGameScore::barPercentage(c.d, c.t), c.percent)
            << c.d << " of " << c.t[0] << "/" << c.t[1] << "/" << c.t[2];
}

using ScoreStarTest = ScoreFixture;

TEST_F(ScoreStarTest, StarsAtTheEnd)
{
    struct Case
    {
        std::vector<float> targets;
        int score;
        int stars;
    };
    const Case cases[] = {
        {{1000, 2000, 3000}, 0, 1},
        {{1000, 2000, 3000}, 999, 1},
        {{1000, 2000, 3000}, 1999, 1},
        {{1000, 2000, 3000}, 2000, 2},
        {{1000, 2000, 3000}, 2999, 2},
        {{1000, 2000, 3000}, 3000, 3},
        {{1000, 2000, 0}, 0, 3},
        {{}, 0, 3},
        // Fewer targets repeat the last one.
        {{500}, 499, 1},
        {{500}, 500, 3},
        {{500, 800}, 800, 3},
    };
    for (const Case& c : cases) {
        CtlGameScore* score = startLevel(c.targets);
        score->addScore(c.score);
        EXPECT_EQ(score->getStar(), c.stars) << c.score << " of " << c.targets.size() << " targets";
    }
}

TEST_F(ScoreStarTest, EveryBandPassedSendsItsStarInOrder)
{
    // Without the board the label follows at once, so each addition is one step of the shown score.
    struct Case
    {
        std::vector<int> gains;
        std::vector<int> stars;
    };
    const Case cases[] = {
        {{999}, {}},
        {{1000}, {1}},
        {{1000, 1000, 1000}, {1, 2, 3}},
        {{3000}, {1, 2, 3}},
        {{2500, 400, 100}, {1, 2, 3}},
        {{2000}, {1, 2}},
        {{5000, 5000}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        CtlGameScore* score = startLevel({1000, 2000, 3000});
        for (int gain : c.gains)
            score->addScore(gain);
        EXPECT_EQ(stars, c.stars) << c.gains.size() << " gains, first " << c.gains[0];
        EXPECT_EQ(score->getStarStage(), static_cast<int>(c.stars.size()));
    }
}

TEST_F(ScoreStarTest, LevelStartBuildsTheBarAndZeroesTheLabel)
{
    CtlGameScore* score = CtlGameScore::getInstance();
    fenmo2d::ProgressTimer* bar = score->getProgressBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getParent(), hud); // beside the picture, which it hides
    EXPECT_FALSE(layer.bar->isVisible());
    EXPECT_EQ(bar->getType(), fenmo2d::ProgressTimer::Type::BAR);
    EXPECT_EQ(bar->getMidpoint(), fenmo2d::Vec2(0, 0));
    EXPECT_EQ(bar->getBarChangeRate(), fenmo2d::Vec2(0, 1));
    EXPECT_FALSE(bar->isReverseDirection());
    EXPECT_EQ(layer.label->getString(), "0");

    score->addScore(2500); // 45 + floor(500 / 1000 × 45) = 67
    EXPECT_EQ(layer.label->getString(), "2500");
    EXPECT_FLOAT_EQ(bar->getPercentage(), 67.0f);

    // A new level starts from nothing; the old bar is let go by the controller.
    layer.label->setString("x");
    startLevel({10, 20, 30});
    EXPECT_EQ(layer.label->getString(), "0");
    EXPECT_EQ(score->getScore(), 0);
    EXPECT_EQ(score->getShownScore(), 0);
    EXPECT_EQ(score->getStarStage(), 0);
    EXPECT_NE(score->getProgressBar(), nullptr);
    score->addScore(10);
    EXPECT_EQ(stars, (std::vector<int>{1}));
}

TEST_F(ScoreStarTest, TheWidgetsMayGoBeforeTheController)
{
    // The level's nodes are freed while the controller still holds them; it kept its own references.
    CtlGameScore* score = CtlGameScore::getInstance();
    hud->onExit();
    hud->removeAllChildren();
    layer.label = nullptr;
    layer.bar = nullptr;
    score->addScore(1500);
    EXPECT_EQ(score->getScore(), 1500);
    score->exit();
    EXPECT_EQ(score->getProgressBar(), nullptr);
    hud->onEnter();
}

TEST_F(ScoreStarTest, APopUpRisesFadesAndGoesBackToThePool)
{
    CtlGameScore* score = CtlGameScore::getInstance();
    CtlGamePool* pool = CtlGamePool::getInstance();
    pool->initPool();
    const size_t stock = pool->scoreLabelCount();

    score->popScoreEfx(850, fenmo2d::Vec2(135, 225), 1);
    EXPECT_EQ(score->getScore(), 850);
    ASSERT_EQ(layer.score->getChildrenCount(), 1u);
    auto* label = dynamic_cast<fenmo2d::Label*>(layer.score->getChildren().at(0));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(pool->scoreLabelCount(), stock - 1);
    EXPECT_EQ(label->getString(), "850");
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->getOpacity(), 255);
    EXPECT_EQ(label->getPosition(), fenmo2d::Vec2(135, 225));
    const fenmo2d::Color3B red = label->getColor();
    EXPECT_EQ(red.r, 254);
    EXPECT_EQ(red.g, 80);
    EXPECT_EQ(red.b, 62);
    EXPECT_FLOAT_EQ(label->getScale(), 0.0f);

    // Halfway up after 0.6 s, grown past its resting size by the elastic ease; faded out at 1.1 s.
    step(0.0f);
    step(0.6f);
    EXPECT_NEAR(label->getPosition().y, 225 + 35, 0.5);
    EXPECT_GT(label->getScale(), 0.3f);
    EXPECT_EQ(label->getOpacity(), 255);
    step(0.5f);
    EXPECT_LT(label->getOpacity(), 40);
    step(0.2f);
    EXPECT_EQ(layer.score->getChildrenCount(), 0u);
    EXPECT_EQ(label->getParent(), nullptr);
    EXPECT_EQ(pool->scoreLabelCount(), stock);

    // The next pop-up takes the same label again, in the colour asked for.
    score->popScoreEfx(160, fenmo2d::Vec2(0, 0), 0);
    ASSERT_EQ(layer.score->getChildrenCount(), 1u);
    EXPECT_EQ(layer.score->getChildren().at(0), label);
    EXPECT_EQ(label->getColor(), SCORE_COLOR_ARRAY[0]);
    EXPECT_EQ(label->getOpacity(), 255);
    step(0.0f);
    step(1.3f);
    EXPECT_EQ(pool->scoreLabelCount(), stock);
    EXPECT_EQ(score->getScore(), 1010);
}

TEST_F(ScoreStarTest, PopUpsOfNothingOrWithoutALayer)
{
    CtlGameScore* score = CtlGameScore::getInstance();
    CtlGamePool* pool = CtlGamePool::getInstance();
    pool->initPool();
    const size_t stock = pool->scoreLabelCount();

    score->popScoreEfx(0, fenmo2d::Vec2(10, 10), 2);
    EXPECT_EQ(layer.score->getChildrenCount(), 0u);
    EXPECT_EQ(pool->scoreLabelCount(), stock);

    // A colour outside 0 to 6 keeps the label's tint.
    score->popScoreEfx(50, fenmo2d::Vec2(10, 10), 99);
    ASSERT_EQ(layer.score->getChildrenCount(), 1u);
    EXPECT_EQ(score->getScore(), 50);
    step(0.0f);
    step(1.3f);

    // The level is left while points float: the label goes with its layer (no leak, no call back).
    score->popScoreEfx(70, fenmo2d::Vec2(10, 10), 4);
    step(0.0f);
    step(0.5f);
    layer.score->removeAllChildren();
    step(1.0f);
    EXPECT_EQ(pool->scoreLabelCount(), stock - 1);
    EXPECT_EQ(score->getScore(), 120);

    // No level layer: the points still count and the label goes straight back.
    LevelLayerHooks::install(nullptr);
    lines.clear();
    score->popScoreEfx(160, fenmo2d::Vec2(10, 10), 2);
    EXPECT_EQ(score->getScore(), 280);
    EXPECT_EQ(pool->scoreLabelCount(), stock - 1);
    EXPECT_TRUE(contains("no level layer is open"));
}

} // namespace

// The clock: its starting count, the countdown of every clock at each turn
// end (drawn above its neighbours while the number pulses), the question of
// a clock at 0, the continue's reset, its death, the colour-bomb look and the
// lit hint.
#include "2d/ActionInterval.h"
#include "2d/Label.h"
#include "ClightSprite.h"
#include "CnormalMappedSprite.h"
#include "CtlCandyClock.h"
#include "CtlGameLose.h"
#include "CtlMoveLimit.h"
#include "GameCandyClock.h"
#include "GameCandyFactory.h"
#include "GameTile.h"
#include "GoldenImage.h"
#include "LevelLinks.h"
#include "turn_fixture.h"

namespace {

using turn_test::grid;
using turn_test::TurnBoard;

class Clock : public TurnBoard
{
  protected:
    // The count on the clock's label.
    static std::string shown(GameCandyClock* clock)
    {
        return clock && clock->getCountLabel() ? clock->getCountLabel()->getString() : "(no label)";
    }
    static void turns(int n)
    {
        for (int i = 0; i < n; ++i)
            CtlCandyClock::getInstance()->processClock();
    }
};

TEST_F(Clock, EveryClockStartsWithAtLeastThirty)
{
    struct Case
    {
        const char* token;
        int count;
    } cases[] = {{"Cr5", 30}, {"Cy", 30}, {"Cb30", 30}, {"Cg31", 31}, {"Cp45", 45}, {"Co1", 30}};
    std::vector<turn_test::Placed> placed;
    for (int i = 0; i < 6; ++i)
        placed.push_back({i, 4, cases[i].token});
    ASSERT_NE(play(grid(placed)), nullptr);
    for (int i = 0; i < 6; ++i) {
        auto* clock = at<GameCandyClock>(i, 4);
        ASSERT_NE(clock, nullptr) << cases[i].token;
        EXPECT_EQ(clock->getData(), cases[i].count) << cases[i].token;
        EXPECT_EQ(shown(clock), std::to_string(cases[i].count)) << cases[i].token;
        EXPECT_EQ(clock->getColor(), static_cast<CANDY_COLOR>(i + 1));
        EXPECT_NE(clock->getSceneNode(), nullptr);
    }
}

TEST_F(Clock, EachTurnEndCountsEveryClockDownOnceLockedOrNot)
{
    // A locked clock, one on a free cell and one far away in the used area.
    board_test::Grid tiles = board_test::filled("o");
    tiles[2] = "o oL o o o o o o o";
    ASSERT_NE(play(grid({{1, 2, "Cr"}, {6, 2, "Cb40"}, {8, 9, "Cg33"}}), "", tiles), nullptr);
    auto* locked = at<GameCandyClock>(1, 2);
    ASSERT_TRUE(locked && locked->isLock());
    turns(1);
    EXPECT_EQ(locked->getData(), 29);
    EXPECT_EQ(shown(locked), "29");
    EXPECT_EQ(at<GameCandyClock>(6, 2)->getData(), 39);
    EXPECT_EQ(at<GameCandyClock>(8, 9)->getData(), 32);
    turns(2);
    EXPECT_EQ(at<GameCandyClock>(6, 2)->getData(), 37);
    EXPECT_EQ(shown(at<GameCandyClock>(8, 9)), "30");
}

TEST_F(Clock, WhileTheNumberPulsesTheClockIsDrawnAboveItsNeighbours)
{
    ASSERT_NE(play(grid({{3, 5, "Cr"}, {3, 4, "Nb"}, {3, 6, "Nb"}})), nullptr);
    auto* clock = at<GameCandyClock>(3, 5);
    const int ordinary = 3 * (10 - 5) + 3;
    EXPECT_EQ(clock->getLocalZOrder(), ordinary);
    const float pulse = clock->getSceneNode()->iAnimTime("reduce");
    ASSERT_GT(pulse, 0.1f);
    EXPECT_EQ(CtlCandyClock::getInstance()->checkClock0(), false);
    turns(1);
    EXPECT_EQ(clock->getLocalZOrder(), GameCandyClock::kReduceZOrder);
    EXPECT_GT(GameCandyClock::kReduceZOrder, board->getCandy(cell(3, 4))->getLocalZOrder());
    step(pulse - 0.05f);
    EXPECT_EQ(clock->getLocalZOrder(), GameCandyClock::kReduceZOrder);
    step(0.1f);
    EXPECT_EQ(clock->getLocalZOrder(), ordinary);
    // Moved on while the number pulsed, it comes back to the order of its new row.
    board->setCandy(cell(3, 5), nullptr);
    board->setCandy(cell(3, 7), clock);
    turns(1);
    clock->updateLogicPos(cell(3, 7));
    clock->setLocalZOrder(GameCandyClock::kReduceZOrder);
    step(pulse + 0.05f);
    EXPECT_EQ(clock->getLocalZOrder(), 3 * (10 - 7) + 3);
}

TEST_F(Clock, TwoClocksReachZeroTogetherAndStayThere)
{
    ASSERT_NE(play(grid({{0, 0, "Cr"}, {8, 9, "Cy30"}, {4, 4, "Cb45"}})), nullptr);
    CtlCandyClock* clocks = CtlCandyClock::getInstance();
    turns(29);
    EXPECT_EQ(at<GameCandyClock>(0, 0)->getData(), 1);
    EXPECT_FALSE(clocks->checkClock0());
    EXPECT_FALSE(contains("a clock shows 0"));
    turns(1);
    EXPECT_EQ(at<GameCandyClock>(0, 0)->getData(), 0);
    EXPECT_EQ(at<GameCandyClock>(8, 9)->getData(), 0);
    EXPECT_TRUE(clocks->checkClock0());
    EXPECT_TRUE(LevelLinks::clockAtZero()) << "the lose check's question";
    EXPECT_EQ(count("a clock shows 0"), 1) << "one report for both clocks";
    // The loss is the lose check's, when the turn finishes.
    EXPECT_FALSE(CtlGameLose::getInstance()->isLost());
    CtlMoveLimit::getInstance()->init();
    EXPECT_TRUE(CtlGameLose::getInstance()->checkGameLose());
    EXPECT_EQ(CtlGameLose::getInstance()->getLastCode(), CtlGameLose::kCodeClock);
    turns(1);
    EXPECT_EQ(at<GameCandyClock>(0, 0)->getData(), 0);
    EXPECT_EQ(shown(at<GameCandyClock>(8, 9)), "0");
    EXPECT_EQ(at<GameCandyClock>(4, 4)->getData(), 14);
    EXPECT_TRUE(clocks->checkClock0());
    // Either clock alone at 0 is enough.
    at<GameCandyClock>(0, 0)->beat(false, false);
    EXPECT_TRUE(clocks->checkClock0());
    at<GameCandyClock>(8, 9)->beat(false, false);
    EXPECT_FALSE(clocks->checkClock0());
    EXPECT_FALSE(LevelLinks::clockAtZero());
    // The lose check's extra count reaches clocks only.
    LevelLinks::addClockCount(at<GameCandyClock>(4, 4), 3);
    EXPECT_EQ(at<GameCandyClock>(4, 4)->getData(), 17);
    LevelLinks::addClockCount(nullptr, 3);
    GameCandy* candy = board->createCandy(cell(5, 5), CANDY_TYPE_NORMAL, CANDY_COLOR_RED, 0);
    ASSERT_NE(candy, nullptr);
    const int data = candy->getData();
    LevelLinks::addClockCount(candy, 3);
    EXPECT_EQ(candy->getData(), data);
}

TEST_F(Clock, TheContinueRaisesLowClocksToEight)
{
    // After 30 turn ends these show 0, 7, 8 and 9.
    ASSERT_NE(play(grid({{0, 1, "Cr"}, {1, 1, "Cy37"}, {2, 1, "Cb38"}, {3, 1, "Cg39"}})), nullptr);
    turns(30);
    const int before[] = {0, 7, 8, 9};
    for (int x = 0; x < 4; ++x)
        ASSERT_EQ(at<GameCandyClock>(x, 1)->getData(), before[x]);
    step(1.f);
    CtlGameLose::getInstance()->resetLostClock();
    const int after[] = {8, 8, 8, 9};
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(at<GameCandyClock>(x, 1)->getData(), after[x]) << x;
    EXPECT_FALSE(CtlCandyClock::getInstance()->checkClock0());
    // The number shrinks away and comes back showing the new count; untouched clocks do not pulse.
    auto* raised = at<GameCandyClock>(0, 1);
    step(0.03f);
    EXPECT_LT(raised->getCountLabel()->getScale(), 0.9f);
    EXPECT_EQ(at<GameCandyClock>(2, 1)->getCountLabel()->getNumberOfRunningActions(), 0);
    EXPECT_EQ(at<GameCandyClock>(3, 1)->getCountLabel()->getNumberOfRunningActions(), 0);
    step(0.1f);
    EXPECT_EQ(shown(raised), "8");
    EXPECT_NEAR(raised->getCountLabel()->getScale(), 1.f, 1e-4f);
    EXPECT_EQ(shown(at<GameCandyClock>(1, 1)), "8");
}

TEST_F(Clock, OneHitEndsAClockWithTheCandyDeathEffectOfItsColour)
{
    ASSERT_NE(play(grid({{2, 2, "Cp40"}})), nullptr);
    auto* clock = at<GameCandyClock>(2, 2);
    clock->retain();
    clock->beat(false, false);
    EXPECT_TRUE(clock->isCandyDead());
    EXPECT_EQ(board->getCandy(cell(2, 2)), nullptr);
    std::vector<RIdezLayer*> shownEfx;
    for (fenmo2d::Node* child : board->getLyStaticObj()->getChildren())
        if (auto* layer = dynamic_cast<RIdezLayer*>(child); layer && layer->getByName("node1"))
            shownEfx.push_back(layer);
    ASSERT_EQ(shownEfx.size(), 1u);
    EXPECT_EQ(shownEfx[0]->getPosition(), board->getGridPosition(cell(2, 2)));
    // A dead clock is no longer on the board: the countdown passes it by.
    CtlCandyClock::getInstance()->processClock();
    EXPECT_EQ(clock->getData(), 40);
    step(0.3f);
    EXPECT_EQ(clock->getParent(), nullptr);
    clock->release();
}

TEST_F(Clock, TheColourBombLookWrapsThePictureOnce)
{
    ASSERT_NE(play(grid({{4, 6, "Cg"}})), nullptr);
    auto* clock = at<GameCandyClock>(4, 6);
    clock->setWaitForDeadForSpe();
    auto* wrapper = dynamic_cast<RIdezLayer*>(clock->getConversionNode());
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(clock->getLocalZOrder(), 107);
    EXPECT_EQ(clock->getSceneNode()->getParent(), wrapper->getByName("candyNd"));
    clock->setWaitForDeadForSpe();
    EXPECT_EQ(clock->getConversionNode(), wrapper);
    int wrappers = 0;
    for (fenmo2d::Node* child : clock->getChildren())
        wrappers += child == wrapper;
    EXPECT_EQ(wrappers, 1);
    // The count still counts and shows inside the look.
    CtlCandyClock::getInstance()->processClock();
    EXPECT_EQ(shown(clock), "29");
}

TEST_F(Clock, TheHintLightsTheTipPictureBelowTheRockingClock)
{
    ASSERT_NE(play(grid({{4, 4, "Cr"}})), nullptr);
    auto* clock = at<GameCandyClock>(4, 4);
    EXPECT_EQ(clock->getPngTipName(CANDY_TYPE_NORMAL, CANDY_COLOR_BLUE, 9), "candy_12_1_tip.png");
    clock->tipAnim(0);
    ens::ClightSprite* light = clock->getLight();
    ens::CnormalMappedSprite* tip = clock->getTipSprite();
    ASSERT_NE(light, nullptr);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(light->getParent(), clock);
    EXPECT_FALSE(light->isVisible());
    EXPECT_EQ(light->getZ(), 50.f);
    EXPECT_EQ(light->getPosition(), fenmo2d::Vec2(-50.f, 92.f));
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->getLocalZOrder(), 1);
    EXPECT_EQ(clock->getSceneNode()->getLocalZOrder(), 2);
    // The clock's own picture gives way to the lit one; its number stays.
    EXPECT_FALSE(clock->getSceneNode()->getByName("look")->isVisible());
    EXPECT_TRUE(clock->getCountLabel()->isVisible());

    // A quarter of the rocking: the light has swept 100 to the right, both pictures turned 20 degrees.
    step(0.f); // the first frame shows the start
    step(0.15f, 1.f / 120.f);
    EXPECT_NEAR(light->getPosition().x, 50.f, 2.f);
    EXPECT_NEAR(tip->getRotation(), 20.f, 1.f);
    EXPECT_NEAR(clock->getSceneNode()->getRotation(), 20.f, 1.f);

    // A second hint makes a new tip picture and keeps the light.
    clock->tipAnim(0);
    EXPECT_EQ(clock->getLight(), light);
    EXPECT_NE(clock->getTipSprite(), nullptr);
    int lights = 0, tips = 0;
    for (fenmo2d::Node* child : clock->getChildren()) {
        lights += dynamic_cast<ens::ClightSprite*>(child) != nullptr;
        tips += dynamic_cast<ens::CnormalMappedSprite*>(child) != nullptr;
    }
    EXPECT_EQ(lights, 1);
    EXPECT_EQ(tips, 1);

    step(0.1f);
    tip = clock->getTipSprite();
    clock->tipAnimStop();
    EXPECT_FALSE(tip->isVisible());
    EXPECT_FALSE(light->isVisible());
    EXPECT_EQ(light->getNumberOfRunningActions(), 0);
    EXPECT_EQ(tip->getNumberOfRunningActions(), 0);
    // The rocking has stopped and "init" stands the clock upright again, showing its picture.
    step(1.f);
    EXPECT_TRUE(clock->getSceneNode()->getByName("look")->isVisible());
    EXPECT_NEAR(clock->getSceneNode()->getRotation(), 0.f, 1e-3f);
}

// Rows y0 to y0 + h - 1 (from the top) of an image, whole width.
fenmo2d::RgbaImage rows(const fenmo2d::RgbaImage& image, int y0, int h)
{
    fenmo2d::RgbaImage strip;
    strip.width = image.width;
    strip.height = h;
    const auto stride = static_cast<size_t>(image.width) * 4;
    strip.pixels.assign(image.pixels.begin() + static_cast<std::ptrdiff_t>(stride * size_t(y0)),
                        image.pixels.begin() + static_cast<std::ptrdiff_t>(stride * size_t(y0 + h)));
    return strip;
}

// Three red clocks hinted 0.15 s apart, seen when the first has been lit for
// 0.45 s: its light at rest - 100, the second's at rest, the third's at rest + 100.
TEST_F(Clock, GoldenLitClocksAlongTheSweep)
{
    auto* root = fenmo2d::Node::create();
    scene->addChild(root);
    // In the frame's pixels: drawFrame projects the frame size.
    const float xs[3] = {60.f, 162.f, 264.f};
    GameCandyClock* clocks[3] = {};
    for (int i = 0; i < 3; ++i) {
        clocks[i] = dynamic_cast<GameCandyClock*>(GameCandyFactory::creatCandy(
            cell(0, 0), CANDY_TYPE_CLOCK, CANDY_COLOR_RED, 30, CANDY_FAKE_DISPLAY));
        ASSERT_NE(clocks[i], nullptr);
        clocks[i]->setPosition(xs[i], kFrameHeight / 2.f);
        root->addChild(clocks[i]);
    }
    for (int i = 0; i < 3; ++i) {
        clocks[i]->tipAnim(0);
        step(0.f);
        step(0.15f, 1.f / 120.f);
    }
    // The first sweeps left, the second rests, the third sweeps right.
    EXPECT_NEAR(clocks[0]->getLight()->getPosition().x, -150.f, 3.f);
    EXPECT_NEAR(clocks[1]->getLight()->getPosition().x, -50.f, 3.f);
    EXPECT_NEAR(clocks[2]->getLight()->getPosition().x, 50.f, 3.f);
    const fenmo2d::RgbaImage frame = fenmo2d::test::GLTestEnv::drawFrame([&](fenmo2d::Renderer* r) {
        root->visit(r, fenmo2d::Mat4::IDENTITY, fenmo2d::FLAGS_TRANSFORM_DIRTY);
    });
    ASSERT_FALSE(frame.empty());
    // The clocks stand in the middle rows of the frame.
    const int top = frame.height / 2 - 60;
    const fenmo2d::RgbaImage strip = rows(frame, top, 120);

    // The brightness of each lit clock leans towards its light.
    auto centroid = [&](float centreX) {
        const int cx = static_cast<int>(centreX);
        double sum = 0.0, weighted = 0.0;
        for (int y = 20; y < 100; ++y)
            for (int x = cx - 40; x <= cx + 40; ++x) {
                const fenmo2d::Color4B c = fenmo2d::test::GLTestEnv::pixelAt(strip, x, y);
                sum += c.r + c.g + c.b;
                weighted += double(x - cx) * (c.r + c.g + c.b);
            }
        return sum > 0.0 ? weighted / sum : 0.0;
    };
    EXPECT_LT(centroid(xs[0]) + 0.3, centroid(xs[1]));
    EXPECT_LT(centroid(xs[1]) + 0.3, centroid(xs[2]));

    auto result = fenmo2d::test::compareWithGolden(strip, "pieces_lit_clock", {3, 60});
    EXPECT_TRUE(result.ok) << result.message;
}

} // namespace

// One tap turn on the game's own turn loop with all six pieces with turns on
// the board: each acts once after the turn, in the loop's order (ice eater,
// ginger, clock, piggy, colour-changing candy, ufo), the two that move first
// each followed by a crush pass of their own.
#include "CtlCandyGinger.h"
#include "CtlCandyIceEat.h"
#include "CtlGameLoop.h"
#include "CtlMoveLimit.h"
#include "GameCandyClock.h"
#include "GameCandyDiamond.h"
#include "GameCandyGinger.h"
#include "GameCandyIceEat.h"
#include "GameCandyPiggy.h"
#include "GameCandyUfo.h"
#include "turn_fixture.h"

namespace {

using turn_test::TurnBoard;

class AfterTurn : public TurnBoard
{
};

TEST_F(AfterTurn, AllSixActOnceInTheLoopsOrder)
{
    ASSERT_NE(play(turn_test::kSixTurnPieces, "", turn_test::kSixTurnTiles), nullptr);
    auto* eater = at<GameCandyIceEat>(5, 6);
    auto* climber = at<GameCandyGinger>(0, 5);
    auto* blocked = at<GameCandyGinger>(4, 7);
    auto* clock = at<GameCandyClock>(2, 2);
    auto* piggy = at<GameCandyPiggy>(6, 3);
    auto* changer = at<GameCandyDiamond>(6, 4);
    auto* locked = at<GameCandyDiamond>(1, 4);
    auto* ufo = at<GameCandyUfo>(8, 8);
    ASSERT_TRUE(eater && climber && blocked && clock && piggy && changer && locked && ufo);
    ASSERT_TRUE(locked->isLock());

    // The level layer's start: the level's moves, the loop playing.
    CtlMoveLimit::getInstance()->init();
    CtlGameLoop* loop = CtlGameLoop::getInstance();
    loop->resetLoopStatus();
    loop->startWithDropFirst();
    for (int i = 0; i < 200 && loop->isActive(); ++i)
        step(1.f / 64.f);
    ASSERT_FALSE(loop->isActive()) << "the level-start turn settles";
    ASSERT_EQ(clock->getData(), 30) << "the level-start turn moves no piece with a turn";

    loop->startWithUserExchange(cell(7, 0), cell(7, 0));
    // The first frame each piece is seen to have acted.
    const float dt = 1.f / 64.f;
    float now = 0.f, ate = -1.f, climbed = -1.f, counted = -1.f, swapped = -1.f, changed = -1.f,
          stepped = -1.f;
    auto seen = [&](float& when, bool acted) {
        if (acted && when < 0.f) when = now;
    };
    for (; now < 4.f; now += dt) {
        step(dt);
        seen(ate, CtlCandyIceEat::getInstance()->getIceEats().size() > 1);
        seen(climbed, climber->getLogicPos() != cell(0, 5));
        seen(counted, clock->getData() < 30);
        seen(swapped, piggy->getLogicPos() != cell(6, 3));
        seen(changed, changer->getColor() != CANDY_COLOR_RED);
        seen(stepped, ufo->getStep() > 0);
    }
    EXPECT_FALSE(loop->isActive());
    EXPECT_EQ(board->getCandy(cell(7, 0)), nullptr) << "the tap crushed its pair";
    for (CtlGameLoop::AfterTurnStep s :
         {CtlGameLoop::kStepIceEat, CtlGameLoop::kStepGinger, CtlGameLoop::kStepClock,
          CtlGameLoop::kStepPiggy, CtlGameLoop::kStepDiamond, CtlGameLoop::kStepUfo})
        EXPECT_TRUE(loop->isStepDone(s)) << s;

    // Each acted once.
    EXPECT_NE(at<GameCandyIceEat>(4, 6), nullptr) << "the eater ate the candy above the ginger";
    EXPECT_EQ(CtlCandyIceEat::getInstance()->getIceEats().size(), 2u);
    EXPECT_EQ(climber->getLogicPos(), cell(0, 4));
    EXPECT_EQ(clock->getData(), 29);
    EXPECT_EQ(piggy->getLogicPos(), cell(6, 4));
    EXPECT_EQ(changer->getLogicPos(), cell(6, 3));
    EXPECT_EQ(changer->getColor(), CANDY_COLOR_GREEN);
    EXPECT_EQ(locked->getColor(), CANDY_COLOR_RED);
    EXPECT_EQ(ufo->getStep(), 1);

    // In order: the eater before the gingers (one ginger found an eater above it and stayed),
    // the piggy before the colour changers (the one it moved up was drawn before the locked one).
    EXPECT_EQ(blocked->getLogicPos(), cell(4, 7));
    ASSERT_GE(ate, 0.f);
    ASSERT_GE(climbed, 0.f);
    // The eater's crush pass waits 0.2 s, the ginger's 0.85 s; the last four act together.
    EXPECT_GE(climbed - ate, CtlGameLoop::kIceEatDelay - 1e-3f);
    EXPECT_GE(counted - climbed, CtlGameLoop::kGingerDelay - 1e-3f);
    EXPECT_EQ(swapped, counted);
    EXPECT_EQ(changed, counted);
    EXPECT_EQ(stepped, counted);
}

} // namespace

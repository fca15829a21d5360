// The turn loop with the hints and the reshuffle: a turn that ends with a tap
// on the board arms the hint, one that ends without a tap reshuffles (one
// effect, however often the loop asks while the deal waits), and a board that
// no deal can fix is lost after 15 deals.
#include "BoardTestEnv.h"
#include "CtlCandyIdel.h"
#include "CtlGameInput.h"
#include "CtlGameLoop.h"
#include "CtlGameLose.h"
#include "CtlMoveLimit.h"
#include "LevelLinks.h"
#include "ctlCandyReroll.h"

namespace {

using board_test::BoardTest;
using board_test::filled;
using board_test::Grid;
using fenmo2d::Vec2;

class HintsTurn : public BoardTest
{
  protected:
    // The pieces on the bottom row, where nothing falls.
    void enterRow(const std::string& row)
    {
        Grid pieces = filled(".");
        pieces[9] = row;
        ASSERT_NE(enterLevel(filled("o"), pieces), nullptr);
        // The level layer's start steps: moves and loop status.
        CtlMoveLimit::getInstance()->init();
        CtlGameLoop::getInstance()->resetLoopStatus();
    }
    int effects() const
    {
        int n = 0;
        for (fenmo2d::Node* child : LevelLinks::effectLayer()->getChildren())
            n += dynamic_cast<RIdezLayer*>(child) != nullptr;
        return n;
    }
    CtlCandyIdel* idel() const { return CtlCandyIdel::getInstance(); }
};

TEST_F(HintsTurn, TheLevelStartTurnArmsTheHintOverATappableBoard)
{
    enterRow("Nr Nr Ny Nb . . . . .");
    CtlGameLoop::getInstance()->startWithDropFirst();
    step(0.5f);
    EXPECT_FALSE(CtlGameLoop::getInstance()->isActive());
    EXPECT_TRUE(idel()->isTipArmed());
    EXPECT_EQ(effects(), 0) << "no reshuffle";
    step(3.f);
    EXPECT_EQ(idel()->getTipCells().size(), 2u);
    EXPECT_EQ(timesPlayed(CtlCandyIdel::kTipSound), 1);
}

TEST_F(HintsTurn, TheLevelStartTurnReshufflesABoardWithoutATapOnce)
{
    // Two reds and two yellows apart: every deal that puts two of a colour side by side ends it.
    enterRow("Nr Ny Nr Ny . . . . .");
    CtlGameLoop::getInstance()->startWithDropFirst();
    step(0.1f);
    // The drop end and the turn finish both ask for a reshuffle: one effect, one deal.
    EXPECT_EQ(effects(), 1);
    EXPECT_TRUE(game::_ctlTileMap->isScheduled(ctlCandyReroll::kDealKey));
    EXPECT_TRUE(CtlGameInput::getInstance()->canInput())
        << "the reshuffle holds no lock while its deal waits";
    step(2.5f);
    EXPECT_FALSE(game::_ctlTileMap->isScheduled(ctlCandyReroll::kDealKey));
    EXPECT_TRUE(idel()->checkHaveEffectiveCandyExchange());
    step(1.f);
    EXPECT_EQ(idel()->getTipCells().size(), 2u) << "the hint shows the new deal's pair";
}

TEST_F(HintsTurn, ATapLeavingNoGroupReshufflesAndFifteenFailedDealsLoseTheLevel)
{
    enterRow("Nr Nr Ny Nb . . . . .");
    CtlGameLoop::getInstance()->startWithDropFirst();
    step(0.5f);
    clear();
    CtlGameLoop::getInstance()->startWithUserExchange(cell(0, 9), cell(0, 9));
    step(2.f);
    EXPECT_FALSE(CtlGameLoop::getInstance()->isActive());
    EXPECT_EQ(effects(), 0) << "the effect has played";
    EXPECT_EQ(count("randomLayoutCandy count"), 0);
    step(1.f);
    // A yellow and a blue can never pair.
    EXPECT_EQ(count("randomLayoutCandy count"), 15);
    // The reshuffle declares the loss, which locks input for it.
    EXPECT_TRUE(CtlGameLose::getInstance()->isLost());
    EXPECT_EQ(CtlGameLose::getInstance()->getLastCode(), 5);
    EXPECT_EQ(timesPlayed("sound_game_lose.mp3"), 1);
    EXPECT_EQ(CtlGameInput::getInstance()->getReasons(), std::vector<std::string>{CtlGameInput::kGameLose});
    // The loop's next check finds the level lost; a new level starts unlost, with input.
    CtlGameLoop::getInstance()->startWithUserExchange(cell(2, 9), cell(2, 9));
    EXPECT_EQ(CtlGameLoop::getInstance()->getLoopStatus(), LOOP_STATUS_LOST);
    EXPECT_EQ(timesPlayed("sound_game_lose.mp3"), 1) << "a loss is acted on once";
    enterRow("Nr Nr . . . . . . .");
    EXPECT_FALSE(CtlGameLose::getInstance()->isLost());
    EXPECT_TRUE(CtlGameInput::getInstance()->canInput());
}

} // namespace

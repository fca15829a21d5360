// The level's end on the in-game layer: the win popup's stars, one lose
// popup for every lose kind, the ways back to the map, the rewarded continue
// (once per play, after the lose popup's way out, the extra moves' flight to
// the move counter, its steps in order when they land, 8 moves, or 15
// seconds on a time level with the clock running again), and
// the replay pacing without a record.
#include "CtlCandyClock.h"
#include "CtlGameInput.h"
#include "CtlUserActRec.h"
#include "GameCandyClock.h"
#include "IG_BoostCandyEfx.h"
#include "LevelEndLinks.h"
#include "LevelLinks.h"
#include "LyGameLose.h"
#include "LyGameWin.h"
#include "OrvUtil.h"
#include "level_screen_fixture.h"

namespace {

using board_test::filled;
using board_test::Grid;
using fenmo2d::Node;
using level_screen_test::LevelScreenTest;

class LevelEnd : public LevelScreenTest
{
  protected:
    void TearDown() override
    {
        LevelLinks::resetFakes();
        LevelScreenTest::TearDown();
    }
    // The stars of the win popup, checked against the popup the layer opened last.
    int winStars() const
    {
        const int stars = lyGame->getWinStars();
        LyGameWin* popup = nullptr;
        for (Node* child : lyGame->getChildren())
            if (auto* win = dynamic_cast<LyGameWin*>(child)) popup = win;
        EXPECT_NE(popup, nullptr);
        if (popup) {
            EXPECT_EQ(popup->getStars(), stars);
        }
        return stars;
    }
};

TEST_F(LevelEnd, AWinShowsTheStarsItEarnedOrOneToThreeForNone)
{
    setLevelLines("moves 20\ngoal red 50");
    ASSERT_NE(enterLevelScene(), nullptr);
    for (int stars : {1, 2, 3}) {
        clear();
        lyGame->onGameWin(stars);
        EXPECT_EQ(winStars(), stars);
    }
    std::vector<bool> seen(4, false);
    for (unsigned int seed = 1; seed <= 40; ++seed) {
        OrvUtil::seedRandom(seed);
        clear();
        lyGame->onGameWin(0);
        const int stars = winStars();
        ASSERT_GE(stars, 1) << seed;
        ASSERT_LE(stars, 3) << seed;
        seen[stars] = true;
    }
    EXPECT_TRUE(seen[1] && seen[2] && seen[3]);
}

TEST_F(LevelEnd, EveryLoseKindOpensTheSamePopup)
{
    setLevelLines("moves 20\ngoal red 50");
    ASSERT_NE(enterLevelScene(), nullptr);
    for (int kind = LOSE_CONDITION_GINGER; kind <= LOSE_CONDITION_TIME_UP; ++kind) {
        clear();
        LyGameLose* before = game::_lyGameLose;
        lyGame->onGameLose(kind);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), "onGameLose loseCondition = " + std::to_string(kind));
        ASSERT_NE(game::_lyGameLose, nullptr);
        EXPECT_NE(game::_lyGameLose, before);
        EXPECT_EQ(game::_lyGameLose->getParent(), lyGame);
        EXPECT_EQ(lyGame->getLoseCondition(), kind);
    }
}

TEST_F(LevelEnd, LeavingForTheMapNamesTheLevelToOpen)
{
    setLevelLines("moves 20\ngoal red 50");
    ASSERT_NE(enterLevelScene(), nullptr);
    std::vector<int> opened;
    LevelEndLinks::fakes().loadMap = [&](int openId) { opened.push_back(openId); };
    lyGame->backToMap();
    lyGame->backToMapAndRetry(3);
    EXPECT_EQ(opened, (std::vector<int>{0, 3}));
}

TEST_F(LevelEnd, TheContinueGivesEightMovesOncePerPlay)
{
    // A clock at 0: the continue sets it back after the loss is forgotten and before the moves come.
    Grid pieces = filled("?0");
    pieces[4] = "?0 ?0 ?0 ?0 Cr ?0 ?0 ?0 ?0";
    setLevelLines("moves 1\ngoal red 50", filled("o"), pieces);
    struct AtClockReset
    {
        int loseCount, moves;
        bool lost, input;
    };
    std::vector<AtClockReset> seen;
    LevelLinks::fakes().addClockCount = [&seen](GameCandy* clock, int n) {
        seen.push_back({game::_loseCountInLevel, CtlMoveLimit::getInstance()->getMoveLimit(),
                        CtlGameLose::getInstance()->isLost(), CtlGameInput::getInstance()->canInput()});
        if (auto* c = dynamic_cast<GameCandyClock*>(clock)) c->addCloNum(n);
    };
    ASSERT_NE(enterLevelScene(), nullptr);
    step(2.6f); // the goal tip
    auto* clock = dynamic_cast<GameCandyClock*>(game::_ctlTileMap->getCandy(fenmo2d::Vec2(4.f, 4.f)));
    ASSERT_NE(clock, nullptr);
    for (int turn = 0; turn < 60 && clock->getData() > 0; ++turn)
        CtlCandyClock::getInstance()->processClock();
    ASSERT_EQ(clock->getData(), 0);
    CtlMoveLimit::getInstance()->reduceMoveNum();
    ASSERT_TRUE(CtlGameLose::getInstance()->checkGameLose());
    step(1.6f);
    EXPECT_EQ(count("onGameLose loseCondition = 2"), 1);

    ASSERT_EQ(CtlGameInput::getInstance()->getReasons(), std::vector<std::string>{CtlGameInput::kGameLose});
    ASSERT_NE(game::_lyGameLose, nullptr);
    lyGame->addStepCallback();
    // Once the lose popup has played its way out the extra moves fly to the move counter.
    step(game::_lyGameLose->iAnimTime("out") + 0.05f);
    Node* flights = lyGame->getByName("boostoutAnimNd");
    ASSERT_NE(flights, nullptr);
    IG_BoostCandyEfx* flight = nullptr;
    for (Node* child : flights->getChildren())
        if (auto* effect = dynamic_cast<IG_BoostCandyEfx*>(child)) flight = effect;
    ASSERT_NE(flight, nullptr);
    EXPECT_TRUE(flight->isStepBoost());
    EXPECT_EQ(timesPlayed(IG_BoostCandyEfx::kStepSound), 1);
    EXPECT_FALSE(lyGame->getByName("lbMoveLimit")->isVisible());
    Node* counter = lyGame->getByName("lbMoveLimit");
    const fenmo2d::Vec2 target = counter->getParent()->convertToWorldSpace(counter->getPosition());
    const float before = flight->getParent()->convertToWorldSpace(flight->getPosition()).distance(target);
    step(LyGame::kStepFlyTime - 0.3f);
    EXPECT_EQ(CtlMoveLimit::getInstance()->getMoveLimit(), 0) << "the moves count when they land";
    EXPECT_TRUE(seen.empty());
    EXPECT_NE(game::_lyGameLose, nullptr) << "the popup goes with the landing";
    const float near = flight->getParent()->convertToWorldSpace(flight->getPosition()).distance(target);
    EXPECT_LT(near, before / 2.f);
    EXPECT_LT(flight->getScale(), 0.8f);
    step(0.35f);
    EXPECT_TRUE(flights->getChildren().empty()) << "the flight is removed when it lands";
    EXPECT_EQ(game::_lyGameLose, nullptr);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].loseCount, 1);
    EXPECT_FALSE(seen[0].lost);
    EXPECT_EQ(seen[0].moves, 0);
    EXPECT_FALSE(seen[0].input) << "the lock goes last";
    EXPECT_TRUE(lyGame->isContinueGranted());
    EXPECT_TRUE(CtlGameInput::getInstance()->canInput());
    EXPECT_EQ(game::_loseCountInLevel, 1);
    EXPECT_FALSE(CtlGameLose::getInstance()->isLost());
    EXPECT_EQ(CtlMoveLimit::getInstance()->getMoveLimit(), 8);
    EXPECT_EQ(label("lbMoveLimit"), "8");
    EXPECT_TRUE(lyGame->getByName("lbMoveLimit")->isVisible());
    EXPECT_EQ(clock->getData(), 8);
    // The loss is forgotten: the level goes on until the moves or the clock run out again.
    EXPECT_FALSE(CtlGameLose::getInstance()->checkGameLose());

    // A second reward of the same play changes nothing.
    lyGame->addStepCallback();
    EXPECT_EQ(game::_loseCountInLevel, 1);
    EXPECT_EQ(CtlMoveLimit::getInstance()->getMoveLimit(), 8);
}

TEST_F(LevelEnd, TheContinueOfATimeLevelGivesFifteenSecondsAndRestartsTheClock)
{
    setLevelLines("time 2\ngoal red 50");
    ASSERT_NE(enterLevelScene(), nullptr);
    step(2.02f);
    ASSERT_TRUE(CtlGameLose::getInstance()->isLost());
    ASSERT_FALSE(lyGame->isScheduled(LyGame::kTimeKey));
    ASSERT_EQ(label("lbTimeLimit"), "00:00");

    lyGame->addStepCallback();
    EXPECT_EQ(CtlMoveLimit::getInstance()->getMoveLimit(), 0) << "the seconds come when the flight lands";
    step(LyGame::kStepFlyTime + 0.05f);
    EXPECT_EQ(CtlMoveLimit::getInstance()->getMoveLimit(), LyGame::kContinueSeconds);
    EXPECT_EQ(label("lbTimeLimit"), "00:15");
    EXPECT_FALSE(CtlGameLose::getInstance()->isLost());
    step(1.f);
    EXPECT_EQ(label("lbTimeLimit"), "00:14");
    step(14.f);
    EXPECT_EQ(label("lbTimeLimit"), "00:00");
    EXPECT_TRUE(CtlGameLose::getInstance()->isLost());
    step(1.6f);
    EXPECT_EQ(count("onGameLose loseCondition = 4"), 2);
    EXPECT_EQ(game::_loseCountInLevel, 1);
}

TEST_F(LevelEnd, AReplayStepWithoutARecordRunsTheEndChecks)
{
    struct Case
    {
        std::string limit;
        bool lost;
    };
    for (const Case& c : {Case{"moves 0", true}, Case{"moves 5", false}}) {
        SCOPED_TRACE(c.limit);
        CtlGameLose::getInstance()->resetLost();
        setLevelLines(c.limit + "\ngoal red 50");
        ASSERT_NE(enterLevelScene(), nullptr);
        game::_playOneActFinished = false;
        lyGame->playStep();
        EXPECT_EQ(CtlGameLose::getInstance()->isLost(), c.lost);
        EXPECT_EQ(lyGame->getReplayStep(), 0);
        // The pacing flag is set again every 2 s while the replay runs.
        EXPECT_FALSE(game::_playOneActFinished);
        step(2.05f);
        EXPECT_TRUE(game::_playOneActFinished);
        leaveLevel();
    }
}

TEST_F(LevelEnd, AReplayedTapWithoutAWaitWaitsFiveSeconds)
{
    board_test::Grid pieces = board_test::filled("?0");
    pieces[4] = "?0 ?0 ?0 ?0 Nr Nr ?0 ?0 ?0";
    setLevelLines("moves 20\ngoal red 50", board_test::filled("o"), pieces);
    ASSERT_NE(enterLevelScene(), nullptr);
    step(3.f); // the goal tip and the first drop
    // A record of one tap taken at once: its wait word holds only bit 31.
    CtlUserActRec* record = CtlUserActRec::getInstance();
    record->levelStart();
    record->recordTapStep(cell(4, 4));
    record->saveFile();
    ASSERT_EQ(record->readDataFromString(record->getSavedStr()), 0);
    Node* efx = lyGame->getLyEfx();
    const size_t before = efx->getChildrenCount();

    lyGame->playStep();
    EXPECT_EQ(lyGame->getReplayStep(), 1);
    const std::string key = std::string(LyGame::kReplayStepKeyPrefix) + "1";
    EXPECT_TRUE(game::_ctlTileMap->isScheduled(key));
    // The tap marker shows 0.8 s after the step, and the tap comes 5 + 1.5 s after it.
    step(0.78f);
    EXPECT_EQ(efx->getChildrenCount(), before);
    step(0.04f);
    ASSERT_EQ(efx->getChildrenCount(), before + 1);
    Node* marker = efx->getChildren().back();
    marker->retain();
    step(5.6f); // 6.44 s
    EXPECT_TRUE(game::_ctlTileMap->isScheduled(key));
    EXPECT_EQ(CtlMoveLimit::getInstance()->getUseMoveLimit(), 0);
    step(0.1f);
    // The marker went and the tap was played: a move used.
    EXPECT_FALSE(game::_ctlTileMap->isScheduled(key));
    EXPECT_EQ(marker->getParent(), nullptr);
    marker->release();
    EXPECT_EQ(CtlMoveLimit::getInstance()->getUseMoveLimit(), 1);
}

} // namespace

// The piggy and the ufo: the piggy's layers (a hit re-creates it with one
// layer less), its sounds and death effect, the swapping piggies' moves at
// each turn end, and the slides of a swap, which whatever moves the piece next
// ends first; the ufo's states (shielded, open, destroyed), the turn ends
// it counts while open and its power-off.
#include <functional>

#include "CtlCandyGinger.h"
#include "CtlCandyNum.h"
#include "CtlCandyPiggy.h"
#include "CtlCandyUfo.h"
#include "GameCandyGinger.h"
#include "GameCandyNormal.h"
#include "GameCandyPiggy.h"
#include "GameCandyUfo.h"
#include "turn_fixture.h"

namespace {

using turn_test::grid;
using turn_test::TurnBoard;

class Piggy : public TurnBoard
{
  protected:
    CtlCandyPiggy* piggies() const { return CtlCandyPiggy::getInstance(); }
};

TEST_F(Piggy, EachHitTakesALayerAndOnlyTheLastCounts)
{
    struct Hit
    {
        int data;          // before the hit
        int units;         // goal units of the piece hit
        const char* sound; // played by the hit, or none
        bool effect;       // the death effect shows
    };
    struct Case
    {
        const char* token;
        std::vector<Hit> hits;
    } cases[] = {
        {"P17", {{17, 1, "sound_bird_ring17.mp3", false}}},
        {"P18", {{18, 0, nullptr, false}, {17, 1, "sound_bird_ring17.mp3", false}}},
        {"P3",
         {{3, 0, nullptr, true},
          {2, 0, "sound_bird_ring2.mp3", true},
          {1, 1, "sound_bird_ring1.mp3", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        leaveBoard();
        ASSERT_NE(play(grid({{4, 4, c.token}})), nullptr);
        for (const Hit& h : c.hits) {
            auto* piggy = at<GameCandyPiggy>(4, 4);
            ASSERT_NE(piggy, nullptr) << h.data;
            EXPECT_EQ(piggy->getData(), h.data);
            EXPECT_EQ(piggy->getRealNum(), h.units);
            EXPECT_NE(piggy->getPiggy(), nullptr);
            played.clear();
            const size_t before = effects().size();
            piggy->beat(false, false);
            EXPECT_TRUE(piggy->isCandyDead());
            int rings = 0;
            for (const std::string& f : played)
                rings += f.rfind("sound_bird_ring", 0) == 0;
            EXPECT_EQ(rings, h.sound ? 1 : 0) << h.data;
            if (h.sound) {
                EXPECT_EQ(timesPlayed(h.sound), 1);
            }
            EXPECT_EQ(effects().size() - before, h.effect ? 1u : 0u) << h.data;
            step(0.3f);
        }
        EXPECT_EQ(board->getCandy(cell(4, 4)), nullptr) << "the last hit leaves the cell empty";
    }
}

TEST_F(Piggy, ARecreatedSwappingPiggyNoLongerMoves)
{
    ASSERT_NE(play(grid({{4, 4, "P18"}}, "Nr")), nullptr);
    ASSERT_EQ(piggies()->getPiggies().size(), 1u);
    EXPECT_TRUE(piggies()->startCandyPiggy());
    GameCandyPiggy* piggy = piggies()->getPiggies()[0];
    const fenmo2d::Vec2 where = piggy->getLogicPos();
    piggy->beat(false, false);
    auto* again = at<GameCandyPiggy>(int(where.x), int(where.y));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getData(), 17);
    EXPECT_TRUE(again->canSwap()) << "it keeps the flag, its picture and its goal kind";
    EXPECT_TRUE(piggies()->getPiggies().empty());
    EXPECT_FALSE(piggies()->startCandyPiggy());
    EXPECT_EQ(again->getLogicPos(), where);
}

TEST_F(Piggy, ASwappingPiggyTradesPlacesWithItsOnlyDroppableNeighbour)
{
    board_test::Grid tiles = board_test::filled("o");
    tiles[5] = "o o o oL o o o o o";
    // Above: a piggy that does not swap; below: a blocker; left: a locked candy; right: the only partner.
    ASSERT_NE(play(grid({{4, 5, "P17"}, {4, 4, "P1"}, {4, 6, "K1"}, {3, 5, "Nb"}, {5, 5, "Ng"}}), "", tiles),
              nullptr);
    auto* piggy = at<GameCandyPiggy>(4, 5);
    GameCandy* partner = board->getCandy(cell(5, 5));
    ASSERT_TRUE(board->getCandy(cell(3, 5))->isLock());
    for (int turn = 0; turn < 6; ++turn) {
        played.clear();
        EXPECT_TRUE(piggies()->startCandyPiggy()) << turn;
        const fenmo2d::Vec2 expected = turn % 2 ? cell(4, 5) : cell(5, 5);
        EXPECT_EQ(piggy->getLogicPos(), expected) << turn;
        EXPECT_EQ(board->getCandy(expected), piggy);
        EXPECT_EQ(partner->getLogicPos(), turn % 2 ? cell(5, 5) : cell(4, 5));
        EXPECT_EQ(timesPlayed(CtlCandyPiggy::kSwapSound), 1);
        EXPECT_EQ(partner->getMoveEndCounter(), turn + 1);
        // Both slide in 0.4 s.
        step(CtlCandyPiggy::kSlideTime / 2);
        EXPECT_NE(piggy->getPosition(), board->getGridPosition(piggy->getLogicPos()));
        step(CtlCandyPiggy::kSlideTime / 2 + 0.05f);
        EXPECT_EQ(piggy->getPosition(), board->getGridPosition(piggy->getLogicPos()));
        EXPECT_EQ(partner->getPosition(), board->getGridPosition(partner->getLogicPos()));
    }
    EXPECT_EQ(at<GameCandyPiggy>(4, 4)->getLogicPos(), cell(4, 4)) << "a piggy that does not swap stays";
}

TEST_F(Piggy, WhatMovesAPieceStillSlidingFromASwapEndsTheSlideFirst)
{
    // The swapping piggy at (4,5) has one partner below it: above is a piggy that does not
    // swap, left a locked candy, right a blocker.
    struct Case
    {
        const char* name;
        const char* partner;
        std::function<void(GameCandy*)> next; // what moves the partner while it still slides
    };
    const Case cases[] = {
        {"a lone tap shakes it", "Ng",
         [](GameCandy* p) { dynamic_cast<GameCandyNormal*>(p)->candyShake(); }},
        {"the ginger climbs", "Gy", [](GameCandy*) { CtlCandyGinger::getInstance()->startCandyGinger(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        leaveBoard();
        board_test::Grid tiles = board_test::filled("o");
        tiles[5] = "o o o oL o o o o o";
        ASSERT_NE(play(grid({{4, 5, "P17"}, {4, 4, "P1"}, {3, 5, "Nb"}, {5, 5, "K1"}, {4, 6, c.partner}}, "Ny"),
                       "", tiles),
                  nullptr);
        GameCandy* partner = board->getCandy(cell(4, 6));
        ASSERT_TRUE(piggies()->startCandyPiggy());
        ASSERT_EQ(partner->getLogicPos(), cell(4, 5));
        step(CtlCandyPiggy::kSlideTime / 4);
        c.next(partner);
        step(1.f);
        EXPECT_EQ(partner->getPosition(), board->getGridPosition(partner->getLogicPos()));
    }
    // The ginger climbed from the piggy's cell to the top of the column's pieces above it.
    EXPECT_EQ(board->getCandy(cell(4, 4))->getType(), CANDY_TYPE_GINGER);
}

TEST_F(Piggy, APiggyWithNoPartnerStaysAndALockedOneHoldsTheOnesAfterIt)
{
    board_test::Grid tiles = board_test::filled("o");
    tiles[3] = "o o o o oL o o o o";
    // Boxed in at the corner by the edge and two piggies; a locked one; one after it.
    ASSERT_NE(
        play(grid({{0, 0, "P17"}, {1, 0, "P1"}, {0, 1, "P2"}, {2, 2, "P17"}, {4, 3, "P17"}, {6, 6, "P17"}},
                  "Ny"),
             "", tiles),
        nullptr);
    ASSERT_EQ(piggies()->getPiggies().size(), 4u);
    EXPECT_TRUE(piggies()->startCandyPiggy());
    EXPECT_NE(at<GameCandyPiggy>(0, 0), nullptr) << "nothing to change places with";
    EXPECT_EQ(at<GameCandyPiggy>(2, 2), nullptr) << "before the locked one: it moved";
    EXPECT_NE(at<GameCandyPiggy>(4, 3), nullptr);
    EXPECT_NE(at<GameCandyPiggy>(6, 6), nullptr) << "after the locked one: it waits";
    EXPECT_EQ(timesPlayed(CtlCandyPiggy::kSwapSound), 1);
}

TEST_F(Piggy, ZeroLayersReadAsOneAndOnlyNewSwappingPiggiesRegister)
{
    ASSERT_NE(play(grid({{1, 1, "P16"}, {2, 2, "P2"}})), nullptr);
    EXPECT_TRUE(contains("[ERROR]: layer number can not < 1"));
    auto* thin = at<GameCandyPiggy>(1, 1);
    EXPECT_EQ(thin->getLayerNum(), 1);
    EXPECT_EQ(thin->getRealNum(), 1);
    ASSERT_EQ(piggies()->getPiggies().size(), 1u);
    EXPECT_EQ(piggies()->getPiggies()[0], thin);
    board->createCandyWithFake(cell(5, 5), CANDY_TYPE_PIGGY, CANDY_COLOR_NONE, 17, CANDY_FAKE_DISPLAY);
    EXPECT_EQ(piggies()->getPiggies().size(), 1u);
    thin->beat(false, false);
    EXPECT_EQ(board->getCandy(cell(1, 1)), nullptr) << "one layer: gone";
    EXPECT_TRUE(piggies()->getPiggies().empty());
}

TEST_F(Piggy, EveryPlacedPiggyIsCountedOnceAndItsLastLayerCollectsIt)
{
    ASSERT_NE(play(grid({{1, 1, "P1"}, {2, 2, "P17"}, {3, 3, "P3"}}),
                   "goal piggy 5\nsetting piggy min 1 max 4 interval 0\n"),
              nullptr);
    CtlCandyNum* counter = CtlCandyNumPiggy::getInstance();
    ASSERT_TRUE(counter->isEnabled());
    EXPECT_EQ(counter->getCurrent(), 3);
    EXPECT_EQ(counter->getAvailable(), 2);
    // A layer lost: the re-created piggy is the same one, not counted again.
    at<GameCandyPiggy>(3, 3)->beat(false, false);
    EXPECT_EQ(counter->getCurrent(), 3);
    at<GameCandyPiggy>(3, 3)->beat(false, false);
    EXPECT_EQ(counter->getCurrent(), 3);
    at<GameCandyPiggy>(3, 3)->beat(false, false);
    EXPECT_EQ(counter->getCurrent(), 2);
    at<GameCandyPiggy>(2, 2)->beat(false, false);
    EXPECT_EQ(counter->getCurrent(), 1);
    EXPECT_EQ(counter->getAvailable(), 2) << "collecting gives no placement back";
}

class Ufo : public TurnBoard
{
  protected:
    CtlCandyUfo* ufos() const { return CtlCandyUfo::getInstance(); }
    void turnEnds(int n)
    {
        for (int i = 0; i < n; ++i)
            ufos()->startCandyUfo(0.f);
    }
};

TEST_F(Ufo, AHitOpensAShieldedUfoAndASecondOneDestroysIt)
{
    ASSERT_NE(play(grid({{3, 3, "U2"}})), nullptr);
    auto* shielded = at<GameCandyUfo>(3, 3);
    EXPECT_EQ(shielded->getRealNum(), 0);
    ASSERT_NE(shielded->getUfo(), nullptr);
    shielded->beat(false, false);
    EXPECT_EQ(timesPlayed(GameCandyUfo::kHitSound), 1);
    auto* open = at<GameCandyUfo>(3, 3);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->getData(), 1);
    EXPECT_EQ(open->getStep(), 0);
    EXPECT_EQ(open->getRealNum(), 1);
    ASSERT_EQ(ufos()->getUfos().size(), 1u);
    EXPECT_EQ(ufos()->getUfos()[0], open);
    // Opened during a turn, it counts that turn's end.
    turnEnds(1);
    EXPECT_EQ(open->getStep(), 1);
    open->beat(false, false);
    EXPECT_TRUE(open->isCandyDead());
    EXPECT_EQ(board->getCandy(cell(3, 3)), nullptr);
    EXPECT_TRUE(ufos()->getUfos().empty());
    EXPECT_TRUE(effects().empty()) << "a ufo shows no death effect";
}

TEST_F(Ufo, AnOpenUfoLeftAloneShieldsAgainAtTheSecondTurnEnd)
{
    // Placed open (data 1) or opened by a hit: the same course.
    ASSERT_NE(play(grid({{1, 1, "U1"}, {5, 5, "U2"}})), nullptr);
    at<GameCandyUfo>(5, 5)->beat(false, false);
    auto* placedOpen = at<GameCandyUfo>(1, 1);
    auto* opened = at<GameCandyUfo>(5, 5);
    placedOpen->retain();
    turnEnds(1);
    EXPECT_EQ(at<GameCandyUfo>(1, 1), placedOpen);
    EXPECT_EQ(placedOpen->getStep(), 1);
    turnEnds(1);
    // Powered off: the open one died without counting, a shielded one stands in its cell.
    EXPECT_TRUE(placedOpen->isCandyDead());
    EXPECT_TRUE(placedOpen->isPowerOff());
    EXPECT_EQ(placedOpen->getRealNum(), 0);
    for (int x : {1, 5}) {
        auto* again = at<GameCandyUfo>(x, x);
        ASSERT_NE(again, nullptr) << x;
        EXPECT_EQ(again->getData(), 2);
        EXPECT_EQ(again->getStep(), 0);
    }
    EXPECT_NE(at<GameCandyUfo>(5, 5), opened);
    // The list holds the two shielded ones, no dead one.
    ASSERT_EQ(ufos()->getUfos().size(), 2u);
    for (GameCandyUfo* u : ufos()->getUfos())
        EXPECT_FALSE(u->isCandyDead());
    // Shielded ufos count no steps.
    turnEnds(3);
    EXPECT_EQ(at<GameCandyUfo>(1, 1)->getStep(), 0);
    placedOpen->release();
}

TEST_F(Ufo, ExtraShieldsPeelOneByOneAndAUfoWithoutStateDiesAtOnce)
{
    ASSERT_NE(play(grid({{2, 2, "U3"}, {6, 6, "U"}})), nullptr);
    EXPECT_TRUE(contains("has data 0"));
    for (int data : {3, 2, 1}) {
        auto* u = at<GameCandyUfo>(2, 2);
        ASSERT_NE(u, nullptr) << data;
        EXPECT_EQ(u->getData(), data);
        u->beat(false, false);
    }
    EXPECT_EQ(board->getCandy(cell(2, 2)), nullptr);
    auto* none = at<GameCandyUfo>(6, 6);
    turnEnds(3);
    EXPECT_EQ(none->getStep(), 0);
    none->beat(false, false);
    EXPECT_EQ(board->getCandy(cell(6, 6)), nullptr) << "no re-creation";
    EXPECT_TRUE(ufos()->getUfos().empty());
}

TEST_F(Ufo, TheShieldedIdleAnimationPlaysOnlyAtDataTwo)
{
    ASSERT_NE(play(grid({{1, 1, "U2"}, {2, 2, "U1"}, {3, 3, "U3"}})), nullptr);
    for (int x = 1; x <= 3; ++x)
        at<GameCandyUfo>(x, x)->ufoPlayAnimate();
    EXPECT_EQ(running(at<GameCandyUfo>(1, 1)->getUfo()), "efx");
    EXPECT_EQ(running(at<GameCandyUfo>(2, 2)->getUfo()), "");
    EXPECT_EQ(running(at<GameCandyUfo>(3, 3)->getUfo()), "");
}

// Kept as it stands: only ufos placed shielded (data 2) are counted; one placed
// open or with extra shields is not, though its destruction is collected.
TEST_F(Ufo, TheUfoCounterCountsOnlyShieldedPlacements)
{
    ASSERT_NE(play(grid({{1, 1, "U2"}, {2, 2, "U2"}, {3, 3, "U1"}, {4, 4, "U3"}}),
                   "goal ufo 4\nsetting ufo min 1 max 6 interval 0\n"),
              nullptr);
    CtlCandyNum* counter = CtlCandyNumUfo::getInstance();
    ASSERT_TRUE(counter->isEnabled());
    EXPECT_EQ(counter->getCurrent(), 2);
    EXPECT_EQ(counter->getAvailable(), 2);
    // Destroyed: collected, the uncounted ones too (the count stops at 0).
    at<GameCandyUfo>(3, 3)->beat(false, false);
    EXPECT_EQ(counter->getCurrent(), 1);
    for (int hit = 0; hit < 3; ++hit)
        at<GameCandyUfo>(4, 4)->beat(false, false);
    EXPECT_EQ(board->getCandy(cell(4, 4)), nullptr);
    EXPECT_EQ(counter->getCurrent(), 0);
    // Opened, powered off and shielded again: re-created each time, never counted again.
    at<GameCandyUfo>(1, 1)->beat(false, false);
    turnEnds(2);
    EXPECT_EQ(at<GameCandyUfo>(1, 1)->getData(), 2);
    EXPECT_EQ(counter->getCurrent(), 0);
    EXPECT_EQ(counter->getAvailable(), 2);
}

} // namespace

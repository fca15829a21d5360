// The colour bomb's effects on the stepped clock: its own (marks its colour's
// candies one light at a time and beats them when the last light is back),
// combined with a bomb or a stripe (turns them into specials that go off
// later), with no target, with a target that lost its piece, and the whole
// board of two colour bombs combined, which a colour bomb it hits does not
// answer with its own effect.
#include "CensLaser.h"
#include "CtlSpawnRate.h"
#include "CtlUserActRec.h"
#include "EfxCandyDieFactory.h"
#include "EfxRainbowLight.h"
#include "EfxRainbowLightKillAll.h"
#include "GameCandyBomb.h"
#include "GameCandyHor.h"
#include "GameCandyVer.h"
#include "LaserSprite.h"
#include "efx_specials_fixture.h"

namespace {

using namespace efx_test;

// Just over half of the 0.005 s frame: a time read at a frame's end passes for the expected frame
// and fails for the one before or after it.
constexpr float kTol = 0.0026f;

// Adds a running clock to the fixture, so a test can stop at several moments inside one effect.
// Tests tap with tapAt, move on with runTo and read the effect through light(). Where tapAndWatch
// is used it keeps its own time, and clock stays unused.
class RainbowTest : public EffectTest
{
  protected:
    // Three red candies apart from each other: the targets, in board order.
    std::vector<std::pair<Vec2, std::string>> withTargets(std::vector<std::pair<Vec2, std::string>> tokens)
    {
        // The targets go in after the caller's tokens, and startWith puts tokens in order, so for
        // a target's cell only a token appended after this call wins.
        for (const Vec2& at : targets)
            tokens.emplace_back(at, "Nr");
        return tokens;
    }

    // Steps frames until `seconds` from the tap.
    void runTo(float seconds)
    {
        // The slack absorbs the rounding error of many summed 0.005 s steps; without it, a sum
        // that falls a hair short would run one frame too many. A time already reached steps
        // nothing, so the moments in a test must be given in rising order.
        while (clock + 1e-4f < seconds) {
            player->stepFrames(1);
            clock += kFrame;
        }
    }

    // The first colour-bomb effect in the effect layer, or null when there is none. It has to be
    // asked for after the tap and before the effect leaves the layer.
    EfxRainbowLight* light() const
    {
        for (EfxCandyDie* e : effects())
            if (auto* l = dynamic_cast<EfxRainbowLight*>(e)) return l;
        return nullptr;
    }

    // Both coordinates rise from one target to the next, so the order is the same whether the
    // board is read by rows or by columns.
    const std::vector<Vec2> targets = {cell(0, 0), cell(3, 3), cell(8, 9)};
    // Seconds since the tap, advanced by runTo alone. Each test starts with a new fixture and so
    // at 0, but a test that taps in a loop has to reset it.
    float clock = 0.f;
};

// The timeline for three targets: search at 0.8 s, lights out at 0.92, 1.04 and 1.16 s, marks at
// 1.22, 1.34 and 1.46 s, hits at 1.76 s, and the pass ends 0.45 s later at 2.21 s.
TEST_F(RainbowTest, ItsOwnEffectMarksEachTargetThenBeatsThemAllAfterTheLastLight)
{
    ASSERT_TRUE(startWith(withTargets({{cell(4, 5), "Rr"}})));
    // Taken before the tap so that the marks can be read from the same pieces later. The pointers
    // are used only up to the last mark, before the pieces are beaten.
    std::vector<GameCandyNormal*> candies;
    for (const Vec2& t : targets)
        candies.push_back(dynamic_cast<GameCandyNormal*>(board->getCandy(t)));
    tapAt(4, 5);
    EfxRainbowLight* effect = light();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->getEfxType(), EFX_TYPE_RAINBOW);
    EXPECT_FLOAT_EQ(effect->getStartDelay(), 0.8f);
    EXPECT_TRUE(CtlGameLoop::getInstance()->getHasWaitForDead());
    runTo(0.795f);
    EXPECT_FALSE(CtlCandyMerge::getInstance()->posInKillMap(targets[0]));
    runTo(0.8f);
    EXPECT_EQ(effect->getTargets(), targets) << "its colour's candies in board order";
    for (const Vec2& t : targets)
        EXPECT_TRUE(CtlCandyMerge::getInstance()->posInKillMap(t));
    // One light per 0.12 s (timers: on the frame); each marks its candy 0.3 s
    // after it left (actions: by the next frame).
    for (int i = 0; i < 3; ++i) {
        // The first light leaves one full interval after the search, at 0.92 s, not with it. One
        // frame earlier there are still i lights out.
        const float left = 0.8f + 0.12f * (i + 1);
        runTo(left - kFrame);
        EXPECT_EQ(effect->getLights().size(), static_cast<size_t>(i)) << i;
        runTo(left);
        EXPECT_EQ(effect->getLights().size(), static_cast<size_t>(i + 1)) << i;
        EXPECT_EQ(effect->getBeams().size(), static_cast<size_t>(i + 1));
    }
    // This can be a second loop because the last light leaves at 1.16 s, before the first mark is
    // due at 1.22 s; no moment to be checked has passed yet.
    for (int i = 0; i < 3; ++i) {
        const float marks = 0.8f + 0.12f * (i + 1) + 0.3f;
        runTo(marks - kFrame);
        EXPECT_EQ(candies[i]->getConversionNode(), nullptr) << i;
        runTo(marks + kFrame);
        EXPECT_NE(candies[i]->getConversionNode(), nullptr) << i;
    }
    // The last light is back at 1.16 + 0.6 s: all three are beaten at once.
    runTo(1.76f - kFrame);
    for (const Vec2& t : targets)
        EXPECT_NE(board->getCandy(t), nullptr);
    EXPECT_TRUE(crushed.empty());
    runTo(1.76f + kFrame);
    // The order matters as well as the set: the beat events arrive in target order although they
    // fall together.
    EXPECT_EQ(crushed, targets);
    EXPECT_TRUE(effect->getLights().empty());
    EXPECT_FALSE(CtlGameLoop::getInstance()->getHasWaitForDead());
    EXPECT_TRUE(mergeEnds.empty()) << "\"attack out\" still plays";
    // The effect leaves its layer when the pass ends, which could destroy it. This reference keeps
    // it readable for the getParent check below, and the release afterwards balances it.
    effect->retain();
    runTo(2.21f - kFrame);
    EXPECT_TRUE(mergeEnds.empty());
    runTo(2.21f + kFrame);
    EXPECT_EQ(mergeEnds, std::vector<bool>{true});
    EXPECT_EQ(effect->getParent(), nullptr) << "counted out with its picture done";
    effect->release();
    ASSERT_TRUE(settle());
}

TEST_F(RainbowTest, CombinedItTurnsTheTargetsIntoSpecialsThatGoOffLater)
{
    struct Case
    {
        const char* partner;
        EFX_TYPE type;
    };
    const Case cases[] = {
        {"B", EFX_TYPE_RAINBOW_BOMB}, {"H", EFX_TYPE_RAINBOW_HV}, {"V", EFX_TYPE_RAINBOW_HV}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.partner);
        ASSERT_TRUE(startWith(withTargets({{cell(4, 5), "Rr"}, {cell(5, 5), c.partner}})));
        // All three cases share one fixture. With the clock left at the last case's end, runTo
        // would return at once and the checks would read the wrong moment.
        clock = 0.f;
        tapAt(4, 5);
        EfxRainbowLight* effect = light();
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->getEfxType(), c.type);
        EXPECT_TRUE(game::_candyNoConnectStatus);
        runTo(1.295f);
        EXPECT_TRUE(effect->getTargets().empty()) << "no search before 1.3 s";
        runTo(1.3f);
        EXPECT_EQ(effect->getTargets(), targets);
        std::vector<CANDY_TYPE> made;
        for (int i = 0; i < 3; ++i) {
            const float acts = 1.3f + 0.12f * (i + 1) + 0.3f;
            runTo(acts - kFrame);
            EXPECT_EQ(board->getCandy(targets[i])->getType(), CANDY_TYPE_NORMAL) << i;
            runTo(acts + kFrame);
            GameCandy* special = board->getCandy(targets[i]);
            ASSERT_NE(special, nullptr);
            made.push_back(special->getType());
            // A bomb partner gives a fixed kind. A stripe partner draws row or column for each
            // target, so either is accepted here and the draws are kept in made for the comparison
            // below.
            if (c.type == EFX_TYPE_RAINBOW_BOMB)
                EXPECT_EQ(special->getType(), CANDY_TYPE_BOMB);
            else
                EXPECT_TRUE(special->getType() == CANDY_TYPE_HOR || special->getType() == CANDY_TYPE_VER);
            EXPECT_EQ(special->getColor(), CANDY_COLOR_RED);
            EXPECT_TRUE(special->isWaitForDead());
            EXPECT_TRUE(special->getNoConnectStatus());
            EXPECT_TRUE(game::_candyNoConnectStatus);
        }
        if (c.type == EFX_TYPE_RAINBOW_HV) {
            CtlUserActRec* record = CtlUserActRec::getInstance();
            // Each pop takes one record off, so the records must come out in the order in which
            // the targets were converted.
            for (CANDY_TYPE type : made)
                EXPECT_EQ(record->popOneRandomCandyType(), type) << "each draw recorded, in target order";
        }
        // The last light is back at 1.3 + 0.36 + 0.6 s; "attack out" ends 0.45 s later.
        runTo(2.705f);
        EXPECT_TRUE(mergeEnds.empty());
        // 2.26 + 0.45 = 2.71 s, so the two checks stand one frame apart on either side of the end.
        runTo(2.715f);
        EXPECT_EQ(mergeEnds, std::vector<bool>{true});
        EXPECT_FALSE(game::_candyNoConnectStatus);
        ASSERT_TRUE(settle());
        for (const Vec2& t : targets) {
            GameCandy* now = board->getCandy(t);
            // The cell may be empty or hold a piece that came later; what must not remain is a
            // piece still waiting to go off.
            EXPECT_TRUE(!now || !now->isWaitForDead()) << "the specials went off in the passes that followed";
        }
        EXPECT_FALSE(CtlGameLoop::getInstance()->getHasWaitForDead());
    }
}

TEST_F(RainbowTest, APieceOfAnotherCandyKindTurnedIntoASpecialLeavesItsColourCount)
{
    // The first target a red candy of kind 4, which the candy class makes and counts too.
    auto tokens = withTargets({{cell(4, 5), "Rr"}, {cell(5, 5), "B"}});
    // This replaces the "Nr" that withTargets has just put in the same cell; the assertion on the
    // piece's type below confirms it.
    tokens.emplace_back(targets.front(), "t4r");
    ASSERT_TRUE(startWith(tokens));
    ASSERT_EQ(board->getCandy(targets.front())->getType(), CANDY_TYPE_GENERIC_4);
    tapAt(4, 5);
    ASSERT_TRUE(settle());
    int reds = 0;
    for (int i = 0; i < kLevelCells; ++i) {
        GameCandy* piece = board->getCandy(CtlTileMap::cellAt(i));
        // The cast covers GameCandyNormal and the classes derived from it. On an empty cell it
        // gives null, and the && then keeps getColor from being called.
        reds += dynamic_cast<GameCandyNormal*>(piece) && piece->getColor() == CANDY_COLOR_RED;
    }
    // If the converted piece were not taken off its colour's count, the count would stay one above
    // the pieces found on the board.
    EXPECT_EQ(CtlSpawnRate::getInstance()->getNorColorNum(CANDY_COLOR_RED), reds);
}

// The checkerboard itself has no red piece, so leaving out withTargets leaves the search with
// nothing to find.
TEST_F(RainbowTest, ALoneColourBombWithNoPieceOfItsColourEndsAndTheNextTapIsTaken)
{
    ASSERT_TRUE(startWith({{cell(4, 5), "Rr"}, {cell(0, 9), "Ny"}, {cell(1, 9), "Ny"}}));
    const float end = tapAndWatch(4, 5);
    // 1.25 s in all: with no target there is neither a 0.12 s light interval nor a 0.6 s flight to
    // wait for.
    EXPECT_NEAR(end, 0.8f + 0.45f, kTol) << "the search, then \"attack out\"";
    EXPECT_EQ(mergeEnds, std::vector<bool>{true});
    ASSERT_TRUE(settle());
    EXPECT_FALSE(CtlGameLoop::getInstance()->getHasWaitForDead());
    EXPECT_FALSE(CtlCandyMerge::getInstance()->isKillAll());
    // Read after the first pass has settled, so the difference below is the cost of the second tap
    // alone.
    const int moves = CtlMoveLimit::getInstance()->getMoveLimit();
    GameCandy* yellow = at(0, 9);
    ASSERT_NE(yellow, nullptr);
    ASSERT_EQ(yellow->getColor(), CANDY_COLOR_YELLOW);
    tapAt(0, 9);
    EXPECT_EQ(CtlCandyMerge::getInstance()->getGroupSize(), 2) << "the next tap is accepted";
    EXPECT_EQ(CtlMoveLimit::getInstance()->getMoveLimit(), moves - 1);
    ASSERT_TRUE(settle());
}

TEST_F(RainbowTest, ALockedColourBombTappedHoldsNoLaterTap)
{
    // The lock takes the tap: no effect starts, so the pass itself lets go of the hold on taps.
    Grid tiles = filled("o");
    // Row 5 of the tiles; its fifth word is the tile under the colour bomb at (4, 5).
    tiles[5] = "o o o o oL o o o o";
    ASSERT_TRUE(startWith(withTargets({{cell(4, 5), "Rr"}, {cell(0, 9), "Ny"}, {cell(1, 9), "Ny"}}), tiles));
    tapAt(4, 5);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(effects().empty());
    EXPECT_FALSE(CtlGameLoop::getInstance()->getHasWaitForDead());
    const int moves = CtlMoveLimit::getInstance()->getMoveLimit();
    tapAt(0, 9);
    EXPECT_EQ(CtlCandyMerge::getInstance()->getGroupSize(), 2) << "the next tap is accepted";
    EXPECT_EQ(CtlMoveLimit::getInstance()->getMoveLimit(), moves - 1);
    ASSERT_TRUE(settle());
}

TEST_F(RainbowTest, ATargetThatLostItsPieceIsDroppedAndTheEffectGoesOn)
{
    ASSERT_TRUE(startWith(withTargets({{cell(4, 5), "Rr"}})));
    tapAt(4, 5);
    EfxRainbowLight* effect = light();
    ASSERT_NE(effect, nullptr);
    // Between the search at 0.8 s and the first light at 0.92 s: the targets are chosen, but none
    // has been lit.
    runTo(0.85f);
    ASSERT_EQ(effect->getTargets().size(), 3u);
    // The second target's piece goes before its light.
    GameCandy* gone = board->getCandy(targets[1]);
    // The piece is taken out by hand from the board, the colour count and its layer, so the three
    // still agree. Its colour is read before removeFromParent, which may destroy it.
    board->setCandy(targets[1], nullptr);
    CtlSpawnRate::getInstance()->decNorColor(gone->getColor());
    gone->removeFromParent();
    runTo(1.2f);
    EXPECT_EQ(effect->getLights().size(), 2u) << "no light for the lost target";
    EXPECT_TRUE(contains("has no piece; it is dropped"));
    // Lights at 0.92 and 1.16 s (the tick of 1.04 s dropped the target); the last is back at 1.76 s.
    runTo(1.765f);
    // The lost target still uses up its tick, so the third light keeps its time and the hits come
    // at 1.76 s as with three targets.
    EXPECT_EQ(crushed, (std::vector<Vec2>{targets[0], targets[2]}));
    runTo(2.215f);
    EXPECT_EQ(mergeEnds, std::vector<bool>{true});
    ASSERT_TRUE(settle());
    EXPECT_FALSE(CtlGameLoop::getInstance()->getHasWaitForDead());
}

TEST_F(RainbowTest, LightsThatNeverComeBackAreEndedByTheWatchdogTenSecondsAfterTheLastTick)
{
    ASSERT_TRUE(startWith(withTargets({{cell(4, 5), "Rr"}})));
    tapAt(4, 5);
    EfxRainbowLight* effect = light();
    ASSERT_NE(effect, nullptr);
    runTo(1.2f);
    ASSERT_EQ(effect->getLights().size(), 3u);
    // With their actions stopped, the lights never report back, so getRemaining stays at 3 and the
    // normal finish cannot come.
    for (LaserSprite* l : effect->getLights())
        l->stopAllActions();
    // The tick of 1.28 s finds no target left: the last one to arm the watchdog.
    runTo(11.275f);
    EXPECT_EQ(effect->getRemaining(), 3);
    EXPECT_TRUE(mergeEnds.empty());
    // 1.28 + 10 = 11.28 s is when the watchdog acts; "attack out" then takes its 0.45 s, which
    // puts the pass end at 11.73 s.
    runTo(11.285f);
    EXPECT_TRUE(mergeEnds.empty()) << "\"attack out\" plays first";
    runTo(11.735f);
    EXPECT_EQ(mergeEnds, std::vector<bool>{true});
    EXPECT_TRUE(crushed.empty()) << "no final hits";
    // This way out must give back the same state as the normal one: the effect count, the hold on
    // taps and the no-connect status.
    EXPECT_EQ(EfxCandyDie::getEfxCounter(), 0);
    EXPECT_FALSE(CtlGameLoop::getInstance()->getHasWaitForDead());
    EXPECT_FALSE(game::_candyNoConnectStatus);
    ASSERT_TRUE(settle());
}

TEST_F(RainbowTest, LeavingTheLevelMidEffectLeavesNoEffectCountedAndTheHintsFree)
{
    ASSERT_TRUE(startWith(withTargets({{cell(4, 5), "Rr"}, {cell(5, 5), "B"}, {cell(0, 9), "H"}})));
    tapAt(4, 5);
    // After the search at 1.3 s and the first light at 1.42 s, but before that light acts at 1.72
    // s, so the effect is caught with work outstanding.
    runTo(1.5f);
    EXPECT_EQ(EfxCandyDie::getEfxCounter(), 1);
    EXPECT_TRUE(EfxCandyDie::isAllEfxNotCompleted());
    EXPECT_TRUE(game::_candyNoConnectStatus);
    player.reset(); // the level's scene goes, and its effects with it
    // Releases what the pool still holds, so the checks below see the state after the effects are
    // gone. The board pointer came from the player and must not be used from here on.
    fenmo2d::AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(EfxCandyDie::getEfxCounter(), 0);
    EXPECT_FALSE(EfxCandyDie::isAllEfxNotCompleted()) << "a booster of the next level is not refused";
    EXPECT_FALSE(game::_candyNoConnectStatus);
    EXPECT_TRUE(contains("an effect went before it ended"));
}

TEST_F(RainbowTest, TheWholeBoardGrowsSquaresFromTheTappedCellAndColourBombsItHitsStayQuiet)
{
    ASSERT_TRUE(startWith({{cell(0, 9), "Rr"}, {cell(1, 9), "Ry"}, {cell(8, 0), "Rb"}}));
    int most = 0;
    const float t = tapAndWatch(0, 9, 4.f, [&most] {
        most = std::max(most, EfxCandyDie::getEfxCounter());
        // Read as an implication: in every frame in which an effect is still running, the
        // whole-board flag must be set.
        EXPECT_TRUE(CtlCandyMerge::getInstance()->isKillAll() || !EfxCandyDie::isAllEfxNotCompleted());
    });
    EXPECT_EQ(most, 1) << "the blue colour bomb it hits starts nothing";
    // Pattern k hits the ring at distance k - 1 at 2.2 + 0.06 k s.
    for (const auto& [at, when] : hitAt) {
        // The ring is the larger of the column and row distances from the tapped corner (0, 9).
        // Cell (3, 7) has d = 3 and is hit at 2.44 s; cell (8, 0) has d = 9 and is hit at 2.8 s.
        const int d = std::max(at.first, 9 - at.second);
        // Leaves out the tapped cell, its partner and any cell already in the kill map at the tap,
        // since these do not follow the ring times.
        if (d == 0 || at == std::make_pair(1, 9) || when < 1e-3f) continue;
        EXPECT_NEAR(when, 2.2f + 0.06f * (d + 1), kTol) << at.first << "," << at.second;
    }
    // All 9 x 10 cells, including those the loop skipped.
    EXPECT_EQ(hitAt.size(), 90u);
    EXPECT_NEAR(t, 2.8f + kFrame, kTol) << "the finish, on the frame after the tenth pattern";
    EXPECT_EQ(mergeEnds, std::vector<bool>{true});
    EXPECT_FALSE(CtlCandyMerge::getInstance()->isKillAll());
    ASSERT_TRUE(settle());
    EXPECT_FALSE(CtlGameLoop::getInstance()->getHasWaitForDead());
}

TEST_F(RainbowTest, AWholeBoardEffectWithNothingToHitDoesNotRun)
{
    // A board of one cell: nothing but the given cells.
    Grid tiles = filled(".");
    // The only cell on the board is also the one passed to start for all three positions, so no
    // other cell is left to collect.
    put(tiles, 4, 9, "o");
    ASSERT_TRUE(startWith({{cell(4, 9), "Nr"}}, tiles));
    // Both flags are set by hand because no tap is made here. start has to clear them itself, as
    // no later finish will.
    CtlCandyMerge::getInstance()->setKillAll(true);
    CtlGameLoop::getInstance()->setHasWaitForDead(true);
    auto* effect = dynamic_cast<EfxRainbowLightKillAll*>(EfxCandyDieFactory::create(EFX_TYPE_KILL_ALL));
    ASSERT_NE(effect, nullptr);
    effect->start(cell(4, 9), cell(4, 9), cell(4, 9));
    EXPECT_TRUE(effect->getCells().empty());
    EXPECT_EQ(EfxCandyDie::getEfxCounter(), 0) << "never counted in";
    EXPECT_EQ(effect->getParent(), nullptr) << "not shown";
    EXPECT_FALSE(CtlCandyMerge::getInstance()->isKillAll());
    EXPECT_FALSE(CtlGameLoop::getInstance()->getHasWaitForDead()) << "the next tap is taken";
    // One frame in which a wrongly scheduled pass end would show. The effect pointer is not used
    // after it, since nothing here retains the effect.
    player->stepFrames(1);
    EXPECT_TRUE(mergeEnds.empty()) << "and no pass end of its own";
}

} // namespace

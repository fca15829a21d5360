// The glove (two picks, the gloves' timelines by side, the swap at the end,
// refused picks, a glove put down with one piece lifted) and the boosters
// that act without a target: the type changers and the reroll, with the
// values they record.
#include <map>

#include "CtlMoveLimit.h"
#include "boost_fixture.h"

namespace {

using namespace boost_test;

// The gloves are read through the holders the booster exposes, so a test can name the timeline
// each one plays at a given moment, and the recorded uses are read back by emptying the record.
class BoostGlove : public BoostTest
{
  protected:
    // The glove is found by its tag under the holder. A missing holder, or a tagged child that is
    // no RIdezLayer, gives null, which is passed on to running as it is.
    static RIdezLayer* gloveOf(Node* holder)
    {
        return holder ? dynamic_cast<RIdezLayer*>(holder->getChildByTag(IG_Boost::kGloveTag)) : nullptr;
    }
    std::string glove1(IG_Boost* b) const { return running(gloveOf(b->getGloveHolder1())); }
    std::string glove2(IG_Boost* b) const { return running(gloveOf(b->getGloveHolder2())); }
    // The recorded values of this level's booster uses, in order.
    static std::vector<int> recordedValues()
    {
        std::vector<int> values;
        CtlUserActRec* record = CtlUserActRec::getInstance();
        // Popping consumes the entries, so a second call in the same level would not see them
        // again. The loop ends on cell (-1, -1) together with value 0; an entry with only one of
        // the two is kept as a real use.
        for (;;) {
            uint8_t value = 0;
            const Vec2 at = record->popBoostAction(&value);
            if (at == Vec2(-1.f, -1.f) && value == 0) break;
            values.push_back(value);
        }
        return values;
    }
};

TEST_F(BoostGlove, TheGlovesSwapTwoPiecesWithTimelinesByTheirSide)
{
    struct Case
    {
        Vec2 first, second;
        const char *secondIn, *firstAtPick2;
        const char *carryFirst, *carrySecond;
        const char *outFirst, *outSecond;
    };
    // The sides follow from comparing the columns. With the second pick further left (5 to 2) it
    // enters "in right" and the first glove turns to "left" at once; otherwise the first keeps its
    // "in right" and the second enters "in left". The last case has both picks in column 3, and a
    // tie goes the same way as a second pick further right.
    const Case cases[] = {
        {cell(5, 4), cell(2, 4), "in right", "left", "left", "right", "out left", "out right"},
        {cell(2, 4), cell(5, 6), "in left", "in right", "right", "left", "out right", "out left"},
        {cell(3, 2), cell(3, 6), "in left", "in right", "right", "left", "out right", "out left"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.second.x)) + "," + std::to_string(int(c.second.y)));
        ASSERT_TRUE(startLevel());
        // The button is given and tapped in separate calls instead of through select, which would
        // step past "boost in" and miss the state before targeting.
        IG_Boost* glove = give(BOOST_KIND_2_GLOVE);
        tapButton(glove);
        EXPECT_EQ(tiles_->getState(), 1) << "targeting starts when \"boost in\" ends";
        step(lyGame->iAnimTime(IG_Boost::kBoostIn) + 0.05f);
        EXPECT_EQ(tiles_->getState(), 2);
        // Both pieces are kept by pointer, so the checks after the swap prove that these same two
        // objects changed places, not that two alike pieces were made.
        GameCandy* a = tiles_->getCandy(c.first);
        GameCandy* b = tiles_->getCandy(c.second);
        const int moves = CtlMoveLimit::getInstance()->getMoveLimit();

        tapCell(c.first);
        EXPECT_EQ(glove->getGlovePick1(), c.first);
        EXPECT_FALSE(a->isVisible());
        ASSERT_NE(glove->getGloveHolder1(), nullptr);
        // Lower rows are drawn in front: row 4 gives 3 * (10 - 4) + 3 = 21, row 2 gives 27.
        EXPECT_EQ(glove->getGloveHolder1()->getLocalZOrder(), int(3 * (10 - c.first.y) + 3));
        EXPECT_EQ(glove1(glove), "in right");
        // Only the booster button is blocked here. The input itself has to stay open, or the
        // second piece could not be picked.
        EXPECT_TRUE(glove->getDisableBoostTap());
        EXPECT_TRUE(CtlGameInput::getInstance()->canInput());
        // The copy does not cancel while the first piece is lifted.
        tapButton(glove->getCopy());
        EXPECT_TRUE(glove->isSelect());

        tapCell(c.first);
        EXPECT_EQ(glove->getGlovePick2(), Vec2(-1.f, -1.f)) << "the same cell twice does nothing";
        tapCell(c.second);
        EXPECT_EQ(glove->getGlovePick2(), c.second);
        EXPECT_FALSE(b->isVisible());
        EXPECT_EQ(glove2(glove), c.secondIn);
        EXPECT_EQ(glove1(glove), c.firstAtPick2);
        // The second pick closes the choice: the level layer already plays "boost out" while the
        // gloves still work, and the input stays held until the swap is done.
        EXPECT_EQ(running(lyGame), IG_Boost::kBoostOut);
        EXPECT_TRUE(inputHeldBy(CtlGameInput::kBoostUse));

        step(0.5f); // "in ..." has ended: carrying
        EXPECT_EQ(glove1(glove), c.carryFirst);
        EXPECT_EQ(glove2(glove), c.carrySecond);
        // This is 1.9 seconds after the second pick: the gloves already play "out", yet count and
        // grid are still the old ones. The swap falls between here and 2.3 seconds.
        step(1.4f);
        EXPECT_EQ(glove1(glove), c.outFirst);
        EXPECT_EQ(glove2(glove), c.outSecond);
        EXPECT_EQ(glove->getCount(), 1) << "spent only with the swap";
        EXPECT_EQ(tiles_->getCandy(c.first), a);
        step(0.4f);
        EXPECT_EQ(glove->getCount(), 0);
        // The grid entry, the piece's own logic cell and the node's position each record the same
        // place, so the swap has to bring all of them into line.
        EXPECT_EQ(tiles_->getCandy(c.first), b);
        EXPECT_EQ(tiles_->getCandy(c.second), a);
        EXPECT_EQ(a->getLogicPos(), c.second);
        EXPECT_EQ(b->getLogicPos(), c.first);
        EXPECT_EQ(a->getPosition(), tiles_->getGridPosition(c.second));
        EXPECT_TRUE(a->isVisible());
        EXPECT_TRUE(b->isVisible());
        EXPECT_EQ(glove->getGloveHolder1(), nullptr);
        EXPECT_EQ(glove->getGloveHolder2(), nullptr);
        EXPECT_FALSE(inputHeldBy(CtlGameInput::kBoostUse));
        EXPECT_FALSE(glove->isSelect());
        EXPECT_EQ(tiles_->getState(), 1);
        // The extra half second gives a turn time to start, so that the zero below means
        // something.
        step(0.5f);
        EXPECT_EQ(boosterTurns(), 0) << "the glove starts no turn";
        EXPECT_EQ(CtlMoveLimit::getInstance()->getMoveLimit(), moves);
        // Every release on a tile was recorded, the repeated first pick too.
        EXPECT_EQ(recordedValues(), (std::vector<int>{2, 2, 2}));
        leaveLevel();
    }
}

TEST_F(BoostGlove, RefusedPicksAndAGlovePutDownWithOnePieceLifted)
{
    Grid pieces = with(mixedPieces(), 6, 6, "K2");
    // The two refusals have different grounds: (5, 5) differs by its tile token, (6, 6) by its
    // piece token.
    ASSERT_TRUE(startLevel(with(board_test::filled("o"), 5, 5, "oL"), pieces));
    IG_Boost* glove = select(BOOST_KIND_2_GLOVE);
    for (const Vec2& refused : {cell(5, 5), cell(6, 6)}) {
        tapCell(refused);
        EXPECT_EQ(glove->getGlovePick1(), Vec2(-1.f, -1.f));
        EXPECT_EQ(glove->getGloveHolder1(), nullptr);
        // After a refused first pick the button must still take taps, so the player can cancel the
        // glove.
        EXPECT_FALSE(glove->getDisableBoostTap());
        EXPECT_TRUE(glove->isSelect());
    }
    GameCandy* lifted = at(1, 1);
    tapCell(cell(1, 1));
    ASSERT_NE(glove->getGloveHolder1(), nullptr);
    // A refused second pick leaves the first piece lifted.
    tapCell(cell(5, 5));
    EXPECT_EQ(glove->getGlovePick2(), Vec2(-1.f, -1.f));
    EXPECT_FALSE(lifted->isVisible());
    // The holder is fetched before boostUnselect, because the getter gives null afterwards while
    // the node still plays "out" on the effect layer. The pointer must not be used after the step
    // that ends "out".
    Node* holder = glove->getGloveHolder1();
    EXPECT_EQ(holder->getParent(), lyGame->getLyEfx());
    glove->boostUnselect();
    EXPECT_TRUE(lifted->isVisible());
    EXPECT_EQ(glove->getGloveHolder1(), nullptr);
    EXPECT_EQ(glove->getGlovePick1(), Vec2(-1.f, -1.f));
    EXPECT_EQ(running(gloveOf(holder)), "out");
    step(0.4f);
    EXPECT_EQ(lyGame->getLyEfx()->getChildrenCount(), 0u) << "the holder went after \"out\"";
    EXPECT_EQ(glove->getCount(), 1);
}

TEST_F(BoostGlove, APieceGoneBeforeTheSwapLeavesTheOtherShownWhereItStands)
{
    ASSERT_TRUE(startLevel());
    IG_Boost* glove = select(BOOST_KIND_2_GLOVE);
    GameCandy* first = at(2, 2);
    tapCell(cell(2, 2));
    tapCell(cell(6, 2));
    // The lifted piece is hidden but still in the grid, so it can be fetched here; once its cell
    // is cleared this lookup gives null.
    GameCandy* second = at(6, 2);
    tiles_->setCandy(cell(6, 2), nullptr);
    second->removeFromParent();
    // Long enough to pass the moment of the swap, which comes less than 2.3 seconds after the
    // second pick.
    step(2.4f);
    EXPECT_EQ(glove->getCount(), 0) << "the use still ends";
    EXPECT_EQ(at(2, 2), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(at(6, 2), nullptr);
    EXPECT_FALSE(inputHeldBy(CtlGameInput::kBoostUse));
}

TEST_F(BoostGlove, TheTypeChangersTurnOneCandyIntoTheirSpecial)
{
    struct Case
    {
        int kind;
        CANDY_TYPE made;
    };
    const Case cases[] = {{BOOST_KIND_1_HOR, CANDY_TYPE_HOR},
                          {BOOST_KIND_1_VER, CANDY_TYPE_VER},
                          {BOOST_KIND_1_BOOM, CANDY_TYPE_BOMB}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_TRUE(startLevel());
        // All 90 cells are noted beforehand because the test does not choose which candy changes;
        // it finds it by comparing types.
        std::map<std::pair<int, int>, std::pair<int, int>> before;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 9; ++x)
                before[{x, y}] = {at(x, y)->getType(), at(x, y)->getColor()};
        // The counters run on across the cases, so differences are compared. They are read before
        // select, since the show sound already plays while select steps.
        const int sounds = timesPlayed(IG_Boost::kChangeSound);
        const int shows = timesPlayed(IG_Boost::kOutShowSound);
        IG_Boost* button = select(c.kind);
        EXPECT_EQ(timesPlayed(IG_Boost::kOutShowSound) - shows, 1);
        step(1.2f);
        int changed = 0;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 9; ++x) {
                GameCandy* piece = at(x, y);
                const std::pair<int, int> was = before[std::make_pair(x, y)];
                if (piece->getType() == was.first) continue;
                ++changed;
                EXPECT_EQ(piece->getType(), c.made);
                EXPECT_EQ(was.first, CANDY_TYPE_NORMAL);
                EXPECT_EQ(piece->getColor(), was.second) << "the colour stays";
            }
        EXPECT_EQ(changed, 1);
        EXPECT_EQ(button->getCount(), 0);
        EXPECT_FALSE(button->isSelect());
        EXPECT_TRUE(CtlGameInput::getInstance()->canInput());
        EXPECT_EQ(timesPlayed(IG_Boost::kChangeSound) - sounds, 1);
        EXPECT_EQ(effectsPlaying("change"), 1);
        EXPECT_EQ(boosterTurns(), 0) << "a type change crushes nothing";
        EXPECT_EQ(recordedValues(), std::vector<int>{2});
        leaveLevel();
    }
}

TEST_F(BoostGlove, WithNothingToChangeTheTypeChangerEndsUnspent)
{
    // Locked candies only, then with a clock among them: the clock is the one changed.
    for (bool clock : {false, true}) {
        SCOPED_TRACE(clock);
        Grid tiles = board_test::filled("oL");
        if (clock) tiles = with(tiles, 4, 6, "o");
        // With the clock, (4, 6) is the single open cell among locked ones, so the changed piece
        // is known in advance.
        ASSERT_TRUE(startLevel(tiles, clock ? with(mixedPieces(), 4, 6, "Cp7") : mixedPieces()));
        const int messages = count(IG_Boost::kNoChangeablePiece);
        IG_Boost* button = select(BOOST_KIND_1_BOOM);
        step(1.2f);
        EXPECT_EQ(count(IG_Boost::kNoChangeablePiece) - messages, clock ? 0 : 1);
        EXPECT_FALSE(button->isSelect());
        EXPECT_EQ(button->getCopy(), nullptr);
        EXPECT_TRUE(CtlGameInput::getInstance()->canInput()) << "the lock is let go";
        EXPECT_FALSE(game::_boostClickDisable);
        // The charge goes only with a real change: 1 stays 1 without a candidate and drops to 0
        // with the clock.
        EXPECT_EQ(button->getCount(), clock ? 0 : 1);
        if (clock) {
            EXPECT_EQ(at(4, 6)->getType(), CANDY_TYPE_BOMB);
            EXPECT_EQ(at(4, 6)->getColor(), CANDY_COLOR_PURPLE);
        }
        leaveLevel();
    }
}

TEST_F(BoostGlove, TheRerollDealsAgainAndHoldsTheInputFor377Seconds)
{
    int rerolls = 0;
    ASSERT_TRUE(startLevel());
    // The counter goes in after startLevel, which installs an empty startReroll of its own and
    // would overwrite it.
    LevelLinks::fakes().startReroll = [&rerolls] { ++rerolls; };
    IG_Boost* button = give(BOOST_KIND_2_REROLL, 2);
    tapButton(button);
    step(lyGame->iAnimTime(IG_Boost::kBoostIn) + 0.01f);
    EXPECT_TRUE(inputHeldBy(CtlGameInput::kBoostUse));
    EXPECT_EQ(rerolls, 0);
    step(0.1f);
    EXPECT_EQ(rerolls, 1);
    // Counted from the end of "boost in", the lock still holds at 3.71 seconds and is gone at
    // 3.81; the charge is spent in that same span, long after the deal itself.
    step(3.6f);
    EXPECT_EQ(button->getCount(), 2);
    EXPECT_TRUE(inputHeldBy(CtlGameInput::kBoostUse));
    step(0.1f);
    EXPECT_EQ(button->getCount(), 1);
    EXPECT_FALSE(inputHeldBy(CtlGameInput::kBoostUse));
    EXPECT_EQ(running(button), IG_Boost::kGetBoost);
    CtlUserActRec* record = CtlUserActRec::getInstance();
    uint32_t wait = 0;
    ASSERT_TRUE(record->popMoveTime(&wait));
    // The popped number carries the kind of step as a flag bit beside the wait, so the bit is
    // masked out instead of comparing the whole value.
    EXPECT_EQ(wait & CtlUserActRec::kTapStepFlag, 0u) << "a booster step, not a tap";
    EXPECT_EQ(recordedValues(), std::vector<int>{1});
}

} // namespace

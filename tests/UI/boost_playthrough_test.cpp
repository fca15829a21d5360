// A scripted level played headless on the level scene: every booster with an
// action used once through the bar and the board's touches, each use played
// out to a settled board that keeps the board's invariants, then taps until
// the level ends.
#include "CtlCandyIdel.h"
#include "CtlGameLose.h"
#include "CtlMoveLimit.h"
#include "CtlWinCondition.h"
#include "LevelPlayer.h"
#include "boost_fixture.h"

namespace {

using namespace boost_test;

class BoostPlaythrough : public BoostTest
{
  protected:
    // Spawn cells along the top row, each refilling from rule group 1.
    static std::string spawnLines()
    {
        std::string lines;
        for (int x = 0; x < 9; ++x)
            lines += "spawn 0," + std::to_string(x) + " rule 1 weight 100\n";
        return lines + "rule 1\n  Nr 100\n  Ny 100\n  Nb 100\n  Ng 100\n";
    }
    static Grid spawnTiles()
    {
        Grid tiles = board_test::filled("o");
        tiles[0] = "oS oS oS oS oS oS oS oS oS";
        return tiles;
    }
    // The cell of a piece of the largest tappable group; (-1, -1) when none.
    static Vec2 largestGroupCell()
    {
        CtlCandyIdel* idle = CtlCandyIdel::getInstance();
        idle->setCandyTipFlag(false);
        if (!idle->checkHaveEffectiveCandyExchange() || idle->getGroups().empty()) return Vec2(-1.f, -1.f);
        return idle->getGroups().front().front();
    }
};

TEST_F(BoostPlaythrough, EveryBoosterOnceThenTheLevelEnds)
{
    ASSERT_TRUE(startLevel(spawnTiles(), mixedPieces(), {}, "moves 4\ngoal red 250\n" + spawnLines()));
    LevelLinks::fakes().startReroll = [] {};
    struct Use
    {
        int kind;
        std::vector<Vec2> releases; // none: the booster acts once "boost in" ends
        std::vector<int> recorded;
    };
    const std::vector<Use> uses = {
        {BOOST_KIND_2_FORK, {cell(4, 5)}, {2}},
        {BOOST_KIND_2_GLOVE, {cell(1, 7), cell(6, 3)}, {2, 2}},
        {BOOST_KIND_2_STRAW, {cell(3, 3)}, {1}},
        {BOOST_KIND_2_HOR, {cell(2, 8)}, {2}},
        {BOOST_KIND_2_VER, {cell(7, 2)}, {2}},
        {BOOST_KIND_2_CHERRY, {cell(4, 4)}, {1}},
        {BOOST_KIND_2_XCROSS, {cell(5, 6)}, {1}},
        {BOOST_KIND_1_HOR, {}, {2}},
        {BOOST_KIND_1_VER, {}, {2}},
        {BOOST_KIND_1_BOOM, {}, {2}},
        {BOOST_KIND_2_REROLL, {}, {1}},
    };
    std::vector<int> expected;
    for (const Use& use : uses) {
        SCOPED_TRACE(use.kind);
        IG_Boost* button = select(use.kind);
        for (const Vec2& at : use.releases) {
            ASSERT_NE(tiles_->getCandy(at), nullptr);
            tapCell(at);
        }
        ASSERT_TRUE(waitIdle(10.f));
        step(0.5f);
        ASSERT_TRUE(waitIdle(10.f));
        EXPECT_EQ(button->getCount(), 0);
        EXPECT_FALSE(button->isSelect());
        EXPECT_EQ(tiles_->getState(), 1);
        expected.insert(expected.end(), use.recorded.begin(), use.recorded.end());
        // Every cell of the board holds a piece again, and the board keeps its lists and counts.
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 9; ++x)
                EXPECT_NE(at(x, y), nullptr) << x << "," << y;
        EXPECT_EQ(levelplay::LevelPlayer::invariantsOf(tiles_), std::vector<std::string>{});
    }
    EXPECT_EQ(CtlMoveLimit::getInstance()->getMoveLimit(), 4) << "boosters use no moves";
    EXPECT_EQ(boosterTurns(), 7) << "fork, straw, two bees, cherry, and the cross's row and column";
    std::vector<int> recorded;
    CtlUserActRec* record = CtlUserActRec::getInstance();
    for (;;) {
        uint8_t value = 0;
        const Vec2 at = record->popBoostAction(&value);
        if (at == Vec2(-1.f, -1.f) && value == 0) break;
        recorded.push_back(value);
    }
    EXPECT_EQ(recorded, expected);

    // Taps on the largest group until the level ends.
    for (int tap = 0; tap < 10 && CtlGameLoop::getInstance()->getLoopStatus() == LOOP_STATUS_PLAYING; ++tap) {
        const Vec2 at = largestGroupCell();
        if (at.x < 0.f) break;
        tapCell(at);
        // The turn ends; a loss then keeps the input locked.
        step(0.1f);
        for (int frame = 0; frame < 640 && CtlGameLoop::getInstance()->isActive(); ++frame)
            step(1.f / 64.f);
        ASSERT_FALSE(CtlGameLoop::getInstance()->isActive());
        step(0.5f);
    }
    step(3.f);
    EXPECT_EQ(CtlMoveLimit::getInstance()->getMoveLimit(), 0);
    EXPECT_TRUE(CtlGameLose::getInstance()->isLost());
    EXPECT_EQ(count("onGameLose loseCondition = 2"), 1);
}

} // namespace

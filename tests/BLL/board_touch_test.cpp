// The board's touches: claimed only inside the touch layer, ignored while
// input is locked, a press remembered by its cell and a release on a piece
// that can be crushed starting a tap turn; booster targeting; and the two
// replay steps.
#include <string>
#include <vector>

#include "CtlUserActRec.h"
#include "TurnTestEnv.h"

namespace {

using fenmo2d::Vec2;
using namespace turn_test;

// The tests drive the board through the player's touches and judge the result by moves used, by
// pieces left on their cells and by the press cell the board remembers.
class BoardTouch : public TurnTest
{
  protected:
    CtlGameLoop* loop = CtlGameLoop::getInstance();

    bool startPairs()
    {
        // The board has two red pairs in the bottom row, at columns 0-1 and 7-8, so two separate
        // taps can each use a move. K2 at (4, 4) is a piece that cannot be crushed, and (4, 0)
        // holds no piece.
        Grid pieces = checker();
        put(pieces, 0, 9, "Nr");
        put(pieces, 1, 9, "Nr");
        put(pieces, 7, 9, "Nr");
        put(pieces, 8, 9, "Nr");
        put(pieces, 4, 4, "K2");
        put(pieces, 4, 0, ".");
        return start(source(filled("o"), pieces));
    }

    // Touch kind 0 is the press and 2 the release. Sending them separately lets a test press one
    // cell and release on another, which tap() does not do.
    void press(int x, int y) { player->touch(0, player->pointOf(cell(x, y))); }
    void release(int x, int y) { player->touch(2, player->pointOf(cell(x, y))); }
    // The result is only right for a level that starts with 20 moves.
    int movesUsed() const { return 20 - CtlMoveLimit::getInstance()->getMoveLimit(); }
};

TEST_F(BoardTouch, ATouchOutsideTheBoardIsNotClaimed)
{
    ASSERT_TRUE(startPairs());
    // The point is 40 units left of and below the origin of the touch layer, then converted to
    // world space, since that is what touch() takes.
    const Vec2 corner = board->getLyTouch()->convertToWorldSpace(Vec2(-40.f, -40.f));
    player->touch(0, corner);
    player->touch(2, corner);
    EXPECT_TRUE(contains("你点到CANDY层外了"));
    EXPECT_FALSE(contains("touch leave"));
    EXPECT_EQ(movesUsed(), 0);
}

TEST_F(BoardTouch, WithInputLockedATouchIsClaimedAndDoesNothing)
{
    ASSERT_TRUE(startPairs());
    // The lock is held under a reason, and the same reason has to be given to release it. The
    // second tap then removes the piece, which shows that only the lock stopped the first one.
    CtlGameInput::getInstance()->enableInput(false, CtlGameInput::kReroll);
    player->tap(cell(0, 9));
    EXPECT_EQ(count("input forbidden!"), 2) << "its press and its release";
    EXPECT_NE(at(0, 9), nullptr);
    EXPECT_EQ(movesUsed(), 0);
    CtlGameInput::getInstance()->enableInput(true, CtlGameInput::kReroll);
    player->tap(cell(0, 9));
    EXPECT_EQ(at(0, 9), nullptr);
}

TEST_F(BoardTouch, TheReleasedPieceIsTheOneTapped)
{
    ASSERT_TRUE(startPairs());
    struct Step
    {
        const char* what;
        int pressX, pressY;
        int releaseX, releaseY;
        int movesUsed;
    };
    // (4, 0) is an empty cell: a press there sets no press cell. The board is made with the
    // press cell (0, 0), which counts as a press until the first handled release.
    const Step steps[] = {
        {"a release after the board's first press", 4, 0, 0, 9, 1},
        {"a release after a press on an empty cell", 4, 0, 7, 9, 1},
        {"a press on one piece, a release on another", 5, 5, 7, 9, 2},
        {"a release on a piece that cannot be crushed", 3, 3, 4, 4, 2},
        {"a lone candy", 3, 6, 3, 6, 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        press(s.pressX, s.pressY);
        release(s.releaseX, s.releaseY);
        EXPECT_EQ(movesUsed(), s.movesUsed);
        // An x of -1 means no press is remembered. It is expected after each step, also where the
        // release started no turn.
        EXPECT_EQ(board->getTouchBeginPos().x, -1.f);
        // The pieces must have landed before the next step, whose coordinates name cells of the
        // resting board.
        ASSERT_TRUE(settle());
    }
}

TEST_F(BoardTouch, AReleaseOffEveryPieceKeepsThePress)
{
    ASSERT_TRUE(startPairs());
    press(0, 9);
    EXPECT_EQ(board->getTouchBeginPos(), cell(0, 9));
    const Vec2 outside = board->getLyTouch()->convertToWorldSpace(Vec2(-40.f, -40.f));
    // Unlike a release on a piece, this one does not reset the press cell to -1.
    player->touch(2, outside);
    EXPECT_EQ(board->getTouchBeginPos(), cell(0, 9)) << "no piece under the release";
    EXPECT_EQ(movesUsed(), 0);
}

TEST_F(BoardTouch, BoosterTargetingTakesTheTouchesFromTheBoard)
{
    ASSERT_TRUE(startPairs());
    // State 2 is booster targeting and state 1 the normal board. In state 2 a tap on a red pair
    // neither removes it nor starts the game loop.
    board->changeState(2);
    player->tap(cell(0, 9));
    EXPECT_NE(at(0, 9), nullptr);
    EXPECT_FALSE(loop->isActive());
    board->changeState(1);
}

TEST_F(BoardTouch, RecordedTapsAndBoosterUsesReplay)
{
    ASSERT_TRUE(startPairs());
    CtlUserActRec* record = CtlUserActRec::getInstance();
    ASSERT_TRUE(record->isRecording());
    std::vector<std::pair<Vec2, int>> boosts;
    int giftTaps = 0;
    // These two callbacks receive the replayed boosters, so the test can tell which of the two
    // paths an entry took.
    LevelLinks::fakes().replayBoost = [&boosts](const Vec2& at, int kind) { boosts.emplace_back(at, kind); };
    LevelLinks::fakes().replayGiftBagTap = [&giftTaps] { ++giftTaps; };

    // Each action with its wait word (a tap has bit 31), long enough that no replayed step follows here.
    const uint32_t longWait = 600;
    const int stepsBefore = player->replaySteps();
    ASSERT_TRUE(record->recordOneAction(cell(7, 9)));
    // The word is 0x80000000 + 600 = 0x80000258: the top bit marks a tap and the rest is the wait.
    // The booster waits further down are recorded without that bit.
    ASSERT_TRUE(record->recordMoveTime(0x80000000u | longWait));
    board->onUserPlayCandy();
    EXPECT_EQ(at(7, 9), nullptr) << "the recorded cell was tapped";
    EXPECT_EQ(board->getTouchEndPos(), cell(7, 9));
    EXPECT_EQ(board->getTouchBeginPos().x, -1.f);
    EXPECT_EQ(player->replaySteps(), stepsBefore + 1) << "the level layer paces the next step";
    ASSERT_TRUE(settle());

    // The target decides the path: (10, 10) lies outside the 9 by 10 board and goes to the gift
    // bag callback, while (2, 3) is a real cell and arrives with its kind, 5.
    ASSERT_TRUE(record->recordOneBoostAction(Vec2(10.f, 10.f), 3));
    ASSERT_TRUE(record->recordOneBoostAction(cell(2, 3), 5));
    ASSERT_TRUE(record->recordMoveTime(longWait));
    ASSERT_TRUE(record->recordMoveTime(longWait));
    board->onUserPlayBoost();
    board->onUserPlayBoost();
    EXPECT_EQ(giftTaps, 1) << "cell (10, 10) is the gift bag";
    ASSERT_EQ(boosts.size(), 1u);
    EXPECT_EQ(boosts[0], std::make_pair(cell(2, 3), 5));
    // One tap and two boosters make three steps, so the gift bag use is paced like the others.
    EXPECT_EQ(player->replaySteps(), stepsBefore + 3);
}

} // namespace

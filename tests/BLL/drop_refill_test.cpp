// The drop and refill pass: its phases, columns falling together, portal
// jumps, what stops a column, the spawn stagger, the moving count, exactly
// one drop end per settled cascade (also when taps, re-planning and deaths
// meet a falling board), a drop requested while one plans, and bad levels.
#include <string>
#include <vector>

#include "CtlGameLoop.h"
#include "TurnTestEnv.h"

namespace {

using fenmo2d::Vec2;
using namespace turn_test;

// A test builds a board, taps or starts a drop directly, and then compares the moving count with
// the drop ends collected in dropEnds. Many tests stop in the middle of a fall through
// untilFalling() and act there, since that is where the count can go wrong.
class DropRefill : public TurnTest
{
  protected:
    CtlGameCandyDrop* drop = CtlGameCandyDrop::getInstance();
    std::vector<std::string> trace;

    // The checkerboard with tokens put in, over the given tiles and further source lines.
    bool startWith(const std::vector<std::pair<Vec2, std::string>>& tokens, const Grid& tiles = filled("o"),
                   const std::string& more = "")
    {
        // The tokens replace single cells of the checkerboard. Some tests read landed pieces
        // straight after this returns, so the opening drop must be over by the end of start().
        Grid pieces = checker();
        for (const auto& [at, token] : tokens)
            put(pieces, static_cast<int>(at.x), static_cast<int>(at.y), token);
        return start(source(tiles, pieces, more));
    }

    // A board refilled from row 0 with yellow candies.
    bool startRefilled(const std::vector<std::pair<Vec2, std::string>>& tokens)
    {
        Grid tiles = filled("o");
        // With a spawn cell at the top of each column and a single yellow rule, the refill is the
        // same on each run, and holes made by a tap are filled again.
        tiles[0] = "oS oS oS oS oS oS oS oS oS";
        return startWith(tokens, tiles, topSpawns() + "rule 1\n  Ny 100\n");
    }

    // Frames until the running turn's drop planning is over and pieces move.
    bool untilFalling()
    {
        CtlGameLoop* loop = CtlGameLoop::getInstance();
        for (int i = 0; i < 600; ++i) {
            // All three conditions are needed: the planning is finished, at least one piece is
            // moving, and no merge is running. They are checked before a frame is stepped, so the
            // test gets control on the first frame where they hold; after 600 frames the wait
            // gives up.
            if (!drop->getDropDoing() && drop->getMovingCount() > 0 && !loop->isMerging()) return true;
            player->stepFrames(1);
        }
        return false;
    }

    std::vector<int> bornDelays() const
    {
        std::vector<int> delays;
        for (const std::string& line : lines) {
            const auto at = line.find("bornCandy BornDelay: ");
            // 21 is the length of the searched text with its trailing space, so the number starts
            // right there. The delays come back in the order in which they were logged.
            if (at != std::string::npos) delays.push_back(std::stoi(line.substr(at + 21)));
        }
        return delays;
    }
};

TEST_F(DropRefill, APassWithNothingToDoEndsAtOnceWithoutMovement)
{
    ASSERT_TRUE(startWith({}));
    drop->startCandyDrop(false);
    int most = 0;
    // The loop stops at the first drop end but keeps the highest count seen, so a movement that
    // began and ended in between would still show.
    for (int i = 0; i < 10 && dropEnds.empty(); ++i) {
        player->stepFrames(1);
        most = std::max(most, drop->getMovingCount());
    }
    EXPECT_EQ(dropEnds, std::vector<intptr_t>{0}) << "dispatched directly, no user data";
    // Phase 2 is passed over when there is nothing to move.
    EXPECT_EQ(drop->getStepCount(), 3) << "phases 0, 1, 3";
    EXPECT_EQ(most, 0);
    EXPECT_TRUE(settle());
}

TEST_F(DropRefill, AColumnAboveAHoleFallsTogetherAndEndsOnceItLands)
{
    // The yellow pair keeps a tap on the board, so that no reshuffle moves the column afterwards.
    ASSERT_TRUE(startWith({{cell(0, 9), "Nr"}, {cell(0, 8), "Nr"}, {cell(7, 9), "Ny"}, {cell(8, 9), "Ny"}}));
    // The pointers are kept from before the tap, so the check below proves that the same pieces
    // moved down, not that equal ones were made.
    std::vector<GameCandy*> above;
    for (int y = 0; y < 8; ++y)
        above.push_back(at(0, y));
    tapAt(0, 9);
    ASSERT_TRUE(untilFalling());
    // The vertical pair in rows 8 and 9 is crushed, which leaves the eight pieces of rows 0 to 7
    // to fall by two rows. No cell spawns here, so rows 0 and 1 stay empty.
    EXPECT_EQ(drop->getMovingCount(), 8) << "each falling piece is counted once";
    ASSERT_TRUE(settle());
    for (int y = 0; y < 8; ++y)
        EXPECT_EQ(at(0, y + 2), above[y]) << y;
    EXPECT_EQ(at(0, 0), nullptr);
    EXPECT_EQ(at(0, 1), nullptr);
    EXPECT_EQ(drop->getMovingCount(), 0);
    EXPECT_EQ(dropEnds, std::vector<intptr_t>{1}) << "the value 1 after a movement";
}

TEST_F(DropRefill, APortalCarriesAColumnPastAGap)
{
    Grid tiles = filled("o");
    put(tiles, 4, 5, ".");
    Grid pieces = checker();
    put(pieces, 4, 5, ".");
    put(pieces, 4, 9, ".");
    put(pieces, 4, 4, "Ny");
    put(pieces, 4, 3, "Nr");
    // The ends are row,column: the portal leads from (4, 4) to (4, 6), past the missing cell at
    // row 5. The hole in row 9 lets rows 6 to 8 fall by one, which frees the exit. The yellow
    // piece jumps there, the red one moves from row 3 to row 4, and the rest follow, so the column
    // ends with row 0 empty.
    ASSERT_TRUE(start(source(tiles, pieces, "portal 4,4 -> 6,4\n")));
    ASSERT_NE(at(4, 6), nullptr);
    EXPECT_EQ(at(4, 6)->getColor(), CANDY_COLOR_YELLOW) << "the entry's piece jumped to the exit";
    ASSERT_NE(at(4, 4), nullptr);
    EXPECT_EQ(at(4, 4)->getColor(), CANDY_COLOR_RED) << "the piece above the entry followed";
    EXPECT_EQ(at(4, 0), nullptr);
    EXPECT_EQ(at(4, 5), nullptr);
    for (int y = 6; y < 10; ++y)
        EXPECT_NE(at(4, y), nullptr) << y;
    EXPECT_TRUE(player->checkInvariants().empty());
}

TEST_F(DropRefill, LocksMissingCellsAndStillPiecesStopAColumn)
{
    Grid tiles = filled("o");
    put(tiles, 2, 8, "oL"); // a locked candy over an empty cell
    put(tiles, 4, 9, ".");  // no cell under a candy
    put(tiles, 6, 9, "oL"); // a locked empty cell
    put(tiles, 6, 8, "o");
    // Each of these columns has its hole in row 9 and a different reason why the piece above does
    // or does not fall. In column 8 the candy at row 8 lies below the blocker and drops, and the
    // blocker at row 7 then holds row 8 empty.
    ASSERT_TRUE(startWith(
        {{cell(2, 9), "."}, {cell(4, 9), "."}, {cell(6, 9), "."}, {cell(8, 7), "K1"}, {cell(8, 9), "."}},
        tiles));
    struct Case
    {
        int x;
        const char* why;
    };
    const Case cases[] = {{2, "the candy above is locked"}, {6, "the cell is locked"}};
    for (const Case& c : cases) {
        EXPECT_EQ(at(c.x, 9), nullptr) << c.why;
        EXPECT_NE(at(c.x, 8), nullptr) << c.why;
    }
    EXPECT_NE(at(8, 9), nullptr) << "the candy under the blocker fell";
    EXPECT_EQ(at(8, 8), nullptr) << "a blocker does not fall";
    EXPECT_EQ(at(4, 9), nullptr);
    EXPECT_NE(at(4, 8), nullptr) << "no cell below";
    EXPECT_TRUE(player->checkInvariants().empty());
    ASSERT_NE(at(8, 7), nullptr);
    // A piece still marked as falling at rest would not agree with a settled board, so the flag is
    // checked on the one piece that had free space below it and stayed.
    EXPECT_FALSE(at(8, 7)->getDropStatus()) << "the blocker is not left marked as falling";
}

TEST_F(DropRefill, SpawnedPiecesAreStaggeredPerCellAndPhase)
{
    Grid tiles = filled("o");
    put(tiles, 0, 0, "oS");
    put(tiles, 8, 0, "oS");
    ASSERT_TRUE(startWith(
        {{cell(0, 0), "."}, {cell(0, 1), "."}, {cell(0, 2), "."}, {cell(8, 0), "."}, {cell(8, 1), "."}},
        tiles, "spawn 0,0 rule 1 weight 100\nspawn 0,8 rule 1 weight 100\nrule 1\n  Ny 100\n"));
    // Column 0 lacks three pieces and gets the delays 0, 1, 2; column 8 lacks two and starts again
    // at 0. A single counter for both cells would give 3 and 4 for the last two.
    EXPECT_EQ(bornDelays(), (std::vector<int>{0, 1, 2, 0, 1}));
    for (int y = 0; y < 3; ++y)
        EXPECT_NE(at(0, y), nullptr);
    EXPECT_TRUE(player->checkInvariants().empty());
}

TEST_F(DropRefill, TapsWhilePiecesFallShareOneDropEndThenEachTapsSteps)
{
    // The fake stores the name of each after-turn step, so the length of trace tells how many
    // steps ran.
    LevelLinks::fakes().pieceTurn = [this](const char* name) {
        trace.push_back(name);
        return false;
    };
    ASSERT_TRUE(
        startRefilled({{cell(0, 9), "Nr"}, {cell(1, 9), "Nr"}, {cell(6, 9), "Nr"}, {cell(7, 9), "Nr"}}));
    tapAt(0, 9);
    ASSERT_TRUE(untilFalling());
    tapAt(6, 9);
    // Both taps are paid for out of the 20 moves at once, the second while pieces are still
    // falling.
    EXPECT_EQ(CtlMoveLimit::getInstance()->getMoveLimit(), 18);
    ASSERT_TRUE(settle());
    EXPECT_EQ(dropEnds.size(), 1u);
    // Twelve entries for two taps are six steps for each. The shared drop end must not merge the
    // two sets into one.
    EXPECT_EQ(trace.size(), 12u) << "the after-turn steps run once for each tap that used a move";
    EXPECT_TRUE(player->checkInvariants().empty());
}

TEST_F(DropRefill, ACrushUnderFallingPiecesReplansThemIntoOneEnd)
{
    ASSERT_TRUE(
        startRefilled({{cell(3, 2), "Nr"}, {cell(4, 2), "Nr"}, {cell(3, 9), "Np"}, {cell(4, 9), "Np"}}));
    // The red pair in row 2 is tapped first, so pieces fall in the upper part of columns 3 and 4.
    // The second pair lies at the bottom of the same columns, and crushing it gives those moving
    // pieces a new and deeper target.
    tapAt(3, 2);
    ASSERT_TRUE(untilFalling());
    const int falling = drop->getMovingCount();
    tapAt(3, 9);
    ASSERT_TRUE(settle());
    EXPECT_GT(falling, 0);
    // A moving piece is taken off the count before it is planned anew; counted twice, it would
    // keep the count above 0 after landing and the drop end would not come.
    EXPECT_TRUE(contains("removeCandyAnimCounter - ")) << "a moving piece was planned again";
    EXPECT_EQ(dropEnds.size(), 1u);
    EXPECT_TRUE(player->checkInvariants().empty());
}

TEST_F(DropRefill, APassWithNothingToMoveWaitsForTheEarlierPassesLanding)
{
    ASSERT_TRUE(startRefilled({{cell(0, 9), "Nr"}, {cell(1, 9), "Nr"}}));
    tapAt(0, 9);
    ASSERT_TRUE(untilFalling());
    // On a resting board such a pass ends at once with the value 0. Here earlier pieces are still
    // in the air, so it may finish its planning but must leave the drop end to the landing.
    drop->startCandyDrop(false);
    for (int i = 0; i < 6; ++i)
        player->stepFrames(1);
    EXPECT_FALSE(drop->getDropDoing());
    EXPECT_TRUE(dropEnds.empty()) << "pieces are still landing";
    ASSERT_TRUE(settle());
    EXPECT_EQ(dropEnds.size(), 1u);
}

TEST_F(DropRefill, PiecesCrushedWhileFallingLeaveTheCountExact)
{
    struct Case
    {
        const char* name;
        int row;          // of the tapped red pair
        bool lastFalling; // the booster crushes every falling piece
    };
    // With the pair in row 9 the column above it falls and one piece of many is crushed. With the
    // pair in row 0 nothing lies above it, so only refill pieces are falling and the booster takes
    // them all, leaving no landing to bring the end.
    const Case cases[] = {{"one of several", 9, false}, {"the last ones", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(startRefilled({{cell(0, c.row), "Nr"}, {cell(1, c.row), "Nr"}}));
        tapAt(0, c.row);
        ASSERT_TRUE(untilFalling());
        const int falling = drop->getMovingCount();
        std::vector<Vec2> cells;
        // The scan covers the 9 by 10 cells and picks pieces that are in the moving count. Unless
        // all are wanted, it stops adding after the first.
        for (int i = 0; i < 90; ++i)
            if (GameCandy* piece = board->getCandy(CtlTileMap::cellAt(i));
                piece && piece->getCandyAnimCounterAdded() && (c.lastFalling || cells.empty()))
                cells.push_back(CtlTileMap::cellAt(i));
        CtlGameLoop::getInstance()->startWithBoostKill(cells);
        // The crushed pieces leave the count at once, not when they would have landed.
        EXPECT_EQ(drop->getMovingCount(), falling - static_cast<int>(cells.size()));
        if (c.lastFalling) {
            EXPECT_TRUE(contains("its end waits for the pass"));
        }
        ASSERT_TRUE(settle());
        EXPECT_EQ(dropEnds.size(), 1u) << "one end, after the drop that refills the crushed cells";
        EXPECT_EQ(drop->getMovingCount(), 0);
        EXPECT_TRUE(player->checkInvariants().empty());
    }
}

TEST_F(DropRefill, ADropAgainRunsAfterTheLandingFromSnappedPieces)
{
    ASSERT_TRUE(startRefilled({{cell(0, 9), "Nr"}, {cell(1, 9), "Nr"}}));
    // Column 8 is not touched by the tap, so this piece has no fall of its own that could put it
    // back in place.
    GameCandy* astray = at(8, 0);
    tapAt(0, 9);
    ASSERT_TRUE(untilFalling());
    astray->setPosition(astray->getPosition() + Vec2(30.f, 12.f));
    // The request is made while pieces fall and must wait for them. Clearing the log right after
    // it makes sure that the drop start found below belongs to the new pass.
    drop->setDropAgain(true, false);
    clear();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(contains("掉落开始")) << "a new pass ran after the landing";
    EXPECT_EQ(astray->getPosition(), board->getGridPosition(cell(8, 0)));
    // The landing of the first pass hands over to the second without an end of its own.
    EXPECT_EQ(dropEnds.size(), 1u);
}

TEST_F(DropRefill, BadLevelsNeitherHangNorLeavePiecesFalling)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<Vec2, std::string>> tiles;
        std::vector<std::pair<Vec2, std::string>> pieces;
        std::string more;
        const char* log;
    };
    // In the last case the portal leads from row 6 back up to row 2 of the same column, with a
    // missing cell below row 6. A piece would fall from 2 to 6 and jump to 2 again without end,
    // since rows 0 to 5 are empty. The first case has no log text to look for; there it is enough
    // that the board settles.
    const Case cases[] = {
        {"a spawn cell over a missing cell",
         {{cell(0, 0), "oS"}, {cell(0, 1), "."}},
         {{cell(0, 0), "."}, {cell(0, 1), "."}},
         "spawn 0,0 rule 1 weight 100\nrule 1\n  Ny 100\n",
         nullptr},
        {"a spawn cell without a rule group",
         {{cell(0, 0), "oS"}},
         {{cell(0, 0), "."}},
         "",
         "has no rule group"},
        {"a portal that loops in its column",
         {{cell(3, 7), "."}},
         {{cell(3, 0), "."},
          {cell(3, 1), "."},
          {cell(3, 2), "."},
          {cell(3, 3), "."},
          {cell(3, 4), "."},
          {cell(3, 5), "."},
          {cell(3, 7), "."}},
         "portal 6,3 -> 2,3\n",
         "loops through the portals"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Grid tiles = filled("o");
        for (const auto& [at, token] : c.tiles)
            put(tiles, static_cast<int>(at.x), static_cast<int>(at.y), token);
        // The log is emptied first, so the expected message has to come from this level and not
        // from the one before.
        clear();
        ASSERT_TRUE(startWith(c.pieces, tiles, c.more));
        if (c.log) {
            EXPECT_TRUE(contains(c.log));
        }
        EXPECT_TRUE(player->isSettled());
        for (int i = 0; i < 90; ++i) {
            if (GameCandy* piece = board->getCandy(CtlTileMap::cellAt(i))) {
                EXPECT_FALSE(piece->getDropStatus()) << i;
            }
        }
    }
}

} // namespace

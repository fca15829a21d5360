// The boosters on the board: the cells each one hits (the hit rule, the
// cherry's square clipped at the corners, the cross's row and column, the
// bee's path, the straw's types and colour), when each hands its cells to
// the turn loop and when the use is spent, the cross's column waiting for a
// pass that still runs, and the recorded values.
#include <algorithm>

#include "2d/ActionManager.h"
#include "GameCandyNormal.h"
#include "GameTile.h"
#include "base/Director.h"
#include "boost_fixture.h"

namespace {

using namespace boost_test;

// The test board: mixed candies with a falling collectable at (2, 5), an empty
// locked tile at (6, 0), an empty papered tile at (7, 0), an empty plain tile
// at (8, 0), and no tiles at (0, 9) and (8, 9).
Grid specialTiles()
{
    Grid tiles = board_test::filled("o");
    tiles = with(tiles, 6, 0, "oL");
    tiles = with(tiles, 7, 0, "oP1");
    tiles = with(tiles, 0, 9, ".");
    tiles = with(tiles, 8, 9, ".");
    return tiles;
}

Grid specialPieces()
{
    Grid pieces = with(mixedPieces(), 2, 5, "F1");
    for (int x : {6, 7, 8})
        pieces = with(pieces, x, 0, ".");
    pieces = with(pieces, 0, 9, ".");
    return with(pieces, 8, 9, ".");
}

std::vector<Vec2> sorted(std::vector<Vec2> cells)
{
    std::sort(cells.begin(), cells.end(),
              [](const Vec2& a, const Vec2& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    return cells;
}

// Every cell of the rectangle x0..x1, y0..y1 in row order, less the listed ones.
std::vector<Vec2> rect(int x0, int y0, int x1, int y1, const std::vector<Vec2>& less = {})
{
    std::vector<Vec2> cells;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const Vec2 c(static_cast<float>(x), static_cast<float>(y));
            if (std::find(less.begin(), less.end(), c) == less.end()) cells.push_back(c);
        }
    return cells;
}

class BoostAction : public BoostTest
{
  protected:
    bool startSpecial() { return startLevel(specialTiles(), specialPieces()); }
    // The recorded booster uses of this level: (cell, value) in order.
    static std::vector<std::pair<Vec2, int>> recordedUses()
    {
        std::vector<std::pair<Vec2, int>> uses;
        CtlUserActRec* record = CtlUserActRec::getInstance();
        for (;;) {
            uint8_t value = 0;
            const Vec2 at = record->popBoostAction(&value);
            if (at == Vec2(-1.f, -1.f) && value == 0) break;
            uses.emplace_back(at, value);
        }
        return uses;
    }
};

TEST_F(BoostAction, PreviewsMarkTheCellsEachBoosterWouldHit)
{
    const Vec2 filbert = cell(2, 5);
    struct Case
    {
        int kind;
        Vec2 at;
        std::vector<Vec2> row;    // the target list
        std::vector<Vec2> column; // the cross's second list
    };
    const Case cases[] = {
        // Fork: the chosen cell, an empty locked or papered tile included.
        {BOOST_KIND_2_FORK, cell(4, 4), {cell(4, 4)}, {}},
        // Cherry: clipped at the corner; the whole 7 by 7 square less the collectable.
        {BOOST_KIND_2_CHERRY, cell(0, 0), rect(0, 0, 3, 3), {}},
        {BOOST_KIND_2_CHERRY, cell(4, 5), rect(1, 2, 7, 8, {filbert}), {}},
        // Near the top right: the empty locked and papered tiles are hit, the plain one is not.
        {BOOST_KIND_2_CHERRY, cell(8, 1), rect(5, 0, 8, 4, {cell(8, 0)}), {}},
        // Cross: the row without the collectable, the column with the empty locked tile.
        {BOOST_KIND_2_XCROSS, cell(6, 5), rect(0, 5, 8, 5, {filbert}), rect(6, 0, 6, 9)},
        {BOOST_KIND_2_XCROSS, cell(8, 3), rect(0, 3, 8, 3), rect(8, 1, 8, 8)},
        // Bee: a row whose outer cells have no tiles is walked between its tiled cells.
        {BOOST_KIND_2_HOR, cell(4, 9), rect(1, 9, 7, 9), {}},
        {BOOST_KIND_2_VER, cell(2, 3), rect(2, 0, 2, 9, {filbert}), {}},
        {BOOST_KIND_2_VER, cell(7, 4), rect(7, 0, 7, 9), {}},
    };
    ASSERT_TRUE(startSpecial());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " at " + std::to_string(int(c.at.x)) + "," +
                     std::to_string(int(c.at.y)));
        IG_Boost* button = select(c.kind);
        touch(0, c.at);
        EXPECT_EQ(button->getTargetList(), c.row);
        if (c.kind == BOOST_KIND_2_XCROSS) { EXPECT_EQ(button->getSecondTargetList(), c.column); }
        std::vector<Vec2> all = c.row;
        all.insert(all.end(), c.column.begin(), c.column.end());
        EXPECT_EQ(sorted(markerCells()), sorted(all));
        // A move clears the markers and marks the cell under the finger; a release elsewhere than a tile
        // keeps it.
        touch(1, c.at);
        EXPECT_EQ(sorted(markerCells()), sorted(all));
        EXPECT_EQ(button->getTargetCell(), Vec2(-1.f, -1.f));
        button->setDisableBoostTap(false);
        cancel(button);
        lyGame->getLyEfx()->removeAllChildren();
    }
}

TEST_F(BoostAction, RefusedTargetsLeaveTheBoosterSelectedAndUnspent)
{
    struct Case
    {
        int kind;
        Vec2 at;
    };
    // The fork and the bee on the collectable; the straw on it, on a locked candy and on a colour bomb.
    Grid pieces = with(with(specialPieces(), 3, 3, "Rb"), 5, 6, "Nb");
    Grid tiles = with(specialTiles(), 5, 6, "oL");
    const Case cases[] = {{BOOST_KIND_2_FORK, cell(2, 5)},  {BOOST_KIND_2_HOR, cell(2, 5)},
                          {BOOST_KIND_2_VER, cell(2, 5)},   {BOOST_KIND_2_STRAW, cell(2, 5)},
                          {BOOST_KIND_2_STRAW, cell(5, 6)}, {BOOST_KIND_2_STRAW, cell(3, 3)}};
    ASSERT_TRUE(startLevel(tiles, pieces));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        IG_Boost* button = select(c.kind);
        tapCell(c.at);
        EXPECT_TRUE(button->isSelect());
        EXPECT_FALSE(button->getDisableBoostTap());
        EXPECT_EQ(button->getCount(), 1);
        EXPECT_TRUE(CtlGameInput::getInstance()->canInput());
        EXPECT_TRUE(markerCells().empty());
        step(2.f);
        EXPECT_EQ(boosterTurns(), 0);
        cancel(button);
    }
    EXPECT_TRUE(recordedUses().empty()) << "a preview that refuses records nothing";
}

TEST_F(BoostAction, TheForkPlaysItsSideAndCrushesItsCellAfter137Seconds)
{
    for (int column : {4, 5}) {
        ASSERT_TRUE(startLevel());
        IG_Boost* fork = select(BOOST_KIND_2_FORK, 2);
        tapCell(cell(column, 4));
        EXPECT_EQ(fork->getCount(), 1) << "spent at once";
        EXPECT_FALSE(fork->isSelect());
        EXPECT_EQ(effectsPlaying(column >= 5 ? "right" : "left"), 1) << column;
        EXPECT_TRUE(fork->isScheduled(IG_Boost::kForkKeyPiece));
        EXPECT_TRUE(inputHeldBy(CtlGameInput::kBoostUse));
        step(1.33f);
        EXPECT_EQ(boosterTurns(), 0);
        EXPECT_NE(at(column, 4), nullptr);
        step(0.06f);
        EXPECT_EQ(boosterTurns(), 1);
        EXPECT_FALSE(inputHeldBy(CtlGameInput::kBoostUse));
        EXPECT_TRUE(inputHeldBy(CtlGameInput::kGameLoop));
        ASSERT_TRUE(waitIdle(8.f));
        EXPECT_EQ(recordedUses(), (std::vector<std::pair<Vec2, int>>{{cell(column, 4), 2}}));
        leaveLevel();
    }
}

TEST_F(BoostAction, TheForkOnAnEmptyLockedTileGoesThroughTheTileKey)
{
    ASSERT_TRUE(startSpecial());
    IG_Boost* fork = select(BOOST_KIND_2_FORK);
    fork->onBoostTip(cell(6, 0));
    fork->onBoostProcess(cell(6, 0));
    EXPECT_TRUE(fork->isScheduled(IG_Boost::kForkKeyTile));
    step(1.4f);
    EXPECT_EQ(boosterTurns(), 1);
    ASSERT_TRUE(waitIdle(8.f));
    EXPECT_FALSE(tiles_->getTile(cell(6, 0))->isLock()) << "the lock was hit";
}

TEST_F(BoostAction, CherryCrossAndBeeHandOverTheirCellsOnTime)
{
    struct Case
    {
        int kind;
        std::vector<float> turns; // seconds after the release at which booster turns start
        float spent;
        int value;
    };
    const Case cases[] = {
        {BOOST_KIND_2_CHERRY, {1.8f}, 1.8f, 1},
        {BOOST_KIND_2_XCROSS, {1.8f, 3.2f}, 3.2f, 1},
        {BOOST_KIND_2_HOR, {1.8f}, 2.4f, 2},
        {BOOST_KIND_2_VER, {1.8f}, 2.4f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_TRUE(startLevel());
        IG_Boost* button = select(c.kind);
        tapCell(cell(4, 4));
        EXPECT_TRUE(inputHeldBy(CtlGameInput::kBoostUse));
        if (c.kind == BOOST_KIND_2_HOR || c.kind == BOOST_KIND_2_VER) {
            ASSERT_NE(button->getBeeEfx(), nullptr);
            EXPECT_EQ(button->getBeeEfx()->getLocalZOrder(), IG_Boost::kBeeZOrder);
            EXPECT_EQ(button->isBeeVertical(), c.kind == BOOST_KIND_2_VER);
        }
        float now = 0.f;
        std::vector<float> moments = c.turns;
        moments.push_back(c.spent);
        std::sort(moments.begin(), moments.end());
        moments.erase(std::unique(moments.begin(), moments.end()), moments.end());
        for (float moment : moments) {
            step(moment - 0.05f - now);
            const int started = static_cast<int>(
                std::count_if(c.turns.begin(), c.turns.end(), [moment](float t) { return t < moment; }));
            EXPECT_EQ(boosterTurns(), started) << "before " << moment;
            EXPECT_EQ(button->getCount(), moment <= c.spent + 0.01f ? 1 : 0) << "before " << moment;
            step(0.1f);
            now = moment + 0.05f;
            EXPECT_EQ(boosterTurns(), started + (std::count(c.turns.begin(), c.turns.end(), moment) ? 1 : 0))
                << "after " << moment;
        }
        EXPECT_EQ(button->getCount(), 0);
        EXPECT_FALSE(inputHeldBy(CtlGameInput::kBoostUse));
        EXPECT_EQ(button->getBeeEfx(), nullptr);
        ASSERT_TRUE(waitIdle(8.f));
        EXPECT_EQ(recordedUses(), (std::vector<std::pair<Vec2, int>>{{cell(4, 4), c.value}}));
        leaveLevel();
    }
}

TEST_F(BoostAction, TheCrossColumnWaitsForAPassThatStillRuns)
{
    ASSERT_TRUE(startLevel());
    IG_Boost* cross = select(BOOST_KIND_2_XCROSS);
    tapCell(cell(4, 4));
    step(3.1f);
    ASSERT_EQ(boosterTurns(), 1);
    // A pass runs when the column is due.
    CtlGameLoop* loop = CtlGameLoop::getInstance();
    loop->startActive();
    loop->startMerge();
    step(0.5f);
    EXPECT_EQ(boosterTurns(), 1);
    EXPECT_EQ(cross->getCount(), 1) << "not spent while the column waits";
    EXPECT_TRUE(inputHeldBy(CtlGameInput::kBoostUse));
    loop->stopMerge();
    loop->stopActive();
    step(0.15f);
    EXPECT_EQ(boosterTurns(), 2);
    EXPECT_EQ(cross->getCount(), 0);
    EXPECT_FALSE(inputHeldBy(CtlGameInput::kBoostUse));
    ASSERT_TRUE(waitIdle(8.f));
}

TEST_F(BoostAction, TheStrawTakesEveryPieceOfItsTypesAndColourInRowOrder)
{
    // Blue pieces of every kind the straw takes (a locked one among them), a blue colour bomb it does not
    // take.
    Grid pieces = mixedPieces();
    const std::vector<std::pair<Vec2, std::string>> blue = {
        {cell(0, 1), "Hb"}, {cell(3, 1), "Vb"},   {cell(6, 2), "Bb"},  {cell(1, 3), "t4b"},
        {cell(5, 4), "Gb"}, {cell(8, 5), "t16b"}, {cell(2, 7), "Cb5"}, {cell(7, 8), "Nb"},
    };
    for (const auto& [at, token] : blue)
        pieces = with(pieces, static_cast<int>(at.x), static_cast<int>(at.y), token);
    pieces = with(pieces, 4, 0, "Rb");
    Grid tiles = with(board_test::filled("o"), 7, 8, "oL");
    ASSERT_TRUE(startLevel(tiles, pieces));
    std::vector<Vec2> expected;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 9; ++x) {
            GameCandy* piece = at(x, y);
            if (!piece || piece->getColor() != CANDY_COLOR_BLUE || piece->getType() == CANDY_TYPE_RAINBOW)
                continue;
            expected.push_back(cell(x, y));
        }
    for (const auto& entry : blue)
        EXPECT_NE(std::find(expected.begin(), expected.end(), entry.first), expected.end());

    IG_Boost* straw = select(BOOST_KIND_2_STRAW);
    const Vec2 chosen = expected.front();
    ASSERT_EQ(at(static_cast<int>(chosen.x), static_cast<int>(chosen.y))->getType(), CANDY_TYPE_NORMAL);
    touch(0, chosen);
    EXPECT_EQ(straw->getTargetList(), expected);
    touch(2, chosen);
    // The normal candies change their look in list order, the entry at position k after k × 0.05 s.
    auto changed = [&](size_t k) {
        auto* normal = dynamic_cast<GameCandyNormal*>(tiles_->getCandy(expected[k]));
        return normal && normal->getConversionNode() != nullptr;
    };
    // The locked normal candy at (7, 8).
    const size_t k =
        static_cast<size_t>(std::find(expected.begin(), expected.end(), cell(7, 8)) - expected.begin());
    ASSERT_LT(k, expected.size());
    ASSERT_GT(k, 2u);
    step(static_cast<float>(k) * 0.05f - 0.03f);
    EXPECT_FALSE(changed(k));
    EXPECT_TRUE(changed(0));
    step(0.06f);
    EXPECT_TRUE(changed(k));
    EXPECT_TRUE(inputHeldBy(CtlGameInput::kBoostUse));
    EXPECT_EQ(boosterTurns(), 0);
    step(1.6f - static_cast<float>(k) * 0.05f);
    EXPECT_EQ(boosterTurns(), 1);
    EXPECT_EQ(straw->getCount(), 0);
    ASSERT_TRUE(waitIdle(8.f));
    EXPECT_EQ(recordedUses(), (std::vector<std::pair<Vec2, int>>{{chosen, 1}}));
}

} // namespace

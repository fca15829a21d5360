// The reshuffle: its start (effect, deal 2.5 s later, hint after the deal),
// deals with a scripted random source (forced placements, the line test's
// pick), acceptance of a lone special, 15 failed deals then the loss, the
// board a permutation of its movable pieces over their own cells after every
// deal, the pieces' flights with their times, and a corrupt shuffle effect.
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "BoardTestEnv.h"
#include "CtlCandyIdel.h"
#include "CtlGameInput.h"
#include "CtlGameLose.h"
#include "GameCandy.h"
#include "GameCandyNormal.h"
#include "LevelLinks.h"
#include "SNVReader.h"
#include "base/Clock.h"
#include "ctlCandyReroll.h"
#include "platform/FileUtils.h"

namespace {

using board_test::BoardTest;
using board_test::filled;
using board_test::Grid;
using fenmo2d::Vec2;

class Reroll : public BoardTest
{
  protected:
    ctlCandyReroll* reroll() const { return ctlCandyReroll::getInstance(); }

    void enter(const Grid& pieces, const Grid& tiles = filled("o"))
    {
        ASSERT_NE(enterLevel(tiles, pieces), nullptr);
    }

    // The random generator answers these values, then 0.
    void script(std::vector<int> values)
    {
        scripted.assign(values.begin(), values.end());
        fenmo2d::Clock::setRandomSource([this] {
            if (scripted.empty()) return 0;
            const int v = scripted.front();
            scripted.pop_front();
            return v;
        });
    }

    std::vector<GameCandy*> snapshot() const
    {
        std::vector<GameCandy*> pieces(90);
        for (int i = 0; i < 90; ++i)
            pieces[i] = board->getCandy(cell(i % 9, i / 9));
        return pieces;
    }

    // The shuffle effects in the board's effect layer.
    int effects() const
    {
        int n = 0;
        for (fenmo2d::Node* child : LevelLinks::effectLayer()->getChildren())
            n += dynamic_cast<RIdezLayer*>(child) != nullptr;
        return n;
    }

    std::deque<int> scripted;
};

// Row 0 is dealt; the locked red pair on row 5 keeps a tap on the board, so each deal is the only one.
Grid withLockedPair(const std::string& row0)
{
    Grid pieces = filled(".");
    pieces[0] = row0;
    pieces[5] = "Nr Nr . . . . . . .";
    return pieces;
}
Grid lockedPairTiles()
{
    Grid tiles = filled("o");
    tiles[5] = "oL oL o o o o o o o";
    return tiles;
}

TEST_F(Reroll, ScriptedDealsPlaceForcedAndFittingPieces)
{
    struct Case
    {
        const char* name;
        const char* row0;
        std::vector<int> draws;
        // Where each piece of row 0 ends: the old column of the piece in columns 0, 1, ...
        std::vector<int> from;
        bool forced;
    };
    const Case cases[] = {
        // Every red completes a line at open cell 3: the first piece goes there and the
        // piece that stood fourth in the pool takes the first open cell.
        {"forced at k = 3", "Nr Nr Nr Nr Nr Nr . . .", {3}, {3, 1, 2, 0, 4, 5}, true},
        // Forced at k = 0 the first piece alone is placed; then forced at k = 2 of five.
        {"forced at k = 0, then at k = 2", "Nr Nr Nr Nr Nr Nr . . .", {0, 2}, {0, 3, 2, 1, 4, 5}, true},
        // Open cell 2 has two reds on its left: the first piece of another colour (blue) goes there.
        {"the line test's pick", "Nr Nr Nb Ny . . . . .", {2, 2}, {1, 3, 2, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enter(withLockedPair(c.row0), lockedPairTiles());
        const std::vector<GameCandy*> before = snapshot();
        clear();
        script(c.draws);
        reroll()->randomLayoutCandy();
        for (size_t x = 0; x < c.from.size(); ++x) {
            GameCandy* piece = board->getCandy(cell(int(x), 0));
            EXPECT_EQ(piece, before[c.from[x]]) << "column " << x;
            if (piece) { EXPECT_EQ(piece->getLogicPos(), cell(int(x), 0)); }
        }
        EXPECT_EQ(contains("NO MATCH!"), c.forced);
        EXPECT_EQ(count("randomLayoutCandy count"), 0) << "one deal";
        fenmo2d::Clock::resetToSystem();
    }
}

TEST_F(Reroll, ALoneSpecialEndsTheReshuffleAfterOneDeal)
{
    // No two candies share a colour and a stripe joins no candy: only the special makes a tap.
    enter([] {
        Grid g = filled(".");
        g[0] = "Nr Ny H Nb Ng . . . .";
        return g;
    }());
    clear();
    reroll()->randomLayoutCandy();
    EXPECT_EQ(count("randomLayoutCandy count"), 0);
    EXPECT_FALSE(CtlGameLose::getInstance()->isLost());
    const auto& groups = CtlCandyIdel::getInstance()->getGroups();
    ASSERT_FALSE(groups.empty());
    GameCandy* front = board->getCandy(groups.front().front());
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->getType(), CANDY_TYPE_HOR) << "the hint shows the special";
}

TEST_F(Reroll, FifteenFailedDealsThenTheLevelIsLost)
{
    const char* boards[] = {
        "Nr Ny . . . . . . .",  // two movable pieces of two colours
        "Nr K1 K2 . . . . . .", // one
        "K1 F1 . . . . . . .",  // none
    };
    for (const char* row0 : boards) {
        SCOPED_TRACE(row0);
        Grid pieces = filled(".");
        pieces[0] = row0;
        enter(pieces);
        clear();
        // The deals logged when the loss's sound plays.
        std::vector<int> lossAt;
        fenmo2d::AudioEngine::setFileNameMapper([this, &lossAt](const std::string& file) {
            if (file == "sound_game_lose.mp3") lossAt.push_back(count("randomLayoutCandy count = "));
            return file;
        });
        reroll()->randomLayoutCandy();
        fenmo2d::AudioEngine::setFileNameMapper({});
        std::vector<std::string> deals;
        for (const std::string& line : lines)
            if (line.find("randomLayoutCandy count = ") != std::string::npos) deals.push_back(line);
        ASSERT_EQ(deals.size(), 15u);
        for (int n = 1; n <= 15; ++n)
            EXPECT_NE(deals[n - 1].find("count = " + std::to_string(n)), std::string::npos) << deals[n - 1];
        EXPECT_EQ(lossAt, std::vector<int>{15}) << "one loss, after the 15th line";
        CtlGameLose* lose = CtlGameLose::getInstance();
        EXPECT_TRUE(lose->isLost());
        EXPECT_EQ(lose->getLastCode(), 5) << "the reshuffle's lose code";
        EXPECT_EQ(CtlGameInput::getInstance()->getReasons(),
                  std::vector<std::string>{CtlGameInput::kGameLose});
    }
}

TEST_F(Reroll, EveryDealIsAPermutationOfTheMovablePiecesOverTheirOwnCells)
{
    Grid tiles = filled("o");
    tiles[2] = "o oL o o oL o o o o";
    tiles[7] = ". . o o o o o . .";
    Grid pieces = filled(".");
    pieces[0] = "Nr Ny Nb Ng Np No Nr Ny Nb";
    pieces[1] = "Hr K3 Nb . Cb12 Nr Vy Nb Ng";
    pieces[2] = "Nr Nr Ng Ny Hb . F2 Np Np";
    pieces[3] = "Bg Rp Qr1 D Nr Ng Ny Nb No";
    pieces[4] = "Ny Nb t4r t16g Ng No Np Nr Ny";
    pieces[7] = ". . Nr Ny Nb Ng Np . .";
    enter(pieces, tiles);
    const std::set<CANDY_TYPE> movable = {CANDY_TYPE_NORMAL,     CANDY_TYPE_HOR,  CANDY_TYPE_VER,
                                          CANDY_TYPE_GENERIC_4,  CANDY_TYPE_BOMB, CANDY_TYPE_RAINBOW,
                                          CANDY_TYPE_GENERIC_16, CANDY_TYPE_CLOCK};
    const std::vector<GameCandy*> start = snapshot();
    std::set<int> dealt; // cells of the movable pieces
    std::set<GameCandy*> pool;
    for (int i = 0; i < 90; ++i)
        if (start[i] && movable.count(start[i]->getType()) && !start[i]->isLock()) {
            dealt.insert(i);
            pool.insert(start[i]);
        }
    ASSERT_GT(dealt.size(), 30u);
    EXPECT_EQ(dealt.count(2 * 9 + 1), 0u) << "the locked candy stays";
    bool moved = false;
    for (unsigned int seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        OrvUtil::seedRandom(seed);
        const std::vector<GameCandy*> before = snapshot();
        reroll()->randomLayoutCandy();
        const std::vector<GameCandy*> after = snapshot();
        std::set<GameCandy*> seen;
        for (int i = 0; i < 90; ++i) {
            if (!dealt.count(i)) {
                EXPECT_EQ(after[i], start[i]) << "cell " << i << " keeps its piece (or stays empty)";
                continue;
            }
            ASSERT_NE(after[i], nullptr) << i;
            EXPECT_TRUE(pool.count(after[i])) << i;
            EXPECT_TRUE(seen.insert(after[i]).second) << "a piece in two cells: " << i;
            EXPECT_EQ(after[i]->getLogicPos(), cell(i % 9, i / 9));
            moved = moved || after[i] != before[i];
        }
        EXPECT_EQ(seen.size(), pool.size());
        // Every flight lasts 1 s at most and ends on the piece's new cell.
        step(1.05f);
        for (int i : dealt)
            EXPECT_EQ(after[i]->getPosition(), board->getGridPosition(cell(i % 9, i / 9))) << i;
    }
    EXPECT_TRUE(moved);
}

TEST_F(Reroll, APieceDealtAgainRestsOnTheCellOfTheLastDeal)
{
    // Three colours on a row can never pair: all 15 deals run in one call, each flying the pieces anew.
    Grid pieces = filled(".");
    pieces[0] = "Nr Ny Nb . . . . . .";
    enter(pieces);
    reroll()->randomLayoutCandy();
    ASSERT_EQ(count("randomLayoutCandy count"), 15);
    for (int x = 0; x < 3; ++x) {
        GameCandy* piece = board->getCandy(cell(x, 0));
        ASSERT_NE(piece, nullptr);
        EXPECT_LE(piece->getNumberOfRunningActions(), 1) << "one flight per piece";
    }
    step(1.05f);
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(board->getCandy(cell(x, 0))->getPosition(), board->getGridPosition(cell(x, 0)));
}

TEST_F(Reroll, FlightTimesFollowTheCounterClockwiseSweep)
{
    const double r = 100.0, s45 = r * std::sqrt(0.5);
    struct Case
    {
        const char* name;
        Vec2 centre, from, to;
        double scale, time;
    };
    const Case cases[] = {
        {"a quarter turn counter-clockwise", {0, 0}, {100, 0}, {0, 100}, 2.0, 0.5},
        {"an eighth", {0, 0}, {100, 0}, {float(s45), float(s45)}, 2.0, 0.25},
        {"an eighth, further out", {0, 0}, {100, 0}, {float(2 * s45), float(2 * s45)}, 2.0, 0.25},
        {"half a turn", {0, 0}, {100, 0}, {-100, 0}, 2.0, 1.0},
        {"a quarter clockwise is three quarters the other way, capped",
         {0, 0},
         {100, 0},
         {0, -100},
         2.0,
         1.0},
        {"an eighth clockwise, scale 1", {0, 0}, {100, 0}, {float(s45), float(-s45)}, 1.0, 0.875},
        {"the same direction", {0, 0}, {100, 0}, {40, 0}, 2.0, 0.0},
        {"a quarter, scale 1", {0, 0}, {0, 100}, {-100, 0}, 1.0, 0.25},
        {"around the board's middle", {405, 450}, {495, 450}, {405, 630}, 2.0, 0.5},
        {"from the centre", {405, 450}, {405, 450}, {45, 45}, 2.0, 0.0},
        {"to the centre", {405, 450}, {45, 45}, {405, 450}, 2.0, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ctlCandyReroll::caculateFlyTime(c.centre, c.from, c.to, c.scale), c.time, 1e-4) << c.name;
}

TEST_F(Reroll, AFlightSpiralsAroundTheMiddleAndLandsInItsTime)
{
    Grid pieces = filled(".");
    pieces[0] = "Nr . . . . . . . .";
    enter(pieces);
    GameCandy* piece = board->getCandy(cell(0, 0));
    const Vec2 centre(CtlTileMap::kLayerWidth / 2.f, CtlTileMap::kLayerHeight / 2.f);
    const Vec2 from = piece->getPosition();
    const Vec2 to = board->getGridPosition(cell(8, 9));
    // From the top-left cell to the bottom-right one: half a turn, 1 s.
    EXPECT_NEAR(ctlCandyReroll::caculateFlyTime(centre, from, to, ctlCandyReroll::kFlyScale), 1.0, 0.01);
    reroll()->candyFly(piece, cell(8, 9));
    step(0.5f);
    const Vec2 mid = piece->getPosition();
    // Halfway the piece is off the straight line, a quarter turn (clockwise) from its start.
    EXPECT_GT(mid.distance(from.lerp(to, 0.5f)), 100.f);
    EXPECT_NEAR(mid.distance(centre), (from.distance(centre) + to.distance(centre)) / 2.f, 2.f);
    step(0.55f);
    EXPECT_EQ(piece->getPosition(), to);
    EXPECT_EQ(piece->getNumberOfRunningActions(), 0);
}

TEST_F(Reroll, StartPlaysTheEffectDealsLaterAndShowsTheHintAfterTheDeal)
{
    Grid pieces = filled(".");
    pieces[0] = "Nr Nr Nr Nr . . . . .";
    enter(pieces);
    const std::vector<GameCandy*> before = snapshot();
    clear();
    reroll()->startReroll();
    EXPECT_EQ(effects(), 1);
    EXPECT_TRUE(CtlCandyIdel::getInstance()->isTipArmed());
    step(1.f);
    EXPECT_EQ(effects(), 0) << "the effect removed itself";
    // A second start while the deal waits: no second effect, and the wait starts over.
    reroll()->startReroll();
    EXPECT_EQ(effects(), 0);
    step(2.4f);
    EXPECT_EQ(count("time : "), 0) << "no deal yet";
    EXPECT_EQ(snapshot(), before);
    step(0.15f);
    EXPECT_GT(count("time : "), 0) << "dealt";
    EXPECT_TRUE(CtlCandyIdel::getInstance()->getTipCells().empty());
    step(0.5f);
    // The hint, armed with the second start, shows the group of the new deal.
    EXPECT_EQ(CtlCandyIdel::getInstance()->getTipCells().size(), 4u);
    // With no deal waiting, a new start plays the effect again.
    reroll()->startReroll();
    EXPECT_EQ(effects(), 1);
    EXPECT_TRUE(CtlCandyIdel::getInstance()->getTipCells().empty()) << "the hint stops";
}

TEST_F(Reroll, ACorruptShuffleEffectIsLoggedAndTheDealStillComes)
{
    Grid pieces = filled(".");
    pieces[0] = "Nr Nr Ny Ny . . . . .";
    enter(pieces);
    // A folder searched first whose shuffle effect is not a scene file.
    fenmo2d::FileUtils* files = fenmo2d::FileUtils::getInstance();
    const std::vector<std::string> savedPaths = files->getSearchPaths();
    const std::string folder = dir + "corrupt/";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + ctlCandyReroll::kEffectFile, std::ios::binary) << "not a scene\x01\x02";
    files->addSearchPath(folder, true);
    files->purgeCachedEntries();
    scenova::SNVReader::releaseAllSNVFileCache();
    const std::vector<GameCandy*> before = snapshot();
    clear();
    reroll()->startReroll();
    EXPECT_EQ(effects(), 0);
    EXPECT_TRUE(contains("the shuffle effect efxChange.scenova is not shown"));
    step(2.6f);
    EXPECT_GT(count("time : "), 0) << "dealt all the same";
    std::multiset<GameCandy*> dealt, kept;
    for (int x = 0; x < 4; ++x) {
        dealt.insert(board->getCandy(cell(x, 0)));
        kept.insert(before[x]);
    }
    EXPECT_EQ(dealt, kept);
    files->setSearchPaths(savedPaths);
    files->purgeCachedEntries();
    scenova::SNVReader::releaseAllSNVFileCache();
}

} // namespace

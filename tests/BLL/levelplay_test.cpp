// The headless level player on the game's own level set: two hundred levels
// played to their end with a fixed seed (no stuck turn, no broken invariant,
// every reshuffle settling to a tap or a loss), levels of the set that run
// out of groups, the same seed playing the same game, a known board after a
// known game, eager taps on falling boards, a time level's clock, every tap
// taken from the idle hint, a board without groups reshuffled until it is
// lost, and the reports it writes.
#include <algorithm>
#include <set>
#include <sstream>
#include <string>

#include "CtlGameGuide.h"
#include "CtlGameInput.h"
#include "CtlGameLoop.h"
#include "CtlGameLose.h"
#include "ToolArgs.h"
#include "TurnTestEnv.h"
#include "ctlCandyReroll.h"

namespace {

using namespace turn_test;
using levelplay::EndState;

constexpr unsigned int kSetSeed = 1630;

// FNV-1a of a text: a short name for a whole board.
uint64_t hashOf(const std::string& text)
{
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text)
        h = (h ^ c) * 1099511628211ull;
    return h;
}

class LevelPlay : public TurnTest
{
  protected:
    levelplay::Result play(int level, unsigned int seed, std::unique_ptr<levelplay::TapStrategy> strategy,
                           bool eager = false, std::ostream* out = nullptr)
    {
        levelplay::Options options;
        options.level = level;
        options.seed = seed;
        options.eager = eager;
        options.out = out;
        player = std::make_unique<levelplay::LevelPlayer>(options, std::move(strategy));
        const levelplay::Result result = player->play();
        lastBoard = player->boardText();
        player.reset();
        return result;
    }

    std::string lastBoard;
};

// A level of the set played to its end: a tap or a loss after every reshuffle,
// no broken invariant, and the popup of the end it reached.
void expectPlayedToItsEnd(const levelplay::Result& r, int level)
{
    EXPECT_EQ(r.level, level);
    // A board without a group is reshuffled: it always leaves a tap or a loss.
    EXPECT_TRUE(r.end == EndState::OutOfMoves || r.end == EndState::OutOfTime || r.end == EndState::Won ||
                r.end == EndState::Lost || r.end == EndState::TapLimit)
        << levelplay::endStateName(r.end);
    EXPECT_TRUE(r.violations.empty()) << (r.violations.empty() ? "" : r.violations.front());
    EXPECT_GT(r.taps, 0);
    const bool timeLevel = CtlLevelData::getInstance()->isTimeLevel();
    if (!timeLevel) { EXPECT_EQ(r.movesUsed, r.taps) << "every tap of a group uses a move"; }
    EXPECT_GT(r.score, 0);
    EXPECT_GE(r.stars, 1);
    // The level layer was asked for the popup of the end it reached.
    if (r.end == EndState::Won) {
        EXPECT_TRUE(r.winPopupStars >= 1 && r.winPopupStars <= 3) << r.winPopupStars;
        // A time level keeps the seconds it had left.
        if (!timeLevel) { EXPECT_EQ(r.movesLeft, 0) << "the bonus time turns every move left into points"; }
    } else if (r.end == EndState::OutOfMoves || r.end == EndState::OutOfTime || r.end == EndState::Lost) {
        EXPECT_TRUE(r.losePopup >= 1 && r.losePopup <= 4) << r.losePopup;
    }
    EXPECT_FALSE(r.winPopupStars && r.losePopup);
}

class LevelSet : public LevelPlay, public ::testing::WithParamInterface<int>
{
};

TEST_P(LevelSet, LevelsPlayToTheirEndWithoutAStuckTurnOrABrokenInvariant)
{
    const int first = GetParam();
    for (int level = first; level < first + 25; ++level) {
        SCOPED_TRACE(level);
        expectPlayedToItsEnd(play(level, kSetSeed, levelplay::largestGroup()), level);
    }
}

TEST_F(LevelPlay, LevelsOfTheSetThatRunOutOfGroupsAreReshuffledAndPlayOn)
{
    // A lone special is a tap, so boards of the set seldom run out of groups:
    // with kSetSeed no level does. To find others, look for "reshuffles" above 0
    // in `levelplay --quiet --seed S FIRST-LAST`, then try them here: the
    // player's store of this test may play them otherwise.
    const struct
    {
        int level;
        unsigned int seed;
        int reshuffles;
    } cases[] = {{961, 2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + ", seed " + std::to_string(c.seed));
        const levelplay::Result r = play(c.level, c.seed, levelplay::largestGroup());
        expectPlayedToItsEnd(r, c.level);
        EXPECT_EQ(r.reshuffles, c.reshuffles);
    }
}

INSTANTIATE_TEST_SUITE_P(FirstHundred, LevelSet, ::testing::Values(1, 26, 51, 76));
INSTANTIATE_TEST_SUITE_P(FifthHundred, LevelSet, ::testing::Values(401, 426, 451, 476));

TEST_F(LevelPlay, TheFirstTwentyLevelsPlayThroughTheirTutorials)
{
    // Levels 1, 3, 7 and 9 teach with one step each: its button is tapped
    // before the first move, the tutorial ends, and the level plays to an end.
    const std::set<int> taught = {1, 3, 7, 9};
    for (int level = 1; level <= 20; ++level) {
        SCOPED_TRACE(level);
        clear();
        std::ostringstream out;
        levelplay::Options options;
        options.level = level;
        options.seed = kSetSeed + 1;
        options.out = &out;
        player = std::make_unique<levelplay::LevelPlayer>(options, levelplay::largestGroup());
        const levelplay::Result r = player->play();
        EXPECT_TRUE(r.end == EndState::Won || r.end == EndState::Lost || r.end == EndState::OutOfMoves ||
                    r.end == EndState::OutOfTime)
            << levelplay::endStateName(r.end);
        EXPECT_TRUE(r.violations.empty()) << (r.violations.empty() ? "" : r.violations.front());
        EXPECT_TRUE(r.end == EndState::Won ? r.winPopupStars > 0 : r.losePopup > 0);
        const int steps = taught.count(level) ? 1 : 0;
        EXPECT_EQ(r.tutorialSteps, steps);
        const std::string id = std::to_string(level);
        EXPECT_EQ(count("新手引导开始 level = " + id), steps);
        EXPECT_EQ(count("新手引导结束 level = " + id), steps);
        EXPECT_EQ(count("新手"), 6 * steps) << "the start, the step, the tap and the end";
        EXPECT_FALSE(CtlGameGuide::getInstance()->isListening());
        EXPECT_EQ(CtlGameGuide::getInstance()->getStep(), nullptr);
        const std::string report = out.str();
        if (steps) { EXPECT_LT(report.find("tutorial step 1 closed"), report.find("turn 1: ")); }
        player.reset();
    }
}

TEST_F(LevelPlay, TheSameSeedPlaysTheSameGame)
{
    const levelplay::Result a = play(12, 5, levelplay::randomGroup(9));
    const std::string boardA = lastBoard;
    const levelplay::Result b = play(12, 5, levelplay::randomGroup(9));
    EXPECT_EQ(lastBoard, boardA);
    EXPECT_EQ(b.score, a.score);
    EXPECT_EQ(b.taps, a.taps);
    play(12, 6, levelplay::randomGroup(9));
    EXPECT_NE(lastBoard, boardA) << "another seed, another game";
}

TEST_F(LevelPlay, AKnownGameEndsOnAKnownBoard)
{
    // Level 1 with seed 1 and the largest group tapped every turn. When a change
    // is meant to alter the game (a new random draw, a new rule), print
    // hashOf(lastBoard) and put the new value here.
    const levelplay::Result r = play(1, 1, levelplay::largestGroup());
    EXPECT_EQ(r.end, EndState::Won);
    EXPECT_EQ(r.taps, 3);
    // A win in 3 of 20 moves on the 56 cells of the board leaves 17 moves to the win bonus
    // (17 x 350 + 39 x (30 x 39 + 20)) and the bonus time (17 x 250): 56,610 points besides the
    // play's own. The plain win the targets follow leaves fewer moves, so more cells to the bonus:
    // this quick one stays under the second target.
    EXPECT_GE(r.score, 56610);
    EXPECT_LT(r.score, 65435);
    EXPECT_EQ(r.winPopupStars, 1);
    EXPECT_EQ(hashOf(lastBoard), 1307809181321622365ull) << lastBoard;
}

TEST_F(LevelPlay, EagerTapsOnFallingBoardsNeverGetStuck)
{
    // Level 1305, played first on the fresh store with this seed, runs out of groups: eager taps
    // meet the waiting deals and the flights. Many of the player's taps fall on moving boards and
    // are refused. (What the store holds changes the game: the case was found by playing each
    // candidate as the first level of a fresh test.)
    {
        const levelplay::Result r = play(1305, kSetSeed, levelplay::randomGroup(kSetSeed), true);
        EXPECT_TRUE(r.end == EndState::OutOfMoves || r.end == EndState::TapLimit)
            << levelplay::endStateName(r.end);
        EXPECT_GE(r.reshuffles, 1);
        EXPECT_TRUE(r.violations.empty()) << (r.violations.empty() ? "" : r.violations.front());
    }
    for (int level = 1; level <= 12; ++level) {
        SCOPED_TRACE(level);
        const levelplay::Result r = play(level, kSetSeed + level, levelplay::randomGroup(level), true);
        EXPECT_NE(r.end, EndState::Stuck);
        EXPECT_TRUE(r.violations.empty()) << (r.violations.empty() ? "" : r.violations.front());
    }
}

TEST_F(LevelPlay, ATimeLevelEndsWhenItsClockRunsOut)
{
    Grid tiles = filled("o");
    tiles[0] = "oS oS oS oS oS oS oS oS oS";
    Grid pieces = filled("?1");
    std::string text = source(tiles, pieces, topSpawns() + "rule 1\n  Nr 100\n  Ny 100\n  Nb 100\n");
    text.replace(text.find("moves 20"), 8, "time 3");
    levelplay::Options options;
    options.levelSource = text;
    // A tap only every few seconds: the clock, not the taps, ends the level.
    struct Slow : levelplay::TapStrategy
    {
        std::optional<fenmo2d::Vec2> nextTap(levelplay::LevelPlayer& p) override
        {
            p.stepFrames(90);
            const auto groups = p.tappableGroups();
            if (groups.empty()) return std::nullopt;
            return groups.front().front();
        }
    };
    player = std::make_unique<levelplay::LevelPlayer>(options, std::make_unique<Slow>());
    const levelplay::Result r = player->play();
    EXPECT_EQ(r.end, EndState::OutOfTime);
    // The clock's loss locks input while the loop's status stays playing.
    EXPECT_TRUE(r.violations.empty()) << (r.violations.empty() ? "" : r.violations.front());
    EXPECT_EQ(r.losePopup, LOSE_CONDITION_TIME_UP);
    EXPECT_GE(r.seconds, 3.f + CtlGameLose::kLosePopupDelay) << "the popup comes 1.5 s after the clock's end";
    EXPECT_EQ(r.movesLeft, 0);
    EXPECT_EQ(r.movesUsed, 3) << "seconds used";
}

TEST_F(LevelPlay, EveryTapCanComeFromTheIdleHint)
{
    // Level 1191 with seed 2 also runs out of groups (found as above) before it is won.
    std::ostringstream out;
    const levelplay::Result r = play(1191, 2, levelplay::idleHint(), false, &out);
    EXPECT_EQ(r.end, EndState::Won);
    EXPECT_TRUE(r.violations.empty()) << (r.violations.empty() ? "" : r.violations.front());
    EXPECT_GT(r.taps, 0);
    EXPECT_EQ(r.hints, r.taps) << "one hint before every tap";
    EXPECT_GE(r.reshuffles, 1);
    EXPECT_NE(out.str().find("hint 1 after 3.00 s: "), std::string::npos);
    EXPECT_NE(out.str().find("reshuffle 1\n"), std::string::npos);
}

// On a board of lone candies with four reds in a row (the largest group) and two yellows,
// the goal rule taps the yellows when a goal wants what they crush, stand on or open.
TEST_F(LevelPlay, TheGoalRuleTapsTheGroupTheGoalsNeed)
{
    struct Case
    {
        const char* name;
        std::string goal;
        std::vector<std::pair<fenmo2d::Vec2, std::string>> tiles;
        std::vector<std::pair<fenmo2d::Vec2, std::string>> pieces;
        std::set<std::pair<int, int>> yellows;
    };
    const std::set<std::pair<int, int>> side = {{6, 8}, {7, 8}};
    const Case cases[] = {
        {"their colour", "goal yellow 5", {}, {}, side},
        {"paper under them", "goal paper 2", {{cell(6, 8), "oP1"}, {cell(7, 8), "oP1"}}, {}, side},
        {"a blocker beside them", "goal coco 1", {}, {{cell(8, 8), "K1"}}, side},
        {"a collectable above them",
         "goal drop_1 1",
         {},
         {{cell(6, 3), "F1"}},
         {{6, 8}, {6, 9}}},
        // Three lone specials: only the one below the ginger reaches it.
        {"a ginger above a striped one",
         "goal ginger 1",
         {},
         {{cell(4, 4), "Gp"}, {cell(0, 8), "Vp"}, {cell(4, 8), "Vp"}, {cell(7, 8), "Vp"}},
         {{4, 8}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Grid tiles = filled("o");
        for (int x = 0; x < kLevelColumns; ++x)
            put(tiles, x, 9, "oX");
        Grid pieces = checker();
        for (int x = 0; x < 4; ++x)
            put(pieces, x, 0, "Nr");
        for (const auto& [at, token] : c.tiles)
            put(tiles, static_cast<int>(at.x), static_cast<int>(at.y), token);
        for (const auto& [x, y] : c.yellows)
            put(pieces, x, y, "Ny");
        for (const auto& [at, token] : c.pieces)
            put(pieces, static_cast<int>(at.x), static_cast<int>(at.y), token);
        levelplay::Options options;
        options.levelSource = source(tiles, pieces, c.goal + "\n");
        player = std::make_unique<levelplay::LevelPlayer>(options, levelplay::largestGroup());
        ASSERT_TRUE(player->start());
        const std::optional<fenmo2d::Vec2> largest = levelplay::largestGroup()->nextTap(*player);
        const std::optional<fenmo2d::Vec2> aimed = levelplay::goalAware()->nextTap(*player);
        ASSERT_TRUE(largest && aimed);
        EXPECT_EQ(largest->y, 0.f) << "the largest group is the row of reds";
        EXPECT_TRUE(c.yellows.count({static_cast<int>(aimed->x), static_cast<int>(aimed->y)}))
            << aimed->x << "," << aimed->y << "\n"
            << player->boardText();
        player.reset();
    }
}

TEST_F(LevelPlay, ABoardThatRunsOutOfGroupsIsReshuffledUntilNoDealHelpsThenLost)
{
    // No spawns: after the reds, three pieces that a deal can pair; after the
    // yellows, a blue alone that no deal can pair.
    Grid pieces = filled(".");
    pieces[9] = "Nr Nr Ny Nb Ny . . . .";
    levelplay::Options options;
    options.levelSource = source(filled("o"), pieces);
    options.seed = 7;
    std::ostringstream out;
    options.out = &out;
    player = std::make_unique<levelplay::LevelPlayer>(options, levelplay::idleHint());
    const levelplay::Result r = player->play();
    EXPECT_EQ(r.end, EndState::Lost);
    EXPECT_EQ(r.taps, 2);
    EXPECT_EQ(r.reshuffles, 2);
    EXPECT_EQ(r.hints, 2) << "the hint after the last deal has no group to show";
    EXPECT_TRUE(r.violations.empty()) << (r.violations.empty() ? "" : r.violations.front());
    // The first reshuffle may deal more than once; the second deals all 15 times.
    EXPECT_EQ(count("randomLayoutCandy count = 15"), 1);
    EXPECT_EQ(count("randomLayoutCandy count = 16"), 0);
    // The reshuffle's declared loss, and its popup.
    EXPECT_EQ(CtlGameLose::getInstance()->getLastCode(), 5);
    EXPECT_EQ(r.losePopup, LOSE_CONDITION_GINGER);
    EXPECT_NE(out.str().find("reshuffle 2: no deal left a tap"), std::string::npos) << out.str();
    // The deals moved the blue over the cells the pieces stood in, and nowhere else.
    int pieceCount = 0;
    for (int i = 0; i < kLevelCells; ++i)
        pieceCount += player->board()->getCandy(CtlTileMap::cellAt(i)) != nullptr;
    EXPECT_EQ(pieceCount, 1);
    int blueAt = -1;
    for (int x = 2; x <= 4; ++x)
        if (GameCandy* piece = player->board()->getCandy(cell(x, 9));
            piece && piece->getColor() == CANDY_COLOR_BLUE)
            blueAt = x;
    EXPECT_NE(blueAt, -1) << player->boardText();
}

TEST_F(LevelPlay, WhileTheLoopStillPlaysOnlyALossMayHoldInputAndOnlyWithItsOwnLock)
{
    ASSERT_TRUE(start(source(filled("o"), filled("Nr"))));
    ASSERT_TRUE(settle());
    ASSERT_EQ(CtlGameLoop::getInstance()->getLoopStatus(), LOOP_STATUS_PLAYING);
    struct Case
    {
        bool lost;
        std::vector<std::string> reasons;
        bool broken;
    };
    const std::string lose = CtlGameInput::kGameLose, loop = CtlGameInput::kGameLoop,
                      reroll = CtlGameInput::kReroll;
    const Case cases[] = {
        {false, {}, false},    {false, {lose}, true},      {false, {reroll}, true},
        {true, {lose}, false}, {true, {lose, loop}, true}, {true, {reroll}, true},
    };
    CtlGameInput* input = CtlGameInput::getInstance();
    CtlGameLose* loss = CtlGameLose::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.reasons) + (c.lost ? " lost" : ""));
        loss->resetLost();
        input->init();
        if (c.lost) loss->setGameLose(5);
        input->enableInput(true, lose);
        for (const std::string& reason : c.reasons)
            input->enableInput(false, reason);
        const std::vector<std::string> broken = player->checkInvariants();
        EXPECT_EQ(std::count(broken.begin(), broken.end(), "input locked while playing"), c.broken ? 1 : 0);
    }
    loss->resetLost();
    input->init();
}

TEST_F(LevelPlay, ATapWhileTheReshuffledPiecesFlyLeavesEveryPieceOnItsCell)
{
    // A full board refilled from the top: the pieces that fall after the tap may still be in flight.
    Grid tiles = filled("o");
    tiles[0] = "oS oS oS oS oS oS oS oS oS";
    Grid pieces = filled("?1");
    ASSERT_TRUE(
        start(source(tiles, pieces, topSpawns() + "rule 1\n  Nr 100\n  Ny 100\n  Nb 100\n  Ng 100\n")));
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        ctlCandyReroll::getInstance()->startReroll();
        run(ctlCandyReroll::kDealDelay + 0.05f);
        int flying = 0;
        for (int i = 0; i < kLevelCells; ++i)
            if (GameCandy* piece = board->getCandy(CtlTileMap::cellAt(i)))
                flying += piece->getActionByTag(ctlCandyReroll::kFlyActionTag) != nullptr;
        ASSERT_GT(flying, 0);
        const auto groups = player->tappableGroups();
        ASSERT_FALSE(groups.empty());
        // The lowest cell of the largest group: the most pieces fall.
        fenmo2d::Vec2 lowest = groups.front().front();
        for (const fenmo2d::Vec2& c : groups.front())
            if (c.y > lowest.y) lowest = c;
        player->tap(lowest);
        ASSERT_TRUE(settle());
        const std::vector<std::string> broken = player->checkInvariants();
        EXPECT_TRUE(broken.empty()) << broken.front();
    }
}

TEST_F(LevelPlay, ItReportsEveryTurnAndTheEnd)
{
    std::ostringstream out;
    const levelplay::Result r = play(3, 2, levelplay::largestGroup(), false, &out);
    const std::string text = out.str();
    EXPECT_NE(text.find("level 3 start, moves"), std::string::npos);
    EXPECT_NE(text.find("turn 1: tap ("), std::string::npos);
    EXPECT_NE(text.find("turn " + std::to_string(r.taps) + ":"), std::string::npos);
    EXPECT_NE(text.find(std::string("level 3 ") + levelplay::endStateName(r.end) + ": taps"),
              std::string::npos);
    // After a level played, one that cannot be read shows none of its counters.
    const levelplay::Result missing = play(5000, 1, levelplay::largestGroup());
    EXPECT_EQ(missing.end, EndState::NotLoaded) << "no such level";
    EXPECT_EQ(missing.level, 5000) << "the report names the level asked for";
    EXPECT_EQ(missing.score, 0);
    EXPECT_EQ(missing.movesLeft, 0);
    EXPECT_EQ(missing.stars, 0);
}

} // namespace

TEST(WinTally, CountsWinsByRangeOfAHundredLevels)
{
    levelplay::WinTally tally;
    // Ranges end on the hundreds; only a win counts, whatever the other end was.
    const struct
    {
        int level;
        EndState end;
    } results[] = {
        {1, EndState::Won},    {100, EndState::Won},        {100, EndState::OutOfMoves},
        {101, EndState::Lost}, {200, EndState::TapLimit},   {150, EndState::Won},
        {1630, EndState::Won}, {1601, EndState::OutOfTime}, {0, EndState::Won}, // not a level: left out
        {1602, EndState::NotLoaded},                                               // not played: left out
    };
    for (const auto& r : results)
        tally.add(r.level, r.end);

    const auto ranges = tally.ranges();
    ASSERT_EQ(ranges.size(), 3u) << "ranges without a level played are left out";
    const struct
    {
        int first, last, played, won;
    } expected[] = {{1, 100, 3, 2}, {101, 200, 3, 1}, {1601, 1700, 2, 1}};
    for (size_t i = 0; i < ranges.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ranges[i].first, expected[i].first);
        EXPECT_EQ(ranges[i].last, expected[i].last);
        EXPECT_EQ(ranges[i].played, expected[i].played);
        EXPECT_EQ(ranges[i].won, expected[i].won);
    }

    std::ostringstream out;
    tally.print(out);
    EXPECT_EQ(out.str(), "levels 1-100: won 2 of 3 (67 %)\n"
                         "levels 101-200: won 1 of 3 (33 %)\n"
                         "levels 1601-1700: won 1 of 2 (50 %)\n");
    std::ostringstream none;
    levelplay::WinTally().print(none);
    EXPECT_EQ(none.str(), "");
}

TEST(ToolArguments, NumbersAndRangesAreReadWholeAndWithinTheirLimits)
{
    const struct
    {
        const char* text;
        long long max;
        bool ok;
        long long value;
    } numbers[] = {
        {"0", 10, true, 0},
        {"10", 10, true, 10},
        {"11", 10, false, 0},
        {"4294967295", 0xFFFFFFFFll, true, 4294967295ll},
        {"4294967296", 0xFFFFFFFFll, false, 0},
        {"18446744073709551616", 0x7FFFFFFFll, false, 0}, // past any integer
        {"999999999999", 0x7FFFFFFFll, false, 0},
        {"", 10, false, 0},
        {"-1", 10, false, 0},
        {"+1", 10, false, 0},
        {"1x", 10, false, 0},
        {" 1", 10, false, 0},
        {nullptr, 10, false, 0},
    };
    for (const auto& c : numbers) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        long long v = -7;
        EXPECT_EQ(toolargs::parseNumber(c.text, c.max, &v), c.ok);
        EXPECT_EQ(v, c.ok ? c.value : -7) << "a refused number leaves the output alone";
    }

    const struct
    {
        const char* text;
        bool ok;
        int first, last;
    } ranges[] = {
        {"12", true, 12, 12}, {"1-100", true, 1, 100}, {"5-5", true, 5, 5}, {"8191", true, 8191, 8191},
        {"0", false, 0, 0},   {"5-3", false, 0, 0},    {"1-", false, 0, 0}, {"-1", false, 0, 0},
        {"8192", false, 0, 0}, {"1-99999999999", false, 0, 0}, {"1-2-3", false, 0, 0},
    };
    for (const auto& c : ranges) {
        SCOPED_TRACE(c.text);
        int first = 0, last = 0;
        EXPECT_EQ(toolargs::parseLevelRange(c.text, 8191, &first, &last), c.ok);
        if (c.ok) {
            EXPECT_EQ(first, c.first);
            EXPECT_EQ(last, c.last);
        }
    }
}

// The headless level player on the game's own level set: the first hundred
// levels played to their end with a fixed seed (no stuck turn, no broken
// invariant), the same seed playing the same game, a known board after a
// known game, eager taps on falling boards, a time level's clock, and the
// reports it writes.
#include <sstream>
#include <string>

#include "TurnTestEnv.h"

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

class LevelSet : public LevelPlay, public ::testing::WithParamInterface<int>
{
};

TEST_P(LevelSet, LevelsPlayToTheirEndWithoutAStuckTurnOrABrokenInvariant)
{
    const int first = GetParam();
    for (int level = first; level < first + 25; ++level) {
        SCOPED_TRACE(level);
        const levelplay::Result r = play(level, kSetSeed, levelplay::largestGroup());
        EXPECT_EQ(r.level, level);
        EXPECT_TRUE(r.end == EndState::OutOfMoves || r.end == EndState::OutOfTime || r.end == EndState::Won ||
                    r.end == EndState::Lost || r.end == EndState::NoTap)
            << levelplay::endStateName(r.end);
        EXPECT_TRUE(r.violations.empty()) << (r.violations.empty() ? "" : r.violations.front());
        EXPECT_GT(r.taps, 0);
        EXPECT_EQ(r.movesUsed, r.taps) << "every tap of a group uses a move";
        EXPECT_GT(r.score, 0);
        EXPECT_GE(r.stars, 1);
        // The level layer was asked for the popup of the end it reached.
        if (r.end == EndState::Won) {
            EXPECT_TRUE(r.winPopupStars >= 1 && r.winPopupStars <= 3) << r.winPopupStars;
            EXPECT_EQ(r.movesLeft, 0) << "the bonus time turns every move left into points";
        } else if (r.end != EndState::NoTap) {
            EXPECT_TRUE(r.losePopup >= 1 && r.losePopup <= 4) << r.losePopup;
        }
        EXPECT_FALSE(r.winPopupStars && r.losePopup);
    }
}

INSTANTIATE_TEST_SUITE_P(FirstHundred, LevelSet, ::testing::Values(1, 26, 51, 76));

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
    EXPECT_EQ(r.winPopupStars, 3);
    EXPECT_EQ(hashOf(lastBoard), 13411887714047373596ull) << lastBoard;
}

TEST_F(LevelPlay, EagerTapsOnFallingBoardsNeverGetStuck)
{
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
    EXPECT_GE(r.seconds, 3.f);
    EXPECT_EQ(r.movesLeft, 0);
    EXPECT_EQ(r.movesUsed, 3) << "seconds used";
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
    EXPECT_EQ(play(5000, 1, levelplay::largestGroup()).end, EndState::NotLoaded) << "no such level";
}

} // namespace

// The first hundred levels of the game's set played headless by a player
// that taps a special whenever there is one (else the largest group): every
// level reaches its end with no stuck turn and no broken invariant, and the
// specials' effects and their combinations run on the way.
#include "TurnTestEnv.h"

namespace {

using namespace turn_test;
using levelplay::EndState;

// The first tappable cluster holding a special, else the largest group; counts the specials tapped.
class SpecialsFirst : public levelplay::TapStrategy
{
  public:
    explicit SpecialsFirst(int* specialTaps) : _specialTaps(specialTaps) {}
    std::optional<fenmo2d::Vec2> nextTap(levelplay::LevelPlayer& player) override
    {
        const auto groups = player.tappableGroups();
        if (groups.empty()) return std::nullopt;
        for (const auto& group : groups)
            for (const fenmo2d::Vec2& at : group)
                if (GameCandy* piece = player.board()->getCandy(at); piece && piece->isSpeCandy()) {
                    ++*_specialTaps;
                    return at;
                }
        return groups.front().front();
    }

  private:
    int* _specialTaps;
};

class SpecialLevels : public TurnTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(SpecialLevels, LevelsWithSpecialsGoingOffPlayToTheirEnd)
{
    const int first = GetParam();
    int specialTaps = 0;
    for (int level = first; level < first + 25; ++level) {
        SCOPED_TRACE(level);
        levelplay::Options options;
        options.level = level;
        options.seed = 1630 + level;
        options.frame = 1.f / 20.f; // coarse frames, fewer to step; timers catch up
        player =
            std::make_unique<levelplay::LevelPlayer>(options, std::make_unique<SpecialsFirst>(&specialTaps));
        const levelplay::Result r = player->play();
        EXPECT_TRUE(r.end == EndState::OutOfMoves || r.end == EndState::OutOfTime || r.end == EndState::Won ||
                    r.end == EndState::Lost || r.end == EndState::NoTap)
            << levelplay::endStateName(r.end) << ": " << player->stateText();
        EXPECT_TRUE(r.violations.empty()) << (r.violations.empty() ? "" : r.violations.front());
        EXPECT_EQ(EfxCandyDie::getEfxCounter(), 0);
        // The counter's reset at each pass relies on it: no effect of an earlier pass still counts.
        EXPECT_FALSE(contains("crush effects still run"));
        EXPECT_FALSE(CtlGameLoop::getInstance()->getHasWaitForDead());
        player.reset();
    }
    EXPECT_GT(specialTaps, 25) << "specials were set off along the way";
}

INSTANTIATE_TEST_SUITE_P(FirstHundred, SpecialLevels, ::testing::Values(1, 26, 51, 76));

} // namespace

// Spawn rates: the adaptive balance over windows of left-move rates (one and
// two colours, with their clamps and preconditions), the colour boost by the
// share of moves left, and the draw of a spawn cell: weights times boosts,
// groups held back by their counters, the bounded redraw and collectables.
#include <map>
#include <string>
#include <vector>

#include "CtlCandyFilbert.h"
#include "CtlCandyNum.h"
#include "CtlSpawnRate.h"
#include "CtlWinCondition.h"
#include "LevelSource.h"
#include "TurnTestEnv.h"
#include "bll_fixture.h"

namespace {

using fenmo2d::Vec2;
using namespace turn_test;

std::vector<float> window(std::initializer_list<std::pair<int, float>> runs)
{
    std::vector<float> rates;
    for (const auto& [n, rate] : runs)
        rates.insert(rates.end(), n, rate);
    return rates;
}

struct BalanceCase
{
    const char* name;
    std::vector<float> rates; // oldest first
    float first;              // factor of the one-colour rate (5 means "set to 5")
    float twoFirst, twoSecond;
};

// Factors worked out from the rules by hand: A counts losses (1.0), B [0.5, 1),
// C [0.3, 0.5), D [0.2, 0.3), E [0.1, 0.2). The one-colour balance keeps running
// totals (C += B, D += C, E += D after every rate); the two-colour one plain counts.
const BalanceCase kBalanceCases[] = {
    {"three losses", window({{3, 1.f}, {7, 0.05f}}), 5.f, 5.f, 3.f},
    {"two losses, the last of them recent", window({{8, 0.05f}, {2, 1.f}}), 1.5f, 1.5f, 1.3f},
    {"two losses long ago", window({{1, 1.f}, {4, 0.05f}, {1, 1.f}, {4, 0.05f}}), 1.1f, 1.1f, 1.1f},
    {"ten easy wins", window({{10, 0.6f}}), 0.5f, 0.5f, 0.7f},
    {"nine easy wins", window({{9, 0.6f}, {1, 0.05f}}), 0.75f, 0.75f, 0.8f},
    {"six easy wins", window({{6, 0.6f}, {4, 0.05f}}), 0.75f, 0.75f, 0.8f},
    {"four easy wins", window({{4, 0.6f}, {6, 0.05f}}), 0.85f, 0.85f, 0.9f},
    // One easy win makes C run up to 10 in the one-colour totals; the plain counts see one B.
    {"one easy win among close calls", window({{1, 0.6f}, {9, 0.05f}}), 0.75f, 1.1f, 1.1f},
    {"four fair wins", window({{4, 0.35f}, {6, 0.05f}}), 0.95f, 0.95f, 0.95f},
    {"six tight wins", window({{6, 0.25f}, {4, 0.05f}}), 0.9f, 0.9f, 0.95f},
    {"ten narrow wins", window({{10, 0.15f}}), 0.9f, 0.9f, 0.95f},
    {"ten very narrow wins", window({{10, 0.05f}}), 1.1f, 1.1f, 1.1f},
};

TEST(SpawnBalance, NewRatesFromTheLastTenResults)
{
    for (const BalanceCase& c : kBalanceCases) {
        SCOPED_TRACE(c.name);
        const float stored = 1.f, storedSecond = 1.f;
        EXPECT_FLOAT_EQ(CtlSpawnRate::balanceRate(c.rates.data(), 10, stored), c.first);
        float first = 0.f, second = 0.f;
        CtlSpawnRate::balanceTwoRates(c.rates.data(), 10, stored, storedSecond, &first, &second);
        EXPECT_FLOAT_EQ(first, c.twoFirst);
        EXPECT_FLOAT_EQ(second, c.twoSecond);
    }
}

class SpawnBalanceStored : public BllFixture
{
  protected:
    void SetUp() override
    {
        BllFixture::SetUp();
        savedEnable = game::_dropRateBalanceEnable;
        savedLevel = game::_lvId;
        game::_dropRateBalanceEnable = true;
        game::_lvId = 40;
    }
    void TearDown() override
    {
        game::_dropRateBalanceEnable = savedEnable;
        game::_lvId = savedLevel;
        BllFixture::TearDown();
    }
    void store(const std::vector<float>& rates, float first, float second)
    {
        PlayerData* player = PlayerData::getInstance();
        for (float r : rates)
            player->addOneLeftMoveRate(r);
        player->updateBalanceDropRate(first);
        player->updateBalanceDropRateSecond(second);
    }
    bool savedEnable = false;
    int savedLevel = 0;
};

TEST_F(SpawnBalanceStored, StoredRatesAreClampedAndALostReplayDoubles)
{
    struct Case
    {
        const char* name;
        std::vector<float> rates;
        float first, second;
        bool lostHere;
        float newFirst, newFirstTwo, newSecond;
    };
    const Case cases[] = {
        {"raised past 5", window({{8, 0.05f}, {2, 1.f}}), 4.f, 2.5f, false, 5.f, 5.f, 3.f},
        {"lowered under the floors", window({{10, 0.6f}}), 0.3f, 0.7f, false, 0.2f, 0.2f, 0.6f},
        {"the level lost last time", window({{10, 0.05f}}), 1.5f, 1.f, true, 3.f, 3.f, 1.5f},
        {"lost last time, capped", window({{10, 0.05f}}), 3.f, 2.5f, true, 5.f, 5.f, 3.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshInstall();
        store(c.rates, c.first, c.second);
        PlayerData::getInstance()->setBalanceLastLv(c.lostHere ? game::_lvId : game::_lvId + 1, 1);
        CtlSpawnRate::getInstance()->dropRateBalance();
        EXPECT_FLOAT_EQ(PlayerData::getInstance()->getBalanceDropRate(), c.newFirst);
        PlayerData::getInstance()->updateBalanceDropRate(c.first);
        CtlSpawnRate::getInstance()->dropRateBalanceTwoColor();
        EXPECT_FLOAT_EQ(PlayerData::getInstance()->getBalanceDropRate(), c.newFirstTwo);
        EXPECT_FLOAT_EQ(PlayerData::getInstance()->getBalanceDropRateSecond(), c.newSecond);
    }
}

TEST_F(SpawnBalanceStored, NothingChangesWithoutTenResultsOrWithTheBalanceOff)
{
    for (bool enabled : {true, false}) {
        freshInstall();
        game::_dropRateBalanceEnable = enabled;
        store(enabled ? window({{9, 1.f}}) : window({{10, 1.f}}), 2.f, 2.f);
        CtlSpawnRate::getInstance()->dropRateBalance();
        CtlSpawnRate::getInstance()->dropRateBalanceTwoColor();
        EXPECT_FLOAT_EQ(PlayerData::getInstance()->getBalanceDropRate(), 2.f);
        EXPECT_FLOAT_EQ(PlayerData::getInstance()->getBalanceDropRateSecond(), 2.f);
    }
}

// The colour boost before a refill, on a level of ten moves whose spawn rules use
// `colours` colours, with red 5 and blue 9 still to collect.
class SpawnBoost : public BllFixture
{
  protected:
    void SetUp() override
    {
        BllFixture::SetUp();
        savedEnable = game::_dropRateBalanceEnable;
        savedType = game::_levelType;
        game::_dropRateBalanceEnable = false;
        LevelLinks::resetFakes();
    }
    void TearDown() override
    {
        game::_dropRateBalanceEnable = savedEnable;
        game::_levelType = savedType;
        LevelLinks::resetFakes();
        CtlLevelData::getInstance()->freeMemory();
        BllFixture::TearDown();
    }

    void load(const std::string& newdrop, int colours)
    {
        std::string text =
            "level 30\nmoves 10\nstars 1000 2000 3000\n" + newdrop + "goal red 5\ngoal blue 9\ntiles\n";
        for (int y = 0; y < 10; ++y)
            text += y == 0 ? "  oS o o o o o o o o\n" : "  o o o o o o o o o\n";
        text += "pieces\n";
        for (int y = 0; y < 10; ++y)
            text += "  . . . . . . . . .\n";
        text += "spawn 0,0 rule 1 weight 100\nrule 1\n";
        const char* letters = "rybgpo";
        for (int i = 0; i < colours; ++i)
            text += std::string("  N") + letters[i] + " 100\n";
        s_level_data level;
        std::string error;
        ASSERT_TRUE(levelc::parseLevel(text, level, error)) << error;
        CtlLevelData::getInstance()->setLevel(level);
        CtlSpawnRate::getInstance()->init();
        CtlMoveLimit::getInstance()->init();
        CtlWinCondition::getInstance()->init();
    }
    // The goals' remaining counts, as the level's goals left them.
    static void goalsLeft(const std::vector<int>& left)
    {
        s_level_data level = CtlLevelData::getInstance()->getLevel();
        for (size_t i = 0; i < level.winConditions.size() && i < left.size(); ++i)
            level.winConditions[i].count = left[i];
        CtlLevelData::getInstance()->setLevel(level);
        CtlWinCondition::getInstance()->init();
    }

    // Colour counts on the board, red first.
    void counts(std::vector<int> perColour)
    {
        for (size_t i = 0; i < perColour.size(); ++i)
            for (int n = 0; n < perColour[i]; ++n)
                CtlSpawnRate::getInstance()->incNorColor(static_cast<CANDY_COLOR>(i + 1));
    }

    void movesLeft(int left)
    {
        while (CtlMoveLimit::getInstance()->getMoveLimit() > left)
            CtlMoveLimit::getInstance()->reduceMoveNum();
    }

    // The colours (1 to 6) whose scale is not 1 after the update, with their scales.
    std::vector<std::pair<int, float>> boosted()
    {
        CtlSpawnRate* spawn = CtlSpawnRate::getInstance();
        spawn->newDropLogic();
        std::vector<std::pair<int, float>> out;
        for (int c = 0; c < CtlSpawnRate::kColourSlots; ++c)
            if (spawn->getColorScale(static_cast<CANDY_COLOR>(c)) != 1.f)
                out.emplace_back(c, spawn->getColorScale(static_cast<CANDY_COLOR>(c)));
        return out;
    }

    bool savedEnable = false;
    int savedType = 0;
};

TEST_F(SpawnBoost, TheBandOfMovesLeftChoosesWhatIsBoosted)
{
    using Boost = std::vector<std::pair<int, float>>;
    const Boost none;
    const Boost mostFrequent{{2, 4.f}}; // red 2, yellow 2, blue 1, green 1: the tie goes to yellow
    const Boost goal{{3, 4.f}};         // blue has the most left to collect
    struct Case
    {
        const char* newdrop;
        int colours;
        int left;
        Boost expected;
    };
    const Case cases[] = {
        {"newdrop early\n", 4, 10, mostFrequent},
        {"newdrop early\n", 4, 7, mostFrequent},
        {"newdrop early\n", 4, 6, goal},
        {"newdrop early\n", 4, 5, goal},
        {"newdrop early\n", 4, 4, none},
        {"newdrop early\n", 4, 2, none},
        {"newdrop middle\n", 4, 10, none},
        {"newdrop middle\n", 4, 4, goal},
        {"newdrop middle\n", 4, 3, goal},
        {"newdrop middle\n", 4, 2, none},
        {"newdrop late\n", 4, 2, goal},
        {"newdrop late\n", 4, 0, goal},
        {"newdrop late\n", 4, 3, none},
        {"", 4, 10, none},
        {"", 5, 10, mostFrequent},
        {"", 5, 2, goal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.newdrop) + std::to_string(c.colours) + " colours, " +
                     std::to_string(c.left) + " left");
        load(c.newdrop, c.colours);
        counts({2, 2, 1, 1});
        movesLeft(c.left);
        EXPECT_EQ(boosted(), c.expected);
    }
}

TEST_F(SpawnBoost, TheMostFrequentColourByShareTiesAndLevelSet)
{
    struct Case
    {
        const char* name;
        int levelType;
        std::vector<int> counts;
        std::vector<std::pair<int, float>> expected;
    };
    const Case cases[] = {
        {"more than 40 % is left alone", 1, {5, 1, 1}, {}},
        {"exactly 40 %", 1, {2, 1, 1, 1}, {{1, 4.f}}},
        {"a tie goes to the higher colour", 1, {1, 1, 1, 1, 1}, {{5, 4.f}}},
        {"nothing on the board", 1, {}, {}},
        {"two colours on level set 2", 2, {2, 2, 1, 1}, {{1, 2.5f}, {2, 2.f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::_levelType = c.levelType;
        load("newdrop early\n", 4);
        counts(c.counts);
        EXPECT_EQ(boosted(), c.expected);
    }
}

TEST_F(SpawnBoost, DoneColourGoalsFallBackToTheMostFrequentColour)
{
    load("newdrop late\n", 4);
    counts({2, 2, 1, 1});
    movesLeft(1);
    goalsLeft({0, 0});
    EXPECT_EQ(boosted(), (std::vector<std::pair<int, float>>{{2, 4.f}}));
    goalsLeft({3, 2});
    EXPECT_EQ(boosted(), (std::vector<std::pair<int, float>>{{1, 4.f}})) << "red now has more left than blue";
}

// Draws of one spawn cell at the bottom right, on a board of five candies of five colours.
class SpawnDraw : public TurnTest
{
  protected:
    bool startRules(const std::string& rules, const std::string& more = "")
    {
        Grid tiles = filled(".");
        tiles[9] = "o o o o o . . . oS";
        Grid pieces = filled(".");
        pieces[9] = "Nr Ny Nb Ng Np . . . .";
        return start(source(tiles, pieces, "spawn 9,8 rule 1 weight 100\n" + rules + more));
    }

    // Draws n pieces into (8,9), each taken off again; how many of each kind-and-colour token.
    std::map<std::string, int> draw(int n)
    {
        std::map<std::string, int> seen;
        CtlSpawnRate* spawn = CtlSpawnRate::getInstance();
        for (int i = 0; i < n; ++i) {
            GameCandy* made = at(8, 9);
            if (made) {
                board->setCandy(cell(8, 9), nullptr);
                if (dynamic_cast<GameCandyNormal*>(made)) spawn->decNorColor(made->getColor());
                made->removeFromParent();
            }
            spawn->newDropLogic();
            made = spawn->spawnDropCandy(cell(8, 9));
            if (!made) {
                ++seen["none"];
                continue;
            }
            ++seen[std::to_string(made->getType()) + ":" + std::to_string(made->getColor()) + ":" +
                   std::to_string(made->getData())];
        }
        return seen;
    }
};

TEST_F(SpawnDraw, WeightsAreScaledByTheColourBoost)
{
    // Five colours once each on the board: early in the level the tie goes to purple, boosted 4 times.
    ASSERT_TRUE(startRules("rule 1\n  Np 100\n  Nr 100\n", "newdrop early\n"));
    auto seen = draw(2000);
    EXPECT_NEAR(seen["1:5:1"] / 2000.0, 400.0 / 500.0, 0.03);
    EXPECT_EQ(seen["1:5:1"] + seen["1:1:1"], 2000);
}

TEST_F(SpawnDraw, GroupsAtTheirCountersLimitAreDrawnAgain)
{
    // The doughnut counter is on with no doughnut goal: its family may not fall in.
    ASSERT_TRUE(startRules("spawn 9,8 rule 2 weight 300\nrule 1\n  Ny 100\nrule 2\n  Nr 100\n  D 1\n",
                           "setting doughnut min 1 max 2 interval 0\n"));
    ASSERT_TRUE(CtlCandyNumDoughnut::getInstance()->isMaxCandyNum());
    auto seen = draw(200);
    EXPECT_EQ(seen["1:2:1"], 200) << "only the yellow group, however heavy the other";
}

TEST_F(SpawnDraw, ACellWhoseGroupsAreAllBlockedGetsAPlainCandy)
{
    ASSERT_TRUE(startRules("rule 1\n  D 100\n  Ng 1\n", "setting doughnut min 1 max 2 interval 0\n"));
    clear();
    auto seen = draw(50);
    EXPECT_EQ(seen["1:4:1"], 50) << "green, the only colour of the cell's rules";
    EXPECT_EQ(count("is at a limit; a plain candy"), 50);
}

TEST_F(SpawnDraw, ACollectableComesFirstWhenItsSpawnerAsks)
{
    // Below its minimum the spawner asks at every spawn while kinds are pending;
    // the level's first drop already brought one of the five into the spawn cell.
    ASSERT_TRUE(startRules("rule 1\n  Nr 100\n  F1 1\n",
                           "goal drop_3 5\nsetting collectable min 9 max 9 interval 0\n"));
    ASSERT_NE(at(8, 9), nullptr);
    EXPECT_EQ(at(8, 9)->getType(), CANDY_TYPE_FILBERT);
    auto seen = draw(5);
    EXPECT_EQ(seen["11:0:3"], 4) << "a collectable of the asked kind";
    EXPECT_EQ(seen["1:1:1"], 1) << "the last draw, with nothing pending";
    // Nothing is pending now: the group that holds a collectable is at its limit.
    ASSERT_TRUE(CtlCandyFilbert::getInstance()->isMaxFilbertNum());
    seen = draw(100);
    EXPECT_EQ(seen["1:1:1"], 100);
}

TEST_F(SpawnDraw, ACollectableComesOnlyAtACellWhoseRulesHoldOne)
{
    // The spawner asks at every spawn, but this cell's only rule brings red candies.
    ASSERT_TRUE(startRules("rule 1\n  Nr 100\n", "goal drop_3 5\nsetting collectable min 9 max 9 interval 0\n"));
    ASSERT_NE(at(8, 9), nullptr);
    EXPECT_EQ(at(8, 9)->getType(), CANDY_TYPE_NORMAL);
    ASSERT_NE(CtlCandyFilbert::getInstance()->checkNeedCreateFilbert(), -1) << "a collectable is asked for";
    auto seen = draw(20);
    EXPECT_EQ(seen["1:1:1"], 20);
    EXPECT_EQ(CtlCandyFilbert::getInstance()->getPending().size(), 5u) << "none was made";
}

} // namespace

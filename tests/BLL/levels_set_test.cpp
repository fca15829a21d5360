/*
 * Checks the packaged level sets from two sides: what the decoded levels hold, and what the
 * generator yields when asked again. Decoded levels come from a set that is loaded on first use
 * and then shared by the tests, and small predicates over tiles, pieces, rules and goals turn each
 * level into yes or no answers. Other tests call the generator directly with a plan, and sometimes
 * an explicit tune, and compare its notes and limits with the plan's constants. The last group
 * runs the generator and compiler programs and reads back the files they write. Level ids count
 * from 1 throughout.
 */
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "LevelCheck.h"
#include "LevelGenerator.h"
#include "LevelPlan.h"
#include "LevelSource.h"
#include "LevelTuning.h"
#include "levels_fixture.h"

namespace {

using namespace levels_test;
using levelgen::Feature;

// Levels per set, and also the last valid id. It matches the 1630 in the asset file names, and the
// range loops below rely on both.
constexpr int kSetSize = 1630;

// One of the game's level sets, read once from the package the build assembled.
struct LevelSet
{
    // Decodes each level through the one CtlLevelData instance, which holds a single level at a
    // time. Each result is therefore copied into the vector before the next pass frees and refills
    // that instance.
    explicit LevelSet(const std::string& suffix)
    {
        const std::string assets = std::string(PLUMORA_PACKAGE_DIR) + "/assets/";
        data = readBytes(assets + "levels_1630" + suffix + ".png");
        index = readBytes(assets + "levelsIndex_1630" + suffix + ".png");
        fenmo2d::test::LogCapture quiet;
        // An index entry takes three bytes, so the loop runs while a whole entry is left: 4890
        // bytes give ids 1 to 1630, and a trailing partial entry is ignored.
        for (int id = 1; id * 3 <= static_cast<int>(index.size()); ++id) {
            CtlLevelData* h = CtlLevelData::getInstance();
            h->freeMemory();
            // The decode must come first, since setLevelData is handed the global g_level_cfg. The
            // && skips it when level_decode reports anything but 0.
            const bool ok = level_decode(static_cast<unsigned short>(id), data.data(), data.size(),
                                         index.data(), index.size()) == 0 &&
                            h->setLevelData(&g_level_cfg);
            // A level that fails still takes a slot, as a default-built value, so that every later
            // level stays at position id - 1.
            levels.push_back(ok ? h->getLevel() : s_level_data{});
        }
        CtlLevelData::getInstance()->freeMemory();
    }
    // Takes the one-based id, so id 1 is element 0. There is no range check here: callers must
    // stay within 1 to levels.size(), which is why the soundness test asserts the size before it
    // indexes.
    const s_level_data& operator[](int id) const { return levels[static_cast<size_t>(id - 1)]; }

    Bytes data;
    Bytes index;
    std::vector<s_level_data> levels;
};

// Loaded at the first call and kept until the program ends, so the decoding cost is paid once for
// all tests in the process and the returned reference stays valid.
const LevelSet& mainSet()
{
    static const LevelSet set("");
    return set;
}

const LevelSet& new150Set()
{
    static const LevelSet set("_new150");
    return set;
}

// Looks in both places a piece can come from: the fixed pieces on the board and the items of the
// drop rules. The match sees type, colour and data from either source in the same form.
bool anyPiece(const s_level_data& l, const std::function<bool(int type, int colour, int data)>& match)
{
    // Words 0 and 1 are passed over, and so is a word with one of its top four bits set:
    // 0x10000005 >> 28 is 1, so it never reaches the match.
    for (unsigned int w : l.tileCandy)
        if (w > 1 && !(w >> 28) && match(levelc::pieceType(w), levelc::pieceColour(w), levelc::pieceData(w)))
            return true;
    for (const auto& [name, items] : l.rules)
        for (const s_drop_candy_mes& m : items)
            if (match(m.type, m.color, m.data)) return true;
    return false;
}

// True when a tile has at least one of the given bits; a mask of several bits does not ask for all
// of them on the same tile.
bool anyTile(const s_level_data& l, int bits)
{
    for (int w : l.tileMap)
        if (w & bits) return true;
    return false;
}

// True when at least one goal is of one of the listed kinds. A caller that needs two kinds
// together has to call it twice.
bool anyGoal(const s_level_data& l, std::initializer_list<int> kinds)
{
    for (const s_win_condition& g : l.winConditions)
        for (int k : kinds)
            if (g.kind == k) return true;
    return false;
}

// Collects colours from the drop rules alone, for pieces of type 1; colours that occur only among
// the fixed pieces are not counted. The set folds together a colour named by several rules.
std::set<int> coloursOf(const s_level_data& l)
{
    std::set<int> colours;
    for (const auto& [name, items] : l.rules)
        for (const s_drop_candy_mes& m : items)
            if (m.type == 1) colours.insert(m.color);
    return colours;
}

TEST(GameLevels, EveryLevelOfBothSetsIsSound)
{
    for (const LevelSet* set : {&mainSet(), &new150Set()}) {
        // These are assertions, not expectations, because the loop below indexes by id and would
        // run past the vector if the set were short.
        ASSERT_EQ(set->index.size(), 3u * kSetSize);
        ASSERT_EQ(set->levels.size(), static_cast<size_t>(kSetSize));
        for (int id = 1; id <= kSetSize; ++id) {
            SCOPED_TRACE(id);
            const s_level_data& l = (*set)[id];
            // Ties the slot to the level's own number, so a failed decode or a shifted entry stops
            // the test here instead of being judged as another level.
            ASSERT_EQ(l.lvId, id);
            const std::vector<std::string> problems = levelc::checkLevel(l);
            // The message is evaluated only when the check fails, so front() is never called on an
            // empty list.
            EXPECT_TRUE(problems.empty()) << problems.front();
            // The same field holds seconds in a time level and moves in the others, so the range
            // has to be picked by the level's type.
            if (l.timeLevel) {
                EXPECT_GE(l.moveLimit, levelgen::kMinSeconds);
                EXPECT_LE(l.moveLimit, levelgen::kMaxSeconds);
            } else {
                EXPECT_GE(l.moveLimit, levelgen::kMinMoves);
                EXPECT_LE(l.moveLimit, levelgen::kMaxMoves);
            }
            EXPECT_GE(l.winConditions.size(), 1u);
            EXPECT_LE(l.winConditions.size(), 4u);
            // 65535 is the largest value that fits in 16 unsigned bits.
            EXPECT_LE(l.scoreTargets[2], 65535.0f);
        }
    }
}

// The limit each level's estimate plans is the limit it gets: the plan makes a level smaller
// rather than leaving the cap to cut its moves (or its seconds).
TEST(GameLevels, ThePlannedLimitFitsUnderTheCap)
{
    for (const levelgen::SetPlan* plan : {&levelgen::kMainSet, &levelgen::kNew150Set}) {
        int clamped = 0;
        std::string first;
        for (int id = 1; id <= kSetSize; ++id) {
            levelgen::LevelNotes notes;
            const s_level_data l = levelgen::generateLevel(id, *plan, &notes);
            const int cap = l.timeLevel ? levelgen::kMaxSeconds : levelgen::kMaxMoves;
            EXPECT_GT(notes.plannedLimit, 0) << id;
            // Over-long plans are counted, not reported one by one. The post-increment makes the
            // test true for the first one only, so the final message names that level with its
            // features.
            if (notes.plannedLimit > cap) {
                if (!clamped++)
                    first = std::to_string(id) + " plans " + std::to_string(notes.plannedLimit) + " (" +
                            notes.features + ")";
            } else if (const levelgen::LevelTune tune = levelgen::tuningOf(id, *plan); tune.limit > 0) {
                // A non-zero limit in the tuning takes the place of the planned one, so the level
                // is compared with the tuning here and not with its plan.
                EXPECT_EQ(l.moveLimit, tune.limit) << id << ": a calibrated level gets its calibrated limit";
            } else if (notes.plannedLimit > (l.timeLevel ? levelgen::kMinSeconds : 20)) {
                // Reached only by plans above the lower bound, which is 20 for moves. A plan at or
                // under that bound is not held to an exact limit.
                EXPECT_EQ(l.moveLimit, notes.plannedLimit) << id;
            }
        }
        EXPECT_EQ(clamped, 0) << "first: level " << first;
    }
}

// The calibration table: one entry per level at most, in order, each limit inside the range
// its level allows (a limit outside would be clamped, and the level would not play as measured).
TEST(GameLevels, TheCalibrationTableIsInOrderAndInRange)
{
    int before = 0;
    for (const levelgen::LevelTune& t : levelgen::kLevelTuning) {
        SCOPED_TRACE(t.level);
        // Strictly greater, so a repeated level fails as well as one out of order. Starting from 0
        // also rules out level 0.
        EXPECT_GT(t.level, before);
        EXPECT_LE(t.level, kSetSize);
        before = t.level;
        EXPECT_GE(t.goalPercent, 10);
        EXPECT_LE(t.goalPercent, 1000);
        // A limit of 0 means the entry sets no limit of its own, so there is no range to hold it
        // to.
        if (t.limit == 0) continue;
        levelgen::LevelNotes notes;
        // The level itself is thrown away; the call is made for the lowest and highest limit that
        // the generator writes into the notes.
        levelgen::generateLevel(t.level, levelgen::kMainSet, &notes);
        EXPECT_GE(t.limit, notes.lowLimit);
        EXPECT_LE(t.limit, notes.highLimit);
    }
    // The redesigned levels of the type-4 set were not measured: they keep their plan.
    EXPECT_EQ(levelgen::tuningOf(1, levelgen::kNew150Set).limit, 0);
    EXPECT_EQ(levelgen::tuningOf(1, levelgen::kNew150Set).goalPercent, 100);
}

// A level's calibration changes its limit (inside the allowed range) and its goal counts, and
// nothing of its board, pieces or spawning: fewer of every goal, more only of the goals the
// level keeps bringing (its colours, not its locks or its paper); what those cannot grow by,
// a goal on another candy colour carries, so that the estimate grows as asked.
TEST(GameLevels, TheCalibrationSetsTheLimitAndScalesTheGoals)
{
    const levelgen::SetPlan& plan = levelgen::kMainSet;
    // Passes an explicit neutral tune, no limit and 100 percent, so the baseline does not depend
    // on what the calibration table says about that level.
    auto plainLevel = [&](int id, levelgen::LevelNotes* notes = nullptr) {
        const levelgen::LevelTune plain{id, 0, 100};
        return levelgen::generateLevel(id, plan, notes, 0, &plain);
    };
    // Returns the first id in the range whose untuned level has no time limit and fits, or 0 when
    // there is none. The tests pick their levels this way, so a changed plan moves the choice
    // instead of breaking fixed ids.
    auto find = [&](int from, int to, const std::function<bool(const s_level_data&)>& fits) {
        for (int id = from; id <= to; ++id)
            if (const s_level_data l = plainLevel(id); !l.timeLevel && fits(l)) return id;
        return 0;
    };
    const int locks = find(51, 120, [](const s_level_data& l) {
        return l.winConditions.size() == 2 && anyGoal(l, {0, 1, 2, 3, 4, 5}) &&
               anyGoal(l, {levelc::kGoalLock});
    });
    const int paper = find(21, 35, [](const s_level_data& l) {
        return l.winConditions.size() == 1 && anyGoal(l, {levelc::kGoalPaper});
    });
    // Id 0 must not get past this point, since it would be passed to the generator as a level.
    ASSERT_NE(locks, 0) << "a level with a colour goal and a lock goal";
    ASSERT_NE(paper, 0) << "a level with a paper goal alone";
    struct Case
    {
        int id;
        int limit; // above the range or under it: the end of the range
        int goalPercent;
        double colourFactor;
        double otherFactor;
        bool addsColour; // a goal on another colour carries the growth
    };
    const int over = 255;
    // Read {locks, 60, 200, 2.0, 1.0, true} as follows: with goals at 200 percent the colour goal
    // doubles, the lock goal keeps its count, and one further colour goal appears. At 50 or 10
    // percent both goals shrink alike and nothing is added.
    const Case cases[] = {
        {locks, 0, 100, 1.0, 1.0, false},    {locks, 33, 100, 1.0, 1.0, false},
        {locks, over, 100, 1.0, 1.0, false}, {locks, 1, 100, 1.0, 1.0, false},
        {locks, 0, 50, 0.5, 0.5, false},     {locks, 0, 10, 0.1, 0.1, false},
        {locks, 60, 200, 2.0, 1.0, true},    {paper, 0, 200, 1.0, 1.0, true},
        {paper, 20, 50, 1.0, 0.5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + ": limit " + std::to_string(c.limit) + ", goals " +
                     std::to_string(c.goalPercent) + " %");
        // The notes of the untuned level give the limits to clamp against and the estimate that
        // the tuned one is measured from.
        levelgen::LevelNotes baseNotes;
        const s_level_data base = plainLevel(c.id, &baseNotes);
        const levelgen::LevelTune tune{c.id, c.limit, c.goalPercent};
        levelgen::LevelNotes notes;
        const s_level_data tuned = levelgen::generateLevel(c.id, plan, &notes, 0, &tune);
        // A case limit of 0 keeps the untuned limit. Any other is pulled into the level's own
        // range, so the cases with 1 and 255 try its two ends.
        EXPECT_EQ(tuned.moveLimit, c.limit == 0
                                       ? base.moveLimit
                                       : std::clamp(c.limit, baseNotes.lowLimit, baseNotes.highLimit));
        // Asserted first because the loop indexes the tuned goals by the positions of the base
        // ones. A goal added by the tuning is expected after them, at the back.
        ASSERT_EQ(tuned.winConditions.size(), base.winConditions.size() + (c.addsColour ? 1 : 0));
        for (size_t g = 0; g < base.winConditions.size(); ++g) {
            const int count = base.winConditions[g].count;
            // Kinds 0 to 5 are the candy colours; the rest use the other factor.
            const double f = base.winConditions[g].kind <= 5 ? c.colourFactor : c.otherFactor;
            EXPECT_EQ(tuned.winConditions[g].kind, base.winConditions[g].kind);
            // Rounds half away from zero, then keeps the count within 1 to 255. A count of 25 at
            // 0.5 gives 12.5 and so 13; a count of 4 at 0.1 gives 0.4, rounds to 0 and is lifted
            // to 1, so no goal vanishes.
            EXPECT_EQ(tuned.winConditions[g].count,
                      std::clamp(static_cast<int>(std::lround(count * f)), 1, 255))
                << g;
        }
        if (c.addsColour) {
            const s_win_condition& added = tuned.winConditions.back();
            EXPECT_LE(added.kind, 5);
            EXPECT_FALSE(anyGoal(base, {added.kind})) << "a colour of its own";
            EXPECT_GE(added.count, 6);
            // The estimate may miss its target by a tenth, as goal counts are whole numbers. A
            // base estimate of 20 moves at 200 percent aims at 40 and passes from 36 to 44.
            EXPECT_NEAR(notes.expectedMoves, baseNotes.expectedMoves * c.goalPercent / 100.0,
                        0.1 * baseNotes.expectedMoves * c.goalPercent / 100.0);
        }
        // Copies over the three fields that may differ and compares the whole level, so a change
        // in any other compared field shows up without being listed here.
        s_level_data same = base;
        same.moveLimit = tuned.moveLimit;
        same.winConditions = tuned.winConditions;
        same.scoreTargets = tuned.scoreTargets;
        EXPECT_TRUE(same == tuned) << "only the limit, the goals and the star scores differ";
    }
}

// The share each level is calibrated toward meets the bands of the target it serves.
TEST(GameLevels, TheTargetSharesMeetTheTargetsBands)
{
    using levelgen::kTarget;
    using levelgen::targetShare;
    for (int id = 1; id <= kTarget.firstLevels; ++id)
        EXPECT_GE(targetShare(id), kTarget.firstLevelsWon) << id;
    auto mean = [](int from, int to) {
        double sum = 0;
        for (int id = from; id <= to; ++id)
            sum += targetShare(id);
        return sum / (to - from + 1);
    };
    // Compares each full hundred with the one after it. The last step, h = 16, sets levels 1501 to
    // 1600 against 1601 to 1630, where std::min stops the range at the end of the set.
    for (int h = 1; h * 100 < kSetSize; ++h)
        EXPECT_LE(
            std::abs(mean(h * 100 - 99, h * 100) - mean(h * 100 + 1, std::min(h * 100 + 100, kSetSize))),
            kTarget.hundredStep)
            << h;
    // The integer division gives 1600, so this mean covers the 30 levels from 1601 to 1630.
    const double last = mean(kSetSize / 100 * 100 + 1, kSetSize);
    EXPECT_GE(last, kTarget.lastHundredWonLow);
    EXPECT_LE(last, kTarget.lastHundredWonHigh);
    for (int id = 1; id <= kSetSize; ++id) {
        SCOPED_TRACE(id);
        EXPECT_GE(targetShare(id), kTarget.levelWonLow);
        EXPECT_LE(targetShare(id), 1.0);
        // A tenth level has to lie below both neighbours by the step. Level 1630 is a tenth level
        // too but has no successor in the set, hence the inner check.
        if (id > kTarget.firstLevels && id % 10 == 0) {
            EXPECT_LE(targetShare(id), targetShare(id - 1) - kTarget.tenthStepLow);
            if (id < kSetSize) {
                EXPECT_LE(targetShare(id), targetShare(id + 1) - kTarget.tenthStepLow);
            }
        }
        // Apart from the tenth levels and the ones after them, no level is easier than the one before.
        const bool steady = id > kTarget.firstLevels + 1 && id % 10 > 1;
        // Written as an implication: levels that are not steady pass at once. The small allowance
        // keeps rounding in equal shares from counting as a rise.
        EXPECT_TRUE(!steady || targetShare(id) <= targetShare(id - 1) + 1e-9);
    }
}

TEST(GameLevels, TheFirstLevelIsGentle)
{
    for (const LevelSet* set : {&mainSet(), &new150Set()}) {
        const s_level_data& l = (*set)[1];
        EXPECT_FALSE(l.timeLevel);
        EXPECT_FALSE(l.dropLevel);
        EXPECT_GE(l.moveLimit, 20);
        ASSERT_EQ(l.winConditions.size(), 1u);
        EXPECT_LE(l.winConditions[0].kind, 5); // a candy colour
        EXPECT_LE(l.winConditions[0].count, 15);
        EXPECT_LE(coloursOf(l).size(), 3u);
        EXPECT_TRUE(l.portals.empty());
        int cells = 0;
        for (int i = 0; i < kLevelCells; ++i) {
            const int tile = l.tileMap[static_cast<size_t>(i)];
            // Clears the two permitted bits and expects nothing to remain, so any other tile
            // attribute on the first level fails.
            EXPECT_EQ(tile & ~(TILE_ATTR_EXIST | TILE_ATTR_BORN), 0) << i;
            const unsigned int piece = l.tileCandy[static_cast<size_t>(i)];
            if (piece) {
                EXPECT_EQ(levelc::pieceType(piece), 1) << i;
            }
            cells += tile != 0;
        }
        // The smallest board of the first ten levels.
        for (int id = 2; id <= 10; ++id) {
            int other = 0;
            for (int tile : (*set)[id].tileMap)
                other += tile != 0;
            EXPECT_LE(cells, other) << id;
        }
    }
}

// The size of the same-coloured group of fixed candies around a cell.
int groupAt(const s_level_data& l, int start)
{
    const int colour = levelc::pieceColour(l.tileCandy[static_cast<size_t>(start)]);
    std::set<int> seen = {start};
    std::vector<int> todo = {start};
    while (!todo.empty()) {
        const int cell = todo.back();
        todo.pop_back();
        // Cells run row by row, nine to a row. Cell 49 is row 5, column 4, and its neighbours are
        // 40, 58, 48 and 50.
        const int row = cell / 9;
        const int col = cell % 9;
        const int next[4][2] = {{row - 1, col}, {row + 1, col}, {row, col - 1}, {row, col + 1}};
        for (const auto& n : next) {
            // Checked as row and column before the index is built. Otherwise the right neighbour
            // of cell 8 would be cell 9, which is on the next row.
            if (n[0] < 0 || n[0] > 9 || n[1] < 0 || n[1] > 8) continue;
            const int c = n[0] * 9 + n[1];
            const unsigned int w = l.tileCandy[static_cast<size_t>(c)];
            if (seen.count(c) || levelc::pieceType(w) != 1 || (w >> 28) || levelc::pieceColour(w) != colour)
                continue;
            // Marked when it is queued, not when it is expanded, so a cell reached from two sides
            // is neither queued nor counted twice.
            seen.insert(c);
            todo.push_back(c);
        }
    }
    return static_cast<int>(seen.size());
}

TEST(GameLevels, TutorialLevelsHoldTheGroupTheyTeach)
{
    // Maps the size of the taught group to the goal kind its level must also have; -1 stands for
    // no such goal. A taught size missing from the map makes at() throw, so a new size needs an
    // entry here.
    const std::map<int, int> specialGoal = {{4, -1}, {5, 15}, {7, 19}, {10, 17}};
    for (const levelgen::TaughtLevel& t : levelgen::kTaughtLevels) {
        SCOPED_TRACE(t.level);
        const s_level_data& l = mainSet()[t.level];
        for (unsigned int w : l.tileCandy)
            if (w) {
                ASSERT_EQ(levelc::pieceType(w), 1) << "a fixed board of candies";
            }
        // Row 5, column 4, counting from 0, which is cell 49. The taught group has to include this
        // cell, because the fill starts from it.
        const unsigned int centre = l.tileCandy[5 * 9 + 4];
        EXPECT_EQ(levelc::pieceColour(centre), t.colour);
        EXPECT_EQ(groupAt(l, 5 * 9 + 4), t.size);
        const int special = specialGoal.at(t.size);
        if (special >= 0) {
            EXPECT_TRUE(anyGoal(l, {special}));
        }
        // Piece colours count from 1 and colour goals from 0, so a group of colour 3 needs a goal
        // of kind 2.
        EXPECT_TRUE(anyGoal(l, {t.colour - 1}));
    }
}

TEST(GameLevels, EachKindFirstAppearsWhereThePlanIntroducesIt)
{
    // Taught levels are left out of both the first appearance and the count, so their fixed boards
    // cannot upset the order of the chapters.
    auto taught = [](int id) {
        for (const levelgen::TaughtLevel& t : levelgen::kTaughtLevels)
            if (t.level == id) return true;
        return false;
    };
    using Sign = std::function<bool(const s_level_data&)>;
    // Gives each feature the evidence by which a finished level shows it: a tile bit, a piece, a
    // goal kind or a level flag. A feature with no entry is skipped in the loop below, so a new
    // chapter is checked only once it has a sign here.
    const std::map<Feature, Sign> signs = {
        {Feature::Paper, [](const s_level_data& l) { return anyTile(l, TILE_ATTR_PAPER); }},
        {Feature::Blockers,
         [](const s_level_data& l) {
             // The colour matters: type 10 is shared with the metal blockers, which are told apart
             // by colour 7.
             return anyPiece(l, [](int t, int c, int) { return t == 10 && c == 0; });
         }},
        {Feature::Locks, [](const s_level_data& l) { return anyTile(l, TILE_ATTR_LOCK); }},
        {Feature::Doughnuts, [](const s_level_data& l) { return anyGoal(l, {13}); }},
        {Feature::Collectables,
         [](const s_level_data& l) {
             return anyGoal(l, {8, 9, 10, 11, 12, 43, 44, 45});
         }},
        {Feature::Portals, [](const s_level_data& l) { return !l.portals.empty(); }},
        {Feature::Clocks,
         [](const s_level_data& l) { return anyPiece(l, [](int t, int, int) { return t == 12; }); }},
        {Feature::Specials,
         [](const s_level_data& l) {
             return anyGoal(l, {15, 17, 19});
         }},
        {Feature::TimeLimit, [](const s_level_data& l) { return l.timeLevel; }},
        {Feature::Gingers, [](const s_level_data& l) { return anyGoal(l, {6}); }},
        {Feature::Ice,
         [](const s_level_data& l) { return anyPiece(l, [](int t, int, int) { return t == 25; }); }},
        {Feature::Jars,
         [](const s_level_data& l) {
             return anyGoal(l, {31, 32});
         }},
        {Feature::Eggs, [](const s_level_data& l) { return anyGoal(l, {48}); }},
        {Feature::Gifts, [](const s_level_data& l) { return anyGoal(l, {47}); }},
        {Feature::Piggies,
         [](const s_level_data& l) {
             return anyGoal(l, {34, 35});
         }},
        {Feature::ColourChangers,
         [](const s_level_data& l) { return anyPiece(l, [](int t, int, int) { return t == 30; }); }},
        {Feature::IceEaters,
         [](const s_level_data& l) { return anyPiece(l, [](int t, int, int) { return t == 27; }); }},
        {Feature::Toasters,
         [](const s_level_data& l) { return anyPiece(l, [](int t, int, int) { return t == 28; }); }},
        {Feature::Hats,
         [](const s_level_data& l) { return anyPiece(l, [](int t, int, int) { return t == 32; }); }},
        {Feature::Washers,
         [](const s_level_data& l) { return anyPiece(l, [](int t, int, int) { return t == 35; }); }},
        {Feature::Ufos, [](const s_level_data& l) { return anyGoal(l, {49}); }},
        {Feature::MetalBlockers,
         [](const s_level_data& l) {
             return anyPiece(l, [](int t, int c, int) { return t == 10 && c == 7; });
         }},
        {Feature::Fruit,
         [](const s_level_data& l) {
             return anyPiece(l, [](int t, int, int) {
                 return t == 4 || t == 9 || t == 17 || t == 22 || t == 23 || t == 31;
             });
         }},
        {Feature::DropLevels, [](const s_level_data& l) { return l.dropLevel; }},
    };
    for (const levelgen::Chapter& chapter : levelgen::kChapters) {
        auto sign = signs.find(chapter.feature);
        if (sign == signs.end()) continue; // colour goals and shaped boards are everywhere
        SCOPED_TRACE(chapter.firstLevel);
        int first = 0;
        int count = 0;
        for (int id = 1; id <= kSetSize; ++id)
            if (!taught(id) && sign->second(mainSet()[id])) {
                if (!first) first = id;
                ++count;
            }
        // Exact equality catches a kind that turns up too early as well as one that comes late or
        // never, since first stays 0 in that last case.
        EXPECT_EQ(first, chapter.firstLevel);
        EXPECT_GE(count, 10) << "the kind comes back in later levels";
    }
}

TEST(GameLevels, DifficultyRisesOverTheSet)
{
    using levelgen::difficultyOf;
    const levelgen::SetPlan& plan = levelgen::kMainSet;
    EXPECT_EQ(difficultyOf(1, plan), 0.0);
    // Averages over an inclusive range and, along the way, holds every difficulty it reads to 0
    // through 1.
    auto mean = [&](int from, int to) {
        double sum = 0;
        for (int id = from; id <= to; ++id) {
            const double d = difficultyOf(id, plan);
            EXPECT_GE(d, 0.0);
            EXPECT_LE(d, 1.0);
            sum += d;
        }
        return sum / (to - from + 1);
    };
    EXPECT_LT(mean(2, 100), mean(400, 500));
    EXPECT_LT(mean(400, 500), mean(1500, 1630));
    // Each new chapter begins with a dip: its first level must be easier than the last one of the
    // chapter before. Level 1 has no level before it.
    for (const levelgen::Chapter& c : levelgen::kChapters)
        if (c.firstLevel > 1) {
            EXPECT_LT(difficultyOf(c.firstLevel, plan), difficultyOf(c.firstLevel - 1, plan)) << c.firstLevel;
        }
    // Every tenth level is harder than its neighbours, the one after it easier than the one before.
    for (int id = 10; id < kSetSize; id += 10) {
        SCOPED_TRACE(id);
        // If level 59 stood at 0.40, level 60 would have to exceed 0.45 and level 61 stay under
        // 0.40.
        EXPECT_GT(difficultyOf(id, plan), difficultyOf(id - 1, plan) + 0.05);
        EXPECT_LT(difficultyOf(id + 1, plan), difficultyOf(id - 1, plan));
    }
    // The redesigned levels of the type-4 set are gentler; the others alike.
    EXPECT_LT(difficultyOf(120, levelgen::kNew150Set), difficultyOf(120, plan));
    // 151 is the first level after the redesigned ones, so the two plans must agree exactly from
    // there.
    EXPECT_EQ(difficultyOf(151, levelgen::kNew150Set), difficultyOf(151, plan));

    // More colours later on.
    auto colours = [&](int from, int to) {
        double sum = 0;
        for (int id = from; id <= to; ++id)
            sum += static_cast<double>(coloursOf(mainSet()[id]).size());
        return sum / (to - from + 1);
    };
    EXPECT_LT(colours(1, 30), colours(1000, 1100));
}

// A board's shape: the cells that exist.
std::string shapeOf(const s_level_data& l)
{
    std::string shape;
    for (int w : l.tileMap)
        shape += (w & TILE_ATTR_EXIST) ? '#' : '.';
    return shape;
}

TEST(GameLevels, BoardsVaryAndEachChapterHasShapesOfItsOwn)
{
    std::map<std::string, int> uses;
    for (int id = 1; id <= kSetSize; ++id)
        ++uses[shapeOf(mainSet()[id])];
    std::vector<int> counts;
    for (const auto& [shape, n] : uses)
        counts.push_back(n);
    // Sorting through reverse iterators puts the largest counts first.
    std::sort(counts.rbegin(), counts.rend());
    int topFive = 0;
    for (size_t i = 0; i < 5 && i < counts.size(); ++i)
        topFive += counts[i];
    // The whole-number limits are 244 levels here and 489 for the five commonest. Looking up an
    // absent shape adds a zero entry, which does no harm because counts has already been filled.
    EXPECT_LE(uses[std::string(kLevelCells, '#')], kSetSize * 15 / 100) << "the plain rectangle";
    EXPECT_LE(topFive, kSetSize * 30 / 100) << "the five commonest shapes";
    // The commonest shape of each chapter (past the first) is not the one of the chapter before.
    std::string before;
    // A chapter ends where the next begins, so the last one, having no successor, is not examined.
    for (size_t c = 1; c + 1 < std::size(levelgen::kChapters); ++c) {
        std::map<std::string, int> inChapter;
        for (int id = levelgen::kChapters[c].firstLevel; id < levelgen::kChapters[c + 1].firstLevel; ++id)
            if (mainSet()[id].portals.empty()) ++inChapter[shapeOf(mainSet()[id])];
        std::string commonest;
        // A later shape has to be strictly more frequent to win, so a tie goes to the one first in
        // string order and the result is the same on every run.
        for (const auto& [shape, n] : inChapter)
            if (commonest.empty() || n > inChapter[commonest]) commonest = shape;
        // A chapter whose levels all have portals leaves nothing to compare. The previous shape is
        // kept, so the next chapter is held against the last one that had a result.
        if (commonest.empty()) continue;
        EXPECT_NE(commonest, before) << levelgen::kChapters[c].firstLevel;
        before = commonest;
    }
}

TEST(GameLevels, TheTypeFourSetRedesignsOnlyItsFirst150)
{
    int redesigned = 0;
    for (int id = 1; id <= 150; ++id)
        redesigned += !(mainSet()[id] == new150Set()[id]);
    // Leaves room for up to ten of the 150 levels to come out equal in both sets.
    EXPECT_GE(redesigned, 140);
    for (int id = 151; id <= kSetSize; ++id)
        ASSERT_EQ(mainSet()[id], new150Set()[id]) << id;
}

// Adds nothing to LevelsTest; it gives the tests that run the programs a suite name of their own.
class GameLevelsAgain : public LevelsTest
{
};

// Repeats the whole path from plan to package: the generator writes level sources, the compiler
// packs them, and both outputs must equal the packaged files byte for byte. This holds only while
// the generator is deterministic and the package was built from the same plan and tuning.
TEST_F(GameLevelsAgain, GeneratingAgainGivesTheSameFiles)
{
    for (const char* set : {"main", "new150"}) {
        SCOPED_TRACE(set);
        const std::string suffix = std::string(set) == "main" ? "" : "_new150";
        const std::string src = dir + set;
        ASSERT_EQ(run(std::string(PLUMORA_LEVELGEN) + " " + src + " " + set), 0);
        ASSERT_EQ(run(std::string(PLUMORA_LEVELC) + " compile " + src + " " + dir + "d.png " + dir + "i.png"),
                  0);
        const std::string assets = std::string(PLUMORA_PACKAGE_DIR) + "/assets/";
        EXPECT_EQ(readBytes(dir + "d.png"), readBytes(assets + "levels_1630" + suffix + ".png"));
        EXPECT_EQ(readBytes(dir + "i.png"), readBytes(assets + "levelsIndex_1630" + suffix + ".png"));
    }
}

TEST_F(GameLevelsAgain, TheTuningLimitChangesOnlyTheLimitAndTheNotesDescribeEachLevel)
{
    const std::string plain = dir + "plain";
    const std::string limited = dir + "limited";
    const std::string notes = dir + "notes.txt";
    // Both runs cover the same first 150 levels, so files of the same number can be compared
    // directly.
    ASSERT_EQ(run(std::string(PLUMORA_LEVELGEN) + " " + plain + " main 150"), 0);
    ASSERT_EQ(
        run(std::string(PLUMORA_LEVELGEN) + " --limit 250 --notes " + notes + " " + limited + " main 150"),
        0);
    const Bytes noteBytes = readBytes(notes);
    std::istringstream lines(std::string(noteBytes.begin(), noteBytes.end()));
    std::string line;
    int id = 0;
    int timeLevels = 0;
    // The notes have one line per level in id order, so the line count doubles as the level id and
    // names the files to open. Level 7 is read from 0007.level.
    while (std::getline(lines, line)) {
        ++id;
        SCOPED_TRACE(line);
        char name[24];
        std::snprintf(name, sizeof(name), "/%04d.level", id);
        const Bytes a = readBytes(plain + name);
        const Bytes b = readBytes(limited + name);
        std::string textA(a.begin(), a.end()), textB(b.begin(), b.end());
        // Line 2 holds the limit; everything else is the same level.
        const size_t endA = textA.find('\n', textA.find('\n') + 1);
        const size_t endB = textB.find('\n', textB.find('\n') + 1);
        const bool time = textB.compare(textB.find('\n') + 1, 5, "time ") == 0;
        timeLevels += time;
        EXPECT_EQ(textB.substr(textB.find('\n') + 1, endB - textB.find('\n') - 1),
                  time ? "time 250" : "moves 250");
        EXPECT_EQ(textA.substr(endA), textB.substr(endB));
        // Searching backwards from position 0 can match only at the start, which makes this a
        // starts-with test.
        EXPECT_EQ(line.rfind("level " + std::to_string(id) + ": difficulty ", 0), 0u);
        EXPECT_NE(line.find(time ? ", time 250, " : ", moves 250, "), std::string::npos);
    }
    EXPECT_EQ(id, 150);
    EXPECT_GT(timeLevels, 0) << "levels 141 on have seconds";
    EXPECT_NE(run(std::string(PLUMORA_LEVELGEN) + " --limit 256 " + limited), 0) << "a limit is one byte";
}

// A tuning file replaces the calibration table: its levels get its limits, and a line that is
// not "LEVEL LIMIT GOAL_PERCENT" in range is refused before anything is written.
TEST_F(GameLevelsAgain, ATuningFileReplacesTheCalibration)
{
    const std::string tuning = dir + "tuning.txt";
    const std::string out = dir + "tuned";
    // The blank line between the entries is deliberate: it has to be accepted, unlike the
    // malformed lines tried below.
    const std::string text = "5 33 100\n\n7 21 50\n";
    writeBytes(tuning, Bytes(text.begin(), text.end()));
    ASSERT_EQ(run(std::string(PLUMORA_LEVELGEN) + " --tuning " + tuning + " " + out + " main 8"), 0);
    // Returns the second line of a level file, the one with the limit, by letting the second read
    // overwrite the first. The three fixed zeros suit one-digit levels only.
    auto limitLine = [&](int level) {
        const Bytes b = readBytes(out + "/000" + std::to_string(level) + ".level");
        std::istringstream lines(std::string(b.begin(), b.end()));
        std::string line;
        std::getline(lines, line);
        std::getline(lines, line);
        return line;
    };
    EXPECT_EQ(limitLine(5), "moves 33");
    EXPECT_EQ(limitLine(7), "moves 21");

    // The cases cover missing and extra fields, values just outside the range and a word in place
    // of a number. The last one puts a good line before a bad one, so it passes only if the whole
    // file is checked before the output directory is made.
    for (const char* bad : {"5 33\n", "0 20 100\n", "5 256 100\n", "5 -1 100\n", "5 20 0\n", "5 20 100 9\n",
                            "x 20 100\n", "5 20 100\n5 20\n"}) {
        SCOPED_TRACE(bad);
        const std::string badText = bad;
        writeBytes(tuning, Bytes(badText.begin(), badText.end()));
        const std::string badOut = dir + "bad";
        EXPECT_EQ(
            run(std::string(PLUMORA_LEVELGEN) + " --tuning " + tuning + " " + badOut + " main 8 2>/dev/null"),
            2);
        EXPECT_FALSE(std::filesystem::exists(badOut));
    }
    // A tuning file that does not exist ends with the same exit code as a malformed one, instead
    // of falling back to the built-in table.
    EXPECT_EQ(run(std::string(PLUMORA_LEVELGEN) + " --tuning " + dir + "none.txt " + dir +
                  "none main 8 2>/dev/null"),
              2);
}

} // namespace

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
#include "levels_fixture.h"

namespace {

using namespace levels_test;
using levelgen::Feature;

constexpr int kSetSize = 1630;

// One of the game's level sets, read once from the package the build assembled.
struct LevelSet
{
    explicit LevelSet(const std::string& suffix)
    {
        const std::string assets = std::string(PLUMORA_PACKAGE_DIR) + "/assets/";
        data = readBytes(assets + "levels_1630" + suffix + ".png");
        index = readBytes(assets + "levelsIndex_1630" + suffix + ".png");
        fenmo2d::test::LogCapture quiet;
        for (int id = 1; id * 3 <= static_cast<int>(index.size()); ++id) {
            CtlLevelData* h = CtlLevelData::getInstance();
            h->freeMemory();
            const bool ok = level_decode(static_cast<unsigned short>(id), data.data(), data.size(),
                                         index.data(), index.size()) == 0 &&
                            h->setLevelData(&g_level_cfg);
            levels.push_back(ok ? h->getLevel() : s_level_data{});
        }
        CtlLevelData::getInstance()->freeMemory();
    }
    const s_level_data& operator[](int id) const { return levels[static_cast<size_t>(id - 1)]; }

    Bytes data;
    Bytes index;
    std::vector<s_level_data> levels;
};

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

bool anyPiece(const s_level_data& l, const std::function<bool(int type, int colour, int data)>& match)
{
    for (unsigned int w : l.tileCandy)
        if (w > 1 && !(w >> 28) && match(levelc::pieceType(w), levelc::pieceColour(w), levelc::pieceData(w)))
            return true;
    for (const auto& [name, items] : l.rules)
        for (const s_drop_candy_mes& m : items)
            if (match(m.type, m.color, m.data)) return true;
    return false;
}

bool anyTile(const s_level_data& l, int bits)
{
    for (int w : l.tileMap)
        if (w & bits) return true;
    return false;
}

bool anyGoal(const s_level_data& l, std::initializer_list<int> kinds)
{
    for (const s_win_condition& g : l.winConditions)
        for (int k : kinds)
            if (g.kind == k) return true;
    return false;
}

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
        ASSERT_EQ(set->index.size(), 3u * kSetSize);
        ASSERT_EQ(set->levels.size(), static_cast<size_t>(kSetSize));
        for (int id = 1; id <= kSetSize; ++id) {
            SCOPED_TRACE(id);
            const s_level_data& l = (*set)[id];
            ASSERT_EQ(l.lvId, id);
            const std::vector<std::string> problems = levelc::checkLevel(l);
            EXPECT_TRUE(problems.empty()) << problems.front();
            if (l.timeLevel) {
                EXPECT_GE(l.moveLimit, levelgen::kMinSeconds);
                EXPECT_LE(l.moveLimit, levelgen::kMaxSeconds);
            } else {
                EXPECT_GE(l.moveLimit, levelgen::kMinMoves);
                EXPECT_LE(l.moveLimit, levelgen::kMaxMoves);
            }
            EXPECT_GE(l.winConditions.size(), 1u);
            EXPECT_LE(l.winConditions.size(), 4u);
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
            if (notes.plannedLimit > cap) {
                if (!clamped++)
                    first = std::to_string(id) + " plans " + std::to_string(notes.plannedLimit) + " (" +
                            notes.features + ")";
            } else if (notes.plannedLimit > (l.timeLevel ? levelgen::kMinSeconds : 20)) {
                EXPECT_EQ(l.moveLimit, notes.plannedLimit) << id;
            }
        }
        EXPECT_EQ(clamped, 0) << "first: level " << first;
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
        const int row = cell / 9;
        const int col = cell % 9;
        const int next[4][2] = {{row - 1, col}, {row + 1, col}, {row, col - 1}, {row, col + 1}};
        for (const auto& n : next) {
            if (n[0] < 0 || n[0] > 9 || n[1] < 0 || n[1] > 8) continue;
            const int c = n[0] * 9 + n[1];
            const unsigned int w = l.tileCandy[static_cast<size_t>(c)];
            if (seen.count(c) || levelc::pieceType(w) != 1 || (w >> 28) || levelc::pieceColour(w) != colour)
                continue;
            seen.insert(c);
            todo.push_back(c);
        }
    }
    return static_cast<int>(seen.size());
}

TEST(GameLevels, TutorialLevelsHoldTheGroupTheyTeach)
{
    const std::map<int, int> specialGoal = {{4, -1}, {5, 15}, {7, 19}, {10, 17}};
    for (const levelgen::TaughtLevel& t : levelgen::kTaughtLevels) {
        SCOPED_TRACE(t.level);
        const s_level_data& l = mainSet()[t.level];
        for (unsigned int w : l.tileCandy)
            if (w) {
                ASSERT_EQ(levelc::pieceType(w), 1) << "a fixed board of candies";
            }
        const unsigned int centre = l.tileCandy[5 * 9 + 4];
        EXPECT_EQ(levelc::pieceColour(centre), t.colour);
        EXPECT_EQ(groupAt(l, 5 * 9 + 4), t.size);
        const int special = specialGoal.at(t.size);
        if (special >= 0) {
            EXPECT_TRUE(anyGoal(l, {special}));
        }
        EXPECT_TRUE(anyGoal(l, {t.colour - 1}));
    }
}

TEST(GameLevels, EachKindFirstAppearsWhereThePlanIntroducesIt)
{
    auto taught = [](int id) {
        for (const levelgen::TaughtLevel& t : levelgen::kTaughtLevels)
            if (t.level == id) return true;
        return false;
    };
    using Sign = std::function<bool(const s_level_data&)>;
    const std::map<Feature, Sign> signs = {
        {Feature::Paper, [](const s_level_data& l) { return anyTile(l, TILE_ATTR_PAPER); }},
        {Feature::Blockers,
         [](const s_level_data& l) {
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
        EXPECT_EQ(first, chapter.firstLevel);
        EXPECT_GE(count, 10) << "the kind comes back in later levels";
    }
}

TEST(GameLevels, DifficultyRisesOverTheSet)
{
    using levelgen::difficultyOf;
    const levelgen::SetPlan& plan = levelgen::kMainSet;
    EXPECT_EQ(difficultyOf(1, plan), 0.0);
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
    for (const levelgen::Chapter& c : levelgen::kChapters)
        if (c.firstLevel > 1) {
            EXPECT_LT(difficultyOf(c.firstLevel, plan), difficultyOf(c.firstLevel - 1, plan)) << c.firstLevel;
        }
    // Every tenth level is harder than its neighbours, the one after it easier than the one before.
    for (int id = 10; id < kSetSize; id += 10) {
        SCOPED_TRACE(id);
        EXPECT_GT(difficultyOf(id, plan), difficultyOf(id - 1, plan) + 0.05);
        EXPECT_LT(difficultyOf(id + 1, plan), difficultyOf(id - 1, plan));
    }
    // The redesigned levels of the type-4 set are gentler; the others alike.
    EXPECT_LT(difficultyOf(120, levelgen::kNew150Set), difficultyOf(120, plan));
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
    std::sort(counts.rbegin(), counts.rend());
    int topFive = 0;
    for (size_t i = 0; i < 5 && i < counts.size(); ++i)
        topFive += counts[i];
    EXPECT_LE(uses[std::string(kLevelCells, '#')], kSetSize * 15 / 100) << "the plain rectangle";
    EXPECT_LE(topFive, kSetSize * 30 / 100) << "the five commonest shapes";
    // The commonest shape of each chapter (past the first) is not the one of the chapter before.
    std::string before;
    for (size_t c = 1; c + 1 < std::size(levelgen::kChapters); ++c) {
        std::map<std::string, int> inChapter;
        for (int id = levelgen::kChapters[c].firstLevel; id < levelgen::kChapters[c + 1].firstLevel; ++id)
            if (mainSet()[id].portals.empty()) ++inChapter[shapeOf(mainSet()[id])];
        std::string commonest;
        for (const auto& [shape, n] : inChapter)
            if (commonest.empty() || n > inChapter[commonest]) commonest = shape;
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
    EXPECT_GE(redesigned, 140);
    for (int id = 151; id <= kSetSize; ++id)
        ASSERT_EQ(mainSet()[id], new150Set()[id]) << id;
}

class GameLevelsAgain : public LevelsTest
{
};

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
    ASSERT_EQ(run(std::string(PLUMORA_LEVELGEN) + " " + plain + " main 150"), 0);
    ASSERT_EQ(
        run(std::string(PLUMORA_LEVELGEN) + " --limit 250 --notes " + notes + " " + limited + " main 150"),
        0);
    const Bytes noteBytes = readBytes(notes);
    std::istringstream lines(std::string(noteBytes.begin(), noteBytes.end()));
    std::string line;
    int id = 0;
    int timeLevels = 0;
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
        EXPECT_EQ(line.rfind("level " + std::to_string(id) + ": difficulty ", 0), 0u);
        EXPECT_NE(line.find(time ? ", time 250, " : ", moves 250, "), std::string::npos);
    }
    EXPECT_EQ(id, 150);
    EXPECT_GT(timeLevels, 0) << "levels 141 on have seconds";
    EXPECT_NE(run(std::string(PLUMORA_LEVELGEN) + " --limit 256 " + limited), 0) << "a limit is one byte";
}

} // namespace

/*
 * Runs the level reader and writer on real fixture files: the packaged data and index pairs are
 * loaded into the level holder, and the writer's output is compared byte for byte with them.
 * Control goes through globals: game::_levelType picks the file pair, game::_game_level_len tells
 * the writer how many levels to take, and the holder singleton keeps what was last loaded. The log
 * captured by the base fixture shows which refusal took place, so several tests call clear() just
 * before the load they judge. Files a test makes go to its own scratch folder, while the fixture
 * package is only read.
 */
#include <filesystem>

#include "levels_fixture.h"

namespace {

using namespace levels_test;

// Has no closing slash: usePackage and the paths built below add their own.
const std::string kFixturePackage = PLUMORA_LEVEL_PKG;

class LevelFilesTest : public LevelsTest
{
  protected:
    void SetUp() override
    {
        // Must come first: it saves the level type that is overwritten two lines below, and it
        // sets dir, which usePackage hands on as the writable path.
        LevelsTest::SetUp();
        usePackage(kFixturePackage);
        // Type 1 reads the plain pair, levels_1630.png and levelsIndex_1630.png.
        game::_levelType = 1;
    }
};

// tests/data/levels/main/0001.level, field by field, the words worked out by
// hand from the source text.
TEST_F(LevelFilesTest, TheCompiledFixtureReadsBackFieldByField)
{
    holder()->initLvMesById(1);
    const CtlLevelData* h = holder();
    ASSERT_EQ(h->getLvId(), 1) << joined();
    EXPECT_TRUE(h->isTimeLevel());
    EXPECT_TRUE(h->isDropLevel());
    EXPECT_EQ(h->getMoveLimit(), 90);
    EXPECT_EQ(h->getScoreTargets(), (std::vector<float>{1200, 2500, 4000}));
    EXPECT_EQ(*h->getNewDrop(), (s_new_drop{1, 1, 0, 1, 5, 63}));
    EXPECT_EQ(h->getWinCondition(), (std::vector<s_win_condition>{{7, 12}, {16, 2}, {10, 4}, {6, 3}}));
    EXPECT_EQ(*h->getFilbertMes(), (s_candy_mes{1, 2, 3}));
    EXPECT_EQ(*h->getCandyMes(2), (s_candy_mes{2, 4, 5}));
    EXPECT_EQ(*h->getCandyMes(8), (s_candy_mes{0, 31, 63}));
    // The fixture stores no settings of kind 5, so they read as zeros and not as null.
    EXPECT_EQ(*h->getCandyMes(5), (s_candy_mes{}));
    EXPECT_EQ(h->getGingerMes()->maxNum, 3);
    // The file holds the chance in whole percent; 25 becomes 0.25.
    EXPECT_FLOAT_EQ(h->getGingerMes()->bornRate, 0.25f);

    // The expected board is ten rows of nine, stored row by row: row 9, column 8 is cell 89.
    std::array<int, kLevelCells> tiles;
    tiles.fill(1);
    auto tile = [&tiles](int row, int col) -> int& { return tiles[static_cast<size_t>(row * 9 + col)]; };
    for (int col = 0; col < 9; ++col) {
        tile(0, col) = 9;  // exists, spawn
        tile(4, col) = 0;  // the gap
        tile(9, col) = 33; // exit
    }
    // Has to follow the loop above, since it replaces three of the exits in row 9: 97 is 33 with
    // bit 6 added. The paper layers stand in the upper 16 bits of a tile word.
    for (int col : {2, 3, 4}) {
        tile(1, col) = 0x00020003; // two paper layers
        tile(9, col) = 97;         // exit and ginger birth
    }
    for (int col = 0; col < 6; ++col)
        tile(6, col) = 0x00010003;
    tile(2, 1) = tile(2, 7) = 5; // locked
    tile(7, 8) = 0x11;
    EXPECT_EQ(h->getTileMap(), tiles);

    std::array<unsigned int, kLevelCells> pieces;
    pieces.fill(0x10000000);
    auto piece = [&pieces](int row, int col) -> unsigned int& {
        return pieces[static_cast<size_t>(row * 9 + col)];
    };
    // Tiles that do not exist in row 4 have piece word 0, not the fill word of the other cells.
    for (int col = 0; col < 9; ++col)
        piece(4, col) = 0;
    // The low 6 bits of a piece word are the kind, the next 3 the colour, and the data starts at
    // bit 9: 0x60A is 10 + (3 << 9), kind 10 without colour and with data 3.
    piece(1, 1) = 0x60A;  // blocker of 3 layers
    piece(1, 2) = 0x18CC; // blue clock of 12
    piece(1, 7) = 0x8D;   // yellow ginger
    piece(2, 1) = 0x41;   // red candy
    piece(2, 7) = 0xC1;   // blue candy
    piece(3, 4) = 0x60B;  // collectable of kind 3
    // 22 + (6 << 6) + (5 << 9) = 22 + 384 + 2560 = 0xB96.
    piece(5, 2) = 0xB96;  // kind 22, orange, data 5
    piece(5, 8) = 0x20000000;
    piece(7, 1) = 0x160; // purple hat
    piece(8, 8) = 0x2000000F;
    EXPECT_EQ(h->getTileCandy(), pieces);

    ASSERT_EQ(h->getPortals().size(), 9u);
    // The ninth portal needs a second flag byte, so this also covers flags that run over a byte
    // boundary.
    for (int col = 0; col < 9; ++col)
        EXPECT_EQ(h->getPortals()[static_cast<size_t>(col)], (s_portal{3, col, 5, col, col != 4}));
    EXPECT_TRUE(h->hasPortals());

    std::vector<s_spawn_tile> spawns;
    for (int col = 0; col < 9; ++col) {
        // Column 4 has two entries, which must stay next to each other in file order. 2047 is the
        // largest weight, as it has 11 bits beside a 5-bit group number.
        spawns.push_back({0, col, "Initialization1", col == 8 ? 2047 : 100});
        if (col == 4) spawns.push_back({0, 4, "Initialization2", 7});
    }
    EXPECT_EQ(h->getSpawnTiles(), spawns);

    const std::vector<s_drop_candy_mes> start = {{1, 1, 0, 100}, {1, 2, 0, 100}, {1, 3, 0, 100}};
    std::vector<s_drop_candy_mes> refill = start;
    refill.push_back({1, 4, 0, 50});
    // Item data is 32 bits in the file and an int in the holder, so 4000000000 comes back as
    // -294967296.
    refill.push_back({1, 200, static_cast<int>(4000000000u), 1});
    const s_rule_map rules = {{"Initialization0", start},
                              {"Initialization1", refill},
                              {"Initialization2", {{11, 0, 3, 10}, {35, 0, 2, 5}, {33, 1, 1, 65535}}}};
    EXPECT_EQ(h->getAllRules(), rules);
    EXPECT_EQ(h->getHat(), (std::vector<unsigned int>{0x41, 0xC2, 0x185, 0x40}));
}

TEST_F(LevelFilesTest, TheLevelTypeChoosesTheFiles)
{
    struct Case
    {
        int type;
        int id;
        int moveLimit;
        int firstGoal;
    };
    // Type 4 has its own pair, hence 33 moves for level 1; the other types listed give the plain
    // pair's values, 90 moves for level 1 and 25 for level 2.
    const Case cases[] = {
        {4, 1, 33, 2}, {4, 2, 40, 0}, {1, 2, 25, 0}, {0, 2, 25, 0},
        {2, 1, 90, 7}, {3, 2, 25, 0}, {5, 2, 25, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        game::_levelType = c.type;
        holder()->initLvMesById(c.id);
        ASSERT_EQ(holder()->getLvId(), c.id);
        EXPECT_EQ(holder()->getMoveLimit(), c.moveLimit);
        EXPECT_EQ(holder()->getWinCondition().at(0).kind, c.firstGoal);
    }
}

TEST_F(LevelFilesTest, ALevelThatCannotBeReadLeavesTheHolderEmpty)
{
    struct Case
    {
        int id;
        const char* error;
    };
    const Case cases[] = {
        {3, "level 3 is past the index of 2 levels"},
        {0, "level id 0 is not a level"},
        {-1, "level id -1 is not a level"},
        {65537, "level id 65537 is not a level"}, // would be level 1 as an unsigned short
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Loads a good level first, so that the empty holder below is the work of the refused load
        // and not left from SetUp.
        holder()->initLvMesById(2);
        ASSERT_EQ(holder()->getLvId(), 2);
        clear();
        holder()->initLvMesById(c.id);
        EXPECT_EQ(holder()->getLvId(), -1);
        EXPECT_TRUE(holder()->getWinCondition().empty());
        EXPECT_TRUE(contains(c.error)) << joined();
    }
}

TEST_F(LevelFilesTest, MissingOrBrokenFilesAreLoggedAndReadNothing)
{
    const std::string package = dir + "pkg";
    const Bytes data = readBytes(kFixturePackage + "/assets/levels_1630.png");
    const Bytes index = readBytes(kFixturePackage + "/assets/levelsIndex_1630.png");
    // readBytes gives an empty vector for a missing file, which would turn the later steps into
    // tests of empty files.
    ASSERT_FALSE(data.empty());
    usePackage(package);

    holder()->initLvMesById(1);
    EXPECT_EQ(holder()->getLvId(), -1);
    EXPECT_TRUE(
        contains("[ERROR] level files \"levels_1630.png\" and \"levelsIndex_1630.png\" cannot be read"));

    // Only the plain pair exists: type 4 still finds nothing.
    writeBytes(package + "/assets/levels_1630.png", data);
    writeBytes(package + "/assets/levelsIndex_1630.png", index);
    // The files changed on disk behind the file utility, so its cached entries are dropped before
    // the next load.
    fenmo2d::FileUtils::getInstance()->purgeCachedEntries();
    game::_levelType = 4;
    clear();
    holder()->initLvMesById(1);
    EXPECT_EQ(holder()->getLvId(), -1);
    EXPECT_TRUE(contains("\"levels_1630_new150.png\""));

    // A data file cut inside the second record.
    game::_levelType = 1;
    // Level 2 is the last record, so the cut leaves level 1 whole. The index is unchanged, and a
    // load judges only the record it asks for.
    writeBytes(package + "/assets/levels_1630.png", Bytes(data.begin(), data.end() - 3));
    fenmo2d::FileUtils::getInstance()->purgeCachedEntries();
    holder()->initLvMesById(1);
    EXPECT_EQ(holder()->getLvId(), 1);
    clear();
    holder()->initLvMesById(2);
    EXPECT_EQ(holder()->getLvId(), -1);
    EXPECT_TRUE(contains("level 2: the record runs past the end of the data file")) << joined();
}

TEST_F(LevelFilesTest, TheWriterRebuildsTheFilesFromTheHolder)
{
    game::_game_level_len = 2;
    ASSERT_EQ(level_encode_process(), 0) << joined();
    const Bytes data = readBytes(kFixturePackage + "/assets/levels_1630.png");
    const Bytes index = readBytes(kFixturePackage + "/assets/levelsIndex_1630.png");
    EXPECT_EQ(readBytes(dir + "levels.png"), data);
    EXPECT_EQ(readBytes(dir + "levelsIndex.png"), index);
    // A second run writes the files anew instead of appending.
    ASSERT_EQ(level_encode_process(), 0);
    // Appending would have doubled the size.
    EXPECT_EQ(readBytes(dir + "levels.png").size(), data.size());

    game::_levelType = 4;
    ASSERT_EQ(level_encode_process(), 0);
    EXPECT_EQ(readBytes(dir + "levels.png"), readBytes(kFixturePackage + "/assets/levels_1630_new150.png"));
}

TEST_F(LevelFilesTest, TheWriterStopsAtALevelItCannotRead)
{
    game::_game_level_len = 3;
    // Returns false without throwing when the file is absent, as in a fresh folder.
    std::filesystem::remove(dir + "levels.png");
    EXPECT_EQ(level_encode_process(), -1);
    EXPECT_TRUE(contains("[ERROR] level 3 cannot be read; nothing is written"));
    // Levels 1 and 2 are readable, yet no file may appear: one bad level stops the whole run
    // before output.
    EXPECT_FALSE(std::filesystem::exists(dir + "levels.png"));
}

TEST_F(LevelFilesTest, TheWriterRefusesValuesTheFormatCannotHold)
{
    holder()->initLvMesById(2);
    // A copy, so that later changes cannot reach the holder.
    const s_level_data good = holder()->getLevel();
    struct Case
    {
        const char* name;
        void (*change)(s_level_data&);
        const char* error;
    };
    // Most values lie one past their field: 13 bits of id end at 8191, a 4-bit row or item count
    // at 15, a 5-bit maximum at 31. A chance of 21.0 is 2100 percent, above the 2047 that fits in
    // 11 bits.
    const Case cases[] = {
        {"64 distinct tile words",
         [](s_level_data& l) {
             // 90 cells are enough to show all 64 words. A palette of 64 words would take 256
             // bytes, more than its one-byte size can state.
             for (int i = 0; i < kLevelCells; ++i)
                 l.tileMap[static_cast<size_t>(i)] = 1 | (i % 64) << 16;
         },
         "tile map has more than 63 distinct words"},
        {"level id 0", [](s_level_data& l) { l.lvId = 0; }, "level id is 0"},
        {"level id 8192", [](s_level_data& l) { l.lvId = 8192; }, "level id is 8192"},
        {"256 moves", [](s_level_data& l) { l.moveLimit = 256; }, "move limit is 256"},
        {"a goal of 0",
         [](s_level_data& l) {
             l.winConditions = {{0, 0}};
         },
         "goal 1: count is 0"},
        {"five goals",
         [](s_level_data& l) {
             l.winConditions.assign(5, {0, 1});
         },
         "goal count is 5"},
        {"a score past 16 bits", [](s_level_data& l) { l.scoreTargets[2] = 70000; },
         "score target 3 is 70000"},
        {"two score targets", [](s_level_data& l) { l.scoreTargets.pop_back(); }, "three score targets"},
        {"a portal row of 16",
         [](s_level_data& l) {
             l.portals = {{16, 0, 1, 1, true}};
         },
         "entry row is 16"},
        {"a spawn weight of 2048", [](s_level_data& l) { l.spawnTiles[0].weight = 2048; },
         "spawn cell 1: weight is 2048"},
        {"16 rule items",
         [](s_level_data& l) {
             l.rules["Initialization0"].assign(16, {1, 1, 0, 1});
         },
         "item count of rule group Initialization0 is 16"},
        {"a settings maximum of 32", [](s_level_data& l) { l.candyMes[0].maxNum = 32; },
         "kind 2: maximum is 32"},
        {"a ginger chance of 21 times", [](s_level_data& l) { l.gingerMes.bornRate = 21.0f; },
         "chance in percent"},
        {"49 hats", [](s_level_data& l) { l.hats.assign(49, 1); }, "hat-list length is 49"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts again from the good level, so each case carries a single wrong value.
        s_level_data level = good;
        c.change(level);
        s_level_cfg record;
        std::string error;
        EXPECT_FALSE(level_record_from_level(level, &record, &error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

} // namespace

/*
 * Feeds hand-built level records through level_decode and on into the level holder, then checks
 * the fields, the corrections made on the way and the refusals. A TestRecord is turned into bytes,
 * LevelFiles adds the index, level_decode fills the global g_level_cfg, and setLevelData unpacks
 * that into the holder singleton. Tests that concern only the reader call level_decode directly
 * and stop at its result. Since the global and the holder outlive a single load, tests that expect
 * emptiness or certain log lines reset them first.
 */
#include <cstring>
#include <memory>
#include <vector>

#include "GameTables.h"
#include "levels_fixture.h"

namespace {

using namespace levels_test;

// Kind 12, colour 3 and data 9, packed as 12 + 192 + 4608 = 0x12CC.
constexpr uint32_t kClockBlue9 = 12 | 3 << 6 | 9 << 9;

// A record with a value in every field and a few traps: bit 15 of the level
// word, a settings kind above 8, goals of count 0, two stray hat bytes.
TestRecord richRecord()
{
    TestRecord r;
    // The id takes bits 0-12 and the two level flags bits 13 and 14. If bit 15 were taken into the
    // id, it would not read as 37.
    r.levelWord = 37 | 1 << 13 | 1 << 14 | 1 << 15;
    r.scores[0] = 3000;
    r.scores[1] = 4000;
    r.scores[2] = 6000;
    // Two 6-bit values, then four flags from bit 12 up, of which only 13 and 15 are set.
    r.newDrop = 5 | 63 << 6 | 1 << 13 | 1 << 15;
    // A setting packs numbers of 5, 5 and 6 bits: 1 | 2 << 5 | 3 << 10 is 1 + 64 + 3072 = 3137.
    // That is why 63 fits only in the third place. Kind 0 differs: a 5-bit maximum with the
    // percentage above it.
    r.settings = {
        {1, 1 | 2 << 5 | 3 << 10},   // collectables 1, 2, 3
        {4, 2 | 3 << 5 | 63 << 10},  // doughnuts 2, 3, 63
        {0, 3 | 25 << 5},            // gingers: at most 3, chance 25 %
        {9, 0xFFFF},                 // no such kind: skipped
        {8, 31 | 31 << 5 | 1 << 10}, // soaps 31, 31, 1
    };
    // Tile words 1, 9 and 0x00030003 (paper 3): cell 1 holds index 1, cell 2 index 2.
    r.tilePalette = palette({1, 9, 0x00030003});
    // Three entries mean 2-bit indices, 180 bits in 23 bytes. 0x24 has bits 2 and 5 set: bits 2-3
    // read 1 for cell 1, and bits 4-5 read 2 for cell 2.
    r.tileIndex = Bytes(23, 0);
    r.tileIndex[0] = 0x24;
    // Piece words: every cell fills from group 0 except cell 89, a blue clock of 9.
    r.piecePalette = palette({0x10000000, kClockBlue9});
    r.pieceIndex = Bytes(12, 0);
    // Two entries mean one bit per cell, and cell 89 is bit 1 of byte 11, as 89 = 8 * 11 + 1.
    r.pieceIndex[11] = 0x02;
    // Four bits each for entry row, entry column, exit row and exit column, from the lowest up.
    r.portals = {3 | 4 << 4 | 5 << 8 | 6 << 12};
    r.portalFlags = {0x01};
    Bytes two = item(1, 1, 100, 0);
    const Bytes second = item(11, 0, 7, 3);
    two.insert(two.end(), second.begin(), second.end());
    // The upper half of a group header is the item count, the lower half the group number: 0x21 is
    // two items for group 1. Group 1 comes before group 0 here, so the number and not the position
    // must choose the name. Data 0xFFFFFFFF reaches the holder as -1.
    r.groups = {{0x21, two}, {0x10, item(1, 2, 50, 0xFFFFFFFF)}};
    // The low 5 bits name the group and the 11 above hold the weight: 1 | 100 << 5 is 3201.
    r.spawns = {{{0, 4}, 1 | 100 << 5}, {{2, 8}, 0 | 2047 << 5}};
    r.moveLimit = 90;
    // Four pairs of kind and count; the second and fourth have count 0 and are to vanish.
    const uint8_t goals[8] = {7, 12, 16, 0, 15, 2, 3, 0};
    std::memcpy(r.goals, goals, 8);
    r.hats = palette({1 | 1 << 6, 2 | 3 << 6});
    // Two bytes too few for a third hat word: the block is 10 bytes long and must give two hats.
    r.hats.push_back(0xEE);
    r.hats.push_back(0xEE);
    return r;
}

// Adds the path from a record to the holder. Both steps can refuse: level_decode on what it reads,
// setLevelData on what it unpacks. When decoding fails the holder is not touched, so it keeps its
// earlier content unless the caller empties it.
class LevelRecords : public LevelsTest
{
  protected:
    // Decodes the record as level 1 and hands it to the holder.
    bool load(const TestRecord& record)
    {
        // The single record lies at offset 0, so it is level 1 to the index whatever id its level
        // word carries; the holder reports the latter.
        LevelFiles files({record.bytes()});
        if (files.decode(1) != 0) return false;
        return holder()->setLevelData(&g_level_cfg);
    }
};

TEST_F(LevelRecords, EveryFieldReachesTheHolder)
{
    ASSERT_TRUE(load(richRecord()));
    const CtlLevelData* h = holder();
    EXPECT_EQ(h->getLvId(), 37);
    EXPECT_TRUE(h->isDropLevel());
    EXPECT_TRUE(h->isTimeLevel());
    EXPECT_EQ(h->getMoveLimit(), 90);
    EXPECT_EQ(h->getScoreTargets(), (std::vector<float>{3000, 4000, 6000}));

    const s_new_drop* nd = h->getNewDrop();
    EXPECT_EQ(nd->dropValueLow, 5);
    EXPECT_EQ(nd->dropValueHigh, 63);
    // Flags 12 and 14 are checked as 0 too, so a shift by one bit would be noticed.
    EXPECT_EQ(nd->dropFlag12, 0);
    EXPECT_EQ(nd->dropFlag13, 1);
    EXPECT_EQ(nd->dropFlag14, 0);
    EXPECT_EQ(nd->dropFlag15, 1);

    EXPECT_EQ(*h->getFilbertMes(), (s_candy_mes{1, 2, 3}));
    // 63 needs the sixth bit of the third number.
    EXPECT_EQ(*h->getCandyMes(4), (s_candy_mes{2, 3, 63}));
    EXPECT_EQ(*h->getCandyMes(8), (s_candy_mes{31, 31, 1}));
    EXPECT_EQ(*h->getCandyMes(2), (s_candy_mes{}));
    EXPECT_EQ(h->getGingerMes()->maxNum, 3);
    EXPECT_FLOAT_EQ(h->getGingerMes()->bornRate, 0.25f);

    EXPECT_EQ(h->getTileMap()[0], 1);
    EXPECT_EQ(h->getTileMap()[1], 9);
    EXPECT_EQ(h->getTileMap()[2], 0x00030003);
    EXPECT_EQ(h->getTileMap()[2] >> 16, 3);
    for (int i = 3; i < kLevelCells; ++i)
        EXPECT_EQ(h->getTileMap()[static_cast<size_t>(i)], 1) << i;
    EXPECT_EQ(h->getTileCandy()[0], 0x10000000u);
    EXPECT_EQ(h->getTileCandy()[89], kClockBlue9);

    ASSERT_EQ(h->getPortals().size(), 1u);
    EXPECT_EQ(h->getPortals()[0], (s_portal{3, 4, 5, 6, true}));
    EXPECT_TRUE(h->hasPortals());

    const s_rule_map& rules = h->getAllRules();
    ASSERT_EQ(rules.size(), 2u);
    // An expected item lists type, colour, data, weight, whereas item() takes the weight before
    // the data, as the file does.
    EXPECT_EQ(rules.at("Initialization1"), (std::vector<s_drop_candy_mes>{{1, 1, 0, 100}, {11, 0, 3, 7}}));
    EXPECT_EQ(rules.at("Initialization0"), (std::vector<s_drop_candy_mes>{{1, 2, -1, 50}}));

    ASSERT_EQ(h->getSpawnTiles().size(), 2u);
    EXPECT_EQ(h->getSpawnTiles()[0], (s_spawn_tile{0, 4, "Initialization1", 100}));
    EXPECT_EQ(h->getSpawnTiles()[1], (s_spawn_tile{2, 8, "Initialization0", 2047}));

    EXPECT_EQ(h->getWinCondition(), (std::vector<s_win_condition>{{7, 12}, {15, 2}}));
    EXPECT_EQ(h->getHat(), (std::vector<unsigned int>{0x41, 0xC2}));

    EXPECT_TRUE(contains("[DECODE] level id 37"));
    EXPECT_TRUE(contains("[DECODE] score 3000 4000 6000"));
    // The skipped setting of kind 9 is still part of this count.
    EXPECT_TRUE(contains("[DECODE] mes num 5"));
    EXPECT_TRUE(contains("[DECODE] tilemap index num: 3, map num: 23"));
    EXPECT_EQ(count("[DECODE] rule item: "), 3);
    // This line is in hexadecimal, so type 11 appears as b; the next one prints the same item in
    // decimal.
    EXPECT_TRUE(contains("[DECODE] rule item: b, 7, 3, 0"));
    EXPECT_TRUE(contains("type: 11, color 0, data 3, weight: 7"));
    EXPECT_TRUE(contains("rule x: 4, y: 0, weight:100, name:Initialization1"));
    EXPECT_TRUE(contains("hat item: c2"));
    EXPECT_TRUE(contains("[DECODE] hat num: 2"));
}

TEST_F(LevelRecords, ScoreTargetsAreMadeToRise)
{
    struct Case
    {
        uint16_t stored[3];
        std::vector<float> targets;
    };
    // Three zeros give the defaults. Otherwise a target not above the one before it becomes that
    // one plus 2000, going left to right: 5000, 4000, 0 gives 7000 and then 9000. A target after a
    // 0 stays, so 0, 0, 3000 is unchanged. Results may exceed 65535, the largest value a record
    // can store.
    const Case cases[] = {
        {{0, 0, 0}, {10000, 30000, 50000}},       {{5000, 4000, 0}, {5000, 7000, 9000}},
        {{5000, 5000, 5000}, {5000, 7000, 9000}}, {{0, 0, 3000}, {0, 0, 3000}},
        {{1000, 0, 0}, {1000, 3000, 5000}},       {{0, 2000, 1000}, {0, 2000, 4000}},
        {{100, 200, 300}, {100, 200, 300}},       {{65535, 65535, 0}, {65535, 67535, 69535}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored[0]);
        TestRecord r;
        std::memcpy(r.scores, c.stored, sizeof(r.scores));
        ASSERT_TRUE(load(r));
        EXPECT_EQ(holder()->getScoreTargets(), c.targets);
    }
}

TEST_F(LevelRecords, RuleGroupHeadersAndTheFirstGroupOfANameWins)
{
    TestRecord r;
    Bytes two = item(1, 3, 10, 0);
    const Bytes more = item(12, 4, 20, 8);
    two.insert(two.end(), more.begin(), more.end());
    // The second group repeats number 3 and must be dropped, but its 16 item bytes still have to
    // be skipped. The third has no items and yet yields a name with an empty list.
    r.groups = {{0x13, item(1, 1, 5, 0)}, {0x23, two}, {0x00, {}}};
    r.spawns = {{{0, 0}, 3 | 1 << 5}};
    ASSERT_TRUE(load(r));
    const s_rule_map& rules = holder()->getAllRules();
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(rules.at(RULE_NAME[3]), (std::vector<s_drop_candy_mes>{{1, 1, 0, 5}}));
    EXPECT_TRUE(rules.at(RULE_NAME[0]).empty());
    // The fields after the groups were read where they stand.
    ASSERT_EQ(holder()->getSpawnTiles().size(), 1u);
    EXPECT_EQ(holder()->getSpawnTiles()[0].name, RULE_NAME[3]);
    EXPECT_EQ(holder()->getMoveLimit(), 20);
}

TEST_F(LevelRecords, PortalFlagsTakeOneByteForEachEightPortals)
{
    struct Case
    {
        int portals;
        Bytes flags;
        std::vector<int> shown;
    };
    // The flag bytes number the portals divided by 8, rounded up: none for 0, one for 8, two for
    // 9, six for 48. Bit 0 of the first byte belongs to the first portal.
    const Case cases[] = {
        {0, {}, {}},
        {1, {0x00}, {}},
        {8, {0x81}, {0, 7}},
        {9, {0x00, 0x01}, {8}},
        {9, {0x02, 0xFF}, {1, 8}}, // bits past the ninth portal are read by nobody
        {48, {0, 0, 0, 0, 0, 0x80}, {47}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.portals);
        TestRecord r;
        // Gives each portal its own entry cell, so a change of order shows: portal 47 starts at
        // row 7, column 4. The exit is row 9, column 8 throughout.
        for (int i = 0; i < c.portals; ++i)
            r.portals.push_back(static_cast<uint16_t>(i % 10 | (i / 10) << 4 | 9 << 8 | 8 << 12));
        r.portalFlags = c.flags;
        ASSERT_TRUE(load(r));
        const auto& portals = holder()->getPortals();
        ASSERT_EQ(portals.size(), static_cast<size_t>(c.portals));
        for (int i = 0; i < c.portals; ++i) {
            const bool shown = std::find(c.shown.begin(), c.shown.end(), i) != c.shown.end();
            EXPECT_EQ(portals[static_cast<size_t>(i)], (s_portal{i % 10, i / 10, 9, 8, shown})) << i;
        }
        // Asks for a shown portal, not just a stored one: one portal with flag 0 gives false.
        EXPECT_EQ(holder()->hasPortals(), !c.shown.empty());
        EXPECT_EQ(holder()->getMoveLimit(), 20); // read after the flag bytes
    }
}

TEST_F(LevelRecords, GoalsOfCountZeroAreDropped)
{
    struct Case
    {
        uint8_t goals[8];
        std::vector<s_win_condition> kept;
    };
    // Zero counts are removed wherever they stand, and the remaining goals keep their order. With
    // nothing left the list is empty and the record is still accepted.
    const Case cases[] = {
        {{0, 0, 0, 0, 0, 0, 0, 0}, {}},
        {{5, 1, 6, 0, 7, 255, 50, 3}, {{5, 1}, {7, 255}, {50, 3}}},
        {{9, 0, 9, 0, 9, 0, 2, 4}, {{2, 4}}},
    };
    for (const Case& c : cases) {
        TestRecord r;
        std::memcpy(r.goals, c.goals, 8);
        ASSERT_TRUE(load(r));
        EXPECT_EQ(holder()->getWinCondition(), c.kept);
    }
}

TEST_F(LevelRecords, PieceSettingsByKind)
{
    TestRecord r;
    // Three different numbers for each kind expose a mix-up of kinds or fields; kind 4 stores 4,
    // 14 and 24.
    for (int kind = 1; kind <= 8; ++kind)
        r.settings.push_back(
            {static_cast<uint8_t>(kind), static_cast<uint16_t>(kind | (kind + 10) << 5 | (kind + 20) << 10)});
    r.settings.push_back({3, 0}); // a later entry of a kind replaces the earlier one
    ASSERT_TRUE(load(r));
    // The count of log lines below is to cover only the seven getCandyMes calls of the loop.
    clear();
    for (int kind = 2; kind <= 8; ++kind) {
        const s_candy_mes* m = holder()->getCandyMes(kind);
        ASSERT_NE(m, nullptr) << kind;
        const s_candy_mes expected = kind == 3 ? s_candy_mes{} : s_candy_mes{kind, kind + 10, kind + 20};
        EXPECT_EQ(*m, expected) << kind;
    }
    EXPECT_EQ(*holder()->getFilbertMes(), (s_candy_mes{1, 11, 21}));
    EXPECT_EQ(count("------get mes: "), 7);
    EXPECT_TRUE(contains("------get mes: 4, 14, 24"));
    EXPECT_EQ(*holder()->getGingerMes(), (s_ginger_mes{}));
    // Kinds 0 and 1 have getters of their own, so getCandyMes answers them like numbers out of
    // range: null and an error line.
    for (int kind : {-1, 0, 1, 9}) {
        EXPECT_EQ(holder()->getCandyMes(kind), nullptr) << kind;
        EXPECT_TRUE(contains("[ERROR] no piece settings of kind " + std::to_string(kind)));
    }
}

TEST_F(LevelRecords, FreeMemoryEmptiesTheHolder)
{
    // Starts from a record that fills the fields checked below, since a holder that was empty
    // already would prove nothing.
    ASSERT_TRUE(load(richRecord()));
    holder()->freeMemory();
    const CtlLevelData* h = holder();
    // -1 marks an empty holder, as 0 is refused as a level id.
    EXPECT_EQ(h->getLvId(), -1);
    EXPECT_FALSE(h->isTimeLevel());
    EXPECT_FALSE(h->isDropLevel());
    EXPECT_EQ(h->getMoveLimit(), 0);
    EXPECT_TRUE(h->getScoreTargets().empty());
    EXPECT_TRUE(h->getWinCondition().empty());
    EXPECT_TRUE(h->getPortals().empty());
    EXPECT_FALSE(h->hasPortals());
    EXPECT_TRUE(h->getSpawnTiles().empty());
    EXPECT_TRUE(h->getAllRules().empty());
    EXPECT_TRUE(h->getHat().empty());
    EXPECT_EQ(*h->getFilbertMes(), (s_candy_mes{}));
    EXPECT_EQ(*h->getGingerMes(), (s_ginger_mes{}));
    EXPECT_EQ(*h->getNewDrop(), (s_new_drop{}));
    for (int i = 0; i < kLevelCells; ++i) {
        EXPECT_EQ(h->getTileMap()[static_cast<size_t>(i)], 0);
        EXPECT_EQ(h->getTileCandy()[static_cast<size_t>(i)], 0u);
    }
}

TEST_F(LevelRecords, LevelIdZeroReadsNothing)
{
    LevelFiles files({richRecord().bytes()});
    ASSERT_EQ(files.decode(1), 0);
    // Remembers the decoded level, to show that a refused id leaves the global exactly as it was.
    auto before = std::make_unique<s_level_cfg>(g_level_cfg);
    clear();
    EXPECT_EQ(files.decode(0), -1);
    EXPECT_EQ(std::memcmp(before.get(), &g_level_cfg, sizeof(s_level_cfg)), 0);
    // Ids start at 1 and the index entry is found from id - 1, so 0 must be turned away before any
    // offset is looked up.
    EXPECT_FALSE(contains("seek oft"));
    EXPECT_TRUE(contains("[ERROR] level id 0"));
}

// Records the reader must refuse; each case changes a valid record.
TEST_F(LevelRecords, BadRecordsAreRefusedAndLeaveTheHolderEmpty)
{
    struct Case
    {
        const char* name;
        void (*change)(TestRecord&);
        const char* error;
    };
    // Counts go one past what is accepted. Where a count is raised, its data is supplied as well,
    // such as 7 flag bytes for 49 portals, so the record is not refused for being short.
    const Case cases[] = {
        {"21 settings",
         [](TestRecord& r) {
             r.settings.assign(21, {1, 0});
         },
         "settings count 21"},
        {"palette past its room", [](TestRecord& r) { r.tilePalette = Bytes(253, 1); }, "palette size 253"},
        {"index block past its room", [](TestRecord& r) { r.pieceIndex = Bytes(97, 0); }, "index size 97"},
        {"49 portals",
         [](TestRecord& r) {
             r.portals.assign(49, 0x1111);
             r.portalFlags.assign(7, 0);
         },
         "portal count 49"},
        {"21 rule groups",
         [](TestRecord& r) {
             r.groups.assign(21, {0x00, {}});
         },
         "rule-group count 21"},
        {"51 spawn cells",
         [](TestRecord& r) {
             r.spawns.assign(51, {{0, 0}, 1 << 5});
         },
         "spawn-cell count 51"},
        {"193 hat bytes", [](TestRecord& r) { r.hats = Bytes(193, 0); }, "hat size 193"},
        {"palette index past the palette",
         [](TestRecord& r) {
             r.tilePalette = palette({1, 9, 17});
             r.tileIndex = Bytes(23, 0);
             // Bits 178-179 are bits 2-3 of byte 22, as 178 = 8 * 22 + 2. Using the very last cell
             // shows that the check covers the whole map.
             r.tileIndex[22] = 0x0C; // cell 89 (stream bits 178-179): index 3
         },
         "tile map is not a valid"},
        {"empty piece palette", [](TestRecord& r) { r.piecePalette.clear(); }, "piece map is not a valid"},
        {"rule group named 8", [](TestRecord& r) { r.groups[0].header = 0x18; },
         "rule group names a group past"},
        {"rule group named 15", [](TestRecord& r) { r.groups[0].header = 0x1F; },
         "rule group names a group past"},
        {"spawn cell named 8",
         [](TestRecord& r) {
             // Group names end at 7, though the field has 5 bits and a group header 4, so larger
             // numbers can be written and must be checked.
             r.spawns = {{{0, 0}, 8 | 10 << 5}};
         },
         "spawn cell names"},
        {"spawn cell named 31",
         [](TestRecord& r) {
             r.spawns = {{{0, 0}, 31}};
         },
         "spawn cell names"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A valid level goes in first, which proves that the default record loads and gives the
        // holder something to lose.
        ASSERT_TRUE(load(TestRecord{}));
        ASSERT_EQ(holder()->getLvId(), 1);
        clear();
        TestRecord r;
        c.change(r);
        // Needed because load() returns early when decoding fails and would leave level 1 in
        // place.
        holder()->freeMemory(); // as initLvMesById does
        EXPECT_FALSE(load(r));
        EXPECT_EQ(holder()->getLvId(), -1);
        EXPECT_TRUE(contains(c.error)) << joined();
        EXPECT_TRUE(contains("[ERROR]"));
    }
}

TEST_F(LevelRecords, EveryTruncationOfARecordIsRefused)
{
    const Bytes whole = richRecord().bytes();
    for (size_t size = 0; size < whole.size(); ++size) {
        // A buffer of exactly `size` bytes, so that a read past it is caught.
        auto data = std::make_unique<uint8_t[]>(size ? size : 1);
        // Copies only the first bytes of the record. The allocation above is at least one byte, so
        // size 0 also has a buffer, one the reader must not touch.
        std::memcpy(data.get(), whole.data(), size);
        const uint8_t index[3] = {0, 0, 0};
        EXPECT_EQ(level_decode(1, data.get(), size, index, 3), -1) << size;
    }
    EXPECT_TRUE(contains("runs past the end of the data file"));
    EXPECT_TRUE(contains("past the end of the data file (0 bytes)"));
    // The untouched record decodes, so the failures above come from the missing bytes alone.
    const uint8_t index[3] = {0, 0, 0};
    EXPECT_EQ(level_decode(1, whole.data(), whole.size(), index, 3), 0);
}

TEST_F(LevelRecords, IdsAndOffsetsOutsideTheFilesAreRefused)
{
    const Bytes a = TestRecord{}.bytes();
    LevelFiles two({a, a});
    struct Case
    {
        const char* name;
        Bytes index;
        unsigned short id;
        const char* error;
    };
    auto entry = [](uint32_t offset) {
        Bytes out;
        putLE(out, offset, 3);
        return out;
    };
    const uint32_t size = static_cast<uint32_t>(two.data.size());
    // The index has 3 bytes per level and a partial entry does not count: 2 bytes are 0 levels. An
    // offset equal to the data size is already outside, while size - 5 lies inside but leaves too
    // few bytes for a record.
    const Case cases[] = {
        {"id past the index", two.index, 3, "level 3 is past the index of 2 levels"},
        {"an index of one short entry", {0, 0}, 1, "level 1 is past the index of 0 levels"},
        {"no index", {}, 1, "past the index"},
        {"offset at the end of the data", entry(size), 1, "past the end of the data file"},
        {"offset far past the data", {0xFF, 0xFF, 0xFF}, 1, "starts at byte 16777215"},
        {"a record cut short by the file's end", entry(size - 5), 1, "runs past the end of the data file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        EXPECT_EQ(level_decode(c.id, two.data.data(), two.data.size(), c.index.data(), c.index.size()), -1);
        EXPECT_TRUE(contains(c.error)) << joined();
    }
    // Offsets need not be in id order.
    Bytes swapped = {two.index[3], two.index[4], two.index[5], two.index[0], two.index[1], two.index[2]};
    // Level 2 now starts at offset 0 and level 1 behind it, so a record's end cannot be taken from
    // the next index entry.
    EXPECT_EQ(level_decode(2, two.data.data(), two.data.size(), swapped.data(), swapped.size()), 0);
    EXPECT_EQ(level_decode(1, two.data.data(), two.data.size(), swapped.data(), swapped.size()), 0);
}

} // namespace

#pragma once

// The level files: a data file of one variable-length record per level and an
// index file of 3-byte little-endian record offsets (level k at bytes
// 3(k - 1)..3(k - 1) + 2). Records hold little-endian numbers and no lengths
// beyond their own count and size bytes. The reader decodes one record into
// the fixed room of g_level_cfg; the writer builds records from the holder.

#include <cstddef>
#include <string>
#include <vector>

struct s_level_data;

// Room of the decoded record; the reader refuses counts and sizes beyond it.
constexpr int kLevelMaxSettings = 20;
constexpr int kLevelMaxPaletteEntries = 63; // the size byte counts 4 bytes per entry
constexpr int kLevelMaxIndexBytes = 96;
constexpr int kLevelMaxPortals = 48;
constexpr int kLevelMaxRuleGroups = 20;
constexpr int kLevelMaxRuleItems = 15; // a group header has 4 bits for the count
constexpr int kLevelMaxSpawnCells = 50;
constexpr int kLevelMaxHatBytes = 192;
constexpr int kLevelMaxGoals = 4;
constexpr int kLevelRuleItemBytes = 8;
constexpr int kLevelIndexEntryBytes = 3;
// Level ids fill 13 bits of the level word; offsets 24 bits of an index entry.
constexpr int kLevelMaxId = 0x1FFF;
constexpr size_t kLevelMaxOffset = 0xFFFFFF;

// File names by level type: type 4 reads the "_new150" pair.
constexpr int kLevelTypeNew150 = 4;
constexpr const char* kLevelDataFile = "levels_1630.png";
constexpr const char* kLevelIndexFile = "levelsIndex_1630.png";
constexpr const char* kLevelDataFileNew150 = "levels_1630_new150.png";
constexpr const char* kLevelIndexFileNew150 = "levelsIndex_1630_new150.png";
// What level_encode_process writes in the writable directory.
constexpr const char* kLevelEncodeDataFile = "levels.png";
constexpr const char* kLevelEncodeIndexFile = "levelsIndex.png";

// One packed map: a palette of distinct 32-bit words and bit-packed indices.
struct s_map_cfg
{
    unsigned char paletteSize; // bytes, 4 per entry
    unsigned char palette[kLevelMaxPaletteEntries * 4];
    unsigned char indexSize; // bytes
    unsigned char index[kLevelMaxIndexBytes];
};

// One rule group: header (bits 0-3 name index, 4-7 item count) and its items.
struct s_rule_cfg
{
    unsigned char header;
    unsigned char items[kLevelMaxRuleItems * kLevelRuleItemBytes];
};

// One record as stored, each variable part as its count or size and its bytes.
struct s_level_cfg
{
    unsigned short levelWord; // bits 0-12 id, 13 drop level, 14 time level
    unsigned short scores[3];
    unsigned short newDrop;
    unsigned char mesNum;
    unsigned char mes[kLevelMaxSettings * 4];
    s_map_cfg tileMap;
    s_map_cfg candyMap;
    unsigned char portalNum;
    unsigned char portals[kLevelMaxPortals * 2];
    unsigned char portalFlags[(kLevelMaxPortals + 7) / 8];
    unsigned char ruleNum;
    s_rule_cfg rules[kLevelMaxRuleGroups];
    unsigned char spawnNum;
    unsigned char spawns[kLevelMaxSpawnCells * 4];
    unsigned char moveLimit;
    unsigned char goals[kLevelMaxGoals * 2];
    unsigned char hatSize;
    unsigned char hats[kLevelMaxHatBytes];
};

// The one decoded record of the program, refilled by every read.
extern s_level_cfg g_level_cfg;

// The little-endian number of count (1 to 4) bytes.
unsigned int level_read_le(const unsigned char* bytes, int count);

// Index width in bits for a palette of n entries (1 to 63).
int map_index_bits(int paletteEntries);

// Reads both level files of the current level type whole, decodes level id and
// hands the record to CtlLevelData::setLevelData. 0 on success; -1 (logged)
// when a file is missing or the level is refused. The second argument is unused.
int level_decode_process(int id, bool);

// Decodes level id's record into g_level_cfg. -1 (logged) for id 0 (the record
// is left as it was) and for a refused level: an id past the index, an offset
// past the data, a record that runs past it, a count or size past its room
// (the record is then left cleared).
[[nodiscard]] int level_decode(unsigned short id, const unsigned char* data, size_t dataSize,
                               const unsigned char* index, size_t indexSize);

// Unpacks a map into 90 words. -1 for a palette or index block past its room,
// an empty palette or an index past the palette; 0 otherwise.
[[nodiscard]] int map_decode(const s_map_cfg* map, unsigned int* words);
// Packs 90 words, palette in order of first occurrence. -1 (logged) for more
// than 63 distinct words, which the size byte cannot hold; 0 otherwise.
[[nodiscard]] int map_encode(s_map_cfg* map, const unsigned int* words);
// Index of the first element equal to value, or -1.
int match_in_array(const unsigned int* values, unsigned int count, unsigned int value);

// Builds the stored record of a level, the inverse of setLevelData. False with
// a message naming the field when a value does not fit the format.
[[nodiscard]] bool level_record_from_level(const s_level_data& level, s_level_cfg* record,
                                           std::string* error);
// Appends the record to a data file and its offset to an index file (both in
// memory). False with a message when the offset no longer fits 24 bits.
[[nodiscard]] bool level_record_append(const s_level_cfg& record, std::vector<unsigned char>& data,
                                       std::vector<unsigned char>& index, std::string* error);

// The authoring writer: loads every level of the set (game::_game_level_len)
// through the holder and writes them anew as "levels.png" and "levelsIndex.png"
// in the writable directory. 0 on success; -1 (logged) when a level cannot be
// read or rebuilt or a file cannot be written.
int level_encode_process();

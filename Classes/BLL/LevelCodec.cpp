/*
 * Converts levels between their packed byte form and memory, in both directions. Reading goes from
 * level_decode_process through level_decode, where a RecordReader copies one record into the
 * shared g_level_cfg, and ends in CtlLevelData, which receives that record. Writing runs the other
 * way: level_encode_process takes loaded levels from CtlLevelData, level_record_from_level packs
 * them under the range checks of a RecordBuilder, and level_record_append adds the bytes and their
 * offset to two growing buffers. Both helpers keep the first error and turn later steps into
 * no-ops. The field order in level_decode and appendRecord is the format itself, so the two must
 * change together.
 */
#include "LevelCodec.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "CtlLevelData.h"
#include "GameTables.h"
#include "base/Log.h"
#include "game.h"
#include "platform/FileUtils.h"

using fenmo2d::log;
using fenmo2d::logDebug;
using fenmo2d::logError;

// Starts zeroed, having static storage. It is shared without a lock, so one decode must be
// finished and its record consumed before the next begins.
s_level_cfg g_level_cfg;

unsigned int level_read_le(const unsigned char* bytes, int count)
{
    unsigned int value = 0;
    // Goes from the last byte to the first, so the highest byte is shifted furthest. The bytes 34
    // 12 (hex) give 0x12, then 0x1234.
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | bytes[i];
    return value;
}

namespace {

// Counterpart of level_read_le. Bits above the count bytes are dropped silently, so callers check
// ranges before they pack a value.
void writeLE(unsigned char* bytes, unsigned int value, int count)
{
    for (int i = 0; i < count; ++i)
        bytes[i] = static_cast<unsigned char>(value >> (8 * i));
}

// Reads forward over one buffer. The first failure is kept; every later read
// yields zeros and copies nothing, so the caller checks once at the end.
class RecordReader
{
  public:
    // pos must not exceed size: take() subtracts the two as unsigned numbers. level_decode ensures
    // this by refusing an offset at or past the end of the data.
    RecordReader(const unsigned char* bytes, size_t size, size_t pos) : _bytes(bytes), _size(size), _pos(pos)
    {
    }

    // The message doubles as the state flag: an empty text means no failure. A message passed to
    // fail() must therefore never format to an empty string.
    bool ok() const { return _error[0] == 0; }
    const char* error() const { return _error; }

    unsigned int u8()
    {
        // Preset to zero because take() leaves its target untouched after a failure; that is how a
        // failed read yields 0.
        unsigned char byte = 0;
        take(&byte, 1);
        return byte;
    }
    unsigned int u16()
    {
        unsigned char bytes[2] = {};
        take(bytes, 2);
        return level_read_le(bytes, 2);
    }
    // A count byte that must not exceed what the record has room for.
    unsigned int count(const char* what, unsigned int max)
    {
        unsigned int n = u8();
        if (ok() && n > max) fail("%s %u is more than the record holds (%u)", what, n, max);
        // Returning 0 after a failure lets the caller size the next block() or loop with the
        // result and do nothing, instead of using the refused number.
        return ok() ? n : 0;
    }
    // count bytes into room, which the caller sized by count().
    void block(unsigned char* room, size_t count) { take(room, count); }

    // In the format attribute the hidden this pointer is argument 1, so the format string is 2 and
    // its values start at 3.
    void fail(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        if (!ok()) return;
        va_list args;
        va_start(args, format);
        // Cuts a long message to the 160-byte room, with its terminating zero kept.
        std::vsnprintf(_error, sizeof(_error), format, args);
        va_end(args);
    }

  private:
    void take(unsigned char* out, size_t count)
    {
        if (!ok()) return;
        // Compares with the bytes left rather than testing _pos + count, which could wrap. As _pos
        // moves only after this test, it stays within _size.
        if (count > _size - _pos) {
            fail("the record runs past the end of the data file at byte %zu", _size);
            return;
        }
        std::memcpy(out, _bytes + _pos, count);
        _pos += count;
    }

    const unsigned char* _bytes;
    size_t _size;
    size_t _pos;
    char _error[160] = {};
};

// The limits come from the room of s_map_cfg: 252 palette bytes and 96 index bytes. Whether the
// palette is empty or an index points past it is left to map_decode.
void readMap(RecordReader& in, s_map_cfg& map)
{
    map.paletteSize = static_cast<unsigned char>(in.count("palette size", sizeof(map.palette)));
    in.block(map.palette, map.paletteSize);
    map.indexSize = static_cast<unsigned char>(in.count("index size", sizeof(map.index)));
    in.block(map.index, map.indexSize);
}

// Builds one record field by field; the first value that does not fit is kept as the error.
class RecordBuilder
{
  public:
    // error may be null; failures are then known only through ok().
    explicit RecordBuilder(std::string* error) : _error(error) {}

    bool ok() const { return _ok; }
    bool fits(long long value, long long lo, long long hi, const std::string& what)
    {
        // Once something has failed, even a value in range gives false. Code guarded by fits()
        // therefore stops packing, and the first message stays.
        if (!_ok) return false;
        if (value >= lo && value <= hi) return true;
        return fail(what + " is " + std::to_string(value) + ", outside " + std::to_string(lo) + " to " +
                    std::to_string(hi));
    }
    bool fail(const std::string& message)
    {
        if (_ok && _error) *_error = message;
        _ok = false;
        return false;
    }

  private:
    std::string* _error;
    bool _ok = true;
};

// Writes the used part of each array, not its whole room, in the order level_decode reads it. It
// trusts the counts in the record, so they must be within the limits that level_decode and
// level_record_from_level enforce.
void appendRecord(const s_level_cfg& c, std::vector<unsigned char>& out)
{
    auto put = [&out](unsigned int value, int count) {
        for (int i = 0; i < count; ++i)
            out.push_back(static_cast<unsigned char>(value >> (8 * i)));
    };
    auto putBytes = [&out](const unsigned char* bytes, size_t count) {
        out.insert(out.end(), bytes, bytes + count);
    };
    auto putMap = [&](const s_map_cfg& map) {
        put(map.paletteSize, 1);
        putBytes(map.palette, map.paletteSize);
        put(map.indexSize, 1);
        putBytes(map.index, map.indexSize);
    };
    put(c.levelWord, 2);
    for (unsigned short score : c.scores)
        put(score, 2);
    put(c.newDrop, 2);
    put(c.mesNum, 1);
    putBytes(c.mes, 4u * c.mesNum);
    putMap(c.tileMap);
    putMap(c.candyMap);
    put(c.portalNum, 1);
    putBytes(c.portals, 2u * c.portalNum);
    // One bit per portal, rounded up to whole bytes: 8 portals take 1 byte, 9 take 2. The reader
    // uses the same formula, as the size is not stored.
    putBytes(c.portalFlags, (c.portalNum + 7u) / 8u);
    put(c.ruleNum, 1);
    for (int g = 0; g < c.ruleNum; ++g) {
        put(c.rules[g].header, 1);
        putBytes(c.rules[g].items, static_cast<size_t>(kLevelRuleItemBytes) * (c.rules[g].header >> 4));
    }
    put(c.spawnNum, 1);
    putBytes(c.spawns, 4u * c.spawnNum);
    put(c.moveLimit, 1);
    // The goals have no count byte. All 8 bytes are written, unused slots as zeros.
    putBytes(c.goals, sizeof(c.goals));
    put(c.hatSize, 1);
    putBytes(c.hats, c.hatSize);
}

// The position in RULE_NAME is what the record stores, so reordering that table changes the
// meaning of records already written. A name that is not in it gives 0.
int ruleNameIndex(const std::string& name)
{
    for (size_t i = 0; i < RULE_NAME.size(); ++i)
        if (RULE_NAME[i] == name) return static_cast<int>(i);
    return 0;
}

} // namespace

int map_index_bits(int paletteEntries)
{
    // Starts at 1, so a palette of one entry still uses one bit per cell. Five entries need 3
    // bits, since 4 < 5 <= 8.
    int bits = 1;
    while ((1 << bits) < paletteEntries)
        ++bits;
    return bits;
}

// A count of 0 gives -1, which map_encode relies on for its first cell, when the palette is still
// empty.
int match_in_array(const unsigned int* values, unsigned int count, unsigned int value)
{
    for (unsigned int i = 0; i < count; ++i)
        if (values[i] == value) return static_cast<int>(i);
    return -1;
}

int map_decode(const s_map_cfg* map, unsigned int* words)
{
    // The size bytes can hold up to 255, more than either array has, so they are tested before
    // anything is read through them.
    if (map->paletteSize > sizeof(map->palette) || map->indexSize > sizeof(map->index)) return -1;
    const int entries = map->paletteSize / 4;
    if (entries == 0) return -1;
    const int bits = map_index_bits(entries);
    for (int cell = 0; cell < kLevelCells; ++cell) {
        int index = 0;
        for (int b = 0; b < bits; ++b) {
            // Indices are packed without gaps, lowest bit first, and may cross a byte border. With
            // 3 bits per cell, cell 2 covers bits 6 to 8: the top two bits of byte 0 and the
            // lowest bit of byte 1.
            const int m = cell * bits + b;
            // Bytes past the stored block read as the cleared room, zero.
            const unsigned int byte = m / 8 < map->indexSize ? map->index[m / 8] : 0;
            index |= static_cast<int>((byte >> (m % 8)) & 1u) << b;
        }
        // The bit width can express more values than the palette has: 5 entries use 3 bits, so 5,
        // 6 and 7 are refused here. Words of earlier cells are already written by then, so the
        // output counts only when 0 is returned.
        if (index >= entries) return -1;
        words[cell] = level_read_le(map->palette + 4 * index, 4);
    }
    return 0;
}

int map_encode(s_map_cfg* map, const unsigned int* words)
{
    std::memset(map, 0, sizeof(*map));
    // Has room for one word per cell, the worst case, so the count can pass the storable limit
    // here and be tested once after the loop.
    unsigned int palette[kLevelCells];
    unsigned int entries = 0;
    int indices[kLevelCells];
    for (int cell = 0; cell < kLevelCells; ++cell) {
        int found = match_in_array(palette, entries, words[cell]);
        if (found < 0) {
            found = static_cast<int>(entries);
            palette[entries++] = words[cell];
        }
        indices[cell] = found;
    }
    logDebug("idx num : %u", entries);
    if (entries > static_cast<unsigned int>(kLevelMaxPaletteEntries)) {
        logError("[ERROR] a map of %u distinct words cannot be stored: the palette holds %d", entries,
                 kLevelMaxPaletteEntries);
        std::memset(map, 0, sizeof(*map));
        return -1;
    }
    map->paletteSize = static_cast<unsigned char>(entries * 4);
    for (unsigned int i = 0; i < entries; ++i)
        writeLE(map->palette + 4 * i, palette[i], 4);
    // The words A B A C give palette A, B, C and indices 0, 1, 0, 2 at 2 bits each, so the first
    // index byte is 0x84. Only set bits are written, which needs the array cleared beforehand.
    const int bits = map_index_bits(static_cast<int>(entries));
    for (int cell = 0; cell < kLevelCells; ++cell)
        for (int b = 0; b < bits; ++b)
            if (indices[cell] >> b & 1) {
                const int m = cell * bits + b;
                map->index[m / 8] |= static_cast<unsigned char>(1u << (m % 8));
            }
    // Rounds up to whole bytes. With 90 cells, 3 entries give 180 bits and 23 bytes; the largest
    // palette, 63 entries, gives 540 bits and 68 bytes, within the 96 available.
    map->indexSize = static_cast<unsigned char>((kLevelCells * bits + 7) / 8);
    return 0;
}

int level_decode(unsigned short id, const unsigned char* data, size_t dataSize, const unsigned char* index,
                 size_t indexSize)
{
    if (id == 0) {
        logError("[ERROR] level id 0 is not a level");
        return -1;
    }
    const size_t entry = static_cast<size_t>(kLevelIndexEntryBytes) * (id - 1u);
    logDebug("seek oft: %zx", entry);
    // indexSize is compared with one entry first, because the subtraction would wrap for a smaller
    // index. Level 3 has its entry at byte 6 and so needs an index of at least 9 bytes.
    if (!index || indexSize < kLevelIndexEntryBytes || entry > indexSize - kLevelIndexEntryBytes) {
        logError("[ERROR] level %u is past the index of %zu levels", id, indexSize / kLevelIndexEntryBytes);
        return -1;
    }
    const size_t offset = level_read_le(index + entry, kLevelIndexEntryBytes);
    logDebug("file index: %zx", offset);

    s_level_cfg& c = g_level_cfg;
    // Refusals before this point leave the previous record in place; those after it leave zeros.
    std::memset(&c, 0, sizeof(c));
    if (!data || offset >= dataSize) {
        logError("[ERROR] level %u starts at byte %zu, past the end of the data file (%zu bytes)", id, offset,
                 dataSize);
        return -1;
    }
    RecordReader in(data, dataSize, offset);
    c.levelWord = static_cast<unsigned short>(in.u16());
    logDebug("[DECODE] level id %d", c.levelWord & kLevelMaxId);
    for (unsigned short& score : c.scores)
        score = static_cast<unsigned short>(in.u16());
    logDebug("[DECODE] score %d %d %d", c.scores[0], c.scores[1], c.scores[2]);
    c.newDrop = static_cast<unsigned short>(in.u16());
    logDebug("[DECODE] new drop %x", c.newDrop);

    c.mesNum = static_cast<unsigned char>(in.count("settings count", kLevelMaxSettings));
    // An entry is 4 bytes: the kind in byte 0 and a 16-bit value in bytes 2 and 3.
    in.block(c.mes, 4u * c.mesNum);
    for (int i = 0; i < c.mesNum && in.ok(); ++i)
        logDebug("[DECODE] mes %x %x", c.mes[4 * i], level_read_le(c.mes + 4 * i + 2, 2));
    logDebug("[DECODE] mes num %d", c.mesNum);

    readMap(in, c.tileMap);
    logDebug("[DECODE] tilemap index num: %d, map num: %d", c.tileMap.paletteSize / 4, c.tileMap.indexSize);
    readMap(in, c.candyMap);
    logDebug("[DECODE] candymap index num: %d, map num: %d", c.candyMap.paletteSize / 4,
             c.candyMap.indexSize);

    c.portalNum = static_cast<unsigned char>(in.count("portal count", kLevelMaxPortals));
    in.block(c.portals, 2u * c.portalNum);
    in.block(c.portalFlags, (c.portalNum + 7u) / 8u);
    logDebug("[DECODE] portals num: %d", c.portalNum);

    c.ruleNum = static_cast<unsigned char>(in.count("rule-group count", kLevelMaxRuleGroups));
    logDebug("[DECODE] rule num: %d", c.ruleNum);
    for (int g = 0; g < c.ruleNum && in.ok(); ++g) {
        s_rule_cfg& group = c.rules[g];
        group.header = static_cast<unsigned char>(in.u8());
        const int items = group.header >> 4;
        // Needs no count() check: the upper 4 bits of the header cannot exceed 15, and the group
        // has room for 15 items.
        in.block(group.items, static_cast<size_t>(kLevelRuleItemBytes) * items);
        for (int i = 0; i < items && in.ok(); ++i) {
            const unsigned char* item = group.items + kLevelRuleItemBytes * i;
            logDebug("[DECODE] rule item: %x, %x, %x, %x", level_read_le(item, 2), level_read_le(item + 2, 2),
                     level_read_le(item + 4, 2), level_read_le(item + 6, 2));
        }
    }

    c.spawnNum = static_cast<unsigned char>(in.count("spawn-cell count", kLevelMaxSpawnCells));
    in.block(c.spawns, 4u * c.spawnNum);
    c.moveLimit = static_cast<unsigned char>(in.u8());
    in.block(c.goals, sizeof(c.goals));
    c.hatSize = static_cast<unsigned char>(in.count("hat size", kLevelMaxHatBytes));
    in.block(c.hats, c.hatSize);
    logDebug("[DECODE] hat num: %d", c.hatSize / 4);

    // The single check for the whole record, enough because the reader keeps its first failure.
    // The record is cleared so that no half-filled level remains in the shared g_level_cfg.
    if (!in.ok()) {
        logError("[ERROR] level %u: %s", id, in.error());
        std::memset(&c, 0, sizeof(c));
        return -1;
    }
    return 0;
}

int level_decode_process(int id, bool)
{
    const bool new150 = game::_levelType == kLevelTypeNew150;
    const char* dataName = new150 ? kLevelDataFileNew150 : kLevelDataFile;
    const char* indexName = new150 ? kLevelIndexFileNew150 : kLevelIndexFile;
    // Tested before the cast to unsigned short below, which would turn 65537 into level 1.
    if (id < 1 || id > 0xFFFF) {
        logError("[ERROR] level id %d is not a level", id);
        return -1;
    }
    auto* files = fenmo2d::FileUtils::getInstance();
    const fenmo2d::Data data = files->getDataFromFile(dataName);
    const fenmo2d::Data index = files->getDataFromFile(indexName);
    if (data.isNull() || index.isNull()) {
        logError("[ERROR] level files \"%s\" and \"%s\" cannot be read", dataName, indexName);
        return -1;
    }
    if (level_decode(static_cast<unsigned short>(id), data.getBytes(), data.getSize(), index.getBytes(),
                     index.getSize()) != 0)
        return -1;
    return CtlLevelData::getInstance()->setLevelData(&g_level_cfg) ? 0 : -1;
}

bool level_record_from_level(const s_level_data& level, s_level_cfg* record, std::string* error)
{
    s_level_cfg& c = *record;
    // Packing below relies on this: unused slots stay zero, flag bits are added with |=, and
    // mesNum counts up from 0.
    std::memset(&c, 0, sizeof(c));
    RecordBuilder b(error);

    // Id 5 of a drop level becomes 0x2005. The id must fit 13 bits or it would run into the two
    // flags.
    if (b.fits(level.lvId, 1, kLevelMaxId, "level id"))
        c.levelWord = static_cast<unsigned short>(level.lvId | (level.dropLevel ? 1 << 13 : 0) |
                                                  (level.timeLevel ? 1 << 14 : 0));
    if (level.scoreTargets.size() != 3) b.fail("a level has three score targets");
    for (size_t i = 0; i < level.scoreTargets.size() && i < 3 && b.ok(); ++i) {
        const float t = level.scoreTargets[i];
        // Written as a negated equality so that NaN, which equals nothing, is refused as well.
        if (!(t == std::floor(t)))
            b.fail("score target " + std::to_string(i + 1) + " is not a whole number");
        else if (b.fits(static_cast<long long>(t), 0, 0xFFFF, "score target " + std::to_string(i + 1)))
            c.scores[i] = static_cast<unsigned short>(t);
    }

    const s_new_drop& nd = level.newDrop;
    // Two 6-bit values and four single bits fill the 16 bits. Low 5, high 2 and flag 12 set give 5
    // + 128 + 4096 = 0x1085.
    if (b.fits(nd.dropFlag12, 0, 1, "new-drop flag 12") && b.fits(nd.dropFlag13, 0, 1, "new-drop flag 13") &&
        b.fits(nd.dropFlag14, 0, 1, "new-drop flag 14") && b.fits(nd.dropFlag15, 0, 1, "new-drop flag 15") &&
        b.fits(nd.dropValueLow, 0, 63, "new-drop low value") &&
        b.fits(nd.dropValueHigh, 0, 63, "new-drop high value"))
        c.newDrop =
            static_cast<unsigned short>(nd.dropValueLow | nd.dropValueHigh << 6 | nd.dropFlag12 << 12 |
                                        nd.dropFlag13 << 13 | nd.dropFlag14 << 14 | nd.dropFlag15 << 15);

    // Byte 1 of the entry is not written and stays zero.
    auto addSetting = [&](int kind, unsigned int value) {
        unsigned char* entry = c.mes + 4 * c.mesNum++;
        entry[0] = static_cast<unsigned char>(kind);
        writeLE(entry + 2, value, 2);
    };
    const s_ginger_mes& ginger = level.gingerMes;
    // With both values zero no entry is stored. Otherwise the maximum takes the low 5 bits and the
    // chance, in whole percent, the 11 above: 3 and 0.25 give 3 + (25 << 5) = 803.
    if (ginger.maxNum != 0 || ginger.bornRate != 0.0f) {
        const float percent = ginger.bornRate * 100.0f;
        // Comes before lround, whose result is unspecified for NaN or infinity.
        if (!std::isfinite(percent))
            b.fail("ginger birth chance is not a number");
        else if (b.fits(ginger.maxNum, 0, 31, "ginger maximum") &&
                 b.fits(std::lround(percent), 0, 2047, "ginger birth chance in percent"))
            addSetting(kLevelSettingGinger, static_cast<unsigned int>(ginger.maxNum) |
                                                static_cast<unsigned int>(std::lround(percent)) << 5);
    }
    for (int kind = kLevelSettingFilbert; kind <= kLevelSettingLast && b.ok(); ++kind) {
        const s_candy_mes& m = kind == kLevelSettingFilbert
                                   ? level.filbertMes
                                   : level.candyMes[static_cast<size_t>(kind - kLevelSettingFirstPiece)];
        // An all-zero setting takes no slot. Minimum 1, maximum 4 and interval 2 pack as 1 + (4 <<
        // 5) + (2 << 10) = 2177.
        if (m.minNum == 0 && m.maxNum == 0 && m.interval == 0) continue;
        const std::string what = "settings of kind " + std::to_string(kind);
        if (b.fits(m.minNum, 0, 31, what + ": minimum") && b.fits(m.maxNum, 0, 31, what + ": maximum") &&
            b.fits(m.interval, 0, 63, what + ": interval"))
            addSetting(kind, static_cast<unsigned int>(m.minNum | m.maxNum << 5 | m.interval << 10));
    }

    // Skips both maps after an earlier failure, so map_encode does not log a second error.
    if (b.ok()) {
        unsigned int words[kLevelCells];
        for (int i = 0; i < kLevelCells; ++i)
            words[i] = static_cast<unsigned int>(level.tileMap[static_cast<size_t>(i)]);
        if (map_encode(&c.tileMap, words) != 0)
            b.fail("the tile map has more than 63 distinct words");
        else if (map_encode(&c.candyMap, level.tileCandy.data()) != 0)
            b.fail("the piece map has more than 63 distinct words");
    }

    if (b.fits(static_cast<long long>(level.portals.size()), 0, kLevelMaxPortals, "portal count")) {
        c.portalNum = static_cast<unsigned char>(level.portals.size());
        for (size_t i = 0; i < level.portals.size() && b.ok(); ++i) {
            const s_portal& p = level.portals[i];
            const std::string what = "portal " + std::to_string(i + 1);
            if (b.fits(p.entryRow, 0, 15, what + ": entry row") &&
                b.fits(p.entryCol, 0, 15, what + ": entry column") &&
                b.fits(p.exitRow, 0, 15, what + ": exit row") &&
                b.fits(p.exitCol, 0, 15, what + ": exit column"))
                writeLE(c.portals + 2 * i,
                        static_cast<unsigned int>(p.entryRow | p.entryCol << 4 | p.exitRow << 8 |
                                                  p.exitCol << 12),
                        2);
            if (p.shown) c.portalFlags[i / 8] |= static_cast<unsigned char>(1u << (i % 8));
        }
    }

    // The group count is checked before g indexes the array. Groups are stored in the iteration
    // order of level.rules.
    if (b.fits(static_cast<long long>(level.rules.size()), 0, kLevelMaxRuleGroups, "rule-group count")) {
        c.ruleNum = static_cast<unsigned char>(level.rules.size());
        int g = 0;
        for (const auto& [name, items] : level.rules) {
            if (!b.fits(static_cast<long long>(items.size()), 0, kLevelMaxRuleItems,
                        "item count of rule group " + name))
                break;
            s_rule_cfg& group = c.rules[g++];
            // The item count must already be known to fit 4 bits, as checked above. Name index 2
            // with 3 items gives 0x32.
            group.header = static_cast<unsigned char>(ruleNameIndex(name) | items.size() << 4);
            for (size_t i = 0; i < items.size() && b.ok(); ++i) {
                const s_drop_candy_mes& m = items[i];
                const std::string what = "rule group " + name + " item " + std::to_string(i + 1);
                unsigned char* item = group.items + kLevelRuleItemBytes * i;
                if (b.fits(m.type, 0, 255, what + ": type") && b.fits(m.color, 0, 255, what + ": colour") &&
                    b.fits(m.weight, 0, 0xFFFF, what + ": weight")) {
                    item[0] = static_cast<unsigned char>(m.type);
                    item[1] = static_cast<unsigned char>(m.color);
                    writeLE(item + 2, static_cast<unsigned int>(m.weight), 2);
                    writeLE(item + 4, static_cast<unsigned int>(m.data), 4);
                }
            }
        }
    }

    if (b.fits(static_cast<long long>(level.spawnTiles.size()), 0, kLevelMaxSpawnCells, "spawn-cell count")) {
        c.spawnNum = static_cast<unsigned char>(level.spawnTiles.size());
        for (size_t i = 0; i < level.spawnTiles.size() && b.ok(); ++i) {
            const s_spawn_tile& s = level.spawnTiles[i];
            const std::string what = "spawn cell " + std::to_string(i + 1);
            unsigned char* entry = c.spawns + 4 * i;
            if (b.fits(s.row, 0, 255, what + ": row") && b.fits(s.col, 0, 255, what + ": column") &&
                b.fits(s.weight, 0, 2047, what + ": weight")) {
                entry[0] = static_cast<unsigned char>(s.row);
                entry[1] = static_cast<unsigned char>(s.col);
                // The name index takes the low 5 bits and the weight the 11 above, hence the limit
                // of 2047. Index 2 with weight 100 gives 2 + 3200 = 3202.
                writeLE(entry + 2, static_cast<unsigned int>(ruleNameIndex(s.name) | s.weight << 5), 2);
            }
        }
    }

    if (b.fits(level.moveLimit, 0, 255, "move limit"))
        c.moveLimit = static_cast<unsigned char>(level.moveLimit);
    if (b.fits(static_cast<long long>(level.winConditions.size()), 0, kLevelMaxGoals, "goal count"))
        for (size_t i = 0; i < level.winConditions.size() && b.ok(); ++i) {
            const s_win_condition& goal = level.winConditions[i];
            const std::string what = "goal " + std::to_string(i + 1);
            // The count starts at 1 because no number of goals is stored: a slot with count 0 is
            // an unused one.
            if (b.fits(goal.kind, 0, 255, what + ": kind") && b.fits(goal.count, 1, 255, what + ": count")) {
                c.goals[2 * i] = static_cast<unsigned char>(goal.kind);
                c.goals[2 * i + 1] = static_cast<unsigned char>(goal.count);
            }
        }
    if (b.fits(static_cast<long long>(level.hats.size()), 0, kLevelMaxHatBytes / 4, "hat-list length")) {
        // Stored in bytes, not entries: the 48 hats allowed give 192, which still fits the byte.
        c.hatSize = static_cast<unsigned char>(4 * level.hats.size());
        for (size_t i = 0; i < level.hats.size(); ++i)
            writeLE(c.hats + 4 * i, level.hats[i], 4);
    }

    // Steps after a failure may have left parts filled in, such as portal flags, so a refused
    // level is handed back as zeros.
    if (!b.ok()) std::memset(&c, 0, sizeof(c));
    return b.ok();
}

bool level_record_append(const s_level_cfg& record, std::vector<unsigned char>& data,
                         std::vector<unsigned char>& index, std::string* error)
{
    // Tests where the record starts, not where it ends, and does so before either buffer is
    // touched, so a refusal leaves both as they were.
    if (data.size() > kLevelMaxOffset) {
        if (error) *error = "the data file has grown past the 24-bit offsets of the index";
        return false;
    }
    unsigned char entry[kLevelIndexEntryBytes];
    // The offset must be taken before appendRecord grows the data. A size of 0x012345 is stored as
    // 45 23 01.
    writeLE(entry, static_cast<unsigned int>(data.size()), kLevelIndexEntryBytes);
    index.insert(index.end(), entry, entry + kLevelIndexEntryBytes);
    appendRecord(record, data);
    return true;
}

int level_encode_process()
{
    CtlLevelData* holder = CtlLevelData::getInstance();
    std::vector<unsigned char> data;
    std::vector<unsigned char> index;
    std::string error;
    s_level_cfg record;
    // Ids must run upwards from 1 without gaps, since an index entry carries no id and its
    // position alone names the level.
    for (int id = 1; id <= game::_game_level_len; ++id) {
        holder->initLvMesById(id);
        if (holder->getLvId() == -1) {
            logError("[ERROR] level %d cannot be read; nothing is written", id);
            return -1;
        }
        if (!level_record_from_level(holder->getLevel(), &record, &error) ||
            !level_record_append(record, data, index, &error)) {
            logError("[ERROR] level %d cannot be written: %s", id, error.c_str());
            return -1;
        }
    }
    auto* files = fenmo2d::FileUtils::getInstance();
    const std::string dir = files->getWritablePath();
    // Reached only when every level has been packed in memory, so a bad level leaves files from an
    // earlier run untouched. The index is written only if the data file succeeded.
    if (!files->writeBytesToFile(data.data(), data.size(), dir + kLevelEncodeDataFile) ||
        !files->writeBytesToFile(index.data(), index.size(), dir + kLevelEncodeIndexFile)) {
        logError("[ERROR] the level files cannot be written in %s", dir.c_str());
        return -1;
    }
    return 0;
}

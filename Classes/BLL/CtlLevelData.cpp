/*
 * Turns a packed level record into the level the rest of the game reads. setLevelData first checks
 * the counts and name indexes and decodes both maps, then empties the holder, and only then
 * unpacks the fields one group after another. A refused record therefore leaves an empty level,
 * not the previous one. Most fields are bit-packed, so the shifts and masks here define the format
 * and must match whatever writes the records.
 */
#include "CtlLevelData.h"

#include <iterator>
#include <new>

#include "GameTables.h"
#include "LevelCodec.h"
#include "base/Log.h"

using fenmo2d::log;
using fenmo2d::logDebug;
using fenmo2d::logError;

namespace {

CtlLevelData* s_instance = nullptr;

constexpr float kDefaultTargets[3] = {10000.0f, 30000.0f, 50000.0f};
constexpr float kTargetStep = 2000.0f;

unsigned int le16(const unsigned char* bytes)
{
    return level_read_le(bytes, 2);
}

unsigned int le32(const unsigned char* bytes)
{
    return level_read_le(bytes, 4);
}

// Why the holder cannot take the record, or null.
const char* recordError(const s_level_cfg& c, unsigned int* tiles, unsigned int* pieces)
{
    // The counts are checked first because the loops below and in setLevelData use them to index
    // the record's arrays.
    if (c.mesNum > kLevelMaxSettings || c.portalNum > kLevelMaxPortals || c.ruleNum > kLevelMaxRuleGroups ||
        c.spawnNum > kLevelMaxSpawnCells || c.hatSize > kLevelMaxHatBytes)
        return "a count is past the record's room";
    for (int g = 0; g < c.ruleNum; ++g)
        if ((c.rules[g].header & 0x0FU) >= RULE_NAME.size())
            return "a rule group names a group past RULE_NAME";
    for (int s = 0; s < c.spawnNum; ++s)
        if ((le16(c.spawns + 4 * s + 2) & 0x1FU) >= RULE_NAME.size())
            return "a spawn cell names a group past RULE_NAME";
    // On success the decoded cells stay in the caller's arrays, and setLevelData copies them into
    // the level without decoding again.
    if (map_decode(&c.tileMap, tiles) != 0) return "the tile map is not a valid palette and index block";
    if (map_decode(&c.candyMap, pieces) != 0) return "the piece map is not a valid palette and index block";
    return nullptr;
}

} // namespace

CtlLevelData* CtlLevelData::getInstance()
{
    if (!s_instance) s_instance = new (std::nothrow) CtlLevelData();
    return s_instance;
}

void CtlLevelData::initLvMesById(int id)
{
    freeMemory();
    level_decode_process(id, false);
}

void CtlLevelData::freeMemory()
{
    // Assigning a fresh value empties every list, so the appends in setLevelData start from
    // nothing.
    _level = s_level_data{};
}

bool CtlLevelData::setLevelData(s_level_cfg* record)
{
    unsigned int tiles[kLevelCells];
    unsigned int pieces[kLevelCells];
    const char* error = record ? recordError(*record, tiles, pieces) : "no record";
    freeMemory();
    if (error) {
        logError("[ERROR] level record refused: %s", error);
        return false;
    }
    const s_level_cfg& c = *record;
    s_level_data& lv = _level;

    lv.lvId = c.levelWord & kLevelMaxId;
    lv.dropLevel = (c.levelWord >> 13 & 1) != 0;
    lv.timeLevel = (c.levelWord >> 14 & 1) != 0;
    lv.moveLimit = c.moveLimit;

    std::vector<float>& t = lv.scoreTargets;
    t.assign(
        {static_cast<float>(c.scores[0]), static_cast<float>(c.scores[1]), static_cast<float>(c.scores[2])});
    if (t[0] == 0 && t[1] == 0 && t[2] == 0) t.assign(std::begin(kDefaultTargets), std::end(kDefaultTargets));
    // The second target is settled before the third, which depends on it: 5000, 4000, 0 becomes
    // 5000, 7000, 9000. A target of 0 does not push up the one after it.
    if (t[0] != 0 && t[1] <= t[0]) t[1] = t[0] + kTargetStep;
    if (t[1] != 0 && t[2] <= t[1]) t[2] = t[1] + kTargetStep;

    s_new_drop& nd = lv.newDrop;
    // Four flags sit in bits 12 to 15 above two six-bit values: 0x1083 gives low 3, high 2 and
    // only dropFlag12 set.
    nd.dropFlag12 = c.newDrop >> 12 & 1;
    nd.dropFlag13 = c.newDrop >> 13 & 1;
    nd.dropFlag14 = c.newDrop >> 14 & 1;
    nd.dropFlag15 = c.newDrop >> 15 & 1;
    nd.dropValueLow = c.newDrop & 0x3F;
    nd.dropValueHigh = c.newDrop >> 6 & 0x3F;

    for (int g = 0; g < c.ruleNum; ++g) {
        const s_rule_cfg& group = c.rules[g];
        std::vector<s_drop_candy_mes> items;
        // The header holds the item count above the four-bit name index: 0x32 means three items
        // for RULE_NAME[2].
        for (int i = 0; i < group.header >> 4; ++i) {
            const unsigned char* item = group.items + kLevelRuleItemBytes * i;
            s_drop_candy_mes m;
            m.type = item[0];
            m.color = item[1];
            m.weight = static_cast<int>(le16(item + 2));
            m.data = static_cast<int>(le32(item + 4));
            logDebug("type: %d, color %d, data %d, weight: %d\n", m.type, m.color, m.data, m.weight);
            items.push_back(m);
        }
        // The first group of a name wins.
        lv.rules.emplace(RULE_NAME[group.header & 0x0F], std::move(items));
    }

    for (int s = 0; s < c.spawnNum; ++s) {
        const unsigned char* entry = c.spawns + 4 * s;
        const unsigned int value = le16(entry + 2);
        s_spawn_tile tile;
        tile.row = entry[0];
        tile.col = entry[1];
        // The low five bits pick the name and the rest is the weight: 3203 is 100 × 32 + 3, so
        // weight 100 and RULE_NAME[3]. recordError has already checked the index.
        tile.name = RULE_NAME[value & 0x1F];
        tile.weight = static_cast<int>(value >> 5);
        logDebug("rule x: %d, y: %d, weight:%d, name:%s\n", tile.col, tile.row, tile.weight,
                 tile.name.c_str());
        lv.spawnTiles.push_back(tile);
    }

    for (int i = 0; i < c.mesNum; ++i) {
        const int kind = c.mes[4 * i];
        const unsigned int value = le16(c.mes + 4 * i + 2);
        if (kind == kLevelSettingGinger) {
            lv.gingerMes.maxNum = static_cast<int>(value & 0x1F);
            // The rate is stored in hundredths above a five-bit maximum: 805 gives a maximum of 5
            // and a rate of 0.25.
            lv.gingerMes.bornRate = static_cast<float>(value >> 5) / 100.0f;
            continue;
        }
        if (kind > kLevelSettingLast) continue;
        s_candy_mes& m = kind == kLevelSettingFilbert
                             ? lv.filbertMes
                             : lv.candyMes[static_cast<size_t>(kind - kLevelSettingFirstPiece)];
        // Two five-bit fields with the interval above them: 3170 is 3 × 1024 + 3 × 32 + 2, so
        // minimum 2, maximum 3 and interval 3.
        m.minNum = static_cast<int>(value & 0x1F);
        m.maxNum = static_cast<int>(value >> 5 & 0x1F);
        m.interval = static_cast<int>(value >> 10);
    }

    for (int g = 0; g < kLevelMaxGoals; ++g)
        if (c.goals[2 * g + 1] != 0) lv.winConditions.push_back({c.goals[2 * g], c.goals[2 * g + 1]});

    for (int i = 0; i < kLevelCells; ++i) {
        lv.tileMap[static_cast<size_t>(i)] = static_cast<int>(tiles[i]);
        lv.tileCandy[static_cast<size_t>(i)] = pieces[i];
    }

    for (int i = 0; i < c.portalNum; ++i) {
        const unsigned int word = le16(c.portals + 2 * i);
        s_portal p;
        // Each coordinate takes four bits, lowest first: 0x5432 enters at row 2, column 3 and
        // leaves at row 4, column 5. The shown flags are one bit per portal, so portal 9 reads bit
        // 1 of byte 1.
        p.entryRow = static_cast<int>(word & 0x0F);
        p.entryCol = static_cast<int>(word >> 4 & 0x0F);
        p.exitRow = static_cast<int>(word >> 8 & 0x0F);
        p.exitCol = static_cast<int>(word >> 12 & 0x0F);
        p.shown = (c.portalFlags[i / 8] >> (i % 8) & 1) != 0;
        lv.portals.push_back(p);
    }

    // hatSize counts bytes, four to a word; a remainder is ignored, so 10 bytes give two words.
    for (int i = 0; i < c.hatSize / 4; ++i) {
        const unsigned int word = le32(c.hats + 4 * i);
        log("hat item: %x", word);
        lv.hats.push_back(word);
    }
    return true;
}

bool CtlLevelData::hasPortals() const
{
    // Counts shown portals only, so it can be false while CtlGrid still finds hidden ones.
    for (const s_portal& p : _level.portals)
        if (p.shown) return true;
    return false;
}

const s_candy_mes* CtlLevelData::getCandyMes(int kind) const
{
    if (kind < kLevelSettingFirstPiece || kind > kLevelSettingLast) {
        logError("[ERROR] no piece settings of kind %d", kind);
        return nullptr;
    }
    // The result points into the held level, so it must not be kept past the next load or
    // freeMemory.
    const s_candy_mes& m = _level.candyMes[static_cast<size_t>(kind - kLevelSettingFirstPiece)];
    logDebug("------get mes: %d, %d, %d\n", m.minNum, m.maxNum, m.interval);
    return &m;
}

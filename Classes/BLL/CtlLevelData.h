#pragma once

// The level that is about to be played or is being played, filled in one step
// from the level files and read by the board and the level controllers. Main
// thread only; the holder lives for the whole process.

#include <array>
#include <map>
#include <string>
#include <vector>

struct s_level_cfg;

// Bits of a tile word. Bits 16-31 hold the paper count, read as the signed
// word shifted right by 16.
enum TILE_ATTR
{
    TILE_ATTR_EXIST = 1,
    TILE_ATTR_PAPER = 2,
    TILE_ATTR_LOCK = 4,
    TILE_ATTR_BORN = 8,
    TILE_ATTR_SPE_DROP_BOX = 32,
    TILE_ATTR_GINGER_BORN = 64,
    TILE_ATTR_DROP_ROAD = TILE_ATTR_EXIST | TILE_ATTR_SPE_DROP_BOX,
};

// Cells of the board, row-major (index y * 9 + x, row 0 at the top).
constexpr int kLevelColumns = 9;
constexpr int kLevelRows = 10;
constexpr int kLevelCells = kLevelColumns * kLevelRows;

// Settings kinds of s_candy_mes: 1 falling collectables, 2 gifts, 3 piggies,
// 4 doughnuts, 5 eggs, 6 candy jars, 7 ufos, 8 soaps; 0 is the ginger entry.
constexpr int kLevelSettingGinger = 0;
constexpr int kLevelSettingFilbert = 1;
constexpr int kLevelSettingFirstPiece = 2;
constexpr int kLevelSettingLast = 8;

// One goal: a WIN_CANDY kind and how many to collect.
struct s_win_condition
{
    int kind = 0;
    int count = 0;

    bool operator==(const s_win_condition&) const = default;
};

// A portal from its entry cell to its exit cell; shown portals get markers.
struct s_portal
{
    int entryRow = 0;
    int entryCol = 0;
    int exitRow = 0;
    int exitCol = 0;
    bool shown = false;

    bool operator==(const s_portal&) const = default;
};

// One weighted rule group of a spawn cell.
struct s_spawn_tile
{
    int row = 0;
    int col = 0;
    std::string name;
    int weight = 0;

    bool operator==(const s_spawn_tile&) const = default;
};

// One weighted piece description of a rule group.
struct s_drop_candy_mes
{
    int type = 0;  // CANDY_TYPE
    int color = 0; // CANDY_COLOR
    int data = 0;
    int weight = 0;

    bool operator==(const s_drop_candy_mes&) const = default;
};

// How many pieces of a counted kind the board keeps; the interval counts turns.
struct s_candy_mes
{
    int minNum = 0;
    int maxNum = 0;
    int interval = 0;

    bool operator==(const s_candy_mes&) const = default;
};

struct s_ginger_mes
{
    int maxNum = 0;
    float bornRate = 0.0f; // chance per birth cell, 0 to 1

    bool operator==(const s_ginger_mes&) const = default;
};

// The "new drop" switches, named after their bit in the stored word.
struct s_new_drop
{
    unsigned char dropFlag12 = 0;
    unsigned char dropFlag13 = 0;
    unsigned char dropFlag14 = 0;
    unsigned char dropFlag15 = 0;
    int dropValueLow = 0;
    int dropValueHigh = 0;

    bool operator==(const s_new_drop&) const = default;
};

// A random-fill cell of the starting layout and the rule group it draws from.
struct s_rule_grp_cfg
{
    float x = 0.0f;
    float y = 0.0f;
    std::string name;

    bool operator==(const s_rule_grp_cfg&) const = default;
};

using s_rule_map = std::map<std::string, std::vector<s_drop_candy_mes>>;

// Everything the holder keeps about one level.
struct s_level_data
{
    int lvId = -1;
    bool timeLevel = false;
    bool dropLevel = false;
    int moveLimit = 0; // seconds on time levels
    std::vector<float> scoreTargets;
    std::array<int, kLevelCells> tileMap{};
    std::array<unsigned int, kLevelCells> tileCandy{};
    std::vector<s_win_condition> winConditions;
    std::vector<s_portal> portals;
    std::vector<s_spawn_tile> spawnTiles;
    s_rule_map rules;
    s_candy_mes filbertMes;
    s_ginger_mes gingerMes;
    std::array<s_candy_mes, kLevelSettingLast - kLevelSettingFirstPiece + 1> candyMes{};
    s_new_drop newDrop;
    std::vector<unsigned int> hats;

    bool operator==(const s_level_data&) const = default;
};

class CtlLevelData
{
  public:
    static CtlLevelData* getInstance();

    // Frees the current level and reads level id from the level files of the
    // current level type. A level that cannot be read leaves the holder empty.
    void initLvMesById(int id);
    // Fills the holder from a decoded record. A record that names a rule group
    // outside RULE_NAME, holds a palette index past its palette or counts past
    // its room is refused: false, logged, and the holder is left empty.
    bool setLevelData(s_level_cfg* record);
    // Level id -1, both flags false, move limit 0, every list and record emptied.
    void freeMemory();

    int getLvId() const { return _level.lvId; }
    bool isTimeLevel() const { return _level.timeLevel; }
    bool isDropLevel() const { return _level.dropLevel; }
    int getMoveLimit() const { return _level.moveLimit; }
    const std::vector<float>& getScoreTargets() const { return _level.scoreTargets; }
    const std::array<int, kLevelCells>& getTileMap() const { return _level.tileMap; }
    const std::array<unsigned int, kLevelCells>& getTileCandy() const { return _level.tileCandy; }
    const std::vector<s_win_condition>& getWinCondition() const { return _level.winConditions; }
    const std::vector<s_portal>& getPortals() const { return _level.portals; }
    // True when at least one portal is shown.
    bool hasPortals() const;
    const std::vector<s_spawn_tile>& getSpawnTiles() const { return _level.spawnTiles; }
    const s_rule_map& getAllRules() const { return _level.rules; }
    // The settings records are zero while no level is loaded; never null.
    const s_candy_mes* getFilbertMes() const { return &_level.filbertMes; }
    const s_ginger_mes* getGingerMes() const { return &_level.gingerMes; }
    // The settings of kind 2 to 8; null (and an error line) for any other kind.
    const s_candy_mes* getCandyMes(int kind) const;
    const s_new_drop* getNewDrop() const { return &_level.newDrop; }
    const std::vector<unsigned int>& getHat() const { return _level.hats; }

    // The designed-drop mode, which nothing switches on: these change nothing.
    bool setLevelDataByDesigned(s_level_cfg*) { return true; }
    void initLvDataByDesigned(int) {}
    unsigned int getTileCandyByDesigned(int) const { return 0; }
    const s_rule_grp_cfg* getguideSpawn() const { return nullptr; }

    // Authoring (the level tools): the whole level, and a level built elsewhere put in its place.
    const s_level_data& getLevel() const { return _level; }
    void setLevel(const s_level_data& level) { _level = level; }

  private:
    CtlLevelData() = default;

    s_level_data _level;
};

/*
 * Judges a decoded level without playing it and returns each problem as a sentence. checkLevel
 * hands the level to a Checker, whose passes append to one shared problem list, so a single call
 * can report many faults. The cell pass also counts board cells, exit cells and ginger birth
 * cells, and the goal and exit passes read those counts, so it has to run before them. Fall paths
 * are simulated over the tile and piece words, while goal supply is estimated from the board, the
 * spawn groups and the hat list.
 */
#include "LevelCheck.h"

#include <set>

#include "GameTables.h"
#include "LevelSource.h"

namespace levelc {

namespace {

// Turns a row-major cell index into the "row,column" form that the level text uses. With 9
// columns, cell 40 gives "4,4".
std::string at(int cell)
{
    return std::to_string(cell / kLevelColumns) + "," + std::to_string(cell % kLevelColumns);
}

// Accepts any row and column, because portals and spawn rules can name cells off the board. The
// range tests come before the array access and short-circuit it, so callers use this check before
// they turn such coordinates into an index.
bool exists(const s_level_data& lv, int row, int col)
{
    return row >= 0 && row < kLevelRows && col >= 0 && col < kLevelColumns &&
           (lv.tileMap[static_cast<size_t>(row * kLevelColumns + col)] & TILE_ATTR_EXIST) != 0;
}

} // namespace

bool isPermanent(unsigned int word)
{
    // A random fill or the word 1 names no particular piece, so its low bits must not be read as a
    // kind.
    if (word >> kPieceGroupShift || word == 1) return false;
    // An ice eater stays only when its data is above 0. With data 0 it is the collectable form
    // that countsToward accepts for the ice eater goal.
    const int type = pieceType(word);
    return type == kToaster || type == kDoughnutMaker || type == kEggMaker ||
           (type == kIceEater && pieceData(word) > 0);
}

namespace {

// Whether a piece of this kind, colour and data counts toward the goal kind when it is collected.
bool countsToward(int goal, int type, int colour, int data)
{
    // Kind 26 is folded into kBlocker first, so the three coco goals below count it by the same
    // colour and data rules.
    if (type == 26) type = kBlocker;
    if (goal >= kGoalRed && goal <= kGoalRed + 5) return type == kNormal && colour == goal + 1;
    // These goals list orange before purple, while the plain colour goals list purple before
    // orange. The table is therefore needed: offset 4 means orange here, and a simple goal + 1
    // would pick the wrong colour.
    if (goal >= kGoalGeneric22Red && goal <= kGoalGeneric22Red + 5) {
        static const int colours[] = {kRed, kYellow, kBlue, kGreen, kOrange, kPurple};
        return type == kGeneric22 && colour == colours[goal - kGoalGeneric22Red];
    }
    if (goal >= kGoalVariableRed && goal <= kGoalVariableRed + 5) {
        const int wanted = goal - kGoalVariableRed + 1;
        if (type != kColourChanger) return false;
        // The data packs colours three bits at a time from the low end, and a zero group ends the
        // list. Data 19 is binary 010 011, so it lists colour 3 and then colour 2; a goal wanting
        // 2 matches on the second turn. When the list has no match, the piece's own colour
        // decides.
        for (int list = data; list != 0 && (list & 7) != 0; list >>= 3)
            if ((list & 7) == wanted) return true;
        return colour == wanted;
    }
    // Collectable goals come from a table whose entry 0 is skipped. The index of the matching
    // entry is also the data value the piece must carry, so the goal in entry 3 needs a
    // collectable with data 3.
    const int dropKinds = win_candy_drop_len();
    for (int k = 1; k < dropKinds; ++k)
        if (goal == WIN_CANDY_DROP[k]) return type == kCollectable && data == k;
    switch (goal) {
    case kGoalGinger:
        return type == kGinger;
    // The doughnut kind serves three goals that exclude each other: non-zero data is an egg, and
    // with data 0 the colour separates a jar (coloured) from a doughnut (colour 0).
    case kGoalDoughnut:
        return type == kDoughnut && data == 0 && colour == 0;
    case kGoalJar:
        return type == kDoughnut && data == 0 && colour != 0;
    case kGoalEgg:
        return type == kDoughnut && data != 0;
    // Data of 2 or more makes a blocker count as plain coco whatever its colour. A red blocker
    // with data 2 counts for coco, but with data 1 it counts for the coloured goal instead.
    case kGoalCoco:
        return type == kBlocker && (colour == 0 || data >= 2);
    case kGoalCocoColour:
        return type == kBlocker && colour >= kRed && colour <= kOrange && data <= 1;
    case kGoalCocoMetal:
        return type == kBlocker && colour == kMetal && data <= 1;
    case kGoalGeneric9:
        return type == kGeneric9;
    case kGoalGeneric4:
        return type == kGeneric4;
    case kGoalGeneric17:
        return type == kGeneric17;
    case kGoalGeneric23:
        return type == kGeneric23;
    case kGoalGeneric31:
        return type == kGeneric31;
    case kGoalIceEater:
        return type == kIceEater && data == 0;
    case kGoalPiggy:
        // Bit 16 of the data separates the two piggy goals, so one piggy counts toward exactly one
        // of them.
        return type == kPiggy && (data & 16) == 0;
    case kGoalSwapPiggy:
        return type == kPiggy && (data & 16) != 0;
    case kGoalHat:
        return type == kHat;
    case kGoalGift:
        return type == kGift;
    case kGoalUfo:
        return type == kUfo;
    // Goals met by tiles or by pieces made during play land here. supplyOf answers for those
    // before it asks this function.
    default:
        return false;
    }
}

bool isCollectableGoal(int goal)
{
    for (int k = 1; k < win_candy_drop_len(); ++k)
        if (goal == WIN_CANDY_DROP[k]) return true;
    return false;
}

// Goal kinds on pieces that wear the normal candies' pictures (and the red candy as their
// goal picture): a player cannot tell them apart from the candies around them.
bool isIndistinctGoal(int goal)
{
    return goal == kGoalGeneric9 || goal == kGoalGeneric4 || goal == kGoalGeneric17 ||
           goal == kGoalGeneric23 || goal == kGoalGeneric31 ||
           (goal >= kGoalGeneric22Red && goal <= kGoalGeneric22Red + 5);
}

// The settings family whose counter limits the pieces of a goal kind, 0 for none.
int counterOfGoal(int goal)
{
    // Tested ahead of the switch because the collectable goal kinds are read from a table rather
    // than written as constants.
    if (isCollectableGoal(goal)) return kSetCollectable;
    switch (goal) {
    case kGoalJar:
        return kSetJar;
    case kGoalDoughnut:
        return kSetDoughnut;
    case kGoalEgg:
        return kSetEgg;
    case kGoalGift:
        return kSetGift;
    // Both piggy goals share one counter. Paper is tied to the soap counter, the same one that
    // limitsOf gives for washers.
    case kGoalPiggy:
    case kGoalSwapPiggy:
        return kSetPiggy;
    case kGoalUfo:
        return kSetUfo;
    case kGoalPaper:
        return kSetSoap;
    default:
        return 0;
    }
}

// Keeps a reference to the level, which must outlive the object. An instance serves for one run,
// since run() moves the problem list out and the counts are not reset.
class Checker
{
  public:
    explicit Checker(const s_level_data& lv) : _lv(lv) {}

    std::vector<std::string> run()
    {
        // The order matters: cells() fills the counts that goals(), supplyOf() and
        // collectableExits() read. It also sets the order of the sentences in the result.
        limits();
        cells();
        spawns();
        portals();
        feeding();
        goals();
        collectableExits();
        return std::move(_problems);
    }

  private:
    void problem(const std::string& text) { _problems.push_back(text); }

    // No range check here or in piece(): the index must lie in 0 to kLevelCells - 1.
    int tile(int cell) const { return _lv.tileMap[static_cast<size_t>(cell)]; }
    unsigned int piece(int cell) const { return _lv.tileCandy[static_cast<size_t>(cell)]; }

    // The items of groups that spawn cells draw from.
    std::vector<s_drop_candy_mes> spawnItems() const
    {
        std::vector<s_drop_candy_mes> items;
        // The set makes a group count once however many spawn cells draw from it. Undefined groups
        // are skipped here, because spawns() reports them.
        std::set<std::string> names;
        for (const s_spawn_tile& s : _lv.spawnTiles)
            if (s.weight > 0) names.insert(s.name);
        for (const std::string& name : names) {
            auto group = _lv.rules.find(name);
            if (group == _lv.rules.end()) continue;
            for (const s_drop_candy_mes& m : group->second)
                if (m.weight > 0) items.push_back(m);
        }
        return items;
    }

    // A group whose items all have weight 0 counts as undefined, since nothing could be drawn from
    // it.
    bool groupDefined(const std::string& name) const
    {
        auto group = _lv.rules.find(name);
        if (group == _lv.rules.end()) return false;
        for (const s_drop_candy_mes& m : group->second)
            if (m.weight > 0) return true;
        return false;
    }

    void limits()
    {
        if (_lv.lvId < 1 || _lv.lvId > kLevelMaxId) problem("the level id is not 1 to 8191");
        if (_lv.moveLimit < 1)
            problem(_lv.timeLevel ? "a time level needs at least 1 second" : "the level allows no move");
        const auto& t = _lv.scoreTargets;
        // The size test comes first, so the three indexed reads happen only on a list of exactly
        // three. Equal scores fail as well: 100, 100, 200 is reported.
        if (t.size() != 3 || !(t[0] > 0 && t[1] > t[0] && t[2] > t[1]))
            problem("the three star scores must rise from above 0 (the reader would change them)");
        // The rate is a fraction, with 1.0 for 100 percent. The parser takes a chance of up to
        // 2047 percent, so a text value of 250 arrives here as 2.5 and is reported.
        if (_lv.gingerMes.bornRate < 0.0f || _lv.gingerMes.bornRate > 1.0f)
            problem("the ginger birth chance is above 100 percent");
    }

    void cells()
    {
        for (int cell = 0; cell < kLevelCells; ++cell) {
            const int row = cell / kLevelColumns;
            const int word = tile(cell);
            const unsigned int p = piece(cell);
            const bool here = (word & TILE_ATTR_EXIST) != 0;
            // Zero is the only word a cell without the exist bit may hold. Such a cell is also
            // left out of the counts and of all later checks.
            if (word != 0 && !here) problem("cell " + at(cell) + " has tile attributes but does not exist");
            if (!here) {
                if (p != 0) problem("cell " + at(cell) + " holds a piece but does not exist");
                continue;
            }
            ++_cellCount;
            // The tests go from special to general: the marker word 1, then the group bits, then
            // an ordinary piece. Reordered, the marker would be read as a piece of kind 1.
            if (p == 1) {
                problem("cell " + at(cell) +
                        " fills from group \"Initialization\", which no level can define");
            } else if (p >> kPieceGroupShift) {
                // As the board reads it: the top four bits name the group, the others are ignored.
                const int group = static_cast<int>(p >> kPieceGroupShift) - 1;
                // The stored number is one higher than the group, since 0 in the top bits means no
                // random fill. The word 0x30000000 gives 3 - 1, so group 2.
                if (group >= static_cast<int>(RULE_NAME.size()))
                    problem("cell " + at(cell) + " fills from a group outside RULE_NAME");
                else if (!groupDefined(RULE_NAME[static_cast<size_t>(group)]))
                    problem("cell " + at(cell) + " fills from rule group " + std::to_string(group) +
                            ", which the level does not define with a weight");
            } else if (p != 0 && pieceType(p) == 0) {
                problem("cell " + at(cell) + " holds a piece word without a kind");
            }
            // A lock needs a piece under it from the start. In a drop level a random fill does not
            // count as one, which matches supplyOf, where such cells add nothing to the board's
            // supply.
            if ((word & TILE_ATTR_LOCK) && (p == 0 || (_lv.dropLevel && p >> kPieceGroupShift)))
                problem("cell " + at(cell) + " is locked but starts without a piece");
            if (word & TILE_ATTR_BORN) {
                // Only the cell directly above is tested. A spawn cell at 3,4 is accepted when 2,4
                // does not exist, even if 1,4 does.
                if (row > 0 && exists(_lv, row - 1, cell % kLevelColumns))
                    problem("spawn cell " + at(cell) + " is not at the top of its column");
                if (isPermanent(p))
                    problem("spawn cell " + at(cell) + " is taken by a piece that never leaves");
            }
            if (word & TILE_ATTR_SPE_DROP_BOX) ++_exitCount;
            if (word & TILE_ATTR_GINGER_BORN) ++_gingerCells;
        }
        if (_cellCount == 0) problem("the board has no cell");
    }

    void spawns()
    {
        // One cell can have several spawn rules, so their weights are summed and judged together
        // after the loop.
        int weights[kLevelCells] = {};
        for (const s_spawn_tile& s : _lv.spawnTiles) {
            const int cell = s.row * kLevelColumns + s.col;
            const std::string where = std::to_string(s.row) + "," + std::to_string(s.col);
            // The computed index is used only after exists() has accepted the row and column; for
            // coordinates off the board it could lie outside the array.
            if (!exists(_lv, s.row, s.col) || !(tile(cell) & TILE_ATTR_BORN)) {
                problem("spawn rule at " + where + " is not on a spawn cell");
                continue;
            }
            // The weight is still added below for an undefined group, so a positive weight keeps
            // the cell from being reported a second time as unweighted.
            if (!groupDefined(s.name))
                problem("spawn cell " + where + " draws from a group the level does not define");
            weights[cell] += s.weight;
        }
        for (int cell = 0; cell < kLevelCells; ++cell)
            if ((tile(cell) & TILE_ATTR_BORN) && (tile(cell) & TILE_ATTR_EXIST) && weights[cell] <= 0)
                problem("spawn cell " + at(cell) + " has no weighted rule group");
    }

    void portals()
    {
        std::set<int> entries;
        for (const s_portal& p : _lv.portals) {
            const std::string what = "portal " + std::to_string(p.entryRow) + "," +
                                     std::to_string(p.entryCol) + " -> " + std::to_string(p.exitRow) + "," +
                                     std::to_string(p.exitCol);
            // The chain gives at most one problem per portal. An entry is recorded only once the
            // first two tests pass, so a portal with a missing or identical exit does not claim
            // it.
            if (!exists(_lv, p.entryRow, p.entryCol) || !exists(_lv, p.exitRow, p.exitCol))
                problem(what + " joins a cell that does not exist");
            else if (p.entryRow == p.exitRow && p.entryCol == p.exitCol)
                problem(what + " leads to its own entry");
            else if (!entries.insert(p.entryRow * kLevelColumns + p.entryCol).second)
                problem(what + " shares its entry with an earlier portal, which always wins");
        }
    }

    // Every cell must be reached by pieces falling from a spawn cell, straight
    // down or through a portal; a piece that never leaves stops the fall.
    void feeding()
    {
        bool fed[kLevelCells] = {};
        // Passes repeat until one changes nothing, because a portal can feed a column that the
        // downward scan has already passed. With a spawn at 0,0 and a portal 5,0 -> 2,4, pass one
        // fills column 0 and marks 2,4, and pass two carries on down column 4. Cells only turn
        // from unfed to fed, so the loop ends.
        bool changed = true;
        auto open = [&](int cell) { return (tile(cell) & TILE_ATTR_EXIST) && !isPermanent(piece(cell)); };
        for (int cell = 0; cell < kLevelCells; ++cell)
            if (open(cell) && (tile(cell) & TILE_ATTR_BORN)) fed[cell] = true;
        while (changed) {
            changed = false;
            // Starting at the second row keeps the index of the cell above valid. Ascending order
            // lets one pass carry the mark down a whole unbroken column.
            for (int cell = kLevelColumns; cell < kLevelCells; ++cell)
                if (!fed[cell] && open(cell) && fed[cell - kLevelColumns]) fed[cell] = changed = true;
            for (const s_portal& p : _lv.portals) {
                // Portals with a missing end were reported by portals(); here they must be skipped
                // before their coordinates become array indexes.
                if (!exists(_lv, p.entryRow, p.entryCol) || !exists(_lv, p.exitRow, p.exitCol)) continue;
                const int from = p.entryRow * kLevelColumns + p.entryCol;
                const int to = p.exitRow * kLevelColumns + p.exitCol;
                if (fed[from] && !fed[to] && open(to)) fed[to] = changed = true;
            }
        }
        for (int cell = 0; cell < kLevelCells; ++cell)
            if (open(cell) && !fed[cell])
                problem("cell " + at(cell) + " is never refilled: no spawn cell feeds it");
    }

    void goals()
    {
        const auto& goals = _lv.winConditions;
        if (goals.empty()) problem("the level has no goal, so it cannot be won");
        if (goals.size() > kLevelMaxGoals) problem("the level has more than four goals");
        const std::vector<s_drop_candy_mes> spawned = spawnItems();
        std::set<int> seen;
        for (const s_win_condition& g : goals) {
            const std::string name =
                "goal " + (goalName(g.kind).empty() ? std::to_string(g.kind) : goalName(g.kind));
            if (g.count < 1) problem(name + " asks for nothing and would be dropped");
            if (!seen.insert(g.kind).second) problem(name + " appears twice; only the first would count");
            const long supply = supplyOf(g.kind, spawned);
            if (supply < g.count)
                problem(name + " asks for " + std::to_string(g.count) + " but the level offers " +
                        std::to_string(supply));
            if (isIndistinctGoal(g.kind))
                problem(name + " is on pieces that look like the normal candies: a player cannot tell them apart");
            // Starvation is worth testing only when the total supply suffices but the level
            // without its spawn groups does not. The empty list asks supplyOf for that second
            // figure.
            if (supply >= g.count && supplyOf(g.kind, {}) < g.count) starvation(g.kind, name);
            if (isCollectableGoal(g.kind)) {
                if (_exitCount == 0) problem(name + " needs exit cells (X) where collectables leave");
                if (_lv.filbertMes.maxNum < 1) problem(name + " needs a collectable setting with a maximum");
            }
        }
        if (_lv.gingerMes.maxNum > 0 && _gingerCells == 0)
            problem("gingers are born but no cell is a ginger birth cell (G)");
    }

    // A setting with all three values at zero means its counter is not running. Apart from the
    // collectables, the setting must be at least kLevelSettingFirstPiece, because it is turned
    // into an index.
    bool counterOn(int setting) const
    {
        if (setting == kSetCollectable) return true; // the collectables' controller always counts
        const s_candy_mes& m = _lv.candyMes[static_cast<size_t>(setting - kLevelSettingFirstPiece)];
        return m.minNum != 0 || m.maxNum != 0 || m.interval != 0;
    }

    // The counters whose being full makes the spawn draw refuse a whole rule group holding
    // a piece of this kind (a doughnut, jar or egg is refused by any of the three).
    std::vector<int> limitsOf(int type) const
    {
        std::vector<int> families;
        switch (type) {
        case kDoughnut:
            families = {kSetJar, kSetDoughnut, kSetEgg};
            break;
        case kGift:
            families = {kSetGift};
            break;
        case kPiggy:
            families = {kSetPiggy};
            break;
        case kWasher:
            families = {kSetSoap};
            break;
        case kUfo:
            families = {kSetUfo};
            break;
        case kCollectable:
            families = {kSetCollectable};
            break;
        default:
            break;
        }
        // Counters that are off refuse nothing. A jar in a level with only the jar setting ends up
        // with kSetJar alone.
        std::erase_if(families, [this](int f) { return !counterOn(f); });
        return families;
    }

    // A goal that needs spawned pieces must have a spawn group that still draws while every
    // other counter is full: a counter's goal pieces all placed keep it full for good.
    void starvation(int goal, const std::string& name)
    {
        if (isCollectableGoal(goal)) return; // made before the group draw, whatever the groups hold
        const int own = counterOfGoal(goal);
        // Remembers a foreign counter from the groups that offer the goal piece. It stays 0 when
        // no group offers one, for instance when a maker supplies the goal, and then nothing is
        // reported.
        int blocking = 0;
        std::set<std::string> names;
        for (const s_spawn_tile& s : _lv.spawnTiles)
            if (s.weight > 0) names.insert(s.name);
        for (const std::string& group : names) {
            auto rule = _lv.rules.find(group);
            if (rule == _lv.rules.end()) continue;
            bool offers = false;
            int foreign = 0;
            for (const s_drop_candy_mes& m : rule->second) {
                if (m.weight > 0 && countsToward(goal, m.type, m.color, m.data)) offers = true;
                // The goal piece's own limits count too. For a jar goal, a group of nothing but
                // jars is still foreign when the doughnut counter is on. Items of weight 0 offer
                // nothing, yet their limits are included.
                for (int family : limitsOf(m.type))
                    if (family != own && !foreign) foreign = family;
            }
            if (!offers) continue;
            // One group that offers the piece without a foreign counter is enough, so the search
            // stops with no problem.
            if (!foreign) return;
            blocking = foreign;
        }
        if (blocking)
            problem(name + " spawns only from rule groups that also hold pieces of the " + settingName(blocking) +
                    " counter, which refuses the whole group while it is full");
    }

    // A falling collectable stops where the fall ends; that cell must be an exit, or it never leaves.
    void collectableExits()
    {
        bool collectables = false;
        for (const s_win_condition& g : _lv.winConditions)
            collectables = collectables || isCollectableGoal(g.kind);
        for (const s_drop_candy_mes& m : spawnItems())
            collectables = collectables || m.type == kCollectable;
        // Without exit cells every stop would be reported. goals() already gives one sentence for
        // that case when a collectable goal exists.
        if (!collectables || _exitCount == 0) return;
        auto open = [&](int cell) { return (tile(cell) & TILE_ATTR_EXIST) && !isPermanent(piece(cell)); };
        std::set<int> ends;
        for (int start = 0; start < kLevelCells; ++start) {
            if (!open(start)) continue;
            int cell = start;
            // The step limit ends a walk that circles through portals. A path without repeats
            // visits at most kLevelCells cells, so no real fall is cut short.
            for (int steps = 0; steps < kLevelCells; ++steps) {
                const int below = cell + kLevelColumns;
                // Falling straight down wins over a portal; the portal is looked up only when the
                // cell below is closed or off the board. feeding() differs here, as it spreads
                // along both ways.
                if (below < kLevelCells && open(below)) {
                    cell = below;
                    continue;
                }
                const s_portal* through = nullptr;
                for (const s_portal& p : _lv.portals)
                    if (p.entryRow * kLevelColumns + p.entryCol == cell) {
                        through = &p;
                        break;
                    }
                if (!through || !exists(_lv, through->exitRow, through->exitCol)) break;
                const int exit = through->exitRow * kLevelColumns + through->exitCol;
                if (!open(exit)) break;
                cell = exit;
            }
            // Many starting cells share one stopping cell, and the set reports it once. In an open
            // column without portals, all ten starts end in row 9.
            ends.insert(cell);
        }
        for (int cell = 0; cell < kLevelCells; ++cell)
            if ((tile(cell) & TILE_ATTR_EXIST) && (tile(cell) & TILE_ATTR_SPE_DROP_BOX) && isPermanent(piece(cell)))
                problem("exit cell " + at(cell) + " is covered by a piece that never leaves");
        for (int cell : ends)
            if (!(tile(cell) & TILE_ATTR_SPE_DROP_BOX))
                problem("falling collectables stop at cell " + at(cell) + ", which is no exit, and never leave");
    }

    // How many goal units of the kind the level can offer; a large number when it renews them.
    long supplyOf(int goal, const std::vector<s_drop_candy_mes>& spawned) const
    {
        // Stands for a supply that does not run out. It is far above the 255 that the level text
        // allows as a goal count.
        constexpr long kEndless = 1L << 30;
        switch (goal) {
        case kGoalStriped:
        case kGoalBomb:
        case kGoalRainbow:
            return kEndless;
        case kGoalNothing:
            return 0;
        case kGoalLock:
        case kGoalPaper: {
            long layers = 0;
            // A locked cell gives one unit, a papered cell one per layer. Cells with 1, 2 and 3
            // layers offer 6 units of paper, unless a washer makes the supply endless.
            for (int cell = 0; cell < kLevelCells; ++cell)
                if (tile(cell) & TILE_ATTR_EXIST)
                    layers +=
                        goal == kGoalLock ? (tile(cell) & TILE_ATTR_LOCK ? 1 : 0) : paperLayers(tile(cell));
            if (goal == kGoalPaper && anyPiece(kWasher, spawned)) return kEndless;
            return layers;
        }
        case kGoalDoughnut:
            if (anyPiece(kDoughnutMaker, spawned)) return kEndless;
            break;
        case kGoalEgg:
            if (anyPiece(kEggMaker, spawned)) return kEndless;
            break;
        case kGoalToast:
            // Toast depends on a toaster alone: with none the answer is 0, and the board count
            // below is not consulted.
            return anyPiece(kToaster, spawned) ? kEndless : 0;
        case kGoalGinger:
            if (_lv.gingerMes.maxNum > 0 && _lv.gingerMes.bornRate > 0.0f && _gingerCells > 0)
                return kEndless;
            break;
        default:
            break;
        }
        // A single weighted spawn item that counts is enough for an endless supply. How often it
        // is drawn is left to starvation().
        for (const s_drop_candy_mes& m : spawned)
            if (countsToward(goal, m.type, m.color, m.data)) return kEndless;
        long onBoard = 0;
        for (int cell = 0; cell < kLevelCells; ++cell) {
            const unsigned int p = piece(cell);
            if (!(tile(cell) & TILE_ATTR_EXIST) || p == 0) continue;
            if (p >> kPieceGroupShift) {
                const int group = static_cast<int>(p >> kPieceGroupShift) - 1;
                if (_lv.dropLevel || group >= static_cast<int>(RULE_NAME.size())) continue;
                auto rule = _lv.rules.find(RULE_NAME[static_cast<size_t>(group)]);
                if (rule == _lv.rules.end()) continue;
                // A random-fill cell counts as one unit if any weighted item of its group could
                // serve the goal. The result is the best case, not the expected number.
                for (const s_drop_candy_mes& m : rule->second)
                    if (m.weight > 0 && countsToward(goal, m.type, m.color, m.data)) {
                        ++onBoard;
                        break;
                    }
            } else if (p != 1 && countsToward(goal, pieceType(p), pieceColour(p), pieceData(p))) {
                ++onBoard;
            }
        }
        for (unsigned int hat : _lv.hats)
            if (countsToward(goal, pieceType(hat), pieceColour(hat), pieceData(hat))) ++onBoard;
        return onBoard;
    }

    bool anyPiece(int type, const std::vector<s_drop_candy_mes>& spawned) const
    {
        // Only fixed pieces on the board are considered. A cell filled from a group does not
        // count, even if that group holds the kind.
        for (int cell = 0; cell < kLevelCells; ++cell)
            if ((tile(cell) & TILE_ATTR_EXIST) && !(piece(cell) >> kPieceGroupShift) && piece(cell) > 1 &&
                pieceType(piece(cell)) == type)
                return true;
        for (const s_drop_candy_mes& m : spawned)
            if (m.type == type) return true;
        return false;
    }

    const s_level_data& _lv;
    std::vector<std::string> _problems;
    // These three counts are written by cells() alone and stay 0 until it has run.
    int _cellCount = 0;
    int _exitCount = 0;
    int _gingerCells = 0;
};

} // namespace

std::vector<std::string> checkLevel(const s_level_data& level)
{
    return Checker(level).run();
}

} // namespace levelc

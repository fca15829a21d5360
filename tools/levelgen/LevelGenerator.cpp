#include "LevelGenerator.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "CtlGameScore.h"
#include "CtlWinCondition.h"
#include "GameTables.h"
#include "LevelCheck.h"
#include "LevelSource.h"
#include "LevelTuning.h"

namespace levelgen {

using namespace levelc;

namespace {

// SplitMix64: small, and the same sequence on every platform and library.
class Rng
{
  public:
    explicit Rng(uint64_t seed) : _state(seed) {}

    uint64_t next()
    {
        uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int below(int n) { return n <= 1 ? 0 : static_cast<int>(next() % static_cast<uint64_t>(n)); }
    int range(int lo, int hi) { return lo + below(hi - lo + 1); }
    double unit() { return static_cast<double>(next() >> 11) / 9007199254740992.0; }
    bool chance(double p) { return unit() < p; }
    template <typename T> const T& pick(const std::vector<T>& items)
    {
        return items[static_cast<size_t>(below(static_cast<int>(items.size())))];
    }
    template <typename T> void shuffle(std::vector<T>& items)
    {
        for (size_t i = items.size(); i > 1; --i)
            std::swap(items[i - 1], items[static_cast<size_t>(below(static_cast<int>(i)))]);
    }

  private:
    uint64_t _state;
};

double lerp(double a, double b, double t)
{
    return a + (b - a) * std::clamp(t, 0.0, 1.0);
}

int cellOf(int row, int col)
{
    return row * kLevelColumns + col;
}

bool isStructural(Feature f)
{
    return f == Feature::Shapes || f == Feature::Portals || f == Feature::TimeLimit ||
           f == Feature::DropLevels;
}

// A level while it is made.
struct Draft
{
    Draft(int id, double difficulty, uint64_t seed) : id(id), d(difficulty), rng(seed) {}

    int id;
    double d;
    Rng rng;
    std::vector<int> palette; // candy colours of the level
    bool exists[kLevelCells] = {};
    bool spawn[kLevelCells] = {};
    bool taken[kLevelCells] = {}; // holds a fixed piece
    s_level_data lv;
    std::vector<s_drop_candy_mes> extra; // the extra pieces' spawn group
    std::vector<double> effort;          // moves each goal (or hazard) asks for
    std::vector<int> effortGoal;         // the goal of each effort entry, -1 for a hazard
    int plannedLimit = 0;                // the moves (or seconds) the plan gives, before the limits
    int lowLimit = 0;                    // the range of limits the plan allows
    int highLimit = 0;
    std::set<int> renewable;             // goal kinds the level keeps bringing (spawns, makers)

    bool room() const { return lv.winConditions.size() < static_cast<size_t>(kLevelMaxGoals); }
    bool hasGoal(int kind) const
    {
        return std::any_of(lv.winConditions.begin(), lv.winConditions.end(),
                           [kind](const s_win_condition& g) { return g.kind == kind; });
    }
    void goal(int kind, int count, double moves)
    {
        count = std::clamp(count, 1, 255);
        for (size_t i = 0; i < lv.winConditions.size(); ++i)
            if (lv.winConditions[i].kind == kind) {
                lv.winConditions[i].count = std::min(255, lv.winConditions[i].count + count);
                effort.push_back(moves);
                effortGoal.push_back(static_cast<int>(i));
                return;
            }
        lv.winConditions.push_back({kind, count});
        effort.push_back(moves);
        effortGoal.push_back(static_cast<int>(lv.winConditions.size()) - 1);
    }
    void hazard(double moves)
    {
        effort.push_back(moves);
        effortGoal.push_back(-1);
    }
    void place(int cell, unsigned int word)
    {
        lv.tileCandy[static_cast<size_t>(cell)] = word;
        taken[cell] = true;
    }
    void addAttr(int cell, int bits) { lv.tileMap[static_cast<size_t>(cell)] |= bits; }
    int colour() { return rng.pick(palette); }
    void spawnExtra(int type, int colour, int data, int weight)
    {
        for (const s_drop_candy_mes& m : extra)
            if (m.type == type && m.color == colour && m.data == data) return;
        if (extra.size() < static_cast<size_t>(kLevelMaxRuleItems))
            extra.push_back({type, colour, data, weight});
    }
    // Grows with difficulty from lo to hi, rounded.
    int scaled(double lo, double hi) { return static_cast<int>(std::lround(lerp(lo, hi, d))); }

    // Free cells in the rows, not spawn cells, in a shuffled order; with
    // `mirrored` they come in left-right pairs (a lone centre cell counts once).
    std::vector<int> freeCells(int rowMin, int rowMax, bool mirrored = false)
    {
        std::vector<int> cells;
        for (int row = rowMin; row <= rowMax; ++row)
            for (int col = 0; col < kLevelColumns; ++col) {
                const int cell = cellOf(row, col);
                if (!exists[cell] || spawn[cell] || taken[cell]) continue;
                if (mirrored && col > kLevelColumns / 2) continue;
                cells.push_back(cell);
            }
        rng.shuffle(cells);
        return cells;
    }
    // Up to n free cells, mirrored pairs when asked.
    std::vector<int> pickCells(int n, int rowMin, int rowMax, bool mirrored)
    {
        std::vector<int> picked;
        for (int cell : freeCells(rowMin, rowMax, mirrored)) {
            if (static_cast<int>(picked.size()) >= n) break;
            picked.push_back(cell);
            const int twin = cellOf(cell / kLevelColumns, kLevelColumns - 1 - cell % kLevelColumns);
            if (mirrored && twin != cell && static_cast<int>(picked.size()) < n && exists[twin] &&
                !taken[twin] && !spawn[twin])
                picked.push_back(twin);
        }
        return picked;
    }
    // The lowest cell of each column that has one.
    std::vector<int> bottomCells()
    {
        std::vector<int> cells;
        for (int col = 0; col < kLevelColumns; ++col)
            for (int row = kLevelRows - 1; row >= 0; --row)
                if (exists[cellOf(row, col)]) {
                    cells.push_back(cellOf(row, col));
                    break;
                }
        return cells;
    }
    // A free bottom cell for a piece that never leaves (nothing below it starves), or -1.
    int freeBottomCell()
    {
        std::vector<int> cells;
        for (int cell : bottomCells())
            if (!taken[cell] && !spawn[cell]) cells.push_back(cell);
        return cells.empty() ? -1 : rng.pick(cells);
    }
    int rows() const
    {
        int lowest = 0;
        for (int cell = 0; cell < kLevelCells; ++cell)
            if (exists[cell]) lowest = std::max(lowest, cell / kLevelColumns);
        return lowest + 1;
    }
};

// ---- Boards ---------------------------------------------------------------

// Columns from top[c] to bottom[c] inclusive; a column with top > bottom is empty.
void columnBoard(Draft& dr, const int top[kLevelColumns], const int bottom[kLevelColumns])
{
    for (int col = 0; col < kLevelColumns; ++col)
        for (int row = top[col]; row <= bottom[col]; ++row)
            dr.exists[cellOf(row, col)] = true;
}

void plainBoard(Draft& dr)
{
    // The first levels are smaller, so that groups are easy to see.
    const int cols = dr.id <= 2 ? 7 : kLevelColumns;
    const int rows = dr.id <= 2 ? 8 : (dr.id <= 6 ? 9 : kLevelRows);
    int top[kLevelColumns];
    int bottom[kLevelColumns];
    const int first = (kLevelColumns - cols) / 2;
    for (int col = 0; col < kLevelColumns; ++col) {
        const bool used = col >= first && col < first + cols;
        top[col] = used ? 0 : 1;
        bottom[col] = used ? rows - 1 : 0;
    }
    columnBoard(dr, top, bottom);
}

// Left-right symmetric boards whose columns have no gaps: the column ends of the half from
// the edge (0) to the centre (4), mirrored.
struct BoardShape
{
    int top[kLevelColumns / 2 + 1] = {};
    int bottom[kLevelColumns / 2 + 1] = {};
};

// One shape drawn from a top outline and a bottom outline, each of a family with its depth.
BoardShape drawShape(Rng& rng)
{
    BoardShape shape;
    const int topFamily = rng.below(kShapeTopFamilies);
    const int bottomFamily = rng.below(kShapeBottomFamilies);
    const int topDepth = rng.range(1, kShapeMaxDepth);
    const int bottomDepth = rng.range(1, kShapeMaxDepth);
    const bool narrow = rng.chance(kShapeNarrowChance);
    for (int h = 0; h <= kLevelColumns / 2; ++h) {
        const int toCentre = kLevelColumns / 2 - h;
        int t = 0;
        switch (topFamily) {
        case 1: // corners cut
            t = std::max(0, topDepth - h);
            break;
        case 2: // a valley: columns rise toward the edges
            t = (toCentre * topDepth + 2) / 4;
            break;
        case 3: // battlements
            t = (h % 2) * std::min(topDepth, 2);
            break;
        case 4: // a well in the middle
            t = h >= 3 ? topDepth : 0;
            break;
        case 5: // a tower in the middle
            t = h < 3 ? topDepth : 0;
            break;
        case 6: // a skyline
            t = rng.range(0, topDepth);
            break;
        default: // flat
            break;
        }
        int b = kLevelRows - 1;
        switch (bottomFamily) {
        case 1: // an arch: the outer columns end higher
            b -= std::max(0, bottomDepth + 1 - h);
            break;
        case 2: // teeth
            b -= (h % 2) * std::min(bottomDepth, 2);
            break;
        case 3: // a bowl: the middle ends higher
            b -= h >= 3 ? bottomDepth : 0;
            break;
        case 4: // a broken bottom
            b -= rng.range(0, bottomDepth);
            break;
        default: // flat
            break;
        }
        shape.top[h] = std::min(t, kShapeMaxDepth);
        shape.bottom[h] = std::max(b, kLevelRows - 1 - kShapeMaxDepth);
    }
    if (narrow) shape.top[0] = kLevelRows, shape.bottom[0] = 0;
    return shape;
}

// The shapes of a chapter (a feature's chapter, or a stretch of the mixed levels): its own few,
// drawn from the chapter's seed, so that each chapter looks different.
void shapedBoard(Draft& dr, uint64_t chapterSeed)
{
    Rng chapter(chapterSeed);
    std::vector<BoardShape> shapes;
    for (int i = 0; i < kShapesPerChapter; ++i)
        shapes.push_back(drawShape(chapter));
    const BoardShape& shape = dr.rng.pick(shapes);
    int top[kLevelColumns];
    int bottom[kLevelColumns];
    for (int h = 0; h <= kLevelColumns / 2; ++h) {
        top[h] = top[kLevelColumns - 1 - h] = shape.top[h];
        bottom[h] = bottom[kLevelColumns - 1 - h] = shape.bottom[h];
    }
    columnBoard(dr, top, bottom);
}

// A board split by an empty band of rows; portals carry pieces over the gap,
// straight down or to the mirrored column.
void portalBoard(Draft& dr)
{
    const int gapRow = dr.rng.range(3, 5);
    const int gapRows = dr.rng.chance(0.3) ? 2 : 1;
    const int band = dr.rng.range(0, 2); // 0 all columns, 1 centre three, 2 outer pairs
    const bool crossed = dr.id > 105 && dr.rng.chance(0.35);
    int top[kLevelColumns];
    int bottom[kLevelColumns];
    for (int col = 0; col < kLevelColumns; ++col) {
        top[col] = 0;
        bottom[col] = kLevelRows - 1;
    }
    columnBoard(dr, top, bottom);
    std::vector<int> cols;
    for (int col = 0; col < kLevelColumns; ++col) {
        const int fromCentre = std::abs(col - kLevelColumns / 2);
        if (band == 0 || (band == 1 && fromCentre <= 1) || (band == 2 && fromCentre >= 3))
            cols.push_back(col);
    }
    for (int col : cols)
        for (int row = gapRow; row < gapRow + gapRows; ++row)
            dr.exists[cellOf(row, col)] = false;
    const bool hidden = dr.d > 0.6 && dr.rng.chance(0.1);
    for (int col : cols) {
        s_portal p;
        p.entryRow = gapRow - 1;
        p.entryCol = col;
        p.exitRow = gapRow + gapRows;
        p.exitCol = crossed ? kLevelColumns - 1 - col : col;
        p.shown = !hidden;
        dr.lv.portals.push_back(p);
    }
}

// Spawn cells: the top cell of every column that no portal feeds.
void markSpawnCells(Draft& dr)
{
    std::set<int> portalExits;
    for (const s_portal& p : dr.lv.portals)
        portalExits.insert(cellOf(p.exitRow, p.exitCol));
    for (int col = 0; col < kLevelColumns; ++col)
        for (int row = 0; row < kLevelRows; ++row) {
            const int cell = cellOf(row, col);
            if (!dr.exists[cell]) continue;
            if (row == 0 || !dr.exists[cellOf(row - 1, col)])
                if (!portalExits.count(cell)) dr.spawn[cell] = true;
        }
    for (int cell = 0; cell < kLevelCells; ++cell)
        dr.lv.tileMap[static_cast<size_t>(cell)] =
            dr.exists[cell] ? TILE_ATTR_EXIST | (dr.spawn[cell] ? TILE_ATTR_BORN : 0) : 0;
}

// ---- Goal features --------------------------------------------------------

void colourGoals(Draft& dr, int goals)
{
    const double colours = static_cast<double>(dr.palette.size());
    std::vector<int> order = dr.palette;
    dr.rng.shuffle(order);
    const double share = 1.0 / std::max(1.0, 0.6 * static_cast<double>(dr.lv.winConditions.size()) + 1.0);
    for (int i = 0; i < goals && i < static_cast<int>(order.size()) && dr.room(); ++i) {
        const int count =
            static_cast<int>(std::lround(lerp(10, 34, dr.d) * share * (0.85 + 0.3 * dr.rng.unit())));
        dr.renewable.insert(kGoalRed + order[static_cast<size_t>(i)] - 1);
        dr.goal(kGoalRed + order[static_cast<size_t>(i)] - 1, std::max(6, count),
                std::max(6, count) * colours / kEffort.piecesPerMove);
    }
}

int layersFor(Draft& dr)
{
    if (dr.d < 0.3) return 1;
    if (dr.d < 0.6) return dr.rng.range(1, 2);
    return dr.rng.range(1, 3);
}

void paper(Draft& dr, int maxTotal = 200)
{
    if (!dr.room()) return;
    const int region = dr.rng.below(4);
    const int bandTop = kLevelRows - dr.rng.range(3, 5);
    int total = 0;
    for (int cell = 0; cell < kLevelCells && total < maxTotal; ++cell) {
        if (!dr.exists[cell]) continue;
        const int row = cell / kLevelColumns;
        const int col = cell % kLevelColumns;
        bool covered = false;
        switch (region) {
        case 0:
            covered = row >= bandTop;
            break;
        case 1:
            covered = col >= 2 && col <= 6 && row >= 3 && row <= 7;
            break;
        case 2:
            covered = (row + col) % 2 == 0;
            break;
        default:
            covered = true;
            break;
        }
        if (!covered) continue;
        const int layers = std::min(layersFor(dr), maxTotal - total);
        dr.lv.tileMap[static_cast<size_t>(cell)] = tileWord(dr.lv.tileMap[static_cast<size_t>(cell)], layers);
        total += layers;
    }
    if (total > 0) dr.goal(kGoalPaper, total, total / kEffort.paperPerMove);
}

void locks(Draft& dr)
{
    if (!dr.room()) return;
    int placed = 0;
    for (int cell : dr.pickCells(dr.scaled(4, 14), 2, kLevelRows - 1, true)) {
        if (dr.lv.tileMap[static_cast<size_t>(cell)] & TILE_ATTR_LOCK) continue;
        dr.addAttr(cell, TILE_ATTR_LOCK);
        // A drop level starts empty: a locked cell keeps a candy of its own.
        if (dr.lv.dropLevel) dr.place(cell, pieceWord(kNormal, dr.colour(), 0));
        ++placed;
    }
    if (placed) dr.goal(kGoalLock, placed, placed / kEffort.lockPerMove);
}

void blockers(Draft& dr)
{
    if (!dr.room()) return;
    int placed = 0;
    int layers = 0;
    for (int cell : dr.pickCells(dr.scaled(4, 12), 3, kLevelRows - 1, true)) {
        const int n = layersFor(dr);
        dr.place(cell, pieceWord(kBlocker, kNoColour, n));
        ++placed;
        layers += n;
    }
    if (placed) dr.goal(kGoalCoco, placed, layers / kEffort.blockerLayerPerMove);
}

// Goal pieces placed on the board and brought in by the spawns, with their counter settings.
void goalPieces(Draft& dr, int goalKind, int setting, int type, int colour, int data, int extraCount,
                double movesEach)
{
    if (!dr.room()) return;
    // The spawn draw refuses a doughnut, jar or egg while any of their three counters is full,
    // and a counter whose goal pieces were all placed stays full: a second family of the three
    // comes only as pieces on the board.
    bool spawned = true;
    if (type == kDoughnut)
        for (int other : {kSetDoughnut, kSetEgg, kSetJar})
            if (other != setting && dr.lv.candyMes[static_cast<size_t>(other - kLevelSettingFirstPiece)].maxNum)
                spawned = false;
    int placed = 0;
    for (int cell : dr.pickCells(dr.rng.range(spawned ? 2 : 3, spawned ? 4 : 6), 0, kLevelRows - 2, false)) {
        dr.place(cell, pieceWord(type, colour, data));
        ++placed;
    }
    if (!placed) return;
    const int count = spawned ? placed + extraCount : placed;
    if (spawned) {
        dr.renewable.insert(goalKind);
        dr.spawnExtra(type, colour, data, 10);
        dr.lv.candyMes[static_cast<size_t>(setting - kLevelSettingFirstPiece)] = {1, 3, 2};
    }
    dr.goal(goalKind, count, count * movesEach);
}

void doughnuts(Draft& dr)
{
    goalPieces(dr, kGoalDoughnut, kSetDoughnut, kDoughnut, kNoColour, 0, dr.scaled(2, 8),
               kEffort.movesPerDoughnut);
    if (dr.d > 0.5 && dr.rng.chance(0.4)) {
        const int cell = dr.freeBottomCell();
        if (cell >= 0) dr.place(cell, pieceWord(kDoughnutMaker, kNoColour, dr.rng.range(3, 5)));
    }
}

void collectables(Draft& dr, bool chapterStart)
{
    if (!dr.room()) return;
    const int kinds = chapterStart ? 1 : dr.rng.range(1, 2);
    std::vector<int> pool = {1, 2, 3, 4, 5, 6, 7, 8};
    if (dr.id < kMixedFrom) pool = {1, 2, 3, 4};
    dr.rng.shuffle(pool);
    if (chapterStart) pool = {1};
    for (int k = 0; k < kinds && dr.room(); ++k) {
        const int kind = pool[static_cast<size_t>(k)];
        const int count = dr.scaled(1, 3);
        dr.spawnExtra(kCollectable, kNoColour, kind, 10);
        dr.renewable.insert(WIN_CANDY_DROP[kind]);
        dr.goal(WIN_CANDY_DROP[kind], count, count * kEffort.movesPerCollectable);
    }
    dr.lv.filbertMes = {1, 2, 3};
}

void clocks(Draft& dr)
{
    const int turns = dr.scaled(30, 16);
    const int c = dr.colour();
    for (int cell : dr.pickCells(dr.rng.range(1, 3), 1, 5, false))
        dr.place(cell, pieceWord(kClock, dr.colour(), turns));
    dr.spawnExtra(kClock, c, turns, 4);
    // A hazard, not a goal: clocks must be crushed along the way.
    dr.hazard(2.0);
}

void specials(Draft& dr)
{
    if (!dr.room()) return;
    const double colours = static_cast<double>(dr.palette.size());
    const double roll = dr.rng.unit();
    dr.renewable.insert({kGoalRainbow, kGoalBomb, kGoalStriped});
    if (dr.d > 0.5 && roll < 0.25)
        dr.goal(kGoalRainbow, 1, kEffort.movesPerRainbow * colours / 4.0);
    else if (roll < 0.55) {
        const int n = dr.scaled(1, 2);
        dr.goal(kGoalBomb, n, n * kEffort.movesPerBomb * colours / 4.0);
    } else {
        const int n = dr.scaled(1, 4);
        dr.goal(kGoalStriped, n, n * kEffort.movesPerStriped * colours / 4.0);
    }
}

void gingers(Draft& dr)
{
    if (!dr.room()) return;
    for (int cell : dr.bottomCells())
        if (std::abs(cell % kLevelColumns - kLevelColumns / 2) <= 2) dr.addAttr(cell, TILE_ATTR_GINGER_BORN);
    dr.lv.gingerMes.maxNum = 1;
    dr.lv.gingerMes.bornRate = static_cast<float>(dr.scaled(6, 12)) / 100.0f;
    // Only special candies reach a ginger: the spawns bring striped ones up its column.
    dr.spawnExtra(kStripedVer, dr.colour(), 0, 60);
    // Gentler levels start without a ginger: the first one is born on the bottom row.
    if (dr.d > 0.45)
        for (int cell : dr.pickCells(1, dr.rows() - 2, dr.rows() - 1, false))
            dr.place(cell, pieceWord(kGinger, dr.colour(), 0));
    const int count = dr.d < 0.8 ? 1 : 2;
    dr.renewable.insert(kGoalGinger);
    dr.goal(kGoalGinger, count, count * kEffort.movesPerGinger);
}

void ice(Draft& dr)
{
    int layers = 0;
    for (int cell : dr.pickCells(dr.scaled(6, 16), 2, kLevelRows - 1, true)) {
        const int n = dr.d > 0.5 ? dr.rng.range(1, 2) : 1;
        dr.place(cell, pieceWord(kIce, dr.colour(), n));
        layers += n;
    }
    dr.hazard(0.35 * layers / kEffort.blockerLayerPerMove);
}

void jars(Draft& dr)
{
    if (dr.d > 0.3 && dr.rng.chance(0.5)) {
        if (!dr.room()) return;
        int placed = 0;
        for (int cell : dr.pickCells(dr.scaled(4, 10), 3, kLevelRows - 1, true)) {
            dr.place(cell, pieceWord(kBlocker, dr.colour(), 1));
            ++placed;
        }
        if (placed) dr.goal(kGoalCocoColour, placed, placed / kEffort.colourBlockerPerMove);
        return;
    }
    goalPieces(dr, kGoalJar, kSetJar, kDoughnut, dr.colour(), 0, dr.scaled(2, 6), kEffort.movesPerJar);
}

void eggs(Draft& dr)
{
    goalPieces(dr, kGoalEgg, kSetEgg, kDoughnut, kNoColour, 2, dr.scaled(1, 5), kEffort.movesPerEgg);
    if (dr.d > 0.45 && dr.rng.chance(0.5)) {
        const int cell = dr.freeBottomCell();
        if (cell >= 0) dr.place(cell, pieceWord(kEggMaker, kNoColour, 4));
    }
}

void gifts(Draft& dr)
{
    if (!dr.room()) return;
    int placed = 0;
    for (int cell : dr.pickCells(dr.rng.range(2, 4), 0, kLevelRows - 2, false)) {
        dr.place(cell, pieceWord(kGift, dr.colour(), layersFor(dr)));
        ++placed;
    }
    const int count = placed + dr.scaled(1, 5);
    dr.spawnExtra(kGift, dr.colour(), 1, 10);
    dr.lv.candyMes[kSetGift - kLevelSettingFirstPiece] = {1, 3, 2};
    dr.renewable.insert(kGoalGift);
    dr.goal(kGoalGift, count, count * kEffort.movesPerGift);
}

void piggies(Draft& dr)
{
    goalPieces(dr, kGoalPiggy, kSetPiggy, kPiggy, kNoColour, dr.d > 0.5 ? 2 : 1, dr.scaled(2, 5),
               kEffort.movesPerPiggy);
    if (dr.d > 0.45 && dr.rng.chance(0.5) && dr.room()) {
        int placed = 0;
        for (int cell : dr.pickCells(dr.rng.range(2, 3), 1, kLevelRows - 2, false)) {
            dr.place(cell, pieceWord(kPiggy, kNoColour, 16 | 1)); // swaps with a neighbour each turn
            ++placed;
        }
        if (placed) dr.goal(kGoalSwapPiggy, placed, placed * kEffort.movesPerPiggy);
    }
}

void colourChangers(Draft& dr)
{
    if (!dr.room()) return;
    const int c = dr.colour();
    std::vector<int> others;
    for (int p : dr.palette)
        if (p != c) others.push_back(p);
    dr.rng.shuffle(others);
    // The colour list, 3-bit codes from the lowest bits: the goal colour and two others.
    const int list = c | others[0] << 3 | others[1] << 6;
    for (int cell : dr.pickCells(dr.rng.range(4, 8), 0, kLevelRows - 1, false))
        dr.place(cell, pieceWord(kColourChanger, c, list));
    dr.spawnExtra(kColourChanger, c, list, 8);
    const int count = dr.scaled(4, 10);
    dr.renewable.insert(kGoalVariableRed + c - 1);
    dr.goal(kGoalVariableRed + c - 1, count, count * kEffort.movesPerChanging);
}

void iceEaters(Draft& dr)
{
    if (!dr.room()) return;
    int placed = 0;
    for (int cell : dr.pickCells(1, dr.rows() / 2, kLevelRows - 1, false)) {
        dr.place(cell, pieceWord(kIceEater, kNoColour, 0));
        ++placed;
    }
    if (dr.d > 0.85 && dr.rng.chance(0.2)) {
        const int cell = dr.freeBottomCell();
        if (cell >= 0)
            dr.place(cell, pieceWord(kIceEater, kNoColour, 1)); // a machine: it spreads, never dies
    }
    if (placed) dr.goal(kGoalIceEater, placed, placed * kEffort.movesPerIceEater);
}

void toasters(Draft& dr)
{
    if (!dr.room()) return;
    int placed = 0;
    for (int n = dr.d > 0.5 ? 2 : 1; n > 0; --n) {
        const int cell = dr.freeBottomCell();
        if (cell < 0) break;
        dr.place(cell, pieceWord(kToaster, dr.rng.chance(0.5) ? dr.colour() : kNoColour, 0));
        ++placed;
    }
    const int count = dr.scaled(4, 12);
    if (placed) dr.renewable.insert(kGoalToast);
    if (placed) dr.goal(kGoalToast, count, count * kEffort.movesPerToast);
}

void hats(Draft& dr)
{
    if (!dr.room()) return;
    int placed = 0;
    for (int cell : dr.pickCells(dr.rng.range(3, 6), 1, kLevelRows - 2, true)) {
        dr.place(cell, pieceWord(kHat, dr.rng.chance(0.5) ? dr.colour() : kNoColour, 1));
        ++placed;
    }
    if (dr.lv.hats.empty()) {
        for (int c : dr.palette)
            dr.lv.hats.push_back(pieceWord(kNormal, c, 0));
        dr.lv.hats.push_back(pieceWord(dr.rng.chance(0.5) ? kStripedHor : kStripedVer, dr.colour(), 0));
        if (dr.d > 0.5) dr.lv.hats.push_back(pieceWord(kBomb, dr.colour(), 0));
    }
    if (placed) dr.goal(kGoalHat, placed, placed * kEffort.movesPerHat);
}

void washers(Draft& dr)
{
    if (!dr.room()) return;
    const int cell = dr.freeBottomCell();
    if (cell < 0) return;
    dr.place(cell, pieceWord(kWasher, kNoColour, 1));
    dr.spawnExtra(kWasher, kNoColour, 2, 6); // soaps
    dr.lv.candyMes[kSetSoap - kLevelSettingFirstPiece] = {0, 2, 3};
    int layers = 0;
    for (int c : dr.pickCells(dr.scaled(4, 10), 2, kLevelRows - 1, true)) {
        dr.lv.tileMap[static_cast<size_t>(c)] = tileWord(dr.lv.tileMap[static_cast<size_t>(c)], 1);
        ++layers;
    }
    const int count = layers + dr.scaled(6, 20);
    dr.renewable.insert(kGoalPaper);
    dr.goal(kGoalPaper, count, kEffort.washedPaperFactor * count / kEffort.paperPerMove);
}

void ufos(Draft& dr)
{
    goalPieces(dr, kGoalUfo, kSetUfo, kUfo, kNoColour, 2, dr.scaled(0, 2), kEffort.movesPerUfo);
}

void metalBlockers(Draft& dr)
{
    if (!dr.room()) return;
    int single = 0;
    for (int cell : dr.pickCells(dr.scaled(4, 8), 3, kLevelRows - 1, true)) {
        dr.place(cell, pieceWord(kBlocker, kMetal, 1));
        ++single;
    }
    if (single) dr.goal(kGoalCocoMetal, single, single / kEffort.metalLayerPerMove);
    if (dr.d > 0.5 && dr.room()) {
        // A two-layer metal blocker leaves a colourless one behind.
        int doubles = 0;
        for (int cell : dr.pickCells(dr.rng.range(2, 4), 3, kLevelRows - 1, true)) {
            dr.place(cell, pieceWord(kBlocker, kMetal, 2));
            ++doubles;
        }
        if (doubles) dr.goal(kGoalCoco, doubles, 2.0 * doubles / kEffort.metalLayerPerMove);
    }
}

// The generic kinds wear the normal candies' pictures: a few stand on the board and crush as
// candies of their colour, and the goals stay on pieces a player can tell apart.
void fruit(Draft& dr)
{
    if (!dr.room()) return;
    static const int kinds[] = {kGeneric4, kGeneric9, kGeneric17, kGeneric22, kGeneric23, kGeneric31};
    const int kind = kinds[dr.rng.below(6)];
    for (int cell : dr.pickCells(dr.rng.range(2, 3), 0, kLevelRows - 1, false))
        dr.place(cell, pieceWord(kind, dr.colour(), 0));
    colourGoals(dr, dr.rng.range(1, 2));
}

void addFeature(Draft& dr, Feature f, bool chapterStart)
{
    switch (f) {
    case Feature::Basics:
        colourGoals(dr, dr.d < 0.3 ? 1 : dr.rng.range(1, 2));
        break;
    case Feature::Shapes:
        colourGoals(dr, 2);
        break;
    case Feature::Paper:
        paper(dr);
        break;
    case Feature::Blockers:
        blockers(dr);
        break;
    case Feature::Locks:
        locks(dr);
        break;
    case Feature::Doughnuts:
        doughnuts(dr);
        break;
    case Feature::Collectables:
        collectables(dr, chapterStart);
        break;
    case Feature::Clocks:
        clocks(dr);
        break;
    case Feature::Specials:
        specials(dr);
        break;
    case Feature::Gingers:
        gingers(dr);
        break;
    case Feature::Ice:
        ice(dr);
        break;
    case Feature::Jars:
        jars(dr);
        break;
    case Feature::Eggs:
        eggs(dr);
        break;
    case Feature::Gifts:
        gifts(dr);
        break;
    case Feature::Piggies:
        piggies(dr);
        break;
    case Feature::ColourChangers:
        colourChangers(dr);
        break;
    case Feature::IceEaters:
        iceEaters(dr);
        break;
    case Feature::Toasters:
        toasters(dr);
        break;
    case Feature::Hats:
        hats(dr);
        break;
    case Feature::Washers:
        washers(dr);
        break;
    case Feature::Ufos:
        ufos(dr);
        break;
    case Feature::MetalBlockers:
        metalBlockers(dr);
        break;
    case Feature::Fruit:
        fruit(dr);
        break;
    case Feature::Portals:
    case Feature::TimeLimit:
    case Feature::DropLevels:
        break; // board and limit, set before
    }
}

// ---- The plan -------------------------------------------------------------

const Chapter& chapterOf(int level)
{
    const Chapter* found = &kChapters[0];
    for (const Chapter& c : kChapters)
        if (c.firstLevel <= level) found = &c;
    return *found;
}

std::vector<Feature> featuresOf(Draft& dr)
{
    std::vector<Feature> introduced;
    for (const Chapter& c : kChapters)
        if (c.firstLevel <= dr.id) introduced.push_back(c.feature);
    std::vector<Feature> goalFeatures;
    for (Feature f : introduced)
        if (!isStructural(f)) goalFeatures.push_back(f);

    std::vector<Feature> features;
    if (dr.id < kMixedFrom) {
        const Chapter& chapter = chapterOf(dr.id);
        features.push_back(chapter.feature);
        if (dr.id - chapter.firstLevel >= kChapterSoloLevels && dr.rng.chance(kChapterSecondFeatureChance)) {
            std::vector<Feature> older(goalFeatures.begin(), goalFeatures.end());
            older.erase(std::remove(older.begin(), older.end(), chapter.feature), older.end());
            if (!older.empty()) features.push_back(dr.rng.pick(older));
        }
        return features;
    }
    std::vector<Feature> pool = goalFeatures;
    dr.rng.shuffle(pool);
    int count = 1;
    if (dr.rng.chance(kMixedSecondFeatureChance)) ++count;
    if (count == 2 && dr.rng.chance(kMixedThirdFeatureChance * dr.d)) ++count;
    features.assign(pool.begin(), pool.begin() + count);
    if (dr.rng.chance(kMixedPortalBoardChance)) features.push_back(Feature::Portals);
    if (dr.rng.chance(kMixedTimeLevelChance)) features.push_back(Feature::TimeLimit);
    if (dr.rng.chance(kMixedDropLevelChance)) features.push_back(Feature::DropLevels);
    return features;
}

bool has(const std::vector<Feature>& features, Feature f)
{
    return std::find(features.begin(), features.end(), f) != features.end();
}

std::vector<int> paletteFor(Draft& dr, bool fewer)
{
    int n = 4;
    if (dr.id <= kThreeColoursUpTo)
        n = 3;
    else if (dr.id > kFourColoursUpTo && dr.d >= kFiveColoursFrom)
        n = 5;
    if (dr.id > kFourColoursUpTo && dr.d >= kSixColoursFrom && dr.rng.chance(kSixColoursChance)) n = 6;
    if (fewer) n = std::max(3, n - 1);
    std::vector<int> colours = {kRed, kYellow, kBlue, kGreen, kPurple, kOrange};
    dr.rng.shuffle(colours);
    colours.resize(static_cast<size_t>(n));
    std::sort(colours.begin(), colours.end());
    return colours;
}

const TaughtLevel* taughtLevel(int level)
{
    for (const TaughtLevel& t : kTaughtLevels)
        if (t.level == level) return &t;
    return nullptr;
}

// A fixed board of candies with one group of exactly `size` candies planted
// around row 5, so that a tutorial can point at it.
void plantTaughtBoard(Draft& dr, const TaughtLevel& t)
{
    std::vector<int> group;
    const int firstRow = std::min(5, dr.rows() - 2);
    for (int i = 0; i < t.size; ++i) {
        const int row = firstRow + i / 5;
        const int inRow = std::min(5, t.size - (i / 5) * 5);
        const int col = kLevelColumns / 2 - (inRow - 1) / 2 + i % 5;
        group.push_back(cellOf(row, col));
    }
    if (std::find(dr.palette.begin(), dr.palette.end(), t.colour) == dr.palette.end())
        dr.palette[0] = t.colour;
    for (int cell = 0; cell < kLevelCells; ++cell)
        if (dr.exists[cell]) dr.place(cell, pieceWord(kNormal, dr.colour(), 0));
    for (int cell : group)
        dr.place(cell, pieceWord(kNormal, t.colour, 0));
    // No neighbour may join the planted group.
    std::vector<int> others;
    for (int c : dr.palette)
        if (c != t.colour) others.push_back(c);
    for (int cell = 0; cell < kLevelCells; ++cell) {
        if (!dr.exists[cell] || std::find(group.begin(), group.end(), cell) != group.end()) continue;
        const int row = cell / kLevelColumns;
        const int col = cell % kLevelColumns;
        const bool touches = std::any_of(group.begin(), group.end(), [&](int g) {
            return std::abs(g / kLevelColumns - row) + std::abs(g % kLevelColumns - col) == 1;
        });
        if (touches && pieceColour(dr.lv.tileCandy[static_cast<size_t>(cell)]) == t.colour)
            dr.place(cell, pieceWord(kNormal, dr.rng.pick(others), 0));
    }
    // The planted group makes the taught special at once; using it is the lesson.
    if (t.size >= 10)
        dr.goal(kGoalRainbow, 1, kTaughtSpecialMoves);
    else if (t.size >= 7)
        dr.goal(kGoalBomb, 1, kTaughtSpecialMoves);
    else if (t.size >= 5)
        dr.goal(kGoalStriped, 1, kTaughtSpecialMoves);
}

double expectedMoves(const Draft& dr)
{
    double largest = 0.0;
    double sum = 0.0;
    for (double e : dr.effort) {
        largest = std::max(largest, e);
        sum += e;
    }
    return largest + kParallelShare * (sum - largest);
}

const char* featureName(Feature f)
{
    static constexpr const char* kNames[] = {
        "basics",       "shapes",   "paper",  "blockers", "locks",   "doughnuts",
        "collectables", "portals",  "clocks", "specials", "time",    "gingers",
        "ice",          "jars",     "eggs",   "gifts",    "piggies", "colour-changers",
        "ice-eaters",   "toasters", "hats",   "washers",  "ufos",    "metal",
        "fruit",        "drop"};
    const auto i = static_cast<size_t>(f);
    return i < std::size(kNames) ? kNames[i] : "?";
}

// Goals are fitted to the length the level's difficulty asks for: goals the level renews grow
// toward it (at most kMaxGoalGrowth times); goals that would make it longer are made smaller: scaled
// down together, then the largest one less by one, then, when every goal asks for one piece,
// the costliest goal left out. The level gets smaller; its moves are never cut below the plan.
void fitGoals(Draft& dr, double budget)
{
    std::vector<s_win_condition>& goals = dr.lv.winConditions;
    // A level shorter than its difficulty asks for gets more of what it keeps bringing.
    if (const double asked = expectedMoves(dr); asked > 0.0 && asked < budget) {
        const double f = std::min(budget / asked, kMaxGoalGrowth);
        for (size_t i = 0; i < goals.size(); ++i) {
            if (!dr.renewable.count(goals[i].kind)) continue;
            const int count = std::min(255, static_cast<int>(std::lround(goals[i].count * f)));
            const double kept = static_cast<double>(count) / goals[i].count;
            goals[i].count = count;
            for (size_t e = 0; e < dr.effort.size(); ++e)
                if (dr.effortGoal[e] == static_cast<int>(i)) dr.effort[e] *= kept;
        }
    }
    if (const double asked = expectedMoves(dr); asked > budget) {
        const double f = budget / asked;
        std::vector<double> kept(goals.size(), 1.0);
        for (size_t i = 0; i < goals.size(); ++i) {
            const int count = std::max(1, static_cast<int>(std::lround(goals[i].count * f)));
            kept[i] = static_cast<double>(count) / goals[i].count;
            goals[i].count = count;
        }
        for (size_t i = 0; i < dr.effort.size(); ++i)
            dr.effort[i] *= dr.effortGoal[i] >= 0 ? kept[static_cast<size_t>(dr.effortGoal[i])] : f;
    }
    auto effortOf = [&](int goal) {
        double sum = 0.0;
        for (size_t i = 0; i < dr.effort.size(); ++i)
            if (dr.effortGoal[i] == goal) sum += dr.effort[i];
        return sum;
    };
    while (expectedMoves(dr) > budget) {
        int largest = -1;
        int costliest = -1;
        for (int i = 0; i < static_cast<int>(goals.size()); ++i) {
            const size_t at = static_cast<size_t>(i);
            if (goals[at].count > 1 && (largest < 0 || effortOf(i) > effortOf(largest))) largest = i;
            if (costliest < 0 || effortOf(i) > effortOf(costliest)) costliest = i;
        }
        if (largest >= 0) {
            s_win_condition& g = goals[static_cast<size_t>(largest)];
            const double kept = static_cast<double>(g.count - 1) / g.count;
            --g.count;
            for (size_t i = 0; i < dr.effort.size(); ++i)
                if (dr.effortGoal[i] == largest) dr.effort[i] *= kept;
        } else if (goals.size() > 1) {
            goals.erase(goals.begin() + costliest);
            for (size_t i = dr.effort.size(); i-- > 0;) {
                if (dr.effortGoal[i] == costliest) {
                    dr.effort.erase(dr.effort.begin() + static_cast<long>(i));
                    dr.effortGoal.erase(dr.effortGoal.begin() + static_cast<long>(i));
                } else if (dr.effortGoal[i] > costliest) {
                    --dr.effortGoal[i];
                }
            }
        } else {
            break; // one goal of one piece: its cost is the level's
        }
    }
}

// Exits for falling collectables: the lowest cell of each column that a collectable can
// stand on, above a piece that never leaves when the column ends in one.
void markExits(Draft& dr)
{
    bool collectables = false;
    for (const s_win_condition& g : dr.lv.winConditions)
        for (int k = 1; k < win_candy_drop_len(); ++k)
            collectables = collectables || g.kind == WIN_CANDY_DROP[k];
    if (!collectables) return;
    for (int cell : dr.bottomCells()) {
        while (cell >= 0 && dr.exists[cell] && isPermanent(dr.lv.tileCandy[static_cast<size_t>(cell)]))
            cell -= kLevelColumns;
        if (cell >= 0 && dr.exists[cell]) dr.addAttr(cell, TILE_ATTR_SPE_DROP_BOX);
    }
}

// The family of spawned pieces that one counter limits: the spawn draw refuses a whole rule
// group while a counter of a piece in it is full, so each family spawns from a group of its own.
int counterFamily(int type)
{
    switch (type) {
    case kDoughnut:
    case kGift:
    case kPiggy:
    case kWasher:
    case kUfo:
    case kCollectable:
        return type;
    default:
        return 0;
    }
}

// The extra pieces' rule groups, from RULE_NAME[2] on: the pieces no counter limits, then
// one group per counted family, each weighted by its share of the extra pieces.
void spawnGroups(Draft& dr, int extraWeight)
{
    std::vector<int> families;
    for (const s_drop_candy_mes& m : dr.extra)
        if (std::find(families.begin(), families.end(), counterFamily(m.type)) == families.end())
            families.push_back(counterFamily(m.type));
    std::sort(families.begin(), families.end());
    int total = 0;
    for (const s_drop_candy_mes& m : dr.extra)
        total += m.weight;
    size_t name = 2;
    for (int family : families) {
        if (name >= RULE_NAME.size()) break;
        std::vector<s_drop_candy_mes> items;
        int weight = 0;
        for (const s_drop_candy_mes& m : dr.extra)
            if (counterFamily(m.type) == family) {
                items.push_back(m);
                weight += m.weight;
            }
        const std::string& group = RULE_NAME[name++];
        dr.lv.rules[group] = items;
        const int share = std::max(1, static_cast<int>(std::lround(static_cast<double>(extraWeight) * weight /
                                                                    std::max(1, total))));
        for (int cell = 0; cell < kLevelCells; ++cell)
            if (dr.exists[cell] && dr.spawn[cell])
                dr.lv.spawnTiles.push_back({cell / kLevelColumns, cell % kLevelColumns, group, share});
    }
}

// Goal counts in percent of the plan's: fewer of every goal (one at least), more only of
// what the level keeps bringing. What those goals cannot grow by (the level holds so many
// pieces of the others) a goal on a candy colour carries, where the level has room for one.
void scaleGoals(Draft& dr, int percent)
{
    if (percent == 100) return;
    const double wanted = expectedMoves(dr) * percent / 100.0;
    std::vector<s_win_condition>& goals = dr.lv.winConditions;
    for (size_t i = 0; i < goals.size(); ++i) {
        if (percent > 100 && !dr.renewable.count(goals[i].kind)) continue;
        const int count = std::clamp(static_cast<int>(std::lround(goals[i].count * percent / 100.0)), 1, 255);
        const double kept = static_cast<double>(count) / goals[i].count;
        goals[i].count = count;
        for (size_t e = 0; e < dr.effort.size(); ++e)
            if (dr.effortGoal[e] == static_cast<int>(i)) dr.effort[e] *= kept;
    }
    if (percent <= 100 || !dr.room() || expectedMoves(dr) >= 0.95 * wanted) return;
    const auto spare = std::find_if(dr.palette.begin(), dr.palette.end(),
                                    [&](int c) { return !dr.hasGoal(kGoalRed + c - 1); });
    if (spare == dr.palette.end()) return;
    // The effort that brings the estimate to what is wanted, as the largest goal or beside it.
    double largest = 0.0;
    double sum = 0.0;
    for (double e : dr.effort) {
        largest = std::max(largest, e);
        sum += e;
    }
    double effort = wanted - kParallelShare * sum;
    if (effort < largest) effort = (wanted - largest) / kParallelShare - (sum - largest);
    const double colours = static_cast<double>(dr.palette.size());
    const int count = std::clamp(static_cast<int>(std::lround(effort * kEffort.piecesPerMove / colours)), 6, 255);
    dr.renewable.insert(kGoalRed + *spare - 1);
    dr.goal(kGoalRed + *spare - 1, count, count * colours / kEffort.piecesPerMove);
}

void finish(Draft& dr, int fixedLimit, const LevelTune& tune)
{
    s_level_data& lv = dr.lv;
    std::vector<s_drop_candy_mes> candies;
    for (int c : dr.palette)
        candies.push_back({kNormal, c, 0, kCandyWeight});
    lv.rules[RULE_NAME[0]] = candies;
    lv.rules[RULE_NAME[1]] = candies;
    for (int cell = 0; cell < kLevelCells; ++cell) {
        if (!dr.exists[cell]) continue;
        if (!dr.taken[cell]) lv.tileCandy[static_cast<size_t>(cell)] = randomFillWord(0);
        if (dr.spawn[cell])
            lv.spawnTiles.push_back({cell / kLevelColumns, cell % kLevelColumns, RULE_NAME[1], kNormalSpawnWeight});
    }
    spawnGroups(dr, dr.scaled(kExtraSpawnWeightEasy, kExtraSpawnWeightHard));

    // Colour boosts while the level is young; fewer of them as it gets harder.
    lv.newDrop.dropFlag15 = dr.d < 0.75;
    lv.newDrop.dropFlag14 = dr.d < 0.5;
    lv.newDrop.dropFlag13 = dr.d < 0.25;

    const double slack = lerp(kSlackEasy, kSlackHard, dr.d);
    const double budget = lerp(kExpectedMovesEasy, kExpectedMovesHard, dr.d);
    fitGoals(dr, budget);
    // A goal whose one piece costs more than the limits allow gives way to a colour goal.
    const double cap = lv.timeLevel ? kMaxSeconds / kSecondsPerMove : kMaxMoves;
    if (expectedMoves(dr) * slack > cap) {
        lv.winConditions.clear();
        for (size_t i = dr.effort.size(); i-- > 0;)
            if (dr.effortGoal[i] >= 0) {
                dr.effort.erase(dr.effort.begin() + static_cast<long>(i));
                dr.effortGoal.erase(dr.effortGoal.begin() + static_cast<long>(i));
            }
        colourGoals(dr, 1);
        fitGoals(dr, budget);
    }
    const int minMoves = dr.id <= 10 ? 20 : kMinMoves;
    const int planned = static_cast<int>(std::ceil(expectedMoves(dr) * slack));
    dr.plannedLimit = lv.timeLevel ? static_cast<int>(std::lround(planned * kSecondsPerMove)) : planned;
    dr.lowLimit = lv.timeLevel ? kMinSeconds : minMoves;
    dr.highLimit = lv.timeLevel ? kMaxSeconds : kMaxMoves;
    // The calibration: its limit in place of the plan's, its goal counts.
    scaleGoals(dr, tune.goalPercent);
    markExits(dr);
    const double expected = expectedMoves(dr);
    const int limit = std::clamp(tune.limit > 0 ? tune.limit : dr.plannedLimit, dr.lowLimit, dr.highLimit);
    const int moves = lv.timeLevel ? static_cast<int>(std::lround(limit / kSecondsPerMove)) : limit;
    lv.moveLimit = fixedLimit > 0 ? fixedLimit : limit;

    // Stars by the score of a plain win: the goals met within the moves given, the rest of the
    // limit left to the win bonus and the bonus time.
    const double used = std::max(std::min(expected, static_cast<double>(moves)), 4.0);
    const int left = std::max(0, lv.timeLevel ? limit - static_cast<int>(std::lround(used * kSecondsPerMove))
                                              : limit - static_cast<int>(std::ceil(used)));
    const int cells = static_cast<int>(std::count(std::begin(dr.exists), std::end(dr.exists), true));
    const double win = used * kScorePerMove[dr.palette.size()] + CtlGameScore::winBonus(left, cells) +
                       static_cast<double>(left) * CtlWinCondition::kBonusMovePoints;
    int previous = 0;
    for (int i = 0; i < 3; ++i) {
        int t = static_cast<int>(std::lround(win * kStarShares[i] / kStarRound)) * kStarRound;
        t = std::clamp(t, previous + kStarRound, kMaxStarScore - (2 - i) * kStarRound);
        lv.scoreTargets.push_back(static_cast<float>(t));
        previous = t;
    }
}

} // namespace

double difficultyOf(int level, const SetPlan& set)
{
    const DifficultyKnobs& k = kDifficulty;
    if (level <= 1) return 0.0;
    double d = k.start + k.rise * (1.0 - std::exp(-(level - 1) / k.scale));
    d += k.episodeRamp * ((level - 1) % k.episode) / (k.episode - 1);
    if (level % 10 == 0) d += k.tenthLevelBump;
    if (level % 10 == 1) d -= k.afterTenthEase;
    if (level < kMixedFrom && chapterOf(level).firstLevel == level) d -= k.chapterStartEase;
    if (level <= set.redesignedUpTo) d *= set.redesignEase;
    return std::clamp(d, 0.0, 1.0);
}

double targetShare(int level)
{
    const DifficultyTarget& t = kTarget;
    if (level <= t.firstLevels) return t.firstShare;
    const double along = std::clamp(
        static_cast<double>(level - t.firstLevels - 1) / (kLevelCount - t.firstLevels - 1), 0.0, 1.0);
    double share = lerp(t.startShare, t.endShare, along);
    if (level % 10 == 0) share -= t.tenthLevelDrop;
    if (level % 10 == 1) share += t.afterTenthRise;
    return std::max(share, t.shareLow);
}

LevelTune tuningOf(int level, const SetPlan& set)
{
    if (level > set.redesignedUpTo) {
        const auto* end = std::end(kLevelTuning);
        const auto* at = std::lower_bound(std::begin(kLevelTuning), end, level,
                                          [](const LevelTune& t, int id) { return t.level < id; });
        if (at != end && at->level == level) return *at;
    }
    return {level, 0, 100};
}

int chapterKey(int level)
{
    if (level < kMixedFrom) return chapterOf(level).firstLevel;
    return kMixedFrom + (level - kMixedFrom) / kMixedChapterLevels * kMixedChapterLevels;
}

s_level_data generateLevel(int level, const SetPlan& set, LevelNotes* notes, int fixedLimit,
                           const LevelTune* tune)
{
    const uint64_t seed = level <= set.redesignedUpTo ? set.redesignSeed : set.seed;
    Draft dr(level, difficultyOf(level, set), seed ^ (static_cast<uint64_t>(level) * 0xD1B54A32D192ED03ull));
    dr.lv = s_level_data{};
    dr.lv.lvId = level;

    const std::vector<Feature> features = featuresOf(dr);
    const TaughtLevel* taught = taughtLevel(level);
    dr.palette = paletteFor(dr, has(features, Feature::Specials));
    dr.lv.timeLevel = has(features, Feature::TimeLimit);
    dr.lv.dropLevel = has(features, Feature::DropLevels) && !taught;

    if (has(features, Feature::Portals))
        portalBoard(dr);
    else if (level > 10 && (has(features, Feature::Shapes) || dr.rng.chance(kShapedBoardChance)))
        shapedBoard(dr, seed ^ (static_cast<uint64_t>(chapterKey(level)) * 0x9E6C63D0676A9A99ull));
    else
        plainBoard(dr);
    markSpawnCells(dr);

    if (taught) {
        plantTaughtBoard(dr, *taught);
        const int count = dr.scaled(10, 20);
        dr.goal(kGoalRed + taught->colour - 1, count,
                count * static_cast<double>(dr.palette.size()) / kEffort.piecesPerMove);
    } else {
        const bool chapterStart = level < kMixedFrom && chapterOf(level).firstLevel == level;
        for (Feature f : features)
            addFeature(dr, f, chapterStart);
    }
    // Boards, limits and hazards bring no goal of their own: they play with colour goals.
    if (dr.lv.winConditions.empty()) colourGoals(dr, 1);
    finish(dr, fixedLimit, tune ? *tune : tuningOf(level, set));
    if (notes) {
        notes->difficulty = dr.d;
        notes->expectedMoves = expectedMoves(dr);
        notes->plannedLimit = dr.plannedLimit;
        notes->lowLimit = dr.lowLimit;
        notes->highLimit = dr.highLimit;
        notes->features.clear();
        for (Feature f : features) {
            if (!notes->features.empty()) notes->features += ',';
            notes->features += featureName(f);
        }
    }
    return dr.lv;
}

} // namespace levelgen

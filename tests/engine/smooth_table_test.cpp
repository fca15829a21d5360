// The smooth table view: positions, index search, recycling, reload and the touch rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "extension/TableViewCell.h"
#include "extension/TableViewSmooth.h"
#include "smooth_test_support.h"

using namespace fenmo2d;
using namespace fenmo2d::extension;
using namespace smooth_test;
using Order = TableViewSmooth::VerticalFillOrder;

namespace {

// Subclass that opens the table's protected parts to the tests: the position list and the
// offset-to-index search. It overrides nothing, so the behaviour under test is that of
// TableViewSmooth itself.
class ProbeTable : public TableViewSmooth
{
  public:
    // Positions and content size are computed here, after the data source is set, so the geometry
    // is there before the first reloadData(). No cells are asked for explicitly. A failed init
    // deletes the table and returns null. On success the table is autoreleased, so a caller that
    // needs it beyond the current pool must give it a parent.
    static ProbeTable* create(TableViewDataSourceSmooth* source, const Size& size)
    {
        auto* table = new (std::nothrow) ProbeTable();
        if (!table || !table->initWithViewSize(size, nullptr)) {
            delete table;
            return nullptr;
        }
        table->autorelease();
        table->setDataSource(source);
        table->_updateCellPositions();
        table->_updateContentSize();
        return table;
    }
    ssize_t indexFromOffset(const Vec2& p) { return _indexFromOffset(p); }
    const std::vector<float>& positions() const { return _cellStarts; }
};

// Cells of the given lengths (or `count` cells of `uniform`), reused through dequeueCell.
struct Source : TableViewDataSourceSmooth
{
    // An index inside `sizes` gets its own length; any other index, negative ones included, gets
    // `uniform`. The size is square, so the same lengths serve vertical and horizontal tables.
    Size tableCellSizeForIndex(TableViewSmooth*, ssize_t idx) override
    {
        const float s = idx >= 0 && size_t(idx) < sizes.size() ? sizes[size_t(idx)] : uniform;
        return Size(s, s);
    }
    TableViewCell* tableCellAtIndex(TableViewSmooth* table, ssize_t idx) override
    {
        // Logged before the giveNull check, so refused requests show up in `asked` as well.
        asked.push_back(idx);
        if (giveNull) return nullptr;
        // `created` rises only when the table has no freed cell to hand back, which lets the tests
        // tell reuse from allocation.
        TableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = TableViewCell::create();
            ++created;
        }
        return cell;
    }
    ssize_t numberOfCellsInTableView(TableViewSmooth*) override { return count; }

    std::vector<float> sizes;
    float uniform = 100.f;
    ssize_t count = 0;
    bool giveNull = false;
    int created = 0;
    std::vector<ssize_t> asked;
};

// Turns delegate calls into plain values. Indices are stored instead of cell pointers, because a
// cell can be recycled or given another index before the test compares.
struct Recorder : TableViewDelegateSmooth
{
    void scrollViewDidScroll(ScrollViewSmooth*) override { ++scrolls; }
    void tableCellTouched(TableViewSmooth*, TableViewCell* c) override { note("touched", c); }
    void tableCellHighlight(TableViewSmooth*, TableViewCell* c) override { note("highlight", c); }
    void tableCellUnhighlight(TableViewSmooth*, TableViewCell* c) override { note("unhighlight", c); }
    void tableCellWillRecycle(TableViewSmooth*, TableViewCell* c) override
    {
        // Read during the callback, while the cell still has its old index; a freed cell later
        // reports INVALID_INDEX.
        recycled.push_back(c->getIdx());
    }
    void note(const char* what, TableViewCell* c)
    {
        events.push_back(std::string(what) + ":" + std::to_string(c->getIdx()));
    }

    std::vector<std::string> events;
    std::vector<ssize_t> recycled;
    int scrolls = 0;
};

// Sorted, so the comparisons depend on which cells are shown and not on the order in which the
// table holds them.
std::vector<ssize_t> shownIndices(TableViewSmooth* table)
{
    std::vector<ssize_t> out;
    for (TableViewCell* c : table->getShownCells())
        out.push_back(c->getIdx());
    std::sort(out.begin(), out.end());
    return out;
}

// Both ends are included: range(17, 19) gives 17, 18, 19. It is empty when from is greater than
// to.
std::vector<ssize_t> range(ssize_t from, ssize_t to)
{
    std::vector<ssize_t> out;
    for (ssize_t i = from; i <= to; ++i)
        out.push_back(i);
    return out;
}

class SmoothTableTest : public SmoothFixture
{
  public:
    // A 400 x 300 table at (40, 100) in the scene.
    ProbeTable* makeTable(Order order = Order::BOTTOM_UP)
    {
        ProbeTable* table = ProbeTable::create(&_source, Size(400, 300));
        table->setPosition(40, 100);
        table->setDelegate(&_recorder);
        table->setVerticalFillOrder(order);
        _scene->addChild(table);
        table->reloadData();
        // Drops what the setup itself caused, so a test sees only its own recycling and scrolling.
        // `events`, `asked` and `created` are not reset here; tests that depend on them clear them
        // or take a starting value.
        _recorder.recycled.clear();
        _recorder.scrolls = 0;
        return table;
    }

    Source _source;
    Recorder _recorder;
    ProbeTable* _table = nullptr;
};

TEST_F(SmoothTableTest, CellPositionsInBothFillOrders)
{
    // Bottom-up, a cell's y is its start. Top-down, it is total - start - length: cell 1 lies at
    // 500 - 100 - 50 = 350. At offset -200 the window covers content 200 to 500, at offset 0 it
    // covers 0 to 300.
    struct Case
    {
        const char* what;
        Order order;
        bool atZero; // offset (0, 0) instead of the reset offset
        std::vector<ssize_t> shown;
        std::vector<float> cellY; // of the shown cells, in index order
    };
    // Lengths 100, 50, 150, 200: starts 0, 100, 150, 300, total 500; the window is 300 high.
    const Case cases[] = {
        {"bottom-up after reload: the top end", Order::BOTTOM_UP, false, {2, 3}, {150, 300}},
        {"bottom-up at offset 0: cell 0 at the bottom", Order::BOTTOM_UP, true, {0, 1, 2}, {0, 100, 150}},
        {"top-down after reload: cell 0 at the top", Order::TOP_DOWN, false, {0, 1, 2}, {400, 350, 200}},
        {"top-down at offset 0", Order::TOP_DOWN, true, {2, 3}, {200, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        _source.sizes = {100, 50, 150, 200};
        _source.count = 4;
        ProbeTable* table = makeTable(c.order);
        // One entry more than there are cells: the last one is the end of the last cell, and so
        // the total length.
        EXPECT_EQ(table->positions(), (std::vector<float>{0, 100, 150, 300, 500}));
        EXPECT_EQ(table->getContentSize(), Size(400, 500));
        // View height minus content height, 300 - 500. Both fill orders reset to the top end of
        // the content; only the cell found there differs.
        EXPECT_EQ(table->getContentOffset(), Vec2(0, -200));
        if (c.atZero) table->setContentOffset(Vec2::ZERO);
        // A fatal check, because the loop below pairs c.shown with c.cellY and looks up each of
        // these cells.
        ASSERT_EQ(shownIndices(table), c.shown);
        for (size_t i = 0; i < c.shown.size(); ++i) {
            TableViewCell* cell = table->cellAtIndex(c.shown[i]);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->getPosition(), Vec2(0, c.cellY[i])) << "cell " << c.shown[i];
            EXPECT_EQ(cell->getParent(), table->getContainer());
        }
        // All cases share one data source, delegate and scene, so each table leaves before the
        // next is made.
        table->removeFromParent();
    }
}

TEST_F(SmoothTableTest, IndexSearch)
{
    struct Case
    {
        Order order;
        float y;
        ssize_t expected;
    };
    // An offset before the first cell gives 0, one past the total gives -1. Top-down, the search
    // runs on 500 - y: 399 becomes 101 and finds cell 1, -1 becomes 501 and finds nothing, 600
    // becomes -100 and finds cell 0. Shared edges do not all go the same way: 100 gives the later
    // cell 1, 300 the earlier cell 2.
    const Case cases[] = {
        {Order::BOTTOM_UP, -10, 0}, {Order::BOTTOM_UP, 0, 0},   {Order::BOTTOM_UP, 99, 0},
        {Order::BOTTOM_UP, 100, 1}, {Order::BOTTOM_UP, 151, 2}, {Order::BOTTOM_UP, 300, 2},
        {Order::BOTTOM_UP, 301, 3}, {Order::BOTTOM_UP, 500, 3}, {Order::BOTTOM_UP, 501, -1},
        {Order::TOP_DOWN, 500, 0},  {Order::TOP_DOWN, 401, 0},  {Order::TOP_DOWN, 399, 1},
        {Order::TOP_DOWN, 0, 3},    {Order::TOP_DOWN, -1, -1},  {Order::TOP_DOWN, 600, 0},
    };
    _source.sizes = {100, 50, 150, 200};
    _source.count = 4;
    ProbeTable* table = makeTable();
    for (const Case& c : cases) {
        table->setVerticalFillOrder(c.order);
        EXPECT_EQ(table->indexFromOffset(Vec2(7, c.y)), c.expected)
            << (c.order == Order::TOP_DOWN ? "top-down " : "bottom-up ") << c.y;
    }
    // Horizontal tables search along x.
    table->setDirection(ScrollViewSmooth::Direction::HORIZONTAL);
    // The last case left the table top-down, so the order is put back before searching along x.
    // The y of -999 below must have no influence; x 120 falls between 100 and 150, which is cell
    // 1.
    table->setVerticalFillOrder(Order::BOTTOM_UP);
    EXPECT_EQ(table->indexFromOffset(Vec2(120, -999)), 1);
    EXPECT_EQ(table->indexFromOffset(Vec2(520, 0)), -1);
    // No cells: nothing is found.
    _source.count = 0;
    // There is no reload after the count changes, so the stored starts still describe four cells
    // and would give 0 here. The result has to follow the current count.
    EXPECT_EQ(table->indexFromOffset(Vec2(0, 0)), -1);
}

TEST_F(SmoothTableTest, HorizontalTableLaysCellsAlongX)
{
    _source.sizes = {100, 50, 150, 200};
    _source.count = 4;
    ProbeTable* table = ProbeTable::create(&_source, Size(300, 80));
    table->setDirection(ScrollViewSmooth::Direction::HORIZONTAL);
    // create() measured the cells for a vertical table, so the direction change needs this reload
    // to lay them out along x. The content is then 500 wide and as high as the view. The window
    // covers x 0 to 300, and cell 3, which starts at 300, stays out.
    table->reloadData();
    EXPECT_EQ(table->getContentSize(), Size(500, 80));
    EXPECT_EQ(table->getContentOffset(), Vec2::ZERO);
    EXPECT_EQ(shownIndices(table), (std::vector<ssize_t>{0, 1, 2}));
    EXPECT_EQ(table->cellAtIndex(2)->getPosition(), Vec2(150, 0));
}

TEST_F(SmoothTableTest, RecyclingAtBothEndsAndDequeueOrder)
{
    // Twenty cells of 100 make 2000, so the lowest offset is 300 - 2000 = -1700. An offset of -y
    // shows content y to y + 300.
    _source.count = 20;
    ProbeTable* table = makeTable();
    // Offsets run from -1700 (top end) to 0; the window shows content [1700, 2000].
    ASSERT_EQ(shownIndices(table), range(17, 19));
    const int createdAtStart = _source.created;

    struct Step
    {
        float offsetY;
        std::vector<ssize_t> shown;
        std::vector<ssize_t> recycled;
        std::vector<ssize_t> asked; // indices filled from the data source
    };
    // At -1250 the window is 1250 to 1550, cells 12 to 15. Coming from 14 to 17, that frees 17 and
    // then 16: cells leave from the outer edge inwards. Scrolling back frees 12, 13, 14 in rising
    // order for the same reason. The asked indices are in rising order in both directions.
    const Step steps[] = {
        {-1650, range(16, 19), {}, {16}},
        {-1550, range(15, 18), {19}, {15}},
        {-1450, range(14, 17), {18}, {14}},
        {-1250, range(12, 15), {17, 16}, {12, 13}},
        {-1550, range(15, 18), {12, 13, 14}, {16, 17, 18}},
    };
    std::vector<TableViewCell*> freedOrder;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.offsetY);
        _recorder.recycled.clear();
        _source.asked.clear();
        std::vector<TableViewCell*> leaving;
        // The pointers are taken before the scroll, since afterwards cellAtIndex() no longer finds
        // these indices.
        for (ssize_t idx : s.recycled)
            leaving.push_back(table->cellAtIndex(idx));
        // Only as many cells can be reused as were both freed and asked for. The first step frees
        // none and asks for one, so nothing is expected; the fourth puts the old cell 17 at 12 and
        // the old 16 at 13.
        const std::vector<TableViewCell*> expectedReuse(
            leaving.begin(), leaving.begin() + std::min(leaving.size(), s.asked.size()));

        table->setContentOffset(Vec2(0, s.offsetY));
        EXPECT_EQ(shownIndices(table), s.shown);
        EXPECT_EQ(_recorder.recycled, s.recycled);
        EXPECT_EQ(_source.asked, s.asked);
        // Freed cells come back oldest first.
        for (size_t i = 0; i < expectedReuse.size(); ++i)
            EXPECT_EQ(table->cellAtIndex(s.asked[i]), expectedReuse[i]) << "reuse " << i;
    }
    // The one extra cell comes from the first step, where four cells are visible and none has been
    // freed yet. Later steps free at least as many as they ask for.
    EXPECT_EQ(_source.created, createdAtStart + 1);
    // Reused cells must have been moved to the place of their new index, not left where they were.
    for (TableViewCell* c : table->getShownCells())
        EXPECT_EQ(c->getPosition(), Vec2(0, 100.f * float(c->getIdx())));
}

// Scrolling the level map's 1,630 cells keeps only what the window shows
// (plus the cell touching each edge) alive.
TEST_F(SmoothTableTest, LiveCellsStayBoundedOverTheWholeLength)
{
    _source.count = 1630;
    _source.uniform = 137.f;
    ProbeTable* table = makeTable();
    // ceil(300 / 137) is 3, plus one cell for each edge makes 5.
    const size_t bound = size_t(std::ceil(300.f / 137.f)) + 2;
    const float minY = table->minContainerOffset().y;
    size_t most = 0;
    // A step of 23 is much shorter than a cell, so the window passes over each cell and meets many
    // alignments with the cell edges. The walk starts at 300 - 1630 * 137 = -223010 and ends at
    // -2, where cell 0 is still visible.
    for (float y = minY; y <= 0.f; y += 23.f) {
        table->setContentOffset(Vec2(0, y));
        most = std::max(most, table->getShownCells().size());
        ASSERT_LE(table->getShownCells().size(), bound) << "at offset " << y;
        // Freed cells must leave the container; otherwise its children would pile up even while
        // the shown list stays short.
        ASSERT_EQ(table->getContainer()->getChildrenCount(), ssize_t(table->getShownCells().size()));
    }
    // Keeps the bound honest: two whole cells take 274 of the 300, so the remaining 26 can be
    // split over a cell at each end, giving 4.
    EXPECT_GE(most, bound - 1);
    EXPECT_LE(size_t(_source.created), bound + 1);
    EXPECT_EQ(shownIndices(table).front(), 0);
}

TEST_F(SmoothTableTest, ReloadRecyclesEverythingAndResetsTheOffset)
{
    _source.count = 20;
    ProbeTable* table = makeTable();
    // Shows content 850 to 1150, which takes four cells, one more than at either end of the table.
    table->setContentOffset(Vec2(0, -850));
    ASSERT_EQ(shownIndices(table), range(8, 11));
    const int created = _source.created;

    _recorder.recycled.clear();
    _source.count = 5;
    table->reloadData();
    std::vector<ssize_t> recycled = _recorder.recycled;
    // The order in which a reload recycles is not checked here, only that each shown cell goes
    // exactly once.
    std::sort(recycled.begin(), recycled.end());
    EXPECT_EQ(recycled, range(8, 11));
    EXPECT_EQ(table->getContentSize(), Size(400, 500));
    EXPECT_EQ(table->getContentOffset(), Vec2(0, -200));
    // Five cells make 500, so the window covers 200 to 500. Three of the four freed cells are used
    // again, which leaves the one counted below.
    EXPECT_EQ(shownIndices(table), range(2, 4));
    EXPECT_EQ(_source.created, created); // refilled from the freed cells
    EXPECT_EQ(table->getReusableCellCount(), 1u);

    // No cells: nothing is shown and scrolling reports nothing, not even to the delegate.
    _source.count = 0;
    table->reloadData();
    EXPECT_TRUE(table->getShownCells().empty());
    EXPECT_EQ(table->getContentSize(), Size::ZERO);
    _recorder.scrolls = 0;
    table->setContentOffset(Vec2(0, -50));
    EXPECT_EQ(_recorder.scrolls, 0);
    EXPECT_EQ(table->cellAtIndex(0), nullptr);
}

TEST_F(SmoothTableTest, FillOrderChangeReloadsShownCells)
{
    _source.count = 20;
    ProbeTable* table = makeTable();
    table->setContentOffset(Vec2(0, -850));
    _recorder.recycled.clear();
    table->setVerticalFillOrder(Order::TOP_DOWN);
    EXPECT_EQ(_recorder.recycled.size(), 4u);
    // The old offset of -850 is not kept: the change goes back to the top end, where top-down
    // order has cell 0 at 2000 - 100 = 1900.
    EXPECT_EQ(table->getContentOffset(), Vec2(0, -1700));
    EXPECT_EQ(shownIndices(table), range(0, 2));
    EXPECT_EQ(table->cellAtIndex(0)->getPosition(), Vec2(0, 1900));
    // The same order again changes nothing.
    _recorder.recycled.clear();
    table->setVerticalFillOrder(Order::TOP_DOWN);
    EXPECT_TRUE(_recorder.recycled.empty());
}

TEST_F(SmoothTableTest, UpdateInsertAndRemove)
{
    _source.count = 20;
    ProbeTable* table = makeTable();
    ASSERT_EQ(shownIndices(table), range(17, 19));

    // Update: the shown cell is recycled and the data source asked again.
    _source.asked.clear();
    table->updateCellAtIndex(18);
    EXPECT_EQ(_source.asked, (std::vector<ssize_t>{18}));
    EXPECT_EQ(_recorder.recycled, (std::vector<ssize_t>{18}));
    EXPECT_EQ(shownIndices(table), range(17, 19));

    // Insert at 18: the shown cells 18 and 19 become 19 and 20.
    _source.count = 21;
    // The count is already 21 at this point: the data source changes first and the table is told
    // afterwards, as the new content size of 2100 needs the new count.
    TableViewCell* old18 = table->cellAtIndex(18);
    TableViewCell* old19 = table->cellAtIndex(19);
    table->insertCellAtIndex(18);
    EXPECT_EQ(shownIndices(table), range(17, 20));
    // Shifted cells keep their objects and only get a new index and place; the data source is not
    // needed for them. Old 19 becomes 20 and moves from 1900 to 2000.
    EXPECT_EQ(table->cellAtIndex(19), old18);
    EXPECT_EQ(table->cellAtIndex(20), old19);
    EXPECT_EQ(old19->getPosition(), Vec2(0, 2000));
    EXPECT_EQ(table->getContentSize(), Size(400, 2100));
    // A scroll that keeps 18 to 20 in the window asks for no second cell of a shifted index.
    _source.asked.clear();
    // 300 - 2100 = -1800 is the new top end, with content 1800 to 2100 in the window. A stale
    // index on a shifted cell would show up here as an extra request.
    table->setContentOffset(Vec2(0, -1800));
    EXPECT_TRUE(_source.asked.empty());
    EXPECT_EQ(shownIndices(table), range(18, 20));

    // Remove 18: every later shown cell moves down by one; the content size waits for the next recomputation.
    _source.count = 20;
    TableViewCell* new18 = table->cellAtIndex(18);
    _recorder.recycled.clear();
    table->removeCellAtIndex(18);
    EXPECT_EQ(_recorder.recycled, (std::vector<ssize_t>{18}));
    EXPECT_EQ(shownIndices(table), range(18, 19));
    // The inserted cell was recycled, and the cell that had moved up to 19 is back at 18.
    EXPECT_NE(table->cellAtIndex(18), new18);
    EXPECT_EQ(table->cellAtIndex(18), old18);
    EXPECT_EQ(table->cellAtIndex(19), old19);
    EXPECT_EQ(old19->getPosition(), Vec2(0, 1900));
    EXPECT_EQ(table->getContentSize(), Size(400, 2100));

    // Indices that do not exist or are not shown change nothing.
    _source.asked.clear();
    _recorder.recycled.clear();
    // With 20 cells the last index is 19, so 20 is the first one past the end. Insertion there is
    // ignored too.
    for (ssize_t idx : {ssize_t(-1), ssize_t(-7), ssize_t(20), ssize_t(1000)}) {
        table->updateCellAtIndex(idx);
        table->insertCellAtIndex(idx);
        table->removeCellAtIndex(idx);
        EXPECT_EQ(table->cellAtIndex(idx), nullptr);
    }
    // Index 3 exists but is far below the window, so there is no shown cell to recycle or shift.
    table->removeCellAtIndex(3);
    EXPECT_EQ(table->cellAtIndex(3), nullptr);
    EXPECT_TRUE(_source.asked.empty());
    EXPECT_TRUE(_recorder.recycled.empty());
    EXPECT_EQ(shownIndices(table), range(18, 19));
}

TEST_F(SmoothTableTest, DequeueHandsOutFreedCellsOldestFirst)
{
    _source.count = 20;
    ProbeTable* table = makeTable();
    // A copy, because the reload empties the shown list. With a count of 0 the reload frees these
    // cells without using any again, so the queue holds exactly them, in the order they were
    // shown.
    std::vector<TableViewCell*> used(table->getShownCells().begin(), table->getShownCells().end());
    _source.count = 0;
    table->reloadData();
    for (size_t i = 0; i < used.size(); ++i) {
        TableViewCell* cell = table->dequeueCell();
        EXPECT_EQ(cell, used[i]);
        ASSERT_NE(cell, nullptr);
        // A freed cell carries neither an index nor a parent, so its next user can place it
        // without undoing anything.
        EXPECT_EQ(cell->getIdx(), TableViewCell::INVALID_INDEX);
        EXPECT_EQ(cell->getParent(), nullptr);
    }
    EXPECT_EQ(table->dequeueCell(), nullptr);
}

TEST_F(SmoothTableTest, TouchRules)
{
    // Bottom-up, 100-high cells at the top end: the window shows 17 (world y 100-200), 18 and 19.
    const Vec2 on18(100, 250);
    struct Case
    {
        const char* what;
        // The test object is passed in so that the steps can reach its touch helpers and `_table`,
        // which is set anew for each case.
        std::function<void(SmoothTableTest*)> act;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"a tap",
         [&](SmoothTableTest* t) {
             t->down(1, on18.x, on18.y);
             t->up(1, on18.x, on18.y);
         },
         {"highlight:18", "unhighlight:18", "touched:18"}},
        {"a tap with a jitter below the threshold",
         [&](SmoothTableTest* t) {
             t->down(1, on18.x, on18.y);
             // Moves by (2, -4), about 4.5 in length, and still counts as a tap. The drag case
             // below moves by 20 and loses the touched event.
             t->move(1, on18.x + 2, on18.y - 4);
             t->up(1, on18.x + 2, on18.y - 4);
         },
         {"highlight:18", "unhighlight:18", "touched:18"}},
        {"a drag past the threshold",
         [&](SmoothTableTest* t) {
             t->down(1, on18.x, on18.y);
             t->move(1, on18.x, on18.y - 20);
             t->up(1, on18.x, on18.y - 20);
         },
         {"highlight:18", "unhighlight:18"}},
        {"ending outside the table",
         [&](SmoothTableTest* t) {
             t->down(1, on18.x, on18.y);
             t->up(1, on18.x, 50);
         },
         {"highlight:18"}},
        {"cancelled",
         [&](SmoothTableTest* t) {
             t->down(1, on18.x, on18.y);
             t->cancel(1);
         },
         {"highlight:18", "unhighlight:18"}},
        {"a second finger",
         [&](SmoothTableTest* t) {
             t->down(1, on18.x, on18.y);
             // y 150 lies on cell 17, yet that cell gets no event: the second finger ends the
             // press on 18, and lifting both fingers touches nothing.
             t->down(2, on18.x, 150);
             t->up(2, on18.x, 150);
             t->up(1, on18.x, on18.y);
         },
         {"highlight:18", "unhighlight:18"}},
        {"a refused touch outside leaves the highlight alone",
         [&](SmoothTableTest* t) {
             t->down(1, on18.x, on18.y);
             // x 460 is right of the table's edge at 440 but still inside the 480-wide view. The
             // table does not take this touch, so the first finger's tap completes.
             t->down(2, 460, 150);
             t->up(1, on18.x, on18.y);
             t->up(2, 460, 150);
         },
         {"highlight:18", "unhighlight:18", "touched:18"}},
        {"the top cell",
         [](SmoothTableTest* t) {
             // y 390 is content 1990, in cell 19.
             t->down(1, 300, 390);
             t->up(1, 300, 390);
         },
         {"highlight:19", "unhighlight:19", "touched:19"}},
        {"hidden while pressed, lifted while hidden, then a tap",
         [&](SmoothTableTest* t) {
             t->down(1, on18.x, on18.y);
             t->_table->setVisible(false);
             // Lifting over a hidden table must not report a touch, and must leave no press behind
             // that would block or double the next tap.
             t->up(1, on18.x, on18.y);
             t->_table->setVisible(true);
             t->down(2, on18.x, on18.y);
             t->up(2, on18.x, on18.y);
         },
         {"highlight:18", "unhighlight:18", "highlight:18", "unhighlight:18", "touched:18"}},
        {"hidden during a drag, then a tap",
         [&](SmoothTableTest* t) {
             t->down(1, on18.x, on18.y);
             t->move(1, on18.x, on18.y - 20);
             t->_table->setVisible(false);
             // The drag has already removed the highlight, so the cancel adds no second
             // unhighlight. The tap that follows must start from a clean state.
             t->cancel(1);
             t->_table->setVisible(true);
             t->down(2, on18.x, on18.y);
             t->up(2, on18.x, on18.y);
         },
         {"highlight:18", "unhighlight:18", "highlight:18", "unhighlight:18", "touched:18"}},
        {"invisible table",
         [&](SmoothTableTest* t) {
             t->_table->setVisible(false);
             t->down(1, on18.x, on18.y);
             t->up(1, on18.x, on18.y);
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        useView(Size(480, 800), Size(480, 800));
        _source.count = 20;
        _table = makeTable();
        // makeTable() does not clear the events, so those of the previous case would still be
        // here.
        _recorder.events.clear();
        c.act(this);
        EXPECT_EQ(_recorder.events, c.events);
        _table->removeFromParent();
    }
}

TEST_F(SmoothTableTest, TapWithoutDelegateAndDelegateReloadingOnTap)
{
    _source.count = 20;
    ProbeTable* table = makeTable();
    // Without a delegate the whole tap has to run through with nobody to report to.
    table->setDelegate(nullptr);
    down(1, 100, 250);
    up(1, 100, 250);

    // A delegate that reloads (and so recycles the tapped cell) inside the tap.
    struct Reloading : Recorder
    {
        void tableCellTouched(TableViewSmooth* t, TableViewCell* c) override
        {
            // Noted before the reload, because the reload recycles the cell and its index would be
            // gone.
            note("touched", c);
            t->reloadData();
        }
    } reloading;
    table->setDelegate(&reloading);
    down(1, 100, 250);
    up(1, 100, 250);
    EXPECT_EQ(reloading.events, (std::vector<std::string>{"highlight:18", "unhighlight:18", "touched:18"}));
    // The reload returns to the same top end, so the same three indices are shown again.
    EXPECT_EQ(shownIndices(table), range(17, 19));
    // `reloading` is a local object while the table still sits in the scene, so the table must not
    // keep a pointer to it past this point.
    table->setDelegate(nullptr);
}

TEST_F(SmoothTableTest, BadDataSources)
{
    QuietLog quiet;
    // No data source at all.
    TableViewSmooth* bare = TableViewSmooth::create();
    ASSERT_NE(bare, nullptr);
    bare->reloadData();
    bare->setContentOffset(Vec2(0, -10));
    EXPECT_TRUE(bare->getShownCells().empty());
    EXPECT_EQ(bare->cellAtIndex(0), nullptr);

    // A negative count counts as none.
    _source.count = -3;
    ProbeTable* table = makeTable();
    EXPECT_TRUE(table->getShownCells().empty());
    EXPECT_EQ(table->getContentSize(), Size::ZERO);

    // No cell for an index: nothing is shown for it.
    _source.count = 20;
    _source.giveNull = true;
    table->reloadData();
    EXPECT_TRUE(table->getShownCells().empty());
    _source.giveNull = false;
    // Setting the offset it already has must still fill the window, so the cells refused before
    // appear now.
    table->setContentOffset(table->getContentOffset());
    EXPECT_EQ(shownIndices(table), range(17, 19));

    // The data source shrank without a reload: cells past the new count stay until the reload.
    _source.count = 18;
    // The positions still describe 20 cells. The window covers content 1600 to 1900, cells 16 to
    // 18, with 15 and 19 just touching its edges.
    table->setContentOffset(Vec2(0, -1600));
    EXPECT_EQ(shownIndices(table), range(15, 19));
    table->reloadData();
    // The reload takes over the count of 18, whose last index is 17.
    EXPECT_LE(shownIndices(table).back(), 17);

    // The data source grew without a reload: positions end at the old count.
    _source.count = 40;
    // The stored positions end at 18 * 100 = 1800 while the count says 40. Both offsets lie beyond
    // that end, so a lookup that went by the count alone would read past the list.
    table->setContentOffset(Vec2(0, -1900));
    table->setContentOffset(Vec2(0, -5000));
    EXPECT_FALSE(table->getShownCells().empty());
    table->reloadData();
    EXPECT_EQ(table->getContentSize(), Size(400, 4000));
}

} // namespace

// The table view: visible rows only, the reuse queue, reload, fill orders, taps, inserts and removals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extension/TableView.h"
#include "extension/TableViewCell.h"
#include "widgets_test_support.h"

using namespace fenmo2d;
using namespace fenmo2d::extension;
using widgets_test::LogCapture;
using widgets_test::WidgetFixture;
using Order = TableView::VerticalFillOrder;

namespace {

// Rows of ROW points along the table's direction; cells are reused from the queue.
class Rows : public TableViewDataSource, public TableViewDelegate
{
  public:
    static constexpr float ROW = 40.f;

    // The size is square, so the same rows serve vertical and horizontal tables.
    Size tableCellSizeForIndex(TableView*, ssize_t) override { return Size(ROW, ROW); }
    TableViewCell* tableCellAtIndex(TableView* table, ssize_t idx) override
    {
        // Logs each request in order, which lets tests check which rows were asked for and that no
        // others were.
        asked.push_back(idx);
        TableViewCell* cell = table->dequeueCell();
        if (cell) {
            // A queued cell must have lost its old row number, so that it cannot be mistaken for
            // the row it used to show.
            EXPECT_EQ(cell->getIdx(), TableViewCell::INVALID_INDEX);
            ++reused;
        } else {
            cell = TableViewCell::create();
            ++created;
        }
        cell->setName("row " + std::to_string(idx));
        return cell;
    }
    ssize_t numberOfCellsInTableView(TableView*) override { return count; }

    void tableCellTouched(TableView*, TableViewCell* cell) override { touched.push_back(cell->getIdx()); }
    void tableCellHighlight(TableView*, TableViewCell*) override { ++highlights; }
    void tableCellUnhighlight(TableView*, TableViewCell*) override { ++unhighlights; }
    void tableCellWillRecycle(TableView*, TableViewCell*) override { ++recycled; }
    void scrollViewDidScroll(ScrollView*) override { ++scrolls; }

    // The table learns its length from here, so tests change it first and then call reloadData,
    // insertCellAtIndex or removeCellAtIndex.
    ssize_t count = 10;
    std::vector<ssize_t> asked;
    std::vector<ssize_t> touched;
    int created = 0, reused = 0, recycled = 0, highlights = 0, unhighlights = 0, scrolls = 0;
};

// A 100 x 100 table at (30, 30) on screen.
class TableTest : public WidgetFixture
{
  protected:
    // The delegate, fill order and direction are set before reloadData, so the first layout
    // already uses them. Both roles are played by the fixture's rows, which must outlive the
    // table.
    TableView* makeTable(Order order = Order::BOTTOM_UP, bool horizontal = false)
    {
        TableView* t = TableView::create(&rows, Size(100.f, 100.f));
        t->setPosition(Vec2(30.f, 30.f));
        t->setDelegate(&rows);
        t->setVerticalFillOrder(order);
        if (horizontal) t->setDirection(ScrollView::Direction::HORIZONTAL);
        scene->addChild(t);
        t->reloadData();
        return t;
    }
    // Lists the row numbers in the order of the used cells. The tests compare whole lists, so they
    // also require that order to be ascending.
    static std::vector<ssize_t> shown(TableView* t)
    {
        std::vector<ssize_t> out;
        for (TableViewCell* c : t->getCellsUsed())
            out.push_back(c->getIdx());
        return out;
    }

    Rows rows;
};

TEST_F(TableTest, OnlyTheVisibleRowsHaveCells)
{
    struct Case
    {
        const char* name;
        Order order;
        bool horizontal;
        std::vector<ssize_t> atStart;
        Vec2 row0Offset; // an offset that shows row 0
        Vec2 row0Position;
        Vec2 scrollTo;
        std::vector<ssize_t> afterScroll;
    };
    // An offset of -100 shows 100..200 of the content. Bottom up, row 2 covers 80..120 and row 4
    // ends at 200, giving 2, 3, 4. Top down, row i starts at 360 - 40 * i, so row 5 covers
    // 160..200 and row 7 covers 80..120.
    const Case cases[] = {
        // 400 of content; the start shows its top, where row 9 ends when filled bottom up.
        {"bottom up", Order::BOTTOM_UP, false, {7, 8, 9}, {0, 0}, {0, 0}, {0, -100}, {2, 3, 4}},
        {"top down", Order::TOP_DOWN, false, {0, 1, 2}, {0, -300}, {0, 360}, {0, -100}, {5, 6, 7}},
        {"horizontal", Order::BOTTOM_UP, true, {0, 1, 2}, {0, 0}, {0, 0}, {-100, 0}, {2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the counters and logs in place; the object keeps its address for the next table.
        rows = Rows();
        TableView* t = makeTable(c.order, c.horizontal);
        EXPECT_EQ(t->getContentSize(), c.horizontal ? Size(400.f, 100.f) : Size(100.f, 400.f));
        EXPECT_EQ(shown(t), c.atStart);
        // cellAtIndex returns null for a row without a cell, so row 0 has to be scrolled into view
        // before it can be examined.
        t->setContentOffset(c.row0Offset);
        ASSERT_NE(t->cellAtIndex(0), nullptr);
        EXPECT_EQ(t->cellAtIndex(0)->getPosition(), c.row0Position);
        EXPECT_EQ(t->cellAtIndex(0)->getParent(), t->getContainer());
        t->setContentOffset(c.scrollTo);
        EXPECT_EQ(shown(t), c.afterScroll);
        EXPECT_EQ(t->cellAtIndex(0), nullptr);
        t->removeFromParent();
    }
}

TEST_F(TableTest, CellsLeavingTheViewAreRecycledAndReused)
{
    TableView* t = makeTable(Order::TOP_DOWN);
    ASSERT_EQ(shown(t), (std::vector<ssize_t>{0, 1, 2}));
    // Scroll through every row, 10 points at a time.
    for (float y = 300.f; y >= 0.f; y -= 10.f)
        t->setContentOffset(Vec2(0.f, -y));
    EXPECT_EQ(shown(t), (std::vector<ssize_t>{7, 8, 9}));
    // Never more than the four rows a 100-point window can touch.
    EXPECT_LE(rows.created, 4);
    // With at most four cells made for ten rows, the later rows can only have been filled from the
    // queue.
    EXPECT_GT(rows.reused, 0);
    // A recycled cell is either handed out again or still waiting, so the two counts must add up
    // to the number recycled.
    EXPECT_EQ(rows.recycled, rows.reused + static_cast<int>(t->getCellsFreed().size()));
    for (TableViewCell* c : t->getCellsFreed()) {
        EXPECT_EQ(c->getIdx(), TableViewCell::INVALID_INDEX);
        EXPECT_EQ(c->getParent(), nullptr);
    }

    // dequeueCell hands out a queued cell once.
    const size_t queued = t->getCellsFreed().size();
    ASSERT_GT(queued, 0u);
    TableViewCell* first = t->getCellsFreed().at(0);
    // The queue gives out its front cell and forgets it, so two rows cannot end up with the same
    // cell.
    EXPECT_EQ(t->dequeueCell(), first);
    EXPECT_EQ(t->getCellsFreed().size(), queued - 1);
    EXPECT_FALSE(t->getCellsFreed().contains(first));
}

TEST_F(TableTest, ReloadFollowsTheDataSource)
{
    TableView* t = makeTable(Order::TOP_DOWN);
    ASSERT_EQ(shown(t), (std::vector<ssize_t>{0, 1, 2}));
    // Scrolls away from the start first, so the reload has to bring the table back to its first
    // row.
    t->setContentOffset(Vec2(0.f, -100.f));

    rows.count = 2;
    rows.asked.clear();
    t->reloadData();
    EXPECT_EQ(shown(t), (std::vector<ssize_t>{0, 1}));
    // Two rows of 40 make a content of 80, shorter than the view of 100. The view's top is at y =
    // 130 on screen, so row 0 has its lower edge at 90.
    EXPECT_EQ(t->getContentSize(), Size(100.f, 80.f));
    // A short content keeps its first row at the top of the view.
    EXPECT_EQ(t->cellAtIndex(0)->convertToWorldSpace(Vec2(0.f, 0.f)), Vec2(30.f, 90.f));
    EXPECT_EQ(rows.asked, (std::vector<ssize_t>{0, 1}));

    rows.count = 0;
    t->reloadData();
    EXPECT_TRUE(shown(t).empty());
    EXPECT_EQ(t->getContentSize(), Size(0.f, 0.f));
    // An empty table must stand a tap and a scroll without touching a row or making a cell.
    tap(Vec2(80.f, 80.f));
    t->setContentOffset(Vec2(0.f, -50.f));
    EXPECT_TRUE(rows.touched.empty());
    EXPECT_TRUE(shown(t).empty());

    rows.count = 10;
    t->reloadData();
    EXPECT_EQ(shown(t), (std::vector<ssize_t>{0, 1, 2}));
}

TEST_F(TableTest, TapTouchesTheCellUnderTheFingerButADragDoesNot)
{
    TableView* t = makeTable(Order::TOP_DOWN);
    // Rows from the top of the view (y 130 on screen): row 0 is 90..130, row 1 50..90.
    tap(Vec2(60.f, 100.f));
    tap(Vec2(60.f, 60.f));
    EXPECT_EQ(rows.touched, (std::vector<ssize_t>{0, 1}));
    EXPECT_EQ(rows.highlights, 2);
    // Each highlight is matched by an unhighlight, whether the touch ends as a tap or turns into a
    // drag.
    EXPECT_EQ(rows.unhighlights, 2);

    rows.touched.clear();
    down(Vec2(60.f, 60.f));
    move(Vec2(60.f, 75.f));
    move(Vec2(60.f, 85.f));
    // The finger lifts at y = 85, still inside the 50..90 where row 1 began, so it is the drag
    // that prevents the touch and not a change of row.
    up(Vec2(60.f, 85.f));
    EXPECT_TRUE(rows.touched.empty());
    EXPECT_EQ(rows.unhighlights, 3);
    EXPECT_FALSE(t->isDragging());

    // A tap outside the view or on no row touches nothing.
    step(60);
    rows.touched.clear();
    tap(Vec2(10.f, 10.f));
    EXPECT_TRUE(rows.touched.empty());
}

TEST_F(TableTest, InsertAndRemoveShiftTheFollowingRows)
{
    TableView* t = makeTable(Order::BOTTOM_UP);
    t->setContentOffset(Vec2(0.f, 0.f));
    ASSERT_EQ(shown(t), (std::vector<ssize_t>{0, 1, 2}));
    // Held to follow this one cell: inserting and removing must renumber and move it, not replace
    // it.
    TableViewCell* row1 = t->cellAtIndex(1);

    // The data source already counts the new row when the table is told about it.
    rows.count = 11;
    rows.asked.clear();
    t->insertCellAtIndex(0);
    // Just the new row is asked for. The shifted cells keep their content, and old row 2 becomes
    // row 3 at y = 120, outside the window of 0..100.
    EXPECT_EQ(rows.asked, (std::vector<ssize_t>{0}));
    EXPECT_EQ(shown(t), (std::vector<ssize_t>{0, 1, 2}));
    EXPECT_EQ(row1->getIdx(), 2);
    EXPECT_EQ(row1->getPosition(), Vec2(0.f, 2 * Rows::ROW));
    EXPECT_EQ(t->getContentSize(), Size(100.f, 440.f));

    rows.count = 10;
    rows.asked.clear();
    t->removeCellAtIndex(0);
    // After the removal, rows 0 and 1 are served by the cells that moved down. Row 2 at 80..120
    // has no cell any more, so it alone is asked for.
    EXPECT_EQ(rows.asked, (std::vector<ssize_t>{2}));
    EXPECT_EQ(shown(t), (std::vector<ssize_t>{0, 1, 2}));
    EXPECT_EQ(row1->getIdx(), 1);
    EXPECT_EQ(row1->getPosition(), Vec2(0.f, Rows::ROW));

    // Rows out of range or out of view change nothing.
    rows.asked.clear();
    t->insertCellAtIndex(-1);
    // The count is 10, so 10 is one past the last valid row even for an insert.
    t->insertCellAtIndex(10);
    t->removeCellAtIndex(12);
    // Row 9 exists but has no cell in view, so there is nothing to update; row 1 below is in view
    // and is asked for again.
    t->updateCellAtIndex(9);
    EXPECT_TRUE(rows.asked.empty());
    EXPECT_EQ(shown(t), (std::vector<ssize_t>{0, 1, 2}));
    t->updateCellAtIndex(1);
    EXPECT_EQ(rows.asked, (std::vector<ssize_t>{1}));
}

TEST_F(TableTest, BadDataSourceAnswersAreSurvived)
{
    // Row 1 gets no cell and row 2 a negative size; the other rows behave normally.
    struct Bad : Rows
    {
        TableViewCell* tableCellAtIndex(TableView*, ssize_t idx) override
        {
            return idx == 1 ? nullptr : TableViewCell::create();
        }
        Size tableCellSizeForIndex(TableView*, ssize_t idx) override
        {
            return idx == 2 ? Size(-5.f, -5.f) : Size(40.f, 40.f);
        }
    } bad;
    LogCapture log;
    TableView* t = TableView::create(&bad, Size(100.f, 100.f));
    t->setVerticalFillOrder(Order::TOP_DOWN);
    scene->addChild(t);
    t->reloadData();
    // The negative size counts as zero, which leaves nine rows of 40.
    EXPECT_EQ(t->getContentSize(), Size(100.f, 360.f));
    // Row 1 keeps its space without a cell. Row 2 has no height and sits at 280 and row 3 covers
    // 240..280, so both touch the window of 260..360.
    EXPECT_EQ(shown(t), (std::vector<ssize_t>{0, 2, 3}));
    EXPECT_TRUE(log.contains("no cell for row 1"));

    // A table without a data source must also take a reload and a scroll, and simply show no
    // cells.
    TableView* empty = TableView::create();
    ASSERT_NE(empty, nullptr);
    scene->addChild(empty);
    empty->reloadData();
    empty->setContentOffset(Vec2(0.f, -10.f));
    EXPECT_TRUE(empty->getCellsUsed().empty());
}

} // namespace

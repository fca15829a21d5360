#pragma once

#include <sys/types.h>

#include <vector>

#include "base/RefVector.h"
#include "extension/ScrollView.h"
#include "extension/TableViewCell.h"

namespace fenmo2d::extension {

class TableView;

// Where a TableView's rows come from. Not retained by the table.
class TableViewDataSource
{
  public:
    virtual ~TableViewDataSource() = default;
    // The size of row idx; by default cellSizeForTable for every row.
    virtual Size tableCellSizeForIndex(TableView* table, ssize_t /*idx*/) { return cellSizeForTable(table); }
    virtual Size cellSizeForTable(TableView* /*table*/) { return Size::ZERO; }
    // A cell for row idx: one from dequeueCell() or a new one (autoreleased).
    virtual TableViewCell* tableCellAtIndex(TableView* table, ssize_t idx) = 0;
    virtual ssize_t numberOfCellsInTableView(TableView* table) = 0;
};

// Told about taps and about cells being recycled, besides scrolling.
class TableViewDelegate : public ScrollViewDelegate
{
  public:
    // A tap (a touch that ended inside the view without scrolling) on a cell.
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
    virtual void tableCellHighlight(TableView* /*table*/, TableViewCell* /*cell*/) {}
    virtual void tableCellUnhighlight(TableView* /*table*/, TableViewCell* /*cell*/) {}
    // The cell leaves the view and goes to the reuse queue.
    virtual void tableCellWillRecycle(TableView* /*table*/, TableViewCell* /*cell*/) {}
};

// A scroll view of rows laid out one after another along its direction
// (vertical unless set horizontal). Only the rows that intersect the view
// have cells, asked of the data source as they come into view; a cell that
// leaves the view goes to the reuse queue, from which dequeueCell() hands
// it out again. Vertically, row 0 is at the bottom of the content
// (BOTTOM_UP, the default) or at the top (TOP_DOWN).
class TableView : public ScrollView, public ScrollViewDelegate
{
  public:
    enum class VerticalFillOrder
    {
        TOP_DOWN,
        BOTTOM_UP
    };

    static TableView* create();
    static TableView* create(TableViewDataSource* dataSource, const Size& size);
    static TableView* create(TableViewDataSource* dataSource, const Size& size, Node* container);

    bool initWithViewSize(const Size& size, Node* container = nullptr) override;
    ~TableView() override;

    // Recycles every cell, re-reads the sizes and shows the visible rows again.
    void reloadData();
    // The cell shown for row idx, or null when that row is not in view.
    TableViewCell* cellAtIndex(ssize_t idx) const;
    // A cell from the reuse queue (kept alive until the frame ends), or null.
    TableViewCell* dequeueCell();
    // Asks the data source again for row idx when it is in view.
    void updateCellAtIndex(ssize_t idx);
    // Call after the data source gained row idx: later rows move on by one.
    void insertCellAtIndex(ssize_t idx);
    // Call after the data source lost row idx: later rows move back by one.
    void removeCellAtIndex(ssize_t idx);

    TableViewDataSource* getDataSource() const { return _dataSource; }
    void setDataSource(TableViewDataSource* source) { _dataSource = source; }
    TableViewDelegate* getDelegate() const { return _tableViewDelegate; }
    // Not retained. The table stays its own scroll delegate and forwards scrolling to this one.
    void setDelegate(TableViewDelegate* delegate) { _tableViewDelegate = delegate; }
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return _vordering; }

    // The cells shown now, in row order.
    const Vector<TableViewCell*>& getCellsUsed() const { return _cellsUsed; }
    // The reuse queue.
    const Vector<TableViewCell*>& getCellsFreed() const { return _cellsFreed; }

    void scrollViewDidScroll(ScrollView* view) override;
    void scrollViewDidZoom(ScrollView* /*view*/) override {}

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    std::string getDescription() const override;

  protected:
    TableView() = default;

    ssize_t cellCount();
    // Start of every row along the direction, plus the end of the last (count + 1 entries).
    void updateCellPositions();
    void updateContentSize();
    // The row at `position` along the fill axis (from where row 0 begins);
    // for the end of a range a position on a border belongs to the row before it.
    ssize_t indexFromFillPosition(float position, bool rangeEnd) const;
    // The row under a point of the container's space, or -1.
    ssize_t indexFromOffset(const Vec2& offset);
    // Where row idx's cell goes in the container.
    Vec2 offsetFromIndex(ssize_t idx);
    void setIndexForCell(ssize_t idx, TableViewCell* cell);
    void addCellIfNecessary(TableViewCell* cell);
    void moveCellOutOfSight(TableViewCell* cell);
    void sortCellsUsed();
    // The rows that intersect the view; false while there are none.
    bool visibleRange(ssize_t& start, ssize_t& end);
    // Asks the data source for row idx's cell and shows it.
    void showCellAtIndex(ssize_t idx);
    // Puts every shown cell where its row is now (recycling those past the end).
    void repositionCells();
    // Shows exactly the rows that intersect the view.
    void updateVisibleCells();

    TableViewDataSource* _dataSource = nullptr;
    TableViewDelegate* _tableViewDelegate = nullptr;
    VerticalFillOrder _vordering = VerticalFillOrder::BOTTOM_UP;
    Direction _oldDirection = Direction::NONE;
    std::vector<float> _cellsPositions;
    Vector<TableViewCell*> _cellsUsed;
    Vector<TableViewCell*> _cellsFreed;
    // The cell under the current touch until it moves; one of _cellsUsed.
    TableViewCell* _touchedCell = nullptr;
};

} // namespace fenmo2d::extension

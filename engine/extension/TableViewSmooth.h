#pragma once

#include <sys/types.h>

#include <cstdint>
#include <set>
#include <vector>

#include "base/RefVector.h"
#include "extension/ScrollViewSmooth.h"
#include "extension/TableViewCell.h"

namespace fenmo2d::extension {

class TableViewSmooth;

// Supplies the cells of a TableViewSmooth.
class TableViewDataSourceSmooth
{
  public:
    virtual ~TableViewDataSourceSmooth() = default;
    // The size of cell `idx`; by default cellSizeForTable.
    virtual Size tableCellSizeForIndex(TableViewSmooth* table, ssize_t idx)
    {
        (void)idx;
        return cellSizeForTable(table);
    }
    // One size for every cell; (0, 0) by default.
    virtual Size cellSizeForTable(TableViewSmooth* table)
    {
        (void)table;
        return Size::ZERO;
    }
    // A cell for `idx`: usually table->dequeueCell() refilled, or a new one.
    virtual TableViewCell* tableCellAtIndex(TableViewSmooth* table, ssize_t idx) = 0;
    virtual ssize_t numberOfCellsInTableView(TableViewSmooth* table) = 0;
};

// Told about taps, highlights and recycling of the cells of a TableViewSmooth.
class TableViewDelegateSmooth : public ScrollViewDelegateSmooth
{
  public:
    // A cell was tapped (touched and released inside the table without a drag).
    virtual void tableCellTouched(TableViewSmooth* table, TableViewCell* cell) = 0;
    virtual void tableCellHighlight(TableViewSmooth* table, TableViewCell* cell)
    {
        (void)table;
        (void)cell;
    }
    virtual void tableCellUnhighlight(TableViewSmooth* table, TableViewCell* cell)
    {
        (void)table;
        (void)cell;
    }
    // The cell leaves the container and waits in the reuse queue.
    virtual void tableCellWillRecycle(TableViewSmooth* table, TableViewCell* cell)
    {
        (void)table;
        (void)cell;
    }
};

// A list of cells on a ScrollViewSmooth. Only the cells that intersect the
// window are children of the container; the others wait, reset, in a reuse
// queue handed out by dequeueCell(). Positions along the scroll axis are the
// running sums of the data source's cell sizes.
class TableViewSmooth : public ScrollViewSmooth, public ScrollViewDelegateSmooth
{
  public:
    enum class VerticalFillOrder : int32_t
    {
        TOP_DOWN = 0,
        BOTTOM_UP = 1
    };

    // No data source and a zero view size: a table without cells.
    static TableViewSmooth* create();
    static TableViewSmooth* create(TableViewDataSourceSmooth* dataSource, const Size& size);
    static TableViewSmooth* create(TableViewDataSourceSmooth* dataSource, const Size& size, Node* container);

    ~TableViewSmooth() override;

    // Bottom-up, vertical, its own scroll delegate.
    bool initWithViewSize(const Size& size, Node* container = nullptr) override;

    void setDataSource(TableViewDataSourceSmooth* source) { _dataSource = source; }
    TableViewDataSourceSmooth* getDataSource() const { return _dataSource; }
    // The owner's delegate (the scroll view's delegate stays the table itself).
    void setDelegate(TableViewDelegateSmooth* delegate) { _tableDelegate = delegate; }
    TableViewDelegateSmooth* getDelegate() const { return _tableDelegate; }

    // A change reloads the cells in use.
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return _fillOrder; }

    // Recycles every shown cell, recomputes positions and content size, resets the offset and refills.
    void reloadData();
    // Replaces the shown cell of `idx` (if any) by the data source's.
    void updateCellAtIndex(ssize_t idx);
    // The data source already counts the new cell; shown cells from `idx` on move up by one.
    void insertCellAtIndex(ssize_t idx);
    // Recycles the shown cell of `idx`; the shown cells after it move down by one.
    void removeCellAtIndex(ssize_t idx);
    // The shown cell of `idx`, or null.
    TableViewCell* cellAtIndex(ssize_t idx);
    // The oldest recycled cell (autoreleased), or null.
    TableViewCell* dequeueCell();

    // Cells currently shown, and those waiting for reuse.
    const Vector<TableViewCell*>& getShownCells() const { return _shownCells; }
    size_t getReusableCellCount() const { return _reusableCells.size(); }

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    // Hiding the table also unhighlights and forgets the cell under the touch.
    void setVisible(bool visible) override;

    // Drops the cells that left the window and fills it; called after every offset change.
    void scrollViewDidScroll(ScrollViewSmooth* view) override;
    void scrollViewDidZoom(ScrollViewSmooth* view) override;

  protected:
    TableViewSmooth() = default;

    // The data source's count; 0 without one (or for a negative count).
    ssize_t numberOfCells();
    Vec2 _offsetFromIndex(ssize_t index);
    ssize_t _indexFromOffset(Vec2 offset);
    // The binary search over the cell starts; -1 past the end.
    ssize_t searchCellStarts(const Vec2& offset);
    void _setIndexForCell(ssize_t index, TableViewCell* cell);
    void _moveCellOutOfSight(TableViewCell* cell);
    void _addCellIfNecessary(TableViewCell* cell);
    void _updateCellPositions();
    void _updateContentSize();
    void sortShownCells();
    void setCellUnderTouch(TableViewCell* cell);
    // Unhighlights the cell under the touch (when there is one) and forgets it.
    void releaseCellUnderTouch();

    TableViewCell* _cellUnderTouch = nullptr; // retained while touched
    VerticalFillOrder _fillOrder = VerticalFillOrder::BOTTOM_UP;
    std::set<ssize_t> _shownIndices;
    std::vector<float> _cellStarts;
    Vector<TableViewCell*> _shownCells;
    Vector<TableViewCell*> _reusableCells;             // oldest first
    TableViewDataSourceSmooth* _dataSource = nullptr;  // not retained
    TableViewDelegateSmooth* _tableDelegate = nullptr; // not retained
    int32_t _laidOutDirection = -1;
    bool _shownCellsUnsorted = false;
    bool _badCountLogged = false;
};

} // namespace fenmo2d::extension

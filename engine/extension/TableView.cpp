/*
 * Shows a long list of rows in a scrolling window while keeping cell nodes only for the rows in
 * the visible range. The data source gives row count, sizes and cells: the sizes become running
 * start positions, the positions give the content size, and both decide where a cell sits. Each
 * scroll report leads to updateVisibleCells, which recycles cells that left the range and then
 * asks for the missing ones. Recycled cells wait in a queue until dequeueCell hands them out
 * again. Positions must be measured before the content size is set, and both before cells are
 * placed, since the later steps only read the stored results.
 */
#include "extension/TableView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

#include "base/Log.h"
#include "base/Touch.h"

namespace fenmo2d::extension {

namespace {
// Rows beyond this are ignored: the row positions are kept for every row.
constexpr ssize_t MAX_ROWS = ssize_t(1) << 20;
} // namespace

TableView* TableView::create()
{
    return create(nullptr, Size::ZERO, nullptr);
}

TableView* TableView::create(TableViewDataSource* dataSource, const Size& size)
{
    return create(dataSource, size, nullptr);
}

// The returned table is autoreleased, so a caller that keeps it must retain it or add it to a
// parent. The data source is set before measuring, because without one the row count is 0.
TableView* TableView::create(TableViewDataSource* dataSource, const Size& size, Node* container)
{
    auto* table = new (std::nothrow) TableView();
    if (table && table->initWithViewSize(size, container)) {
        table->autorelease();
        table->setDataSource(dataSource);
        table->updateCellPositions();
        table->updateContentSize();
        return table;
    }
    delete table;
    return nullptr;
}

bool TableView::initWithViewSize(const Size& size, Node* container)
{
    if (!ScrollView::initWithViewSize(size, container)) return false;
    _cellsUsed.clear();
    _cellsFreed.clear();
    _cellsPositions.clear();
    _vordering = VerticalFillOrder::BOTTOM_UP;
    // Differs from the direction set next, so the first updateContentSize scrolls to the start of
    // the content.
    _oldDirection = Direction::NONE;
    setDirection(Direction::VERTICAL);
    // The table is its own scroll delegate, and scrollViewDidScroll passes the report on to
    // _tableViewDelegate.
    ScrollView::setDelegate(this);
    return true;
}

TableView::~TableView() = default;

// Asks the data source anew on each call, so the result can differ from the number of rows last
// measured in _cellsPositions.
ssize_t TableView::cellCount()
{
    if (!_dataSource) return 0;
    ssize_t n = _dataSource->numberOfCellsInTableView(this);
    if (n < 0) {
        log("TableView: negative cell count %zd", n);
        return 0;
    }
    if (n > MAX_ROWS) {
        log("TableView: %zd cells; only the first %zd are shown", n, MAX_ROWS);
        return MAX_ROWS;
    }
    return n;
}

// ---- Layout -----------------------------------------------------------------

void TableView::updateCellPositions()
{
    const ssize_t n = cellCount();
    // One entry more than there are rows: entry i is where row i starts and row i - 1 ends, and
    // the last entry is the total length. Rows of 40, 60 and 50 give 0, 40, 100, 150.
    _cellsPositions.assign(static_cast<size_t>(n) + 1, 0.f);
    const bool horizontal = _direction == Direction::HORIZONTAL;
    float position = 0.f;
    for (ssize_t i = 0; i < n; ++i) {
        _cellsPositions[static_cast<size_t>(i)] = position;
        const Size size = _dataSource->tableCellSizeForIndex(this, i);
        // An infinite size is dropped as well. The positions therefore never decrease, which the
        // binary searches in indexFromFillPosition rely on.
        const float length = horizontal ? size.width : size.height;
        // Negative and NaN sizes take no room.
        if (length > 0.f && std::isfinite(length)) position += length;
    }
    _cellsPositions[static_cast<size_t>(n)] = position;
}

void TableView::updateContentSize()
{
    Size size;
    // The count may have changed since the rows were measured, so the smaller number keeps the
    // lookup inside the array. If nothing was measured this is at most -1 and the content size is
    // zero.
    const ssize_t n = std::min(cellCount(), static_cast<ssize_t>(_cellsPositions.size()) - 1);
    if (n > 0) {
        const float length = _cellsPositions[static_cast<size_t>(n)];
        size = _direction == Direction::HORIZONTAL ? Size(length, _viewSize.height)
                                                   : Size(_viewSize.width, length);
    }
    setContentSize(size);
    // True on the first layout, after a change of direction and after reloadData. Inserting or
    // removing a row does not jump back to the start.
    if (_oldDirection != _direction) {
        // Show the start: the left end, or the top of the content.
        if (_direction == Direction::HORIZONTAL)
            setContentOffset(Vec2(0.f, 0.f));
        else
            setContentOffset(Vec2(0.f, minContainerOffset().y));
        _oldDirection = _direction;
    }
}

// Finds the row at a distance along the fill axis. With positions 0, 40, 100, 150, distance 40
// gives row 1 as the start of a range but row 0 as its end, so a window from 0 to 40 needs row 0
// alone. Distances outside the content are clamped to the first or last row.
ssize_t TableView::indexFromFillPosition(float position, bool rangeEnd) const
{
    const ssize_t n = static_cast<ssize_t>(_cellsPositions.size()) - 1;
    if (n <= 0) return TableViewCell::INVALID_INDEX;
    auto first = _cellsPositions.begin();
    auto last = first + n; // the start of the last row is at last - 1
    ssize_t idx;
    if (rangeEnd) // the last row that starts before the position
        idx = static_cast<ssize_t>(std::lower_bound(first, last, position) - first) - 1;
    else // the first row that ends after the position
        idx = static_cast<ssize_t>(std::upper_bound(first + 1, last + 1, position) - (first + 1));
    return std::clamp<ssize_t>(idx, 0, n - 1);
}

ssize_t TableView::indexFromOffset(const Vec2& offset)
{
    const ssize_t n = static_cast<ssize_t>(_cellsPositions.size()) - 1;
    if (n <= 0 || !_container) return TableViewCell::INVALID_INDEX;
    float position = offset.x;
    if (_direction != Direction::HORIZONTAL) {
        position = offset.y;
        // Rows are measured from the top here, while y grows upwards. In content 150 high, y = 120
        // is distance 30.
        if (_vordering == VerticalFillOrder::TOP_DOWN)
            position = _container->getContentSize().height - offset.y;
    }
    // Written as a negation so that NaN is rejected too. The total length itself lies past the
    // last row.
    if (!(position >= 0.f) || position >= _cellsPositions[static_cast<size_t>(n)])
        return TableViewCell::INVALID_INDEX;
    return indexFromFillPosition(position, false);
}

// Gives the row's lower left corner in the container. Top down it depends on the container's
// height: in content 150 high, a row starting at 40 with length 60 sits at y = 150 - 40 - 60 = 50.
// An index out of range gives (0, 0).
Vec2 TableView::offsetFromIndex(ssize_t idx)
{
    const ssize_t n = static_cast<ssize_t>(_cellsPositions.size()) - 1;
    if (idx < 0 || idx >= n) return Vec2(0.f, 0.f);
    const float start = _cellsPositions[static_cast<size_t>(idx)];
    if (_direction == Direction::HORIZONTAL) return Vec2(start, 0.f);
    if (_vordering == VerticalFillOrder::TOP_DOWN) {
        const float length = _cellsPositions[static_cast<size_t>(idx) + 1] - start;
        const float height = _container ? _container->getContentSize().height : 0.f;
        return Vec2(0.f, height - start - length);
    }
    return Vec2(0.f, start);
}

void TableView::setIndexForCell(ssize_t idx, TableViewCell* cell)
{
    // With the anchor at the lower left corner, the position from offsetFromIndex needs no
    // correction for the cell's size.
    cell->setAnchorPoint(Vec2(0.f, 0.f));
    cell->setPosition(offsetFromIndex(idx));
    cell->setIdx(idx);
}

void TableView::sortCellsUsed()
{
    auto& cells = _cellsUsed.mutableData();
    std::stable_sort(cells.begin(), cells.end(), [](const TableViewCell* a, const TableViewCell* b) {
        return a->getIdx() < b->getIdx();
    });
}

// ---- Cells ------------------------------------------------------------------

TableViewCell* TableView::cellAtIndex(ssize_t idx) const
{
    if (idx < 0) return nullptr;
    for (TableViewCell* cell : _cellsUsed)
        if (cell->getIdx() == idx) return cell;
    return nullptr;
}

TableViewCell* TableView::dequeueCell()
{
    if (_cellsFreed.empty()) return nullptr;
    TableViewCell* cell = _cellsFreed.at(0);
    // The queue may hold the last reference, so the cell is retained before it is erased. The
    // autorelease then leaves it alive long enough for the caller to add it.
    cell->retain();
    _cellsFreed.erase(0);
    cell->autorelease();
    return cell;
}

void TableView::addCellIfNecessary(TableViewCell* cell)
{
    // A queued cell handed out again without dequeueCell leaves the queue too.
    _cellsFreed.eraseObject(cell);
    if (cell->getParent() != _container) {
        if (cell->getParent()) {
            log("TableView: cell %zd already has another parent", cell->getIdx());
            return;
        }
        _container->addChild(cell);
    }
    // A cell handed out for a second row while still in use stays listed once, under its new
    // index.
    if (!_cellsUsed.contains(cell)) _cellsUsed.pushBack(cell);
    sortCellsUsed();
}

void TableView::moveCellOutOfSight(TableViewCell* cell)
{
    // The lists and the container may be the only owners, and the cell leaves them below. This
    // reference keeps it alive to the end.
    cell->retain();
    // Told before the reset and the removal, while the cell still has its row index and its
    // parent.
    if (_tableViewDelegate) _tableViewDelegate->tableCellWillRecycle(this, cell);
    if (!_cellsFreed.contains(cell)) _cellsFreed.pushBack(cell);
    _cellsUsed.eraseObject(cell);
    if (cell == _touchedCell) _touchedCell = nullptr;
    cell->reset();
    if (_container && cell->getParent() == _container) _container->removeChild(cell, true);
    cell->release();
}

bool TableView::visibleRange(ssize_t& start, ssize_t& end)
{
    const ssize_t n = static_cast<ssize_t>(_cellsPositions.size()) - 1;
    if (n <= 0 || !_container) return false;
    const Vec2 offset = getContentOffset();
    const bool horizontal = _direction == Direction::HORIZONTAL;
    float scale = horizontal ? _container->getScaleX() : _container->getScaleY();
    // Zero, negative and NaN scales count as 1, which keeps the divisions below meaningful.
    if (!(scale > 0.f)) scale = 1.f;
    // The view's extent in the container's own space, along the fill axis.
    float lo = -(horizontal ? offset.x : offset.y) / scale;
    float hi = lo + (horizontal ? _viewSize.width : _viewSize.height) / scale;
    // Turns the extent into distances from the top, which swaps its ends. In content 500 high, 100
    // to 300 from the bottom becomes 200 to 400 from the top.
    if (!horizontal && _vordering == VerticalFillOrder::TOP_DOWN) {
        const float height = _container->getContentSize().height;
        const float top = height - lo;
        lo = height - hi;
        hi = top;
    }
    start = indexFromFillPosition(lo, false);
    // An extent without length can give an end before the start: at distance 40 in the rows 0, 40,
    // 100, the start is row 1 and the end row 0. The range then holds just the start row.
    end = std::max(start, indexFromFillPosition(hi, true));
    return true;
}

void TableView::showCellAtIndex(ssize_t idx)
{
    // The old cell goes to the queue first, so the data source can already reuse it for this row.
    if (TableViewCell* shown = cellAtIndex(idx)) moveCellOutOfSight(shown);
    TableViewCell* cell = _dataSource ? _dataSource->tableCellAtIndex(this, idx) : nullptr;
    if (!cell) {
        logWarning("TableView: the data source gave no cell for row %zd", idx);
        return;
    }
    // The index is set before the cell is added, because adding sorts the list by index.
    setIndexForCell(idx, cell);
    addCellIfNecessary(cell);
}

void TableView::updateVisibleCells()
{
    ssize_t start = 0, end = -1;
    // When there is no range, an end of -1 makes the loop below recycle every cell in use.
    if (!visibleRange(start, end)) end = -1;
    // The data source may have shrunk since the rows were measured.
    end = std::min(end, cellCount() - 1);
    // Work on a copy: recycling changes the list.
    const Vector<TableViewCell*> used(_cellsUsed);
    // Recycling comes before fetching, so the cells freed here can serve the rows that have just
    // come into view.
    for (TableViewCell* cell : used)
        if (cell->getIdx() < start || cell->getIdx() > end) moveCellOutOfSight(cell);
    for (ssize_t i = start; i <= end; ++i)
        if (!cellAtIndex(i)) showCellAtIndex(i);
}

// Places the cells in use after the rows were measured again. Top down, even rows before the
// change move: when content grows from 150 to 200, a first row of 40 goes from y = 110 to y = 160.
void TableView::repositionCells()
{
    const ssize_t n = static_cast<ssize_t>(_cellsPositions.size()) - 1;
    const Vector<TableViewCell*> used(_cellsUsed);
    for (TableViewCell* cell : used) {
        if (cell->getIdx() < 0 || cell->getIdx() >= n)
            moveCellOutOfSight(cell);
        else
            setIndexForCell(cell->getIdx(), cell);
    }
    sortCellsUsed();
}

// Fetches the row's cell again, but only if the row is in the visible range; others are fetched
// when they scroll in. Sizes are not measured again, so a row whose size changed needs reloadData.
void TableView::updateCellAtIndex(ssize_t idx)
{
    ssize_t start = 0, end = -1;
    if (idx < 0 || !visibleRange(start, end) || idx < start || idx > end) return;
    showCellAtIndex(idx);
}

// The data source must already contain the new row, since idx is checked against its current
// count. Cells from idx on move up one index and keep their content: inserting at 4 turns rows 3,
// 4, 5 into 3, 5, 6, and updateVisibleCells asks for row 4 if it is in range.
void TableView::insertCellAtIndex(ssize_t idx)
{
    if (idx < 0 || idx >= cellCount()) return;
    for (TableViewCell* cell : _cellsUsed)
        if (cell->getIdx() >= idx) cell->setIdx(cell->getIdx() + 1);
    updateCellPositions();
    updateContentSize();
    repositionCells();
    updateVisibleCells();
}

void TableView::removeCellAtIndex(ssize_t idx)
{
    // The data source has already dropped the row, so the last one is idx == count.
    if (idx < 0 || idx > cellCount()) return;
    // Recycled before the shift, otherwise this cell and the next row's would share an index.
    // Removing 4 from rows 3, 4, 5 leaves 3 and 4.
    if (TableViewCell* cell = cellAtIndex(idx)) moveCellOutOfSight(cell);
    for (TableViewCell* cell : _cellsUsed)
        if (cell->getIdx() > idx) cell->setIdx(cell->getIdx() - 1);
    updateCellPositions();
    updateContentSize();
    repositionCells();
    updateVisibleCells();
}

// Recycles all cells, measures again and returns to the start of the content.
void TableView::reloadData()
{
    _oldDirection = Direction::NONE;
    // Done before recycling, since moveCellOutOfSight forgets the touched cell without telling the
    // delegate to unhighlight it.
    if (_touchedCell) {
        if (_tableViewDelegate) _tableViewDelegate->tableCellUnhighlight(this, _touchedCell);
        _touchedCell = nullptr;
    }
    const Vector<TableViewCell*> used(_cellsUsed);
    for (TableViewCell* cell : used)
        moveCellOutOfSight(cell);
    _cellsUsed.clear();
    updateCellPositions();
    updateContentSize();
    // Fills the window through the same path as a scroll, so the delegate gets a scroll report as
    // well. With no rows neither happens.
    if (cellCount() > 0) scrollViewDidScroll(this);
}

void TableView::setVerticalFillOrder(VerticalFillOrder order)
{
    if (_vordering == order) return;
    _vordering = order;
    // With no cells in use the order is only stored, and the next layout picks it up.
    if (!_cellsUsed.empty()) reloadData();
}

void TableView::scrollViewDidScroll(ScrollView*)
{
    // The delegate runs first, so an offset or data change it makes is taken into account when the
    // visible rows are worked out.
    if (_tableViewDelegate) _tableViewDelegate->scrollViewDidScroll(this);
    updateVisibleCells();
}

// ---- Touches ----------------------------------------------------------------

bool TableView::onTouchBegan(Touch* touch, Event* event)
{
    for (Node* c = this; c; c = c->getParent())
        if (!c->isVisible()) return false;
    const bool claimed = ScrollView::onTouchBegan(touch, event);
    if (!claimed) return false;
    // A further finger ends the highlight of the first, and only a single tracked touch selects a
    // row.
    if (_touchedCell && _tableViewDelegate) _tableViewDelegate->tableCellUnhighlight(this, _touchedCell);
    _touchedCell = nullptr;
    if (_touches.size() == 1) {
        // The point is taken in the container's space, where the cells are placed, so scrolling
        // and zoom are already accounted for.
        const ssize_t idx = indexFromOffset(_container->convertTouchToNodeSpace(touch));
        _touchedCell = cellAtIndex(idx);
        if (_touchedCell && _tableViewDelegate) _tableViewDelegate->tableCellHighlight(this, _touchedCell);
    }
    return true;
}

void TableView::onTouchMoved(Touch* touch, Event* event)
{
    ScrollView::onTouchMoved(touch, event);
    // Once the finger has moved far enough to drag, the press no longer counts as a tap on the
    // row.
    if (_touchedCell && isTouchMoved()) {
        TableViewCell* cell = _touchedCell;
        // Cleared before the delegate is called, so a reloadData from the callback does not
        // unhighlight the cell a second time.
        _touchedCell = nullptr;
        if (_tableViewDelegate) _tableViewDelegate->tableCellUnhighlight(this, cell);
    }
}

void TableView::onTouchEnded(Touch* touch, Event* event)
{
    // The delegate may take the table off the stage.
    retain();
    if (TableViewCell* cell = _touchedCell) {
        _touchedCell = nullptr;
        if (_tableViewDelegate && getViewRect().containsPoint(touch->getLocation())) {
            // The first callback may recycle the cell, for example by reloading, and the second
            // still needs it.
            cell->retain();
            _tableViewDelegate->tableCellUnhighlight(this, cell);
            _tableViewDelegate->tableCellTouched(this, cell);
            cell->release();
        }
    }
    ScrollView::onTouchEnded(touch, event);
    release();
}

// A cancelled touch only removes the highlight; tableCellTouched is not reported.
void TableView::onTouchCancelled(Touch* touch, Event* event)
{
    ScrollView::onTouchCancelled(touch, event);
    if (TableViewCell* cell = _touchedCell) {
        _touchedCell = nullptr;
        if (_tableViewDelegate) _tableViewDelegate->tableCellUnhighlight(this, cell);
    }
}

std::string TableView::getDescription() const
{
    char buf[64];
    std::snprintf(buf, sizeof(buf), "<TableView | Tag = %d>", _tag);
    return buf;
}

} // namespace fenmo2d::extension

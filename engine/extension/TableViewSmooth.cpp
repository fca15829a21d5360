/*
 * Fills a scrolling window with cells and recycles those that leave it. A scroll turns the
 * window's two edges into a first and a last index by binary search over the running sums in
 * _cellStarts, queues the cells outside that range, then asks the data source for the missing
 * ones. _shownCells and _shownIndices describe the same cells and have to change together, keyed
 * by each cell's own index. _cellStarts has to be rebuilt before the content size, which reads its
 * last entry. Touch handling holds one retained cell from the press until a tap, drag or cancel.
 */
#include "extension/TableViewSmooth.h"

#include <algorithm>
#include <new>

#include "base/Log.h"
#include "base/Touch.h"

namespace fenmo2d::extension {

namespace {
constexpr ssize_t INVALID_INDEX = TableViewCell::INVALID_INDEX;
}

TableViewSmooth* TableViewSmooth::create()
{
    return create(nullptr, Size::ZERO, nullptr);
}

TableViewSmooth* TableViewSmooth::create(TableViewDataSourceSmooth* dataSource, const Size& size)
{
    return create(dataSource, size, nullptr);
}

TableViewSmooth* TableViewSmooth::create(TableViewDataSourceSmooth* dataSource, const Size& size,
                                         Node* container)
{
    auto* table = new (std::nothrow) TableViewSmooth();
    if (!table || !table->initWithViewSize(size, container)) {
        delete table;
        return nullptr;
    }
    table->autorelease();
    // Set after init, so whatever init triggers still counts zero cells.
    table->setDataSource(dataSource);
    table->_updateCellPositions();
    table->_updateContentSize();
    return table;
}

TableViewSmooth::~TableViewSmooth()
{
    // This pointer carries its own reference, separate from the one in _shownCells. No delegate is
    // called here, so cells still shown are not reported as recycled.
    FENMO_SAFE_RELEASE_NULL(_cellUnderTouch);
    _shownCells.clear();
    _reusableCells.clear();
}

bool TableViewSmooth::initWithViewSize(const Size& size, Node* container)
{
    if (!ScrollViewSmooth::initWithViewSize(size, container)) return false;
    _shownIndices.clear();
    _fillOrder = VerticalFillOrder::BOTTOM_UP;
    setDirection(Direction::VERTICAL);
    // Qualified because this class's own setDelegate takes the owner's delegate and hides the base
    // one. Without this registration scrolling would not reach scrollViewDidScroll below.
    ScrollViewSmooth::setDelegate(this);
    return true;
}

void TableViewSmooth::setVerticalFillOrder(VerticalFillOrder order)
{
    if (_fillOrder == order) return;
    _fillOrder = order;
    // With nothing shown there is nothing to move; the new order is read at the next layout.
    if (!_shownCells.empty()) reloadData();
}

ssize_t TableViewSmooth::numberOfCells()
{
    if (!_dataSource) return 0;
    const ssize_t count = _dataSource->numberOfCellsInTableView(this);
    if (count < 0) {
        // The count is asked again on every layout, scroll and touch lookup, so the flag limits
        // the message to one per table.
        if (!_badCountLogged) log("TableViewSmooth: the data source reports %ld cells; using 0", long(count));
        _badCountLogged = true;
        return 0;
    }
    return count;
}

// ---- Geometry ---------------------------------------------------------------------

void TableViewSmooth::_updateCellPositions()
{
    const ssize_t count = numberOfCells();
    _cellStarts.resize(static_cast<size_t>(count) + 1, 0.f);
    if (count <= 0) return;
    float current = 0.f;
    for (ssize_t i = 0; i < count; ++i) {
        _cellStarts[static_cast<size_t>(i)] = current;
        const Size size = _dataSource->tableCellSizeForIndex(this, i);
        current += _direction == Direction::HORIZONTAL ? size.width : size.height;
    }
    // The extra entry closes the last cell and equals the total length. Heights 40, 60 and 50 give
    // 0, 40, 100, 150, so cell i spans entries i to i + 1.
    _cellStarts[static_cast<size_t>(count)] = current;
}

void TableViewSmooth::_updateContentSize()
{
    Size size;
    const ssize_t count = numberOfCells();
    if (count > 0) {
        const float length = _cellStarts[static_cast<size_t>(count)];
        size = _direction == Direction::HORIZONTAL ? Size(length, _viewSize.height)
                                                   : Size(_viewSize.width, length);
    }
    setContentSize(size);

    // The offset is reset only when the direction differs from the last one laid out, so an insert
    // does not send the list back to its start. reloadData() stores -1 to force the reset.
    if (_laidOutDirection != static_cast<int32_t>(_direction)) {
        if (_direction == Direction::HORIZONTAL)
            setContentOffset(Vec2::ZERO);
        else
            setContentOffset(Vec2(0.f, minContainerOffset().y));
        _laidOutDirection = static_cast<int32_t>(_direction);
    }
}

Vec2 TableViewSmooth::_offsetFromIndex(ssize_t index)
{
    // Positions are recomputed only on reload, insert and remove; a data source
    // that grew in between must not read past them.
    if (index < 0 || static_cast<size_t>(index) >= _cellStarts.size()) {
        logWarning("TableViewSmooth: no position for cell %ld", long(index));
        return Vec2::ZERO;
    }
    const float start = _cellStarts[static_cast<size_t>(index)];
    Vec2 offset = _direction == Direction::HORIZONTAL ? Vec2(start, 0.f) : Vec2(0.f, start);
    if (_fillOrder == VerticalFillOrder::TOP_DOWN && _dataSource) {
        const Size cellSize = _dataSource->tableCellSizeForIndex(this, index);
        // Node positions grow upwards, so top-down order mirrors the start and subtracts the
        // cell's height to reach its lower edge. In content 150 high, a cell starting at 40 with
        // height 60 goes to y = 150 - 40 - 60 = 50.
        offset.y = _container->getContentSize().height - offset.y - cellSize.height;
    }
    return offset;
}

ssize_t TableViewSmooth::_indexFromOffset(Vec2 offset)
{
    const ssize_t maxIdx = numberOfCells() - 1;
    // Mirrors the point back into distance from the top, the space _cellStarts is measured in.
    if (_fillOrder == VerticalFillOrder::TOP_DOWN) offset.y = _container->getContentSize().height - offset.y;
    ssize_t index = searchCellStarts(offset);
    if (index != INVALID_INDEX) {
        index = std::max<ssize_t>(0, index);
        // Also catches an empty list: the search returns 0 there, while maxIdx is -1.
        if (index > maxIdx) index = INVALID_INDEX;
    }
    return index;
}

ssize_t TableViewSmooth::searchCellStarts(const Vec2& offset)
{
    const ssize_t stored = static_cast<ssize_t>(_cellStarts.size()) - 1;
    ssize_t low = 0;
    // The data source may have grown or shrunk since the positions were computed. The smaller
    // count keeps index + 1 inside _cellStarts.
    ssize_t high = std::min(numberOfCells(), stored) - 1;
    const float search = _direction == Direction::HORIZONTAL ? offset.x : offset.y;
    while (high >= low) {
        const ssize_t index = low + (high - low) / 2;
        const float cellStart = _cellStarts[static_cast<size_t>(index)];
        const float cellEnd = _cellStarts[static_cast<size_t>(index) + 1];
        // Both ends are inclusive, so a value exactly on a border goes to whichever neighbour the
        // search probes first.
        if (search >= cellStart && search <= cellEnd) return index;
        if (search < cellStart)
            high = index - 1;
        else
            low = index + 1;
    }
    // low is still 0 only when the search never went right: the value lies before the first cell,
    // or there are no cells. That clamps to 0, while a value past the end is invalid.
    if (low <= 0) return 0;
    return INVALID_INDEX;
}

void TableViewSmooth::_setIndexForCell(ssize_t index, TableViewCell* cell)
{
    cell->setAnchorPoint(Vec2::ZERO);
    cell->setPosition(_offsetFromIndex(index));
    cell->setIdx(index);
}

// ---- Cells in and out of sight ----------------------------------------------------------

void TableViewSmooth::_moveCellOutOfSight(TableViewCell* cell)
{
    // Kept alive here: cells used may hold the last reference.
    cell->retain();
    // Called before the reset below, so the delegate can still read the cell's index.
    if (_tableDelegate) _tableDelegate->tableCellWillRecycle(this, cell);
    _reusableCells.pushBack(cell);
    _shownCells.eraseObject(cell);
    _shownCellsUnsorted = true;
    // Has to precede reset(), which sets the index to -1 and would leave the old entry in the set.
    _shownIndices.erase(cell->getIdx());
    cell->reset();
    if (cell->getParent() == _container) _container->removeChild(cell, true);
    cell->release();
}

void TableViewSmooth::_addCellIfNecessary(TableViewCell* cell)
{
    if (cell->getParent() != _container) _container->addChild(cell);
    // Expects the index to be set already, since it is copied into _shownIndices below.
    _shownCells.pushBack(cell);
    _shownIndices.insert(cell->getIdx());
    _shownCellsUnsorted = true;
}

void TableViewSmooth::sortShownCells()
{
    if (!_shownCellsUnsorted) return;
    // Reorders the stored pointers in place; the set of cells and their references stay the same.
    std::vector<TableViewCell*>& cells = _shownCells.mutableData();
    std::stable_sort(cells.begin(), cells.end(), [](const TableViewCell* a, const TableViewCell* b) {
        return a->getIdx() < b->getIdx();
    });
    _shownCellsUnsorted = false;
}

void TableViewSmooth::scrollViewDidScroll(ScrollViewSmooth*)
{
    const ssize_t count = numberOfCells();
    // An empty table does not forward the scroll to the owner's delegate either.
    if (count == 0) return;

    // The recycling loops below look only at the front and back, so the cells must be in index
    // order.
    sortShownCells();
    if (_tableDelegate) _tableDelegate->scrollViewDidScroll(this);

    const float scaleX = _container->getScaleX();
    const float scaleY = _container->getScaleY();
    // A scaled container shows a different stretch of content: at scale 2 a view 300 high covers
    // 150 units. A zero scale gives an empty page instead of a division by zero.
    const float pageHeight = scaleY != 0.f ? _viewSize.height / scaleY : 0.f;
    const float pageWidth = scaleX != 0.f ? _viewSize.width / scaleX : 0.f;
    const ssize_t maxIdx = std::max<ssize_t>(count - 1, 0);

    // With ten cells of 50, a view 100 high, scale 1 and offset y = -120, bottom-up looks up 120
    // and 220 and gets cells 2 to 4. Top-down starts from the upper edge instead: at offset -400
    // the edges 500 and 400 mirror to 0 and 100, giving cells 0 and 1.
    Vec2 offset = getContentOffset() * -1.f;
    if (_fillOrder == VerticalFillOrder::TOP_DOWN) offset.y += pageHeight;
    ssize_t startIdx = _indexFromOffset(offset);
    // Invalid means the edge lies past the last cell, so the last cell is used.
    if (startIdx == INVALID_INDEX) startIdx = count - 1;

    if (_fillOrder == VerticalFillOrder::TOP_DOWN)
        offset.y -= pageHeight;
    else
        offset.y += pageHeight;
    offset.x += pageWidth;
    ssize_t endIdx = _indexFromOffset(offset);
    if (endIdx == INVALID_INDEX) endIdx = count - 1;

    // Recycling runs before filling, so the data source can get these cells back from
    // dequeueCell() for the new rows.
    while (!_shownCells.empty() && _shownCells.front()->getIdx() < startIdx)
        _moveCellOutOfSight(_shownCells.front());
    while (!_shownCells.empty()) {
        const ssize_t idx = _shownCells.back()->getIdx();
        if (idx <= endIdx || idx > maxIdx) break;
        _moveCellOutOfSight(_shownCells.back());
    }

    for (ssize_t i = startIdx; i <= endIdx; ++i) {
        if (_shownIndices.count(i)) continue;
        updateCellAtIndex(i);
    }
}

void TableViewSmooth::scrollViewDidZoom(ScrollViewSmooth*) {}

// ---- Changes of the cell list -----------------------------------------------------------

void TableViewSmooth::updateCellAtIndex(ssize_t idx)
{
    if (idx < 0) return;
    const ssize_t count = numberOfCells();
    if (count == 0 || idx > count - 1) return;

    // The old cell is queued first and may be the very one the data source dequeues for the
    // replacement.
    if (TableViewCell* shown = cellAtIndex(idx)) _moveCellOutOfSight(shown);
    TableViewCell* cell = _dataSource->tableCellAtIndex(this, idx);
    if (!cell) {
        logWarning("TableViewSmooth: the data source gave no cell for index %ld", long(idx));
        // The index stays out of _shownIndices, so the next scroll over this row asks again.
        return;
    }
    _setIndexForCell(idx, cell);
    _addCellIfNecessary(cell);
}

void TableViewSmooth::insertCellAtIndex(ssize_t idx)
{
    if (idx < 0) return;
    const ssize_t count = numberOfCells();
    if (count == 0 || idx > count - 1) return;

    if (TableViewCell* shown = cellAtIndex(idx)) {
        // The shift runs over the cells in index order, and the index set follows it.
        sortShownCells();
        const ssize_t place = _shownCells.getIndex(shown);
        // All old indices are erased before any new one is inserted. Shifting 3, 4, 5 one at a
        // time would insert 4 for the first cell and then erase it again for the second.
        for (size_t i = static_cast<size_t>(place); i < _shownCells.size(); ++i)
            _shownIndices.erase(_shownCells.at(i)->getIdx());
        for (size_t i = static_cast<size_t>(place); i < _shownCells.size(); ++i) {
            TableViewCell* cell = _shownCells.at(i);
            _setIndexForCell(cell->getIdx() + 1, cell);
            _shownIndices.insert(cell->getIdx());
        }
    }

    TableViewCell* cell = _dataSource->tableCellAtIndex(this, idx);
    if (cell) {
        _setIndexForCell(idx, cell);
        _addCellIfNecessary(cell);
    } else {
        logWarning("TableViewSmooth: the data source gave no cell for index %ld", long(idx));
    }
    _updateCellPositions();
    _updateContentSize();
}

void TableViewSmooth::removeCellAtIndex(ssize_t idx)
{
    if (idx < 0) return;
    const ssize_t count = numberOfCells();
    if (count == 0 || idx > count - 1) return;

    TableViewCell* cell = cellAtIndex(idx);
    if (!cell) return;
    sortShownCells();
    // Taken before the cell leaves; afterwards the same place holds the cell that followed it.
    const size_t place = static_cast<size_t>(_shownCells.getIndex(cell));
    _moveCellOutOfSight(cell);
    _shownIndices.erase(idx);
    // Needed before the loop below, because _setIndexForCell() reads the new starts.
    _updateCellPositions();

    // Every cell that came after the removed one (now from `place` on) moves down by one.
    for (size_t i = place; i < _shownCells.size(); ++i)
        _shownIndices.erase(_shownCells.at(i)->getIdx());
    // Removing 3 from 3, 4, 5 turns 5 into 4 and 4 into 3.
    for (size_t i = _shownCells.size(); i > place; --i) {
        TableViewCell* later = _shownCells.at(i - 1);
        _setIndexForCell(later->getIdx() - 1, later);
        _shownIndices.insert(later->getIdx());
    }
}

void TableViewSmooth::reloadData()
{
    _laidOutDirection = -1;
    // Walks a copy, so a delegate that changes _shownCells during the callback does not disturb
    // the loop.
    const Vector<TableViewCell*> used(_shownCells);
    for (TableViewCell* cell : used) {
        if (_tableDelegate) _tableDelegate->tableCellWillRecycle(this, cell);
        _reusableCells.pushBack(cell);
        cell->reset();
        if (cell->getParent() == _container) _container->removeChild(cell, true);
    }
    _shownIndices.clear();
    _shownCells.clear();
    _shownCellsUnsorted = false;

    _updateCellPositions();
    _updateContentSize();
    if (numberOfCells() > 0) scrollViewDidScroll(this);
}

TableViewCell* TableViewSmooth::cellAtIndex(ssize_t idx)
{
    // The set rules out rows that are not shown without walking the cells.
    if (!_shownIndices.count(idx)) return nullptr;
    for (TableViewCell* cell : _shownCells)
        if (cell->getIdx() == idx) return cell;
    return nullptr;
}

TableViewCell* TableViewSmooth::dequeueCell()
{
    if (_reusableCells.empty()) return nullptr;
    TableViewCell* cell = _reusableCells.front();
    // The queue may hold the last reference, so the cell is retained across the erase; autorelease
    // then balances that retain.
    cell->retain();
    _reusableCells.erase(0);
    cell->autorelease();
    return cell;
}

// ---- Touch ------------------------------------------------------------------------------------

void TableViewSmooth::setCellUnderTouch(TableViewCell* cell)
{
    // Retaining before releasing keeps the cell alive when the same one is passed again.
    if (cell) cell->retain();
    FENMO_SAFE_RELEASE(_cellUnderTouch);
    _cellUnderTouch = cell;
}

bool TableViewSmooth::onTouchBegan(Touch* touch, Event* event)
{
    for (Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;

    const bool claimed = ScrollViewSmooth::onTouchBegan(touch, event);
    // A touch the view did not take leaves the touched cell alone.
    if (!claimed) return false;

    // Only a single touch can tap a cell. A second finger unhighlights and drops it, so no tap
    // follows.
    if (_trackedTouches.size() == 1) {
        const ssize_t index = _indexFromOffset(_container->convertTouchToNodeSpace(touch));
        setCellUnderTouch(index == INVALID_INDEX ? nullptr : cellAtIndex(index));
        if (_cellUnderTouch && _tableDelegate) _tableDelegate->tableCellHighlight(this, _cellUnderTouch);
    } else {
        releaseCellUnderTouch();
    }
    return true;
}

void TableViewSmooth::onTouchMoved(Touch* touch, Event* event)
{
    ScrollViewSmooth::onTouchMoved(touch, event);
    // Once the touch counts as a drag the cell is forgotten, and lifting the finger reports no
    // tap.
    if (isTouchMoved()) releaseCellUnderTouch();
}

void TableViewSmooth::onTouchEnded(Touch* touch, Event* event)
{
    if (!touch) return;
    if (!isVisible()) {
        // Hidden: no tap, but the touch and its cell are forgotten.
        releaseCellUnderTouch();
        ScrollViewSmooth::onTouchEnded(touch, event);
        return;
    }
    if (_cellUnderTouch) {
        Rect box = getBoundingBox();
        // The bounding box is in the parent's space, while the touch location is compared in world
        // space.
        if (_parent) box.origin = _parent->convertToWorldSpace(box.origin);
        if (box.containsPoint(touch->getLocation()) && _tableDelegate) {
            // The delegate may reload: hold the cell for both calls.
            TableViewCell* cell = _cellUnderTouch;
            cell->retain();
            _tableDelegate->tableCellUnhighlight(this, cell);
            _tableDelegate->tableCellTouched(this, cell);
            cell->release();
        }
        setCellUnderTouch(nullptr);
    }
    ScrollViewSmooth::onTouchEnded(touch, event);
}

void TableViewSmooth::onTouchCancelled(Touch* touch, Event* event)
{
    ScrollViewSmooth::onTouchCancelled(touch, event);
    releaseCellUnderTouch();
}

void TableViewSmooth::setVisible(bool visible)
{
    // _visible still holds the old state here, so this runs only on the change from visible to
    // hidden.
    if (!visible && _visible) releaseCellUnderTouch();
    ScrollViewSmooth::setVisible(visible);
}

void TableViewSmooth::releaseCellUnderTouch()
{
    if (!_cellUnderTouch) return;
    // The delegate is told first, while the table's reference still keeps the cell alive.
    if (_tableDelegate) _tableDelegate->tableCellUnhighlight(this, _cellUnderTouch);
    setCellUnderTouch(nullptr);
}

} // namespace fenmo2d::extension

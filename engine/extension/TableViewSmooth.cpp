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
    table->setDataSource(dataSource);
    table->_updateCellPositions();
    table->_updateContentSize();
    return table;
}

TableViewSmooth::~TableViewSmooth()
{
    FENMO_SAFE_RELEASE_NULL(_touchedCell);
    _cellsUsed.clear();
    _cellsFreed.clear();
}

bool TableViewSmooth::initWithViewSize(const Size& size, Node* container)
{
    if (!ScrollViewSmooth::initWithViewSize(size, container)) return false;
    _indices.clear();
    _vordering = VerticalFillOrder::BOTTOM_UP;
    setDirection(Direction::VERTICAL);
    ScrollViewSmooth::setDelegate(this);
    return true;
}

void TableViewSmooth::setVerticalFillOrder(VerticalFillOrder order)
{
    if (_vordering == order) return;
    _vordering = order;
    if (!_cellsUsed.empty()) reloadData();
}

ssize_t TableViewSmooth::numberOfCells()
{
    if (!_dataSource) return 0;
    const ssize_t count = _dataSource->numberOfCellsInTableView(this);
    if (count < 0) {
        if (!_loggedBadCount) log("TableViewSmooth: the data source reports %ld cells; using 0", long(count));
        _loggedBadCount = true;
        return 0;
    }
    return count;
}

// ---- Geometry ---------------------------------------------------------------------

void TableViewSmooth::_updateCellPositions()
{
    const ssize_t count = numberOfCells();
    _cellsPositions.resize(static_cast<size_t>(count) + 1, 0.f);
    if (count <= 0) return;
    float current = 0.f;
    for (ssize_t i = 0; i < count; ++i) {
        _cellsPositions[static_cast<size_t>(i)] = current;
        const Size size = _dataSource->tableCellSizeForIndex(this, i);
        current += _direction == Direction::HORIZONTAL ? size.width : size.height;
    }
    _cellsPositions[static_cast<size_t>(count)] = current;
}

void TableViewSmooth::_updateContentSize()
{
    Size size;
    const ssize_t count = numberOfCells();
    if (count > 0) {
        const float length = _cellsPositions[static_cast<size_t>(count)];
        size = _direction == Direction::HORIZONTAL ? Size(length, _viewSize.height)
                                                   : Size(_viewSize.width, length);
    }
    setContentSize(size);

    if (_oldDirection != static_cast<int32_t>(_direction)) {
        if (_direction == Direction::HORIZONTAL)
            setContentOffset(Vec2::ZERO);
        else
            setContentOffset(Vec2(0.f, minContainerOffset().y));
        _oldDirection = static_cast<int32_t>(_direction);
    }
}

Vec2 TableViewSmooth::_offsetFromIndex(ssize_t index)
{
    // Positions are recomputed only on reload, insert and remove; a data source
    // that grew in between must not read past them.
    if (index < 0 || static_cast<size_t>(index) >= _cellsPositions.size()) {
        log("TableViewSmooth: no position for cell %ld", long(index));
        return Vec2::ZERO;
    }
    const float start = _cellsPositions[static_cast<size_t>(index)];
    Vec2 offset = _direction == Direction::HORIZONTAL ? Vec2(start, 0.f) : Vec2(0.f, start);
    if (_vordering == VerticalFillOrder::TOP_DOWN && _dataSource) {
        const Size cellSize = _dataSource->tableCellSizeForIndex(this, index);
        offset.y = _container->getContentSize().height - offset.y - cellSize.height;
    }
    return offset;
}

ssize_t TableViewSmooth::_indexFromOffset(Vec2 offset)
{
    const ssize_t maxIdx = numberOfCells() - 1;
    if (_vordering == VerticalFillOrder::TOP_DOWN) offset.y = _container->getContentSize().height - offset.y;
    ssize_t index = searchIndexFromOffset(offset);
    if (index != INVALID_INDEX) {
        index = std::max<ssize_t>(0, index);
        if (index > maxIdx) index = INVALID_INDEX;
    }
    return index;
}

ssize_t TableViewSmooth::searchIndexFromOffset(const Vec2& offset)
{
    const ssize_t stored = static_cast<ssize_t>(_cellsPositions.size()) - 1;
    ssize_t low = 0;
    ssize_t high = std::min(numberOfCells(), stored) - 1;
    const float search = _direction == Direction::HORIZONTAL ? offset.x : offset.y;
    while (high >= low) {
        const ssize_t index = low + (high - low) / 2;
        const float cellStart = _cellsPositions[static_cast<size_t>(index)];
        const float cellEnd = _cellsPositions[static_cast<size_t>(index) + 1];
        if (search >= cellStart && search <= cellEnd) return index;
        if (search < cellStart)
            high = index - 1;
        else
            low = index + 1;
    }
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
    if (_tableViewDelegate) _tableViewDelegate->tableCellWillRecycle(this, cell);
    _cellsFreed.pushBack(cell);
    _cellsUsed.eraseObject(cell);
    _isUsedCellsDirty = true;
    _indices.erase(cell->getIdx());
    cell->reset();
    if (cell->getParent() == _container) _container->removeChild(cell, true);
    cell->release();
}

void TableViewSmooth::_addCellIfNecessary(TableViewCell* cell)
{
    if (cell->getParent() != _container) _container->addChild(cell);
    _cellsUsed.pushBack(cell);
    _indices.insert(cell->getIdx());
    _isUsedCellsDirty = true;
}

void TableViewSmooth::sortCellsUsedIfDirty()
{
    if (!_isUsedCellsDirty) return;
    std::vector<TableViewCell*>& cells = _cellsUsed.mutableData();
    std::stable_sort(cells.begin(), cells.end(), [](const TableViewCell* a, const TableViewCell* b) {
        return a->getIdx() < b->getIdx();
    });
    _isUsedCellsDirty = false;
}

void TableViewSmooth::scrollViewDidScroll(ScrollViewSmooth*)
{
    const ssize_t count = numberOfCells();
    if (count == 0) return;

    sortCellsUsedIfDirty();
    if (_tableViewDelegate) _tableViewDelegate->scrollViewDidScroll(this);

    const float scaleX = _container->getScaleX();
    const float scaleY = _container->getScaleY();
    const float pageHeight = scaleY != 0.f ? _viewSize.height / scaleY : 0.f;
    const float pageWidth = scaleX != 0.f ? _viewSize.width / scaleX : 0.f;
    const ssize_t maxIdx = std::max<ssize_t>(count - 1, 0);

    Vec2 offset = getContentOffset() * -1.f;
    if (_vordering == VerticalFillOrder::TOP_DOWN) offset.y += pageHeight;
    ssize_t startIdx = _indexFromOffset(offset);
    if (startIdx == INVALID_INDEX) startIdx = count - 1;

    if (_vordering == VerticalFillOrder::TOP_DOWN)
        offset.y -= pageHeight;
    else
        offset.y += pageHeight;
    offset.x += pageWidth;
    ssize_t endIdx = _indexFromOffset(offset);
    if (endIdx == INVALID_INDEX) endIdx = count - 1;

    while (!_cellsUsed.empty() && _cellsUsed.front()->getIdx() < startIdx)
        _moveCellOutOfSight(_cellsUsed.front());
    while (!_cellsUsed.empty()) {
        const ssize_t idx = _cellsUsed.back()->getIdx();
        if (idx <= endIdx || idx > maxIdx) break;
        _moveCellOutOfSight(_cellsUsed.back());
    }

    for (ssize_t i = startIdx; i <= endIdx; ++i) {
        if (_indices.count(i)) continue;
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

    if (TableViewCell* shown = cellAtIndex(idx)) _moveCellOutOfSight(shown);
    TableViewCell* cell = _dataSource->tableCellAtIndex(this, idx);
    if (!cell) {
        log("TableViewSmooth: the data source gave no cell for index %ld", long(idx));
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
        sortCellsUsedIfDirty();
        const ssize_t place = _cellsUsed.getIndex(shown);
        for (size_t i = static_cast<size_t>(place); i < _cellsUsed.size(); ++i)
            _indices.erase(_cellsUsed.at(i)->getIdx());
        for (size_t i = static_cast<size_t>(place); i < _cellsUsed.size(); ++i) {
            TableViewCell* cell = _cellsUsed.at(i);
            _setIndexForCell(cell->getIdx() + 1, cell);
            _indices.insert(cell->getIdx());
        }
    }

    TableViewCell* cell = _dataSource->tableCellAtIndex(this, idx);
    if (cell) {
        _setIndexForCell(idx, cell);
        _addCellIfNecessary(cell);
    } else {
        log("TableViewSmooth: the data source gave no cell for index %ld", long(idx));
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
    sortCellsUsedIfDirty();
    const size_t place = static_cast<size_t>(_cellsUsed.getIndex(cell));
    _moveCellOutOfSight(cell);
    _indices.erase(idx);
    _updateCellPositions();

    // Every cell that came after the removed one (now from `place` on) moves down by one.
    for (size_t i = place; i < _cellsUsed.size(); ++i)
        _indices.erase(_cellsUsed.at(i)->getIdx());
    for (size_t i = _cellsUsed.size(); i > place; --i) {
        TableViewCell* later = _cellsUsed.at(i - 1);
        _setIndexForCell(later->getIdx() - 1, later);
        _indices.insert(later->getIdx());
    }
}

void TableViewSmooth::reloadData()
{
    _oldDirection = -1;
    const Vector<TableViewCell*> used(_cellsUsed);
    for (TableViewCell* cell : used) {
        if (_tableViewDelegate) _tableViewDelegate->tableCellWillRecycle(this, cell);
        _cellsFreed.pushBack(cell);
        cell->reset();
        if (cell->getParent() == _container) _container->removeChild(cell, true);
    }
    _indices.clear();
    _cellsUsed.clear();
    _isUsedCellsDirty = false;

    _updateCellPositions();
    _updateContentSize();
    if (numberOfCells() > 0) scrollViewDidScroll(this);
}

TableViewCell* TableViewSmooth::cellAtIndex(ssize_t idx)
{
    if (!_indices.count(idx)) return nullptr;
    for (TableViewCell* cell : _cellsUsed)
        if (cell->getIdx() == idx) return cell;
    return nullptr;
}

TableViewCell* TableViewSmooth::dequeueCell()
{
    if (_cellsFreed.empty()) return nullptr;
    TableViewCell* cell = _cellsFreed.front();
    cell->retain();
    _cellsFreed.erase(0);
    cell->autorelease();
    return cell;
}

// ---- Touch ------------------------------------------------------------------------------------

void TableViewSmooth::setTouchedCell(TableViewCell* cell)
{
    if (cell) cell->retain();
    FENMO_SAFE_RELEASE(_touchedCell);
    _touchedCell = cell;
}

bool TableViewSmooth::onTouchBegan(Touch* touch, Event* event)
{
    for (Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;

    const bool claimed = ScrollViewSmooth::onTouchBegan(touch, event);
    // A touch the view did not take leaves the touched cell alone.
    if (!claimed) return false;

    if (_touches.size() == 1) {
        const ssize_t index = _indexFromOffset(_container->convertTouchToNodeSpace(touch));
        setTouchedCell(index == INVALID_INDEX ? nullptr : cellAtIndex(index));
        if (_touchedCell && _tableViewDelegate) _tableViewDelegate->tableCellHighlight(this, _touchedCell);
    } else if (_touchedCell) {
        if (_tableViewDelegate) _tableViewDelegate->tableCellUnhighlight(this, _touchedCell);
        setTouchedCell(nullptr);
    }
    return true;
}

void TableViewSmooth::onTouchMoved(Touch* touch, Event* event)
{
    ScrollViewSmooth::onTouchMoved(touch, event);
    if (_touchedCell && isTouchMoved()) {
        if (_tableViewDelegate) _tableViewDelegate->tableCellUnhighlight(this, _touchedCell);
        setTouchedCell(nullptr);
    }
}

void TableViewSmooth::onTouchEnded(Touch* touch, Event* event)
{
    if (!touch || !isVisible()) return;
    if (_touchedCell) {
        Rect box = getBoundingBox();
        if (_parent) box.origin = _parent->convertToWorldSpace(box.origin);
        if (box.containsPoint(touch->getLocation()) && _tableViewDelegate) {
            // The delegate may reload: hold the cell for both calls.
            TableViewCell* cell = _touchedCell;
            cell->retain();
            _tableViewDelegate->tableCellUnhighlight(this, cell);
            _tableViewDelegate->tableCellTouched(this, cell);
            cell->release();
        }
        setTouchedCell(nullptr);
    }
    ScrollViewSmooth::onTouchEnded(touch, event);
}

void TableViewSmooth::onTouchCancelled(Touch* touch, Event* event)
{
    ScrollViewSmooth::onTouchCancelled(touch, event);
    if (_touchedCell) {
        if (_tableViewDelegate) _tableViewDelegate->tableCellUnhighlight(this, _touchedCell);
        setTouchedCell(nullptr);
    }
}

} // namespace fenmo2d::extension

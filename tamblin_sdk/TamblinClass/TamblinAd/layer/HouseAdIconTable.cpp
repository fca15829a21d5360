/*
 * Collects prebuilt cells through addCell(), then show() puts them in a new table that asks this
 * object for count, size and cells. The cells outlast a table, so show() can run again with the
 * same ones; clear() drops both.
 */
#include "HouseAdIconTable.h"

#include <cmath>

#include "TamblinClass/Tool/TamblinTool.h"

using fenmo2d::extension::TableView;
using fenmo2d::extension::TableViewCell;

HouseAdIconTable::~HouseAdIconTable()
{
    clear();
}

void HouseAdIconTable::clear()
{
    if (_table) {
        // The links are cut first, because a table still retained elsewhere would otherwise go on
        // calling this object.
        _table->setDataSource(nullptr);
        _table->setDelegate(nullptr);
        _table->removeFromParent();
        _table = nullptr;
    }
    _cells.clear();
}

void HouseAdIconTable::addCell(TableViewCell* cell)
{
    _cells.pushBack(cell);
}

TableView* HouseAdIconTable::show(fenmo2d::Node* host, fenmo2d::extension::TableViewDelegate* delegate, float seconds)
{
    if (_cells.empty() || !host) return nullptr;
    if (_table) {
        _table->setDataSource(nullptr);
        _table->setDelegate(nullptr);
        _table->removeFromParent();
    }
    // Read before reloadData(), which may already ask for cell sizes; the empty check above makes
    // at(0) valid.
    _cellSize = _cells.at(0)->getContentSize();
    _table = TableView::create(this, host->getContentSize());
    if (!_table) return nullptr;
    _table->setDirection(fenmo2d::extension::ScrollView::Direction::HORIZONTAL);
    _table->setDelegate(delegate);
    host->addChild(_table);
    _table->reloadData();
    // Five cells 120.5 wide give 602.5, floored to 602: the row starts at x = -602.
    const float length = std::floor(static_cast<float>(_cells.size()) * _cellSize.width);
    _table->setContentOffset(fenmo2d::Vec2(-length, 0.f));
    _table->setContentOffsetInDuration(fenmo2d::Vec2(0.f, 0.f), seconds);
    return _table;
}

fenmo2d::Size HouseAdIconTable::tableCellSizeForIndex(TableView*, ssize_t)
{
    return _cellSize;
}

TableViewCell* HouseAdIconTable::tableCellAtIndex(TableView* table, ssize_t idx)
{
    table->dequeueCell();
    TamblinTool::AdLog("idx:%zd", idx);
    if (idx < 0 || idx >= static_cast<ssize_t>(_cells.size())) return nullptr;
    return _cells.at(static_cast<size_t>(idx));
}

ssize_t HouseAdIconTable::numberOfCellsInTableView(TableView*)
{
    return static_cast<ssize_t>(_cells.size());
}

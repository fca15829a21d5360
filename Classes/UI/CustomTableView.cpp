/*
 * Extends the smooth table view with reuse by template and with taps on the level numbers.
 * onTouchBegan notes the start point, and onTouchEnded compares it with the end to tell a slide
 * from a tap. Both outcomes still pass the end of the touch to the base class; a tap first looks
 * through the map's labels and starts the level it hit.
 */
#include "CustomTableView.h"

#include <cmath>
#include <new>

#include "2d/Label.h"
#include "IG_LevelNormal.h"
#include "LyMap.h"
#include "base/Log.h"
#include "base/Touch.h"
#include "game.h"

using fenmo2d::Vec2;
using fenmo2d::extension::TableViewCell;

CustomTableView* CustomTableView::create()
{
    return create(nullptr, fenmo2d::Size::ZERO, nullptr);
}

CustomTableView* CustomTableView::create(fenmo2d::extension::TableViewDataSourceSmooth* dataSource,
                                         const fenmo2d::Size& size)
{
    return create(dataSource, size, nullptr);
}

CustomTableView* CustomTableView::create(fenmo2d::extension::TableViewDataSourceSmooth* dataSource,
                                         const fenmo2d::Size& size, fenmo2d::Node* container)
{
    auto* table = new (std::nothrow) CustomTableView();
    if (!table || !table->initWithViewSize(size, container)) {
        delete table;
        return nullptr;
    }
    table->autorelease();
    // The source goes in before the two updates, since the cell positions are worked out from it
    // and the content size from those positions.
    table->setDataSource(dataSource);
    table->_updateCellPositions();
    table->_updateContentSize();
    return table;
}

CustomTableView::~CustomTableView() = default;

TableViewCell* CustomTableView::dequeueCell(int tag)
{
    for (size_t i = 0; i < _reusableCells.size(); ++i) {
        TableViewCell* cell = _reusableCells.at(i);
        if (cell->getTag() != tag) continue;
        // The free list may hold the last reference, so the cell is retained before it is erased;
        // autorelease then hands that reference on to the caller.
        cell->retain();
        _reusableCells.erase(i);
        cell->autorelease();
        return cell;
    }
    return nullptr;
}

bool CustomTableView::onTouchBegan(fenmo2d::Touch* touch, fenmo2d::Event* event)
{
    if (touch) _touchStart = touch->getLocation();
    return TableViewSmooth::onTouchBegan(touch, event);
}

void CustomTableView::onTouchMoved(fenmo2d::Touch* touch, fenmo2d::Event* event)
{
    TableViewSmooth::onTouchMoved(touch, event);
}

void CustomTableView::onTouchEnded(fenmo2d::Touch* touch, fenmo2d::Event* event)
{
    if (!touch) return;
    const Vec2 end = touch->getLocation();
    const Vec2 start = _touchStart;
    // A distance of exactly 50 still counts as a tap. One axis beyond it is enough for a slide.
    if (std::fabs(end.x - start.x) > kTapSlop || std::fabs(end.y - start.y) > kTapSlop) {
        TableViewSmooth::onTouchEnded(touch, event);
        fenmo2d::log("----------滑动了！！！！！");
        return;
    }
    // Hold the view: the level's rules may open a screen that replaces the map.
    retain();
    if (LyMap* map = game::_lyMap) {
        const auto& labels = map->getLevelLabels();
        for (size_t i = 0; i < labels.size(); ++i) {
            fenmo2d::Label* label = labels[i];
            const fenmo2d::Rect box(Vec2::ZERO, label->getContentSize());
            // Both points are converted into the label's own space, so its position, scale and the
            // scrolling of the strip are accounted for.
            if (!box.containsPoint(label->convertToNodeSpace(start)) ||
                !box.containsPoint(label->convertToNodeSpace(end)))
                continue;
            // Labels are stored by level from 1 upwards: index 0 is level 1.
            if (IG_LevelNormal* button = map->getLevelButton(static_cast<int>(i) + 1)) button->onPlay();
            break;
        }
    }
    TableViewSmooth::onTouchEnded(touch, event);
    release();
}

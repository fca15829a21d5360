/*
 * Creates autoreleased table cells and formats a cell's tag and row index as text.
 */
#include "extension/TableViewCell.h"

#include <cstdio>
#include <new>

namespace fenmo2d::extension {

TableViewCell* TableViewCell::create()
{
    auto* cell = new (std::nothrow) TableViewCell();
    if (cell && cell->init()) {
        cell->autorelease();
        return cell;
    }
    // Covers both failures: deleting a null pointer does nothing.
    delete cell;
    return nullptr;
}

std::string TableViewCell::getDescription() const
{
    char buf[80];
    std::snprintf(buf, sizeof(buf), "<TableViewCell | Tag = %d | Idx = %zd>", _tag, _idx);
    return buf;
}

} // namespace fenmo2d::extension

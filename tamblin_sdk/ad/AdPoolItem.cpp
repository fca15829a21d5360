/*
 * Builds an autoreleased unit whose values have no setters, so they stay as given; a caller that
 * keeps it must retain it.
 */
#include "AdPoolItem.h"

#include <new>

namespace ad {

AdPoolItem* AdPoolItem::create(const std::string& adKey, const std::string& poolName, int priority)
{
    AdPoolItem* item = new (std::nothrow) AdPoolItem();
    if (!item) return nullptr;
    item->_adKey = adKey;
    item->_poolName = poolName;
    item->_priority = priority;
    item->autorelease();
    return item;
}

} // namespace ad

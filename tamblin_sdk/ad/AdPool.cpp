#include "AdPool.h"

#include <new>

namespace ad {

AdPool* AdPool::create(const std::string& name)
{
    AdPool* pool = new (std::nothrow) AdPool();
    if (!pool) return nullptr;
    pool->_name = name;
    pool->autorelease();
    return pool;
}

} // namespace ad

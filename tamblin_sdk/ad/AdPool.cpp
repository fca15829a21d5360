/*
 * Creates autoreleased pools and swaps their preloader, retaining the new one before releasing the
 * old so that setting the same preloader twice keeps it alive.
 */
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

AdPool::~AdPool()
{
    FENMO_SAFE_RELEASE(_preloader);
}

void AdPool::setPreloader(AdPoolPreloader* preloader)
{
    FENMO_SAFE_RETAIN(preloader);
    FENMO_SAFE_RELEASE(_preloader);
    _preloader = preloader;
}

} // namespace ad

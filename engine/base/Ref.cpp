#include "base/Ref.h"

#include <algorithm>

#include "base/Log.h"

namespace fenmo2d {

Ref::~Ref() = default;

void Ref::retain()
{
    ++_referenceCount;
}

void Ref::release()
{
    if (_referenceCount == 0) {
        log("Ref::release: object %p released with a count of 0", static_cast<void*>(this));
        return;
    }
    if (--_referenceCount == 0) delete this;
}

Ref* Ref::autorelease()
{
    AutoreleasePool::getInstance()->addObject(this);
    return this;
}

AutoreleasePool* AutoreleasePool::getInstance()
{
    static AutoreleasePool pool;
    return &pool;
}

void AutoreleasePool::addObject(Ref* object)
{
    _objects.push_back(object);
}

void AutoreleasePool::clear()
{
    // Releasing may free objects whose destructors autorelease others; those
    // wait for the next drain.
    std::vector<Ref*> objects;
    objects.swap(_objects);
    _clearing = true;
    for (Ref* obj : objects)
        obj->release();
    _clearing = false;
    // The next frame fills the same room again instead of growing a new list.
    if (_objects.empty()) {
        objects.clear();
        _objects.swap(objects);
    }
}

bool AutoreleasePool::contains(const Ref* object) const
{
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

} // namespace fenmo2d

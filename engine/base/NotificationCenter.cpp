/*
 * Keeps one ordered list of observers and calls those that match a posted name and object. Because
 * callbacks may add, remove or post again, removal first marks an entry, and the list is compacted
 * only while no post is running. The _posting depth tells these two situations apart.
 */
#include "base/NotificationCenter.h"

#include <algorithm>
#include <new>

namespace fenmo2d {

namespace {

NotificationCenter*& instance()
{
    static NotificationCenter* center = nullptr;
    return center;
}

} // namespace

NotificationCenter* NotificationCenter::getInstance()
{
    // Created on first use, and null if the allocation fails.
    if (!instance()) instance() = new (std::nothrow) NotificationCenter();
    return instance();
}

void NotificationCenter::destroyInstance()
{
    // Deleting null is harmless, so this may be called before first use. The next getInstance()
    // starts with an empty list.
    delete instance();
    instance() = nullptr;
}

void NotificationCenter::addObserver(Ref* target, Callback callback, const std::string& name, Ref* sender)
{
    if (!callback) return;
    // The sender is not compared: a second registration for the same target and name is ignored
    // even with another sender. Marked entries do not count, so removing and adding again inside a
    // callback works.
    for (const Observer& o : _observers)
        if (!o.removed && o.target == target && o.name == name) return;
    _observers.push_back(Observer{target, std::move(callback), name, sender});
}

void NotificationCenter::removeObserver(Ref* target, const std::string& name)
{
    for (Observer& o : _observers)
        if (o.target == target && o.name == name) o.removed = true;
    // Erasing during a post would shift the entries under the index loop of postNotification(), so
    // the marked ones wait until the outermost post ends.
    if (!_posting) std::erase_if(_observers, [](const Observer& o) { return o.removed; });
}

int NotificationCenter::removeAllObservers(Ref* target)
{
    int removed = 0;
    for (Observer& o : _observers) {
        // Entries already marked during a running post are skipped, so they are not counted twice.
        if (o.target != target || o.removed) continue;
        o.removed = true;
        ++removed;
    }
    if (!_posting) std::erase_if(_observers, [](const Observer& o) { return o.removed; });
    return removed;
}

void NotificationCenter::postNotification(const std::string& name, Ref* object)
{
    // Observers added during the post sit past `count`; removed ones are marked.
    const size_t count = _observers.size();
    ++_posting;
    for (size_t i = 0; i < count; ++i) {
        // The mark is read just before each call, so an observer removed by an earlier callback is
        // skipped in this same post.
        if (_observers[i].removed || _observers[i].name != name) continue;
        if (_observers[i].sender && _observers[i].sender != object) continue;
        // Copied because the callback may add observers, and growing the vector would move the
        // stored function while it runs.
        const Callback callback = _observers[i].callback;
        callback(object);
    }
    // Nested posts raise the depth to 2 or more. Only the return to 0 compacts, when no loop still
    // holds an index.
    if (--_posting == 0) std::erase_if(_observers, [](const Observer& o) { return o.removed; });
}

int NotificationCenter::observerCount(const std::string& name) const
{
    // Skips marked entries that still sit in the list during a post.
    return static_cast<int>(std::count_if(_observers.begin(), _observers.end(),
                                          [&](const Observer& o) { return !o.removed && o.name == name; }));
}

} // namespace fenmo2d

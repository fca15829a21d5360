#include "2d/ActionManager.h"

#include <algorithm>
#include <unordered_map>

#include "2d/Action.h"
#include "2d/Node.h"
#include "base/Log.h"

namespace fenmo2d {

namespace {

struct Entry
{
    Action* action = nullptr; // retained; null once removed while a walk may be at it
    // Serial of the update during which it was added (0 outside updates);
    // such an action takes its first step in the next update.
    uint64_t addSerial = 0;
};

// The actions of one target. The first two live inside the element: most
// nodes run one or two actions, and the frame then reads one block per node.
class EntryList
{
  public:
    EntryList() = default;
    EntryList(const EntryList&) = delete;
    EntryList& operator=(const EntryList&) = delete;
    ~EntryList()
    {
        if (_data != _local) delete[] _data;
    }

    size_t size() const { return _size; }
    bool empty() const { return _size == 0; }
    Entry& operator[](size_t i) { return _data[i]; }
    const Entry& operator[](size_t i) const { return _data[i]; }
    const Entry* begin() const { return _data; }
    const Entry* end() const { return _data + _size; }

    void push_back(const Entry& entry)
    {
        if (_size == _capacity) grow();
        _data[_size++] = entry;
    }
    void erase(size_t i)
    {
        std::copy(_data + i + 1, _data + _size, _data + i);
        --_size;
    }
    void removeNulls()
    {
        Entry* kept = std::remove_if(_data, _data + _size, [](const Entry& e) { return !e.action; });
        _size = static_cast<size_t>(kept - _data);
    }
    void clear() { _size = 0; }

  private:
    void grow()
    {
        auto* bigger = new Entry[_capacity * 2];
        std::copy(_data, _data + _size, bigger);
        if (_data != _local) delete[] _data;
        _data = bigger;
        _capacity *= 2;
    }

    Entry* _data = _local;
    size_t _size = 0;
    size_t _capacity = 2;
    Entry _local[2];
};

struct Element
{
    Node* target = nullptr; // retained until the element is dropped
    bool paused = false;
    bool removed = false;
    size_t holes = 0; // null entries
    EntryList actions;

    ssize_t indexOf(const Action* a) const
    {
        for (size_t i = 0; i < actions.size(); ++i)
            if (actions[i].action == a) return static_cast<ssize_t>(i);
        return -1;
    }
    size_t count() const { return actions.size() - holes; }
    void compact()
    {
        actions.removeNulls();
        holes = 0;
    }
};

// Asks for the cache line at `p`. The empty statement that uses `p` keeps
// GCC from discarding the prefetch as dead code, which GCC 12 does in loops
// like the one below.
inline void prefetchLine(const void* p)
{
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(p);
    __asm__ __volatile__("" : : "r"(p));
#else
    (void)p;
#endif
}

// A frame over many targets waits mostly on memory: each step chases pointers
// from the element to its actions and their node. Asking early for the
// element a few slots ahead, and for the first action of a nearer one,
// overlaps those waits with the work on the current one. An empty list's
// first entry is a null action: prefetching it is harmless.
inline void prefetchAhead(const std::vector<Element*>& order, size_t k, size_t count)
{
    if (k + 12 < count) prefetchLine(order[k + 12]);
    if (k + 4 < count) prefetchLine(order[k + 4]->actions[0].action);
}

} // namespace

// Removal is constant-time in the number of targets: a dropped element only
// leaves the index and is marked, and its slot in `order` is reclaimed in one
// sweep later. While a walk over the lists may be running, slots and entries
// are only nulled, never erased, and the manager's references are handed to
// `pending` and released when the outermost call returns: the walk needs no
// copies or retains of its own, and a release that frees an object (whose
// destructor may call back in) never runs in the middle of the bookkeeping.
struct ActionManager::Impl
{
    std::unordered_map<const Node*, Element*> index;
    std::vector<Element*> order; // owned; targets in order of first action
    size_t removedElements = 0;  // marked elements still in `order`
    std::vector<Element*> spare; // swept elements kept for reuse, up to kSpareElements
    std::vector<Ref*> pending;   // releases waiting for the outermost call to return
    std::vector<Ref*> releasing;
    uint64_t serial = 0;
    int updating = 0; // nested update() calls
    int walking = 0;  // loops that index into `order` or an element's entries
    int busy = 0;     // calls in progress
    ActionManager* owner = nullptr;

    static constexpr size_t kSpareElements = 1024;

    ~Impl()
    {
        for (Element* e : order)
            delete e;
        for (Element* e : spare)
            delete e;
    }

    Element* find(const Node* target) const
    {
        auto it = index.find(target);
        return it == index.end() ? nullptr : it->second;
    }

    Element* newElement()
    {
        if (spare.empty()) return new Element();
        Element* e = spare.back();
        spare.pop_back();
        return e;
    }

    void dropElement(Element* e)
    {
        index.erase(e->target);
        e->removed = true;
        ++removedElements;
        for (const Entry& en : e->actions) {
            if (!en.action) continue;
            en.action->abandon();
            pending.push_back(en.action);
        }
        e->actions.clear();
        e->holes = 0;
        pending.push_back(e->target);
    }

    // Removes entry i; `finished` actions have already been stopped.
    void removeAt(Element* e, size_t i, bool finished)
    {
        Action* a = e->actions[i].action;
        if (walking) {
            e->actions[i].action = nullptr;
            ++e->holes;
        } else {
            e->actions.erase(i);
        }
        if (!finished) a->abandon();
        pending.push_back(a);
        if (e->count() == 0) dropElement(e);
    }

    // Frees the slots of dropped elements once nothing walks `order`.
    void sweep()
    {
        if (walking || removedElements == 0) return;
        std::erase_if(order, [this](Element* e) {
            if (!e->removed) return false;
            e->removed = false;
            e->paused = false;
            if (spare.size() < kSpareElements)
                spare.push_back(e);
            else
                delete e;
            return true;
        });
        removedElements = 0;
    }

    // The end of the outermost call: the deferred releases, then the sweep.
    void settle()
    {
        if (!pending.empty()) {
            // A release may free the last node that holds this manager.
            bool hold = owner->getReferenceCount() > 0;
            if (hold) owner->retain();
            ++busy;
            while (!pending.empty()) {
                releasing.swap(pending);
                for (Ref* r : releasing)
                    r->release(); // may call back in; those releases join `pending`
                releasing.clear();
            }
            --busy;
            sweepIfSparse();
            if (hold) owner->release(); // may free the manager: nothing follows
            return;
        }
        sweepIfSparse();
    }

    // Outside updates the sweep waits until half of `order` is dropped slots,
    // so that each removal costs constant time on average.
    void sweepIfSparse()
    {
        if (removedElements * 2 > order.size()) sweep();
    }

    // Marks a call in progress; the outermost one settles on return.
    struct Call
    {
        explicit Call(Impl& impl) : d(impl) { ++d.busy; }
        ~Call()
        {
            if (--d.busy == 0) d.settle();
        }
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;
        Impl& d;
    };

    // Marks a loop that indexes into the lists.
    struct Walk
    {
        explicit Walk(Impl& impl) : d(impl) { ++d.walking; }
        ~Walk() { --d.walking; }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;
        Impl& d;
    };
};

ActionManager::ActionManager() : _impl(std::make_unique<Impl>())
{
    _impl->owner = this;
}

ActionManager::~ActionManager()
{
    removeAllActions();
}

void ActionManager::addAction(Action* action, Node* target, bool paused)
{
    if (!action || !target) {
        log("ActionManager::addAction: action and target are required");
        return;
    }
    Impl& d = *_impl;
    Impl::Call call(d);
    Element* e = d.find(target);
    if (!e) {
        e = d.newElement();
        e->target = target;
        e->paused = paused;
        target->retain();
        d.index.emplace(target, e);
        d.order.push_back(e);
    } else if (e->indexOf(action) >= 0) {
        log("ActionManager::addAction: the action is already running on this target");
        return;
    }
    action->retain();
    e->actions.push_back({action, d.updating ? d.serial : 0});
    action->startWithTarget(target);
}

void ActionManager::removeAllActions()
{
    Impl& d = *_impl;
    Impl::Call call(d);
    Impl::Walk walk(d);
    // Releases wait until the loop ends, so nothing can add elements behind it.
    for (size_t k = 0; k < d.order.size(); ++k)
        if (!d.order[k]->removed) d.dropElement(d.order[k]);
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
    Impl& d = *_impl;
    Impl::Call call(d);
    if (Element* e = d.find(target)) d.dropElement(e);
}

void ActionManager::removeAction(Action* action)
{
    if (!action) return;
    Impl& d = *_impl;
    Impl::Call call(d);
    Element* e = d.find(action->getOriginalTarget());
    ssize_t i = e ? e->indexOf(action) : -1;
    if (i < 0) {
        for (Element* candidate : d.order) {
            if (candidate->removed) continue;
            i = candidate->indexOf(action);
            if (i >= 0) {
                e = candidate;
                break;
            }
        }
    }
    if (i >= 0) d.removeAt(e, static_cast<size_t>(i), false);
}

void ActionManager::removeActionByTag(int tag, Node* target)
{
    if (tag == Action::INVALID_TAG) {
        logWarning("ActionManager::removeActionByTag: invalid tag");
        return;
    }
    Impl& d = *_impl;
    Impl::Call call(d);
    Element* e = d.find(target);
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i) {
        Action* a = e->actions[i].action;
        if (a && a->getTag() == tag) {
            d.removeAt(e, i, false);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target)
{
    if (tag == Action::INVALID_TAG) {
        logWarning("ActionManager::removeAllActionsByTag: invalid tag");
        return;
    }
    Impl& d = *_impl;
    Impl::Call call(d);
    Element* e = d.find(target);
    if (!e) return;
    {
        Impl::Walk walk(d);
        for (size_t i = 0; i < e->actions.size() && !e->removed; ++i) {
            Action* a = e->actions[i].action;
            if (a && a->getTag() == tag) d.removeAt(e, i, false);
        }
    }
    if (!e->removed && e->holes && !d.walking) e->compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const
{
    if (tag == Action::INVALID_TAG) return nullptr;
    const Element* e = _impl->find(target);
    if (!e) return nullptr;
    for (auto& entry : e->actions)
        if (entry.action && entry.action->getTag() == tag) return entry.action;
    return nullptr;
}

void ActionManager::getActionsByTag(int tag, const Node* target, std::vector<Action*>& out) const
{
    const Element* e = _impl->find(target);
    if (!e) return;
    for (auto& entry : e->actions)
        if (entry.action && entry.action->getTag() == tag) out.push_back(entry.action);
}

ssize_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const
{
    const Element* e = _impl->find(target);
    return e ? static_cast<ssize_t>(e->count()) : 0;
}

void ActionManager::pauseTarget(Node* target)
{
    if (Element* e = _impl->find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target)
{
    if (Element* e = _impl->find(target)) e->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const
{
    const Element* e = _impl->find(target);
    return e && e->paused;
}

void ActionManager::update(float dt)
{
    Impl& d = *_impl;
    Impl::Call call(d);
    const uint64_t serial = ++d.serial;
    ++d.updating;
    {
        Impl::Walk walk(d);
        // Elements linked during this update hold only actions that wait for
        // the next one. The manager's references keep every element, target
        // and action alive until the walk ends, whatever the callbacks remove.
        const size_t count = d.order.size();
        for (size_t k = 0; k < count; ++k) {
            Element* e = d.order[k];
            prefetchAhead(d.order, k, count);
            if (e->removed || e->paused) continue;
            const size_t n = e->actions.size();
            for (size_t i = 0; i < n; ++i) {
                if (e->removed || e->paused) break;
                Action* a = e->actions[i].action;
                if (!a || e->actions[i].addSerial == serial) continue;
                a->step(dt);
                if (e->removed || e->actions[i].action != a || !a->isDone()) continue;
                a->stop();
                if (!e->removed && e->actions[i].action == a) d.removeAt(e, i, true);
            }
            if (!e->removed && e->holes && d.walking == 1) e->compact();
        }
    }
    --d.updating;
    d.sweep();
}

} // namespace fenmo2d

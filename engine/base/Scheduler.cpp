#include "base/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <unordered_map>

#include "base/Log.h"

namespace fenmo2d {

namespace {

// A repeating timer catches up at most this many calls in one frame; the
// rest of a huge stall (a debugger break) is dropped.
constexpr unsigned int kMaxFiringsPerFrame = 1000;

struct Timer
{
    SchedulerFunc callback;
    std::string key;
    double interval = 0.0;
    double delay = 0.0;
    unsigned int repeat = 0;
    bool forever = false;
    bool useDelay = false;
    double elapsed = 0.0;
    unsigned int timesExecuted = 0;
    bool cancelled = false;
    // Serial of the update during which the timer was armed (0 outside updates);
    // such a timer starts counting with the next update.
    uint64_t armSerial = 0;
};

struct UpdateEntry
{
    SchedulerFunc callback;
    void* target = nullptr;
    int priority = 0;
    bool cancelled = false;
    uint64_t armSerial = 0;
};

struct Element
{
    void* target = nullptr;
    bool paused = false;
    bool removed = false;
    std::vector<std::shared_ptr<Timer>> timers; // arrival order
    std::shared_ptr<UpdateEntry> update;
};

} // namespace

// update() walks the live vectors by index, without copying them. While it
// runs (depth > 0) nothing is erased from them: a removed entry is marked and
// stays in place (so no index shifts and no object a callback runs in is
// freed), new per-frame callbacks wait in `pendingUpdates`, and a re-armed
// key's old timer waits in `retired`. The outermost update compacts.
struct Scheduler::Impl
{
    // Room for a busy scene's targets from the start (a frame that spawns effects would
    // otherwise pay for re-filing them all); the index is looked up, never walked.
    static constexpr size_t kInitialTargets = 4096;
    Impl() { index.reserve(kInitialTargets); }

    std::unordered_map<void*, std::shared_ptr<Element>> index;
    std::vector<std::shared_ptr<Element>> order;       // targets in order of first use
    std::vector<std::shared_ptr<UpdateEntry>> updates; // sorted by priority, stable
    uint64_t serial = 0;
    int depth = 0; // nested update() calls running

    std::vector<std::shared_ptr<UpdateEntry>> pendingUpdates; // armed during an update
    std::vector<std::shared_ptr<Timer>> retired;              // replaced during an update
    bool orderDirty = false;
    bool timersDirty = false;
    bool updatesDirty = false;

    std::mutex functionsMutex;
    std::condition_variable functionsQueued;
    std::vector<std::function<void()>> functions;

    Element* find(void* target) const
    {
        auto it = index.find(target);
        return it == index.end() ? nullptr : it->second.get();
    }

    Element* findOrCreate(void* target, bool paused)
    {
        if (Element* e = find(target)) return e;
        auto e = std::make_shared<Element>();
        e->target = target;
        e->paused = paused;
        index.emplace(target, e);
        order.push_back(e);
        return e.get();
    }

    bool updating() const { return depth > 0; }
    uint64_t currentArmSerial() const { return updating() ? serial : 0; }

    static bool hasLiveTimers(const Element* e)
    {
        return std::any_of(e->timers.begin(), e->timers.end(),
                           [](const std::shared_ptr<Timer>& t) { return !t->cancelled; });
    }

    // Drops the element once it has neither timers nor an update callback.
    void releaseIfEmpty(Element* e)
    {
        if (!e || e->update || hasLiveTimers(e)) return;
        e->removed = true;
        void* target = e->target;
        if (updating()) {
            orderDirty = true; // `order` keeps e alive until the update ends
        } else {
            order.erase(std::remove_if(order.begin(), order.end(),
                                       [e](const std::shared_ptr<Element>& p) { return p.get() == e; }),
                        order.end());
        }
        index.erase(target); // may free e
    }

    // Cancels every timer of `e`.
    void cancelTimers(Element* e)
    {
        for (auto& t : e->timers)
            t->cancelled = true;
        if (updating())
            timersDirty = !e->timers.empty() || timersDirty;
        else
            e->timers.clear();
    }

    void removeTimer(Element* e, Timer* t)
    {
        t->cancelled = true;
        if (updating()) {
            timersDirty = true;
        } else {
            auto& v = e->timers;
            v.erase(std::remove_if(v.begin(), v.end(),
                                   [t](const std::shared_ptr<Timer>& p) { return p.get() == t; }),
                    v.end());
        }
        releaseIfEmpty(e);
    }

    void removeUpdate(Element* e)
    {
        if (!e->update) return;
        UpdateEntry* u = e->update.get();
        u->cancelled = true;
        if (updating()) {
            updatesDirty = true;
        } else {
            updates.erase(std::remove_if(updates.begin(), updates.end(),
                                         [u](const std::shared_ptr<UpdateEntry>& p) { return p.get() == u; }),
                          updates.end());
        }
        e->update.reset();
    }

    void insertUpdate(const std::shared_ptr<UpdateEntry>& u)
    {
        auto pos = std::upper_bound(updates.begin(), updates.end(), u->priority,
                                    [](int p, const std::shared_ptr<UpdateEntry>& x) { return p < x->priority; });
        updates.insert(pos, u);
    }

    // After the outermost update: drops what was removed during it and files
    // what was armed.
    void compact()
    {
        if (updatesDirty) {
            updates.erase(std::remove_if(updates.begin(), updates.end(),
                                         [](const std::shared_ptr<UpdateEntry>& u) { return u->cancelled; }),
                          updates.end());
            updatesDirty = false;
        }
        if (!pendingUpdates.empty()) {
            std::vector<std::shared_ptr<UpdateEntry>> armed;
            armed.swap(pendingUpdates);
            for (auto& u : armed)
                if (!u->cancelled) insertUpdate(u);
        }
        if (timersDirty) {
            timersDirty = false;
            for (auto& e : order) {
                auto& v = e->timers;
                v.erase(std::remove_if(v.begin(), v.end(),
                                       [](const std::shared_ptr<Timer>& t) { return t->cancelled; }),
                        v.end());
            }
        }
        if (orderDirty) {
            orderDirty = false;
            order.erase(std::remove_if(order.begin(), order.end(),
                                       [](const std::shared_ptr<Element>& e) { return e->removed; }),
                        order.end());
        }
        retired.clear();
    }

    bool isPaused(void* target) const
    {
        const Element* e = find(target);
        return e && e->paused;
    }

    // Advances one timer of `e` (both stay alive until the update ends).
    void advance(Element* e, Timer* t, double dt)
    {
        t->elapsed += dt;

        // Fires once; false when the timer is finished or was cancelled by its callback.
        auto fire = [&](double arg) -> bool {
            bool last = !t->forever && t->timesExecuted >= t->repeat;
            ++t->timesExecuted;
            // A finished timer is no longer pending while its callback runs.
            if (last) removeTimer(e, t);
            t->callback(static_cast<float>(arg));
            return !last && !t->cancelled && !e->removed && !e->paused;
        };

        bool firedDelay = false;
        if (t->useDelay) {
            if (t->elapsed + TIME_EPSILON < t->delay) return;
            t->elapsed = std::max(0.0, t->elapsed - t->delay);
            t->useDelay = false;
            firedDelay = true;
            if (!fire(t->delay)) return;
        }

        if (t->interval <= 0.0) {
            // Every frame: one call per update.
            if (firedDelay) return;
            t->elapsed = 0.0;
            fire(dt);
            return;
        }

        unsigned int firings = 0;
        while (t->elapsed + TIME_EPSILON >= t->interval) {
            if (++firings > kMaxFiringsPerFrame) {
                t->elapsed = std::fmod(t->elapsed, t->interval);
                return;
            }
            t->elapsed = std::max(0.0, t->elapsed - t->interval);
            if (!fire(t->interval)) return;
        }
    }
};

Scheduler::Scheduler() : _impl(std::make_unique<Impl>()) {}

Scheduler::~Scheduler() = default;

void Scheduler::update(float dt)
{
    Impl& d = *_impl;

    std::vector<std::function<void()>> functions;
    {
        std::lock_guard<std::mutex> lock(d.functionsMutex);
        functions.swap(d.functions);
    }
    for (auto& fn : functions)
        fn();

    double step = static_cast<double>(dt) * _timeScale;
    if (step < 0.0) step = 0.0;

    ++d.serial;
    ++d.depth;

    // Per-frame callbacks, lowest priority first. Entries armed during this
    // update wait in pendingUpdates, so the vector keeps its length and order.
    for (size_t i = 0; i < d.updates.size(); ++i) {
        UpdateEntry* u = d.updates[i].get();
        if (u->cancelled || u->armSerial == d.serial || d.isPaused(u->target)) continue;
        u->callback(static_cast<float>(step));
    }

    // Keyed timers, target by target. Targets and timers added meanwhile are
    // appended (and skipped: they start with the next update).
    for (size_t i = 0; i < d.order.size(); ++i) {
        Element* e = d.order[i].get();
        if (e->removed || e->paused) continue;
        for (size_t j = 0; j < e->timers.size(); ++j) {
            if (e->removed || e->paused) break;
            Timer* t = e->timers[j].get();
            if (t->cancelled || t->armSerial == d.serial) continue;
            d.advance(e, t, step);
        }
    }

    if (--d.depth == 0) d.compact();
}

void Scheduler::schedule(const SchedulerFunc& callback, void* target, float interval, unsigned int repeat,
                         float delay, bool paused, const std::string& key)
{
    if (!callback || !target || key.empty()) {
        log("Scheduler::schedule: a callback, a target and a key are required (key '%s')", key.c_str());
        return;
    }
    Impl& d = *_impl;
    Element* e = d.findOrCreate(target, paused);

    auto t = std::make_shared<Timer>();
    t->callback = callback;
    t->key = key;
    t->interval = std::isfinite(interval) ? std::max(0.f, interval) : 0.f;
    t->delay = std::isfinite(delay) ? std::max(0.f, delay) : 0.f;
    t->useDelay = t->delay > 0.0;
    t->repeat = repeat;
    t->forever = repeat == REPEAT_FOREVER;
    t->armSerial = d.currentArmSerial();

    // Re-arming a pending key restarts it: the old timer is cancelled (its
    // callback object stays alive if it is the one running now).
    for (auto& slot : e->timers) {
        if (slot->key == key && !slot->cancelled) {
            slot->cancelled = true;
            if (d.updating()) d.retired.push_back(slot);
            slot = t;
            return;
        }
    }
    e->timers.push_back(t);
}

void Scheduler::schedule(const SchedulerFunc& callback, void* target, float interval, bool paused,
                         const std::string& key)
{
    schedule(callback, target, interval, REPEAT_FOREVER, 0.f, paused, key);
}

void Scheduler::unschedule(const std::string& key, void* target)
{
    Impl& d = *_impl;
    Element* e = d.find(target);
    if (!e) return;
    for (auto& t : e->timers) {
        if (t->key == key && !t->cancelled) {
            d.removeTimer(e, t.get());
            return;
        }
    }
}

void Scheduler::unscheduleAllForTarget(void* target)
{
    Impl& d = *_impl;
    auto it = d.index.find(target);
    if (it == d.index.end()) return;
    std::shared_ptr<Element> keep = it->second;
    d.cancelTimers(keep.get());
    d.removeUpdate(keep.get());
    d.releaseIfEmpty(keep.get());
}

void Scheduler::unscheduleAll()
{
    // System-priority callbacks (the action manager) stay.
    Impl& d = *_impl;
    auto elements = d.order;
    for (auto& e : elements) {
        if (e->removed) continue;
        d.cancelTimers(e.get());
        if (e->update && e->update->priority != PRIORITY_SYSTEM) d.removeUpdate(e.get());
        d.releaseIfEmpty(e.get());
    }
}

bool Scheduler::isScheduled(const std::string& key, void* target) const
{
    const Element* e = _impl->find(target);
    if (!e) return false;
    for (auto& t : e->timers)
        if (t->key == key && !t->cancelled) return true;
    return false;
}

void Scheduler::scheduleUpdate(const SchedulerFunc& callback, void* target, int priority, bool paused)
{
    if (!callback || !target) {
        log("Scheduler::scheduleUpdate: a callback and a target are required");
        return;
    }
    Impl& d = *_impl;
    Element* e = d.findOrCreate(target, paused);
    d.removeUpdate(e);

    auto u = std::make_shared<UpdateEntry>();
    u->callback = callback;
    u->target = target;
    u->priority = priority;
    u->armSerial = d.currentArmSerial();
    e->update = u;
    if (d.updating())
        d.pendingUpdates.push_back(u);
    else
        d.insertUpdate(u);
}

void Scheduler::unscheduleUpdate(void* target)
{
    Impl& d = *_impl;
    auto it = d.index.find(target);
    if (it == d.index.end()) return;
    std::shared_ptr<Element> keep = it->second;
    d.removeUpdate(keep.get());
    d.releaseIfEmpty(keep.get());
}

void Scheduler::pauseTarget(void* target)
{
    if (Element* e = _impl->find(target)) e->paused = true;
}

void Scheduler::resumeTarget(void* target)
{
    if (Element* e = _impl->find(target)) e->paused = false;
}

bool Scheduler::isTargetPaused(void* target) const
{
    return _impl->isPaused(target);
}

void Scheduler::performFunctionInMainThread(std::function<void()> fn)
{
    if (!fn) return;
    {
        std::lock_guard<std::mutex> lock(_impl->functionsMutex);
        _impl->functions.push_back(std::move(fn));
    }
    _impl->functionsQueued.notify_all();
}

bool Scheduler::waitForMainThreadFunctions(std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(_impl->functionsMutex);
    return _impl->functionsQueued.wait_for(lock, timeout, [this] { return !_impl->functions.empty(); });
}

} // namespace fenmo2d

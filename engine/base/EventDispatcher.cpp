/*
 * Registers listeners and delivers events to them in priority order. Listeners are held per
 * listener ID, and those tied to a node are also indexed by that node for removal and pausing. A
 * dispatch first copies the matching listeners into a retaining snapshot, then checks each entry
 * again just before calling it, so callbacks may add, remove or pause listeners freely. Touch
 * events take a longer path: one-by-one listeners claim touches when they begin, may swallow them,
 * and the touches left over go to the all-at-once listeners. Removal of any kind ends in
 * detachListeners(), which keeps both indexes in step.
 */
#include "base/EventDispatcher.h"

#include <algorithm>
#include <compare>
#include <cstdint>

#include "2d/Node.h"
#include "base/EventCustom.h"
#include "base/EventListenerCustom.h"
#include "base/EventListenerKeyboard.h"
#include "base/EventListenerTouch.h"
#include "base/EventTouch.h"
#include "base/Log.h"
#include "base/Touch.h"

namespace fenmo2d {

namespace {

// One step down the tree, ordered as visit() draws: children with z < 0,
// then the node itself, then the other children, each by z then arrival.
struct DrawStep
{
    // The defaulted comparison goes through the members in declaration order, so group must stay
    // first, then z, then arrival.
    int group; // 0: child with z < 0, 1: the node itself, 2: child with z >= 0
    int z;
    unsigned int arrival;
    auto operator<=>(const DrawStep&) const = default;
};

struct DrawKey
{
    uintptr_t root; // separates unrelated trees (their relative order is arbitrary)
    std::vector<DrawStep> steps;
    // Compares the root, then the steps one by one. Below a shared parent whose own step is {1, 0,
    // 0}, a child with z = -1 has {0, -1, n} and sorts before it, while a child with z = 0 has {2,
    // 0, n} and sorts after it.
    auto operator<=>(const DrawKey&) const = default;
};

DrawKey drawKeyOf(const Node* node)
{
    DrawKey key;
    // The path is gathered from the node upwards and reversed below. For a child of the root with
    // z = 5 and arrival 3 the result is {2, 5, 3}, {1, 0, 0}.
    key.steps.push_back({1, 0, 0});
    const Node* n = node;
    while (Node* parent = n->getParent()) {
        int z = n->getLocalZOrder();
        key.steps.push_back({z < 0 ? 0 : 2, z, n->getOrderOfArrival()});
        n = parent;
    }
    std::reverse(key.steps.begin(), key.steps.end());
    key.root = reinterpret_cast<uintptr_t>(n);
    return key;
}

bool containsListener(const std::vector<EventListener*>& v, const EventListener* l)
{
    return std::find(v.begin(), v.end(), l) != v.end();
}

void eraseListener(std::vector<EventListener*>& v, const EventListener* l)
{
    // The remaining listeners keep their order, which the sorted fixed-priority list relies on.
    v.erase(std::remove(v.begin(), v.end(), l), v.end());
}

} // namespace

// The listeners one dispatch calls, in order, each retained until the
// dispatch is over, with the registration it was taken under.
class EventDispatcher::Snapshot
{
  public:
    struct Entry
    {
        EventListener* listener;
        uint64_t registration;
    };

    Snapshot() = default;
    // A copy would release every listener a second time in its destructor.
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;
    ~Snapshot()
    {
        for (const Entry& e : _entries)
            e.listener->release();
    }

    void add(EventListener* listener)
    {
        listener->retain();
        _entries.push_back({listener, listener->_registration});
    }
    const std::vector<Entry>& entries() const { return _entries; }
    bool empty() const { return _entries.empty(); }

    // Still registered under the same registration, enabled and not paused.
    static bool callable(const Entry& e)
    {
        const EventListener* l = e.listener;
        // The registration number catches a listener that was removed and added again during the
        // dispatch. If it was taken under 7 and now has 12, it counts as new and waits for the
        // next event.
        return l->_isRegistered && l->_registration == e.registration && l->_isEnabled && !l->_paused;
    }

  private:
    std::vector<Entry> _entries;
};

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher()
{
    removeAllEventListeners();
}

bool EventDispatcher::checkAddable(EventListener* listener) const
{
    if (!listener) {
        logWarning("EventDispatcher: cannot add a null listener");
        return false;
    }
    if (!listener->checkAvailable()) {
        logWarning("EventDispatcher: listener '%s' lacks its callbacks", listener->getListenerID().c_str());
        return false;
    }
    if (listener->_isRegistered) {
        log("EventDispatcher: listener '%s' is already registered", listener->getListenerID().c_str());
        return false;
    }
    return true;
}

void EventDispatcher::registerListener(EventListener* listener)
{
    // This reference belongs to the registration and is given back in detachListeners().
    listener->retain();
    listener->_isRegistered = true;
    // Serials start at 1 and grow with every registration, so re-adding the same listener gives it
    // a different number.
    listener->_registration = ++_registrationSerial;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node)
{
    if (!node) {
        log("EventDispatcher: scene-graph listener needs a node");
        return;
    }
    if (!checkAddable(listener)) return;
    registerListener(listener);
    // The node is not retained here, so its listeners must be removed before it is freed; sorting
    // later walks up from this pointer.
    listener->_node = node;
    listener->_fixedPriority = 0;
    // A node that is not running yet gets a paused listener, which stays silent until
    // resumeEventListenersForTarget() reaches it.
    listener->_paused = !node->isRunning();
    _listeners[listener->getListenerID()].sceneGraph.push_back(listener);
    _nodeListeners[node].push_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority)
{
    if (fixedPriority == 0) {
        log("EventDispatcher: fixed priority 0 is reserved for scene-graph listeners");
        return;
    }
    if (!checkAddable(listener)) return;
    registerListener(listener);
    listener->_node = nullptr;
    listener->_fixedPriority = fixedPriority;
    listener->_paused = false;
    auto& fixed = _listeners[listener->getListenerID()].fixed;
    // Keeps the list ascending, with equal priorities in registration order: adding 1 to -1, 1, 5
    // places it between 1 and 5.
    auto at = std::upper_bound(fixed.begin(), fixed.end(), fixedPriority,
                               [](int p, const EventListener* l) { return p < l->_fixedPriority; });
    fixed.insert(at, listener);
}

EventListenerCustom*
EventDispatcher::addCustomEventListener(const std::string& eventName,
                                        const std::function<void(EventCustom*)>& callback)
{
    EventListenerCustom* listener = EventListenerCustom::create(eventName, callback);
    if (!listener) return nullptr;
    // Priority 1 places the listener after all scene-graph listeners of the same event.
    addEventListenerWithFixedPriority(listener, 1);
    // The add call reports a refusal only in the log, so the registered flag tells whether it
    // worked.
    return listener->isRegistered() ? listener : nullptr;
}

void EventDispatcher::detachListeners(const std::vector<EventListener*>& listeners)
{
    std::vector<EventListener*> detached;
    for (EventListener* l : listeners) {
        // Skips listeners that are already unregistered as well as duplicates in the input, so
        // each registration is released once.
        if (!l->_isRegistered || containsListener(detached, l)) continue;
        auto it = _listeners.find(l->getListenerID());
        if (it != _listeners.end()) {
            eraseListener(it->second.fixed, l);
            eraseListener(it->second.sceneGraph, l);
            // Empty entries are erased so that the maps do not keep keys for unused IDs or
            // departed nodes.
            if (it->second.fixed.empty() && it->second.sceneGraph.empty()) _listeners.erase(it);
        }
        if (l->_node) {
            auto nit = _nodeListeners.find(l->_node);
            if (nit != _nodeListeners.end()) {
                eraseListener(nit->second, l);
                if (nit->second.empty()) _nodeListeners.erase(nit);
            }
        }
        l->_isRegistered = false;
        l->_node = nullptr;
        // Claims belong to the registration; if the listener is added again, it must not receive
        // moves of a touch it claimed earlier.
        if (l->getType() == EventListener::Type::TOUCH_ONE_BY_ONE)
            static_cast<EventListenerTouchOneByOne*>(l)->_claimedTouches.clear();
        detached.push_back(l);
    }
    // Released only after the loop, because a release can destroy the listener and whatever its
    // callbacks captured. By then both maps are consistent, and no later duplicate in the input is
    // read after being freed.
    for (EventListener* l : detached)
        l->release();
}

void EventDispatcher::removeEventListener(EventListener* listener)
{
    if (!listener || !listener->_isRegistered) return;
    detachListeners({listener});
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName)
{
    auto it = _listeners.find(EventListenerCustom::listenerIDFor(eventName));
    if (it == _listeners.end()) return;
    // Works on a copy, since detachListeners() edits these lists and may erase the map entry that
    // holds them.
    std::vector<EventListener*> all = it->second.fixed;
    all.insert(all.end(), it->second.sceneGraph.begin(), it->second.sceneGraph.end());
    detachListeners(all);
}

void EventDispatcher::collectTargetListeners(Node* target, bool recursive,
                                             std::vector<EventListener*>& out) const
{
    // Only node-bound listeners are found here, so pausing or removing by target never touches
    // fixed-priority ones.
    auto it = _nodeListeners.find(target);
    if (it != _nodeListeners.end()) out.insert(out.end(), it->second.begin(), it->second.end());
    if (!recursive) return;
    for (Node* child : target->getChildren())
        collectTargetListeners(child, true, out);
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive)
{
    if (!target) return;
    std::vector<EventListener*> found;
    collectTargetListeners(target, recursive, found);
    if (!found.empty()) detachListeners(found);
}

void EventDispatcher::removeAllEventListeners()
{
    std::vector<EventListener*> all;
    for (auto& [id, v] : _listeners) {
        all.insert(all.end(), v.fixed.begin(), v.fixed.end());
        all.insert(all.end(), v.sceneGraph.begin(), v.sceneGraph.end());
    }
    detachListeners(all);
}

void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive)
{
    if (!target) return;
    std::vector<EventListener*> found;
    collectTargetListeners(target, recursive, found);
    // Takes effect even within a running dispatch, as the flag is read again before every call.
    for (EventListener* l : found)
        l->_paused = true;
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive)
{
    if (!target) return;
    std::vector<EventListener*> found;
    collectTargetListeners(target, recursive, found);
    for (EventListener* l : found)
        l->_paused = false;
}

void EventDispatcher::sortSceneGraphListeners(std::vector<EventListener*>& listeners) const
{
    if (listeners.size() < 2) return;
    // Keys are built once per listener, so the sort does not climb the tree at each comparison.
    // They are not kept between dispatches, because z-orders and parents may change in the
    // meantime.
    std::vector<std::pair<DrawKey, EventListener*>> keyed;
    keyed.reserve(listeners.size());
    for (EventListener* l : listeners)
        keyed.emplace_back(drawKeyOf(l->_node), l);
    // Drawn last comes first; listeners of one node keep their registration order.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t i = 0; i < keyed.size(); ++i)
        listeners[i] = keyed[i].second;
}

void EventDispatcher::fillSnapshot(const EventListener::ListenerID& listenerID, Snapshot& snapshot)
{
    auto it = _listeners.find(listenerID);
    if (it == _listeners.end()) return;
    ListenerVector& v = it->second;
    sortSceneGraphListeners(v.sceneGraph);
    // The list is ascending and holds no zero, so this splits it into negative and positive
    // priorities. With fixed listeners at -2 and 3, the order is -2, then the scene graph from
    // front to back, then 3.
    auto firstPositive = std::find_if(v.fixed.begin(), v.fixed.end(),
                                      [](const EventListener* l) { return l->_fixedPriority > 0; });
    for (auto f = v.fixed.begin(); f != firstPositive; ++f)
        snapshot.add(*f);
    for (EventListener* l : v.sceneGraph)
        snapshot.add(l);
    for (auto f = firstPositive; f != v.fixed.end(); ++f)
        snapshot.add(*f);
}

template <class Fn> auto EventDispatcher::callListener(EventListener* listener, Event* event, Fn&& fn)
{
    // The guard holds its own copy of the node pointer, because a callback that removes the
    // listener resets the listener's pointer. The reference keeps the node alive until the
    // callback has returned, even if the callback removes it from the scene.
    struct NodeGuard
    {
        Node* node;
        ~NodeGuard() { FENMO_SAFE_RELEASE(node); }
    } guard{listener->_node};
    FENMO_SAFE_RETAIN(guard.node);
    event->setCurrentTarget(guard.node);
    return fn();
}

void EventDispatcher::dispatchEvent(Event* event)
{
    if (!event || !_isEnabled) return;

    EventListener::ListenerID listenerID;
    switch (event->getType()) {
    case Event::Type::TOUCH:
        dispatchTouchEvent(static_cast<EventTouch*>(event));
        return;
    case Event::Type::KEYBOARD:
        listenerID = EventListenerKeyboard::LISTENER_ID;
        break;
    case Event::Type::CUSTOM:
        listenerID = EventListenerCustom::listenerIDFor(static_cast<EventCustom*>(event)->getEventName());
        break;
    }

    // Listeners added by a callback are not in the snapshot and first hear the next event.
    Snapshot snapshot;
    fillSnapshot(listenerID, snapshot);
    for (const auto& entry : snapshot.entries()) {
        if (!Snapshot::callable(entry)) continue;
        EventListener* l = entry.listener;
        if (l->_onEvent) callListener(l, event, [&] { l->_onEvent(event); });
        if (event->isStopped()) break;
    }
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData)
{
    // The event lives on the stack for this one dispatch, so a listener must not keep a pointer to
    // it.
    EventCustom event(eventName);
    event.setUserData(userData);
    dispatchEvent(&event);
}

bool EventDispatcher::holdsClaim(const EventListenerTouchOneByOne* listener, int touchId)
{
    const auto& claims = listener->_claimedTouches;
    return std::find(claims.begin(), claims.end(), touchId) != claims.end();
}

void EventDispatcher::eraseClaim(EventListenerTouchOneByOne* listener, int touchId)
{
    auto& claims = listener->_claimedTouches;
    claims.erase(std::remove(claims.begin(), claims.end(), touchId), claims.end());
}

void EventDispatcher::cancelClaims(const Snapshot& snapshot, size_t from, Touch* touch)
{
    const int id = touch->getID();
    // A separate event carries the CANCELLED code, so these handlers do not see the code of the
    // event being dispatched.
    EventTouch cancel;
    cancel.setEventCode(EventTouch::EventCode::CANCELLED);
    cancel.setTouches({touch});
    const auto& entries = snapshot.entries();
    for (size_t i = from; i < entries.size(); ++i) {
        auto* l = static_cast<EventListenerTouchOneByOne*>(entries[i].listener);
        if (!holdsClaim(l, id)) continue;
        // The claim goes before the handler runs, so a dispatch nested in the handler cannot
        // cancel it again. It also goes when the listener is paused or disabled and gets no call.
        eraseClaim(l, id);
        if (Snapshot::callable(entries[i]) && l->onTouchCancelled)
            callListener(l, &cancel, [&] { l->onTouchCancelled(touch, &cancel); });
    }
}

void EventDispatcher::dispatchTouchEvent(EventTouch* event)
{
    Snapshot oneByOne;
    Snapshot allAtOnce;
    fillSnapshot(EventListenerTouchOneByOne::LISTENER_ID, oneByOne);
    fillSnapshot(EventListenerTouchAllAtOnce::LISTENER_ID, allAtOnce);
    if (oneByOne.empty() && allAtOnce.empty()) return;

    const EventTouch::EventCode code = event->getEventCode();
    const bool ending = code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED;
    const auto& entries = oneByOne.entries();
    // Copied so that the loop keeps its list even if a handler gives the event other touches.
    const std::vector<Touch*> touches = event->getTouches();
    // The touches no one-by-one listener swallowed, for the all-at-once listeners.
    std::vector<Touch*> remaining;

    for (size_t t = 0; t < touches.size(); ++t) {
        Touch* touch = touches[t];
        if (!touch) continue;
        const int id = touch->getID();
        bool swallowed = false;
        for (size_t i = 0; i < entries.size(); ++i) {
            const auto& entry = entries[i];
            auto* l = static_cast<EventListenerTouchOneByOne*>(entry.listener);
            if (!Snapshot::callable(entry)) {
                // A paused or disabled claimer hears nothing, but its claim ends with the touch.
                if (ending) eraseClaim(l, id);
                continue;
            }
            // Read before the callback, so a handler that changes the setting affects only later
            // events.
            const bool swallow = l->_needSwallow;
            bool claimed = false;
            if (code == EventTouch::EventCode::BEGAN) {
                if (l->onTouchBegan)
                    claimed = callListener(l, event, [&] { return l->onTouchBegan(touch, event); });
                // A handler may have removed its own listener; its claim then means nothing.
                if (claimed && Snapshot::callable(entry)) {
                    auto& claims = l->_claimedTouches;
                    // Stored at most once per touch ID, so a repeated BEGAN adds no second entry.
                    if (std::find(claims.begin(), claims.end(), id) == claims.end()) claims.push_back(id);
                }
            } else {
                // Moves and ends reach only listeners whose onTouchBegan returned true for this
                // touch.
                if (!holdsClaim(l, id)) continue;
                claimed = true;
                // The claim is dropped before the handler is called, so it is gone even if the
                // handler dispatches further touch events.
                if (ending) eraseClaim(l, id);
                const auto& handler = code == EventTouch::EventCode::MOVED   ? l->onTouchMoved
                                      : code == EventTouch::EventCode::ENDED ? l->onTouchEnded
                                                                             : l->onTouchCancelled;
                if (handler) callListener(l, event, [&] { handler(touch, event); });
            }
            if (event->isStopped()) {
                // The touches this event ends are over for every claimer that was not reached.
                if (ending) {
                    cancelClaims(oneByOne, i + 1, touch);
                    for (size_t rest = t + 1; rest < touches.size(); ++rest)
                        if (touches[rest]) cancelClaims(oneByOne, 0, touches[rest]);
                }
                // Stopping also skips the remaining touches and all all-at-once listeners. If the
                // touches are not ending, existing claims stay and later events can still use
                // them.
                return;
            }
            if (claimed && swallow) {
                swallowed = true;
                // Listeners further back can hold a claim too. Suppose a non-swallowing listener
                // in front and a swallowing one behind it both claimed the touch, and the second
                // was then raised to the front: it now takes the end first, and the other gets a
                // cancel.
                if (ending) cancelClaims(oneByOne, i + 1, touch);
                break;
            }
        }
        if (!swallowed) remaining.push_back(touch);
    }

    // When every touch was swallowed, the all-at-once listeners are not called with an empty list.
    if (remaining.empty()) return;
    for (const auto& entry : allAtOnce.entries()) {
        if (!Snapshot::callable(entry)) continue;
        auto* l = static_cast<EventListenerTouchAllAtOnce*>(entry.listener);
        const auto& handler = code == EventTouch::EventCode::BEGAN   ? l->onTouchesBegan
                              : code == EventTouch::EventCode::MOVED ? l->onTouchesMoved
                              : code == EventTouch::EventCode::ENDED ? l->onTouchesEnded
                                                                     : l->onTouchesCancelled;
        // The handler gets only the unswallowed touches: if touches 1 and 2 arrive and 1 is
        // swallowed, it receives just 2.
        if (handler) callListener(l, event, [&] { handler(remaining, event); });
        if (event->isStopped()) return;
    }
}

} // namespace fenmo2d

#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/EventListener.h"
#include "base/Ref.h"

namespace fenmo2d {

class Event;
class EventCustom;
class EventListenerCustom;
class EventTouch;
class EventListenerTouchOneByOne;
class Touch;
class Node;

// Delivers events to listeners, synchronously on the main thread.
//
// Order: fixed-priority listeners below 0 (lowest first), then scene-graph
// listeners (the node drawn last first), then fixed-priority listeners above 0.
// The scene-graph order is taken from the node tree at each dispatch.
//
// Dispatch is re-entrant. Each dispatch works on a retained snapshot of the
// listeners, so handlers may add and remove listeners freely: a listener
// removed during a dispatch is not called again by it, one added is first
// called by the next dispatch, and nothing is freed while a dispatch uses it.
//
// A touch claimed by several one-by-one listeners ends for all of them: when a
// claimer swallows the end (or cancel), or stops its propagation, the claimers
// it hides hear a cancel instead.
class EventDispatcher : public Ref
{
  public:
    EventDispatcher();
    ~EventDispatcher() override;

    // Registers a listener ordered by its node's place in the tree; paused
    // while the node is not running, removed when the node goes.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Registers a listener at a fixed priority (not 0; lower is called first).
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // Registers a custom-event listener at fixed priority 1 and returns it.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                const std::function<void(EventCustom*)>& callback);

    void removeEventListener(EventListener* listener);
    void removeCustomEventListeners(const std::string& eventName);
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    void removeAllEventListeners();

    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);

    // A disabled dispatcher drops every event.
    void setEnabled(bool enabled) { _isEnabled = enabled; }
    bool isEnabled() const { return _isEnabled; }

    void dispatchEvent(Event* event);
    // Dispatches an EventCustom of this name; the data only needs to live for the call.
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

  private:
    struct ListenerVector
    {
        std::vector<EventListener*> fixed;      // sorted by priority, stable
        std::vector<EventListener*> sceneGraph; // sorted at dispatch
    };
    class Snapshot;

    bool checkAddable(EventListener* listener) const;
    void registerListener(EventListener* listener);
    // Takes the listeners out of every table; their references are dropped
    // only after all of them are out, since a release may run destructors
    // that call back here.
    void detachListeners(const std::vector<EventListener*>& listeners);
    void collectTargetListeners(Node* target, bool recursive, std::vector<EventListener*>& out) const;
    void sortSceneGraphListeners(std::vector<EventListener*>& listeners) const;
    void fillSnapshot(const EventListener::ListenerID& listenerID, Snapshot& snapshot);

    void dispatchTouchEvent(EventTouch* event);
    static bool holdsClaim(const EventListenerTouchOneByOne* listener, int touchId);
    static void eraseClaim(EventListenerTouchOneByOne* listener, int touchId);
    // Ends the claims on `touch` of the snapshot's listeners from `from` on: each
    // callable one hears a cancel (an event of its own), paused ones only lose the claim.
    void cancelClaims(const Snapshot& snapshot, size_t from, Touch* touch);
    // Calls fn with the event's current target set to the listener's node,
    // keeping that node alive for the call.
    template <class Fn> auto callListener(EventListener* listener, Event* event, Fn&& fn);

    std::unordered_map<EventListener::ListenerID, ListenerVector> _listeners;
    std::unordered_map<Node*, std::vector<EventListener*>> _nodeListeners;
    uint64_t _registrationSerial = 0;
    bool _isEnabled = true;
};

} // namespace fenmo2d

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
    Action* action; // retained
    // Serial of the update during which it was added (0 outside updates);
    // such an action takes its first step in the next update.
    uint64_t addSerial;
};

struct Element
{
    Node* target = nullptr; // retained while the element exists
    bool paused = false;
    bool removed = false;
    std::vector<Entry> actions;

    ssize_t indexOf(const Action* a) const
    {
        for (size_t i = 0; i < actions.size(); ++i)
            if (actions[i].action == a) return static_cast<ssize_t>(i);
        return -1;
    }
};

} // namespace

struct ActionManager::Impl
{
    std::unordered_map<const Node*, std::shared_ptr<Element>> index;
    std::vector<std::shared_ptr<Element>> order; // targets in order of first action
    uint64_t serial = 0;
    bool updating = false;

    Element* find(const Node* target) const
    {
        auto it = index.find(target);
        return it == index.end() ? nullptr : it->second.get();
    }

    // Unlinks the element, then releases its actions and finally its target
    // (which may free the target and re-enter the manager).
    void dropElement(Element* e)
    {
        auto it = std::find_if(order.begin(), order.end(),
                               [e](const std::shared_ptr<Element>& p) { return p.get() == e; });
        if (it == order.end()) return;
        std::shared_ptr<Element> keep = *it;
        order.erase(it);
        index.erase(e->target);
        e->removed = true;
        std::vector<Entry> actions;
        actions.swap(e->actions);
        for (auto& entry : actions)
            entry.action->release();
        e->target->release();
    }

    void removeAt(Element* e, size_t i)
    {
        Action* a = e->actions[i].action;
        e->actions.erase(e->actions.begin() + static_cast<std::ptrdiff_t>(i));
        if (e->actions.empty()) dropElement(e);
        a->release();
    }
};

ActionManager::ActionManager() : _impl(std::make_unique<Impl>()) {}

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
    Element* e = d.find(target);
    if (!e) {
        auto created = std::make_shared<Element>();
        created->target = target;
        created->paused = paused;
        target->retain();
        d.index.emplace(target, created);
        d.order.push_back(created);
        e = created.get();
    }
    if (e->indexOf(action) >= 0) {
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
    while (!d.order.empty())
        d.dropElement(d.order.front().get());
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
    if (Element* e = _impl->find(target)) _impl->dropElement(e);
}

void ActionManager::removeAction(Action* action)
{
    if (!action) return;
    Impl& d = *_impl;
    Element* e = d.find(action->getOriginalTarget());
    if (!e || e->indexOf(action) < 0) {
        e = nullptr;
        for (auto& candidate : d.order)
            if (candidate->indexOf(action) >= 0) {
                e = candidate.get();
                break;
            }
    }
    if (!e) return;
    d.removeAt(e, static_cast<size_t>(e->indexOf(action)));
}

void ActionManager::removeActionByTag(int tag, Node* target)
{
    if (tag == Action::INVALID_TAG) {
        log("ActionManager::removeActionByTag: invalid tag");
        return;
    }
    Element* e = _impl->find(target);
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i) {
        if (e->actions[i].action->getTag() == tag) {
            _impl->removeAt(e, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target)
{
    if (tag == Action::INVALID_TAG) {
        log("ActionManager::removeAllActionsByTag: invalid tag");
        return;
    }
    Impl& d = *_impl;
    auto it = d.index.find(target);
    if (it == d.index.end()) return;
    std::shared_ptr<Element> keep = it->second;
    // Retain the target so that dropping the last action cannot free it mid-loop.
    target->retain();
    for (size_t i = 0; i < keep->actions.size() && !keep->removed;) {
        if (keep->actions[i].action->getTag() == tag)
            d.removeAt(keep.get(), i);
        else
            ++i;
    }
    target->release();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const
{
    if (tag == Action::INVALID_TAG) return nullptr;
    const Element* e = _impl->find(target);
    if (!e) return nullptr;
    for (auto& entry : e->actions)
        if (entry.action->getTag() == tag) return entry.action;
    return nullptr;
}

void ActionManager::getActionsByTag(int tag, const Node* target, std::vector<Action*>& out) const
{
    const Element* e = _impl->find(target);
    if (!e) return;
    for (auto& entry : e->actions)
        if (entry.action->getTag() == tag) out.push_back(entry.action);
}

ssize_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const
{
    const Element* e = _impl->find(target);
    return e ? static_cast<ssize_t>(e->actions.size()) : 0;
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
    ++d.serial;
    bool wasUpdating = d.updating;
    d.updating = true;

    // Snapshots keep elements, targets and actions alive while callbacks
    // started by step() add, remove or free them.
    auto elements = d.order;
    std::vector<Action*> actions;
    for (auto& e : elements) {
        if (e->removed || e->paused) continue;
        Node* target = e->target;
        target->retain();
        actions.clear();
        for (auto& entry : e->actions) {
            if (entry.addSerial == d.serial) continue;
            entry.action->retain();
            actions.push_back(entry.action);
        }
        for (Action* a : actions) {
            if (e->removed || e->paused) break;
            if (e->indexOf(a) < 0) continue;
            a->step(dt);
            if (e->removed || e->indexOf(a) < 0 || !a->isDone()) continue;
            a->stop();
            ssize_t i = e->indexOf(a);
            if (!e->removed && i >= 0) d.removeAt(e.get(), static_cast<size_t>(i));
        }
        for (Action* a : actions)
            a->release();
        actions.clear();
        target->release();
    }

    d.updating = wasUpdating;
}

} // namespace fenmo2d

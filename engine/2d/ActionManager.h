#pragma once

#include <memory>
#include <vector>

#include "base/Ref.h"

namespace fenmo2d {

class Action;
class Node;

// Runs actions per target node. Safe against callbacks that add or remove
// actions of the target being updated.
class ActionManager : public Ref
{
  public:
    ActionManager();
    ~ActionManager() override;

    // Retains the action and the target while the action runs.
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    // Appends every action of `target` with `tag`, in the target's action order.
    void getActionsByTag(int tag, const Node* target, std::vector<Action*>& out) const;
    ssize_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    // One step of every running action (the director's scheduler calls it each frame).
    void update(float dt);

  private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace fenmo2d

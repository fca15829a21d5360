#pragma once

#include "base/Ref.h"

namespace fenmo2d {

class Node;

// Something that happened, handed to listeners by the EventDispatcher. Events
// are usually stack objects that live for one dispatch.
class Event : public Ref
{
  public:
    enum class Type
    {
        TOUCH,
        KEYBOARD,
        CUSTOM
    };

    explicit Event(Type type);

    Type getType() const { return _type; }
    // Keeps the event from reaching the listeners after the current one.
    void stopPropagation() { _isStopped = true; }
    bool isStopped() const { return _isStopped; }
    // The node of the scene-graph listener being called; null for fixed-priority listeners.
    Node* getCurrentTarget() const { return _currentTarget; }
    void setCurrentTarget(Node* target) { _currentTarget = target; }

  private:
    Type _type;
    bool _isStopped = false;
    Node* _currentTarget = nullptr;
};

} // namespace fenmo2d

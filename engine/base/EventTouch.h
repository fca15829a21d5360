#pragma once

#include <vector>

#include "base/Event.h"

namespace fenmo2d {

class Touch;

// One phase of one or more touches. The touches are not retained: the view
// that builds the event keeps them alive for the dispatch.
class EventTouch : public Event
{
  public:
    enum class EventCode
    {
        BEGAN,
        MOVED,
        ENDED,
        CANCELLED
    };
    // The view tracks at most this many fingers at once.
    static constexpr int MAX_TOUCHES = 10;

    EventTouch();

    EventCode getEventCode() const { return _eventCode; }
    void setEventCode(EventCode code) { _eventCode = code; }
    const std::vector<Touch*>& getTouches() const { return _touches; }
    void setTouches(const std::vector<Touch*>& touches) { _touches = touches; }

  private:
    EventCode _eventCode = EventCode::BEGAN;
    std::vector<Touch*> _touches;
};

} // namespace fenmo2d

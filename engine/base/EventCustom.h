#pragma once

#include <string>

#include "base/Event.h"

namespace fenmo2d {

// A named event with an untyped payload. The payload is not owned and only
// needs to stay valid for the dispatch.
class EventCustom : public Event
{
  public:
    explicit EventCustom(const std::string& eventName);

    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }
    const std::string& getEventName() const { return _eventName; }

  private:
    std::string _eventName;
    void* _userData = nullptr;
};

} // namespace fenmo2d

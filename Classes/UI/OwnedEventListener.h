#pragma once

// A custom-event listener that lives as long as its holder: attached to the
// director's dispatcher at a fixed priority, removed by detach() or when the
// holder goes. The dispatcher is kept while attached, so a holder that
// outlives the director still detaches safely. Main thread only.

#include <functional>
#include <string>
#include <utility>

#include "base/Director.h"
#include "base/EventDispatcher.h"
#include "base/EventListenerCustom.h"

class OwnedEventListener
{
  public:
    OwnedEventListener() = default;
    OwnedEventListener(const OwnedEventListener&) = delete;
    OwnedEventListener& operator=(const OwnedEventListener&) = delete;
    ~OwnedEventListener() { detach(); }

    // Replaces any earlier listener; false (nothing attached) without a dispatcher.
    bool attach(const std::string& event, int priority, std::function<void(fenmo2d::EventCustom*)> callback)
    {
        detach();
        fenmo2d::Director* director = fenmo2d::Director::getInstance();
        fenmo2d::EventDispatcher* dispatcher = director ? director->getEventDispatcher() : nullptr;
        if (!dispatcher) return false;
        fenmo2d::EventListenerCustom* listener =
            fenmo2d::EventListenerCustom::create(event, std::move(callback));
        if (!listener) return false;
        dispatcher->addEventListenerWithFixedPriority(listener, priority);
        dispatcher->retain();
        _dispatcher = dispatcher;
        _listener = listener;
        return true;
    }

    void detach()
    {
        if (!_dispatcher) return;
        _dispatcher->removeEventListener(_listener);
        _dispatcher->release();
        _dispatcher = nullptr;
        _listener = nullptr;
    }

    bool attached() const { return _listener != nullptr; }

  private:
    fenmo2d::EventDispatcher* _dispatcher = nullptr; // retained while attached
    fenmo2d::EventListenerCustom* _listener = nullptr;
};

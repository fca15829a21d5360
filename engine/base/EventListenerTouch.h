#pragma once

#include <functional>
#include <vector>

#include "base/EventListener.h"

namespace fenmo2d {

class Touch;

// Gets touches one at a time. A touch whose began handler returns true is
// claimed: its moves, end and cancel come only to the listeners that claimed
// it. A swallowing listener's claim also hides the touch from listeners after it.
class EventListenerTouchOneByOne : public EventListener
{
  public:
    static const ListenerID LISTENER_ID;

    static EventListenerTouchOneByOne* create();

    // Read at each offer of a touch, so a change applies from the next dispatch on.
    void setSwallowTouches(bool needSwallow) { _needSwallow = needSwallow; }
    bool isSwallowTouches() const { return _needSwallow; }

    // Needs onTouchBegan.
    bool checkAvailable() override;

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

  protected:
    EventListenerTouchOneByOne() = default;
    bool init();

  private:
    friend class EventDispatcher;

    // Ids of the touches this listener claimed and that have not ended yet.
    std::vector<int> _claimedTouches;
    bool _needSwallow = false;
};

// Gets every touch of a phase at once (those no one-by-one listener swallowed).
class EventListenerTouchAllAtOnce : public EventListener
{
  public:
    static const ListenerID LISTENER_ID;

    static EventListenerTouchAllAtOnce* create();

    // Needs at least one callback.
    bool checkAvailable() override;

    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesBegan;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesMoved;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesEnded;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesCancelled;

  protected:
    EventListenerTouchAllAtOnce() = default;
    bool init();
};

} // namespace fenmo2d

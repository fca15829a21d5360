#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/Ref.h"

namespace fenmo2d {

// Named notifications posted to the observers of a name, with an optional
// object: the legacy builder reader posts "CCB_PLAY_SOUND" with the audio id
// of a sound keyframe when that is switched on. Observers are called in the
// order they were added; one added or removed while a notification is posted
// takes effect from the next post. Targets are not retained: an observer must
// be removed before its target goes. Main thread only.
class NotificationCenter
{
  public:
    using Callback = std::function<void(Ref* object)>;

    static NotificationCenter* getInstance();
    // Tests only: drops every observer.
    static void destroyInstance();

    // Adds an observer of `name` for a target; `sender`, when not null, limits
    // it to notifications posted with that object. A target observes a name once.
    void addObserver(Ref* target, Callback callback, const std::string& name, Ref* sender = nullptr);
    void removeObserver(Ref* target, const std::string& name);
    // Removes every observer of the target; the count removed.
    int removeAllObservers(Ref* target);
    void postNotification(const std::string& name, Ref* object = nullptr);
    int observerCount(const std::string& name) const;

  private:
    struct Observer
    {
        Ref* target;
        Callback callback;
        std::string name;
        Ref* sender;
        bool removed = false;
    };

    std::vector<Observer> _observers;
    int _posting = 0;
};

} // namespace fenmo2d

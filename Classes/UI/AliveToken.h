#pragma once

// A token that expires with its owner: a callback that may come back after
// the owner is gone (an ad's completion, a reward) is wrapped by guard() and
// then does nothing. Main thread only.

#include <functional>
#include <memory>
#include <utility>

class AliveToken
{
  public:
    AliveToken() = default;
    AliveToken(const AliveToken&) = delete;
    AliveToken& operator=(const AliveToken&) = delete;

    // `callback`, run only while the token's owner lives.
    std::function<void()> guard(std::function<void()> callback) const
    {
        return [alive = std::weak_ptr<bool>(_alive), callback = std::move(callback)] {
            if (!alive.expired() && callback) callback();
        };
    }

  private:
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

#pragma once

#include <string>

#include "2d/Action.h"

namespace fenmo2d {

// Implemented by a node that an ActionTween drives.
class ActionTweenDelegate
{
  public:
    virtual ~ActionTweenDelegate() = default;
    // Called on every update with the interpolated value and the tween's key.
    virtual void updateTweenAction(float value, const std::string& key) = 0;
};

// Interpolates a float from `from` to `to` and hands it to the target, which
// must implement ActionTweenDelegate (otherwise the tween logs and does nothing).
class ActionTween : public ActionInterval
{
  public:
    static ActionTween* create(float duration, const std::string& key, float from, float to);

    bool initWithDuration(float duration, const std::string& key, float from, float to);
    const std::string& getKey() const { return _key; }

    ActionTween* clone() const override;
    // Runs from `to` back to `from`.
    ActionTween* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

  protected:
    std::string _key;
    float _from = 0.f;
    float _to = 0.f;
    ActionTweenDelegate* _delegate = nullptr; // the target, not retained
};

} // namespace fenmo2d

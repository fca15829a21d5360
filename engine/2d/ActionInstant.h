#pragma once

#include <functional>

#include "2d/Action.h"
#include "math/Vec2.h"

namespace fenmo2d {

// Instant actions do their work in update(1) and mark it done, so a sequence
// that keeps one current does not run it twice.

// Does nothing (fills the second slot of a one-action sequence or spawn).
class ExtraAction : public ActionInstant
{
  public:
    static ExtraAction* create();

    ExtraAction* clone() const override;
    ExtraAction* reverse() const override;
    void update(float time) override;
};

class Show : public ActionInstant
{
  public:
    static Show* create();

    Show* clone() const override;
    ActionInstant* reverse() const override;
    void update(float time) override;
};

class Hide : public ActionInstant
{
  public:
    static Hide* create();

    Hide* clone() const override;
    ActionInstant* reverse() const override;
    void update(float time) override;
};

class ToggleVisibility : public ActionInstant
{
  public:
    static ToggleVisibility* create();

    ToggleVisibility* clone() const override;
    ToggleVisibility* reverse() const override;
    void update(float time) override;
};

// Removes the target from its parent, by default with clean-up (its actions and timers stop).
class RemoveSelf : public ActionInstant
{
  public:
    static RemoveSelf* create(bool cleanup = true);

    bool init(bool cleanup);
    RemoveSelf* clone() const override;
    RemoveSelf* reverse() const override;
    void update(float time) override;

  protected:
    bool _cleanup = true;
};

// Puts the target at a position.
class Place : public ActionInstant
{
  public:
    static Place* create(const Vec2& position);

    bool initWithPosition(const Vec2& position);
    Place* clone() const override;
    Place* reverse() const override;
    void update(float time) override;

  protected:
    Vec2 _position;
};

// Calls a function. The function may stop the actions of the target (this
// one included) or remove the target.
class CallFunc : public ActionInstant
{
  public:
    static CallFunc* create(const std::function<void()>& func);

    bool initWithFunction(const std::function<void()>& func);
    CallFunc* clone() const override;
    CallFunc* reverse() const override;
    void update(float time) override;
    // Calls the function now.
    virtual void execute();

  protected:
    std::function<void()> _function;
};

// Calls a function with the target node; the node is not retained by the action.
class CallFuncN : public CallFunc
{
  public:
    static CallFuncN* create(const std::function<void(Node*)>& func);

    bool initWithFunction(const std::function<void(Node*)>& func);
    CallFuncN* clone() const override;
    CallFuncN* reverse() const override;
    void execute() override;

  protected:
    std::function<void(Node*)> _functionN;
};

} // namespace fenmo2d

#pragma once

#include <string>

#include "base/Ref.h"

namespace fenmo2d {

class Node;

// Base of every action. The manager calls startWithTarget, then step(dt) each
// frame until isDone, then stop; an action removed before it is done gets
// abandon() instead of stop().
class Action : public Ref
{
  public:
    static const int INVALID_TAG = -1;

    ~Action() override;
    virtual std::string description() const;
    virtual Action* clone() const = 0;
    virtual Action* reverse() const = 0;
    virtual bool isDone() const;
    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual void step(float dt);
    // time runs 0 to 1.
    virtual void update(float time);
    // The run ends unfinished (the action was removed from its manager): no
    // stop() work is done. Composites abandon their children too, so that a
    // callback that stops its node's actions ends the whole composite at once.
    virtual void abandon();

    Node* getTarget() const { return _target; }
    void setTarget(Node* target) { _target = target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    void setOriginalTarget(Node* target) { _originalTarget = target; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }
    unsigned int getFlags() const { return _flags; }
    void setFlags(unsigned int flags) { _flags = flags; }

  protected:
    Action() = default;
    // The serial of the current run: it changes when the action starts, stops
    // or is abandoned. A composite compares it around a child's update to see
    // whether a callback there ended its own run.
    unsigned int runSerial() const { return _runSerial; }
    int _tag = INVALID_TAG; // first: it fills the room after the reference count
    Node* _originalTarget = nullptr;
    Node* _target = nullptr; // not retained
    unsigned int _flags = 0;

  private:
    unsigned int _runSerial = 0;
};

// An action with a duration.
class ActionInstant;

class FiniteTimeAction : public Action
{
  public:
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override = 0;
    // This action as an instant one, or null (cheaper than a cast where sequences are built).
    virtual ActionInstant* asInstant() { return nullptr; }

  protected:
    FiniteTimeAction() = default;
    float _duration = 0.f;
};

// An action that runs over time: update(t) gets elapsed/duration in [0, 1].
class ActionInterval : public FiniteTimeAction
{
  public:
    bool initWithDuration(float d);
    float getElapsed() const { return static_cast<float>(_elapsed); }
    void setAmplitudeRate(float amp);
    float getAmplitudeRate();

    bool isDone() const override;
    void step(float dt) override;
    void startWithTarget(Node* target) override;
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override = 0;

  protected:
    double _elapsed = 0.0; // summed in double, like the scheduler's clocks, to stay within its slack
    bool _firstTick = true;
    bool _done = false;
};

// An action that acts at once. update(1) does its work; subclasses that set
// _done mark that they must not run again while a sequence keeps them current.
class ActionInstant : public FiniteTimeAction
{
  public:
    bool isDone() const override;
    void step(float dt) override;
    void startWithTarget(Node* target) override;
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override = 0;
    ActionInstant* asInstant() final { return this; }
    // True once update has run for the instant actions that track it.
    bool hasDoneFlag() const { return _usesDoneFlag; }
    bool isUpdateDone() const { return _updateDone; }

  protected:
    bool _usesDoneFlag = true;
    bool _updateDone = false;
};

} // namespace fenmo2d

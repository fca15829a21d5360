#pragma once

#include <new>
#include <type_traits>

#include "2d/Action.h"
#include "base/RefVector.h"
#include "base/Types.h"
#include "math/Vec2.h"

namespace fenmo2d {

class ActionInstant;

namespace detail {
// The creator convention for actions: allocate without throwing, run `init`
// on the new object, autorelease; null (and nothing leaked) when init fails.
template <class T, class Init> T* createAction(Init&& init)
{
    T* action = new (std::nothrow) T();
    if (action && init(action)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}
} // namespace detail

// Runs actions one after another. Built from pairs: a list of n actions nests
// n - 1 two-action sequences. An action of zero duration runs at once when its
// turn comes; an instant action that has set its done flag is not updated
// again while it stays current.
class Sequence : public ActionInterval
{
  public:
    static Sequence* createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);
    // The list ends at its first null entry; null when it holds no action.
    static Sequence* create(const Vector<FiniteTimeAction*>& actions);
    template <class... Rest> static Sequence* create(FiniteTimeAction* first, Rest... rest)
    {
        FiniteTimeAction* list[] = {first, static_cast<FiniteTimeAction*>(rest)...};
        return createFromArray(list, sizeof...(Rest) + 1);
    }

    Sequence() = default;
    ~Sequence() override;
    bool initWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);

    Sequence* clone() const override;
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void abandon() override;
    void update(float time) override;

  private:
    static Sequence* createFromArray(FiniteTimeAction* const* list, size_t count);

    FiniteTimeAction* _actions[2] = {nullptr, nullptr}; // retained
    ActionInstant* _instants[2] = {nullptr, nullptr};   // the same actions when instant
    float _split = 0.f;
    float _switchAt = 0.f; // the split less the scheduler's slack
    int _last = -1;
};

// Runs actions at the same time; the shorter one of each pair is padded with
// a delay so that both end together.
class Spawn : public ActionInterval
{
  public:
    static Spawn* createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);
    // The list ends at its first null entry; null when it holds no action.
    static Spawn* create(const Vector<FiniteTimeAction*>& actions);
    template <class... Rest> static Spawn* create(FiniteTimeAction* first, Rest... rest)
    {
        FiniteTimeAction* list[] = {first, static_cast<FiniteTimeAction*>(rest)...};
        return createFromArray(list, sizeof...(Rest) + 1);
    }

    Spawn() = default;
    ~Spawn() override;
    bool initWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);

    Spawn* clone() const override;
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void abandon() override;
    void update(float time) override;

  private:
    static Spawn* createFromArray(FiniteTimeAction* const* list, size_t count);

    FiniteTimeAction* _one = nullptr; // retained
    FiniteTimeAction* _two = nullptr; // retained
    ActionInstant* _instants[2] = {nullptr, nullptr};
};

// Runs an action a number of times in a row.
class Repeat : public ActionInterval
{
  public:
    static Repeat* create(FiniteTimeAction* action, unsigned int times);

    Repeat() = default;
    ~Repeat() override;
    bool initWithAction(FiniteTimeAction* action, unsigned int times);
    FiniteTimeAction* getInnerAction() const { return _inner; }
    unsigned int getTimes() const { return _times; }

    Repeat* clone() const override;
    Repeat* reverse() const override;
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void abandon() override;
    void update(float time) override;

  private:
    FiniteTimeAction* _inner = nullptr; // retained
    ActionInstant* _instant = nullptr;
    unsigned int _times = 0;
    unsigned int _total = 0;
    float _roundSlack = 0.f; // the scheduler's slack in rounds
};

// Runs an interval action again and again; never done. Time left over when the
// inner action ends in a frame carries into the next run.
class RepeatForever : public ActionInterval
{
  public:
    static RepeatForever* create(ActionInterval* action);

    RepeatForever() = default;
    ~RepeatForever() override;
    bool initWithAction(ActionInterval* action);
    ActionInterval* getInnerAction() const { return _inner; }

    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void abandon() override;
    void step(float dt) override;

  private:
    ActionInterval* _inner = nullptr; // retained
};

// Runs an interval action with its time scaled: step(dt) steps the inner action by dt * speed.
class Speed : public Action
{
  public:
    static Speed* create(ActionInterval* action, float speed);

    Speed() = default;
    ~Speed() override;
    bool initWithAction(ActionInterval* action, float speed);
    float getSpeed() const { return _speed; }
    void setSpeed(float speed) { _speed = speed; }
    ActionInterval* getInnerAction() const { return _inner; }

    Speed* clone() const override;
    Speed* reverse() const override;
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void abandon() override;
    void step(float dt) override;

  private:
    ActionInterval* _inner = nullptr; // retained
    float _speed = 1.f;
};

// Waits; does nothing to the target.
class DelayTime : public ActionInterval
{
  public:
    static DelayTime* create(float duration);

    DelayTime* clone() const override;
    DelayTime* reverse() const override;
    void update(float time) override;
};

// Moves by a delta. Moves stack: a position change made by someone else while
// the move runs shifts the rest of the path by the same amount.
class MoveBy : public ActionInterval
{
  public:
    static MoveBy* create(float duration, const Vec2& delta);

    bool initWithDuration(float duration, const Vec2& delta);
    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

  protected:
    Vec2 _delta;
    Vec2 _startPosition;
    Vec2 _previousPosition;
};

// Moves to a position (taken as a delta from where the target is at start).
class MoveTo : public MoveBy
{
  public:
    static MoveTo* create(float duration, const Vec2& position);

    bool initWithDuration(float duration, const Vec2& position);
    MoveTo* clone() const override;
    // Not reversible: logs and returns null.
    MoveTo* reverse() const override;
    void startWithTarget(Node* target) override;

  protected:
    Vec2 _endPosition;
};

// Parabolic jumps over a delta; a negative height jumps downwards, height 0 is a straight move.
class JumpBy : public ActionInterval
{
  public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);

    bool initWithDuration(float duration, const Vec2& delta, float height, int jumps);
    JumpBy* clone() const override;
    JumpBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

  protected:
    Vec2 _delta;
    float _height = 0.f;
    int _jumps = 1;
    Vec2 _startPosition;
    Vec2 _previousPosition;
};

class JumpTo : public JumpBy
{
  public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);

    bool initWithDuration(float duration, const Vec2& position, float height, int jumps);
    JumpTo* clone() const override;
    // Not reversible: logs and returns null.
    JumpTo* reverse() const override;
    void startWithTarget(Node* target) override;

  protected:
    Vec2 _endPosition;
};

// A cubic Bezier path; its start is the target's position.
struct BezierConfig
{
    Vec2 endPosition;
    Vec2 controlPoint_1;
    Vec2 controlPoint_2;
};

// Moves along a Bezier path whose points are relative to the start position.
class BezierBy : public ActionInterval
{
  public:
    static BezierBy* create(float duration, const BezierConfig& config);

    bool initWithDuration(float duration, const BezierConfig& config);
    BezierBy* clone() const override;
    BezierBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

  protected:
    BezierConfig _config;
    Vec2 _startPosition;
    Vec2 _previousPosition;
};

// Moves along a Bezier path given in the parent's space.
class BezierTo : public BezierBy
{
  public:
    static BezierTo* create(float duration, const BezierConfig& config);

    bool initWithDuration(float duration, const BezierConfig& config);
    BezierTo* clone() const override;
    // Not reversible: logs and returns null.
    BezierTo* reverse() const override;
    void startWithTarget(Node* target) override;

  protected:
    BezierConfig _toConfig;
};

class ScaleTo : public ActionInterval
{
  public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);

    bool initWithDuration(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    // Not reversible: logs and returns null.
    ScaleTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

  protected:
    float _startScaleX = 1.f, _startScaleY = 1.f;
    float _endScaleX = 1.f, _endScaleY = 1.f;
    float _deltaX = 0.f, _deltaY = 0.f;
};

// Multiplies the scale at start by the factors.
class ScaleBy : public ScaleTo
{
  public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);

    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;
};

// Turns to an angle (clockwise degrees) the shortest way round. The uniform
// form sets both rotation axes.
class RotateTo : public ActionInterval
{
  public:
    static RotateTo* create(float duration, float angle);
    static RotateTo* create(float duration, float angleX, float angleY);

    bool initWithDuration(float duration, float angleX, float angleY);
    RotateTo* clone() const override;
    // Not reversible: logs and returns null.
    RotateTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

  protected:
    float _dstX = 0.f, _dstY = 0.f;
    float _startX = 0.f, _startY = 0.f;
    float _diffX = 0.f, _diffY = 0.f;
};

// Turns by an angle (clockwise degrees).
class RotateBy : public ActionInterval
{
  public:
    static RotateBy* create(float duration, float angle);
    static RotateBy* create(float duration, float angleX, float angleY);

    bool initWithDuration(float duration, float angleX, float angleY);
    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

  protected:
    float _deltaX = 0.f, _deltaY = 0.f;
    float _startX = 0.f, _startY = 0.f;
};

// Skews to angles in degrees.
class SkewTo : public ActionInterval
{
  public:
    static SkewTo* create(float duration, float skewX, float skewY);

    bool initWithDuration(float duration, float skewX, float skewY);
    SkewTo* clone() const override;
    // Not reversible: logs and returns null.
    SkewTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

  protected:
    float _endX = 0.f, _endY = 0.f;
    float _startX = 0.f, _startY = 0.f;
    float _deltaX = 0.f, _deltaY = 0.f;
};

class SkewBy : public SkewTo
{
  public:
    static SkewBy* create(float duration, float deltaSkewX, float deltaSkewY);

    bool initWithDuration(float duration, float deltaSkewX, float deltaSkewY);
    SkewBy* clone() const override;
    SkewBy* reverse() const override;
    void startWithTarget(Node* target) override;
};

// Fades the node's own opacity to a byte value.
class FadeTo : public ActionInterval
{
  public:
    static FadeTo* create(float duration, uint8_t opacity);

    bool initWithDuration(float duration, uint8_t opacity);
    FadeTo* clone() const override;
    // Not reversible: logs and returns null.
    FadeTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

  protected:
    uint8_t _toOpacity = 255;
    uint8_t _fromOpacity = 255;
};

// Fades to 255.
class FadeIn : public FadeTo
{
  public:
    static FadeIn* create(float duration);

    FadeIn* clone() const override;
    FadeTo* reverse() const override;
};

// Fades to 0.
class FadeOut : public FadeTo
{
  public:
    static FadeOut* create(float duration);

    FadeOut* clone() const override;
    FadeTo* reverse() const override;
};

// Tints the node's own colour to a value.
class TintTo : public ActionInterval
{
  public:
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    static TintTo* create(float duration, const Color3B& color);

    bool initWithDuration(float duration, const Color3B& color);
    TintTo* clone() const override;
    // Not reversible: logs and returns null.
    TintTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

  protected:
    Color3B _to;
    Color3B _from;
};

// Adds signed deltas to each colour channel; channels are clamped to 0-255.
class TintBy : public ActionInterval
{
  public:
    static TintBy* create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);

    bool initWithDuration(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
    TintBy* clone() const override;
    TintBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

  protected:
    int16_t _deltaR = 0, _deltaG = 0, _deltaB = 0;
    int16_t _fromR = 0, _fromG = 0, _fromB = 0;
};

// Toggles visibility `blinks` times; the visibility at start comes back on stop.
class Blink : public ActionInterval
{
  public:
    static Blink* create(float duration, int blinks);

    bool initWithDuration(float duration, int blinks);
    Blink* clone() const override;
    Blink* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;

  protected:
    int _times = 1;
    bool _originalState = true;
};

} // namespace fenmo2d

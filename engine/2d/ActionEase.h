#pragma once

#include "2d/Action.h"

namespace fenmo2d {

// Wraps an interval action and hands it eased progress. Takes the inner
// action's duration; start and stop are forwarded to it.
class ActionEase : public ActionInterval
{
  public:
    ~ActionEase() override;
    // False (and logged) for a null action.
    bool initWithAction(ActionInterval* action);
    ActionInterval* getInnerAction() const { return _inner; }

    ActionEase* clone() const override = 0;
    ActionEase* reverse() const override = 0;
    void startWithTarget(Node* target) override;
    void stop() override;
    void abandon() override;
    // Hands the time to the inner action unchanged; subclasses ease it.
    void update(float time) override;

  protected:
    ActionEase() = default;
    ActionInterval* _inner = nullptr; // retained
};

// An ease with one rate parameter.
class EaseRateAction : public ActionEase
{
  public:
    bool initWithAction(ActionInterval* action, float rate);
    float getRate() const { return _rate; }
    void setRate(float rate) { _rate = rate; }

  protected:
    EaseRateAction() = default;
    float _rate = 2.f;
};

#define FENMO_DECLARE_RATE_EASE(Name)                                                                        \
    class Name : public EaseRateAction                                                                       \
    {                                                                                                        \
      public:                                                                                                \
        static Name* create(ActionInterval* action, float rate);                                             \
        Name() = default;                                                                                    \
        Name* clone() const override;                                                                        \
        ActionEase* reverse() const override;                                                                \
        void update(float time) override;                                                                    \
    };

// t^rate.
FENMO_DECLARE_RATE_EASE(EaseIn)
// t^(1/rate).
FENMO_DECLARE_RATE_EASE(EaseOut)
// With q = 2t: 0.5 q^rate while q < 1, else 1 - 0.5 (2 - q)^rate.
FENMO_DECLARE_RATE_EASE(EaseInOut)

// An elastic ease; the period is in units of progress.
class EaseElastic : public ActionEase
{
  public:
    static constexpr float DEFAULT_PERIOD = 0.3f;

    bool initWithAction(ActionInterval* action, float period = DEFAULT_PERIOD);
    float getPeriod() const { return _period; }
    void setPeriod(float period) { _period = period; }

  protected:
    EaseElastic() = default;
    float _period = DEFAULT_PERIOD;
};

#define FENMO_DECLARE_ELASTIC_EASE(Name)                                                                     \
    class Name : public EaseElastic                                                                          \
    {                                                                                                        \
      public:                                                                                                \
        static Name* create(ActionInterval* action, float period = DEFAULT_PERIOD);                          \
        Name() = default;                                                                                    \
        Name* clone() const override;                                                                        \
        ActionEase* reverse() const override;                                                                \
        void update(float time) override;                                                                    \
    };

FENMO_DECLARE_ELASTIC_EASE(EaseElasticIn)
FENMO_DECLARE_ELASTIC_EASE(EaseElasticOut)
FENMO_DECLARE_ELASTIC_EASE(EaseElasticInOut)

// Eases without parameters. The reverse of an "In" ease is the matching
// "Out" ease around the reversed action, and the other way round; "InOut"
// eases reverse to themselves.
#define FENMO_DECLARE_EASE(Name)                                                                             \
    class Name : public ActionEase                                                                           \
    {                                                                                                        \
      public:                                                                                                \
        static Name* create(ActionInterval* action);                                                         \
        Name() = default;                                                                                    \
        Name* clone() const override;                                                                        \
        ActionEase* reverse() const override;                                                                \
        void update(float time) override;                                                                    \
    };

FENMO_DECLARE_EASE(EaseBounceIn)
FENMO_DECLARE_EASE(EaseBounceOut)
FENMO_DECLARE_EASE(EaseBounceInOut)
FENMO_DECLARE_EASE(EaseBackIn)
FENMO_DECLARE_EASE(EaseBackOut)
FENMO_DECLARE_EASE(EaseBackInOut)
FENMO_DECLARE_EASE(EaseSineIn)
FENMO_DECLARE_EASE(EaseSineOut)
FENMO_DECLARE_EASE(EaseSineInOut)
FENMO_DECLARE_EASE(EaseExponentialIn)
FENMO_DECLARE_EASE(EaseExponentialOut)
FENMO_DECLARE_EASE(EaseExponentialInOut)
FENMO_DECLARE_EASE(EaseCircleActionIn)
FENMO_DECLARE_EASE(EaseCircleActionOut)
FENMO_DECLARE_EASE(EaseCircleActionInOut)
FENMO_DECLARE_EASE(EaseQuadraticActionIn)
FENMO_DECLARE_EASE(EaseQuadraticActionOut)
FENMO_DECLARE_EASE(EaseQuadraticActionInOut)
FENMO_DECLARE_EASE(EaseCubicActionIn)
FENMO_DECLARE_EASE(EaseCubicActionOut)
FENMO_DECLARE_EASE(EaseCubicActionInOut)
FENMO_DECLARE_EASE(EaseQuarticActionIn)
FENMO_DECLARE_EASE(EaseQuarticActionOut)
FENMO_DECLARE_EASE(EaseQuarticActionInOut)
FENMO_DECLARE_EASE(EaseQuinticActionIn)
FENMO_DECLARE_EASE(EaseQuinticActionOut)
FENMO_DECLARE_EASE(EaseQuinticActionInOut)

#undef FENMO_DECLARE_RATE_EASE
#undef FENMO_DECLARE_ELASTIC_EASE
#undef FENMO_DECLARE_EASE

// Progress along a cubic Bezier in one dimension: p0 at t = 0, p3 at t = 1.
class EaseBezierAction : public ActionEase
{
  public:
    // Parameters default to linear progress (0, 1/3, 2/3, 1) until setBezierParamer.
    static EaseBezierAction* create(ActionInterval* action);
    EaseBezierAction() = default;

    void setBezierParamer(float p0, float p1, float p2, float p3);
    EaseBezierAction* clone() const override;
    // The reversed inner action retraces the forward path: parameters (1-p3, 1-p2, 1-p1, 1-p0).
    EaseBezierAction* reverse() const override;
    void update(float time) override;

  protected:
    float _p0 = 0.f, _p1 = 1.f / 3.f, _p2 = 2.f / 3.f, _p3 = 1.f;
};

// Holds the inner action at its end value from the first step on (update(0)
// only for a negative time): a timeline keyframe whose easing is "instant".
// The clone shares the inner action.
class EaseInstant : public ActionEase
{
  public:
    // Null for a null inner action.
    static EaseInstant* create(ActionInterval* action);
    EaseInstant() = default;

    EaseInstant* clone() const override;
    // Around the inner action's reverse: null when it has none.
    EaseInstant* reverse() const override;
    void update(float time) override;
};

} // namespace fenmo2d

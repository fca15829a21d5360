/*
 * Runs an interval action on a bent time line: an ease keeps its own clock, turns the progress
 * that ActionInterval::step computes into an eased value in update, and passes that to the inner
 * action's update. The inner action is never stepped from here, so its own elapsed time plays no
 * part and the ease's clock decides when the run ends. An ease needs its inner action before it is
 * started; start, stop and abandon then reach both. Macros generate the curve classes, which
 * differ in curve, reverse partner and optional parameter, while the Bezier and instant eases are
 * written out by hand.
 */
#include "2d/ActionEase.h"

#include "2d/ActionInterval.h"
#include "2d/ActionTweenFunction.h"
#include "base/Log.h"

namespace fenmo2d {

// ---------------------------------------------------------------- ActionEase

ActionEase::~ActionEase()
{
    // Gives back the reference taken in initWithAction.
    FENMO_SAFE_RELEASE(_inner);
}

// The inner duration is read once, here, so a later setDuration on the inner action does not
// change the length of the ease. Calling this again swaps the inner action and resets the clock; a
// null action leaves the old inner action and duration as they were.
bool ActionEase::initWithAction(ActionInterval* action)
{
    if (!action) {
        log("ActionEase: a null inner action");
        return false;
    }
    // The duration is normalized on the way: an inner duration that is 0, negative or not finite
    // becomes the minimum one, and the first step then goes straight to progress 1.
    if (!ActionInterval::initWithDuration(action->getDuration())) return false;
    // Retain comes before release: if the new action is the one already held and this is its last
    // reference, the other order would destroy it before it is stored again.
    action->retain();
    FENMO_SAFE_RELEASE(_inner);
    _inner = action;
    return true;
}

// The base call must come first because it sets _target, which the next line tests and passes on.
// With a null target the inner action is not started, although the ease's own clock is reset all
// the same.
void ActionEase::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    if (_inner && _target) _inner->startWithTarget(_target);
}

// The inner action is stopped while this ease still has its target; the base call then clears
// _target and changes the run serial.
void ActionEase::stop()
{
    if (_inner) _inner->stop();
    ActionInterval::stop();
}

// Unlike stop, the base version only changes the run serial and leaves _target set. Passing the
// call on lets an inner composite notice that its run has ended too.
void ActionEase::abandon()
{
    ActionInterval::abandon();
    if (_inner) _inner->abandon();
}

void ActionEase::update(float time)
{
    // _inner is null when no initWithAction call has succeeded; the update then has no effect.
    if (_inner) _inner->update(time);
}

// The shared setup runs first, so a null action returns false and keeps the old rate. The
// generated update methods read _rate on each call, so setRate during a run bends the progress
// from the next update on.
bool EaseRateAction::initWithAction(ActionInterval* action, float rate)
{
    if (!ActionEase::initWithAction(action)) return false;
    _rate = rate;
    return true;
}

// The period is stored only once the shared setup has succeeded. The generated clone and reverse
// hand it on, so a copy does not fall back to DEFAULT_PERIOD.
bool EaseElastic::initWithAction(ActionInterval* action, float period)
{
    if (!ActionEase::initWithAction(action)) return false;
    _period = period;
    return true;
}

namespace {
// The reversed inner action, or null (logged) when it has none.
ActionInterval* reversedInner(const ActionInterval* inner, const char* name)
{
    // A null result stands for two cases, no inner action and an inner action whose reverse gives
    // null. The reverse methods that use this helper turn it into a null result of their own, so
    // their callers must check for it.
    ActionInterval* r = inner ? inner->reverse() : nullptr;
    if (!r) logWarning("%s: the inner action has no reverse", name);
    return r;
}
} // namespace

// ---------------------------------------------------------------- Rate eases

#define FENMO_DEFINE_RATE_EASE(Name, Reverse, Curve)                                                         \
    Name* Name::create(ActionInterval* action, float rate)                                                   \
    {                                                                                                        \
        return detail::createAction<Name>([&](Name* e) { return e->initWithAction(action, rate); });         \
    }                                                                                                        \
    Name* Name::clone() const                                                                                \
    {                                                                                                        \
        return _inner ? create(_inner->clone(), _rate) : nullptr;                                            \
    }                                                                                                        \
    ActionEase* Name::reverse() const                                                                        \
    {                                                                                                        \
        ActionInterval* r = reversedInner(_inner, #Name);                                                    \
        return r ? Reverse::create(r, _rate) : nullptr;                                                      \
    }                                                                                                        \
    void Name::update(float time)                                                                            \
    {                                                                                                        \
        if (_inner) _inner->update(tweenfunc::Curve(time, _rate));                                           \
    }

// Arguments are the class, the class its reverse builds, and the tweenfunc curve. EaseIn with rate
// 2 at time 0.5 hands its inner action 0.5^2 = 0.25; its reverse is an EaseOut with rate 2 around
// the reversed action, which at 0.5 hands over 0.5^(1/2), about 0.71. Partners must name each
// other, or reversing twice would not lead back to the same class. The curve's result is passed on
// without clamping.
FENMO_DEFINE_RATE_EASE(EaseIn, EaseOut, easeIn)
FENMO_DEFINE_RATE_EASE(EaseOut, EaseIn, easeOut)
FENMO_DEFINE_RATE_EASE(EaseInOut, EaseInOut, easeInOut)

// ---------------------------------------------------------------- Elastic eases

#define FENMO_DEFINE_ELASTIC_EASE(Name, Reverse, Curve)                                                      \
    Name* Name::create(ActionInterval* action, float period)                                                 \
    {                                                                                                        \
        return detail::createAction<Name>([&](Name* e) { return e->initWithAction(action, period); });       \
    }                                                                                                        \
    Name* Name::clone() const                                                                                \
    {                                                                                                        \
        return _inner ? create(_inner->clone(), _period) : nullptr;                                          \
    }                                                                                                        \
    ActionEase* Name::reverse() const                                                                        \
    {                                                                                                        \
        ActionInterval* r = reversedInner(_inner, #Name);                                                    \
        return r ? Reverse::create(r, _period) : nullptr;                                                    \
    }                                                                                                        \
    void Name::update(float time)                                                                            \
    {                                                                                                        \
        if (_inner) _inner->update(tweenfunc::Curve(time, _period));                                         \
    }

FENMO_DEFINE_ELASTIC_EASE(EaseElasticIn, EaseElasticOut, elasticEaseIn)
FENMO_DEFINE_ELASTIC_EASE(EaseElasticOut, EaseElasticIn, elasticEaseOut)
FENMO_DEFINE_ELASTIC_EASE(EaseElasticInOut, EaseElasticInOut, elasticEaseInOut)

// ---------------------------------------------------------------- Plain eases

#define FENMO_DEFINE_EASE(Name, Reverse, Curve)                                                              \
    Name* Name::create(ActionInterval* action)                                                               \
    {                                                                                                        \
        return detail::createAction<Name>([&](Name* e) { return e->initWithAction(action); });               \
    }                                                                                                        \
    Name* Name::clone() const                                                                                \
    {                                                                                                        \
        return _inner ? create(_inner->clone()) : nullptr;                                                   \
    }                                                                                                        \
    ActionEase* Name::reverse() const                                                                        \
    {                                                                                                        \
        ActionInterval* r = reversedInner(_inner, #Name);                                                    \
        return r ? Reverse::create(r) : nullptr;                                                             \
    }                                                                                                        \
    void Name::update(float time)                                                                            \
    {                                                                                                        \
        if (_inner) _inner->update(tweenfunc::Curve(time));                                                  \
    }

FENMO_DEFINE_EASE(EaseBounceIn, EaseBounceOut, bounceEaseIn)
FENMO_DEFINE_EASE(EaseBounceOut, EaseBounceIn, bounceEaseOut)
FENMO_DEFINE_EASE(EaseBounceInOut, EaseBounceInOut, bounceEaseInOut)
FENMO_DEFINE_EASE(EaseBackIn, EaseBackOut, backEaseIn)
FENMO_DEFINE_EASE(EaseBackOut, EaseBackIn, backEaseOut)
FENMO_DEFINE_EASE(EaseBackInOut, EaseBackInOut, backEaseInOut)
FENMO_DEFINE_EASE(EaseSineIn, EaseSineOut, sineEaseIn)
FENMO_DEFINE_EASE(EaseSineOut, EaseSineIn, sineEaseOut)
FENMO_DEFINE_EASE(EaseSineInOut, EaseSineInOut, sineEaseInOut)
FENMO_DEFINE_EASE(EaseExponentialIn, EaseExponentialOut, expoEaseIn)
FENMO_DEFINE_EASE(EaseExponentialOut, EaseExponentialIn, expoEaseOut)
FENMO_DEFINE_EASE(EaseExponentialInOut, EaseExponentialInOut, expoEaseInOut)
FENMO_DEFINE_EASE(EaseCircleActionIn, EaseCircleActionOut, circEaseIn)
FENMO_DEFINE_EASE(EaseCircleActionOut, EaseCircleActionIn, circEaseOut)
FENMO_DEFINE_EASE(EaseCircleActionInOut, EaseCircleActionInOut, circEaseInOut)
FENMO_DEFINE_EASE(EaseQuadraticActionIn, EaseQuadraticActionOut, quadEaseIn)
FENMO_DEFINE_EASE(EaseQuadraticActionOut, EaseQuadraticActionIn, quadEaseOut)
FENMO_DEFINE_EASE(EaseQuadraticActionInOut, EaseQuadraticActionInOut, quadEaseInOut)
FENMO_DEFINE_EASE(EaseCubicActionIn, EaseCubicActionOut, cubicEaseIn)
FENMO_DEFINE_EASE(EaseCubicActionOut, EaseCubicActionIn, cubicEaseOut)
FENMO_DEFINE_EASE(EaseCubicActionInOut, EaseCubicActionInOut, cubicEaseInOut)
FENMO_DEFINE_EASE(EaseQuarticActionIn, EaseQuarticActionOut, quartEaseIn)
FENMO_DEFINE_EASE(EaseQuarticActionOut, EaseQuarticActionIn, quartEaseOut)
FENMO_DEFINE_EASE(EaseQuarticActionInOut, EaseQuarticActionInOut, quartEaseInOut)
FENMO_DEFINE_EASE(EaseQuinticActionIn, EaseQuinticActionOut, quintEaseIn)
FENMO_DEFINE_EASE(EaseQuinticActionOut, EaseQuinticActionIn, quintEaseOut)
FENMO_DEFINE_EASE(EaseQuinticActionInOut, EaseQuinticActionInOut, quintEaseInOut)

#undef FENMO_DEFINE_RATE_EASE
#undef FENMO_DEFINE_ELASTIC_EASE
#undef FENMO_DEFINE_EASE

// ---------------------------------------------------------------- EaseBezierAction

EaseBezierAction* EaseBezierAction::create(ActionInterval* action)
{
    return detail::createAction<EaseBezierAction>(
        [&](EaseBezierAction* e) { return e->initWithAction(action); });
}

// The points are stored unchecked and take effect at the next update. The inner action starts at
// its start state only with p0 = 0 and ends at its end state only with p3 = 1, because those are
// the values it receives at times 0 and 1.
void EaseBezierAction::setBezierParamer(float p0, float p1, float p2, float p3)
{
    _p0 = p0;
    _p1 = p1;
    _p2 = p2;
    _p3 = p3;
}

EaseBezierAction* EaseBezierAction::clone() const
{
    EaseBezierAction* e = _inner ? create(_inner->clone()) : nullptr;
    // create leaves the default linear points in place, so the curve has to be copied separately.
    if (e) e->setBezierParamer(_p0, _p1, _p2, _p3);
    return e;
}

EaseBezierAction* EaseBezierAction::reverse() const
{
    ActionInterval* r = reversedInner(_inner, "EaseBezierAction");
    EaseBezierAction* e = r ? create(r) : nullptr;
    // Swapping the order and subtracting from 1 mirrors the curve. Points (0, 0.1, 0.2, 1) become
    // (0, 0.8, 0.9, 1): at time 0.5 the forward curve gives 0.2375 and the reversed one 0.7625,
    // which is 1 - 0.2375, so the reversed inner action is at the same place on the path.
    if (e) e->setBezierParamer(1.f - _p3, 1.f - _p2, 1.f - _p1, 1.f - _p0);
    return e;
}

void EaseBezierAction::update(float time)
{
    // Time is the curve parameter itself; there is no second axis to solve for, as there would be
    // with a two-dimensional timing curve.
    if (_inner) _inner->update(tweenfunc::bezieratFunction(_p0, _p1, _p2, _p3, time));
}

EaseInstant* EaseInstant::create(ActionInterval* action)
{
    // Checked before createAction so that null comes back without the log line of initWithAction.
    // reverse relies on this when the inner action's reverse is null.
    if (!action) return nullptr;
    return detail::createAction<EaseInstant>([&](EaseInstant* a) { return a->initWithAction(action); });
}

EaseInstant* EaseInstant::clone() const
{
    // Passes _inner itself, not a clone, so both eases retain one action. That action has a single
    // target, the one given by whichever ease was started last.
    return create(_inner);
}

EaseInstant* EaseInstant::reverse() const
{
    return _inner ? create(_inner->reverse()) : nullptr;
}

void EaseInstant::update(float time)
{
    // The first step of a normal run passes 0, which already maps to 1 here. The ease still lasts
    // its full duration, and each later step applies the end value again.
    if (_inner) _inner->update(time < 0.f ? 0.f : 1.f);
}

} // namespace fenmo2d

/*
 * Builds timed actions that animate a node's position, scale, rotation, skew, opacity, color and
 * visibility, and composites that order, combine, repeat or rescale other actions. A run goes from
 * startWithTarget, which captures the node's current values, through update with a progress from 0
 * to 1, which writes new values, to stop. Sequence, Spawn and Repeat turn their own progress into
 * a progress for their children, while RepeatForever and Speed hand on step with a time in
 * seconds. Composites hold a reference to their children and release it in the destructor. Their
 * children can run user callbacks, so they compare the run serial before touching a child again.
 */
#include "2d/ActionInterval.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "2d/ActionInstant.h"
#include "2d/ActionTweenFunction.h"
#include "2d/Node.h"
#include "base/Log.h"
#include "base/Scheduler.h"

namespace fenmo2d {

namespace {

// Callbacks run by children may stop the running action or remove its node;
// the action manager keeps the top-level action (and so every child) and the
// target alive until the step returns. A composite notes its run serial before
// it updates a child and returns at once when the child's callback ended the
// run (stopped, abandoned or restarted it).

// An instant action that has done its work and must not run again until restarted.
bool finishedInstant(const ActionInstant* action)
{
    // A null action gives false, so callers can pass the cached asInstant result of a child that
    // is not instant.
    return action && action->hasDoneFlag() && action->isUpdateDone();
}

// A child of a composite stays done (is not updated again) while current.
bool staysDone(const FiniteTimeAction* action, const ActionInstant* instant)
{
    // Instants are judged by their done flag and other children by isDone. A Repeat child, for
    // example, reports done once its rounds are spent, even if the parent still has time left.
    return instant ? finishedInstant(instant) : action->isDone();
}

// The action and instant arguments describe the same child, and instant is null for one that is
// not instant. Such a child is always updated, while an instant is updated only until it has done
// its work in this run.
void updateChild(FiniteTimeAction* action, const ActionInstant* instant, float time)
{
    if (!finishedInstant(instant)) action->update(time);
}

// The interval base stores zero durations as a tiny positive one; composites
// count them as zero so that such actions run at once when reached.
float lengthOf(const FiniteTimeAction* action)
{
    // Without this, a sequence of two instant actions would get a tiny but real split between them
    // instead of treating both as having no length.
    float d = action->getDuration();
    return d <= FLT_EPSILON ? 0.f : d;
}

// Scheduler::TIME_EPSILON in the 0..1 time of an action of `duration` seconds.
float timeSlack(float duration)
{
    // Dividing turns seconds into progress: for a 2 second action the slack is half of
    // TIME_EPSILON. A zero duration has no usable fraction, so it returns 0 rather than dividing
    // by zero.
    return duration > 0.f ? static_cast<float>(Scheduler::TIME_EPSILON / duration) : 0.f;
}

// Only reports the problem. Callers return before they read start values from the node, and their
// update methods test _target again, so a run without a target changes nothing.
Node* requireTarget(Node* target, const char* name)
{
    if (!target) logWarning("%s: started without a target", name);
    return target;
}

} // namespace

// ---------------------------------------------------------------- Sequence

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two)
{
    return detail::createAction<Sequence>([&](Sequence* s) { return s->initWithTwoActions(one, two); });
}

// Copies the pointers into a std::vector because createFromArray needs a contiguous array and a
// count.
Sequence* Sequence::create(const Vector<FiniteTimeAction*>& actions)
{
    std::vector<FiniteTimeAction*> list(actions.begin(), actions.end());
    return createFromArray(list.data(), list.size());
}

// Folds a list into nested pairs, so A, B, C becomes ((A, B), C). The list ends at count or at the
// first null, whichever comes first: A, null, C plays only A.
Sequence* Sequence::createFromArray(FiniteTimeAction* const* list, size_t count)
{
    size_t n = 0;
    while (n < count && list[n])
        ++n;
    if (n == 0) {
        logWarning("Sequence: no actions");
        return nullptr;
    }
    // A sequence needs two children, so a single action is paired with an ExtraAction, which has
    // no work to do.
    if (n == 1) return createWithTwoActions(list[0], ExtraAction::create());
    Sequence* result = createWithTwoActions(list[0], list[1]);
    // Each pass wraps the result so far as the first child of a new pair. The loop ends early if a
    // pair could not be made, and null is then returned.
    for (size_t i = 2; i < n && result; ++i)
        result = createWithTwoActions(result, list[i]);
    return result;
}

Sequence::~Sequence()
{
    FENMO_SAFE_RELEASE(_actions[0]);
    FENMO_SAFE_RELEASE(_actions[1]);
}

// Sets the total length and the point where the second child takes over. Children of 1 and 3
// seconds give a total of 4 and a _split of 0.25. The children are stored and retained only after
// the checks have passed.
bool Sequence::initWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two)
{
    if (!one || !two) {
        log("Sequence: a null action");
        return false;
    }
    float d0 = lengthOf(one);
    float total = d0 + lengthOf(two);
    if (!ActionInterval::initWithDuration(total)) return false;
    // When both children have no length the split is 0, so the first update goes straight to the
    // second child and runs the first one whole on the way.
    _split = total > 0.f ? d0 / total : 0.f;
    // The switch comes slightly before the exact split, so a frame that falls short of it by no
    // more than the scheduler's slack still counts as having reached it.
    _switchAt = _split - timeSlack(_duration);
    _actions[0] = one;
    _actions[1] = two;
    one->retain();
    two->retain();
    // Looked up once here, so that update can tell instants apart without asking on each frame.
    // The pointers refer to the children retained above and need no reference of their own.
    _instants[0] = one->asInstant();
    _instants[1] = two->asInstant();
    return true;
}

// Clones both children, because an action carries the state of its own run and cannot be shared
// between two sequences. A null child makes initWithTwoActions refuse the pair.
Sequence* Sequence::clone() const
{
    FiniteTimeAction* a = _actions[0] ? _actions[0]->clone() : nullptr;
    FiniteTimeAction* b = _actions[1] ? _actions[1]->clone() : nullptr;
    return createWithTwoActions(a, b);
}

// Reverses each child and also swaps them, so the last movement is undone first. One child without
// a reverse, such as a MoveTo, makes the whole sequence irreversible.
Sequence* Sequence::reverse() const
{
    FiniteTimeAction* b = _actions[1] ? _actions[1]->reverse() : nullptr;
    FiniteTimeAction* a = _actions[0] ? _actions[0]->reverse() : nullptr;
    if (!a || !b) {
        logWarning("Sequence: an action has no reverse");
        return nullptr;
    }
    return createWithTwoActions(b, a);
}

// Marks that no child is current. The children are started later by update, each when its turn
// comes, so the second one captures the node's values as the first one left them.
void Sequence::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _last = -1;
}

// Stops only the child that is current, since update has already stopped the one before it when it
// switched.
void Sequence::stop()
{
    if (_last != -1 && _actions[_last]) _actions[_last]->stop();
    ActionInterval::stop();
}

// Reaches both children whichever is current, and ends this action's own run before theirs.
void Sequence::abandon()
{
    ActionInterval::abandon();
    for (FiniteTimeAction* a : _actions)
        if (a) a->abandon();
}

// Picks the child for progress t, finishes the one being left, then starts and updates the chosen
// one. With a split of 0.25, t = 0.5 selects the second child with a progress of (0.5 - 0.25) /
// 0.75, about 0.33.
void Sequence::update(float t)
{
    Node* target = _target;
    if (!_actions[0] || !target) return;
    // Compared after each child update that is followed by more work. A different value means a
    // callback ended this run, and going on would start or stop children that no longer belong to
    // it.
    const unsigned int run = runSerial();

    int found;
    float newT;
    if (t < _switchAt) {
        found = 0;
        newT = _split > 0.f ? t / _split : 1.f;
    } else {
        found = 1;
        // Because the switch comes early, t can still be just below _split, which would give a
        // negative progress; max holds it at 0. A split of 1 means the second child has no length,
        // so it gets 1 and completes at once.
        newT = _split >= 1.f ? 1.f : std::max(0.f, (t - _split) / (1.f - _split));
    }

    if (found == 1) {
        if (_last == -1) {
            // The first action was skipped over (zero length or a long frame): run it whole.
            _actions[0]->startWithTarget(target);
            updateChild(_actions[0], _instants[0], 1.f);
            if (runSerial() != run) return; // a callback of the first action ended this sequence
            _actions[0]->stop();
        } else if (_last == 0) {
            // The last frame seldom lands exactly on the split, so the first child is given its
            // final progress of 1 before it is stopped. Otherwise it would end short of its end
            // value.
            updateChild(_actions[0], _instants[0], 1.f);
            if (runSerial() != run) return;
            _actions[0]->stop();
        }
    } else if (_last == 1) {
        // Time went backwards into the first action.
        _actions[1]->update(0.f);
        if (runSerial() != run) return;
        _actions[1]->stop();
    }

    // A child that is still current and already done is left alone, so an instant action at the
    // end of a sequence does not fire again on later frames.
    if (found == _last && staysDone(_actions[found], _instants[found])) return;
    if (found != _last) _actions[found]->startWithTarget(target);
    // Set before the update, because a callback inside it may call stop, which uses _last to find
    // the child to stop.
    _last = found;
    _actions[found]->update(newT);
}

// ---------------------------------------------------------------- Spawn

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two)
{
    return detail::createAction<Spawn>([&](Spawn* s) { return s->initWithTwoActions(one, two); });
}

Spawn* Spawn::create(const Vector<FiniteTimeAction*>& actions)
{
    std::vector<FiniteTimeAction*> list(actions.begin(), actions.end());
    return createFromArray(list.data(), list.size());
}

// Works like Sequence::createFromArray: the list ends at the first null, a single action is paired
// with an ExtraAction, and longer lists nest to the left. Nested spawns still start together,
// because startWithTarget passes straight down.
Spawn* Spawn::createFromArray(FiniteTimeAction* const* list, size_t count)
{
    size_t n = 0;
    while (n < count && list[n])
        ++n;
    if (n == 0) {
        logWarning("Spawn: no actions");
        return nullptr;
    }
    if (n == 1) return createWithTwoActions(list[0], ExtraAction::create());
    Spawn* result = createWithTwoActions(list[0], list[1]);
    for (size_t i = 2; i < n && result; ++i)
        result = createWithTwoActions(result, list[i]);
    return result;
}

Spawn::~Spawn()
{
    FENMO_SAFE_RELEASE(_one);
    FENMO_SAFE_RELEASE(_two);
}

// Makes both children equally long so that they can share one progress value. For 1 and 3 seconds
// the spawn lasts 3, and the shorter child becomes a sequence of itself and a 2 second delay.
// Children of equal length are used as they are.
bool Spawn::initWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two)
{
    if (!one || !two) {
        log("Spawn: a null action");
        return false;
    }
    float d1 = lengthOf(one);
    float d2 = lengthOf(two);
    if (!ActionInterval::initWithDuration(std::max(d1, d2))) return false;
    if (d1 > d2)
        two = Sequence::createWithTwoActions(two, DelayTime::create(d1 - d2));
    else if (d2 > d1)
        one = Sequence::createWithTwoActions(one, DelayTime::create(d2 - d1));
    // Padding goes through create calls that can return null, so both pointers are checked again
    // before they are retained.
    if (!one || !two) return false;
    _one = one;
    _two = two;
    one->retain();
    two->retain();
    // Taken after the padding, so an instant child that was padded is treated as the sequence it
    // now belongs to. That inner sequence then keeps the instant from running twice.
    _instants[0] = one->asInstant();
    _instants[1] = two->asInstant();
    return true;
}

Spawn* Spawn::clone() const
{
    FiniteTimeAction* a = _one ? _one->clone() : nullptr;
    FiniteTimeAction* b = _two ? _two->clone() : nullptr;
    return createWithTwoActions(a, b);
}

// Reverses both children but does not swap them, since they run at the same time. The children may
// already be padded, and the reverse of a padded child waits first and then plays.
Spawn* Spawn::reverse() const
{
    FiniteTimeAction* a = _one ? _one->reverse() : nullptr;
    FiniteTimeAction* b = _two ? _two->reverse() : nullptr;
    if (!a || !b) {
        logWarning("Spawn: an action has no reverse");
        return nullptr;
    }
    return createWithTwoActions(a, b);
}

void Spawn::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Testing _one covers both children, because initWithTwoActions sets either both or neither.
    if (!_one || !_target) return;
    _one->startWithTarget(_target);
    _two->startWithTarget(_target);
}

void Spawn::stop()
{
    if (_one) _one->stop();
    if (_two) _two->stop();
    ActionInterval::stop();
}

// Both children get the same progress, the first one before the second. If a callback of the first
// ends the run, the second is not updated in this frame.
void Spawn::update(float t)
{
    if (!_one || !_target) return;
    const unsigned int run = runSerial();
    updateChild(_one, _instants[0], t);
    if (runSerial() != run) return; // ended by a callback
    updateChild(_two, _instants[1], t);
}

void Spawn::abandon()
{
    ActionInterval::abandon();
    if (_one) _one->abandon();
    if (_two) _two->abandon();
}

// ---------------------------------------------------------------- Repeat

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times)
{
    return detail::createAction<Repeat>([&](Repeat* r) { return r->initWithAction(action, times); });
}

Repeat::~Repeat()
{
    FENMO_SAFE_RELEASE(_inner);
}

// The length is that of one round times the count, so 0.5 seconds repeated 4 times lasts 2. A
// count of 0 is accepted and makes an action that is done from the start.
bool Repeat::initWithAction(FiniteTimeAction* action, unsigned int times)
{
    if (!action) {
        log("Repeat: a null action");
        return false;
    }
    if (!ActionInterval::initWithDuration(lengthOf(action) * static_cast<float>(times))) return false;
    _inner = action;
    _inner->retain();
    _instant = action->asInstant();
    _times = times;
    // Measured against one round, not the whole action, because update compares it with a time
    // counted in rounds.
    _roundSlack = timeSlack(lengthOf(action));
    return true;
}

Repeat* Repeat::clone() const
{
    return create(_inner ? _inner->clone() : nullptr, _times);
}

Repeat* Repeat::reverse() const
{
    FiniteTimeAction* r = _inner ? _inner->reverse() : nullptr;
    if (!r) {
        logWarning("Repeat: the action has no reverse");
        return nullptr;
    }
    return create(r, _times);
}

// Counting finished rounds lets the action end as soon as the last one is complete, even if the
// base does not yet regard its time as over.
bool Repeat::isDone() const
{
    return _total >= _times || ActionInterval::isDone();
}

void Repeat::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _total = 0;
    // Starts the first round here. With a count of 0 there is no round to start, and update
    // returns at once for the same reason.
    if (_inner && _times > 0 && _target) _inner->startWithTarget(_target);
}

void Repeat::stop()
{
    // After the last round update has already stopped the inner action, so it is stopped here only
    // if rounds remain and one is therefore still open.
    if (_inner && _total < _times) _inner->stop();
    ActionInterval::stop();
}

// Completes each round that time has passed, then places the inner action inside the current one.
// With 4 rounds and a jump to t = 0.6, scaled is 2.4: two rounds are run to their end and the
// third is updated to 0.4. The clamp covers a round that ended early through the slack, where the
// difference is slightly negative.
void Repeat::update(float t)
{
    Node* target = _target;
    if (!_inner || !target || _total >= _times) return;
    const unsigned int run = runSerial();
    float scaled = t * static_cast<float>(_times);
    // A round ends when the time reaches it within the scheduler's slack.
    unsigned int reached =
        t >= 1.f ? _times : std::min(_times, static_cast<unsigned int>(scaled + _roundSlack));
    // A long frame may span several rounds. Each gets its own final update, stop and restart, so
    // callbacks fire once per round and relative movements add up in full.
    while (_total < reached) {
        updateChild(_inner, _instant, 1.f);
        if (runSerial() != run) return; // ended by a callback
        _inner->stop();
        // Counted only after the round has been completed and stopped. A callback that stops this
        // action during the update therefore still finds the round open, and stop closes it.
        ++_total;
        if (_total < _times) _inner->startWithTarget(target);
    }
    // An instant action has no middle: it only runs as each round completes.
    if (_total < _times && !_instant)
        _inner->update(std::clamp(scaled - static_cast<float>(_total), 0.f, 1.f));
}

void Repeat::abandon()
{
    ActionInterval::abandon();
    if (_inner) _inner->abandon();
}

// ---------------------------------------------------------------- RepeatForever

RepeatForever* RepeatForever::create(ActionInterval* action)
{
    return detail::createAction<RepeatForever>([&](RepeatForever* r) { return r->initWithAction(action); });
}

RepeatForever::~RepeatForever()
{
    FENMO_SAFE_RELEASE(_inner);
}

// Takes an ActionInterval because step needs its elapsed time and duration to work out how far a
// round has overrun.
bool RepeatForever::initWithAction(ActionInterval* action)
{
    if (!action) {
        log("RepeatForever: a null action");
        return false;
    }
    _inner = action;
    _inner->retain();
    return true;
}

RepeatForever* RepeatForever::clone() const
{
    return create(_inner ? _inner->clone() : nullptr);
}

RepeatForever* RepeatForever::reverse() const
{
    ActionInterval* r = _inner ? _inner->reverse() : nullptr;
    if (!r) {
        logWarning("RepeatForever: the action has no reverse");
        return nullptr;
    }
    return create(r);
}

void RepeatForever::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    if (_inner && _target) _inner->startWithTarget(_target);
}

void RepeatForever::stop()
{
    if (_inner) _inner->stop();
    ActionInterval::stop();
}

// Steps the inner action in seconds and restarts it when it is done, carrying the overrun into the
// next round. An inner length of 1 second with 1.3 elapsed starts the next round 0.3 seconds in,
// so the rhythm does not drift with the frame rate.
void RepeatForever::step(float dt)
{
    Node* target = _target;
    if (!_inner || !target) return;
    const unsigned int run = runSerial();
    _inner->step(dt);
    if (runSerial() != run || !_inner->isDone()) return;
    float duration = _inner->getDuration();
    float over = std::max(0.f, _inner->getElapsed() - duration);
    // Reduces a very long frame to the part that falls inside one round: an overrun of 2.4 on a 1
    // second action becomes 0.4. The whole rounds in between are dropped, unlike in Repeat, which
    // plays each of them.
    if (duration > 0.f && over > duration) over = std::fmod(over, duration);
    _inner->stop();
    // Starting again makes the inner action capture the node's present values, so a repeated
    // MoveBy goes on from where the last round ended.
    _inner->startWithTarget(target);
    _inner->step(0.f); // the first tick of the new round
    // The tick above can already run a callback that ends this action, and the overrun must then
    // not be applied.
    if (runSerial() != run) return;
    _inner->step(over);
}

void RepeatForever::abandon()
{
    ActionInterval::abandon();
    if (_inner) _inner->abandon();
}

// ---------------------------------------------------------------- Speed

Speed* Speed::create(ActionInterval* action, float speed)
{
    return detail::createAction<Speed>([&](Speed* s) { return s->initWithAction(action, speed); });
}

Speed::~Speed()
{
    FENMO_SAFE_RELEASE(_inner);
}

bool Speed::initWithAction(ActionInterval* action, float speed)
{
    if (!action) {
        log("Speed: a null action");
        return false;
    }
    _inner = action;
    _inner->retain();
    _speed = speed;
    return true;
}

Speed* Speed::clone() const
{
    return create(_inner ? _inner->clone() : nullptr, _speed);
}

// Keeps the same factor, since the inner action's reverse already turns the direction round.
Speed* Speed::reverse() const
{
    ActionInterval* r = _inner ? _inner->reverse() : nullptr;
    if (!r) {
        logWarning("Speed: the action has no reverse");
        return nullptr;
    }
    return create(r, _speed);
}

// The end depends on the inner action alone, because its elapsed time is the scaled one. Without
// an inner action it counts as done.
bool Speed::isDone() const
{
    return !_inner || _inner->isDone();
}

void Speed::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    if (_inner && _target) _inner->startWithTarget(_target);
}

void Speed::stop()
{
    if (_inner) _inner->stop();
    Action::stop();
}

// A factor of 2 turns a 0.1 second frame into a 0.2 second step, so the inner action ends in half
// the time. A factor of 0 passes steps of no time and holds it in place.
void Speed::step(float dt)
{
    if (_inner) _inner->step(dt * _speed);
}

void Speed::abandon()
{
    Action::abandon();
    if (_inner) _inner->abandon();
}

// ---------------------------------------------------------------- DelayTime

DelayTime* DelayTime::create(float duration)
{
    return detail::createAction<DelayTime>([&](DelayTime* d) { return d->initWithDuration(duration); });
}

DelayTime* DelayTime::clone() const
{
    return create(_duration);
}

DelayTime* DelayTime::reverse() const
{
    return create(_duration);
}

// Empty on purpose: the waiting comes from the duration kept by the interval base. Spawn uses this
// action to pad its shorter child.
void DelayTime::update(float) {}

// ---------------------------------------------------------------- MoveBy / MoveTo

MoveBy* MoveBy::create(float duration, const Vec2& delta)
{
    return detail::createAction<MoveBy>([&](MoveBy* m) { return m->initWithDuration(duration, delta); });
}

bool MoveBy::initWithDuration(float duration, const Vec2& delta)
{
    if (!ActionInterval::initWithDuration(duration)) return false;
    _delta = delta;
    return true;
}

MoveBy* MoveBy::clone() const
{
    return create(_duration, _delta);
}

MoveBy* MoveBy::reverse() const
{
    return create(_duration, -_delta);
}

void MoveBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    if (!requireTarget(_target, "MoveBy")) return;
    _startPosition = _previousPosition = _target->getPosition();
}

// Adds whatever moved the node since the last frame to the start position, so several movements
// can run on one node together. With a start of 0 and a delta of 100, t = 0.5 writes 50; if
// something else moves the node to 55, the start becomes 5 and t = 0.6 writes 65.
void MoveBy::update(float t)
{
    if (!_target) return;
    Vec2 current = _target->getPosition();
    _startPosition += current - _previousPosition;
    Vec2 next = _startPosition + _delta * t;
    _target->setPosition(next);
    // Must hold exactly what was written to the node, because the next update takes any difference
    // from it as movement from outside.
    _previousPosition = next;
}

MoveTo* MoveTo::create(float duration, const Vec2& position)
{
    return detail::createAction<MoveTo>([&](MoveTo* m) { return m->initWithDuration(duration, position); });
}

bool MoveTo::initWithDuration(float duration, const Vec2& position)
{
    if (!ActionInterval::initWithDuration(duration)) return false;
    _endPosition = position;
    return true;
}

// Passes on the destination rather than _delta, which belongs to one run and is worked out at its
// start.
MoveTo* MoveTo::clone() const
{
    return create(_duration, _endPosition);
}

MoveTo* MoveTo::reverse() const
{
    logWarning("MoveTo: reverse is not supported");
    return nullptr;
}

void MoveTo::startWithTarget(Node* target)
{
    MoveBy::startWithTarget(target);
    // Turns the destination into the offset that MoveBy::update uses. It is measured at each
    // start, so the same action can run again from another place.
    if (_target) _delta = _endPosition - _target->getPosition();
}

// ---------------------------------------------------------------- JumpBy / JumpTo

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps)
{
    return detail::createAction<JumpBy>(
        [&](JumpBy* j) { return j->initWithDuration(duration, delta, height, jumps); });
}

bool JumpBy::initWithDuration(float duration, const Vec2& delta, float height, int jumps)
{
    // Zero jumps is allowed and gives a straight move, because the arc term in update then stays
    // at 0.
    if (jumps < 0) {
        log("JumpBy: negative number of jumps %d", jumps);
        return false;
    }
    if (!ActionInterval::initWithDuration(duration)) return false;
    _delta = delta;
    _height = height;
    _jumps = jumps;
    return true;
}

JumpBy* JumpBy::clone() const
{
    return create(_duration, _delta, _height, _jumps);
}

JumpBy* JumpBy::reverse() const
{
    return create(_duration, -_delta, _height, _jumps);
}

void JumpBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    if (!requireTarget(_target, "JumpBy")) return;
    _startPosition = _previousPosition = _target->getPosition();
}

void JumpBy::update(float t)
{
    if (!_target) return;
    // The position within the current jump, from 0 up to 1. The term 4 * frac * (1 - frac) is a
    // parabola that is 0 at take-off and landing and 1 halfway. With 2 jumps and a height of 50, t
    // = 0.25 gives a frac of 0.5 and the full 50, and t = 1 gives 0, so the node lands on the
    // delta.
    float frac = std::fmod(t * static_cast<float>(_jumps), 1.f);
    float y = _height * 4.f * frac * (1.f - frac) + _delta.y * t;
    float x = _delta.x * t;
    Vec2 current = _target->getPosition();
    _startPosition += current - _previousPosition;
    Vec2 next = _startPosition + Vec2(x, y);
    _target->setPosition(next);
    _previousPosition = next;
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps)
{
    return detail::createAction<JumpTo>(
        [&](JumpTo* j) { return j->initWithDuration(duration, position, height, jumps); });
}

bool JumpTo::initWithDuration(float duration, const Vec2& position, float height, int jumps)
{
    // The zero delta only fills the slot until startWithTarget computes the real one. Going
    // through JumpBy keeps its check on the number of jumps.
    if (!JumpBy::initWithDuration(duration, Vec2::ZERO, height, jumps)) return false;
    _endPosition = position;
    return true;
}

JumpTo* JumpTo::clone() const
{
    return create(_duration, _endPosition, _height, _jumps);
}

JumpTo* JumpTo::reverse() const
{
    logWarning("JumpTo: reverse is not supported");
    return nullptr;
}

void JumpTo::startWithTarget(Node* target)
{
    JumpBy::startWithTarget(target);
    if (_target) _delta = _endPosition - _target->getPosition();
}

// ---------------------------------------------------------------- BezierBy / BezierTo

BezierBy* BezierBy::create(float duration, const BezierConfig& config)
{
    return detail::createAction<BezierBy>([&](BezierBy* b) { return b->initWithDuration(duration, config); });
}

bool BezierBy::initWithDuration(float duration, const BezierConfig& config)
{
    if (!ActionInterval::initWithDuration(duration)) return false;
    _config = config;
    return true;
}

BezierBy* BezierBy::clone() const
{
    return create(_duration, _config);
}

// Runs the same curve from its far end, so the control points swap and are measured from the old
// end point. With points (20, 50) and (80, 50) and an end of (100, 0), the result has (-20, 50)
// and (-80, 50) and ends at (-100, 0).
BezierBy* BezierBy::reverse() const
{
    BezierConfig r;
    r.endPosition = -_config.endPosition;
    r.controlPoint_1 = _config.controlPoint_2 - _config.endPosition;
    r.controlPoint_2 = _config.controlPoint_1 - _config.endPosition;
    return create(_duration, r);
}

void BezierBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    if (!requireTarget(_target, "BezierBy")) return;
    _startPosition = _previousPosition = _target->getPosition();
}

void BezierBy::update(float t)
{
    if (!_target) return;
    const BezierConfig& c = _config;
    // The curve starts at 0 because the configured points are offsets from the start position,
    // which is added afterwards.
    float x = tweenfunc::bezieratFunction(0.f, c.controlPoint_1.x, c.controlPoint_2.x, c.endPosition.x, t);
    float y = tweenfunc::bezieratFunction(0.f, c.controlPoint_1.y, c.controlPoint_2.y, c.endPosition.y, t);
    Vec2 current = _target->getPosition();
    _startPosition += current - _previousPosition;
    Vec2 next = _startPosition + Vec2(x, y);
    _target->setPosition(next);
    _previousPosition = next;
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config)
{
    return detail::createAction<BezierTo>([&](BezierTo* b) { return b->initWithDuration(duration, config); });
}

bool BezierTo::initWithDuration(float duration, const BezierConfig& config)
{
    if (!ActionInterval::initWithDuration(duration)) return false;
    // The absolute points are kept apart from _config, which startWithTarget overwrites with
    // offsets. If both shared one field, a second run would subtract the start position from
    // points already shifted.
    _toConfig = config;
    return true;
}

BezierTo* BezierTo::clone() const
{
    return create(_duration, _toConfig);
}

BezierTo* BezierTo::reverse() const
{
    logWarning("BezierTo: reverse is not supported");
    return nullptr;
}

void BezierTo::startWithTarget(Node* target)
{
    BezierBy::startWithTarget(target);
    if (!_target) return;
    Vec2 start = _target->getPosition();
    _config.controlPoint_1 = _toConfig.controlPoint_1 - start;
    _config.controlPoint_2 = _toConfig.controlPoint_2 - start;
    _config.endPosition = _toConfig.endPosition - start;
}

// ---------------------------------------------------------------- ScaleTo / ScaleBy

ScaleTo* ScaleTo::create(float duration, float scale)
{
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY)
{
    return detail::createAction<ScaleTo>(
        [&](ScaleTo* s) { return s->initWithDuration(duration, scaleX, scaleY); });
}

bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY)
{
    if (!ActionInterval::initWithDuration(duration)) return false;
    _endScaleX = scaleX;
    _endScaleY = scaleY;
    return true;
}

ScaleTo* ScaleTo::clone() const
{
    return create(_duration, _endScaleX, _endScaleY);
}

ScaleTo* ScaleTo::reverse() const
{
    logWarning("ScaleTo: reverse is not supported");
    return nullptr;
}

void ScaleTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    if (!requireTarget(_target, "ScaleTo")) return;
    _startScaleX = _target->getScaleX();
    _startScaleY = _target->getScaleY();
    _deltaX = _endScaleX - _startScaleX;
    _deltaY = _endScaleY - _startScaleY;
}

// Computes the value from the captured start on each call, so changes made to the scale by other
// code during the run are overwritten. Rotation, skew, opacity and color below work the same way.
void ScaleTo::update(float t)
{
    if (!_target) return;
    _target->setScaleX(_startScaleX + _deltaX * t);
    _target->setScaleY(_startScaleY + _deltaY * t);
}

ScaleBy* ScaleBy::create(float duration, float scale)
{
    return create(duration, scale, scale);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY)
{
    return detail::createAction<ScaleBy>(
        [&](ScaleBy* s) { return s->initWithDuration(duration, scaleX, scaleY); });
}

ScaleBy* ScaleBy::clone() const
{
    return create(_duration, _endScaleX, _endScaleY);
}

// Undoes a factor with its reciprocal, so 2 becomes 0.5. A factor of 0 on either axis would mean a
// division by zero.
ScaleBy* ScaleBy::reverse() const
{
    if (_endScaleX == 0.f || _endScaleY == 0.f) {
        logWarning("ScaleBy: a zero factor has no reverse");
        return nullptr;
    }
    return create(_duration, 1.f / _endScaleX, 1.f / _endScaleY);
}

void ScaleBy::startWithTarget(Node* target)
{
    ScaleTo::startWithTarget(target);
    // Replaces the deltas set by ScaleTo, because here the _endScale fields hold factors and not
    // final scales. A start of 2 with a factor of 3 gives a delta of 4 and ends at 6.
    _deltaX = _startScaleX * _endScaleX - _startScaleX;
    _deltaY = _startScaleY * _endScaleY - _startScaleY;
}

// ---------------------------------------------------------------- RotateTo / RotateBy

namespace {
// The turn from `from` to `to` in (-180, 180], so the rotation goes the short way.
float shortestTurn(float from, float to)
{
    // fmod keeps the sign of the difference, so both ends of the range need correcting. From 350
    // to 10 the difference is -340, which becomes a turn of 20; a half turn in either direction
    // comes out as 180.
    float diff = std::fmod(to - from, 360.f);
    if (diff > 180.f) diff -= 360.f;
    if (diff <= -180.f) diff += 360.f;
    return diff;
}
} // namespace

RotateTo* RotateTo::create(float duration, float angle)
{
    return create(duration, angle, angle);
}

RotateTo* RotateTo::create(float duration, float angleX, float angleY)
{
    return detail::createAction<RotateTo>(
        [&](RotateTo* r) { return r->initWithDuration(duration, angleX, angleY); });
}

bool RotateTo::initWithDuration(float duration, float angleX, float angleY)
{
    if (!ActionInterval::initWithDuration(duration)) return false;
    _dstX = angleX;
    _dstY = angleY;
    return true;
}

RotateTo* RotateTo::clone() const
{
    return create(_duration, _dstX, _dstY);
}

RotateTo* RotateTo::reverse() const
{
    logWarning("RotateTo: reverse is not supported");
    return nullptr;
}

void RotateTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    if (!requireTarget(_target, "RotateTo")) return;
    // Whole turns are dropped from the start angle so the result stays near the target.
    _startX = std::fmod(_target->getRotationSkewX(), 360.f);
    _startY = std::fmod(_target->getRotationSkewY(), 360.f);
    // The node ends at an angle equal to the requested one up to whole turns. From 0 to 730 it
    // turns by 10 and stops at 10.
    _diffX = shortestTurn(_startX, _dstX);
    _diffY = shortestTurn(_startY, _dstY);
}

void RotateTo::update(float t)
{
    if (!_target) return;
    _target->setRotationSkewX(_startX + _diffX * t);
    _target->setRotationSkewY(_startY + _diffY * t);
}

RotateBy* RotateBy::create(float duration, float angle)
{
    return create(duration, angle, angle);
}

RotateBy* RotateBy::create(float duration, float angleX, float angleY)
{
    return detail::createAction<RotateBy>(
        [&](RotateBy* r) { return r->initWithDuration(duration, angleX, angleY); });
}

bool RotateBy::initWithDuration(float duration, float angleX, float angleY)
{
    if (!ActionInterval::initWithDuration(duration)) return false;
    _deltaX = angleX;
    _deltaY = angleY;
    return true;
}

RotateBy* RotateBy::clone() const
{
    return create(_duration, _deltaX, _deltaY);
}

RotateBy* RotateBy::reverse() const
{
    return create(_duration, -_deltaX, -_deltaY);
}

// Keeps the start angles as they are, without removing whole turns, so a delta of 720 really makes
// two full turns.
void RotateBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    if (!requireTarget(_target, "RotateBy")) return;
    _startX = _target->getRotationSkewX();
    _startY = _target->getRotationSkewY();
}

void RotateBy::update(float t)
{
    if (!_target) return;
    _target->setRotationSkewX(_startX + _deltaX * t);
    _target->setRotationSkewY(_startY + _deltaY * t);
}

// ---------------------------------------------------------------- SkewTo / SkewBy

SkewTo* SkewTo::create(float duration, float skewX, float skewY)
{
    return detail::createAction<SkewTo>(
        [&](SkewTo* s) { return s->initWithDuration(duration, skewX, skewY); });
}

bool SkewTo::initWithDuration(float duration, float skewX, float skewY)
{
    if (!ActionInterval::initWithDuration(duration)) return false;
    _endX = skewX;
    _endY = skewY;
    return true;
}

SkewTo* SkewTo::clone() const
{
    return create(_duration, _endX, _endY);
}

SkewTo* SkewTo::reverse() const
{
    logWarning("SkewTo: reverse is not supported");
    return nullptr;
}

void SkewTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    if (!requireTarget(_target, "SkewTo")) return;
    _startX = _target->getSkewX();
    _startY = _target->getSkewY();
    _deltaX = _endX - _startX;
    _deltaY = _endY - _startY;
}

void SkewTo::update(float t)
{
    if (!_target) return;
    _target->setSkewX(_startX + _deltaX * t);
    _target->setSkewY(_startY + _deltaY * t);
}

SkewBy* SkewBy::create(float duration, float deltaSkewX, float deltaSkewY)
{
    return detail::createAction<SkewBy>(
        [&](SkewBy* s) { return s->initWithDuration(duration, deltaSkewX, deltaSkewY); });
}

// Stores the deltas in the end fields inherited from SkewTo, which is why clone and reverse read
// _endX and _endY as amounts to add.
bool SkewBy::initWithDuration(float duration, float deltaSkewX, float deltaSkewY)
{
    return SkewTo::initWithDuration(duration, deltaSkewX, deltaSkewY);
}

SkewBy* SkewBy::clone() const
{
    return create(_duration, _endX, _endY);
}

SkewBy* SkewBy::reverse() const
{
    return create(_duration, -_endX, -_endY);
}

void SkewBy::startWithTarget(Node* target)
{
    SkewTo::startWithTarget(target);
    // _endX/_endY hold the deltas here.
    _deltaX = _endX;
    _deltaY = _endY;
}

// ---------------------------------------------------------------- FadeTo / FadeIn / FadeOut

namespace {
// Interpolates one channel and drops the fraction, so halfway from 0 to 255 gives 127. The ends
// are ints because TintBy can pass an end below 0 or above 255.
uint8_t lerpByte(int from, int to, float t)
{
    float v = static_cast<float>(from) + static_cast<float>(to - from) * t;
    // A progress that is not a number leaves the value where it started.
    if (std::isnan(v)) v = static_cast<float>(from);
    // Clamped before the cast, since converting a float outside the range of a byte is undefined
    // in C++. It also catches a progress outside 0 to 1.
    return static_cast<uint8_t>(std::clamp(v, 0.f, 255.f));
}
} // namespace

FadeTo* FadeTo::create(float duration, uint8_t opacity)
{
    return detail::createAction<FadeTo>([&](FadeTo* f) { return f->initWithDuration(duration, opacity); });
}

bool FadeTo::initWithDuration(float duration, uint8_t opacity)
{
    if (!ActionInterval::initWithDuration(duration)) return false;
    _toOpacity = opacity;
    return true;
}

FadeTo* FadeTo::clone() const
{
    return create(_duration, _toOpacity);
}

FadeTo* FadeTo::reverse() const
{
    logWarning("FadeTo: reverse is not supported");
    return nullptr;
}

void FadeTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    if (!requireTarget(_target, "FadeTo")) return;
    _fromOpacity = _target->getOpacity();
}

void FadeTo::update(float t)
{
    if (_target) _target->setOpacity(lerpByte(_fromOpacity, _toOpacity, t));
}

// Fades from the node's current opacity, not from 0, so on a node that is already opaque it
// changes nothing. Set the opacity to 0 first for a full fade.
FadeIn* FadeIn::create(float duration)
{
    return detail::createAction<FadeIn>([&](FadeIn* f) { return f->initWithDuration(duration, 255); });
}

FadeIn* FadeIn::clone() const
{
    return create(_duration);
}

// Returns the base type FadeTo because the reverse is a FadeOut, which is a sibling class.
FadeTo* FadeIn::reverse() const
{
    return FadeOut::create(_duration);
}

FadeOut* FadeOut::create(float duration)
{
    return detail::createAction<FadeOut>([&](FadeOut* f) { return f->initWithDuration(duration, 0); });
}

FadeOut* FadeOut::clone() const
{
    return create(_duration);
}

FadeTo* FadeOut::reverse() const
{
    return FadeIn::create(_duration);
}

// ---------------------------------------------------------------- TintTo / TintBy

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue)
{
    return create(duration, Color3B(red, green, blue));
}

TintTo* TintTo::create(float duration, const Color3B& color)
{
    return detail::createAction<TintTo>([&](TintTo* a) { return a->initWithDuration(duration, color); });
}

bool TintTo::initWithDuration(float duration, const Color3B& color)
{
    if (!ActionInterval::initWithDuration(duration)) return false;
    _to = color;
    return true;
}

TintTo* TintTo::clone() const
{
    return create(_duration, _to);
}

TintTo* TintTo::reverse() const
{
    logWarning("TintTo: reverse is not supported");
    return nullptr;
}

void TintTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    if (!requireTarget(_target, "TintTo")) return;
    _from = _target->getColor();
}

void TintTo::update(float t)
{
    if (!_target) return;
    _target->setColor(
        Color3B(lerpByte(_from.r, _to.r, t), lerpByte(_from.g, _to.g, t), lerpByte(_from.b, _to.b, t)));
}

TintBy* TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue)
{
    return detail::createAction<TintBy>(
        [&](TintBy* a) { return a->initWithDuration(duration, deltaRed, deltaGreen, deltaBlue); });
}

bool TintBy::initWithDuration(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue)
{
    if (!ActionInterval::initWithDuration(duration)) return false;
    _deltaR = deltaRed;
    _deltaG = deltaGreen;
    _deltaB = deltaBlue;
    return true;
}

TintBy* TintBy::clone() const
{
    return create(_duration, _deltaR, _deltaG, _deltaB);
}

// Negating an int16_t yields an int, hence the casts back. The reverse starts from the color the
// node has then, so it does not restore a channel that was cut off at 0 or 255.
TintBy* TintBy::reverse() const
{
    return create(_duration, static_cast<int16_t>(-_deltaR), static_cast<int16_t>(-_deltaG),
                  static_cast<int16_t>(-_deltaB));
}

void TintBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    if (!requireTarget(_target, "TintBy")) return;
    const Color3B& c = _target->getColor();
    _fromR = c.r;
    _fromG = c.g;
    _fromB = c.b;
}

// The end value is not limited beforehand, only each result. A channel at 200 with a delta of 100
// reaches 255 a little past halfway and stays there.
void TintBy::update(float t)
{
    if (!_target) return;
    _target->setColor(Color3B(lerpByte(_fromR, _fromR + _deltaR, t), lerpByte(_fromG, _fromG + _deltaG, t),
                              lerpByte(_fromB, _fromB + _deltaB, t)));
}

// ---------------------------------------------------------------- Blink

Blink* Blink::create(float duration, int blinks)
{
    return detail::createAction<Blink>([&](Blink* b) { return b->initWithDuration(duration, blinks); });
}

bool Blink::initWithDuration(float duration, int blinks)
{
    // Zero must be refused because update divides by the number of blinks.
    if (blinks <= 0) {
        log("Blink: number of blinks must be positive, got %d", blinks);
        return false;
    }
    if (!ActionInterval::initWithDuration(duration)) return false;
    _times = blinks;
    return true;
}

Blink* Blink::clone() const
{
    return create(_duration, _times);
}

Blink* Blink::reverse() const
{
    return create(_duration, _times);
}

void Blink::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    if (!requireTarget(_target, "Blink")) return;
    _originalState = _target->isVisible();
}

// Restores the visibility found at the start, so the node does not stay hidden when the action
// ends or is stopped in the middle of a blink. The target is used before the base's stop runs.
void Blink::stop()
{
    if (_target) _target->setVisible(_originalState);
    ActionInterval::stop();
}

void Blink::update(float t)
{
    if (!_target) return;
    // Each blink takes an equal slice of the progress, hidden in its first half and visible in its
    // second. With 2 blinks a slice is 0.5, so the node is hidden up to 0.25, visible until just
    // before 0.5, and then hidden again.
    float slice = 1.f / static_cast<float>(_times);
    float m = std::fmod(t, slice);
    _target->setVisible(m > slice / 2.f);
}

} // namespace fenmo2d

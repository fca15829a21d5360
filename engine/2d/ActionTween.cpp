/*
 * Feeds a linearly interpolated float, with its key, to a target that implements
 * ActionTweenDelegate. startWithTarget() looks up that interface once, and update() uses the
 * stored pointer on each step.
 */
#include "2d/ActionTween.h"

#include "2d/ActionInterval.h"
#include "2d/Node.h"
#include "base/Log.h"

namespace fenmo2d {

ActionTween* ActionTween::create(float duration, const std::string& key, float from, float to)
{
    return detail::createAction<ActionTween>(
        [&](ActionTween* a) { return a->initWithDuration(duration, key, from, to); });
}

bool ActionTween::initWithDuration(float duration, const std::string& key, float from, float to)
{
    if (!ActionInterval::initWithDuration(duration)) return false;
    _key = key;
    _from = from;
    _to = to;
    return true;
}

ActionTween* ActionTween::clone() const
{
    return create(_duration, _key, _from, _to);
}

ActionTween* ActionTween::reverse() const
{
    return create(_duration, _key, _to, _from);
}

void ActionTween::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // A cross cast from the node to a separate interface; a null or unsuitable target leaves null
    // here, which update() skips.
    _delegate = dynamic_cast<ActionTweenDelegate*>(_target);
    if (!_delegate)
        logWarning("ActionTween: target does not implement ActionTweenDelegate (key \"%s\")", _key.c_str());
}

void ActionTween::update(float time)
{
    if (_delegate && _target) _delegate->updateTweenAction(_from + (_to - _from) * time, _key);
}

} // namespace fenmo2d

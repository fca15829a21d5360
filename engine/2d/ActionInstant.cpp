/*
 * Actions that do their whole work in a single update: changing visibility or position, removing
 * the node, or calling a function. Each update ignores its time argument and sets _updateDone
 * before acting; startWithTarget clears that flag for the next run. The node actions do nothing
 * without a target. Parameters are stored by init methods that create runs, and clone and reverse
 * build new actions from them.
 */
#include "2d/ActionInstant.h"

#include "2d/ActionInterval.h"
#include "2d/Node.h"
#include "base/Log.h"

namespace fenmo2d {

namespace {
// For types without parameters: the init step has nothing to set up and always succeeds.
template <class T> T* createPlain()
{
    return detail::createAction<T>([](T*) { return true; });
}
} // namespace

// ---------------------------------------------------------------- ExtraAction

ExtraAction* ExtraAction::create()
{
    return createPlain<ExtraAction>();
}

ExtraAction* ExtraAction::clone() const
{
    return create();
}

ExtraAction* ExtraAction::reverse() const
{
    return create();
}

// Touches no node; the flag is the only effect.
void ExtraAction::update(float)
{
    _updateDone = true;
}

// ---------------------------------------------------------------- Show / Hide / ToggleVisibility

Show* Show::create()
{
    return createPlain<Show>();
}

Show* Show::clone() const
{
    return create();
}

// Reverses to the opposite setting, not to the earlier state: a node that was already visible
// before Show ends up hidden.
ActionInstant* Show::reverse() const
{
    return Hide::create();
}

void Show::update(float)
{
    _updateDone = true;
    if (_target) _target->setVisible(true);
}

Hide* Hide::create()
{
    return createPlain<Hide>();
}

Hide* Hide::clone() const
{
    return create();
}

ActionInstant* Hide::reverse() const
{
    return Show::create();
}

void Hide::update(float)
{
    _updateDone = true;
    if (_target) _target->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create()
{
    return createPlain<ToggleVisibility>();
}

ToggleVisibility* ToggleVisibility::clone() const
{
    return create();
}

// A toggle undoes itself: visible becomes hidden, then visible again.
ToggleVisibility* ToggleVisibility::reverse() const
{
    return create();
}

void ToggleVisibility::update(float)
{
    _updateDone = true;
    // Reads the visibility at the moment it runs, so a second update in the same run would cancel
    // the first.
    if (_target) _target->setVisible(!_target->isVisible());
}

// ---------------------------------------------------------------- RemoveSelf

RemoveSelf* RemoveSelf::create(bool cleanup)
{
    return detail::createAction<RemoveSelf>([&](RemoveSelf* r) { return r->init(cleanup); });
}

bool RemoveSelf::init(bool cleanup)
{
    _cleanup = cleanup;
    return true;
}

RemoveSelf* RemoveSelf::clone() const
{
    return create(_cleanup);
}

// Removal has no opposite here, so the reverse removes the node as well.
RemoveSelf* RemoveSelf::reverse() const
{
    return create(_cleanup);
}

void RemoveSelf::update(float)
{
    // Set before the removal so that this method touches no member once the node has been
    // detached.
    _updateDone = true;
    if (_target) _target->removeFromParentAndCleanup(_cleanup);
}

// ---------------------------------------------------------------- Place

Place* Place::create(const Vec2& position)
{
    return detail::createAction<Place>([&](Place* p) { return p->initWithPosition(position); });
}

bool Place::initWithPosition(const Vec2& position)
{
    _position = position;
    return true;
}

Place* Place::clone() const
{
    return create(_position);
}

// The position before the move is not recorded, so the reverse places the node at the same point.
Place* Place::reverse() const
{
    return create(_position);
}

void Place::update(float)
{
    _updateDone = true;
    if (_target) _target->setPosition(_position);
}

// ---------------------------------------------------------------- CallFunc / CallFuncN

CallFunc* CallFunc::create(const std::function<void()>& func)
{
    return detail::createAction<CallFunc>([&](CallFunc* c) { return c->initWithFunction(func); });
}

bool CallFunc::initWithFunction(const std::function<void()>& func)
{
    _function = func;
    return true;
}

CallFunc* CallFunc::clone() const
{
    // Copies the std::function, so objects captured by value are duplicated while captured
    // pointers and references still refer to the same objects.
    return create(_function);
}

CallFunc* CallFunc::reverse() const
{
    return clone();
}

void CallFunc::update(float)
{
    _updateDone = true;
    // The function may release the last other reference to this action.
    retain();
    execute();
    // Must stay last: it may destroy this action if the function dropped the other references.
    release();
}

void CallFunc::execute()
{
    // Calling an empty std::function would throw std::bad_function_call.
    if (_function) _function();
}

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& func)
{
    return detail::createAction<CallFuncN>([&](CallFuncN* c) { return c->initWithFunction(func); });
}

bool CallFuncN::initWithFunction(const std::function<void(Node*)>& func)
{
    _functionN = func;
    return true;
}

CallFuncN* CallFuncN::clone() const
{
    return create(_functionN);
}

CallFuncN* CallFuncN::reverse() const
{
    return clone();
}

void CallFuncN::execute()
{
    // The function receives the current target, which is null if the action was never started or
    // has been stopped.
    if (_functionN) _functionN(_target);
}

} // namespace fenmo2d

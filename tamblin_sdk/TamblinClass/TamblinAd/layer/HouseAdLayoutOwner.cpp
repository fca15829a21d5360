/*
 * Holds one reference to a layout's animation manager, taken on adoption and released on
 * destruction, and sets or clears its delegate.
 */
#include "HouseAdLayoutOwner.h"

HouseAdLayoutOwner::~HouseAdLayoutOwner()
{
    FENMO_SAFE_RELEASE(_animationManager);
}

void HouseAdLayoutOwner::adoptAnimationManager(fenmobuilder::EngineBuilderAnimationManager* manager,
                                               fenmobuilder::BuilderAnimationManagerDelegate* delegate)
{
    // Retain comes before release, so adopting the manager already held cannot destroy it in
    // between.
    FENMO_SAFE_RETAIN(manager);
    FENMO_SAFE_RELEASE(_animationManager);
    _animationManager = manager;
    if (_animationManager && delegate) _animationManager->setDelegate(delegate);
}

void HouseAdLayoutOwner::detachDelegate(fenmobuilder::BuilderAnimationManagerDelegate* delegate)
{
    // A delegate that someone else has set meanwhile is left in place.
    if (_animationManager && _animationManager->getDelegate() == delegate) _animationManager->setDelegate(nullptr);
}

void HouseAdLayoutOwner::runAutoPlayWhenIdle()
{
    if (_animationManager && !_animationManager->isRunning() && _animationManager->getAutoPlaySequenceId() != -1)
        _animationManager->runAnimationsForSequenceIdTweenDuration(_animationManager->getAutoPlaySequenceId(), 0.f);
}

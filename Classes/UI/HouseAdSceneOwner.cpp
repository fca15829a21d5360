/*
 * Holds one counted reference to an animation manager and keeps the delegate in step with it: a
 * replaced manager loses both, the new one gains both.
 */
#include "HouseAdSceneOwner.h"

HouseAdSceneOwner::~HouseAdSceneOwner()
{
    FENMO_SAFE_RELEASE(_animationManager);
}

void HouseAdSceneOwner::keepAnimationManager(scenova::SNVAnimationManager* manager,
                                             scenova::SNVAnimationManagerDelegate* delegate)
{
    if (manager == _animationManager) return;
    if (_animationManager) {
        detachDelegate(delegate);
        _animationManager->release();
    }
    _animationManager = manager;
    if (!_animationManager) return;
    _animationManager->setDelegate(delegate);
    _animationManager->retain();
}

void HouseAdSceneOwner::detachDelegate(scenova::SNVAnimationManagerDelegate* delegate)
{
    // The slot is cleared only while it still holds this delegate; another object's stays.
    if (_animationManager && _animationManager->getDelegate() == delegate) _animationManager->setDelegate(nullptr);
}

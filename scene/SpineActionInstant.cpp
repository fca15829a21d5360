/*
 * Builds an instant action around a copy of a skeleton frame and, on update, applies that frame to
 * the target if it is a skeleton node.
 */
#include "SpineActionInstant.h"

#include "2d/ActionInterval.h"
#include "spine/SkeletonAnimation.h"

namespace spine {

SpineActionInstant* SpineActionInstant::create(const SkeletonFrame& frame)
{
    return fenmo2d::detail::createAction<SpineActionInstant>(
        [&](SpineActionInstant* a) { return a->initWithSkeletonFrame(frame); });
}

bool SpineActionInstant::initWithSkeletonFrame(const SkeletonFrame& frame)
{
    _frame = frame;
    _usesDoneFlag = false;
    return true;
}

SpineActionInstant* SpineActionInstant::clone() const
{
    return create(_frame);
}

SpineActionInstant* SpineActionInstant::reverse() const
{
    return clone();
}

void SpineActionInstant::update(float)
{
    auto* skeleton = dynamic_cast<SkeletonAnimation*>(_target);
    if (!skeleton) return;
    if (_frame.isNone()) {
        skeleton->setEmptyAnimations(0.f);
        skeleton->update(0.f);
        return;
    }
    skeleton->clearTracks();
    // Clearing the tracks leaves the bones in their last pose; without this reset the old pose
    // would show wherever the new animation sets nothing.
    skeleton->setToSetupPose();
    skeleton->setAnimation(0, _frame.animation, _frame.loop);
    skeleton->scheduleUpdate();
}

} // namespace spine

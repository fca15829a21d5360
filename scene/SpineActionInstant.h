#pragma once

// The action of a skeleton "frame" keyframe: switches a skeleton node to the
// frame's animation, from the setup pose, when the keyframe is reached.

#include "2d/Action.h"
#include "SkeletonFrame.h"

namespace spine {

class SpineActionInstant : public fenmo2d::ActionInstant
{
  public:
    static SpineActionInstant* create(const SkeletonFrame& frame);
    bool initWithSkeletonFrame(const SkeletonFrame& frame);

    SpineActionInstant* clone() const override;
    // A copy.
    SpineActionInstant* reverse() const override;
    // On a skeleton node: a frame naming no animation empties every track at
    // once; otherwise all tracks are cleared, the setup pose restored and the
    // animation set on track 0 with the frame's loop flag. Other targets are
    // left alone. Sets no done flag, so each update restarts the animation.
    void update(float time) override;

    const SkeletonFrame& getSkeletonFrame() const { return _frame; }

  private:
    SkeletonFrame _frame;
};

} // namespace spine

#pragma once

#include <string>

#include "base/Value.h"

namespace spine {

// A frame of a skeletal animation: which animation, where in it, and whether
// it loops. The value of skeleton-frame properties and "frame" keyframes.
struct SkeletonFrame
{
    // "Null" or empty means no animation.
    std::string animation;
    // Carried along; nothing applies it.
    float progress = 0.f;
    bool loop = true;

    // True when the frame names no animation.
    bool isNone() const;
    // The map {"animation": string, "progress": float, "loop": bool}.
    fenmo2d::Value toValue() const;
    // Reads the map above; missing entries keep the defaults.
    static SkeletonFrame fromValue(const fenmo2d::Value& value);
};

} // namespace spine

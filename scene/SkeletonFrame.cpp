/*
 * Converts a skeleton frame to and from an engine map with the keys "animation", "progress" and
 * "loop", and tells whether it names an animation.
 */
#include "SkeletonFrame.h"

namespace spine {

bool SkeletonFrame::isNone() const
{
    return animation.empty() || animation == "Null";
}

fenmo2d::Value SkeletonFrame::toValue() const
{
    fenmo2d::ValueMap map;
    map["animation"] = fenmo2d::Value(animation);
    map["progress"] = fenmo2d::Value(progress);
    map["loop"] = fenmo2d::Value(loop);
    return fenmo2d::Value(std::move(map));
}

// An empty map gives an empty name, progress 0 and loop true, so isNone holds for the result.
SkeletonFrame SkeletonFrame::fromValue(const fenmo2d::Value& value)
{
    SkeletonFrame frame;
    const fenmo2d::ValueMap& map = value.asValueMap();
    if (auto it = map.find("animation"); it != map.end()) frame.animation = it->second.asString();
    if (auto it = map.find("progress"); it != map.end()) frame.progress = it->second.asFloat();
    if (auto it = map.find("loop"); it != map.end()) frame.loop = it->second.asBool();
    return frame;
}

} // namespace spine

/*
 * Turns a stored point into a position with a single switch on the position type, keeping no
 * state.
 */
#include "AbsolutePosition.h"

#include <cmath>

#include "SNVReader.h"

namespace scenova {

fenmo2d::Vec2 getAbsolutePosition(const fenmo2d::Vec2& point, int positionType,
                                  const fenmo2d::Size& containerSize, const std::string&)
{
    const float w = containerSize.width;
    const float h = containerSize.height;
    switch (positionType) {
    case SNVReader::POSITION_TYPE_RELATIVE_BOTTOM_LEFT:
        return point;
    case SNVReader::POSITION_TYPE_RELATIVE_TOP_LEFT:
        // A top-relative y counts downward, so it is subtracted from the height: y 30 in a
        // container 320 high gives 290.
        return fenmo2d::Vec2(point.x, h - point.y);
    case SNVReader::POSITION_TYPE_RELATIVE_TOP_RIGHT:
        return fenmo2d::Vec2(w - point.x, h - point.y);
    case SNVReader::POSITION_TYPE_RELATIVE_BOTTOM_RIGHT:
        return fenmo2d::Vec2(w - point.x, point.y);
    case SNVReader::POSITION_TYPE_PERCENT:
        // Truncated toward zero, not rounded: 33 percent of width 480 is 158.4 and gives 158.
        return fenmo2d::Vec2(std::trunc(w * point.x / 100.f), std::trunc(h * point.y / 100.f));
    case SNVReader::POSITION_TYPE_MULTIPLY_RESOLUTION: {
        // The container size plays no part here, only the scale.
        const float scale = SNVReader::getResolutionScale();
        return fenmo2d::Vec2(point.x * scale, point.y * scale);
    }
    default:
        return fenmo2d::Vec2(0.f, 0.f);
    }
}

} // namespace scenova

#pragma once

#include <string>

#include "math/Geometry.h"
#include "math/Vec2.h"

namespace scenova {

// Converts a stored point by an SNVReader::PositionType: placed from one of
// the container's corners, a whole-number percent of the container, or
// multiplied by the resolution scale; (0, 0) for any other type. The name is
// not used.
fenmo2d::Vec2 getAbsolutePosition(const fenmo2d::Vec2& point, int positionType,
                                  const fenmo2d::Size& containerSize, const std::string& propertyName);

} // namespace scenova

#pragma once

// Small helpers of the effect nodes (namespace ens).

#include <initializer_list>
#include <string>

#include "math/Mat4.h"
#include "math/Vec2.h"

namespace ens {

class CGLProgramWithUnifos;

// Most fraction digits valueToStr writes (10^9 still fits an int).
constexpr int kMaxValueDigits = 9;

// The x and y of transform applied to (point.x, point.y, 1, 1).
fenmo2d::Vec2 M4TransV2(const fenmo2d::Mat4& transform, const fenmo2d::Vec2& point);

// The shared effect program of a slot (game::getShaderGLProgram), built on
// first use from the built-in position-texture-colour vertex shader without
// MVP and the fragment shader file, linked, and with the named uniforms
// recorded in its table; later calls return it as it is, so every user shares
// one link. Null (logged) when the file is missing or the program fails to build.
CGLProgramWithUnifos* sharedEffectProgram(int slot, const std::string& fragmentFile,
                                          std::initializer_list<const char*> uniforms);

// A whole number written in decimal ("-3", "120").
std::string numberToStr(double value);

// A whole value as numberToStr writes it; otherwise "-" for a negative value,
// the whole part of its magnitude, "." and the first `digits` fraction digits,
// cut (not rounded) in single precision and padded with leading zeros:
// 1.0625 with 2 digits is "1.06". Digits beyond kMaxValueDigits are not
// written; NaN and infinities are "nan", "inf" and "-inf".
std::string valueToStr(float value, int digits);

} // namespace ens

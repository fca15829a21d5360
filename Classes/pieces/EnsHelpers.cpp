/*
 * Supplies the effect nodes with shader programs that are built on demand and shared by slot, a
 * matrix helper for flat points, and number formatting that gives the same text for negative zero
 * as for zero. A program's linked state is its record of being ready, so a failed build is tried
 * again at the next request.
 */
#include "EnsHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "CGLProgramWithUnifos.h"
#include "base/Log.h"
#include "game.h"
#include "renderer/Shaders.h"

namespace ens {

CGLProgramWithUnifos* sharedEffectProgram(int slot, const std::string& fragmentFile,
                                          std::initializer_list<const char*> uniforms)
{
    CGLProgramWithUnifos* program = game::getShaderGLProgram(slot);
    if (!program) return nullptr;
    // A linked program is returned before `uniforms` is read, so the first successful caller's
    // names are the ones recorded. Users of one slot therefore need to pass the same list.
    if (program->isLinked()) return program;
    const std::string fragment = game::shaderSource(fragmentFile);
    if (fragment.empty()) {
        fenmo2d::logWarning("ens: effect program %d not built, %s is empty or missing", slot,
                            fragmentFile.c_str());
        return nullptr;
    }
    if (!program->initWithByteArrays(fenmo2d::shaders::positionTextureColor_noMVP_vert, fragment.c_str()) ||
        !program->link()) {
        fenmo2d::logWarning("ens: effect program %d from %s failed to build", slot, fragmentFile.c_str());
        program->reset();
        return nullptr;
    }
    // Uniform locations exist only once the program is linked, so this has to follow link().
    program->updateUniforms();
    for (const char* name : uniforms)
        program->attachUniform(name);
    return program;
}

fenmo2d::Vec2 M4TransV2(const fenmo2d::Mat4& transform, const fenmo2d::Vec2& point)
{
    // The matrix is stored by columns: m[8] and m[9] are the z column, added once because z is 1,
    // and m[12] and m[13] are the translation.
    const float* m = transform.m;
    return fenmo2d::Vec2(m[0] * point.x + m[4] * point.y + m[8] + m[12],
                         m[1] * point.x + m[5] * point.y + m[9] + m[13]);
}

std::string numberToStr(double value)
{
    // Room for the largest double, which has 309 digits before the point.
    char buf[400];
    std::snprintf(buf, sizeof(buf), "%.0f", value + 0.0); // + 0.0 writes -0 as 0
    return buf;
}

std::string valueToStr(float value, int digits)
{
    // NaN and infinity are handled first, because neither can be converted to int further down.
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0.f ? "-inf" : "inf";
    if (value == std::floor(value)) return numberToStr(value);
    // A float with a fraction is below 2^23 in magnitude: its whole part fits an int.
    const float magnitude = std::fabs(value);
    const float whole = std::floor(magnitude);
    const float fraction = magnitude - whole;
    digits = std::clamp(digits, 0, kMaxValueDigits);
    float scale = 1.f;
    for (int i = 0; i < digits; ++i)
        scale *= 10.f;
    // The cap keeps the fraction within its width: with 2 digits the scale is 100 and the most
    // that can be written is 99. For -2.5 and 3 digits, 0.5 * 1000 gives 500 and the text is
    // "-2.500".
    const int fractionDigits = std::min(static_cast<int>(fraction * scale), static_cast<int>(scale) - 1);
    char buf[64];
    std::snprintf(buf, sizeof(buf), "%s%d.%0*d", value < 0.f ? "-" : "", static_cast<int>(whole), digits,
                  std::max(fractionDigits, 0));
    return buf;
}

} // namespace ens

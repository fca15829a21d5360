#pragma once

#include <cstdint>

#include "math/Geometry.h"

namespace fenmo2d {

struct Color4B;
struct Color4F;

struct Color3B
{
    uint8_t r = 0, g = 0, b = 0;
    constexpr Color3B() = default;
    constexpr Color3B(uint8_t rr, uint8_t gg, uint8_t bb) : r(rr), g(gg), b(bb) {}
    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(const Color3B& o) const { return !(*this == o); }
    static const Color3B WHITE, BLACK, RED, GREEN, BLUE, YELLOW, GRAY;
};

struct Color4B
{
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t rr, uint8_t gg, uint8_t bb, uint8_t aa) : r(rr), g(gg), b(bb), a(aa) {}
    constexpr Color4B(const Color3B& c, uint8_t aa) : r(c.r), g(c.g), b(c.b), a(aa) {}
    constexpr bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    static const Color4B WHITE, BLACK;
};

struct Color4F
{
    float r = 0.f, g = 0.f, b = 0.f, a = 0.f;
    constexpr Color4F() = default;
    constexpr Color4F(float rr, float gg, float bb, float aa) : r(rr), g(gg), b(bb), a(aa) {}
    constexpr explicit Color4F(const Color4B& c)
        : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(c.a / 255.f)
    {
    }
    constexpr explicit Color4F(const Color3B& c, float aa = 1.f)
        : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(aa)
    {
    }
    constexpr bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    static const Color4F WHITE, BLACK;
};

inline const Color3B Color3B::WHITE{255, 255, 255};
inline const Color3B Color3B::BLACK{0, 0, 0};
inline const Color3B Color3B::RED{255, 0, 0};
inline const Color3B Color3B::GREEN{0, 255, 0};
inline const Color3B Color3B::BLUE{0, 0, 255};
inline const Color3B Color3B::YELLOW{255, 255, 0};
inline const Color3B Color3B::GRAY{166, 166, 166};
inline const Color4B Color4B::WHITE{255, 255, 255, 255};
inline const Color4B Color4B::BLACK{0, 0, 0, 255};
inline const Color4F Color4F::WHITE{1.f, 1.f, 1.f, 1.f};
inline const Color4F Color4F::BLACK{0.f, 0.f, 0.f, 1.f};

// GL blend factors by value, so headers need no GL include.
namespace blend {
constexpr uint32_t ZERO = 0;
constexpr uint32_t ONE = 1;
constexpr uint32_t SRC_COLOR = 0x0300;
constexpr uint32_t ONE_MINUS_SRC_COLOR = 0x0301;
constexpr uint32_t SRC_ALPHA = 0x0302;           // 770
constexpr uint32_t ONE_MINUS_SRC_ALPHA = 0x0303; // 771
constexpr uint32_t DST_ALPHA = 0x0304;
constexpr uint32_t ONE_MINUS_DST_ALPHA = 0x0305;
constexpr uint32_t DST_COLOR = 0x0306;
constexpr uint32_t ONE_MINUS_DST_COLOR = 0x0307;
} // namespace blend

struct BlendFunc
{
    uint32_t src = blend::ONE;
    uint32_t dst = blend::ONE_MINUS_SRC_ALPHA;
    constexpr bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    constexpr bool operator!=(const BlendFunc& o) const { return !(*this == o); }
    static const BlendFunc DISABLE;                 // {ONE, ZERO}
    static const BlendFunc ALPHA_PREMULTIPLIED;     // {ONE, ONE_MINUS_SRC_ALPHA}
    static const BlendFunc ALPHA_NON_PREMULTIPLIED; // {SRC_ALPHA, ONE_MINUS_SRC_ALPHA}
    static const BlendFunc ADDITIVE;                // {SRC_ALPHA, ONE}
};
inline const BlendFunc BlendFunc::DISABLE{blend::ONE, blend::ZERO};
inline const BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{blend::ONE, blend::ONE_MINUS_SRC_ALPHA};
inline const BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{blend::SRC_ALPHA, blend::ONE_MINUS_SRC_ALPHA};
inline const BlendFunc BlendFunc::ADDITIVE{blend::SRC_ALPHA, blend::ONE};

struct Tex2F
{
    float u = 0.f, v = 0.f;
};

// The quad vertex: 2-float position, 4-byte colour, 2-float texture coordinates.
struct V2F_C4B_T2F
{
    Vec2 vertices;
    Color4B colors;
    Tex2F texCoords;
};
// Corners in the order top-left, bottom-left, top-right, bottom-right.
struct V2F_C4B_T2F_Quad
{
    V2F_C4B_T2F tl, bl, tr, br;
};

struct V3F_C4B_T2F
{
    Vec3 vertices;
    Color4B colors;
    Tex2F texCoords;
};
struct V3F_C4B_T2F_Quad
{
    V3F_C4B_T2F tl, bl, tr, br;
};

enum class TextHAlignment
{
    LEFT,
    CENTER,
    RIGHT
};
enum class TextVAlignment
{
    TOP,
    CENTER,
    BOTTOM
};

} // namespace fenmo2d

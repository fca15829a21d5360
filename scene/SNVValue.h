#pragma once

// A keyframe or base value of a timeline. The forms that tracks carry (bool,
// byte, integer, float, the pair [x, y], the colour {r, g, b}, the position
// base [x, y, corner, x unit, y unit] and the scale base [x, y, scale type])
// are held inline, without heap parts; any other engine value (channel lists,
// skeleton frames) is kept whole and shared between copies. Each form reads
// and converts as the engine value it stands for.

#include <cstddef>
#include <memory>
#include <string>

#include "base/Types.h"
#include "base/Value.h"
#include "math/Vec2.h"

namespace scenova {

class SNVValue
{
  public:
    enum class Type
    {
        NONE,
        BOOLEAN,
        BYTE,
        INTEGER,
        FLOAT,
        PAIR,
        COLOR,
        POSITION,
        SCALE,
        ENGINE,
    };

    SNVValue() = default;
    static SNVValue ofBool(bool v);
    static SNVValue ofByte(unsigned char v);
    static SNVValue ofInt(int v);
    static SNVValue ofFloat(float v);
    static SNVValue ofPair(float x, float y);
    static SNVValue ofColor(const fenmo2d::Color3B& color);
    static SNVValue ofPosition(float x, float y, int corner, int xUnit, int yUnit);
    static SNVValue ofScale(float x, float y, int scaleType);
    // The inline form of an engine value of one of the shapes above, else the value kept whole.
    static SNVValue fromValue(const fenmo2d::Value& value);
    // The engine value this one stands for.
    fenmo2d::Value toValue() const;

    Type getType() const { return _type; }
    bool isNull() const { return _type == Type::NONE; }

    // Scalar readings as the engine value gives them; lists and maps read as 0.
    bool asBool() const;
    unsigned char asByte() const;
    int asInt() const;
    float asFloat() const;

    // Element i of a list ([x, y], the position and scale bases, channel
    // lists), read as the engine value reads it; 0 or "" outside the list.
    float elementFloat(size_t index) const;
    int elementInt(size_t index) const;
    std::string elementString(size_t index) const;
    // Elements 0 and 1.
    fenmo2d::Vec2 pair() const { return fenmo2d::Vec2(elementFloat(0), elementFloat(1)); }
    // The bytes "r", "g" and "b" of a colour map; 0 for what is missing.
    fenmo2d::Color3B color() const;
    // The whole engine value of the kept form, or null.
    const fenmo2d::Value* engineValue() const { return _engine.get(); }

  private:
    // Element i of an inline list as an engine scalar.
    fenmo2d::Value element(size_t index) const;
    fenmo2d::Value scalar() const;

    Type _type = Type::NONE;
    // Float, pair, position and scale: x and y.
    float _x = 0.f;
    float _y = 0.f;
    // Bool, byte and integer in the first; the colour's r, g, b; the
    // position's corner and units; the scale type.
    int _i[3] = {0, 0, 0};
    std::shared_ptr<const fenmo2d::Value> _engine;
};

} // namespace scenova

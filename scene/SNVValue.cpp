/*
 * Converts between engine values and a compact tagged form, and reads both alike. fromValue picks
 * an inline form only on an exact match of shape and element types, so toValue can rebuild a value
 * of the same types; whatever else arrives is kept as a shared engine value. The type tag decides
 * which fields carry meaning, and the readers go by it. Scalar readings of inline forms pass
 * through a temporary engine value, so the engine's own conversion rules apply to them too.
 */
#include "SNVValue.h"

using fenmo2d::Value;
using fenmo2d::ValueMap;
using fenmo2d::ValueVector;

namespace scenova {

namespace {

constexpr size_t kPairSize = 2;
constexpr size_t kPositionSize = 5;
constexpr size_t kScaleSize = 3;

bool isType(const Value& v, Value::Type type)
{
    return v.getType() == type;
}

// True for a list [float, float, int, ...] of `size` elements.
bool isFloatPairThenInts(const ValueVector& list, size_t size)
{
    if (list.size() != size) return false;
    // For size 5, elements 0 and 1 must be floats and 2 to 4 integers. A list of two integers
    // fails and is kept whole.
    for (size_t i = 0; i < size; ++i)
        if (!isType(list[i], i < kPairSize ? Value::Type::FLOAT : Value::Type::INTEGER)) return false;
    return true;
}

bool isColorMap(const ValueMap& map)
{
    // A map with a fourth key is refused, because the inline colour would drop that entry on the
    // way back.
    if (map.size() != 3) return false;
    for (const char* key : {"r", "g", "b"}) {
        auto it = map.find(key);
        if (it == map.end() || !isType(it->second, Value::Type::BYTE)) return false;
    }
    return true;
}

// A missing key reads as 0, which matters for kept maps; fromValue calls this only after
// isColorMap has found all three keys.
unsigned char mapByte(const ValueMap& map, const char* key)
{
    auto it = map.find(key);
    return it == map.end() ? 0 : it->second.asByte();
}

} // namespace

SNVValue SNVValue::ofBool(bool v)
{
    SNVValue value;
    value._type = Type::BOOLEAN;
    value._i[0] = v ? 1 : 0;
    return value;
}

SNVValue SNVValue::ofByte(unsigned char v)
{
    SNVValue value;
    value._type = Type::BYTE;
    value._i[0] = v;
    return value;
}

SNVValue SNVValue::ofInt(int v)
{
    SNVValue value;
    value._type = Type::INTEGER;
    value._i[0] = v;
    return value;
}

SNVValue SNVValue::ofFloat(float v)
{
    SNVValue value;
    value._type = Type::FLOAT;
    value._x = v;
    return value;
}

SNVValue SNVValue::ofPair(float x, float y)
{
    SNVValue value;
    value._type = Type::PAIR;
    value._x = x;
    value._y = y;
    return value;
}

SNVValue SNVValue::ofColor(const fenmo2d::Color3B& color)
{
    SNVValue value;
    value._type = Type::COLOR;
    value._i[0] = color.r;
    value._i[1] = color.g;
    value._i[2] = color.b;
    return value;
}

SNVValue SNVValue::ofPosition(float x, float y, int corner, int xUnit, int yUnit)
{
    SNVValue value = ofPair(x, y);
    // The tag must change from PAIR, or element would stop at index 1 and the integers would be
    // lost.
    value._type = Type::POSITION;
    value._i[0] = corner;
    value._i[1] = xUnit;
    value._i[2] = yUnit;
    return value;
}

SNVValue SNVValue::ofScale(float x, float y, int scaleType)
{
    SNVValue value = ofPair(x, y);
    value._type = Type::SCALE;
    value._i[0] = scaleType;
    return value;
}

// The list sizes 2, 5 and 3 differ, so at most one test matches: the floats 1.5 and 2.0 followed
// by the integer 1 become a SCALE with _x 1.5, _y 2.0 and _i[0] 1. Lists and maps that match
// nothing leave the switch for the fallback at the end, as do types without a case.
SNVValue SNVValue::fromValue(const Value& value)
{
    switch (value.getType()) {
    case Value::Type::NONE:
        return SNVValue();
    case Value::Type::BOOLEAN:
        return ofBool(value.asBool());
    case Value::Type::BYTE:
        return ofByte(value.asByte());
    case Value::Type::INTEGER:
        return ofInt(value.asInt());
    case Value::Type::FLOAT:
        return ofFloat(value.asFloat());
    case Value::Type::VECTOR: {
        const ValueVector& list = value.asValueVector();
        if (isFloatPairThenInts(list, kPairSize)) return ofPair(list[0].asFloat(), list[1].asFloat());
        if (isFloatPairThenInts(list, kPositionSize))
            return ofPosition(list[0].asFloat(), list[1].asFloat(), list[2].asInt(), list[3].asInt(),
                              list[4].asInt());
        if (isFloatPairThenInts(list, kScaleSize))
            return ofScale(list[0].asFloat(), list[1].asFloat(), list[2].asInt());
        break;
    }
    case Value::Type::MAP: {
        const ValueMap& map = value.asValueMap();
        if (isColorMap(map))
            return ofColor(fenmo2d::Color3B(mapByte(map, "r"), mapByte(map, "g"), mapByte(map, "b")));
        break;
    }
    default:
        break;
    }
    SNVValue kept;
    kept._type = Type::ENGINE;
    // Holds a copy of the argument, so the caller's value may go away. Copies of this SNVValue
    // share it; being const, it can't be changed through one of them.
    kept._engine = std::make_shared<const Value>(value);
    return kept;
}

Value SNVValue::toValue() const
{
    switch (_type) {
    case Type::NONE:
        return Value();
    case Type::BOOLEAN:
    case Type::BYTE:
    case Type::INTEGER:
    case Type::FLOAT:
        return scalar();
    case Type::PAIR:
        return Value(ValueVector{Value(_x), Value(_y)});
    case Type::POSITION:
        return Value(ValueVector{Value(_x), Value(_y), Value(_i[0]), Value(_i[1]), Value(_i[2])});
    case Type::SCALE:
        return Value(ValueVector{Value(_x), Value(_y), Value(_i[0])});
    case Type::COLOR: {
        ValueMap map;
        map["r"] = Value(static_cast<unsigned char>(_i[0]));
        map["g"] = Value(static_cast<unsigned char>(_i[1]));
        map["b"] = Value(static_cast<unsigned char>(_i[2]));
        return Value(std::move(map));
    }
    case Type::ENGINE:
        return *_engine;
    }
    return Value();
}

// Lists and colours yield an empty value here; toValue and the scalar readers deal with ENGINE
// before calling.
Value SNVValue::scalar() const
{
    switch (_type) {
    case Type::BOOLEAN:
        return Value(_i[0] != 0);
    case Type::BYTE:
        return Value(static_cast<unsigned char>(_i[0]));
    case Type::INTEGER:
        return Value(_i[0]);
    case Type::FLOAT:
        return Value(_x);
    default:
        return Value();
    }
}

bool SNVValue::asBool() const
{
    return _type == Type::ENGINE ? _engine->asBool() : scalar().asBool();
}

unsigned char SNVValue::asByte() const
{
    return _type == Type::ENGINE ? _engine->asByte() : scalar().asByte();
}

int SNVValue::asInt() const
{
    return _type == Type::ENGINE ? _engine->asInt() : scalar().asInt();
}

float SNVValue::asFloat() const
{
    return _type == Type::ENGINE ? _engine->asFloat() : scalar().asFloat();
}

Value SNVValue::element(size_t index) const
{
    size_t size = 0;
    switch (_type) {
    case Type::PAIR:
        size = kPairSize;
        break;
    case Type::POSITION:
        size = kPositionSize;
        break;
    case Type::SCALE:
        size = kScaleSize;
        break;
    case Type::ENGINE: {
        const ValueVector& list = _engine->asValueVector();
        return index < list.size() ? list[index] : Value();
    }
    default:
        return Value();
    }
    if (index >= size) return Value();
    if (index == 0) return Value(_x);
    if (index == 1) return Value(_y);
    // The integers follow the two floats, so the index shifts by 2: element 4 of a position is
    // _i[2], element 2 of a scale is _i[0]. The size check above keeps the index within _i.
    return Value(_i[index - kPairSize]);
}

float SNVValue::elementFloat(size_t index) const
{
    // Reads x and y directly, without building an engine value for them.
    if (index < kPairSize && (_type == Type::PAIR || _type == Type::POSITION || _type == Type::SCALE))
        return index == 0 ? _x : _y;
    return element(index).asFloat();
}

int SNVValue::elementInt(size_t index) const
{
    return element(index).asInt();
}

std::string SNVValue::elementString(size_t index) const
{
    return element(index).asString();
}

fenmo2d::Color3B SNVValue::color() const
{
    if (_type == Type::COLOR)
        return fenmo2d::Color3B(static_cast<uint8_t>(_i[0]), static_cast<uint8_t>(_i[1]),
                                static_cast<uint8_t>(_i[2]));
    // Other inline forms hold no colour and give a default Color3B.
    if (_type != Type::ENGINE) return fenmo2d::Color3B();
    const ValueMap& map = _engine->asValueMap();
    return fenmo2d::Color3B(mapByte(map, "r"), mapByte(map, "g"), mapByte(map, "b"));
}

} // namespace scenova

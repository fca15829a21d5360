/*
 * Holds one tagged value at a time and converts it when it is read as another kind. _type says
 * which member is live: scalars share the _field union, text sits in _string, and a list or map
 * sits behind an owned pointer. Constructors set the tag and its payload together, and copying,
 * moving and clear() keep the two matched, so comparisons and container readers can dereference
 * the pointer the tag promises. The scalar readers send text and floating values through the
 * helpers at the top, which clamp what does not fit the target type.
 */
#include "base/Value.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>

namespace fenmo2d {

const Value Value::Null;

namespace {

// Converting an out-of-range double to int is undefined in C++, so NaN and both limits are handled
// before the cast. 3e9 gives INT_MAX, and -2.9 passes the checks and becomes -2.
int doubleToInt(double d)
{
    if (std::isnan(d)) return 0;
    if (d >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (d <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(d);
}

// Finite doubles beyond the float range, such as 1e39, turn into infinity of the same sign. NaN
// fails both comparisons and comes through the cast as NaN.
float doubleToFloat(double d)
{
    if (d > static_cast<double>(FLT_MAX)) return std::numeric_limits<float>::infinity();
    if (d < -static_cast<double>(FLT_MAX)) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

std::string_view trim(std::string_view s)
{
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// Numeric reading of text: a leading number is used, the rest ignored; text
// without one reads as 0. "true"/"false" read as 1/0.
double textToDouble(const std::string& text)
{
    // from_chars skips neither leading whitespace nor a plus sign, so both are removed before it
    // runs. " +2.5px" then reads as 2.5.
    std::string_view s = trim(text);
    if (s == "true") return 1.0;
    if (s == "false") return 0.0;
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double d = 0.0;
    auto res = std::from_chars(s.data(), s.data() + s.size(), d);
    if (res.ec == std::errc::result_out_of_range) {
        return (!s.empty() && s.front() == '-') ? -std::numeric_limits<double>::infinity()
                                                : std::numeric_limits<double>::infinity();
    }
    return res.ec == std::errc() ? d : 0.0;
}

// Whole integer text is read as long long first, so "3000000000" is held exactly and then clamped
// to INT_MAX. "12.7" leaves ".7" unread and "1e3" leaves "e3", so both take the double route and
// give 12 and 1000. "true" also gets there and gives 1.
int textToInt(const std::string& text)
{
    std::string_view s = trim(text);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    long long v = 0;
    auto res = std::from_chars(s.data(), s.data() + s.size(), v);
    // Exact integer text keeps every digit; anything else goes through the double reading.
    if (res.ec == std::errc() && res.ptr == s.data() + s.size()) {
        if (v > INT_MAX) return INT_MAX;
        if (v < INT_MIN) return INT_MIN;
        return static_cast<int>(v);
    }
    return doubleToInt(textToDouble(text));
}

// to_chars picks the shortest text that reads back as the same value of type T, so T must stay the
// stored type: the float 0.1f gives "0.1", but widened to double first it would give a long tail
// of digits. It ignores the locale, as from_chars does.
template <class T> std::string numberToText(T v)
{
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof(buf), v);
    if (res.ec != std::errc()) return "0";
    return std::string(buf, res.ptr);
}

// The const readers return a reference even when the kind is wrong, so it must point at something
// that outlives the call. One shared empty list serves every such read.
const ValueVector& emptyVector()
{
    static const ValueVector v;
    return v;
}

const ValueMap& emptyMap()
{
    static const ValueMap m;
    return m;
}

} // namespace

Value::Value() = default;
Value::Value(unsigned char v) : _type(Type::BYTE)
{
    _field.byteVal = v;
}
Value::Value(int v) : _type(Type::INTEGER)
{
    _field.intVal = v;
}
Value::Value(float v) : _type(Type::FLOAT)
{
    _field.floatVal = v;
}
Value::Value(double v) : _type(Type::DOUBLE)
{
    _field.doubleVal = v;
}
Value::Value(bool v) : _type(Type::BOOLEAN)
{
    _field.boolVal = v;
}
// A null pointer becomes an empty string; the type is STRING, so isNull() is false.
Value::Value(const char* v) : _type(Type::STRING), _string(v ? v : "") {}
Value::Value(const std::string& v) : _type(Type::STRING), _string(v) {}
Value::Value(std::string&& v) : _type(Type::STRING), _string(std::move(v)) {}
Value::Value(const ValueVector& v) : _type(Type::VECTOR), _vector(std::make_unique<ValueVector>(v)) {}
Value::Value(ValueVector&& v) : _type(Type::VECTOR), _vector(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(const ValueMap& v) : _type(Type::MAP), _map(std::make_unique<ValueMap>(v)) {}
Value::Value(ValueMap&& v) : _type(Type::MAP), _map(std::make_unique<ValueMap>(std::move(v))) {}

Value::Value(const Value& o)
{
    copyFrom(o);
}
Value::Value(Value&& o) noexcept
{
    moveFrom(o);
}
Value::~Value() = default;

Value& Value::operator=(const Value& o)
{
    if (this != &o) {
        // The copy is made before clear() because o may be an element of this value's own
        // container, as in v = v.asValueVector()[0], and clearing first would destroy it. If
        // copying throws, this value is still unchanged.
        Value copy(o);
        clear();
        moveFrom(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& o) noexcept
{
    if (this != &o) {
        // o may live inside this value's container; detach it before clearing.
        Value tmp(std::move(o));
        clear();
        moveFrom(tmp);
    }
    return *this;
}

// Deep-copies containers. The pointers are assigned only when o has them and nothing is reset
// here, so this must run on a freshly constructed value.
void Value::copyFrom(const Value& o)
{
    _type = o._type;
    _field = o._field;
    _string = o._string;
    if (o._vector) _vector = std::make_unique<ValueVector>(*o._vector);
    if (o._map) _map = std::make_unique<ValueMap>(*o._map);
}

// Leaves o as a proper NONE value. The moved-from string has unspecified contents, hence the
// explicit clear, while moved unique_ptrs are already null.
void Value::moveFrom(Value& o) noexcept
{
    _type = o._type;
    _field = o._field;
    _string = std::move(o._string);
    _vector = std::move(o._vector);
    _map = std::move(o._map);
    o._type = Type::NONE;
    o._field = {};
    o._string.clear();
}

void Value::clear()
{
    _type = Type::NONE;
    _field = {};
    _string.clear();
    _vector.reset();
    _map.reset();
}

// Kinds must match before contents count: Value(1) and Value(1.0) differ although both read as 1.
// Containers compare element by element through this same operator, and a NaN anywhere inside
// makes them unequal.
bool Value::operator==(const Value& o) const
{
    if (_type != o._type) return false;
    switch (_type) {
    case Type::NONE:
        return true;
    case Type::BYTE:
        return _field.byteVal == o._field.byteVal;
    case Type::INTEGER:
        return _field.intVal == o._field.intVal;
    case Type::FLOAT:
        return _field.floatVal == o._field.floatVal;
    case Type::DOUBLE:
        return _field.doubleVal == o._field.doubleVal;
    case Type::BOOLEAN:
        return _field.boolVal == o._field.boolVal;
    case Type::STRING:
        return _string == o._string;
    case Type::VECTOR:
        return *_vector == *o._vector;
    case Type::MAP:
        return *_map == *o._map;
    }
    return false;
}

// Goes through asInt(), so clamping comes before masking: 300 gives 44, -1 gives 255, and 1e10
// becomes INT_MAX and then 255.
unsigned char Value::asByte() const
{
    if (_type == Type::BYTE) return _field.byteVal;
    return static_cast<unsigned char>(static_cast<unsigned int>(asInt()) & 0xFFu);
}

int Value::asInt() const
{
    switch (_type) {
    case Type::BYTE:
        return _field.byteVal;
    case Type::INTEGER:
        return _field.intVal;
    case Type::FLOAT:
        return doubleToInt(_field.floatVal);
    case Type::DOUBLE:
        return doubleToInt(_field.doubleVal);
    case Type::BOOLEAN:
        return _field.boolVal ? 1 : 0;
    case Type::STRING:
        return textToInt(_string);
    // NONE and containers read as 0; asFloat() and asDouble() inherit this through their default
    // branches.
    default:
        return 0;
    }
}

float Value::asFloat() const
{
    switch (_type) {
    case Type::FLOAT:
        return _field.floatVal;
    case Type::DOUBLE:
        return doubleToFloat(_field.doubleVal);
    case Type::STRING:
        return doubleToFloat(textToDouble(_string));
    default:
        // Integers above 2^24 may round here: 16777217 becomes 16777216. asDouble() holds each int
        // exactly.
        return static_cast<float>(asInt());
    }
}

double Value::asDouble() const
{
    switch (_type) {
    case Type::FLOAT:
        return _field.floatVal;
    case Type::DOUBLE:
        return _field.doubleVal;
    case Type::STRING:
        return textToDouble(_string);
    default:
        return asInt();
    }
}

bool Value::asBool() const
{
    switch (_type) {
    case Type::BYTE:
        return _field.byteVal != 0;
    case Type::INTEGER:
        return _field.intVal != 0;
    case Type::FLOAT:
        return _field.floatVal != 0.0f;
    case Type::DOUBLE:
        return _field.doubleVal != 0.0;
    case Type::BOOLEAN:
        return _field.boolVal;
    case Type::STRING:
        // Text is judged by its double reading, so "0.5" is true although asInt() gives 0 for it,
        // and "yes" is false.
        return textToDouble(_string) != 0.0;
    default:
        return false;
    }
}

std::string Value::asString() const
{
    switch (_type) {
    case Type::BYTE:
        return numberToText(static_cast<int>(_field.byteVal));
    case Type::INTEGER:
        return numberToText(_field.intVal);
    case Type::FLOAT:
        return numberToText(_field.floatVal);
    case Type::DOUBLE:
        return numberToText(_field.doubleVal);
    case Type::BOOLEAN:
        return _field.boolVal ? "true" : "false";
    case Type::STRING:
        return _string;
    default:
        return std::string();
    }
}

const ValueVector& Value::asValueVector() const
{
    return _type == Type::VECTOR ? *_vector : emptyVector();
}

// On a non-const Value this overload is chosen even for plain reading, and it discards a payload
// of another kind. Read through a const reference to keep, say, a string intact. asValueMap()
// works the same way.
ValueVector& Value::asValueVector()
{
    if (_type != Type::VECTOR) {
        clear();
        _type = Type::VECTOR;
        _vector = std::make_unique<ValueVector>();
    }
    return *_vector;
}

const ValueMap& Value::asValueMap() const
{
    return _type == Type::MAP ? *_map : emptyMap();
}

ValueMap& Value::asValueMap()
{
    if (_type != Type::MAP) {
        clear();
        _type = Type::MAP;
        _map = std::make_unique<ValueMap>();
    }
    return *_map;
}

} // namespace fenmo2d

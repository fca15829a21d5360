#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fenmo2d {

class Value;

using ValueVector = std::vector<Value>;
// Ordered by key so iteration (and anything written from it) is deterministic.
using ValueMap = std::map<std::string, Value>;

// A variant of the engine's scalar and container kinds. Reading a value as
// another kind converts it (numbers, "true"/"false", numeric text); reading a
// container as the wrong kind gives an empty container.
class Value
{
  public:
    enum class Type
    {
        NONE,
        BYTE,
        INTEGER,
        FLOAT,
        DOUBLE,
        BOOLEAN,
        STRING,
        VECTOR,
        MAP
    };

    static const Value Null;

    Value();
    explicit Value(unsigned char v);
    Value(int v);
    Value(float v);
    Value(double v);
    Value(bool v);
    Value(const char* v);
    Value(const std::string& v);
    Value(std::string&& v);
    Value(const ValueVector& v);
    Value(ValueVector&& v);
    Value(const ValueMap& v);
    Value(ValueMap&& v);

    Value(const Value& o);
    Value(Value&& o) noexcept;
    ~Value();
    Value& operator=(const Value& o);
    Value& operator=(Value&& o) noexcept;

    bool operator==(const Value& o) const;
    bool operator!=(const Value& o) const { return !(*this == o); }

    Type getType() const { return _type; }
    bool isNull() const { return _type == Type::NONE; }

    // Keeps the low 8 bits of the integer reading.
    unsigned char asByte() const;
    // Floating values are truncated toward zero and clamped to the int range.
    int asInt() const;
    float asFloat() const;
    double asDouble() const;
    // Numbers are true when not zero; text is true for "true" or non-zero numeric text.
    bool asBool() const;
    // Numbers in shortest round-trip form; bools as "true"/"false"; containers as "".
    std::string asString() const;

    // The contained list, or an empty one when the value is not a list.
    const ValueVector& asValueVector() const;
    // Mutable access; a value of another kind becomes an empty list first.
    ValueVector& asValueVector();
    const ValueMap& asValueMap() const;
    ValueMap& asValueMap();

    void clear();

  private:
    void copyFrom(const Value& o);
    void moveFrom(Value& o) noexcept;

    Type _type = Type::NONE;
    union {
        unsigned char byteVal;
        int intVal;
        float floatVal;
        double doubleVal;
        bool boolVal;
    } _field{};
    std::string _string;
    std::unique_ptr<ValueVector> _vector;
    std::unique_ptr<ValueMap> _map;
};

} // namespace fenmo2d

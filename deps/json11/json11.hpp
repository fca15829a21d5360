#pragma once

// An immutable JSON value with the json11 interface. Text is parsed by
// nlohmann-json; values are shared (copies are cheap) and never change after
// construction. Nothing here throws: a parse error comes back as text.

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace json11 {

class JsonValue;

class Json final
{
  public:
    // Deepest nesting of arrays and objects that parse() accepts (the value tree is freed recursively).
    static constexpr int kMaxDepth = 256;

    enum Type
    {
        NUL,
        NUMBER,
        BOOL,
        STRING,
        ARRAY,
        OBJECT
    };

    using array = std::vector<Json>;
    using object = std::map<std::string, Json>;

    Json() noexcept;
    Json(std::nullptr_t) noexcept;
    Json(double value);
    Json(int value);
    Json(bool value);
    Json(const std::string& value);
    Json(std::string&& value);
    Json(const char* value);
    Json(const array& values);
    Json(array&& values);
    Json(const object& values);
    Json(object&& values);
    // A pointer would otherwise become a bool.
    Json(void*) = delete;

    Type type() const;
    bool is_null() const { return type() == NUL; }
    bool is_number() const { return type() == NUMBER; }
    bool is_bool() const { return type() == BOOL; }
    bool is_string() const { return type() == STRING; }
    bool is_array() const { return type() == ARRAY; }
    bool is_object() const { return type() == OBJECT; }

    // The value when of that type, else 0, false, "" or an empty array or object.
    double number_value() const;
    // Truncated toward zero and clamped to the int range; 0 for a non-number or NaN.
    int int_value() const;
    bool bool_value() const;
    const std::string& string_value() const;
    const array& array_items() const;
    const object& object_items() const;

    // The element or member; a null Json when absent or when this is not an array / object.
    const Json& operator[](size_t i) const;
    const Json& operator[](const std::string& key) const;

    // Compact text: ", " between items, ": " after keys; non-finite numbers as null.
    std::string dump() const;
    void dump(std::string& out) const;

    // The value of a whole JSON text (standard JSON, no comments); on failure a
    // null Json and err describes the problem (err is cleared on success).
    static Json parse(const std::string& in, std::string& err);

    // Numbers compare by value (Json(1) == Json(1.0)); arrays and objects deeply.
    bool operator==(const Json& other) const;
    bool operator!=(const Json& other) const { return !(*this == other); }

  private:
    explicit Json(std::shared_ptr<const JsonValue> ptr) : _ptr(std::move(ptr)) {}
    friend class JsonBuilder;

    std::shared_ptr<const JsonValue> _ptr;
};

} // namespace json11

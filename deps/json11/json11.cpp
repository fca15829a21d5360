/*
 * Turns JSON text into a tree of nodes and writes such a tree back as text. Parsing first builds
 * an nlohmann tree, which JsonBuilder::convert then copies recursively into Json handles; dump
 * walks the handles recursively and appends to one string. A handle without a node stands for
 * null, so accessors test the pointer before looking into the variant and fall back to zero, false
 * or a static empty value. Lookups can therefore be chained through absent members without checks
 * in between.
 */
#include "json11.hpp"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <variant>

#include <nlohmann/json.hpp>

namespace json11 {

namespace {

struct Number
{
    double value = 0.0;
    // Came from an int or an integer literal: dumped without a fraction.
    bool integral = false;
};

// Integers up to 2^53 are exact in a double.
constexpr double kExactIntegerLimit = 9007199254740992.0;

// The accessors return references, so their fallbacks must outlive the call; the function-local
// statics here and below are built on first use and shared by all callers.
const std::string& emptyString()
{
    static const std::string s;
    return s;
}
const Json::array& emptyArray()
{
    static const Json::array a;
    return a;
}
const Json::object& emptyObject()
{
    static const Json::object o;
    return o;
}
const Json& nullJson()
{
    static const Json j;
    return j;
}

} // namespace

// The node behind a handle. Handles hold it as pointer to const, which is what makes sharing one
// node between copies sound.
class JsonValue
{
  public:
    using Storage = std::variant<std::monostate, Number, bool, std::string, Json::array, Json::object>;
    explicit JsonValue(Storage v) : storage(std::move(v)) {}
    Storage storage;
};

// Builds values from parsed nlohmann trees (a friend of Json for its private constructor).
class JsonBuilder
{
  public:
    static Json make(JsonValue::Storage v) { return Json(std::make_shared<const JsonValue>(std::move(v))); }

    // Depth counts the containers around j, so the root is converted at 0. On failure err is set,
    // out is left untouched at that level, and the false return unwinds the whole recursion.
    static bool convert(const nlohmann::json& j, int depth, Json& out, std::string& err)
    {
        using V = nlohmann::json::value_t;
        switch (j.type()) {
        case V::null:
        case V::discarded:
            out = Json();
            return true;
        case V::boolean:
            out = Json(j.get<bool>());
            return true;
        case V::number_integer:
            // Goes through make() because the int constructor would narrow 64-bit values and the
            // double one would leave the integral flag clear. Beyond 2^53 the cast rounds:
            // 9007199254740993 becomes 9007199254740992.
            out = make(Number{static_cast<double>(j.get<int64_t>()), true});
            return true;
        case V::number_unsigned:
            out = make(Number{static_cast<double>(j.get<uint64_t>()), true});
            return true;
        case V::number_float:
            out = Json(j.get<double>());
            return true;
        case V::string:
            out = Json(j.get_ref<const std::string&>());
            return true;
        case V::binary:
            err = "binary values are not JSON";
            return false;
        case V::array: {
            // With the limit at 256, the 256th nested container has depth 255 and passes, and the
            // 257th fails. Scalars are not checked, so they may sit inside the deepest container.
            if (depth >= Json::kMaxDepth) {
                err = "nesting deeper than " + std::to_string(Json::kMaxDepth);
                return false;
            }
            Json::array items;
            items.reserve(j.size());
            for (const auto& e : j) {
                Json v;
                if (!convert(e, depth + 1, v, err)) return false;
                items.push_back(std::move(v));
            }
            out = Json(std::move(items));
            return true;
        }
        case V::object: {
            if (depth >= Json::kMaxDepth) {
                err = "nesting deeper than " + std::to_string(Json::kMaxDepth);
                return false;
            }
            Json::object members;
            for (const auto& [key, e] : j.items()) {
                Json v;
                if (!convert(e, depth + 1, v, err)) return false;
                // The nlohmann object holds a key once, so emplace never meets a duplicate here.
                members.emplace(key, std::move(v));
            }
            out = Json(std::move(members));
            return true;
        }
        }
        return true;
    }
};

Json::Json() noexcept = default;
Json::Json(std::nullptr_t) noexcept {}
Json::Json(double value) : _ptr(std::make_shared<const JsonValue>(Number{value, false})) {}
Json::Json(int value) : _ptr(std::make_shared<const JsonValue>(Number{static_cast<double>(value), true})) {}
Json::Json(bool value) : _ptr(std::make_shared<const JsonValue>(value)) {}
Json::Json(const std::string& value) : _ptr(std::make_shared<const JsonValue>(value)) {}
Json::Json(std::string&& value) : _ptr(std::make_shared<const JsonValue>(std::move(value))) {}
// A null pointer gives an empty string value, not a null Json. The explicit std::string keeps the
// pointer from being considered for the bool alternative.
Json::Json(const char* value) : _ptr(std::make_shared<const JsonValue>(std::string(value ? value : ""))) {}
Json::Json(const array& values) : _ptr(std::make_shared<const JsonValue>(values)) {}
Json::Json(array&& values) : _ptr(std::make_shared<const JsonValue>(std::move(values))) {}
Json::Json(const object& values) : _ptr(std::make_shared<const JsonValue>(values)) {}
Json::Json(object&& values) : _ptr(std::make_shared<const JsonValue>(std::move(values))) {}

Json::Type Json::type() const
{
    if (!_ptr) return NUL;
    // Must follow the order of JsonValue::Storage; a reordered or added alternative needs its case
    // changed here too.
    switch (_ptr->storage.index()) {
    case 1:
        return NUMBER;
    case 2:
        return BOOL;
    case 3:
        return STRING;
    case 4:
        return ARRAY;
    case 5:
        return OBJECT;
    default:
        return NUL;
    }
}

double Json::number_value() const
{
    // get_if yields null for another type instead of throwing, so a missing node and a wrong type
    // end in the same default.
    const Number* n = _ptr ? std::get_if<Number>(&_ptr->storage) : nullptr;
    return n ? n->value : 0.0;
}

int Json::int_value() const
{
    double v = number_value();
    // NaN fails both comparisons below and would reach the cast, which is undefined for it. The
    // clamps do the same for large values: 1e10 gives INT_MAX, while 2.9 gives 2 and -2.9 gives
    // -2.
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

bool Json::bool_value() const
{
    const bool* b = _ptr ? std::get_if<bool>(&_ptr->storage) : nullptr;
    return b ? *b : false;
}

const std::string& Json::string_value() const
{
    const std::string* s = _ptr ? std::get_if<std::string>(&_ptr->storage) : nullptr;
    // The reference points into the shared node, so it is valid only while some Json still holds
    // that node.
    return s ? *s : emptyString();
}

const Json::array& Json::array_items() const
{
    const array* a = _ptr ? std::get_if<array>(&_ptr->storage) : nullptr;
    return a ? *a : emptyArray();
}

const Json::object& Json::object_items() const
{
    const object* o = _ptr ? std::get_if<object>(&_ptr->storage) : nullptr;
    return o ? *o : emptyObject();
}

const Json& Json::operator[](size_t i) const
{
    const array& a = array_items();
    return i < a.size() ? a[i] : nullJson();
}

const Json& Json::operator[](const std::string& key) const
{
    const object& o = object_items();
    // find, unlike the map's own operator[], works on a const map and inserts nothing for an
    // absent key.
    auto it = o.find(key);
    return it != o.end() ? it->second : nullJson();
}

bool Json::operator==(const Json& other) const
{
    // Copies share a node, so this settles them, and two empty handles, without a deep comparison.
    if (_ptr == other._ptr) return true;
    Type t = type();
    if (t != other.type()) return false;
    switch (t) {
    case NUL:
        return true;
    case NUMBER:
        return number_value() == other.number_value();
    case BOOL:
        return bool_value() == other.bool_value();
    case STRING:
        return string_value() == other.string_value();
    case ARRAY:
        return array_items() == other.array_items();
    case OBJECT:
        return object_items() == other.object_items();
    }
    return false;
}

// ---- text ----

namespace {

void dumpString(const std::string& s, std::string& out)
{
    out += '"';
    for (size_t i = 0; i < s.size(); ++i) {
        // Unsigned, so that UTF-8 bytes from 0x80 up do not turn negative and pass the control
        // character test below.
        unsigned char c = static_cast<unsigned char>(s[i]);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof(buf), "\\u%04x", c);
                out += buf;
            } else if (c == 0xe2 && i + 2 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0x80 &&
                       (static_cast<unsigned char>(s[i + 2]) & 0xfe) == 0xa8) {
                // U+2028 and U+2029 end lines in script parsers.
                out += static_cast<unsigned char>(s[i + 2]) == 0xa8 ? "\\u2028" : "\\u2029";
                // The sequence is three bytes long (e2 80 a8 or a9); the loop's own increment
                // skips the third.
                i += 2;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
}

void dumpNumber(const Number& n, std::string& out)
{
    if (!std::isfinite(n.value)) {
        out += "null";
        return;
    }
    char buf[32];
    std::to_chars_result r;
    // Whole values take the integer route, which prints plain digits: 1e15 comes out as
    // 1000000000000000, and -0.0 as 0. The limit also keeps the cast within long long. Other
    // values get the shortest text that reads back as the same double, such as 0.5.
    if (n.value == std::trunc(n.value) && std::fabs(n.value) <= kExactIntegerLimit) {
        r = std::to_chars(buf, buf + sizeof(buf), static_cast<long long>(n.value));
    } else {
        r = std::to_chars(buf, buf + sizeof(buf), n.value);
    }
    // to_chars writes no terminator, so the end comes from r.ptr.
    out.append(buf, r.ptr);
}

} // namespace

// Appends to out without clearing it, which lets nested values write into the same string.
void Json::dump(std::string& out) const
{
    switch (type()) {
    case NUL:
        out += "null";
        return;
    case NUMBER:
        dumpNumber(std::get<Number>(_ptr->storage), out);
        return;
    case BOOL:
        out += bool_value() ? "true" : "false";
        return;
    case STRING:
        dumpString(string_value(), out);
        return;
    case ARRAY: {
        out += '[';
        bool first = true;
        for (const Json& v : array_items()) {
            if (!first) out += ", ";
            first = false;
            v.dump(out);
        }
        out += ']';
        return;
    }
    case OBJECT: {
        out += '{';
        bool first = true;
        // The map iterates in key order, so members come out sorted, not in the order of the
        // parsed text.
        for (const auto& [key, v] : object_items()) {
            if (!first) out += ", ";
            first = false;
            dumpString(key, out);
            out += ": ";
            v.dump(out);
        }
        out += '}';
        return;
    }
    }
}

std::string Json::dump() const
{
    std::string out;
    dump(out);
    return out;
}

Json Json::parse(const std::string& in, std::string& err)
{
    err.clear();
    nlohmann::json tree;
    try {
        tree = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        err = e.what();
        return Json();
    }
    Json out;
    // A failure deep in the tree drops everything converted so far; the caller gets null, with the
    // reason in err.
    if (!JsonBuilder::convert(tree, 0, out, err)) return Json();
    return out;
}

} // namespace json11

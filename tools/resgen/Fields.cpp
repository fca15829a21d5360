/*
 * Reads single fields out of a JSON object, checking presence, type and range before any
 * conversion that could throw or narrow. Each reader returns true with the value stored, or false
 * with a message in *error, so callers can chain them and stop at the first failure. Apart from
 * isSafeName(), which looks at plain text, they all expect the object that parseObject() has let
 * through.
 */
#include "Fields.h"

namespace fields {

bool parseObject(const std::string& text, nlohmann::json* out, std::string* error)
{
    *out = nlohmann::json::parse(text, nullptr, false);
    // With exceptions switched off, the parser reports bad text, empty text included, as a
    // discarded value. *out has been overwritten by then.
    if (out->is_discarded()) {
        *error = "malformed JSON";
        return false;
    }
    if (!out->is_object()) {
        *error = "the description is not a JSON object";
        return false;
    }
    return true;
}

bool readString(const nlohmann::json& obj, const char* key, std::string* out, std::string* error)
{
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_string()) {
        *error = std::string("\"") + key + "\" must be a string";
        return false;
    }
    *out = it->get<std::string>();
    return true;
}

bool readInt(const nlohmann::json& obj, const char* key, int lo, int hi, int* out, std::string* error)
{
    auto it = obj.find(key);
    // The range is tested in 64 bits before narrowing; otherwise 4294967297 would turn into 1 and
    // pass. A number written as 5.0 is not an integer here and fails.
    if (it == obj.end() || !it->is_number_integer() || it->get<int64_t>() < lo || it->get<int64_t>() > hi) {
        *error = std::string("\"") + key + "\" must be an integer from " + std::to_string(lo) + " to " +
                 std::to_string(hi);
        return false;
    }
    *out = static_cast<int>(it->get<int64_t>());
    return true;
}

bool readNumber(const nlohmann::json& obj, const char* key, double lo, double hi, double* out,
                std::string* error, const double* fallback)
{
    auto it = obj.find(key);
    // The fallback covers an absent key only and is not checked against the range. A present value
    // of the wrong type or size still fails below.
    if (it == obj.end() && fallback) {
        *out = *fallback;
        return true;
    }
    if (it == obj.end() || !it->is_number() || !(it->get<double>() >= lo) || !(it->get<double>() <= hi)) {
        *error = std::string("\"") + key + "\" must be a number from " + std::to_string(lo) + " to " +
                 std::to_string(hi);
        return false;
    }
    *out = it->get<double>();
    return true;
}

bool readSize(const nlohmann::json& obj, int* width, int* height, std::string* error)
{
    auto it = obj.find("size");
    auto side = [](const nlohmann::json& v) {
        return v.is_number_integer() && v.get<int64_t>() >= 1 && v.get<int64_t>() <= Picture::kMaxSide;
    };
    // The order matters: the elements may be indexed only once the value is known to be an array
    // of two. Both sides are checked before either output is written.
    if (it == obj.end() || !it->is_array() || it->size() != 2 || !side((*it)[0]) || !side((*it)[1])) {
        *error = "\"size\" must be [width, height], each 1 to " + std::to_string(Picture::kMaxSide);
        return false;
    }
    *width = static_cast<int>((*it)[0].get<int64_t>());
    *height = static_cast<int>((*it)[1].get<int64_t>());
    return true;
}

bool readColour(const nlohmann::json& obj, Picture::Colour* out, std::string* error)
{
    auto it = obj.find("color");
    bool ok = it != obj.end() && it->is_array() && (it->size() == 3 || it->size() == 4);
    Picture::Colour c{0, 0, 0, 255};
    // ok is tested first because `it` may be the end iterator, which must not be dereferenced.
    // Values collect in a local colour, so *out keeps its old value on failure.
    for (size_t i = 0; ok && i < it->size(); ++i) {
        const auto& v = (*it)[i];
        ok = v.is_number_integer() && v.get<int64_t>() >= 0 && v.get<int64_t>() <= 255;
        if (ok) c[i] = static_cast<uint8_t>(v.get<int64_t>());
    }
    if (!ok) {
        *error = "\"color\" must be [r, g, b] or [r, g, b, a], each 0 to 255";
        return false;
    }
    *out = c;
    return true;
}

bool readShape(const nlohmann::json& obj, Picture::Shape* out, std::string* error)
{
    auto it = obj.find("shape");
    if (it == obj.end()) {
        *out = Picture::Shape::Solid;
        return true;
    }
    if (!it->is_string() || !parseShape(it->get<std::string>(), out)) {
        *error = "\"shape\" must be \"solid\", \"round\" or \"box\"";
        return false;
    }
    return true;
}

bool isSafeName(const std::string& name)
{
    // ".." is refused anywhere, so "a..b" fails too, while a slash inside, as in "ui/button.png",
    // passes.
    if (name.empty() || name[0] == '/' || name.find("..") != std::string::npos) return false;
    for (char c : name) {
        // Explicit ranges do not depend on the locale; spaces, backslashes, colons and non-ASCII
        // bytes fall through and fail.
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-' || c == '.' || c == '/';
        if (!ok) return false;
    }
    return true;
}

} // namespace fields

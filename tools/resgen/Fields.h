#pragma once

// Checked reads of the description files' JSON fields: a missing or mistyped
// field gives false and a message naming it, never an exception.

#include <nlohmann/json.hpp>
#include <string>

#include "Picture.h"

namespace fields {

// A JSON document from text; false (with the parser's position) when malformed or not an object.
bool parseObject(const std::string& text, nlohmann::json* out, std::string* error);

bool readString(const nlohmann::json& obj, const char* key, std::string* out, std::string* error);
// An integer within [lo, hi].
bool readInt(const nlohmann::json& obj, const char* key, int lo, int hi, int* out, std::string* error);
// A number within [lo, hi]; when the key is absent and a fallback is given, the fallback.
bool readNumber(const nlohmann::json& obj, const char* key, double lo, double hi, double* out,
                std::string* error, const double* fallback = nullptr);
// "size": [width, height], each 1 to Picture::kMaxSide.
bool readSize(const nlohmann::json& obj, int* width, int* height, std::string* error);
// "color": [r, g, b] or [r, g, b, a], each 0 to 255 (alpha 255 when left out).
bool readColour(const nlohmann::json& obj, Picture::Colour* out, std::string* error);
// "shape": one of parseShape's names; "solid" when absent.
bool readShape(const nlohmann::json& obj, Picture::Shape* out, std::string* error);
// A file or frame name: letters, digits, '_', '-', '.', '/', no "..", no leading '/'.
bool isSafeName(const std::string& name);

} // namespace fields

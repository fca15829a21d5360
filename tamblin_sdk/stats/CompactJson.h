#pragma once

#include <string>

#include "json11.hpp"

// The one JSON text form that the statistics, value-event and analytics units
// store and send: members in ascending byte order of their keys, "," between
// items and ":" after a key with no spaces, numbers with "%.17g" (integers
// come out in decimal, and a 32-bit float widened to double shows every digit
// of its exact value), "null" for a number that is not finite.
std::string toCompactJson(const json11::Json& value);

// The JSON of a text; a null value (no error kept) when it does not parse.
json11::Json parseJsonOrNull(const std::string& text);

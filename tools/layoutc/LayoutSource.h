#pragma once

// The readable source form of legacy layouts (`*.layout.json`, see FORMAT.md
// in engine/builder/) and its translation to and from the file's document.

#include <string>

#include <nlohmann/json.hpp>

#include "builder/LayoutFile.h"

namespace layoutc {

// A source as a document; false with "<json path>: <message>" in `error`.
bool fromSource(const nlohmann::ordered_json& source, fenmobuilder::LayoutDocument& out, std::string& error);
// A document in the source form (properties and tracks in file order).
nlohmann::ordered_json toSource(const fenmobuilder::LayoutDocument& document);

} // namespace layoutc

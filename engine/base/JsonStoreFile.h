#pragma once

// Reads a store file that holds one JSON object (the settings stores): tells
// a missing file from one that cannot be read (kept, never overwritten) and
// one that was read but is damaged (set aside by its store).

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

namespace fenmo2d {

enum class JsonStoreRead
{
    Missing,
    Unreadable,
    Damaged,
    Loaded,
};

// `doc` is the object when Loaded; `reason` says why otherwise. A file larger
// than maxBytes (0: no limit) is damaged.
JsonStoreRead readJsonStoreFile(const std::string& path, size_t maxBytes, nlohmann::json& doc,
                                std::string& reason);

} // namespace fenmo2d

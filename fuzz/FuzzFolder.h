#pragma once

// A scratch folder of the fuzz process's own under the temporary directory,
// removed when the process ends: each input starts from an empty folder
// holding the input as one file.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "base/Log.h"

namespace fuzz_folder {

inline std::filesystem::path folder(const char* target)
{
    return std::filesystem::temp_directory_path() / (std::string(target) + "." + std::to_string(::getpid()));
}

// Empties the folder (made on the first call, when logging is also silenced),
// writes the input as <folder>/<file> and answers the folder with a trailing '/'.
inline std::string freshWith(const char* target, const std::string& file, const uint8_t* data, size_t size)
{
    static const std::string dir = [target] {
        fenmo2d::setLogQuiet(true);
        static const std::filesystem::path made = folder(target);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(made, ec);
        });
        return made.string() + "/";
    }();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
    std::ofstream(dir + file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<long>(size));
    return dir;
}

} // namespace fuzz_folder

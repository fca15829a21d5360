#pragma once

// The writable folder of a benchmark process: plumora-bench-<pid> under the
// system's temporary folder, made empty, and removed when the process exits.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace bench_store {

// The folder's path with a trailing '/'; the same path on every call.
inline const std::string& folder()
{
    static const std::string path = [] {
        const std::filesystem::path dir =
            std::filesystem::temp_directory_path() / ("plumora-bench-" + std::to_string(getpid()));
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        std::filesystem::create_directories(dir, ec);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(
                std::filesystem::temp_directory_path() / ("plumora-bench-" + std::to_string(getpid())),
                ignored);
        });
        return dir.string() + "/";
    }();
    return path;
}

} // namespace bench_store

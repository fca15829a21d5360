// Opens the desktop's SDK store over arbitrary file contents and reads every
// kind back; a damaged file is set aside, so the folder is emptied each time.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

#include "DesktopSdkStore.h"
#include "base/Log.h"

namespace {

// A folder of this process's own, removed when it ends.
std::filesystem::path folder()
{
    return std::filesystem::temp_directory_path() / ("fuzz_sdk_store." + std::to_string(::getpid()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string dir = [] {
        fenmo2d::setLogQuiet(true);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(folder(), ec);
        });
        return folder().string();
    }();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/sdk_store.json";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<long>(size));

    DesktopSdkStore store(path);
    for (const char* key : {"a", "n", "s", "bytes", ""}) {
        (void)store.getBool(key, false);
        (void)store.getInt(key, -1);
        (void)store.getLong(key, -1);
        (void)store.getString(key, "d");
    }
    return 0;
}

// Opens the desktop's SDK store over arbitrary file contents and reads every
// kind back; a damaged file is set aside, so the folder is emptied each time.
#include <cstddef>
#include <cstdint>
#include <string>

#include "DesktopSdkStore.h"
#include "FuzzFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DesktopSdkStore store(fuzz_folder::freshWith("fuzz_sdk_store", "sdk_store.json", data, size) + "sdk_store.json");
    for (const char* key : {"a", "n", "s", "bytes", ""}) {
        (void)store.getBool(key, false);
        (void)store.getInt(key, -1);
        (void)store.getLong(key, -1);
        (void)store.getString(key, "d");
    }
    return 0;
}

// Zip reading of arbitrary bytes: every entry's information, its name check
// and its data in blocks, as the unpacker reads them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <sanitizer/allocator_interface.h>
#include <sanitizer/lsan_interface.h>

#include "base/Log.h"
#include "base/ZipReader.h"

// libzip 1.7 leaks a few small blocks when it fails to open some damaged
// entries (regressions/fuzz_zip_reader keeps one); the reader frees all it owns.
// Only leaks allocated inside libzip are suppressed.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libzip.so\n";
}

namespace {

void readArchive(const uint8_t* data, size_t size)
{
    // Bounds the work per input: a tiny archive may claim gigabytes.
    constexpr size_t kMaxBytesRead = 1 << 20;
    fenmo2d::ZipReader zip;
    if (!zip.openFromMemory(data, size)) return;
    std::vector<char> block(1024);
    size_t total = 0;
    for (bool more = zip.goToFirstEntry(); more && total < kMaxBytesRead; more = zip.goToNextEntry()) {
        fenmo2d::ZipReader::EntryInfo info;
        if (!zip.currentEntryInfo(info)) continue;
        (void)fenmo2d::ZipReader::isSafeEntryName(info.name);
        if (!zip.openCurrentEntry(info.isEncrypted ? "password" : "")) continue;
        for (long n; total < kMaxBytesRead && (n = zip.readCurrentEntry(block.data(), block.size())) > 0;)
            total += static_cast<size_t>(n);
        zip.closeCurrentEntry();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool quiet = (fenmo2d::setLogQuiet(true), true);
    (void)quiet;
    const size_t heldBefore = __sanitizer_get_current_allocated_bytes();
    readArchive(data, size);
    // libFuzzer stops checking for leaks after the first input whose leaks were
    // all suppressed (libzip's own, on every such archive): check here whenever
    // an input kept memory, so that a leak of ours still fails the run.
    if (__sanitizer_get_current_allocated_bytes() > heldBefore && __lsan_do_recoverable_leak_check() != 0)
        std::abort();
    return 0;
}

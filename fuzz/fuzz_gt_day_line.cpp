// Stored tracking texts as the per-user tracking reads them: a day line must
// come back the same after one write and read, and a prop or purchase record
// text must read without harm.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/Log.h"
#include "base/Ref.h"
#include "stats/GTDataDay.h"
#include "stats/GTDataProp.h"
#include "stats/GTDataPurchase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool quiet = (fenmo2d::setLogQuiet(true), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string once = gtuser2::GTDataDay::create(text)->toJsonString();
    const std::string twice = gtuser2::GTDataDay::create(once)->toJsonString();
    if (once != twice) std::abort();
    if (auto* prop = gtuser2::GTDataProp::create(text)) (void)prop->pc;
    if (auto* bought = gtuser2::GTDataPurchase::create(text)) (void)bought->pm;
    fenmo2d::AutoreleasePool::getInstance()->clear();
    return 0;
}

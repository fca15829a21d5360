// Replies of Google's app-conversion interface and the campaign names in them,
// as the conversion reporter reads them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "TamblinClass/AdSource/AdMobNetWork.h"
#include "base/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool quiet = (fenmo2d::setLogQuiet(true), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    (void)AdMobNetWork::readConversionReply(true, true, text);
    std::string country;
    float price = 0.f;
    (void)AdMobNetWork::decodeCampaignName(text, country, price);
    return 0;
}

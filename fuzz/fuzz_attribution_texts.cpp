// The outside texts of install-source attribution: Play referrers, Facebook
// deep links, the own attribution server's replies, stored install-source
// records and the stored Unity revenue queue.
#include <cstddef>
#include <cstdint>
#include <string>

#include "TamblinClass/AdSource/AdSource.h"
#include "TamblinClass/AdSource/AdSourceParsers.h"
#include "TamblinClass/AdSource/AdSourceUtils.h"
#include "TamblinClass/AdSource/UnityEventManager.h"
#include "base/Log.h"
#include "stats/CompactJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool quiet = (fenmo2d::setLogQuiet(true), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    (void)adsource::parseGoogleReferrerBoradcast(text);
    std::string from, creative, country, campaign, deeplink;
    float price = 0.f;
    adsource::parseFacebookApiReferrer(text, from, creative, country, price, campaign, deeplink);
    (void)adsource::AdSourceUtils::readS2SReply(text);
    (void)UnityEventManager::parseRevenueQueue(text);
    adsource::AdSource source;
    source.init();
    const json11::Json value = parseJsonOrNull(text);
    if (value.is_object() && source.initWithJsonObject(value.object_items())) {
        (void)source.getProcessedFbDeeplink();
        (void)toCompactJson(json11::Json(source.toJson()));
    }
    return 0;
}

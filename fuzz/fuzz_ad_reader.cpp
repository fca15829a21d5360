// Reads arbitrary "ad" objects of the server configuration: every section
// through the reader (pools, strategies with their adapters, bidders, pages
// with their checks, the auction and preloader), the ad-unit index, and a
// page's choice and checks.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "ad/AdAdapterFactory.h"
#include "ad/AdBidderFactory.h"
#include "ad/AdRegistry.h"
#include "ad/AdUtilsReader.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "json11.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        fenmo2d::setLogQuiet(true);
        return true;
    }();
    (void)quiet;
    std::string err;
    const json11::Json adObject =
        json11::Json::parse(std::string(reinterpret_cast<const char*>(data), size), err);
    if (!err.empty()) return 0;

    for (ad::AdShowType kind :
         {ad::AD_SHOW_TYPE_BANNER, ad::AD_SHOW_TYPE_INTERSTITIAL, ad::AD_SHOW_TYPE_VIDEO}) {
        ad::AdRegistry* registry = ad::AdRegistry::create();
        registry->retain();
        registry->read(kind, adObject[ad::AdUtilsReader::getAdTypeKeyString(kind)]);
        for (const auto& [name, page] : registry->getPages()) {
            (void)page->isReady();
            (void)page->isReadyToShowOnlyPlayWithinLevelAd();
        }
        registry->getAuction()->doAuction();
        registry->release();
    }
    std::map<std::string, ad::AdIdInfo> index;
    ad::AdUtilsReader::create(adObject)->readMapAdIdAdIdInfo(index);

    fenmo2d::AutoreleasePool::getInstance()->clear();
    ad::AdBidderFactory::destroyInstance();
    ad::AdAdapterFactory::destroyInstance();
    return 0;
}

#include "AdMediationLink.h"

#include "NotBuiltNotice.h"
#include "ad/AdAdapterFactory.h"
#include "ad/AdBidderFactory.h"
#include "ad/AdCommonUtils.h"
#include "ad/AdUtilsReader.h"
#include "base/Ref.h"

namespace {

AdMediationLink::Links& links()
{
    static AdMediationLink::Links value;
    return value;
}

const char* poolOwner(int showType)
{
    switch (showType) {
    case AdMediationLink::kShowBanner:
        return "ad::AdUtilsBanner::getAllPoolMap";
    case AdMediationLink::kShowVideo:
        return "ad::AdUtilsVideo::getAllPoolMap";
    default:
        return "ad::AdUtilsInterstitial::getAllPoolMap";
    }
}

} // namespace

void AdMediationLink::set(Links value)
{
    links() = std::move(value);
    resetNotBuiltNotices();
}

std::optional<AdMediationLink::Bidder> AdMediationLink::bidder(const std::string& adKey)
{
    if (links().bidder) return links().bidder(adKey);
    const ad::AdBidder* found = ad::AdBidderFactory::getInstance()->getBidder(adKey);
    if (!found) return std::nullopt;
    Bidder bidder;
    bidder.statisticPrice = found->getStatisticPrice();
    bidder.bidPrice = found->getPrice();
    bidder.adapterAdType = found->getAdapter() ? found->getAdapter()->getAdType() : kAdTypeUnknown;
    bidder.facebookEncryptedCpm = found->getFacebookEncryptedCpm();
    return bidder;
}

std::vector<std::string> AdMediationLink::poolAdKeys(int showType)
{
    if (!links().poolMapCopy || !links().poolMapKeys) {
        noticeNotBuilt(poolOwner(showType));
        return {};
    }
    fenmo2d::Ref* copy = links().poolMapCopy(showType);
    if (!copy) return {};
    std::vector<std::string> keys = links().poolMapKeys(copy);
    copy->release();
    return keys;
}

std::string AdMediationLink::currentShowingPageName(int showType)
{
    if (links().currentShowingPageName) return links().currentShowingPageName(showType);
    noticeNotBuilt(showType == kShowVideo ? "ad::AdUtilsVideo::getCurrentShowingPageName"
                                          : "ad::AdUtilsInterstitial::getCurrentShowingPageName");
    return "Unknown";
}

std::optional<std::string> AdMediationLink::adapterExtraText(const std::string& adKey)
{
    if (links().adapterExtraText) return links().adapterExtraText(adKey);
    const ad::AdAdapter* adapter = ad::AdAdapterFactory::getInstance()->getAdapter(adKey);
    if (!adapter) return std::nullopt;
    return adapter->getPlatformKey();
}

std::map<std::string, AdMediationLink::AdUnit>
AdMediationLink::readAdUnits(const std::map<std::string, json11::Json>& adJson)
{
    if (links().readAdUnits) return links().readAdUnits(adJson);
    std::map<std::string, ad::AdIdInfo> index;
    ad::AdUtilsReader::create(json11::Json(adJson))->readMapAdIdAdIdInfo(index);
    std::map<std::string, AdUnit> units;
    for (const auto& [key, info] : index)
        units[key] = AdUnit{info.adKey, info.showType, info.adType, info.platform, info.priority};
    return units;
}

bool AdMediationLink::isAdTypeFacebookAd(int adType)
{
    if (links().isAdTypeFacebookAd) return links().isAdTypeFacebookAd(adType);
    return ad::isAdTypeFacebookAd(adType);
}

int AdMediationLink::getAdShowTypeByAdType(int adType)
{
    if (links().getAdShowTypeByAdType) return links().getAdShowTypeByAdType(adType);
    return ad::getAdShowTypeByAdType(adType);
}

std::string AdMediationLink::getAdshowTypeString(int adType)
{
    if (links().getAdshowTypeString) return links().getAdshowTypeString(adType);
    return ad::getAdshowTypeString(static_cast<ad::AdType>(adType));
}

#include "AdMediationLink.h"

#include "NotBuiltNotice.h"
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
    noticeNotBuilt("ad::AdBidderFactory::getBidder");
    return std::nullopt;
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
    noticeNotBuilt("ad::AdAdapterFactory::getAdapter");
    return std::nullopt;
}

std::map<std::string, AdMediationLink::AdUnit>
AdMediationLink::readAdUnits(const std::map<std::string, json11::Json>& adJson)
{
    if (links().readAdUnits) return links().readAdUnits(adJson);
    noticeNotBuilt("ad::AdUtilsReader::readMapAdIdAdIdInfo");
    return {};
}

bool AdMediationLink::isAdTypeFacebookAd(int adType)
{
    if (links().isAdTypeFacebookAd) return links().isAdTypeFacebookAd(adType);
    noticeNotBuilt("ad::isAdTypeFacebookAd");
    return false;
}

int AdMediationLink::getAdShowTypeByAdType(int adType)
{
    if (links().getAdShowTypeByAdType) return links().getAdShowTypeByAdType(adType);
    noticeNotBuilt("ad::getAdShowTypeByAdType");
    return kShowNone;
}

std::string AdMediationLink::getAdshowTypeString(int adType)
{
    if (links().getAdshowTypeString) return links().getAdshowTypeString(adType);
    noticeNotBuilt("ad::getAdshowTypeString");
    return "unknown";
}

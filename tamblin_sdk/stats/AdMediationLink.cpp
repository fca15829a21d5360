/*
 * Each static call first looks in one shared set of replacement functions and runs the matching
 * one; if it is unset, the call asks the ad singletons and hands back plain values. Links are
 * looked up afresh on every call, so a change by set counts from the next one. A missing bidder or
 * adapter gives nullopt, and a missing controller gives an empty list, "Unknown" or false, so
 * callers need no null checks of their own.
 */
#include "AdMediationLink.h"

#include "ad/AdAdapterFactory.h"
#include "ad/AdBidderFactory.h"
#include "ad/AdCommonUtils.h"
#include "ad/AdUtils.h"
#include "ad/AdUtilsBanner.h"
#include "ad/AdUtilsInterstitial.h"
#include "ad/AdTimeCountUtils.h"
#include "ad/AdUtilsReader.h"
#include "ad/AdUtilsVideo.h"
#include "ad/AdWorthRequestController.h"
#include "base/Ref.h"

namespace {

AdMediationLink::Links& links()
{
    // Built on first use, so set also works during static initialisation. The reference lets set
    // replace the value that all calls read.
    static AdMediationLink::Links value;
    return value;
}

// The items of the show kind's controller, highest priority first.
fenmo2d::Vector<ad::AdPoolItem*> poolItems(int showType)
{
    ad::AdUtils* facade = ad::AdUtils::shared();
    switch (showType) {
    case AdMediationLink::kShowBanner:
        return facade->getBanner() ? facade->getBanner()->getAllPoolMap() : fenmo2d::Vector<ad::AdPoolItem*>();
    case AdMediationLink::kShowVideo:
        return facade->getVideo() ? facade->getVideo()->getAllPoolMap() : fenmo2d::Vector<ad::AdPoolItem*>();
    // Every kind other than banner and video lands here, kShowNone included.
    default:
        return facade->getInterstitial() ? facade->getInterstitial()->getAllPoolMap()
                                         : fenmo2d::Vector<ad::AdPoolItem*>();
    }
}

} // namespace

void AdMediationLink::set(Links value)
{
    // Nothing is merged: a link left empty in the new value goes back to the ad mediation even if
    // it was set before.
    links() = std::move(value);
}

std::optional<AdMediationLink::Bidder> AdMediationLink::bidder(const std::string& adKey)
{
    if (links().bidder) return links().bidder(adKey);
    const ad::AdBidder* found = ad::AdBidderFactory::getInstance()->getBidder(adKey);
    if (!found) return std::nullopt;
    Bidder bidder;
    bidder.statisticPrice = found->getStatisticPrice();
    bidder.bidPrice = found->getPrice();
    // A bidder may have no adapter; its ad type is then kAdTypeUnknown, and the prices are still
    // returned.
    bidder.adapterAdType = found->getAdapter() ? found->getAdapter()->getAdType() : kAdTypeUnknown;
    bidder.facebookEncryptedCpm = found->getFacebookEncryptedCpm();
    return bidder;
}

std::vector<std::string> AdMediationLink::poolAdKeys(int showType)
{
    // The copy can only be read through poolMapKeys, so one link without the other is not used and
    // the controllers are asked.
    if (!links().poolMapCopy || !links().poolMapKeys) {
        std::vector<std::string> keys;
        for (ad::AdPoolItem* item : poolItems(showType))
            keys.push_back(item->getAdKey());
        return keys;
    }
    fenmo2d::Ref* copy = links().poolMapCopy(showType);
    if (!copy) return {};
    std::vector<std::string> keys = links().poolMapKeys(copy);
    // The keys are taken out first, since the release may destroy the copy.
    copy->release();
    return keys;
}

std::string AdMediationLink::currentShowingPageName(int showType)
{
    if (links().currentShowingPageName) return links().currentShowingPageName(showType);
    ad::AdUtils* facade = ad::AdUtils::shared();
    // Only video is told apart here; a banner kind gets the interstitial's page.
    if (showType == kShowVideo)
        return facade->getVideo() ? facade->getVideo()->getCurrentShowingPageName() : "Unknown";
    return facade->getInterstitial() ? facade->getInterstitial()->getCurrentShowingPageName() : "Unknown";
}

std::optional<std::string> AdMediationLink::adapterExtraText(const std::string& adKey)
{
    if (links().adapterExtraText) return links().adapterExtraText(adKey);
    const ad::AdAdapter* adapter = ad::AdAdapterFactory::getInstance()->getAdapter(adKey);
    if (!adapter) return std::nullopt;
    // Without a link, the adapter's platform key serves as the extra text.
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
    // The ad:: prefix is needed: without it the name would find this member function, which would
    // call itself without end. The same holds for the two helpers below.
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
    // The ad helper takes the enum, while the link gets the plain number.
    return ad::getAdshowTypeString(static_cast<ad::AdType>(adType));
}

void AdMediationLink::setAdShowing(bool showing)
{
    // A set link replaces the default action; it does not run in addition to it.
    if (links().setAdShowing) return links().setAdShowing(showing);
    ad::AdUtils::shared()->setAdShowing(showing);
}

void AdMediationLink::setAdShowingVideo(bool showing)
{
    if (links().setAdShowingVideo) return links().setAdShowingVideo(showing);
    ad::AdUtils::shared()->setAdShowingVideo(showing);
}

void AdMediationLink::floorPriceOnLevelStart(int levelId)
{
    if (links().floorPriceOnLevelStart) return links().floorPriceOnLevelStart(levelId);
    // The first call here may create the controller, which loads its saved prices. The controller
    // decides whether a request goes out.
    ad::AdWorthRequestController::getInstance()->onLevelStart(levelId);
}

bool AdMediationLink::bannerRefreshWith120Second()
{
    if (links().bannerRefreshWith120Second) return links().bannerRefreshWith120Second();
    const ad::AdUtilsBanner* banner = ad::AdUtils::shared()->getBanner();
    // The null test comes first, so a missing banner controller reads as false.
    return banner && banner->isFacebookRefreshWith120Second();
}

void AdMediationLink::bannerOnLevelStartCheck()
{
    if (links().bannerOnLevelStartCheck) return links().bannerOnLevelStartCheck();
    if (ad::AdUtilsBanner* banner = ad::AdUtils::shared()->getBanner())
        banner->onLevelStartCheckIsShowOnlyInLevelReady();
}

void AdMediationLink::adTimeSetLevelStartTime()
{
    if (links().adTimeSetLevelStartTime) return links().adTimeSetLevelStartTime();
    ad::AdTimeCountUtils::getInstance()->setLevelStartTime();
}

void AdMediationLink::adTimeCountLevelStartTime()
{
    // Tested apart from the adTimeSetLevelStartTime link: replacing only one of them leaves the
    // other on the real counter.
    if (links().adTimeCountLevelStartTime) return links().adTimeCountLevelStartTime();
    ad::AdTimeCountUtils::getInstance()->countLevelStartTime();
}

#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "json11.hpp"

namespace fenmo2d {
class Ref;
}

// What the ad-worth units read of the ad mediation: bidders, pools, showing
// pages, adapters, the configured units and the ad-type helpers. Each call
// goes through one link; a link not set asks the ad mediation itself. Main
// thread only.
class AdMediationLink
{
  public:
    // Show kinds (ad::AdShowType) and the house ad's ad type.
    static constexpr int kShowBanner = 0;
    static constexpr int kShowInterstitial = 1;
    static constexpr int kShowVideo = 2;
    static constexpr int kShowNone = 999;
    static constexpr int kAdTypeHouseAd = 206;
    static constexpr int kAdTypeUnknown = 999;

    // What is read of an ad::AdBidder.
    struct Bidder
    {
        float statisticPrice = 0.f; // ad::AdBidder::getStatisticPrice
        float bidPrice = 0.f;       // the current bid price
        int adapterAdType = kAdTypeUnknown;
        std::string facebookEncryptedCpm;
    };

    // One configured ad unit (ad::AdIdInfo).
    struct AdUnit
    {
        std::string id;
        int showType = kShowNone;
        int adType = kAdTypeUnknown;
        std::string network;
        int priority = 0;
    };

    struct Links
    {
        // ad::AdBidderFactory::getInstance()->getBidder(adKey); nullopt when none.
        std::function<std::optional<Bidder>(const std::string& adKey)> bidder;
        // ad::AdUtilsInterstitial / AdUtilsBanner / AdUtilsVideo::getAllPoolMap by show kind: a
        // retained copy that the caller releases. Set together with poolMapKeys.
        std::function<fenmo2d::Ref*(int showType)> poolMapCopy;
        // The ad keys of such a copy, in pool order.
        std::function<std::vector<std::string>(fenmo2d::Ref* copy)> poolMapKeys;
        // ad::AdUtilsInterstitial / AdUtilsVideo::getCurrentShowingPageName by show kind.
        std::function<std::string(int showType)> currentShowingPageName;
        // The extra text of ad::AdAdapterFactory::getInstance()->getAdapter(adKey); nullopt when
        // no adapter is registered.
        std::function<std::optional<std::string>(const std::string& adKey)> adapterExtraText;
        // ad::AdUtilsReader::create(adJson) then readMapAdIdAdIdInfo: every configured unit by ad key.
        std::function<std::map<std::string, AdUnit>(const std::map<std::string, json11::Json>& adJson)>
            readAdUnits;
        // ad::isAdTypeFacebookAd.
        std::function<bool(int adType)> isAdTypeFacebookAd;
        // ad::getAdShowTypeByAdType.
        std::function<int(int adType)> getAdShowTypeByAdType;
        // ad::getAdshowTypeString.
        std::function<std::string(int adType)> getAdshowTypeString;
        // ad::AdUtils::shared()->setAdShowing / setAdShowingVideo.
        std::function<void(bool showing)> setAdShowing;
        std::function<void(bool showing)> setAdShowingVideo;
        // ad::AdWorthRequestController::getInstance()->onLevelStart(levelId).
        std::function<void(int levelId)> floorPriceOnLevelStart;
        // The banner controller's "FacebookRefreshWith120Second" setting (false without a banner controller).
        std::function<bool()> bannerRefreshWith120Second;
        // ad::AdUtilsBanner::onLevelStartCheckIsShowOnlyInLevelReady.
        std::function<void()> bannerOnLevelStartCheck;
        // ad::AdTimeCountUtils::getInstance()->setLevelStartTime / countLevelStartTime. Unset: the ad time
        // counter itself.
        std::function<void()> adTimeSetLevelStartTime;
        std::function<void()> adTimeCountLevelStartTime;
    };

    // Replaces every link (an empty Links asks the ad mediation again).
    static void set(Links links);

    static std::optional<Bidder> bidder(const std::string& adKey);
    // The ad keys of every pool unit of a show kind, in pool order; the retained copy is released here.
    static std::vector<std::string> poolAdKeys(int showType);
    static std::string currentShowingPageName(int showType);
    static std::optional<std::string> adapterExtraText(const std::string& adKey);
    static std::map<std::string, AdUnit> readAdUnits(const std::map<std::string, json11::Json>& adJson);
    static bool isAdTypeFacebookAd(int adType);
    static int getAdShowTypeByAdType(int adType);
    static std::string getAdshowTypeString(int adType);
    static void setAdShowing(bool showing);
    static void setAdShowingVideo(bool showing);
    static void floorPriceOnLevelStart(int levelId);
    static bool bannerRefreshWith120Second();
    static void bannerOnLevelStartCheck();
    static void adTimeSetLevelStartTime();
    static void adTimeCountLevelStartTime();
};

/*
 * Routes what the ad code asks of other units either to an installed hook or to the real
 * singleton. The forwarders share one pattern: test the hook's std::function, call it and stop, or
 * else fetch the unit and call that. The hooks live in one static set that starts empty, and the
 * choice is made anew on each call. Some unit paths, such as those for house ads and the banner,
 * add null checks or conditions of their own; a hook replaces these as well.
 */
#include "AdLinks.h"

#include "TamblinClass/AdSource/OrvGoogleAnalytics.h"
#include "ad/AdConditionGameResume.h"
#include "ad/AdUtils.h"
#include "ad/AdUtilsBanner.h"
#include "TamblinClass/TamblinAd/TamblinAdController.h"
#include "TamblinClass/TamblinAd/layer/OrvAdLayerController.h"
#include "TamblinClass/Tool/TamblinSdk.h"
#include "ad/AdAdapter.h"
#include "base/Log.h"
#include "stats/AdWorthLogSender.h"
#include "stats/AdWorthUtils.h"
#include "stats/GTUser.h"
#include "stats/LevelActionStatistics.h"
#include "stats/TamblinAdStatistics.h"

namespace ad {

namespace {

// Being local to the function, the set is built on first use, so even a call made during static
// initialisation finds it constructed. setHooks writes through this reference, while hooks() hands
// the same object out as const.
AdLinks::Hooks& installed()
{
    static AdLinks::Hooks hooks;
    return hooks;
}

} // namespace

void AdLinks::setHooks(Hooks hooks)
{
    // The whole set is replaced: a field left empty in the argument becomes empty here, and no
    // earlier hook carries over. Setting just getShowGap sends all other calls to their units. Do
    // not call this from inside a hook, since it would destroy the function that is running.
    installed() = std::move(hooks);
}

const AdLinks::Hooks& AdLinks::hooks()
{
    return installed();
}

bool AdLinks::isCountryKnown()
{
    if (hooks().isCountryKnown) return hooks().isCountryKnown();
    // Read afresh on each call, so the answer turns true as soon as the country text is filled in.
    return !AdWorthUtils::getInstance()->country.empty();
}

float AdLinks::getEcpmForAdKey(const std::string& adKey)
{
    if (hooks().getEcpmForAdKey) return hooks().getEcpmForAdKey(adKey);
    return AdWorthUtils::getInstance()->getEcpmForAdKey(adKey);
}

float AdLinks::getBidderDefaultEcpm(const std::string& adKey)
{
    if (hooks().getBidderDefaultEcpm) return hooks().getBidderDefaultEcpm(adKey);
    return AdWorthUtils::getInstance()->getBidderDefaultEcpm(adKey);
}

// Reports to the ad value unit by ad key and type. The page-based report to GTUser is the separate
// userHasDisplayPlacement, and neither calls the other.
void AdLinks::hasDisplayPlacement(const std::string& adKey, int adType, const std::string& typeName)
{
    if (hooks().hasDisplayPlacement)
        hooks().hasDisplayPlacement(adKey, adType, typeName);
    else
        AdWorthUtils::getInstance()->hasDisplayPlacement(adKey, adType, typeName);
}

void AdLinks::logAdLoadSuccessed(const std::string& adId)
{
    if (hooks().logAdLoadSuccessed)
        hooks().logAdLoadSuccessed(adId);
    else
        AdWorthLogSender::getInstance()->onAdLoadSuccessed(adId);
}

void AdLinks::logAdLoadFailed(const std::string& adId, bool flag, const std::string& message)
{
    if (hooks().logAdLoadFailed)
        hooks().logAdLoadFailed(adId, flag, message);
    else
        AdWorthLogSender::getInstance()->onAdLoadFailed(adId, flag, message);
}

void AdLinks::logAdShow(const std::string& adId)
{
    if (hooks().logAdShow)
        hooks().logAdShow(adId);
    else
        AdWorthLogSender::getInstance()->onAdShow(adId);
}

void AdLinks::logAdClicked(const std::string& adId)
{
    if (hooks().logAdClicked)
        hooks().logAdClicked(adId);
    else
        AdWorthLogSender::getInstance()->onAdClicked(adId);
}

// The ad value log has one call per kind, and just banner and interstitial have one here.
// analyticsAdShouldShow instead takes the kind as a number.
void AdLinks::logAdShouldShowBanner()
{
    if (hooks().logAdShouldShowBanner)
        hooks().logAdShouldShowBanner();
    else
        AdWorthLogSender::getInstance()->onAdShouldShow_Banner();
}

void AdLinks::logAdShouldShowInterstitial()
{
    if (hooks().logAdShouldShowInterstitial)
        hooks().logAdShouldShowInterstitial();
    else
        AdWorthLogSender::getInstance()->onAdShouldShow_Interstitial();
}

void AdLinks::sendAdVipUser()
{
    if (hooks().sendAdVipUser)
        hooks().sendAdVipUser();
    else
        TamblinAdStatistics::getInstance()->sendAdVipUser();
}

float AdLinks::getLastFiveLevelAverageTime()
{
    if (hooks().getLastFiveLevelAverageTime) return hooks().getLastFiveLevelAverageTime();
    return LevelActionStatistics::getInstance()->getLastFiveLevelAverageTime();
}

void AdLinks::sendAdPositionShow(const std::string& page)
{
    if (hooks().sendAdPositionShow)
        hooks().sendAdPositionShow(page);
    else
        TamblinAdStatistics::getInstance()->sendAdPositionShow(page);
}

void AdLinks::shouldDisplayPlacement(const std::string& page)
{
    if (hooks().shouldDisplayPlacement)
        hooks().shouldDisplayPlacement(page);
    else
        gtuser2::GTUser::getInstance()->shouldDisplayPlacement(page);
}

// Ends in GTUser::hasDisplayPlacement; the longer name keeps it apart from hasDisplayPlacement,
// which goes to AdWorthUtils.
void AdLinks::userHasDisplayPlacement(const std::string& page, bool houseAd, const std::string& adKey)
{
    if (hooks().userHasDisplayPlacement)
        hooks().userHasDisplayPlacement(page, houseAd, adKey);
    else
        gtuser2::GTUser::getInstance()->hasDisplayPlacement(page, houseAd, adKey);
}

void AdLinks::clickPlacement(const std::string& page)
{
    if (hooks().clickPlacement)
        hooks().clickPlacement(page);
    else
        gtuser2::GTUser::getInstance()->clickPlacement(page);
}

// A click has three receivers in this class: logAdClicked, clickPlacement and this one. None
// passes the click on to the others, so a caller that wants all three must make three calls.
void AdLinks::analyticsAdClicked(const std::string& adId)
{
    if (hooks().analyticsAdClicked)
        hooks().analyticsAdClicked(adId);
    else
        orvAnalytics::OrvGoogleAnalytics::getInstance()->onAdClicked(adId);
}

// Returns a copy, so the caller's text does not depend on the table, into which the lookup may
// insert.
std::string AdLinks::adTypeName(int adType)
{
    if (hooks().adTypeName) return hooks().adTypeName(adType);
    // A type without a name gets an empty one, which the table then holds.
    return orvAnalytics::OrvGoogleAnalytics::getInstance()->adTypeNames[adType];
}

void AdLinks::analyticsFacebookBannerBid(int oldTime, int lastLevelTime)
{
    if (hooks().analyticsFacebookBannerBid)
        hooks().analyticsFacebookBannerBid(oldTime, lastLevelTime);
    else
        orvAnalytics::OrvGoogleAnalytics::getInstance()->onFacebookBannerBid(oldTime, lastLevelTime);
}

void AdLinks::analyticsAdShouldShow(int kind, const std::string& timing, int level)
{
    if (hooks().analyticsAdShouldShow)
        hooks().analyticsAdShouldShow(kind, timing, level);
    else
        orvAnalytics::OrvGoogleAnalytics::getInstance()->onAdShouldShow(kind, timing, level);
}

void AdLinks::analyticsInternetOkShouldShowAd(const std::string& adId)
{
    if (hooks().analyticsInternetOkShouldShowAd)
        hooks().analyticsInternetOkShouldShowAd(adId);
    else
        orvAnalytics::OrvGoogleAnalytics::getInstance()->onInternetOKShouldShowAd(adId);
}

TamblinDelegate* AdLinks::tamblinDelegate()
{
    // The test is for the hook, not for its result: a hook that returns null gives the final
    // answer, and the SDK is not asked.
    if (hooks().tamblinDelegate) return hooks().tamblinDelegate();
    return TamblinSdk::getInstance()->getTamblinDelegate();
}

void AdLinks::houseAdInit(const std::string& adKey, const std::string& adId)
{
    if (hooks().houseAdInit)
        hooks().houseAdInit(adKey, adId);
    else
        TamblinAdController::getInstance()->addAdInit(adKey, adId);
}

// More than a query on the unit path: getValidAdResData moves the placement's show index to the ad
// it finds, and houseAdOpenInterstitial later reads that index. Asking here first therefore
// settles which ad will open.
bool AdLinks::houseAdHasInterstitial(const std::string& adKey)
{
    if (hooks().houseAdHasInterstitial) return hooks().houseAdHasInterstitial(adKey);
    TamblinInterstitialAd* placement = TamblinAdController::getInstance()->getTamblinInterstitialAd(adKey);
    // An unregistered key gives no placement and answers false before any data is touched.
    return placement && !placement->getValidAdResData().is_null();
}

// Takes the show index as it stands and does not search for another ad. With the index at 2 and no
// data for entry 2, it returns false even if entry 0 could be shown.
bool AdLinks::houseAdOpenInterstitial(const std::string& adKey, AdAdapter* adapter)
{
    if (hooks().houseAdOpenInterstitial) return hooks().houseAdOpenInterstitial(adKey, adapter);
    TamblinInterstitialAd* placement = TamblinAdController::getInstance()->getTamblinInterstitialAd(adKey);
    // Not ready: nothing opens, and the adapter reports the no fill itself.
    if (!placement || placement->getAdResData(placement->getCurShowAdIndex()).is_null()) return false;
    // The dynamic_cast gives null for an adapter that does not implement TamblinAdShowCallbacks,
    // and the layer is then handed that null.
    OrvAdLayerController::getInstance()->openInterstitialAdLayer(TAMBLIN_AD_TYPE_INTERSTITIAL, placement,
                                                                 placement->getCurShowAdIndex(),
                                                                 dynamic_cast<TamblinAdShowCallbacks*>(adapter));
    // True says that the open call was made; later events reach the adapter through the callbacks.
    return true;
}

bool AdLinks::isTamblinAdActivate()
{
    if (hooks().isTamblinAdActivate) return hooks().isTamblinAdActivate();
    return AdUtils::shared()->isTamblinAdActivate();
}

bool AdLinks::isInterstitialAdActivate()
{
    if (hooks().isInterstitialAdActivate) return hooks().isInterstitialAdActivate();
    return AdUtils::shared()->isInterstitialAdActivate();
}

void AdLinks::setAppOpenAdsShowing(bool showing)
{
    if (hooks().setAppOpenAdsShowing)
        hooks().setAppOpenAdsShowing(showing);
    else
        AdUtils::shared()->setAppOpenAdsShowing(showing);
}

// The gap is in seconds, the unit AdInterstitialShowGapChecker expects: 45 becomes 45000 ms there,
// so it must not be converted beforehand.
int AdLinks::getShowGap()
{
    if (hooks().getShowGap) return hooks().getShowGap();
    return AdUtils::shared()->getShowGap();
}

void AdLinks::bannerShowAfterClose()
{
    if (hooks().bannerShowAfterClose) {
        hooks().bannerShowAfterClose();
        return;
    }
    AdUtilsBanner* banner = AdUtils::shared()->getBanner();
    // _setShow is skipped only when both flags are true. A banner visible to the game but not to
    // the SDK still gets the call; without a banner controller nothing happens.
    if (banner && !(banner->isGameVisible() && banner->isSdkVisible())) banner->_setShow();
}

bool AdLinks::isFacebookRefreshWith120Second()
{
    if (hooks().isFacebookRefreshWith120Second) return hooks().isFacebookRefreshWith120Second();
    AdUtilsBanner* banner = AdUtils::shared()->getBanner();
    // With no banner controller the switch counts as off.
    return banner && banner->isFacebookRefreshWith120Second();
}

void AdLinks::bannerReadyToShow()
{
    if (hooks().bannerReadyToShow) {
        hooks().bannerReadyToShow();
        return;
    }
    // Without a banner controller the report is dropped; it is not kept for one created later.
    if (AdUtilsBanner* banner = AdUtils::shared()->getBanner()) banner->onBannerAdReadyToShow();
}

// Clears the player flag, which stays false until AdConditionGameResume::onResume, so one SDK
// pause holds back the resume ad for one return.
void AdLinks::resumeBySdk()
{
    if (hooks().resumeBySdk)
        hooks().resumeBySdk();
    else
        AdConditionGameResume::shared()->resumeBySdk();
}

// Only sets the mark. Nothing in this class clears it, so the code that closes the layer has to
// call setHouseAdLayerShowing(false); until then isResumeCanShow stays false.
void AdLinks::markHouseAdShown()
{
    if (hooks().markHouseAdShown)
        hooks().markHouseAdShown();
    else
        AdConditionGameResume::shared()->setHouseAdLayerShowing(true);
}

} // namespace ad

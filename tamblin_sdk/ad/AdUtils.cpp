/*
 * Sets up the mediation from the "ad" object and drives the resume ad. Initialisation runs from
 * init through initAdUitls to initWithAdObject, which prepares the networks, reads the global
 * settings and then gives each controller its own section. Going to the background marks a pause;
 * coming back consumes that mark and may arm a short timer that ends in showResumeAd.
 */
#include "AdUtils.h"

#include <new>

#include "TamblinClass/Tool/TamblinAppConfig.h"
#include "TamblinClass/Tool/TamblinServerConfig.h"
#include "TamblinClass/Tool/TamblinTool.h"
#include "ad/AdConditionGameResume.h"
#include "ad/AdGlobalData.h"
#include "ad/AdPlatformUtils.h"
#include "ad/AdUtilsBanner.h"
#include "ad/AdUtilsInterstitial.h"
#include "ad/AdUtilsVideo.h"
#include "base/Log.h"
#include "stats/AdWorthStatistic.h"

using json11::Json;

namespace ad {

namespace {

AdUtils* s_instance = nullptr;

// json11 gives a null value for a missing key, which reads as 0 or an empty string; this check
// tells absence from a real 0, so that defaults can stand.
bool hasMember(const Json& object, const char* name)
{
    return object.is_object() && object.object_items().count(name) > 0;
}

void initPlatforms(const Json& ids)
{
    if (!ids.is_array()) {
        fenmo2d::log("ad::AdUtils: \"platform_ids\" is missing or not an array: no ad network is initialised");
        return;
    }
    for (const Json& entry : ids.array_items()) {
        if (!entry.is_object()) {
            fenmo2d::log("ad::AdUtils: an entry of \"platform_ids\" is not an object: left out");
            continue;
        }
        const int platform = entry["p"].int_value();
        const std::string appId = entry["aid"].string_value();
        if (hasMember(entry, "extra"))
            AdPlatformUtils::initPlatformAdpters(platform, appId, entry["extra"].string_value());
        else
            AdPlatformUtils::initPlatformAdpters(platform, appId);
    }
}

} // namespace

AdUtils* AdUtils::shared()
{
    // s_instance is still null while the constructor runs, so a controller must not call shared
    // while it is being created.
    if (!s_instance) s_instance = new (std::nothrow) AdUtils();
    return s_instance;
}

void AdUtils::destroyInstance()
{
    FENMO_SAFE_RELEASE(s_instance);
    s_instance = nullptr;
}

AdUtils::AdUtils()
{
    _video = AdUtilsVideo::create();
    FENMO_SAFE_RETAIN(_video);
    _interstitial = AdUtilsInterstitial::create();
    FENMO_SAFE_RETAIN(_interstitial);
    _banner = AdUtilsBanner::create();
    FENMO_SAFE_RETAIN(_banner);
}

AdUtils::~AdUtils()
{
    // The pending resume callback captures this, so it is cancelled before the controllers go.
    _timers.disarmAll();
    FENMO_SAFE_RELEASE_NULL(_banner);
    FENMO_SAFE_RELEASE_NULL(_interstitial);
    FENMO_SAFE_RELEASE_NULL(_video);
}

void AdUtils::init()
{
    if (!TamblinAppConfig::getInstance()->isUseAdSdk()) {
        TamblinTool::AdLog("AdUtils: isUseAdSdk is off, no ads");
        return;
    }
    AdGlobalData::getInstance()->onGameLaunch();
    initAdUitls();
}

void AdUtils::initAdUitls()
{
    initWithAdObject(TamblinServerConfig::getInstance()->getJsonServerConfig()["ad"]);
}

void AdUtils::initWithAdObject(const Json& adObject)
{
    if (!adObject.is_object()) {
        fenmo2d::log("ad::AdUtils: the server configuration has no \"ad\" object: no ads");
        return;
    }
    initPlatforms(adObject["platform_ids"]);

    const Json& global = adObject["global"];
    if (!hasMember(global, "showGap") || !hasMember(global, "bci"))
        fenmo2d::log("ad::AdUtils: \"global\" lacks \"showGap\" or \"bci\": their defaults stand");
    if (hasMember(global, "showGap")) _showGap = global["showGap"].int_value();
    if (hasMember(global, "bci")) _bannerCheckInterval = global["bci"].int_value();
    // A "bci" of 20 becomes 30 and one of 45 stays; when it is absent, the default 50 passes
    // unchanged.
    if (_bannerCheckInterval < kMinBannerCheckInterval) _bannerCheckInterval = kMinBannerCheckInterval;
    if (hasMember(global, "request_time_out")) _requestTimeOut = global["request_time_out"].int_value();

    // The settings are read before this point because the banner controller receives the interval
    // by value.
    if (_banner) _banner->init(adObject["banners"], _bannerCheckInterval);
    if (_interstitial) _interstitial->init(adObject["interstitials"]);
    if (_video) _video->init(adObject["videos"]);
    AdWorthStatistic::getInstance()->initWithAdJson(adObject.object_items());
}

void AdUtils::onPause()
{
    onEnterBackground();
}

void AdUtils::onEnterBackground()
{
    TamblinTool::AdLog("onPause,进入后台");
    AdConditionGameResume::shared()->setOnPauseState(true);
}

void AdUtils::onResume()
{
    // isResumeCanShow is asked in here, before the condition's own onResume runs.
    onEnterForeground();
    AdConditionGameResume::shared()->onResume();
}

void AdUtils::onEnterForeground()
{
    TamblinTool::AdLog("onResume,进入前台");
    // An ad on screen when the app left is taken as gone.
    setAdShowing(false);
    setAdShowingVideo(false);
    AdConditionGameResume* condition = AdConditionGameResume::shared();
    // One pause gives at most one resume ad: a second foreground call finds the mark cleared and
    // stops here, after clearing the on-screen flags.
    if (!condition->getOnPauseState()) {
        TamblinTool::AdLog("后台返回不生效，没有onPause");
        return;
    }
    condition->setOnPauseState(false);
    if (condition->isResumeCanShow()) _timers.arm(kResumeKey, kResumeDelaySeconds, [this] { showResumeAd(); });
}

void AdUtils::showResumeAd()
{
    TamblinTool::AdLog("AdUtils_onResume_show");
    if (_customResume) {
        // The page is passed by reference, so a callback that changes it also changes the page of
        // later resumes.
        _customResume(_resumePage);
        return;
    }
    if (_interstitial) _interstitial->show(_resumePage, {});
}

} // namespace ad

/*
 * Brings up the ad mediation from the app configuration and takes the SDK's singletons down again
 * for tests. startAds sets the banner's switch, initialises the mediation and then, if configured,
 * requests the eCPM table. unwire empties the hooks first, destroys the language, ad factory and
 * server configuration objects, and ends with dropStartedUnits, which a test can also call alone
 * to imitate a restart with its hooks still in place.
 */
#include "TamblinWiring.h"

#include "GameToolNet.h"
#include "SQLiteManager.h"
#include "ServerSendController.h"
#include "TamblinAppConfig.h"
#include "TamblinClass/AdSource/AdMobNetWork.h"
#include "TamblinClass/AdSource/AdSourceData.h"
#include "TamblinClass/AdSource/AdSourceNetStates.h"
#include "TamblinClass/AdSource/AdSourceUtils.h"
#include "TamblinClass/AdSource/OrvGoogleAnalytics.h"
#include "TamblinClass/AdSource/UnityEventManager.h"
#include "TamblinLanguage.h"
#include "TamblinNet.h"
#include "TamblinPlatform.h"
#include "TamblinSdk.h"
#include "TamblinServerConfig.h"
#include "UserBehaviorData.h"
#include "ad/AdAdapterFactory.h"
#include "ad/AdBidderFactory.h"
#include "ad/AdConditionGameResume.h"
#include "ad/AdGlobalData.h"
#include "ad/AdLinks.h"
#include "ad/AdTimeCountUtils.h"
#include "ad/AdUtils.h"
#include "ad/AdUtilsBanner.h"
#include "ad/AdWorthRequestController.h"
#include "stats/AdWorthDataUtils.h"
#include "stats/AdWorthEventDataUtils.h"
#include "stats/AdWorthEventUtils.h"
#include "stats/AdWorthLogSender.h"
#include "stats/AdWorthStatistic.h"
#include "stats/AdWorthUtils.h"
#include "stats/GTUser.h"
#include "stats/GameTimeDataMonitor.h"
#include "stats/LevelActionStatistics.h"
#include "stats/TamblinAdStatistics.h"
#include "stats/TamblinLevelStatistics.h"
#include "stats/TamblinRetained.h"

void TamblinWiring::startAds()
{
    TamblinAppConfig* app = TamblinAppConfig::getInstance();
    ad::AdUtils* ads = ad::AdUtils::shared();
    // There may be no banner object; the switch is then skipped and the mediation still starts.
    if (ads->getBanner())
        ads->getBanner()->setFacebookRefreshWith120Second(
            app->isSectionOpenBool("FacebookBid", "FacebookRefreshWith120Second"));
    // Runs after the switch above, so the banner already has its configured refresh setting when
    // the mediation initialises.
    ads->init();
    // With the switch off, AdWorthUtils is not even asked for here, so this function does not
    // create it.
    if (app->isUseAdSdk()) ad::AdWorthUtils::getInstance()->readEcpmFromServer();
}

void TamblinWiring::dropStartedUnits()
{
    TamblinSdk::destroyInstance();
    // Its step records, counters and game-out arming live in memory only and are lost here. The
    // object is deleted, so a pointer taken from getInstance earlier must not be used afterwards.
    UserBehaviorData::destroyInstance();
    gtuser2::GTUser::destroyInstance();
    TamblinRetained::destroyInstance();
    ServerSendController::destroyInstance();
    TamblinLevelStatistics::destroyInstance();
    TamblinAdStatistics::destroyInstance();
    LevelActionStatistics::destroyInstance();
    SQLiteManager::destroyInstance();
    TamblinNet::destroyInstance();
    GameToolNet::destroyInstance();
    ad::AdWorthEventUtils::destroyInstance();
    UnityEventManager::destroyInstance();
    adsource::AdSourceUtils::destroyInstance();
    adsource::AdSourceNetStates::destroyInstance();
    adsource::AdSourceData::destroyInstance();
    AdMobNetWork::destroyInstance();
    ad::AdWorthEventDataUtils::destroyInstance();
    GameTimeDataMonitor::destroyInstance();
    ad::AdWorthDataUtils::destroyInstance();
    orvAnalytics::OrvGoogleAnalytics::destroyInstance();
    ad::AdWorthRequestController::destroyInstance();
    ad::AdUtils::destroyInstance();
    ad::AdWorthLogSender::destroyInstance();
    ad::AdWorthUtils::destroyInstance();
    ad::AdWorthStatistic::destroyInstance();
    // The configuration goes last, after the units that were started under it. The next
    // getInstance in startAds then asks for it afresh.
    TamblinAppConfig::destroyInstance();
}

void TamblinWiring::unwire()
{
    // These settings are made through static functions, not on an instance, so they are emptied by
    // hand. Doing it first means that the teardown below no longer runs with hooks a test has set.
    TamblinAppConfig::setAppVersionSource(nullptr);
    TamblinServerConfig::setHooks({});
    ad::AdLinks::setHooks({});
    TamblinPlatform::setReceivers({});
    TamblinLanguage::destroyInstance();
    ad::AdConditionGameResume::destroyInstance();
    ad::AdTimeCountUtils::destroyInstance();
    ad::AdGlobalData::destroyInstance();
    ad::AdBidderFactory::destroyInstance();
    ad::AdAdapterFactory::destroyInstance();
    TamblinServerConfig::destroyInstance();
    // Shares the list with tests that only imitate a restart, so a newly added unit that keeps its
    // state in the stores needs its destroyInstance call in that one place.
    dropStartedUnits();
}

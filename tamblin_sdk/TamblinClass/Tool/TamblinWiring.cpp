#include "TamblinWiring.h"

#include "TamblinClass/TamblinAd/TamblinAdController.h"
#include "TamblinClass/TamblinAd/TamblinIconAdController.h"
#include "TamblinClass/TamblinAd/TamblinTableViewAdController.h"
#include "TamblinAppConfig.h"
#include "TamblinFile.h"
#include "TamblinNet.h"
#include "TamblinPlatform.h"
#include "TamblinServerConfig.h"
#include "TamblinTool.h"
#include "UrlEncodeHelper.h"
#include "ad/AdAdapterFactory.h"
#include "ad/AdBidderFactory.h"
#include "ad/AdConditionGameResume.h"
#include "ad/AdGlobalData.h"
#include "ad/AdLinks.h"
#include "ad/AdTimeCountUtils.h"
#include "ad/AdUtils.h"
#include "ad/AdUtilsBanner.h"
#include "ad/AdWorthRequestController.h"
#include "stats/AdWorthLogSender.h"
#include "stats/AdWorthStatistic.h"
#include "stats/AdWorthUtils.h"

void TamblinWiring::wire()
{
    TamblinAppConfig::setAppVersionSource(&TamblinPlatform::getAppVersion);

    TamblinServerConfig::Hooks hooks;
    hooks.getAppVersion = &TamblinPlatform::getAppVersion;
    hooks.getPackageName = &TamblinPlatform::getPackageName;
    hooks.isNetworkAvailable = &TamblinPlatform::isNetworkAvailable;
    hooks.forceUpdateGame = &TamblinPlatform::forceUpdateGame;
    hooks.showUpdateGameDialog = &TamblinPlatform::showUpdateGameDialog;
    hooks.getServerConfig = [] { return TamblinFile::getInstance()->getServerConfig(); };
    hooks.setServerConfig = [](const std::string& text) {
        TamblinFile::getInstance()->setServerConfig(text);
    };
    hooks.getServerConfigAdVersion = [] { return TamblinFile::getInstance()->getServerConfigAdVersion(); };
    hooks.setServerConfigAdVersion = [](int version) {
        TamblinFile::getInstance()->setServerConfigAdVersion(version);
    };
    hooks.getLevelStatisticsUserState = [] {
        return TamblinFile::getInstance()->getLevelStatisticsUserState();
    };
    hooks.setLevelStatisticsUser = [](bool user) {
        TamblinFile::getInstance()->setLevelStatisticsUser(user);
    };
    hooks.getGTStatisticsUserState = [] { return TamblinFile::getInstance()->getGTStatisticsUserState(); };
    hooks.setGTStatisticsUser = [](bool user) { TamblinFile::getInstance()->setGTStatisticsUser(user); };
    hooks.getRandomUUID = [] { return TamblinFile::getInstance()->getRandomUUID(); };
    hooks.randomInt = [](int min, int max) { return TamblinTool::getInstance()->randomInt(min, max); };
    hooks.decrypt = [](const std::string& text) { return TamblinTool::getInstance()->decrypt(text); };
    hooks.adLog = [](const std::string& line) { TamblinTool::AdLog("%s", line.c_str()); };
    hooks.log = [](const std::string& line) { TamblinTool::Log("%s", line.c_str()); };
    hooks.urlEncode = &UrlEncodeHelper::url_encode;
    hooks.sendHttp = [](int kind, const std::string& text, TamblinServerConfig::ReplyCallback callback,
                        int retries, int delaySec) {
        TamblinNet::getInstance()->sendHttp(static_cast<NET_ACT>(kind), text, std::move(callback), retries,
                                            delaySec);
    };
    TamblinServerConfig::setHooks(std::move(hooks));

    // The Java side's device id starts the house-ad requests; it asks for house-ad readiness.
    TamblinPlatform::Receivers receivers = TamblinPlatform::getReceivers();
    receivers.adControllerFirstRequestAdMap = [](const std::string& id) {
        TamblinAdController::getInstance()->firstRequestAdMap(id);
    };
    receivers.iconAdControllerFirstRequestAd = [](const std::string& id) {
        TamblinIconAdController::getInstance()->firstRequestAd(id);
    };
    receivers.tableViewAdControllerFirstRequestAd = [](const std::string& id) {
        TamblinTableViewAdController::getInstance()->firstRequestAd(id);
    };
    receivers.isHasTamblinAd = [](const std::string& position) {
        return TamblinAdController::getInstance()->isHasAd(position);
    };
    TamblinPlatform::setReceivers(std::move(receivers));
}

void TamblinWiring::startAds(TamblinDelegate* delegate)
{
    ad::AdLinks::Hooks links;
    links.tamblinDelegate = [delegate] { return delegate; };
    ad::AdLinks::setHooks(std::move(links));
    TamblinPlatform::Receivers receivers;
    receivers.tamblinDelegate = [delegate] { return delegate; };
    TamblinPlatform::setReceivers(std::move(receivers));

    ad::AdTimeCountUtils::getInstance();
    ad::AdWorthUtils::getInstance();
    TamblinAppConfig* app = TamblinAppConfig::getInstance();
    ad::AdUtils* ads = ad::AdUtils::shared();
    if (ads->getBanner())
        ads->getBanner()->setFacebookRefreshWith120Second(
            app->isSectionOpenBool("FacebookBid", "FacebookRefreshWith120Second"));
    ads->init();
    if (app->isUseAdSdk()) ad::AdWorthUtils::getInstance()->readEcpmFromServer();
}

void TamblinWiring::unwire()
{
    TamblinAppConfig::setAppVersionSource(nullptr);
    TamblinServerConfig::setHooks({});
    ad::AdLinks::setHooks({});
    TamblinPlatform::setReceivers({});
    ad::AdWorthRequestController::destroyInstance();
    ad::AdUtils::destroyInstance();
    ad::AdConditionGameResume::destroyInstance();
    ad::AdTimeCountUtils::destroyInstance();
    ad::AdWorthLogSender::destroyInstance();
    ad::AdWorthUtils::destroyInstance();
    ad::AdWorthStatistic::destroyInstance();
    ad::AdGlobalData::destroyInstance();
    ad::AdBidderFactory::destroyInstance();
    ad::AdAdapterFactory::destroyInstance();
    TamblinServerConfig::destroyInstance();
    TamblinAppConfig::destroyInstance();
}

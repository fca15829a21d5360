#pragma once
// Drops every SDK singleton a start makes, as a new process would find them
// (their stored state stays): the statistics, attribution, ad-worth and
// network units, the SDK itself and its configuration.
#include "TamblinClass/AdSource/AdMobNetWork.h"
#include "TamblinClass/AdSource/AdSourceData.h"
#include "TamblinClass/AdSource/AdSourceNetStates.h"
#include "TamblinClass/AdSource/AdSourceUtils.h"
#include "TamblinClass/AdSource/OrvGoogleAnalytics.h"
#include "TamblinClass/AdSource/UnityEventManager.h"
#include "TamblinClass/Tool/GameToolNet.h"
#include "TamblinClass/Tool/SQLiteManager.h"
#include "TamblinClass/Tool/ServerSendController.h"
#include "TamblinClass/Tool/TamblinAppConfig.h"
#include "TamblinClass/Tool/TamblinNet.h"
#include "TamblinClass/Tool/TamblinSdk.h"
#include "TamblinClass/Tool/UserBehaviorData.h"
#include "ad/AdUtils.h"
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

namespace sdk_test {

inline void dropSdkSingletons()
{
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
    ad::AdWorthUtils::destroyInstance();
    ad::AdWorthDataUtils::destroyInstance();
    ad::AdWorthStatistic::destroyInstance();
    orvAnalytics::OrvGoogleAnalytics::destroyInstance();
    ad::AdWorthLogSender::destroyInstance();
    TamblinSdk::destroyInstance();
    UserBehaviorData::destroyInstance();
    ad::AdWorthRequestController::destroyInstance();
    ad::AdUtils::destroyInstance();
    TamblinAppConfig::destroyInstance();
}

} // namespace sdk_test

#pragma once

// A process of the SDK's statistics, value-event and analytics units over the
// desktop's Java side, on the test's own clocks: events land in the desktop's
// event log of the test's writable folder, the engine's scheduler advances
// only when the test steps it, and HTTP replies (from the in-process loopback
// gateway, when started) arrive while the main-thread queue is pumped.
// restart() drops every singleton and the settings store without a further
// write, as a killed and restarted program would.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../sdk/platform_fixture.h"
#include "MainThreadPump.h"
#include "SdkSingletons.h"
#include "PublisherGateway.h"
#include "PublisherRoutes.h"
#include "TamblinClass/AdSource/AdMobNetWork.h"
#include "TamblinClass/AdSource/AdSource.h"
#include "TamblinClass/AdSource/AdSourceData.h"
#include "TamblinClass/AdSource/AdSourceNetStates.h"
#include "TamblinClass/AdSource/AdSourceUtils.h"
#include "TamblinClass/AdSource/UnityEventManager.h"
#include "TamblinClass/AdSource/OrvGoogleAnalytics.h"
#include "TamblinClass/Tool/GameToolNet.h"
#include "TamblinClass/Tool/NetAct.h"
#include "TamblinClass/Tool/SQLiteManager.h"
#include "TamblinClass/Tool/ServerSendController.h"
#include "TamblinClass/Tool/TamblinAppConfig.h"
#include "TamblinClass/Tool/TamblinNet.h"
#include "TamblinClass/Tool/TamblinSdk.h"
#include "TamblinClass/Tool/TamblinTool.h"
#include "TamblinClass/Tool/UserBehaviorData.h"
#include "ad/AdUtils.h"
#include "ad/AdWorthRequestController.h"
#include "base/Director.h"
#include "base/Scheduler.h"
#include "json11.hpp"
#include "network/HttpClient.h"
#include "stats/AdMediationLink.h"
#include "stats/AdWorthDataUtils.h"
#include "stats/AdWorthEvent.h"
#include "stats/AdWorthEventDataUtils.h"
#include "stats/AdWorthEventUtils.h"
#include "stats/AdWorthLogSender.h"
#include "stats/AdWorthStatistic.h"
#include "stats/AdWorthUtils.h"
#include "stats/CompactJson.h"
#include "stats/GTUser.h"
#include "stats/GameTimeDataMonitor.h"
#include "stats/LevelActionStatistics.h"
#include "stats/StatsLinks.h"
#include "stats/TamblinAdStatistics.h"
#include "stats/TamblinLevelStatistics.h"
#include "stats/TamblinRetained.h"

namespace stats_test {

// One call the desktop's Java side wrote into its event log.
struct LoggedEvent
{
    std::string method;
    std::vector<json11::Json> args; // strings and numbers as the line holds them
};

class StatsTest : public sdk_test::JavaSideTest
{
  protected:
    void SetUp() override
    {
        JavaSideTest::SetUp();
        fenmo2d::Clock::setWallClock([this] { return wall; });
        fenmo2d::Clock::setMonotonicClock([this] { return static_cast<int64_t>(wall * 1000.0); });
        fenmo2d::Clock::setLocalTimeZone(0);
        DesktopPlatform::setSetting("network", "on");
        DesktopPlatform::setSetting("app_version", "7");
        StatsLinks::set({});
        AdMediationLink::set({});
        TamblinTool::getInstance()->resetStartTime("GameTotalTime");
        dropStats();
    }

    void TearDown() override
    {
        dropStats();
        TamblinTool::getInstance()->resetStartTime("GameTotalTime");
        StatsLinks::set({});
        AdMediationLink::set({});
        ad::AdWorthLogSender::setRecordObserver(nullptr);
        orvAnalytics::OrvGoogleAnalytics::clearAnalyticsBlacklist();
        if (gateway.isRunning()) {
            fenmo2d::network::HttpClient::destroyInstance();
            gateway.stop();
        }
        NetGatewayHosts::clear();
        JavaSideTest::TearDown();
    }

    // Drops the statistics units (their stored state stays).
    void dropStats() { sdk_test::dropSdkSingletons(); }

    // A new process of the whole SDK.
    void restartStats()
    {
        dropStats();
        restart();
    }

    // Stores a current install source of that country (origin 0), read by the
    // attribution coordinator made next.
    static void setSourceCountry(const std::string& code)
    {
        adsource::AdSource* source = adsource::AdSource::create();
        source->init(adsource::AD_SOURCE_FROM_TYPE_FACEBOOK_API, "facebook", "", "", code, "", "", 0.f);
        adsource::AdSourceData::getInstance()->saveMaxPrioritySource(source);
        adsource::AdSourceUtils::destroyInstance();
    }

    // The loopback gateway serves every host the units use.
    void startGateway(PublisherRouteOptions routes = {})
    {
        if (!routes.recordLedger) routes.recordLedger = ledger;
        ASSERT_TRUE(gateway.start(PublisherGateway::Options{}));
        addPublisherRoutes(gateway, std::move(routes));
        NetGatewayHosts::setAllHosts(gateway.baseUrl());
    }

    // Delivers every HTTP reply in flight.
    void settle()
    {
        ASSERT_TRUE(fenmo2d::test::pumpUntil(
            [] { return fenmo2d::network::HttpClient::getInstance()->getPendingCount() == 0; }));
        fenmo2d::test::pumpOnce();
    }

    // Steps the scheduler by `seconds` in steps of `step`, the wall clock with it.
    void advance(double seconds, double step = 1.0)
    {
        for (double done = 0; done + 1e-9 < seconds; done += step) {
            wall += step;
            fenmo2d::Director::getInstance()->getScheduler()->update(static_cast<float>(step));
        }
    }

    // Every call in the desktop's event log, in order.
    std::vector<LoggedEvent> loggedEvents() const
    {
        std::vector<LoggedEvent> events;
        std::ifstream in(dir + "writable/" + DesktopSdkPlatform::kEventLogFileName);
        std::string line;
        while (std::getline(in, line)) {
            std::vector<std::string> fields;
            size_t start = 0;
            for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
                fields.push_back(line.substr(start, tab - start));
            fields.push_back(line.substr(start));
            if (fields.size() < 2) continue;
            LoggedEvent event{fields[1], {}};
            for (size_t i = 2; i < fields.size(); ++i)
                event.args.push_back(parseJsonOrNull(fields[i]));
            events.push_back(event);
        }
        return events;
    }

    // The analytics events (name and parameters) in the event log, in order.
    struct Analytics
    {
        std::string name;
        json11::Json params;
    };
    std::vector<Analytics> analyticsEvents() const
    {
        std::vector<Analytics> out;
        for (const LoggedEvent& e : loggedEvents()) {
            if (e.method != "SendGoogleAnalyticsEventLog" || e.args.size() != 2) continue;
            out.push_back({e.args[0].string_value(), parseJsonOrNull(e.args[1].string_value())});
        }
        return out;
    }

    std::vector<std::string> analyticsNames() const
    {
        std::vector<std::string> names;
        for (const Analytics& a : analyticsEvents())
            names.push_back(a.name);
        return names;
    }

    // The Facebook value events handed over, as "kind:value".
    std::vector<std::string> facebookValueEvents() const
    {
        std::vector<std::string> out;
        for (const LoggedEvent& e : loggedEvents()) {
            if (e.method != "EventUserAdWorthEventAllIn1" || e.args.size() != 2) continue;
            char text[64];
            std::snprintf(text, sizeof(text), "%d:%g", e.args[0].int_value(), e.args[1].number_value());
            out.push_back(text);
        }
        return out;
    }

    static std::vector<std::string> keysOf(const json11::Json& object)
    {
        std::vector<std::string> keys;
        for (const auto& [key, value] : object.object_items())
            keys.push_back(key);
        return keys;
    }

    double wall = 1700000000.0;
    PublisherGateway gateway;
    // The prop and purchase records the gateway took in.
    std::shared_ptr<StatisticsRecordLedger> ledger = std::make_shared<StatisticsRecordLedger>();
};

} // namespace stats_test

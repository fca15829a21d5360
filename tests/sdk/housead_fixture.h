#pragma once

// House-ad placements over the desktop's Java side and the loopback gateway:
// a writable folder of the test's own, apps marked installed at will, package
// folders and zip packages written by the test, and the gateway's requests.

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "MainThreadPump.h"
#include "PublisherGateway.h"
#include "PublisherRoutes.h"
#include "TamblinClass/TamblinAd/HouseAdAnalytics.h"
#include "TamblinClass/TamblinAd/TamblinAdController.h"
#include "TamblinClass/TamblinAd/TamblinIconAdController.h"
#include "TamblinClass/TamblinAd/TamblinTableViewAdController.h"
#include "TamblinClass/Tool/NetAct.h"
#include "TamblinClass/Tool/PayloadScramble.h"
#include "TamblinClass/Tool/TamblinNet.h"
#include "ZipFixture.h"
#include "network/HttpClient.h"
#include "platform_fixture.h"

namespace sdk_test {

class HouseAdTest : public JavaSideTest
{
  protected:
    void SetUp() override
    {
        JavaSideTest::SetUp();
        fenmo2d::Clock::setWallClock([this] { return static_cast<double>(wall); });
        DesktopPlatform::setSetting("country_code", "US");
        DesktopPlatform::setSetting("screen_orientation", "portrait");
        fenmo2d::JniHelper::registerStaticMethod(
            TamblinPlatform::kJavaClass, "isInstalledApp", "(Ljava/lang/String;)Z",
            [this](const std::vector<fenmo2d::JniValue>& a) { return fenmo2d::JniValue(installed.count(a[0].asString()) > 0); });
        writable = dir + "writable/";
        TamblinAd::setPlainHttpPackagesAllowed(true);
        HouseAdAnalytics::Handlers handlers;
        handlers.onGetInternalAdConfig = [this](const std::string& placement, const std::string& ids) {
            events.push_back("config " + placement + " " + ids);
        };
        handlers.onDownloadInternalAd = [this](const std::string& placement, const std::string& id) {
            events.push_back("download " + placement + " " + id);
        };
        handlers.onInternalAdInterstitialShow = [this](const std::string& placement, const std::string& id, int index) {
            events.push_back("show " + placement + " " + id + " " + std::to_string(index));
        };
        HouseAdAnalytics::setHandlers(handlers);
        startGateway();
    }

    void TearDown() override
    {
        TamblinAdController::destroyInstance();
        TamblinIconAdController::destroyInstance();
        TamblinTableViewAdController::destroyInstance();
        TamblinNet::destroyInstance();
        fenmo2d::network::HttpClient::destroyInstance();
        gateway.stop();
        NetGatewayHosts::clear();
        HouseAdAnalytics::setHandlers({});
        TamblinAd::setPlainHttpPackagesAllowed(false);
        JavaSideTest::TearDown();
    }

    // (Re)starts the gateway with the publisher routes.
    void startGateway(PublisherRouteOptions routes = {})
    {
        gateway.stop();
        ASSERT_TRUE(gateway.start());
        addPublisherRoutes(gateway, std::move(routes));
        NetGatewayHosts::setAllHosts(gateway.baseUrl());
    }

    // Serves a package zip made of these entries under /housead/<file> and returns its URL.
    std::string servePackage(const std::string& file, const std::vector<fenmo2d::test::ZipEntry>& entries)
    {
        std::filesystem::create_directories(dir + "packages");
        const std::string path = dir + "packages/" + file;
        EXPECT_TRUE(fenmo2d::test::writeZip(path, entries));
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        gateway.route("GET", "/housead/" + file,
                      [bytes](const PublisherGateway::Request&) { return PublisherGateway::Reply::text(200, bytes); });
        return packageUrl(file);
    }
    std::string packageUrl(const std::string& file) const { return gateway.baseUrl() + "/housead/" + file; }

    // The entries of a complete package folder.
    static std::vector<fenmo2d::test::ZipEntry> completePackage(const std::string& folder)
    {
        return files({{folder + "/" + folder + "_adIcon.ccbi", "icon"},
                      {folder + "/" + folder + "_adIcon.plist", "sheet"},
                      {folder + "/OrvInterstitialAd.ccbi", "layout"},
                      {folder + "/bg.png", "png"}});
    }
    // Plain file entries from (name, bytes) pairs.
    static std::vector<fenmo2d::test::ZipEntry> files(const std::vector<std::pair<std::string, std::string>>& list)
    {
        std::vector<fenmo2d::test::ZipEntry> entries;
        for (const auto& [name, data] : list)
            entries.emplace_back(name, data);
        return entries;
    }

    // Writes files into writable/<folder>/.
    void makeFolder(const std::string& folder, const std::vector<std::string>& files)
    {
        std::filesystem::create_directories(writable + folder);
        for (const std::string& file : files)
            std::ofstream(writable + folder + "/" + file) << file;
    }
    void makeCompleteFolder(const std::string& folder)
    {
        makeFolder(folder, {folder + "_adIcon.ccbi", folder + "_adIcon.plist", "OrvInterstitialAd.ccbi"});
    }
    bool folderThere(const std::string& folder) const { return std::filesystem::is_directory(writable + folder); }

    // Stores an ad list for a placement, as an earlier run would have left it.
    static void storeList(const std::string& placement, const std::string& json)
    {
        TamblinFile::getInstance()->setAdDataArrayString(placement, json);
    }
    static std::string storedList(const std::string& placement)
    {
        return TamblinFile::getInstance()->getAdDataArrayString(placement);
    }

    // A list reply carrying these apps.
    static std::string listReply(const std::string& appsJson)
    {
        return "{\"status\":1,\"data\":\"" + PayloadScramble::scramble(appsJson, [] { return 'k'; }) + "\"}";
    }

    // Runs the main-thread queue until `done` holds.
    static void waitUntil(const std::function<bool()>& done)
    {
        ASSERT_TRUE(fenmo2d::test::pumpUntil(done));
        fenmo2d::test::pumpOnce();
    }
    void settle()
    {
        waitUntil([] { return TamblinNet::getInstance()->getPendingRequestCount() == 0; });
    }
    // Requests of the gateway on one path with one "act" (empty: any).
    size_t requestsTo(const std::string& path, const std::string& act = "") const
    {
        size_t n = 0;
        for (const auto& r : gateway.requests())
            if (r.path == path && (act.empty() || r.param("act") == act)) ++n;
        return n;
    }
    // The unscrambled "data" of the requests with that act.
    std::vector<std::string> pushPayloads(const std::string& act) const
    {
        std::vector<std::string> payloads;
        for (const auto& r : gateway.requests())
            if (r.path == kPushPath && r.param("act") == act)
                payloads.push_back(PayloadScramble::unscramble(r.param("data")));
        return payloads;
    }
    int marketCalls() const
    {
        int n = 0;
        for (const std::string& call : javaCalls())
            if (call.rfind("showMarketForTamblin", 0) == 0) ++n;
        return n;
    }

    static constexpr const char* kPushPath = "/newPush/www/wwwroot/gateway.php";
    static constexpr const char* kTrackPath = "/adtrack/www/wwwroot/push/tracking.php";

    PublisherGateway gateway;
    int64_t wall = 1700000000;
    std::set<std::string> installed;
    std::vector<std::string> events;
    std::string writable;
};

} // namespace sdk_test

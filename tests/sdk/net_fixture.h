#pragma once

// The SDK's HTTP clients against the loopback publisher gateway, on the
// test's own clock: replies come while the main-thread queue is pumped (no
// scheduler time passes), and resend delays pass only when the test advances
// the scheduler.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "MainThreadPump.h"
#include "PublisherGateway.h"
#include "PublisherRoutes.h"
#include "TamblinClass/Tool/GameToolNet.h"
#include "TamblinClass/Tool/NetAct.h"
#include "TamblinClass/Tool/TamblinNet.h"
#include "TamblinClass/Tool/TamblinTool.h"
#include "base/Director.h"
#include "base/Scheduler.h"
#include "base/UserDefault.h"
#include "network/HttpClient.h"
#include "platform/FileUtils.h"

namespace sdk_test {

using Reply = PublisherGateway::Reply;

// What one caller heard, with the test clock's time of each text.
struct Heard
{
    std::vector<std::string> texts;
    std::vector<double> at;
};

class NetTest : public ::testing::Test, protected fenmo2d::test::LogCapture
{
  protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::string(PLUMORA_TEST_OUT) + "/sdk/" + info->test_suite_name() + "." + info->name() + "/";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // The engine's settings store (opened by the tool's seed) lives in the test's folder.
        fenmo2d::UserDefault::destroyInstance();
        fenmo2d::FileUtils::getInstance()->setWritablePath(dir);
        TamblinTool::SetLogMode(true);
        startGateway({});
    }

    void TearDown() override
    {
        TamblinNet::destroyInstance();
        GameToolNet::destroyInstance();
        fenmo2d::network::HttpClient::destroyInstance();
        gateway.stop();
        NetGatewayHosts::clear();
        fenmo2d::Director::destroyInstance();
        fenmo2d::UserDefault::destroyInstance();
        fenmo2d::FileUtils::destroyInstance();
        TamblinTool::SetLogMode(false);
    }

    void startGateway(const PublisherGateway::Options& options, PublisherRouteOptions routes = {})
    {
        gateway.stop();
        ASSERT_TRUE(gateway.start(options));
        addPublisherRoutes(gateway, std::move(routes));
        NetGatewayHosts::setAllHosts(gateway.baseUrl());
    }

    // A callback that records what it hears and when.
    SdkNetClient::Callback recorder(std::shared_ptr<Heard> heard)
    {
        return [this, heard](const std::string& text) {
            heard->texts.push_back(text);
            heard->at.push_back(now);
        };
    }

    // Delivers every reply of the requests in flight (the clock stands still).
    void settle()
    {
        auto idle = [] {
            return TamblinNet::getInstance()->getPendingRequestCount() == 0 &&
                   GameToolNet::getInstance()->getPendingRequestCount() == 0;
        };
        ASSERT_TRUE(fenmo2d::test::pumpUntil(idle));
        fenmo2d::test::pumpOnce(); // work queued by the last replies
    }

    // Lets `seconds` pass on the scheduler in steps of `step`, settling after each.
    void advance(double seconds, double step = 0.5)
    {
        for (double done = 0; done + 1e-9 < seconds; done += step) {
            fenmo2d::Director::getInstance()->getScheduler()->update(static_cast<float>(step));
            now += step;
            settle();
        }
    }

    // Writes a file into the test's own folder and returns its path.
    std::string writeFile(const std::string& name, const std::string& bytes)
    {
        std::ofstream(dir + name, std::ios::binary) << bytes;
        return dir + name;
    }

    PublisherGateway gateway;
    double now = 0;
    // The test's own folder under the test output, ending in '/'.
    std::string dir;
};

} // namespace sdk_test

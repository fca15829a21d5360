#pragma once

// The SDK's house-ad layers over the authored packages: the built packages
// unpacked into the test's writable folder with the engine's unzip, the
// strip's layouts of the game package, a running scene on the offscreen view
// with the stepped clock, and recorders for every report the layers make.

#include <filesystem>
#include <string>
#include <vector>

#include "2d/Scene.h"
#include "GLTestEnv.h"
#include "TamblinClass/TamblinAd/HouseAdLinks.h"
#include "TamblinClass/TamblinAd/layer/OrvAdLayerController.h"
#include "TamblinClass/TamblinAd/layer/OrvInterstitialAdLayer.h"
#include "TamblinClass/Tool/TamblinDelegate.h"
#include "TamblinClass/Tool/TamblinTool.h"
#include "base/Director.h"
#include "base/FenmoConfig.h"
#include "builder/BuilderReader.h"
#include "housead_fixture.h"

namespace sdk_test {

// Everything reported to the game, the banner, the ad facade and an adapter, in order.
inline std::vector<std::string>& reports()
{
    static std::vector<std::string> lines;
    return lines;
}

struct RecordingDelegate : TamblinDelegate
{
    void tamblinInterstitialAdOpen() override { reports().push_back("game open"); }
    void tamblinInterstitialAdClose() override { reports().push_back("game close"); }
};

struct RecordingAdapter : TamblinAdShowCallbacks
{
    void sdkCallbackOnAdShow() override { reports().push_back("adapter show"); }
    void sdkCallbackOnAdClicked() override { reports().push_back("adapter click"); }
    void sdkCallbackOnAdClosed() override { reports().push_back("adapter close"); }
    void sdkCallbackOnAdShowFailed(const std::string&) override { reports().push_back("adapter failed"); }
};

class HouseAdLayerTest : public HouseAdTest
{
  protected:
    void SetUp() override
    {
        HouseAdTest::SetUp();
        ASSERT_NE(fenmo2d::test::GLTestEnv::setUp(fenmo2d::Size(640.f, 1136.f)), nullptr);
        switches = {fenmo2d::FenmoConfig::getIgnoreCCBPath(), fenmo2d::FenmoConfig::getOpacityCCBEnable()};
        fenmo2d::FenmoConfig::setIgnoreCCBPath(true);
        fenmo2d::FenmoConfig::setOpacityCCBEnable(true);
        director = fenmo2d::Director::getInstance();
        scene = fenmo2d::Scene::create();
        director->runWithScene(scene);
        director->stepFrame(0.f);
        reports().clear();
        TamblinPlatform::Receivers receivers = TamblinPlatform::getReceivers();
        receivers.tamblinDelegate = [this] { return &delegate; };
        TamblinPlatform::setReceivers(receivers);
        HouseAdLinks::Handlers links;
        links.hideBanner = [] { reports().push_back("banner hide"); };
        links.showBanner = [] { reports().push_back("banner show"); };
        links.setAdShowing = [](bool on) { reports().push_back(on ? "showing" : "not showing"); };
        links.setOwnAdShowing = [](bool on) { reports().push_back(on ? "own ad on" : "own ad off"); };
        HouseAdLinks::setHandlers(links);
        // The strip's layouts come with the game's package.
        for (const char* layout : {"TamblinTableViewLayer.ccbi", "TamblinTableViewCell.ccbi"})
            std::filesystem::copy_file(std::string(PLUMORA_PACKAGE_DIR) + "/assets/" + layout,
                                       dir + "pkg/assets/" + layout);
        fenmo2d::FileUtils::getInstance()->purgeCachedEntries();
    }

    void TearDown() override
    {
        OrvAdLayerController::destroyInstance();
        fenmo2d::AutoreleasePool::getInstance()->clear();
        fenmo2d::test::GLTestEnv::tearDown();
        fenmobuilder::BuilderReader::purgeLayoutCache();
        HouseAdLinks::setHandlers({});
        fenmo2d::FenmoConfig::setIgnoreCCBPath(switches[0]);
        fenmo2d::FenmoConfig::setOpacityCCBEnable(switches[1]);
        reports().clear();
        HouseAdTest::TearDown();
    }

    // Unpacks the authored packages into the writable folder with the engine's unzip.
    void unpack(const std::vector<std::string>& folders)
    {
        for (const std::string& folder : folders) {
            std::filesystem::copy_file(std::string(PLUMORA_HOUSE_AD_DIR) + "/" + folder + ".zip",
                                       writable + folder + ".zip");
            ASSERT_TRUE(TamblinTool::getInstance()->loadZIP(folder + ".zip", "")) << folder;
        }
    }

    // A placement whose stored list names these folders (ads ids "a0", "a1", ...).
    static void storeFolders(const std::string& placement, const std::vector<std::string>& folders)
    {
        json11::Json::array items;
        for (size_t i = 0; i < folders.size(); ++i)
            items.push_back(json11::Json::array{"com.promo" + std::to_string(i), "a" + std::to_string(i), folders[i]});
        storeList(placement, json11::Json(items).dump());
    }

    // Steps whole frames until about `seconds` have passed; replies are delivered too.
    void step(float seconds)
    {
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i)
            director->stepFrame(kFrame);
    }

    // The impressions and clicks the gateway received, by command.
    int reportsOf(const std::string& cmd) const
    {
        int n = 0;
        for (const std::string& payload : pushPayloads("105"))
            if (payload.find("\"cmd\": \"" + cmd + "\"") != std::string::npos) ++n;
        return n;
    }

    OrvInterstitialAdLayer* layer() const { return OrvInterstitialAdLayer::getInstance(); }

    static constexpr float kFrame = 1.f / 60.f;
    fenmo2d::Director* director = nullptr;
    fenmo2d::Scene* scene = nullptr;
    RecordingDelegate delegate;
    RecordingAdapter adapter;
    std::array<bool, 2> switches{};
};

} // namespace sdk_test

// The desktop's test ad network answering the native ad layer through the
// bridge, offscreen over a stand-in game scene on a stepped clock: loads,
// failures, no fill, slow answers past the native timeout, the full-window
// interstitial and rewarded video with their countdowns, the banner strip,
// the order of the reports, the music cover, and golden images of both
// full-window ads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../ad/ad_fake_links.h"
#include "../ad/ad_recording_listener.h"
#include "2d/Label.h"
#include "2d/LayerColor.h"
#include "2d/Scene.h"
#include "DesktopAdNetwork.h"
#include "DesktopAdOverlay.h"
#include "DesktopPlatform.h"
#include "DesktopSdkPlatform.h"
#include "GLTestEnv.h"
#include "GoldenImage.h"
#include "LogCapture.h"
#include "ad/AdAdapter.h"
#include "ad/AdAdapterFactory.h"
#include "ad/AdBidder.h"
#include "ad/AdBidderFactory.h"
#include "ad/AdLinks.h"
#include "base/Clock.h"
#include "base/Director.h"
#include "base/UserDefault.h"
#include "platform/FileUtils.h"
#include "platform/GLViewImpl.h"
#include "platform/JniHelper.h"
#include "renderer/Renderer.h"

namespace fs = std::filesystem;
using fenmo2d::Color4B;
using fenmo2d::Vec2;
using fenmo2d::test::GLTestEnv;

namespace {

// The window is set up at this size, and tap and the pixel checks flip y with kHeight, so one
// world unit has to stay one window pixel.
constexpr float kWidth = 640.f;
constexpr float kHeight = 1136.f;

// Fixture that plays both sides of the bridge: a test asks through the ad layer's adapters, the
// desktop network answers as frames are stepped, and the answers land in recorder, links and
// covers. Nothing waits on real time. An ad moves on only when step is called.
class DesktopAdNetworkTest : public ::testing::Test, protected fenmo2d::test::LogCapture
{
  protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::string(PLUMORA_TEST_OUT) + "/platform_ads/" + info->name() + "/";
        // Files left by an earlier run go before the writable path points here. TearDown leaves
        // the directory alone, so the pictures of a run can still be looked at afterwards.
        fs::remove_all(dir);
        fs::create_directories(dir);
        fenmo2d::FileUtils::getInstance()->setWritablePath(dir);
        // The lambda captures the fixture, so TearDown has to put the system clock back before the
        // fixture is destroyed.
        fenmo2d::Clock::setWallClock([this] { return wall; });
        GLTestEnv::setUp(fenmo2d::Size(kWidth, kHeight));
        fenmo2d::JniHelper::clearRegistry();
        DesktopAdNetwork::reset();
        DesktopPlatform::resetSettings();
        // Short round times that the steps below count on: a load is answered after 0.5 s
        // (loadedUnit steps 0.6), an interstitial can be closed after 3 s, a video runs 4 s.
        DesktopPlatform::setSetting("ad_load_seconds", "0.5");
        DesktopPlatform::setSetting("ad_close_after_seconds", "3");
        DesktopPlatform::setSetting("ad_video_seconds", "4");
        // Comes after the settings, as the settings file test also does when it calls this a
        // second time.
        DesktopPlatform::registerDefaults();
        DesktopAdNetwork::setCoverListener([this](bool covered) { covers.push_back(covered); });
        // The ad layer's neighbours as fakes: no ad-value or analytics unit runs under these tests.
        ad::AdLinks::setHooks(links.hooks());
        scene = makeGameScene();
        fenmo2d::Director::getInstance()->runWithScene(scene);
        // Even with zero seconds step runs one frame, so the scene has been through the director
        // before a test starts.
        step(0.f);
    }

    void TearDown() override
    {
        // The hooks lead into links, a member of this fixture, so they are taken out before
        // anything else is torn down.
        ad::AdLinks::setHooks({});
        DesktopAdNetwork::reset();
        ad::AdBidderFactory::destroyInstance();
        ad::AdAdapterFactory::destroyInstance();
        DesktopSdkPlatform::reset();
        DesktopPlatform::resetSettings();
        fenmo2d::JniHelper::clearRegistry();
        GLTestEnv::tearDown();
        fenmo2d::Clock::resetToSystem();
        fenmo2d::UserDefault::destroyInstance();
        fenmo2d::FileUtils::destroyInstance();
    }

    // A stand-in for the game under the ad: a green board with a title.
    static fenmo2d::Scene* makeGameScene()
    {
        fenmo2d::Scene* s = fenmo2d::Scene::create();
        s->addChild(fenmo2d::LayerColor::create(Color4B(40, 150, 70, 255), kWidth, kHeight));
        fenmo2d::Label* title = fenmo2d::Label::createWithTTF(
            "GAME", std::string(PLUMORA_DEFAULT_FONT_DIR) + "/DejaVuSans-Bold.ttf", 80);
        title->setPosition(Vec2(kWidth / 2, kHeight * 0.85f));
        // Order 1 keeps the title above the board, which is added at the default 0.
        s->addChild(title, 1);
        return s;
    }

    // Frames of 1/10 s (the last one shorter), the wall clock moving with them.
    void step(float seconds)
    {
        fenmo2d::Director* director = fenmo2d::Director::getInstance();
        // The condition is tested at the end so that step(0.f) still makes one frame. step(0.25f)
        // makes three: 0.1, 0.1 and 0.05.
        do {
            const float dt = std::min(seconds, 0.1f);
            // The wall clock moves before the frame, so code that reads it during the frame
            // already sees the new time.
            wall += dt;
            director->stepFrame(dt);
            // Repeated subtraction leaves a rounding remainder. One of at most 1e-6 s, or below
            // zero, adds no further frame.
            seconds -= dt;
        } while (seconds > 1e-6f);
    }

    void tap(const fenmo2d::Rect& rect)
    {
        // Touches the middle of the rectangle, down and up at the same point and with the same id,
        // so the view sees one complete tap. No frame is stepped in between or after.
        const Vec2 at(rect.getMidX(), rect.getMidY());
        const intptr_t id = 1;
        const float x = at.x;
        // World y grows upwards and touch y downwards. For Rect(300, 40, 4, 4) the middle is (302,
        // 42) and the touch goes to y = 1136 - 42 = 1094.
        const float y = kHeight - at.y;
        GLTestEnv::view()->handleTouchesBegin(1, &id, &x, &y);
        GLTestEnv::view()->handleTouchesEnd(1, &id, &x, &y);
    }

    ad::AdAdapter* unit(ad::AdType type, const std::string& key)
    {
        // The key also serves as the second name, so one string identifies the unit in the
        // settings lists, in DesktopAdNetwork and in the recorded calls.
        return ad::AdAdapterFactory::getInstance()->getOrCreateAdapter(type, key, key, "admob");
    }

    // A unit loaded through the network.
    ad::AdAdapter* loadedUnit(ad::AdType type, const std::string& key)
    {
        ad::AdAdapter* a = unit(type, key);
        a->preload(&recorder);
        step(0.6f);
        // An EXPECT, since gtest's ASSERT macros cannot be used in a function that returns a
        // value. A test goes on with the unit even when this fails.
        EXPECT_TRUE(a->isReady()) << key;
        // Drops the load's own report, so that a test compares only what follows the show. The
        // counts in links are not cleared.
        recorder.calls.clear();
        return a;
    }

    fenmo2d::RgbaImage drawnFrame(const char* name)
    {
        const fenmo2d::RgbaImage image = GLTestEnv::drawFrame([&](fenmo2d::Renderer* r) {
            // Draws the scene member, not the director's running scene, so a test that replaces
            // the scene has to update the member as well.
            scene->visit(r, fenmo2d::Mat4::IDENTITY, fenmo2d::FLAGS_TRANSFORM_DIRTY);
        });
        fenmo2d::Screenshot::writePng(dir + name + ".png", image);
        return image;
    }

    // A double is needed: near 1.7e9 neighbouring floats are 128 apart, and adding 0.1 s would
    // change nothing.
    double wall = 1700000000.0;
    std::string dir;
    // A plain pointer that does not keep the scene alive.
    fenmo2d::Scene* scene = nullptr;
    ad_test::RecordingListener recorder;
    ad_test::FakeLinks links;
    // Each cover change in order, true when an ad covers the game and false when it uncovers it.
    // The sequence also shows a missing or repeated report.
    std::vector<bool> covers;
};

TEST_F(DesktopAdNetworkTest, AnInterstitialCoversTheGameAndClosesByItsButton)
{
    ad::AdAdapter* a = loadedUnit(ad::AdType_Interstitial_Admob, "int_admob");
    a->show(&recorder);
    DesktopAdOverlay* ad = DesktopAdNetwork::fullScreenAd();
    // The overlay, its parent and the cover are checked before any frame is stepped: all three
    // have to come from show itself.
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(ad->getParent(), scene);
    EXPECT_EQ(covers, std::vector<bool>{true});
    step(0.1f);
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"onIntersitialAdShown int_admob"});
    // The remaining time is shown rounded up: 2.9 s left after the first 0.1 s reads 3, and 1.9 s
    // left a second later reads 2.
    EXPECT_EQ(ad->countdownText(), "Close in 3");
    // It takes the whole window, and the close button is not there yet.
    const fenmo2d::Rect whole = ad->adWorldRect();
    EXPECT_FLOAT_EQ(whole.size.width, kWidth);
    EXPECT_FLOAT_EQ(whole.size.height, kHeight);
    EXPECT_FALSE(ad->isCloseButtonShown());
    step(1.0f);
    EXPECT_EQ(ad->countdownText(), "Close in 2");
    // A tap on the ad is a click; the game under it gets nothing.
    tap(fenmo2d::Rect(200, 500, 10, 10));
    // Brings the ad to 3.1 s in all, just past the 3 s after which it may be closed.
    step(2.0f);
    EXPECT_TRUE(ad->isCloseButtonShown());
    EXPECT_EQ(ad->countdownText(), "");
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"onIntersitialAdShown int_admob",
                                                        "onIntersitialAdClicked int_admob"}));
    tap(ad->closeButtonWorldRect());
    // Checked without a step: the tap itself has to remove the ad, report the close and uncover
    // the game.
    EXPECT_EQ(DesktopAdNetwork::fullScreenAd(), nullptr);
    EXPECT_EQ(recorder.calls,
              (std::vector<std::string>{"onIntersitialAdShown int_admob", "onIntersitialAdClicked int_admob",
                                        "onIntersitialAdClosed int_admob"}));
    EXPECT_EQ(covers, (std::vector<bool>{true, false}));
    EXPECT_EQ(a->getStateString(), "Closed");
    // The shown ad is used up: another load is needed.
    EXPECT_EQ(DesktopAdNetwork::phase("int_admob"), DesktopAdNetwork::Phase::Idle);
    // Looks through the scene itself, because a null fullScreenAd would not show an overlay that
    // was forgotten but still attached.
    for (const auto* child : scene->getChildren())
        EXPECT_EQ(dynamic_cast<const DesktopAdOverlay*>(child), nullptr);
}

TEST_F(DesktopAdNetworkTest, ARewardedVideoCountsDownGrantsItsRewardThenCloses)
{
    ad::AdAdapter* a = loadedUnit(ad::AdType_Video_Admob, "rv_admob");
    std::vector<std::string> callbacks;
    a->showVideo(&recorder);
    step(0.1f);
    DesktopAdOverlay* ad = DesktopAdNetwork::fullScreenAd();
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(ad->countdownText(), "Reward in 4 s");
    // A tap in the middle of the running video counts as a click and must neither end it nor stop
    // its countdown.
    tap(fenmo2d::Rect(300, 600, 4, 4));
    step(2.0f);
    EXPECT_EQ(ad->countdownText(), "Reward in 2 s");
    EXPECT_FALSE(ad->isCloseButtonShown()) << "no early close: the reward comes at the end";
    // 4.1 s in all, past the 4 s of the video. Only now are the reward and the close button due.
    step(2.0f);
    EXPECT_EQ(ad->countdownText(), "Reward granted");
    EXPECT_TRUE(ad->isCloseButtonShown());
    tap(ad->closeButtonWorldRect());
    // One comparison fixes the whole order. The reward has to stand before the close, whatever the
    // player does after the video.
    EXPECT_EQ(recorder.calls,
              (std::vector<std::string>{"onVideoAdShown rv_admob", "onVideoAdClicked rv_admob",
                                        "onVideoAdRewardGot rv_admob", "onVideoAdClosed rv_admob"}));
    EXPECT_EQ(covers, (std::vector<bool>{true, false}));
}

TEST_F(DesktopAdNetworkTest, FailuresNoFillAndSlowAnswersFromTheSettings)
{
    // A list setting takes several keys, separated by a comma and a space here. The second name
    // belongs to no unit in this test.
    DesktopPlatform::setSetting("ad_fail", "a_fail, other");
    DesktopPlatform::setSetting("ad_no_fill", "a_nofill");
    DesktopPlatform::setSetting("ad_slow", "a_slow");
    // Longer than the native timeout of 45 s, so the timeout is reported first and the answer
    // still arrives later.
    DesktopPlatform::setSetting("ad_slow_seconds", "50");
    for (const char* key : {"a_fail", "a_nofill", "a_slow", "a_ok"})
        unit(ad::AdType_Interstitial_Admob, key)->preload(&recorder);
    // Only 0.1 of the 0.5 s has passed: even a load that is going to succeed must not be answered
    // yet.
    step(0.1f);
    EXPECT_EQ(ad::AdAdapterFactory::getInstance()->getAdapter("a_ok")->getStateString(), "Loading");
    step(0.5f);
    // All three answers fall due together and are reported in the order of the preloads. The slow
    // unit is still missing.
    EXPECT_EQ(recorder.calls,
              (std::vector<std::string>{"onLoadFail a_fail", "onLoadFail a_nofill", "onLoadSuccess a_ok"}));
    // Both cases reach the listener as onLoadFail. Only the flag and the text passed to the links
    // tell an error (false) from no fill (true).
    EXPECT_EQ(links.count("logAdLoadFailed a_fail false Desktop test network: the load failed"), 1);
    EXPECT_EQ(links.count("logAdLoadFailed a_nofill true No Fill"), 1);
    // The slow answer comes after the native side's 45 s timeout.
    step(45.f);
    EXPECT_EQ(recorder.calls.back(), "onLoadTimeout a_slow");
    // 50.6 s in all, past the slow answer at 50 s. A unit that already timed out still takes the
    // late load and ends up loaded.
    step(5.f);
    EXPECT_EQ(ad::AdAdapterFactory::getInstance()->getAdapter("a_slow")->getStateString(), "LoadSuccessed");
}

TEST_F(DesktopAdNetworkTest, TheSettingsFileOfTheNetwork)
{
    const std::string file = dir + "ads.ini";
    std::ofstream(file) << "# the test network\nad_load_seconds = 2\nad_no_fill = *\n";
    DesktopPlatform::setSetting("ad_settings", file);
    // Called again so that the file is taken in. Its 2 s then replace the 0.5 s from SetUp:
    // nothing has come at 1.5 s, and the failure is there at 2.1 s.
    DesktopPlatform::registerDefaults();
    unit(ad::AdType_Interstitial_Admob, "any")->preload(&recorder);
    step(1.5f);
    EXPECT_TRUE(recorder.calls.empty());
    step(0.6f);
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"onLoadFail any"});
    // A bad number falls back to the default, with a line.
    DesktopPlatform::setSetting("ad_load_seconds", "soon");
    // The file's * matches every key, so while it stood this second unit would fail too. Neither
    // setting needs another registerDefaults to take effect.
    DesktopPlatform::setSetting("ad_no_fill", "");
    unit(ad::AdType_Interstitial_Admob, "other")->preload(&recorder);
    step(1.1f);
    EXPECT_EQ(recorder.calls.back(), "onLoadSuccess other");
    EXPECT_TRUE(contains("setting ad_load_seconds = \"soon\" is not a number"));
}

TEST_F(DesktopAdNetworkTest, TheBannerStripAtTheBottom)
{
    ad::AdAdapter* a = loadedUnit(ad::AdType_Banner_Admob, "ban");
    // No listener is passed, so the show and the click are checked through the links instead.
    a->showBanner(nullptr);
    step(0.1f);
    DesktopAdOverlay* strip = DesktopAdNetwork::banner("ban");
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(a->getState(), ad::Showing);
    EXPECT_EQ(a->getStateString(), "Show");
    const fenmo2d::Rect r = strip->adWorldRect();
    EXPECT_FLOAT_EQ(r.getMinY(), 0.f);
    EXPECT_FLOAT_EQ(r.size.height, DesktopAdOverlay::kBannerHeight);
    EXPECT_FLOAT_EQ(r.size.width, kWidth);
    EXPECT_TRUE(covers.empty()) << "a banner does not cover the game";
    tap(fenmo2d::Rect(300, 40, 4, 4));
    EXPECT_EQ(links.count("logAdShow ban"), 1);
    EXPECT_EQ(links.count("logAdClicked ban"), 1);
    // Pausing hides the strip but keeps the object: the same pointer is used again after
    // resumeBanner.
    a->pauseBanner();
    EXPECT_FALSE(strip->isVisible());
    EXPECT_TRUE(a->isReady()) << "a paused banner is ready";
    a->resumeBanner();
    EXPECT_TRUE(strip->isVisible());
}

TEST_F(DesktopAdNetworkTest, TheAdFollowsANewSceneAndAShowWithoutALoadIsRefused)
{
    ad::AdAdapter* a = loadedUnit(ad::AdType_Interstitial_Admob, "int");
    ad::AdAdapter* idle = unit(ad::AdType_Interstitial_Admob, "idle");
    // This unit was created but never preloaded. The refusal must leave no overlay behind, or the
    // next show could not be told apart from it.
    idle->show(&recorder);
    EXPECT_EQ(DesktopAdNetwork::fullScreenAd(), nullptr);
    EXPECT_TRUE(contains("show of \"idle\" with nothing loaded: ignored"));
    a->show(&recorder);
    fenmo2d::Scene* next = makeGameScene();
    fenmo2d::Director::getInstance()->replaceScene(next);
    // The director changes scenes as frames run, and the open ad has to move over to the new one
    // without being shown again.
    step(0.2f);
    EXPECT_EQ(DesktopAdNetwork::fullScreenAd()->getParent(), next);
    // The fixture must not keep pointing at the replaced scene, which the director no longer
    // holds.
    scene = next;
}

TEST_F(DesktopAdNetworkTest, BidsAreAnsweredAfterAShortDelay)
{
    DesktopPlatform::setSetting("ad_bid_price", "1.25");
    DesktopPlatform::setSetting("ad_bid_fail", "cr_bid");
    ad::AdBidderFactory* factory = ad::AdBidderFactory::getInstance();
    ad::AdBidder* fb = factory->getOrCreateAdapter(ad::AD_SHOW_TYPE_INTERSTITIAL, "facebook", "fb_bid");
    ad::AdBidder* criteo = factory->getOrCreateAdapter(ad::AD_SHOW_TYPE_INTERSTITIAL, "criteo", "cr_bid");
    int answers = 0;
    fb->requestPrice([&] { ++answers; });
    criteo->requestPrice([&] { ++answers; });
    // At 0.4 s neither bid is answered and at 0.6 s both are, so the delay has to lie between the
    // two.
    step(0.4f);
    EXPECT_EQ(answers, 0);
    step(0.2f);
    // A failed bid calls back as well. The callback only says that the request is over, and the
    // state tells whether there is a price.
    EXPECT_EQ(answers, 2);
    EXPECT_EQ(fb->getStateString(), "PRICE_READY");
    EXPECT_FLOAT_EQ(fb->getPrice(), 1.25f);
    EXPECT_FALSE(fb->getFacebookEncryptedCpm().empty()) << "a Facebook bid also reports its encrypted CPM";
    EXPECT_EQ(criteo->getStateString(), "REQUEST_PRICE_ERROR");
    // The won bid loads like any unit.
    fb->notifyWin(0.f);
    fb->preloadAd(nullptr);
    step(0.6f);
    EXPECT_EQ(fb->getStateString(), "AD_READY");
}

TEST_F(DesktopAdNetworkTest, GoldenInterstitialReadyToClose)
{
    ad::AdAdapter* a = loadedUnit(ad::AdType_Interstitial_Admob, "plumora_int_admob_high");
    a->show(&recorder);
    step(3.1f);
    // An ASSERT, so that an ad that is not yet closable stops the test here and does not turn up
    // as a picture difference.
    ASSERT_TRUE(DesktopAdNetwork::fullScreenAd()->isCloseButtonShown());
    const fenmo2d::RgbaImage image = drawnFrame("interstitial");
    // Nothing of the game shows through; the close button is light in the top right corner.
    const Color4B corner = GLTestEnv::pixelAt(image, 20, static_cast<int>(kHeight) - 200);
    // The board's green is 150, so a value under 60 at this spot near the left edge means that the
    // ad hides it.
    EXPECT_LT(corner.g, 60);
    const fenmo2d::Rect close = DesktopAdNetwork::fullScreenAd()->closeButtonWorldRect();
    // Image rows count from the top, so the button's upper edge is kHeight - getMaxY. Four pixels
    // inwards keeps the sample off the very edge.
    const Color4B button = GLTestEnv::pixelAt(image, static_cast<int>(close.getMinX()) + 4,
                                              static_cast<int>(kHeight - close.getMaxY()) + 4);
    EXPECT_GT(button.r, 200);
    // The reference is compared at half size, 320 by 568 for this window.
    const fenmo2d::test::GoldenResult golden =
        fenmo2d::test::compareWithGolden(fenmo2d::test::halfSize(image), "desktop_ad_interstitial", {3, 60});
    EXPECT_TRUE(golden.ok) << golden.message;
}

TEST_F(DesktopAdNetworkTest, GoldenRewardedVideoHalfWay)
{
    ad::AdAdapter* a = loadedUnit(ad::AdType_Video_Admob, "plumora_rv_admob_high");
    a->showVideo(&recorder);
    // Twenty frames of 0.1 s and one of 0.05 s leave 1.95 s, which reads as 2. Stopping a little
    // past the half keeps rounding from tipping the text to 3.
    step(2.05f);
    ASSERT_EQ(DesktopAdNetwork::fullScreenAd()->countdownText(), "Reward in 2 s");
    const fenmo2d::RgbaImage image = drawnFrame("video");
    const fenmo2d::test::GoldenResult golden =
        fenmo2d::test::compareWithGolden(fenmo2d::test::halfSize(image), "desktop_ad_video", {3, 60});
    EXPECT_TRUE(golden.ok) << golden.message;
}

} // namespace

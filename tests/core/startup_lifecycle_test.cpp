/*
 * Takes a GameApplication to the background, back to the foreground and through its ad callbacks,
 * and checks at each step whether the frame loop is stopped and whether the music plays. The
 * fixture starts a track and hooks the Java method that receives the SDK's analytics events, so a
 * pause or resume event records the state at that instant. A table of cases then compares the
 * recorded moment, and the state after the call, with the expected ones. The cases share one
 * application and one track, so each starts where the one before ended.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TamblinClass/Tool/TamblinPlatform.h"
#include "platform/GLView.h"
#include "platform/JniHelper.h"
#include "startup_fixture.h"

using fenmo2d::AudioEngine;
using fenmo2d::Director;
using State = fenmo2d::AudioEngine::AudioState;

namespace {

// Looping music from the package; any decodable sound will do.
constexpr const char* kMusic = "sound_bonus_time_stage2.mp3";

class StartupLifecycle : public startup_test::StartupTest
{
  protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        fenmo2d::test::GLTestEnv::setUp(fenmo2d::Size(360, 640));
        // The SDK's analytics pause and resume events mark the middle of each handler: what has
        // happened by then.
        fenmo2d::JniHelper::registerStaticMethod(
            TamblinPlatform::kJavaClass, "SendGoogleAnalyticsEventLog",
            "(Ljava/lang/String;Ljava/lang/String;)V", [this](const std::vector<fenmo2d::JniValue>& args) {
                const std::string name = args.at(0).asString();
                if (name == "ANA_kAppOnPause" || name == "ANA_kAppOnResume") {
                    sdkEvents.push_back(name);
                    // The state is read inside the Java call, so it shows which steps of the
                    // handler ran before the SDK was told. Other event names leave both lists
                    // untouched, which keeps them the same length.
                    atSdk.push_back({Director::getInstance()->isAnimationStopped(), musicState()});
                }
                return fenmo2d::JniValue();
            });
        CtlAudioMgr::getInstance()->playMusic(kMusic);
    }

    State musicState() const
    {
        const auto& tracks = CtlAudioMgr::getInstance()->getRegisteredTracks();
        auto it = tracks.find(kMusic);
        // A track that was never registered reads as ERROR, so music that failed to start shows up
        // as a mismatch with the expected state.
        return it == tracks.end() ? State::ERROR : AudioEngine::getState(it->second);
    }

    struct Moment
    {
        bool animationStopped;
        State music;
    };
    std::vector<Moment> atSdk;
    std::vector<std::string> sdkEvents;
    GameApplication app;
};

TEST_F(StartupLifecycle, ContextAttributes)
{
    // Each of the seven values differs from the one expected below, so an attribute that
    // initGLContextAttrs left alone would show: the 4 samples set here must become 0.
    fenmo2d::GLView::setGLContextAttrs({5, 6, 5, 0, 16, 0, 4});
    app.initGLContextAttrs();
    const fenmo2d::GLContextAttrs a = fenmo2d::GLView::getGLContextAttrs();
    EXPECT_EQ(std::vector<int>({a.redBits, a.greenBits, a.blueBits, a.alphaBits, a.depthBits, a.stencilBits,
                                a.multisamplingCount}),
              std::vector<int>({8, 8, 8, 8, 24, 8, 0}));
}

// Each handler in turn, from the state the one before left: background and
// foreground go frame loop, SDK, music; the ad callbacks touch only the music.
TEST_F(StartupLifecycle, BackgroundForegroundAndFullScreenAds)
{
    ASSERT_EQ(musicState(), State::PLAYING);
    TamblinDelegate* delegate = &app;
    struct Case
    {
        const char* what;
        std::function<void()> call;
        const char* sdkEvent; // null: the handler has no SDK call
        Moment atSdk;         // when the SDK's event is sent
        Moment after;
    };
    const std::vector<Case> cases = {
        {"background",
         [this] { app.applicationDidEnterBackground(); },
         "ANA_kAppOnPause",
         {true, State::PLAYING},
         {true, State::PAUSED}},
        {"foreground",
         [this] { app.applicationWillEnterForeground(); },
         "ANA_kAppOnResume",
         {false, State::PAUSED},
         {false, State::PLAYING}},
        {"ad opens",
         [delegate] { delegate->tamblinInterstitialAdOpen(); },
         nullptr,
         {},
         {false, State::PAUSED}},
        {"ad text",
         [delegate] { delegate->tamblinInterstitialAdCallback("closed"); },
         nullptr,
         {},
         {false, State::PAUSED}},
        {"ad closes",
         [delegate] { delegate->tamblinInterstitialAdClose(); },
         nullptr,
         {},
         {false, State::PLAYING}},
        {"banner ready",
         [delegate] { delegate->bannerFirstShowCallback(); },
         nullptr,
         {},
         {false, State::PLAYING}},
        {"ad opens in the background",
         [this, delegate] {
             app.applicationDidEnterBackground();
             // The background handler has already paused the music, and this second pause must
             // change nothing. The single recorded moment comes from the background handler, hence
             // PLAYING there.
             delegate->tamblinInterstitialAdOpen();
         },
         "ANA_kAppOnPause",
         {true, State::PLAYING},
         {true, State::PAUSED}},
        {"ad closes, then foreground",
         [this, delegate] {
             // Closing the ad restarts the music while the frame loop is still stopped. When the
             // resume event is sent the music is therefore already PLAYING, whereas in the plain
             // foreground case it was still PAUSED.
             delegate->tamblinInterstitialAdClose();
             app.applicationWillEnterForeground();
         },
         "ANA_kAppOnResume",
         {false, State::PLAYING},
         {false, State::PLAYING}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        atSdk.clear();
        sdkEvents.clear();
        c.call();
        if (c.sdkEvent) {
            EXPECT_EQ(sdkEvents, std::vector<std::string>{c.sdkEvent});
            ASSERT_EQ(atSdk.size(), 1u);
            EXPECT_EQ(atSdk[0].animationStopped, c.atSdk.animationStopped);
            EXPECT_EQ(atSdk[0].music, c.atSdk.music);
        } else {
            EXPECT_TRUE(atSdk.empty());
        }
        EXPECT_EQ(Director::getInstance()->isAnimationStopped(), c.after.animationStopped);
        EXPECT_EQ(musicState(), c.after.music);
    }
}

} // namespace

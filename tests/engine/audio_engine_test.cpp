/*
 * Plays short generated WAV files through the audio engine and checks ids, states, volumes,
 * callbacks and cache counts. Each test runs twice, once with SDL's dummy driver and once with a
 * driver name that cannot open, and the expectations are the same for both except where a test
 * asks silent(). The engine is static and shared, so SetUp ends it before choosing the driver and
 * TearDown clears the hooks a test may have set. Finish callbacks arrive while frames run, so a
 * test that waits for one steps frames through runFramesUntil.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "FrameWait.h"
#include "LogCapture.h"
#include "TestWav.h"
#include "audio/AudioEngine.h"
#include "audio/SimpleAudioEngine.h"
#include "base/Director.h"
#include "base/Log.h"

using namespace fenmo2d;

namespace {

// Writes a 16-bit mono PCM sine WAV.
void writeSineWav(const std::string& path, double seconds, int rate = 22050, double tone = 440.0)
{
    // The product is already a double when it is divided by rate, so no fraction is lost. At 440
    // Hz and 22050 samples per second one wave takes about 50 samples, and the peak of 8000 stays
    // well inside the 16-bit range.
    test::writeWav(path, seconds, static_cast<uint32_t>(rate), [&](uint32_t i) {
        return static_cast<int16_t>(8000.0 * std::sin(2.0 * M_PI * tone * i / rate));
    });
}

std::string outDir()
{
    std::string dir = std::string(PLUMORA_TEST_OUT) + "/audio";
    std::filesystem::create_directories(dir);
    return dir;
}

struct Fixtures
{
    std::string shortWav; // 0.1 s
    std::string midWav;   // 0.5 s
    std::string longWav;  // 3 s
};

const Fixtures& fixtures()
{
    // The static is filled once per process, on the first call, so the three files are written
    // once and then shared by the tests. A test must not change or delete them.
    static Fixtures f = [] {
        Fixtures r;
        r.shortWav = outDir() + "/beep_100ms.wav";
        r.midWav = outDir() + "/tone_500ms.wav";
        r.longWav = outDir() + "/tone_3s.wav";
        writeSineWav(r.shortWav, 0.1);
        writeSineWav(r.midWav, 0.5);
        writeSineWav(r.longWav, 3.0);
        return r;
    }();
    return f;
}

using fenmo2d::test::runFramesUntil;

using State = AudioEngine::AudioState;

// Each test runs with the dummy device and with a driver that cannot open,
// which forces the silent path.
class AudioEngineTest : public ::testing::TestWithParam<const char*>, protected fenmo2d::test::LogCapture
{
  protected:
    void SetUp() override
    {
        // An engine another test left open would keep its device whatever the driver.
        AudioEngine::end();
        // SDL reads this variable when audio is opened, so it has to be set before the first
        // engine call that opens the device. The last argument, 1, replaces a value left by an
        // earlier test.
        setenv("SDL_AUDIODRIVER", GetParam(), 1);
        fixtures();
    }
    void TearDown() override
    {
        // The wrapper plays through AudioEngine, so it is ended first, while the engine it uses is
        // still there.
        SimpleAudioEngine::end();
        AudioEngine::end();
        // A mapper set by a test can capture that test's locals by reference, so it must not stay
        // set for the next test.
        AudioEngine::setFileNameMapper(nullptr);
        AudioEngine::setCachePolicy(nullptr);
        Director::destroyInstance();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    bool silent() const { return std::string(GetParam()) != "dummy"; }
    bool logged(const std::string& part) const { return contains(part); }
};

TEST_P(AudioEngineTest, DeviceModeMatchesDriver)
{
    bool open = AudioEngine::lazyInit();
    if (silent()) {
        EXPECT_FALSE(open);
        EXPECT_TRUE(logged("running silently"));
    } else {
        // A machine without any driver can still fail here; the rest must pass either way.
        if (!open) GTEST_SKIP() << "dummy audio device did not open";
        EXPECT_TRUE(AudioEngine::isDeviceOpen());
    }
}

TEST_P(AudioEngineTest, IdsAndStatesThroughPlayPauseResumeStop)
{
    const auto& f = fixtures();
    int a = AudioEngine::play2d(f.longWav, false, 1.f);
    int b = AudioEngine::play2d(f.longWav, true, 0.5f);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(AudioEngine::getInstanceCount(), 2u);
    EXPECT_EQ(AudioEngine::getState(a), State::PLAYING);
    EXPECT_NEAR(AudioEngine::getDuration(a), 3.f, 0.01f);

    AudioEngine::pause(a);
    EXPECT_EQ(AudioEngine::getState(a), State::PAUSED);
    EXPECT_EQ(AudioEngine::getState(b), State::PLAYING);
    float pausedAt = AudioEngine::getCurrentTime(a);
    // No frames run during the sleep, but 30 ms of real time pass. A position that ignored the
    // pause would come back about 0.03 s later than pausedAt.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FLOAT_EQ(AudioEngine::getCurrentTime(a), pausedAt);
    AudioEngine::resume(a);
    EXPECT_EQ(AudioEngine::getState(a), State::PLAYING);

    AudioEngine::pauseAll();
    EXPECT_EQ(AudioEngine::getState(a), State::PAUSED);
    EXPECT_EQ(AudioEngine::getState(b), State::PAUSED);
    AudioEngine::resumeAll();
    EXPECT_EQ(AudioEngine::getState(b), State::PLAYING);

    AudioEngine::stop(a);
    // ERROR is the state reported for an id that has no instance any more. The tests below read it
    // in the same way after a sound has finished or its file was uncached.
    EXPECT_EQ(AudioEngine::getState(a), State::ERROR);
    EXPECT_EQ(AudioEngine::getInstanceCount(), 1u);
    // Calls on a stopped id are ignored.
    AudioEngine::resume(a);
    EXPECT_EQ(AudioEngine::getState(a), State::ERROR);

    AudioEngine::stopAll();
    EXPECT_EQ(AudioEngine::getState(b), State::ERROR);
    EXPECT_EQ(AudioEngine::getInstanceCount(), 0u);
}

TEST_P(AudioEngineTest, VolumeIsClampedAndLoopIsKept)
{
    struct Case
    {
        float set;
        float expected;
    };
    // Volumes are held to the range 0 to 1: 2 is stored as 1 and -1 as 0, while 0.25 and 1 pass
    // unchanged.
    const Case cases[] = {{0.25f, 0.25f}, {1.f, 1.f}, {2.f, 1.f}, {-1.f, 0.f}};
    int id = AudioEngine::play2d(fixtures().longWav, false, 0.7f);
    ASSERT_GE(id, 0);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 0.7f);
    for (const Case& c : cases) {
        AudioEngine::setVolume(id, c.set);
        EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), c.expected) << "set " << c.set;
    }
    EXPECT_FALSE(AudioEngine::isLoop(id));
    AudioEngine::setLoop(id, true);
    EXPECT_TRUE(AudioEngine::isLoop(id));
    EXPECT_FALSE(AudioEngine::isLoop(12345));
}

TEST_P(AudioEngineTest, FinishCallbackArrivesOnMainThread)
{
    const auto& f = fixtures();
    int id = AudioEngine::play2d(f.shortWav);
    ASSERT_GE(id, 0);
    int calls = 0;
    int gotId = -2;
    std::string gotFile;
    std::thread::id gotThread;
    AudioEngine::setFinishCallback(id, [&](int audioId, const std::string& file) {
        ++calls;
        gotId = audioId;
        gotFile = file;
        gotThread = std::this_thread::get_id();
    });
    ASSERT_TRUE(runFramesUntil([&] { return calls > 0; }));
    // A few more frames: the callback comes once.
    runFramesUntil([] { return false; }, 0.1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(gotId, id);
    EXPECT_EQ(gotFile, f.shortWav);
    // The test body runs on the main thread, so equal ids show that the callback came from the
    // frame loop and not from an audio thread.
    EXPECT_EQ(gotThread, std::this_thread::get_id());
    EXPECT_EQ(AudioEngine::getState(id), State::ERROR);
}

TEST_P(AudioEngineTest, LoopingKeepsPlayingUntilLoopIsTurnedOff)
{
    int id = AudioEngine::play2d(fixtures().shortWav, true);
    ASSERT_GE(id, 0);
    bool finished = false;
    AudioEngine::setFinishCallback(id, [&](int, const std::string&) { finished = true; });
    // The condition never holds, so frames run until the 0.35 limit, which is more than three
    // lengths of the 0.1 s sound. A sound that did not loop would have finished by then.
    runFramesUntil([] { return false; }, 0.35);
    EXPECT_FALSE(finished);
    EXPECT_EQ(AudioEngine::getState(id), State::PLAYING);
    // The position starts again with each pass. Counted from the first start it would be about
    // 0.35 here, and 0.11 leaves a little room above the 0.1 s length.
    EXPECT_LT(AudioEngine::getCurrentTime(id), 0.11f);

    AudioEngine::setLoop(id, false);
    EXPECT_TRUE(runFramesUntil([&] { return finished; }));
    EXPECT_EQ(AudioEngine::getState(id), State::ERROR);
}

TEST_P(AudioEngineTest, PausedInstanceDoesNotFinish)
{
    int id = AudioEngine::play2d(fixtures().midWav);
    ASSERT_GE(id, 0);
    bool finished = false;
    AudioEngine::setFinishCallback(id, [&](int, const std::string&) { finished = true; });
    AudioEngine::pause(id);
    // 0.7 is longer than the 0.5 s sound, so an instance whose time ran on while paused would have
    // finished.
    runFramesUntil([] { return false; }, 0.7);
    EXPECT_FALSE(finished);
    EXPECT_EQ(AudioEngine::getState(id), State::PAUSED);
    AudioEngine::resume(id);
    EXPECT_TRUE(runFramesUntil([&] { return finished; }));
}

TEST_P(AudioEngineTest, StoppedInstanceGetsNoCallback)
{
    int id = AudioEngine::play2d(fixtures().shortWav);
    ASSERT_GE(id, 0);
    bool finished = false;
    AudioEngine::setFinishCallback(id, [&](int, const std::string&) { finished = true; });
    AudioEngine::stop(id);
    // This is three times the length of the sound, so a callback still pending after stop would
    // have had time to arrive.
    runFramesUntil([] { return false; }, 0.3);
    EXPECT_FALSE(finished);
}

TEST_P(AudioEngineTest, MissingFileGivesInvalidIdAndLogLine)
{
    EXPECT_EQ(AudioEngine::play2d("no/such/sound.mp3"), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_TRUE(logged("no/such/sound.mp3"));
    EXPECT_EQ(AudioEngine::play2d(""), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(AudioEngine::getInstanceCount(), 0u);

    int result = -1;
    AudioEngine::preload("no/such/sound.mp3", [&](bool ok) { result = ok ? 1 : 0; });
    // No frame has run since preload was called, so the callback must have come before preload
    // returned. The start value -1 tells a missing call from a reported failure.
    EXPECT_EQ(result, 0);
}

TEST_P(AudioEngineTest, UndecodableFileGivesInvalidId)
{
    if (silent()) GTEST_SKIP() << "nothing is decoded while silent";
    std::string bad = outDir() + "/not_audio_" + std::to_string(getpid()) + ".wav";
    // The unnamed stream is destroyed at the end of this statement, which writes and closes the
    // file before play2d opens it.
    std::ofstream(bad) << "this is not a sound";
    EXPECT_EQ(AudioEngine::play2d(bad), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_TRUE(logged("not_audio_"));
}

TEST_P(AudioEngineTest, FileNameMapperAppliesToPlayPreloadAndUncache)
{
    const auto& f = fixtures();
    std::vector<std::string> seen;
    AudioEngine::setFileNameMapper([&](const std::string& name) {
        seen.push_back(name);
        return name == "sound_click.mp3" ? f.shortWav : name;
    });

    int loaded = -1;
    AudioEngine::preload("sound_click.mp3", [&](bool ok) { loaded = ok ? 1 : 0; });
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(AudioEngine::getCachedFileCount(), 1u);

    int id = AudioEngine::play2d("sound_click.mp3");
    ASSERT_GE(id, 0);
    std::string file;
    AudioEngine::setFinishCallback(id, [&](int, const std::string& name) { file = name; });
    EXPECT_TRUE(runFramesUntil([&] { return !file.empty(); }));
    EXPECT_EQ(file, f.shortWav); // the callback sees the mapped name

    AudioEngine::uncache("sound_click.mp3");
    EXPECT_EQ(AudioEngine::getCachedFileCount(), 0u);
    // There is one entry each for preload, play2d and uncache. A mapped name that went through the
    // mapper again would add the path of shortWav to the list.
    EXPECT_EQ(seen, (std::vector<std::string>{"sound_click.mp3", "sound_click.mp3", "sound_click.mp3"}));
}

TEST_P(AudioEngineTest, CachePolicyOffSkipsDecodingButStillPlays)
{
    AudioEngine::setCachePolicy([](const std::string&) { return false; });
    int loaded = -1;
    AudioEngine::preload(fixtures().longWav, [&](bool ok) { loaded = ok ? 1 : 0; });
    // preload reports success although the policy kept the file out of the cache, so true does not
    // mean that the sound is in memory.
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(AudioEngine::getCachedFileCount(), 0u);
    int id = AudioEngine::play2d(fixtures().longWav);
    ASSERT_GE(id, 0);
    EXPECT_EQ(AudioEngine::getState(id), State::PLAYING);
    EXPECT_EQ(AudioEngine::getCachedFileCount(), 0u);
}

TEST_P(AudioEngineTest, UncacheStopsInstancesOfThatFile)
{
    const auto& f = fixtures();
    int a = AudioEngine::play2d(f.longWav, true);
    int b = AudioEngine::play2d(f.shortWav, true);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_EQ(AudioEngine::getCachedFileCount(), 2u);
    AudioEngine::uncache(f.longWav);
    EXPECT_EQ(AudioEngine::getState(a), State::ERROR);
    EXPECT_EQ(AudioEngine::getState(b), State::PLAYING);
    EXPECT_EQ(AudioEngine::getCachedFileCount(), 1u);
    AudioEngine::uncacheAll();
    EXPECT_EQ(AudioEngine::getState(b), State::ERROR);
    EXPECT_EQ(AudioEngine::getCachedFileCount(), 0u);
}

TEST_P(AudioEngineTest, PlaysBeyondTheChannelCountAreRefused)
{
    // The sounds loop, so none of them can end and give its channel back before the last call is
    // made.
    for (int i = 0; i < AudioEngine::MAX_CHANNELS; ++i) {
        ASSERT_GE(AudioEngine::play2d(fixtures().longWav, true), 0) << i;
    }
    EXPECT_EQ(AudioEngine::play2d(fixtures().longWav, true), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_TRUE(logged("busy"));
}

TEST_P(AudioEngineTest, SimpleAudioSwitchesMusicAndScalesEffects)
{
    const auto& f = fixtures();
    SimpleAudioEngine* audio = SimpleAudioEngine::getInstance();
    audio->setBackgroundMusicVolume(0.5f);
    audio->playBackgroundMusic(f.longWav, true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(AudioEngine::getInstanceCount(), 1u);

    audio->playBackgroundMusic(f.shortWav, true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(AudioEngine::getInstanceCount(), 1u); // the first track was replaced

    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());

    int fx = audio->playEffect(f.longWav, false, 1.0f, 0.0f, 0.5f);
    ASSERT_GE(fx, 0);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(fx), 0.5f);
    audio->setEffectsVolume(0.5f);
    // An effect's volume is its own gain times the effects volume: 0.5 * 1 when it started and 0.5
    // * 0.5 = 0.25 now. The change has to reach an effect that is already playing.
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(fx), 0.25f);
    audio->pauseAllEffects();
    EXPECT_EQ(AudioEngine::getState(fx), State::PAUSED);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying()); // effects only
    audio->resumeAllEffects();
    EXPECT_EQ(AudioEngine::getState(fx), State::PLAYING);
    audio->stopAllEffects();
    EXPECT_EQ(AudioEngine::getState(fx), State::ERROR);

    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(AudioEngine::getInstanceCount(), 0u);
    EXPECT_EQ(audio->playEffect("missing.wav"), AudioEngine::INVALID_AUDIO_ID);
}

INSTANTIATE_TEST_SUITE_P(Drivers, AudioEngineTest, ::testing::Values("dummy", "no_such_driver"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // Google Test needs these suffixes to be unique, so a third driver
                             // needs a branch of its own; as written it would also become Silent
                             // and clash.
                             return std::string(info.param) == "dummy" ? std::string("Dummy")
                                                                       : std::string("Silent");
                         });

} // namespace

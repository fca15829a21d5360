#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "CtlAudioMgr.h"
#include "QAudio.h"
#include "TestWav.h"
#include "audio/AudioEngine.h"
#include "audio/SimpleAudioEngine.h"
#include "base/FenmoConfig.h"
#include "bll_fixture.h"

// The sound files the manager is asked for, written as WAV data at run time
// (the mixer recognises the data, not the name).
namespace audiomgr_files {

inline constexpr const char* kClick = "sound_game_buttonclick.mp3";
inline constexpr const char* kWindow = "sound_game_window.mp3";
inline constexpr const char* kMusicIn = "sound_game_musicIn.mp3";
inline constexpr const char* kMusicOut = "sound_game_musicOut.mp3";
inline constexpr const char* kTitle = "sound_title.mp3";
inline constexpr const char* kFall = CtlAudioMgr::kFallAudioFile;

// 16-bit mono PCM at 8 kHz.
inline void writeWav(const std::string& path, double seconds)
{
    fenmo2d::test::writeWav(path, seconds, 8000,
                            [](uint32_t i) { return static_cast<int16_t>(4000.0 * std::sin(i * 0.3)); });
}

inline const std::string& soundDir()
{
    static const std::string dir = [] {
        std::string d = std::string(PLUMORA_TEST_OUT) + "/audiomgr_sounds/";
        std::filesystem::create_directories(d);
        // Long enough that no effect ends while a test runs.
        for (const char* f : {kClick, kWindow, kMusicIn, kMusicOut, kTitle, kFall, QAudio::kBackgroundMusic})
            writeWav(d + f, 5.0);
        return d;
    }();
    return dir;
}

} // namespace audiomgr_files

// A game process over its own store, with the processor clock injected (ms)
// and the sound files in the search paths. `plays` counts the sounds asked of
// the audio engine; unlike its live instances it does not depend on how long
// the test takes (an effect ends on the mixer's real clock).
class AudioMgrFixture : public BllFixture
{
  protected:
    using AE = fenmo2d::AudioEngine;

    void SetUp() override
    {
        BllFixture::SetUp();
        fenmo2d::FileUtils::getInstance()->addSearchPath(audiomgr_files::soundDir());
        cpuMs = 1000;
        fenmo2d::Clock::setProcessorClock(
            [this] { return static_cast<std::clock_t>(cpuMs * (fenmo2d::Clock::kClocksPerSec / 1000)); });
        plays = 0;
        AE::setFileNameMapper([this](const std::string& file) {
            ++plays;
            return file;
        });
    }

    void TearDown() override
    {
        AE::setFileNameMapper(nullptr);
        CtlAudioMgr::destroyInstance();
        QAudio::destroyInstance();
        fenmo2d::SimpleAudioEngine::end();
        AE::end();
        fenmo2d::FenmoConfig::setCCBAudioEnable(true);
        BllFixture::TearDown();
    }

    // A new installation with these stored switches.
    void storeSwitches(bool sound, bool music)
    {
        PlayerData::getInstance()->setSoundEnabled(sound);
        PlayerData::getInstance()->setMusicEnabled(music);
    }

    CtlAudioMgr* mgr() { return CtlAudioMgr::getInstance(); }
    fenmo2d::Scheduler* sched() { return fenmo2d::Director::getInstance()->getScheduler(); }
    bool scheduled(const std::string& key) { return sched()->isScheduled(key, mgr()); }

    // Steps the scheduler by dt until the key is gone; the number of steps (limit + 1 when it stays).
    int stepsUntilUnscheduled(const std::string& key, float dt, int limit = 100)
    {
        int steps = 0;
        while (scheduled(key) && steps <= limit) {
            sched()->update(dt);
            ++steps;
        }
        return steps;
    }

    int trackId(const std::string& file)
    {
        const auto& t = mgr()->getRegisteredTracks();
        auto it = t.find(file);
        return it == t.end() ? INT32_MIN : it->second;
    }

    int64_t cpuMs = 1000;
    int plays = 0; // play, preload and uncache requests, each through the file-name mapper
};

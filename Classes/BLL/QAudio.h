#pragma once

#include <string>

// The older sound and music switches over the engine's simple audio interface
// (one background track plus effects). Both switches are stored inverted as
// integers: 0 (also when absent) means on. Main thread only; never destroyed in
// the program.
class QAudio
{
  public:
    static constexpr const char* kSoundKey = "KEY_SOUND";
    static constexpr const char* kMusicKey = "KEY_MUSIC";
    static constexpr const char* kBackgroundMusic = "backgroud.mp3";
    static constexpr float kMusicVolume = 0.8f;
    static constexpr float kEffectsVolume = 1.0f;

    // The instance; the first call reads both switches and sets the volumes.
    static QAudio* getInstance();
    // Tests only: drops the instance.
    static void destroyInstance();

    // Flips the sound switch, stores and flushes it; on: effects audible and
    // resumed, off: silenced and paused. The new switch.
    bool switchSound();
    // Flips the music switch, stores and flushes it; on: the background music
    // at kMusicVolume (started when nothing plays), off: silenced. The new switch.
    bool switchBGMusic();
    // Plays the effect once while sound is on.
    void playEffect(const std::string& file);
    // Starts the background music looping while music is on.
    void playBackground();

    bool isSoundOn() const { return _soundOn; }
    bool isMusicOn() const { return _musicOn; }

  private:
    QAudio();

    bool _soundOn = true;
    bool _musicOn = true;
    float _musicVolume = kMusicVolume;
    std::string _backgroundMusic = kBackgroundMusic;
};

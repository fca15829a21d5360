#pragma once

#include <map>
#include <string>

namespace fenmo2d {

// One background music track and any number of sound effects, on top of
// AudioEngine. Main thread only.
class SimpleAudioEngine
{
  public:
    static SimpleAudioEngine* getInstance();
    // Stops the music and every effect and frees the instance.
    static void end();

    void preloadBackgroundMusic(const std::string& file);
    // Replaces the current music (if any) with this file.
    void playBackgroundMusic(const std::string& file, bool loop = false);
    // releaseData also frees the decoded music.
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    // Volumes are 0..1.
    float getBackgroundMusicVolume() const { return _musicVolume; }
    void setBackgroundMusicVolume(float volume);

    float getEffectsVolume() const { return _effectsVolume; }
    // Applies to playing effects too (each scaled by its own gain).
    void setEffectsVolume(float volume);
    // Plays an effect at gain x the effects volume; an AudioEngine id, or
    // AudioEngine::INVALID_AUDIO_ID. Pitch and pan are accepted but not applied.
    int playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                   float gain = 1.0f);
    void pauseEffect(int soundId);
    void resumeEffect(int soundId);
    void stopEffect(int soundId);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    void preloadEffect(const std::string& file);
    // Stops the effect's instances and frees its decoded sound.
    void unloadEffect(const std::string& file);

  private:
    SimpleAudioEngine() = default;
    // Forgets effects that have finished.
    void pruneEffects();

    int _musicId = -1;
    std::string _musicFile;
    float _musicVolume = 1.f;
    float _effectsVolume = 1.f;
    std::map<int, float> _effectGains; // live effect id -> gain
};

} // namespace fenmo2d

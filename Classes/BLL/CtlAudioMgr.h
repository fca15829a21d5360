#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "base/Ref.h"

// The game's sound: effects (optionally rate-limited per file or delayed), the
// background music as a set of registered looping tracks with cross-fades and
// step fades, and the player's sound and music switches, stored through
// PlayerData. The sound switch is mirrored into FenmoConfig::setCCBAudioEnable
// so that scene-file sound keyframes follow it. Fades and delayed effects run
// on the director's scheduler with the manager as target. Main thread only;
// never destroyed in the program.
class CtlAudioMgr : public fenmo2d::Ref
{
  public:
    // playEffect(file, interval) when the rate limit holds the effect back; no
    // instance id can take it, so stopEffect() on it stops nothing.
    static constexpr int kEffectRateLimited = -2;
    // The id of a registered track that is not playing: requested while music
    // was off, or its play failed. Turning music on starts it.
    static constexpr int kTrackNotStarted = -1;

    // Cross-fade: seconds per step, level change per step.
    static constexpr float kFadeInterval = 0.15f;
    static constexpr float kFadeInStep = 0.05f;
    static constexpr float kFadeOutStep = 0.1f;
    static constexpr const char* kFadeInKey = "BGMUSIC_IN";
    static constexpr const char* kFadeOutKey = "BGMUSIC_OUT";

    // Step fades: seconds per step, steps of 0.1 volume each.
    static constexpr float kStepFadeInterval = 0.2f;
    static constexpr float kStepFadeInSteps = 10.0f;
    static constexpr float kStepFadeOutSteps = 8.0f;
    static constexpr const char* kStepFadeInKey = "BGMUSICIN";
    static constexpr const char* kStepFadeOutKey = "BGMUSICOUT";

    static constexpr const char* kDelayKeyPrefix = "SCHEDULE_ONCE_";
    static constexpr const char* kFallAudioFile = "sound_play_combo0.mp3";
    static constexpr int kFallAudioInterval = 10; // ms of processor time

    // The instance; the first call reads both switches from PlayerData.
    static CtlAudioMgr* getInstance();
    // Tests only: unschedules and drops the instance (sounds keep playing).
    static void destroyInstance();

    ~CtlAudioMgr() override;

    // Plays the file once at the effect volume; its instance id, or -1 while sound is off.
    int playEffect(const std::string& file);
    // As playEffect(file) when isIntervalTimeFinished(file, interval) allows it,
    // otherwise kEffectRateLimited.
    int playEffect(const std::string& file, int interval);
    // The rate limit: true when at least interval ms of processor time passed
    // since the file last passed it (always for a file never checked before);
    // passing stores the time. Independent of the sound switch.
    bool isIntervalTimeFinished(const std::string& file, float interval);
    // Plays the file once after delay seconds, under the key
    // kDelayKeyPrefix + file + delay; a pending request with the same key restarts.
    void playEffectForDelay(const std::string& file, float delay);
    // As above, with the rate limit applied when the delay has passed.
    void playEffectForDelay(const std::string& file, int interval, float delay);
    void stopEffect(int id);
    void preLoadEffect(const std::string& file);
    // The falling-candies sound, at most once per kFallAudioInterval.
    void playFallAudio();
    void resetFallAudio() { _fallComb = 1; }
    int getFallComb() const { return _fallComb; }
    bool getSoundEnabled() const { return _soundOn; }
    // Sets, stores and hands the switch to the scene-file runtime.
    void setSoundEnabled(bool on);

    bool getMusicEnabled() const { return _musicOn; }
    // Sets and stores the switch. On: every registered track starts anew from
    // the beginning at the music volume (an earlier instance of it is stopped
    // first). Off: every registered track is paused. A running cross-fade is
    // settled first: a fade-out in progress leaves only the requested track.
    void setMusicEnabled(bool on);
    // stopMusic(), then playMoreMusic(file).
    void playMusic(const std::string& file);
    // Registers the file beside the other tracks and, while music is on, starts it looping.
    void playMoreMusic(const std::string& file);
    // Makes the file the only background music: fades out what is registered
    // (if anything), then starts the file and fades it in. While music is off
    // it only becomes the track that music-on will start.
    void playMusicFadeIn(const std::string& file);
    // Stops and forgets every registered track and cancels a cross-fade.
    void stopMusic();
    // Pauses and silences every registered track, whatever the switch, and
    // holds a running cross-fade: none of its steps run, and no track starts,
    // until resumeMusic(). A cross-fade requested meanwhile is held too.
    void pauseMusic();
    // While music is on, resumes every registered track at the music volume,
    // or at the level of a held cross-fade, which then goes on from there.
    void resumeMusic();
    void setBackgroundMusicVolume(float volume);
    // Step fades of the registered tracks: in from silent to full over
    // kStepFadeInSteps steps, out from 0.8 to silent over kStepFadeOutSteps steps.
    void setBackgroundMusicVolumeIn();
    void setBackgroundMusicVolumeOut();

    // The registered tracks: file -> instance id (kTrackNotStarted when not playing).
    const std::map<std::string, int>& getRegisteredTracks() const { return _tracks; }
    const std::string& getCurrentMusic() const { return _currentMusic; }

  private:
    CtlAudioMgr();

    // Starts the file looping and registers its id.
    int startTrack(const std::string& file, float volume);
    void setTracksVolume(float volume);
    // Cancels the cross-fade; a pending fade-out leaves the current music as the only track.
    void settleFade();
    // Cancels the cross-fade, running or held.
    void cancelFade();
    // Schedules the fade step under its key, or holds it while the music is paused.
    void armFade(const char* key);
    void startFadeIn();
    void fadeInStep();
    void fadeOutStep();
    void stepFadeIn();
    void stepFadeOut();

    std::map<std::string, int64_t> _lastPlayTimes; // processor-clock ticks
    bool _musicOn = true;
    float _musicVolume = 1.0f;
    bool _soundOn = true;
    float _effectVolume = 1.0f;
    float _fadeOutSteps = kStepFadeOutSteps;
    float _fadeInSteps = kStepFadeInSteps;
    int _fallComb = 0;
    std::string _currentMusic;
    std::map<std::string, int> _tracks;
    float _fadeLevel = 0.0f;   // cross-fade level
    bool _musicPaused = false; // between pauseMusic() and resumeMusic()
    std::string _heldFade;     // the key of the cross-fade step held while paused
};

// The sound switch of the audio manager.
bool enableEffect();
// Plays the effect through the audio manager.
void QQplaySoundEffect(const std::string& file);

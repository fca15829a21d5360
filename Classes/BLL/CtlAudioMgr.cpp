/*
 * Plays sounds through AudioEngine and keeps two tables: the last passing time of rate-limited
 * effects, and the instance id of looping tracks, both by file name. Music requests register a
 * track even while music is off, so that setMusicEnabled(true) can start whatever the table holds.
 * A cross-fade is a chain: playMusicFadeIn() stores the wanted file, fadeOutStep() lowers the
 * registered tracks until silent and empties the table, then startFadeIn() takes over. armFade()
 * either schedules a stage or, under a pause, holds its key for resumeMusic(). The step fades run
 * apart from this chain, with their own keys and counters.
 */
#include "CtlAudioMgr.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "PlayerData.h"
#include "QS.h"
#include "audio/AudioEngine.h"
#include "base/Clock.h"
#include "base/Director.h"
#include "base/FenmoConfig.h"
#include "base/Log.h"
#include "base/Scheduler.h"

using fenmo2d::AudioEngine;

namespace {

// Fade levels closer than this to their end count as reached, so that float
// steps of 0.05 and 0.1 end on the step the arithmetic says.
constexpr float kLevelEpsilon = 1e-4f;
constexpr float kMaxVolume = 1.0f;
constexpr float kStepVolume = 0.1f;

CtlAudioMgr* s_instance = nullptr;

fenmo2d::Scheduler* scheduler()
{
    return fenmo2d::Director::getInstance()->getScheduler();
}

// The lower bound of 1 keeps the division in isIntervalTimeFinished() valid even if the clock has
// fewer than 1000 ticks per second; with 1,000,000 the result is 1000.
int64_t ticksPerMs()
{
    return std::max<int64_t>(1, fenmo2d::Clock::kClocksPerSec / 1000);
}

} // namespace

CtlAudioMgr* CtlAudioMgr::getInstance()
{
    if (!s_instance) s_instance = new (std::nothrow) CtlAudioMgr();
    return s_instance;
}

void CtlAudioMgr::destroyInstance()
{
    if (!s_instance) return;
    // The scheduled callbacks capture the raw instance pointer, so they must go before the
    // reference is released.
    scheduler()->unscheduleAllForTarget(s_instance);
    s_instance->release();
    s_instance = nullptr;
}

CtlAudioMgr::CtlAudioMgr()
{
    PlayerData* pd = PlayerData::getInstance();
    _musicOn = pd->getMusicEnabled();
    _soundOn = pd->getSoundEnabled();
    fenmo2d::FenmoConfig::setCCBAudioEnable(_soundOn);
}

CtlAudioMgr::~CtlAudioMgr() = default;

// ---- effects ----

int CtlAudioMgr::playEffect(const std::string& file)
{
    if (!_soundOn) return AudioEngine::INVALID_AUDIO_ID;
    return AudioEngine::play2d(file, false, _effectVolume);
}

int CtlAudioMgr::playEffect(const std::string& file, int interval)
{
    if (!isIntervalTimeFinished(file, static_cast<float>(interval))) return kEffectRateLimited;
    return playEffect(file);
}

// A refused check leaves the stored time alone, so the interval counts from the last pass, not the
// last attempt. With an interval of 10, checks at 0, 6 and 12 ms pass, fail and pass.
bool CtlAudioMgr::isIntervalTimeFinished(const std::string& file, float interval)
{
    int64_t now = static_cast<int64_t>(fenmo2d::Clock::processorClock());
    auto it = _lastPlayTimes.find(file);
    if (it == _lastPlayTimes.end()) {
        // Never checked: nothing to hold it back, however early in the process.
        _lastPlayTimes.emplace(file, now);
        return true;
    }
    // The absolute value lets a clock reading that went backwards count as elapsed time, rather
    // than hold the effect back until the old reading is reached again.
    int64_t elapsed = std::llabs((now - it->second) / ticksPerMs());
    if (static_cast<float>(elapsed) < interval) return false;
    it->second = now;
    return true;
}

void CtlAudioMgr::playEffectForDelay(const std::string& file, float delay)
{
    // Both overloads build the same key for the same file and delay, so a limited and an unlimited
    // request share one scheduler entry.
    std::string key = kDelayKeyPrefix + file + QS::_2S(delay);
    // The sound switch is read when the delay has passed, not when the request is made.
    scheduler()->schedule([this, file](float) { playEffect(file); }, this, 0.0f, 0, delay, false, key);
}

void CtlAudioMgr::playEffectForDelay(const std::string& file, int interval, float delay)
{
    std::string key = kDelayKeyPrefix + file + QS::_2S(delay);
    scheduler()->schedule(
        [this, file, interval](float) {
            if (isIntervalTimeFinished(file, static_cast<float>(interval))) playEffect(file);
        },
        this, 0.0f, 0, delay, false, key);
}

void CtlAudioMgr::stopEffect(int id)
{
    AudioEngine::stop(id);
}

void CtlAudioMgr::preLoadEffect(const std::string& file)
{
    AudioEngine::preload(file);
}

void CtlAudioMgr::playFallAudio()
{
    playEffect(kFallAudioFile, kFallAudioInterval);
}

void CtlAudioMgr::setSoundEnabled(bool on)
{
    _soundOn = on;
    PlayerData::getInstance()->setSoundEnabled(on);
    fenmo2d::FenmoConfig::setCCBAudioEnable(on);
}

// ---- music ----

int CtlAudioMgr::startTrack(const std::string& file, float volume)
{
    int id = AudioEngine::play2d(file, true, volume);
    _tracks[file] = id;
    return id;
}

void CtlAudioMgr::setTracksVolume(float volume)
{
    for (const auto& [file, id] : _tracks)
        AudioEngine::setVolume(id, volume);
}

// Clears the held key as well as both timers; otherwise resumeMusic() would revive a fade that was
// cancelled during a pause. The step fades have other keys and keep running.
void CtlAudioMgr::cancelFade()
{
    fenmo2d::Scheduler* s = scheduler();
    s->unschedule(kFadeInKey, this);
    s->unschedule(kFadeOutKey, this);
    _heldFade.clear();
}

void CtlAudioMgr::armFade(const char* key)
{
    if (_musicPaused) {
        _heldFade = key;
        return;
    }
    // Compares the text, not the pointer, because resumeMusic() passes a key from its own string
    // copy.
    const bool in = std::string(key) == kFadeInKey;
    scheduler()->schedule([this, in](float) { in ? fadeInStep() : fadeOutStep(); }, this, kFadeInterval,
                          false, key);
}

// Called before the music switch acts on the table, since it may replace the table's content.
void CtlAudioMgr::settleFade()
{
    // Must be read before cancelFade(), which erases both signs of a pending fade-out.
    bool fadingOut = scheduler()->isScheduled(kFadeOutKey, this) || _heldFade == kFadeOutKey;
    cancelFade();
    if (fadingOut) {
        // The fade-out would have ended in the current music alone.
        stopMusic();
        _tracks[_currentMusic] = kTrackNotStarted;
    }
}

void CtlAudioMgr::setMusicEnabled(bool on)
{
    _musicOn = on;
    PlayerData::getInstance()->setMusicEnabled(on);
    settleFade();
    // Music-on plays every track at once: nothing stays paused.
    if (on) _musicPaused = false;
    // The ids are taken by reference, so each restarted track's new id lands in the table.
    for (auto& [file, id] : _tracks) {
        if (on) {
            // A paused earlier instance would otherwise stay alive beside the new one.
            if (id >= 0) AudioEngine::stop(id);
            id = AudioEngine::play2d(file, true, _musicVolume);
        } else {
            AudioEngine::pause(id);
        }
    }
}

void CtlAudioMgr::playMusic(const std::string& file)
{
    stopMusic();
    playMoreMusic(file);
}

void CtlAudioMgr::playMoreMusic(const std::string& file)
{
    auto it = _tracks.find(file);
    // Replacing the id of a live instance would leave it playing out of reach.
    if (it != _tracks.end() && it->second >= 0) AudioEngine::stop(it->second);
    // Registered before the switch is looked at: with music off the entry stays as a request for
    // setMusicEnabled(true).
    _tracks[file] = kTrackNotStarted;
    if (_musicOn) startTrack(file, _musicVolume);
}

// A second call during a fade-out only changes the file that follows; the fade goes on from the
// volume already reached.
void CtlAudioMgr::playMusicFadeIn(const std::string& file)
{
    _currentMusic = file;
    if (!_musicOn) {
        // Music-on starts every registered track: leave only this one.
        stopMusic();
        _tracks[file] = kTrackNotStarted;
        return;
    }
    cancelFade();
    if (_tracks.empty()) {
        startFadeIn();
        return;
    }
    // The loop leaves the volume of the last track in file-name order as the starting level, and
    // the first fade-out step brings the other tracks to the same level.
    for (const auto& [name, id] : _tracks)
        _fadeLevel = AudioEngine::getVolume(id);
    armFade(kFadeOutKey);
}

void CtlAudioMgr::startFadeIn()
{
    int id = startTrack(_currentMusic, 0.0f);
    // Reached under a pause when a fade is requested with no track registered: the new track is
    // paused at once, and armFade() holds its fade-in.
    if (_musicPaused) AudioEngine::pause(id);
    _fadeLevel = 0.0f;
    armFade(kFadeInKey);
}

// From 0 to a music volume of 1.0 this takes 20 steps of 0.05, or 3 seconds at 0.15 seconds per
// step. The level is clamped to the target, so it cannot overshoot.
void CtlAudioMgr::fadeInStep()
{
    float target = std::min(_musicVolume, kMaxVolume);
    _fadeLevel = std::min(_fadeLevel + kFadeInStep, target);
    if (_fadeLevel >= target - kLevelEpsilon) _fadeLevel = target;
    setTracksVolume(_fadeLevel);
    if (_fadeLevel >= target) scheduler()->unschedule(kFadeInKey, this);
}

// From 1.0 the fade takes 10 steps of 0.1, or 1.5 seconds, before the next track starts.
void CtlAudioMgr::fadeOutStep()
{
    _fadeLevel -= kFadeOutStep;
    if (_fadeLevel <= kLevelEpsilon) _fadeLevel = 0.0f;
    setTracksVolume(_fadeLevel);
    if (_fadeLevel > 0.0f) return;
    // Must come before startFadeIn(): it empties the table and cancels both fade keys, this
    // running one included, so afterwards it would remove the new track and its fade.
    stopMusic();
    startFadeIn();
}

void CtlAudioMgr::stopMusic()
{
    cancelFade();
    for (const auto& [file, id] : _tracks) {
        if (id >= 0) AudioEngine::stop(id);
    }
    _tracks.clear();
}

void CtlAudioMgr::pauseMusic()
{
    for (const auto& [file, id] : _tracks) {
        AudioEngine::pause(id);
        AudioEngine::setVolume(id, 0.0f);
    }
    _musicPaused = true;
    // A fade step would raise the volume, or end the fade-out by starting the next track, under the pause.
    fenmo2d::Scheduler* s = scheduler();
    // At most one of the two keys is scheduled at a time. A second pause finds neither and so
    // keeps the key held by the first.
    for (const char* key : {kFadeInKey, kFadeOutKey}) {
        if (!s->isScheduled(key, this)) continue;
        s->unschedule(key, this);
        _heldFade = key;
    }
}

void CtlAudioMgr::resumeMusic()
{
    // With music off the pause flag and held fade stay as they are; setMusicEnabled(true) clears
    // both.
    if (!_musicOn) return;
    _musicPaused = false;
    const std::string held = std::move(_heldFade);
    // A moved-from string has no guaranteed content, and a leftover key would look like a held
    // fade to settleFade().
    _heldFade.clear();
    for (const auto& [file, id] : _tracks) {
        AudioEngine::resume(id);
        // A held fade continues from the level it had reached, because pauseMusic() silenced the
        // tracks but left _fadeLevel untouched.
        AudioEngine::setVolume(id, held.empty() ? _musicVolume : _fadeLevel);
    }
    if (!held.empty()) armFade(held.c_str());
}

void CtlAudioMgr::setBackgroundMusicVolume(float volume)
{
    setTracksVolume(volume);
}

// The counter runs from 10 to 0 and the volume is 1.0 - 0.1 * counter: 0 at first, 0.1 after one
// step, 1.0 after ten, 2 seconds in all. A call during a running fade starts from the current
// count.
void CtlAudioMgr::setBackgroundMusicVolumeIn()
{
    setTracksVolume(kMaxVolume - kStepVolume * _fadeInSteps);
    scheduler()->schedule([this](float) { stepFadeIn(); }, this, kStepFadeInterval, false, kStepFadeInKey);
}

// Here the volume is 0.1 * counter, so it starts at 0.8 whatever the tracks had before, and
// reaches 0 after eight steps, or 1.6 seconds.
void CtlAudioMgr::setBackgroundMusicVolumeOut()
{
    setTracksVolume(kStepVolume * _fadeOutSteps);
    scheduler()->schedule([this](float) { stepFadeOut(); }, this, kStepFadeInterval, false, kStepFadeOutKey);
}

void CtlAudioMgr::stepFadeIn()
{
    _fadeInSteps -= 1.0f;
    setTracksVolume(kMaxVolume - kStepVolume * _fadeInSteps);
    if (_fadeInSteps > 0.0f) return;
    // Refilled at the end so that the next fade starts from silence again.
    _fadeInSteps = kStepFadeInSteps;
    scheduler()->unschedule(kStepFadeInKey, this);
}

void CtlAudioMgr::stepFadeOut()
{
    _fadeOutSteps -= 1.0f;
    setTracksVolume(kStepVolume * _fadeOutSteps);
    if (_fadeOutSteps > 0.0f) return;
    _fadeOutSteps = kStepFadeOutSteps;
    scheduler()->unschedule(kStepFadeOutKey, this);
}

bool enableEffect()
{
    return CtlAudioMgr::getInstance()->getSoundEnabled();
}

void QQplaySoundEffect(const std::string& file)
{
    CtlAudioMgr::getInstance()->playEffect(file);
}

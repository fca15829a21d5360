/*
 * Keeps the sound and music switches in step between the user defaults and the engine's audio.
 * Creating the instance reads both switches and sets the two volumes; each switch method then
 * writes the new value, flips its flag and applies it. Sound off pauses the effects as well,
 * whereas music off merely mutes the track, so the two are turned on again in different ways.
 */
#include "QAudio.h"

#include <new>

#include "audio/SimpleAudioEngine.h"
#include "base/UserDefault.h"

using fenmo2d::SimpleAudioEngine;
using fenmo2d::UserDefault;

namespace {

QAudio* s_instance = nullptr;

// The store and the audio interface are looked up at each use: either may be
// replaced while this object lives.
UserDefault* store()
{
    return UserDefault::getInstance();
}

SimpleAudioEngine* audio()
{
    return SimpleAudioEngine::getInstance();
}

} // namespace

QAudio* QAudio::getInstance()
{
    if (!s_instance) s_instance = new (std::nothrow) QAudio();
    return s_instance;
}

void QAudio::destroyInstance()
{
    delete s_instance;
    // Cleared so that the next getInstance builds a fresh object, which reads the stored switches
    // again.
    s_instance = nullptr;
}

QAudio::QAudio()
{
    _soundOn = store()->getIntegerForKey(kSoundKey, 0) == 0;
    _musicOn = store()->getIntegerForKey(kMusicKey, 0) == 0;
    audio()->setEffectsVolume(_soundOn ? kEffectsVolume : 0.0f);
    audio()->setBackgroundMusicVolume(_musicOn ? _musicVolume : 0.0f);
}

bool QAudio::switchSound()
{
    // The previous switch is the new stored value: stored 1 means off.
    store()->setIntegerForKey(kSoundKey, _soundOn ? 1 : 0);
    store()->flush();
    _soundOn = !_soundOn;
    if (_soundOn) {
        audio()->setEffectsVolume(kEffectsVolume);
        audio()->resumeAllEffects();
    } else {
        audio()->setEffectsVolume(0.0f);
        audio()->pauseAllEffects();
    }
    return _soundOn;
}

bool QAudio::switchBGMusic()
{
    store()->setIntegerForKey(kMusicKey, _musicOn ? 1 : 0);
    store()->flush();
    _musicOn = !_musicOn;
    if (_musicOn) {
        audio()->setBackgroundMusicVolume(_musicVolume);
        // A track muted by this switch still runs and just becomes audible again. One that never
        // began, because playBackground returned early while music was off, has to be started
        // here.
        if (!audio()->isBackgroundMusicPlaying()) {
            audio()->playBackgroundMusic(_backgroundMusic, true);
            audio()->setBackgroundMusicVolume(_musicVolume);
        }
    } else {
        audio()->setBackgroundMusicVolume(0.0f);
    }
    return _musicOn;
}

void QAudio::playEffect(const std::string& file)
{
    if (_soundOn) audio()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void QAudio::playBackground()
{
    if (!_musicOn) return;
    audio()->playBackgroundMusic(_backgroundMusic, true);
    audio()->setBackgroundMusicVolume(_musicVolume);
}

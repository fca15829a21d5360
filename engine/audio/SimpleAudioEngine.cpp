/*
 * Keeps one music id and a map from effect ids to gains, and hands the playback itself to
 * AudioEngine. playEffect() records each gain so that setEffectsVolume() can later recompute the
 * volume of effects already playing. Nothing here is told when an effect ends, so pruneEffects()
 * asks for states and drops dead ids whenever the map is about to be used for volume, grown or
 * affected by an unload. Both volumes live in the instance, so they are back at 1 after end() and
 * a new getInstance().
 */
#include "audio/SimpleAudioEngine.h"

#include <algorithm>

#include "audio/AudioEngine.h"

namespace fenmo2d {

namespace {
// Returns a reference so that end() can null the very pointer getInstance() tests.
SimpleAudioEngine*& instancePtr()
{
    static SimpleAudioEngine* instance = nullptr;
    return instance;
}
} // namespace

SimpleAudioEngine* SimpleAudioEngine::getInstance()
{
    SimpleAudioEngine*& p = instancePtr();
    if (!p) p = new SimpleAudioEngine();
    return p;
}

void SimpleAudioEngine::end()
{
    SimpleAudioEngine*& p = instancePtr();
    if (!p) return;
    p->stopBackgroundMusic();
    p->stopAllEffects();
    delete p;
    p = nullptr;
}

void SimpleAudioEngine::preloadBackgroundMusic(const std::string& file)
{
    AudioEngine::preload(file);
}

void SimpleAudioEngine::playBackgroundMusic(const std::string& file, bool loop)
{
    stopBackgroundMusic();
    _musicId = AudioEngine::play2d(file, loop, _musicVolume);
    // After a failed start the name stays empty, as the stop above cleared it, so a later
    // releaseData has nothing to uncache.
    if (_musicId != AudioEngine::INVALID_AUDIO_ID) _musicFile = file;
}

void SimpleAudioEngine::stopBackgroundMusic(bool releaseData)
{
    if (_musicId != AudioEngine::INVALID_AUDIO_ID) AudioEngine::stop(_musicId);
    // Needs the name before it is cleared below. A track that ended by itself still has its name
    // here, so its data can still be freed.
    if (releaseData && !_musicFile.empty()) AudioEngine::uncache(_musicFile);
    _musicId = AudioEngine::INVALID_AUDIO_ID;
    _musicFile.clear();
}

void SimpleAudioEngine::pauseBackgroundMusic()
{
    AudioEngine::pause(_musicId);
}

void SimpleAudioEngine::resumeBackgroundMusic()
{
    AudioEngine::resume(_musicId);
}

bool SimpleAudioEngine::isBackgroundMusicPlaying() const
{
    return _musicId != AudioEngine::INVALID_AUDIO_ID &&
           AudioEngine::getState(_musicId) == AudioEngine::AudioState::PLAYING;
}

void SimpleAudioEngine::setBackgroundMusicVolume(float volume)
{
    _musicVolume = std::clamp(volume, 0.f, 1.f);
    if (_musicId != AudioEngine::INVALID_AUDIO_ID) AudioEngine::setVolume(_musicId, _musicVolume);
}

void SimpleAudioEngine::setEffectsVolume(float volume)
{
    _effectsVolume = std::clamp(volume, 0.f, 1.f);
    pruneEffects();
    for (auto& [id, gain] : _effectGains)
        AudioEngine::setVolume(id, gain * _effectsVolume);
}

int SimpleAudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain)
{
    (void)pitch;
    (void)pan;
    pruneEffects();
    float g = std::clamp(gain, 0.f, 1.f);
    int id = AudioEngine::play2d(file, loop, g * _effectsVolume);
    // Stores the gain without the effects volume: gain 0.5 at volume 0.4 plays at 0.2, and raising
    // the volume to 0.8 later gives 0.4.
    if (id != AudioEngine::INVALID_AUDIO_ID) _effectGains[id] = g;
    return id;
}

void SimpleAudioEngine::pauseEffect(int soundId)
{
    if (_effectGains.count(soundId)) AudioEngine::pause(soundId);
}

void SimpleAudioEngine::resumeEffect(int soundId)
{
    if (_effectGains.count(soundId)) AudioEngine::resume(soundId);
}

void SimpleAudioEngine::stopEffect(int soundId)
{
    // erase() returns 0 for an id that is not a tracked effect, so the music's id cannot be
    // stopped through here.
    if (_effectGains.erase(soundId)) AudioEngine::stop(soundId);
}

void SimpleAudioEngine::pauseAllEffects()
{
    for (auto& kv : _effectGains)
        AudioEngine::pause(kv.first);
}

void SimpleAudioEngine::resumeAllEffects()
{
    for (auto& kv : _effectGains)
        AudioEngine::resume(kv.first);
}

void SimpleAudioEngine::stopAllEffects()
{
    for (auto& kv : _effectGains)
        AudioEngine::stop(kv.first);
    _effectGains.clear();
}

void SimpleAudioEngine::preloadEffect(const std::string& file)
{
    AudioEngine::preload(file);
}

void SimpleAudioEngine::unloadEffect(const std::string& file)
{
    AudioEngine::uncache(file);
    pruneEffects();
}

void SimpleAudioEngine::pruneEffects()
{
    for (auto it = _effectGains.begin(); it != _effectGains.end();) {
        if (AudioEngine::getState(it->first) == AudioEngine::AudioState::ERROR) {
            // erase() invalidates the iterator it is given, so the loop goes on from the one it
            // returns.
            it = _effectGains.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace fenmo2d

#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace fenmo2d {

// Sound playback by instance id, on SDL2_mixer. The device is opened once,
// lazily, on the first play or preload. When it cannot be opened every call
// still works against a silent table of instances (ids, states, volumes,
// timing), so the game carries on without sound.
//
// All functions are for the main thread. Finish callbacks are queued by the
// mixer's thread and delivered on the main thread through the director's
// scheduler, at the start of a frame.
class AudioEngine
{
  public:
    enum class AudioState
    {
        ERROR = -1,
        INITIALIZING,
        PLAYING,
        PAUSED
    };

    static constexpr int INVALID_AUDIO_ID = -1;
    static constexpr float TIME_UNKNOWN = -1.f;
    // Mixer channels: the most instances that play at the same time.
    static constexpr int MAX_CHANNELS = 32;

    using FinishCallback = std::function<void(int audioId, const std::string& file)>;
    // Maps a requested file name before play, preload and uncache.
    using FileNameMapper = std::function<std::string(const std::string& file)>;
    // Whether a resolved file is decoded once and kept in memory (true), or
    // decoded for each play and dropped afterwards (false; preload then
    // reports success without decoding).
    using CachePolicy = std::function<bool(const std::string& fullPath)>;

    // Opens the device if not done yet; false when running silently.
    static bool lazyInit();
    // Stops everything without callbacks, frees decoded sounds and closes the device.
    static void end();

    // Starts a sound; an id >= 0, or INVALID_AUDIO_ID (logged) for a missing
    // or undecodable file or when every channel is busy. volume is 0..1.
    static int play2d(const std::string& file, bool loop = false, float volume = 1.0f);

    static void setLoop(int audioId, bool loop);
    static bool isLoop(int audioId);
    static void setVolume(int audioId, float volume);
    static float getVolume(int audioId);
    static void pause(int audioId);
    static void pauseAll();
    static void resume(int audioId);
    static void resumeAll();
    // Stops an instance; its finish callback is not called.
    static void stop(int audioId);
    static void stopAll();

    // Seconds; TIME_UNKNOWN for an unknown id (or an undecoded length while silent).
    static float getDuration(int audioId);
    static float getCurrentTime(int audioId);
    // ERROR for an id that is unknown, stopped or finished.
    static AudioState getState(int audioId);
    // Called once, on the main thread, when a non-looping instance plays to its end.
    static void setFinishCallback(int audioId, const FinishCallback& callback);

    // Decodes a file into the cache; the callback (if any) gets the result at once.
    static void preload(const std::string& file);
    static void preload(const std::string& file, const std::function<void(bool isSuccess)>& callback);
    // Stops the instances playing the file and frees its decoded sound.
    static void uncache(const std::string& file);
    static void uncacheAll();

    // Hooks; an empty function restores the default (name unchanged; always cache).
    static void setFileNameMapper(FileNameMapper mapper);
    static void setCachePolicy(CachePolicy policy);

    // True when a real device is open (false before lazyInit or while silent).
    static bool isDeviceOpen();
    // Instances that are playing or paused.
    static size_t getInstanceCount();
    // Decoded sounds held in the cache.
    static size_t getCachedFileCount();
};

} // namespace fenmo2d

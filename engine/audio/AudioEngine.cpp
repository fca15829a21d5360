/*
 * Plays sounds through SDL_mixer and, when no audio device opens, keeps the same bookkeeping
 * silently with SDL timers. play2d() creates an Instance under a new id; the other calls find it
 * by that id and do nothing or return a default when it is gone. The end of a sound is noticed on
 * the mixer or timer thread, which only queues an event; drainFinished() later handles it on the
 * main thread and runs the finish callback. Instances and cache are used without a lock and belong
 * to the main thread.
 */
#include "audio/AudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "base/Director.h"
#include "base/Log.h"
#include "base/Scheduler.h"
#include "platform/FileUtils.h"

namespace fenmo2d {

namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
// Sample frames per mixer buffer: 1024 / 44100 is about 23 ms of sound.
constexpr int kChunkSize = 1024;
// Negative because 0 is a valid instance id.
constexpr int kNoOwner = -1;

using State = AudioEngine::AudioState;

double nowSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Sound
{
    Mix_Chunk* chunk = nullptr; // null while silent
    float duration = AudioEngine::TIME_UNKNOWN;
};

// Has no destructor that frees anything: releaseInstance() must run before an instance is dropped,
// or its channel, timer and own chunk stay behind.
struct Instance
{
    std::string file;              // the mapped name, as handed to the finish callback
    std::string fullPath;          // the cache key
    Mix_Chunk* ownChunk = nullptr; // decoded for this play only (cache policy off)
    int channel = -1;              // -1 while silent
    bool playingLooped = false;    // the channel was started with endless loops
    SDL_TimerID timer = 0;         // silent end-of-sound timer
    // Identifies the timer now armed. An event carrying another serial comes from an older timer
    // and is ignored; 0 means none is armed.
    uint32_t timerSerial = 0;
    bool loop = false;
    float volume = 1.f;
    float duration = AudioEngine::TIME_UNKNOWN;
    State state = State::PLAYING;
    // Wall-clock seconds; elapsed = (paused ? pausedAt : now) - startTime.
    double startTime = 0.0;
    double pausedAt = 0.0;
    AudioEngine::FinishCallback onFinish;
};

// A finished instance reported by the mixer thread (serial 0) or a silent timer.
struct FinishEvent
{
    int id;
    uint32_t serial;
};

struct Engine
{
    bool initTried = false;
    bool deviceOpen = false;
    bool timerInit = false;
    int nextId = 0;
    uint32_t nextSerial = 1;
    std::map<int, Instance> instances;
    std::unordered_map<std::string, Sound> cache;
    AudioEngine::FileNameMapper mapper;
    AudioEngine::CachePolicy policy;

    // Which instance owns each channel; read by the mixer thread.
    std::array<std::atomic<int>, AudioEngine::MAX_CHANNELS> owner;

    // Shared with the mixer and timer threads.
    std::mutex queueMutex;
    std::vector<FinishEvent> finished;
    // True while a drainFinished() call is on its way, so that many events share one post.
    bool drainPosted = false;
    Scheduler* scheduler = nullptr; // retained
    // Number of threads now inside queueFinished(); end() waits for it to reach 0 before it
    // releases the scheduler.
    std::atomic<int> posting{0};

    // Schedulers of earlier directors, kept alive until end() because a
    // thread may still be posting to them.
    std::vector<Scheduler*> retired;

    Engine()
    {
        for (auto& o : owner)
            o.store(kNoOwner);
    }
};

// Never destroyed: the mixer thread may outlive static destruction.
Engine& engine()
{
    static Engine* e = new Engine();
    return *e;
}

void drainFinished();

// The counter goes up before the scheduler is read and down only after the post, so end() cannot
// release the scheduler in between. The post is made outside the lock, so queueMutex is not held
// while scheduler code runs. Without a scheduler the event simply stays queued until
// attachScheduler() finds it.
void queueFinished(FinishEvent ev)
{
    Engine& e = engine();
    e.posting.fetch_add(1);
    Scheduler* target = nullptr;
    {
        std::lock_guard<std::mutex> lock(e.queueMutex);
        e.finished.push_back(ev);
        if (!e.drainPosted && e.scheduler) {
            e.drainPosted = true;
            target = e.scheduler;
        }
    }
    if (target) target->performFunctionInMainThread(&drainFinished);
    e.posting.fetch_sub(1);
}

// Mixer thread (or inside Mix_HaltChannel on the caller's thread).
void onChannelFinished(int channel)
{
    if (channel < 0 || channel >= AudioEngine::MAX_CHANNELS) return;
    int id = engine().owner[static_cast<size_t>(channel)].load();
    if (id != kNoOwner) queueFinished({id, 0});
}

// Timer thread. The parameter packs the serial (high half) and the id.
Uint32 onSilentTimer(Uint32, void* param)
{
    auto packed = reinterpret_cast<uintptr_t>(param);
    queueFinished({static_cast<int>(packed & 0x7fffffffu), static_cast<uint32_t>(packed >> 32)});
    // Returning 0 tells SDL not to repeat the timer.
    return 0;
}

double elapsedOf(const Instance& in)
{
    double ref = in.state == State::PAUSED ? in.pausedAt : nowSeconds();
    return std::max(0.0, ref - in.startTime);
}

// Moves the start time so that elapsedOf() gives `elapsed` from here on, in the paused state as
// well.
void rebase(Instance& in, double elapsed)
{
    double ref = in.state == State::PAUSED ? in.pausedAt : nowSeconds();
    in.startTime = ref - elapsed;
}

// The callback may already have queued its event when the timer is removed; clearing the serial
// makes finishInstance() drop that event.
void disarmTimer(Instance& in)
{
    if (in.timer) SDL_RemoveTimer(in.timer);
    in.timer = 0;
    in.timerSerial = 0;
}

// Silent instances end by a timer at the remaining length (at once when unknown).
void armSilentTimer(int id, Instance& in)
{
    Engine& e = engine();
    disarmTimer(in);
    double remaining = in.duration > 0.f ? in.duration - elapsedOf(in) : 0.0;
    // Rounded up so that the sound does not end early, and at least 1 ms: 0.2504 s left gives 251
    // ms, an unknown length gives 1 ms.
    auto ms = static_cast<Uint32>(std::max(1.0, std::ceil(remaining * 1000.0)));
    uint32_t serial = e.nextSerial++;
    // Skips 0 on wrap-around, since serial 0 marks a report from the mixer thread.
    if (e.nextSerial == 0) e.nextSerial = 1;
    auto packed = (static_cast<uintptr_t>(serial) << 32) | static_cast<uintptr_t>(id);
    in.timerSerial = serial;
    in.timer = e.timerInit ? SDL_AddTimer(ms, &onSilentTimer, reinterpret_cast<void*>(packed)) : 0;
    if (!in.timer) {
        // No timer thread: report the end at the next frame instead.
        queueFinished({id, serial});
    }
}

std::string mapName(const std::string& file)
{
    Engine& e = engine();
    return e.mapper ? e.mapper(file) : file;
}

std::string resolve(const std::string& name)
{
    if (name.empty()) return {};
    return FileUtils::getInstance()->fullPathForFilename(name);
}

// Without a policy every sound is cached. The policy is asked with the full path, not the name
// passed to play2d().
bool keepsInMemory(const std::string& fullPath)
{
    Engine& e = engine();
    return e.policy ? e.policy(fullPath) : true;
}

Mix_Chunk* decode(const std::string& fullPath)
{
    Data data = FileUtils::getInstance()->getDataFromFile(fullPath);
    if (data.isNull()) {
        logWarning("AudioEngine: cannot read '%s'", fullPath.c_str());
        return nullptr;
    }
    // The RWops reads straight from `data`, which must therefore live until the decoding is done.
    // The 1 passed to the loader makes it close the RWops, on failure too.
    SDL_RWops* rw = SDL_RWFromConstMem(data.getBytes(), static_cast<int>(data.getSize()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) logWarning("AudioEngine: cannot decode '%s': %s", fullPath.c_str(), Mix_GetError());
    return chunk;
}

// SDL_mixer converts chunks to the device's format when loading, so the length follows from the
// output spec and not from the file's. At 16 bits, stereo and 44100 Hz a frame has 4 bytes, and
// 352800 bytes last 352800 / 4 / 44100 = 2 seconds.
float chunkDuration(const Mix_Chunk* chunk)
{
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (!chunk || !Mix_QuerySpec(&freq, &format, &channels) || freq <= 0 || channels <= 0) {
        return AudioEngine::TIME_UNKNOWN;
    }
    double frameBytes = static_cast<double>(SDL_AUDIO_BITSIZE(format) / 8 * channels);
    if (frameBytes <= 0) return AudioEngine::TIME_UNKNOWN;
    return static_cast<float>(chunk->alen / frameBytes / freq);
}

// Length of a WAV file without a device; TIME_UNKNOWN for other formats.
float silentDuration(const std::string& fullPath)
{
    Data data = FileUtils::getInstance()->getDataFromFile(fullPath);
    if (data.isNull()) return AudioEngine::TIME_UNKNOWN;
    SDL_RWops* rw = SDL_RWFromConstMem(data.getBytes(), static_cast<int>(data.getSize()));
    if (!rw) return AudioEngine::TIME_UNKNOWN;
    SDL_AudioSpec spec{};
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV_RW(rw, 1, &spec, &buf, &len)) return AudioEngine::TIME_UNKNOWN;
    SDL_FreeWAV(buf);
    // Here the file's own format counts: 44100 bytes of 8-bit mono at 22050 Hz last 2 seconds.
    double frameBytes = static_cast<double>(SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels);
    if (frameBytes <= 0 || spec.freq <= 0) return AudioEngine::TIME_UNKNOWN;
    return static_cast<float>(len / frameBytes / spec.freq);
}

// A file that fails to decode is not cached, so the next call tries again. Without a device the
// entry has a null chunk and perhaps an unknown length. The returned pointer stays valid until the
// entry is erased; later insertions do not move it.
Sound* loadCached(const std::string& fullPath)
{
    Engine& e = engine();
    auto it = e.cache.find(fullPath);
    if (it != e.cache.end()) return &it->second;
    Sound sound;
    if (e.deviceOpen) {
        sound.chunk = decode(fullPath);
        if (!sound.chunk) return nullptr;
        sound.duration = chunkDuration(sound.chunk);
    } else {
        sound.duration = silentDuration(fullPath);
    }
    return &e.cache.emplace(fullPath, sound).first->second;
}

int freeChannel()
{
    Engine& e = engine();
    for (int ch = 0; ch < AudioEngine::MAX_CHANNELS; ++ch) {
        // Both tests are needed. A channel whose sound has ended keeps its owner until the event
        // is handled, and finishInstance() may restart a loop on it.
        if (e.owner[static_cast<size_t>(ch)].load() == kNoOwner && !Mix_Playing(ch)) return ch;
    }
    return -1;
}

// Silences an instance and frees what it owns; no callback. The owner is
// cleared before the halt so that the mixer's report is ignored.
void releaseInstance(Instance& in)
{
    Engine& e = engine();
    disarmTimer(in);
    if (in.channel >= 0) {
        e.owner[static_cast<size_t>(in.channel)].store(kNoOwner);
        Mix_HaltChannel(in.channel);
        in.channel = -1;
    }
    if (in.ownChunk) {
        Mix_FreeChunk(in.ownChunk);
        in.ownChunk = nullptr;
    }
}

Instance* findInstance(int id)
{
    Engine& e = engine();
    auto it = e.instances.find(id);
    return it == e.instances.end() ? nullptr : &it->second;
}

// Main thread: an instance reached its end.
void finishInstance(const FinishEvent& ev)
{
    Engine& e = engine();
    auto it = e.instances.find(ev.id);
    if (it == e.instances.end()) return;
    Instance& in = it->second;
    if (in.channel >= 0) {
        if (ev.serial != 0 || e.owner[static_cast<size_t>(in.channel)].load() != ev.id) return;
        if (Mix_Playing(in.channel)) return; // reported for an earlier play on this channel
        if (in.loop) {
            // Looping was turned on after the start: play again, endlessly.
            Mix_Chunk* chunk = in.ownChunk;
            if (!chunk) {
                auto c = e.cache.find(in.fullPath);
                chunk = c == e.cache.end() ? nullptr : c->second.chunk;
            }
            if (chunk && Mix_PlayChannel(in.channel, chunk, -1) >= 0) {
                in.playingLooped = true;
                rebase(in, 0.0);
                return;
            }
        }
    } else {
        // A silent instance ends only by its current timer, and only while it is playing and not
        // looping.
        if (ev.serial == 0 || ev.serial != in.timerSerial || in.state != State::PLAYING || in.loop) return;
        in.timer = 0;
    }
    // The callback and the name are taken out first and the callback runs last, after the instance
    // is gone. It may therefore start or stop sounds, which changes the map that `in` and `it`
    // point into.
    AudioEngine::FinishCallback callback = std::move(in.onFinish);
    std::string file = in.file;
    releaseInstance(in);
    e.instances.erase(it);
    if (callback) callback(ev.id, file);
}

void drainFinished()
{
    Engine& e = engine();
    std::vector<FinishEvent> events;
    {
        std::lock_guard<std::mutex> lock(e.queueMutex);
        // The events are moved out so that callbacks run without the lock; one that leads to
        // queueFinished() would otherwise lock the same mutex twice. With the flag cleared under
        // the same lock, any later event posts a new drain.
        events.swap(e.finished);
        e.drainPosted = false;
    }
    for (const FinishEvent& ev : events)
        finishInstance(ev);
}

// Main thread: finish events go to the current director's scheduler.
void attachScheduler()
{
    Engine& e = engine();
    Scheduler* s = Director::getInstance()->getScheduler();
    if (s == e.scheduler) return;
    FENMO_SAFE_RETAIN(s);
    Scheduler* old = nullptr;
    bool repost = false;
    {
        std::lock_guard<std::mutex> lock(e.queueMutex);
        old = e.scheduler;
        e.scheduler = s;
        // A drain posted to the old scheduler may never run, so the flag is reset and waiting
        // events are posted again to the new one.
        e.drainPosted = false;
        if (s && !e.finished.empty()) e.drainPosted = repost = true;
    }
    if (old) e.retired.push_back(old);
    if (repost) s->performFunctionInMainThread(&drainFinished);
}

int takeId()
{
    Engine& e = engine();
    // Ids run up to INT_MAX and then start again at 0, passing over those still in use. They are
    // never negative, as the 31-bit mask in onSilentTimer() requires.
    while (e.instances.count(e.nextId))
        e.nextId = e.nextId == INT_MAX ? 0 : e.nextId + 1;
    int id = e.nextId;
    e.nextId = e.nextId == INT_MAX ? 0 : e.nextId + 1;
    return id;
}

// Expects 0 to 1, which the callers ensure by clamping: Mix_Volume() takes a negative value as a
// query and sets nothing. Since the maximum is 128, 0.5 becomes 64.
int toMixVolume(float volume)
{
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

} // namespace

bool AudioEngine::lazyInit()
{
    Engine& e = engine();
    // The outcome of the first attempt stands until end(), so a missing device is not looked for
    // again at each play.
    if (e.initTried) return e.deviceOpen;
    e.initTried = true;
    // Timers are started separately from audio because the silent mode relies on them.
    e.timerInit = SDL_InitSubSystem(SDL_INIT_TIMER) == 0;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logWarning("AudioEngine: no audio driver (%s); running silently", SDL_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kChunkSize) != 0) {
        logWarning("AudioEngine: cannot open the audio device (%s); running silently", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(MAX_CHANNELS);
    Mix_ChannelFinished(&onChannelFinished);
    e.deviceOpen = true;
    return true;
}

void AudioEngine::end()
{
    Engine& e = engine();
    // Instances go first, since they may be playing chunks from the cache that is freed below. No
    // finish callback runs.
    for (auto& kv : e.instances)
        releaseInstance(kv.second);
    e.instances.clear();
    if (e.deviceOpen) {
        Mix_ChannelFinished(nullptr);
        Mix_HaltChannel(-1);
        for (auto& kv : e.cache) {
            if (kv.second.chunk) Mix_FreeChunk(kv.second.chunk);
        }
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // Cleared without a device too: entries made silently have no chunk and would be of no use if
    // the next lazyInit() opens one.
    e.cache.clear();
    if (e.timerInit) SDL_QuitSubSystem(SDL_INIT_TIMER);

    Scheduler* current = nullptr;
    {
        std::lock_guard<std::mutex> lock(e.queueMutex);
        current = e.scheduler;
        // Once this is null under the lock, a thread entering queueFinished() finds no scheduler
        // to post to. Only threads that read it earlier are left to wait for.
        e.scheduler = nullptr;
        e.finished.clear();
        e.drainPosted = false;
    }
    // A timer callback may still be inside performFunctionInMainThread.
    while (e.posting.load() != 0)
        std::this_thread::yield();
    FENMO_SAFE_RELEASE(current);
    for (Scheduler* s : e.retired)
        s->release();
    e.retired.clear();
    for (auto& o : e.owner)
        o.store(kNoOwner);
    e.initTried = false;
    e.deviceOpen = false;
    e.timerInit = false;
}

int AudioEngine::play2d(const std::string& file, bool loop, float volume)
{
    Engine& e = engine();
    lazyInit();
    std::string name = mapName(file);
    std::string fullPath = resolve(name);
    if (fullPath.empty()) {
        logWarning("AudioEngine: cannot find '%s'", name.c_str());
        return INVALID_AUDIO_ID;
    }
    if (e.instances.size() >= static_cast<size_t>(MAX_CHANNELS)) {
        logWarning("AudioEngine: all %d channels are busy; '%s' not played", MAX_CHANNELS, name.c_str());
        return INVALID_AUDIO_ID;
    }
    attachScheduler();

    Instance in;
    in.file = name;
    in.fullPath = fullPath;
    in.loop = loop;
    in.volume = std::clamp(volume, 0.f, 1.f);
    in.startTime = nowSeconds();

    Mix_Chunk* chunk = nullptr;
    if (keepsInMemory(fullPath)) {
        Sound* sound = loadCached(fullPath);
        if (!sound) return INVALID_AUDIO_ID;
        chunk = sound->chunk;
        in.duration = sound->duration;
    } else if (e.deviceOpen) {
        // Nothing else refers to this chunk, so each failure below must go through
        // releaseInstance() to free it.
        chunk = in.ownChunk = decode(fullPath);
        if (!chunk) return INVALID_AUDIO_ID;
        in.duration = chunkDuration(chunk);
    } else {
        in.duration = silentDuration(fullPath);
    }

    int id = takeId();
    if (e.deviceOpen) {
        int ch = freeChannel();
        if (ch < 0) {
            logWarning("AudioEngine: no free channel for '%s'", name.c_str());
            releaseInstance(in);
            return INVALID_AUDIO_ID;
        }
        // The owner is set before the start because a very short sound may end at once on the
        // mixer thread. Its event waits for the main thread, by which time the instance is in the
        // map.
        e.owner[static_cast<size_t>(ch)].store(id);
        // A channel keeps the volume of its last sound, so it is set before playing starts.
        Mix_Volume(ch, toMixVolume(in.volume));
        if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
            logWarning("AudioEngine: cannot play '%s': %s", name.c_str(), Mix_GetError());
            e.owner[static_cast<size_t>(ch)].store(kNoOwner);
            releaseInstance(in);
            return INVALID_AUDIO_ID;
        }
        in.channel = ch;
        in.playingLooped = loop;
        e.instances.emplace(id, std::move(in));
    } else {
        Instance& stored = e.instances.emplace(id, std::move(in)).first->second;
        // Armed on the stored instance, so that the timer id and serial end up in the map. A
        // silent loop needs no timer, as it never ends by itself.
        if (!loop) armSilentTimer(id, stored);
    }
    return id;
}

void AudioEngine::setLoop(int audioId, bool loop)
{
    Instance* in = findInstance(audioId);
    if (!in || in->loop == loop) return;
    in->loop = loop;
    // Drops the rounds already played, so the sound ends with the current one. For a 2 s sound 5 s
    // after its start, elapsed becomes 1 s and 1 s remains. This must come before the remaining
    // time is worked out below.
    if (!loop && in->duration > 0.f)
        rebase(*in, std::fmod(elapsedOf(*in), static_cast<double>(in->duration)));
    if (in->channel >= 0) {
        if (!in->playingLooped) return; // a one-shot play turned looping restarts when it ends
        if (loop) {
            // -1 cancels an expiry set when looping was turned off earlier.
            Mix_ExpireChannel(in->channel, -1);
        } else if (in->duration > 0.f) {
            // The channel was started with endless loops, so only an expiry makes it end; the
            // mixer then reports it as finished like any other play.
            double remaining = in->duration - elapsedOf(*in);
            Mix_ExpireChannel(in->channel, static_cast<int>(std::max(1.0, std::ceil(remaining * 1000.0))));
        } else {
            Mix_ExpireChannel(in->channel, 1);
        }
    } else if (loop) {
        disarmTimer(*in);
    } else if (in->state == State::PLAYING) {
        armSilentTimer(audioId, *in);
    }
}

bool AudioEngine::isLoop(int audioId)
{
    Instance* in = findInstance(audioId);
    return in && in->loop;
}

void AudioEngine::setVolume(int audioId, float volume)
{
    Instance* in = findInstance(audioId);
    if (!in) return;
    in->volume = std::clamp(volume, 0.f, 1.f);
    if (in->channel >= 0) Mix_Volume(in->channel, toMixVolume(in->volume));
}

float AudioEngine::getVolume(int audioId)
{
    Instance* in = findInstance(audioId);
    return in ? in->volume : 0.f;
}

void AudioEngine::pause(int audioId)
{
    Instance* in = findInstance(audioId);
    if (!in || in->state != State::PLAYING) return;
    if (in->channel >= 0) {
        Mix_Pause(in->channel);
    } else {
        disarmTimer(*in);
    }
    in->pausedAt = nowSeconds();
    in->state = State::PAUSED;
}

void AudioEngine::pauseAll()
{
    // pause() erases nothing, so the iteration stays valid.
    for (auto& kv : engine().instances)
        pause(kv.first);
}

void AudioEngine::resume(int audioId)
{
    Instance* in = findInstance(audioId);
    if (!in || in->state != State::PAUSED) return;
    // Shifts the start by the length of the pause. Started at 10 s, paused at 13 s and resumed at
    // 20 s, it moves to 17 s and elapsed is still 3 s.
    in->startTime += nowSeconds() - in->pausedAt;
    in->state = State::PLAYING;
    if (in->channel >= 0) {
        Mix_Resume(in->channel);
    } else if (!in->loop) {
        armSilentTimer(audioId, *in);
    }
}

void AudioEngine::resumeAll()
{
    for (auto& kv : engine().instances)
        resume(kv.first);
}

// Ends the sound without running its finish callback.
void AudioEngine::stop(int audioId)
{
    Engine& e = engine();
    auto it = e.instances.find(audioId);
    if (it == e.instances.end()) return;
    releaseInstance(it->second);
    e.instances.erase(it);
}

void AudioEngine::stopAll()
{
    Engine& e = engine();
    for (auto& kv : e.instances)
        releaseInstance(kv.second);
    e.instances.clear();
}

float AudioEngine::getDuration(int audioId)
{
    Instance* in = findInstance(audioId);
    return in ? in->duration : TIME_UNKNOWN;
}

float AudioEngine::getCurrentTime(int audioId)
{
    Instance* in = findInstance(audioId);
    if (!in) return TIME_UNKNOWN;
    double t = elapsedOf(*in);
    if (in->duration > 0.f) {
        // For a 2 s sound 5 s after its start this gives 1 s when looping, else 2 s. The cap
        // matters because an ended instance lives on until its event is handled.
        t = in->loop ? std::fmod(t, static_cast<double>(in->duration))
                     : std::min(t, static_cast<double>(in->duration));
    }
    return static_cast<float>(t);
}

AudioEngine::AudioState AudioEngine::getState(int audioId)
{
    Instance* in = findInstance(audioId);
    return in ? in->state : AudioState::ERROR;
}

void AudioEngine::setFinishCallback(int audioId, const FinishCallback& callback)
{
    Instance* in = findInstance(audioId);
    if (in) in->onFinish = callback;
}

void AudioEngine::preload(const std::string& file)
{
    preload(file, nullptr);
}

void AudioEngine::preload(const std::string& file, const std::function<void(bool isSuccess)>& callback)
{
    lazyInit();
    std::string name = mapName(file);
    std::string fullPath = resolve(name);
    bool ok = false;
    if (fullPath.empty()) {
        logWarning("AudioEngine: cannot find '%s'", name.c_str());
    } else {
        // A file that the policy keeps out of the cache counts as success once it is found;
        // nothing is decoded. The callback runs before preload() returns.
        ok = !keepsInMemory(fullPath) || loadCached(fullPath) != nullptr;
    }
    if (callback) callback(ok);
}

void AudioEngine::uncache(const std::string& file)
{
    Engine& e = engine();
    std::string fullPath = resolve(mapName(file));
    if (fullPath.empty()) return;
    // Instances playing the file are stopped first, because the chunk they read from is freed
    // below. This also stops plays with a chunk of their own, even when nothing is cached.
    for (auto it = e.instances.begin(); it != e.instances.end();) {
        if (it->second.fullPath == fullPath) {
            releaseInstance(it->second);
            it = e.instances.erase(it);
        } else {
            ++it;
        }
    }
    auto c = e.cache.find(fullPath);
    if (c == e.cache.end()) return;
    if (c->second.chunk) Mix_FreeChunk(c->second.chunk);
    e.cache.erase(c);
}

void AudioEngine::uncacheAll()
{
    Engine& e = engine();
    // Stops all sounds before the chunks they play from are freed.
    stopAll();
    for (auto& kv : e.cache) {
        if (kv.second.chunk) Mix_FreeChunk(kv.second.chunk);
    }
    e.cache.clear();
}

void AudioEngine::setFileNameMapper(FileNameMapper mapper)
{
    engine().mapper = std::move(mapper);
}

void AudioEngine::setCachePolicy(CachePolicy policy)
{
    engine().policy = std::move(policy);
}

bool AudioEngine::isDeviceOpen()
{
    return engine().deviceOpen;
}

size_t AudioEngine::getInstanceCount()
{
    return engine().instances.size();
}

size_t AudioEngine::getCachedFileCount()
{
    return engine().cache.size();
}

} // namespace fenmo2d

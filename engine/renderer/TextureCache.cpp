/*
 * Loads pictures into textures and keeps them in one map by full path or caller's key. Files are
 * decoded in three ways: on the spot, by a batch of short-lived threads, or by one long-lived
 * worker fed from a queue. All three end in addImage(image, key), which uploads and inserts, so
 * decoding threads hand over Image objects and never touch the map. Batch jobs are handed over
 * under the batch's mutex or by joining the threads, worker results under _mutex plus a function
 * queued in the scheduler. Shutdown has to end the threads before it frees what they write to.
 */
#include "renderer/TextureCache.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <new>
#include <set>

#include "base/Director.h"
#include "base/FenmoConfig.h"
#include "base/FenmoConfigRules.h"
#include "base/Log.h"
#include "base/Scheduler.h"
#include "platform/FileUtils.h"
#include "platform/Image.h"
#include "renderer/Texture2D.h"

namespace fenmo2d {

TextureCache::TextureCache() : _alive(std::make_shared<TextureCache*>(this)) {}

TextureCache::~TextureCache()
{
    // The worker uses this object's members, so it has to end before any of them goes. Resetting
    // _alive then turns completions still queued in the scheduler into no-ops.
    waitForQuit();
    _alive.reset();
    _textures.clear();
}

namespace {
// A request that never falls back to the default empty picture.
constexpr const char* kNoFallbackPath = "(null).tiff";
} // namespace

std::string TextureCache::resolveWithRetry(const std::string& path)
{
    auto* files = FileUtils::getInstance();
    std::string full = path.empty() ? std::string() : files->fullPathForFilename(path);
    if (full.empty() && !path.empty() && FenmoConfig::isPictureReplaceWebp())
        full = files->fullPathForFilename(FenmoConfigRules::replaceExtension(path, ".webp"));
    return full;
}

std::string TextureCache::resolveForLoad(const std::string& path) const
{
    std::string full = resolveWithRetry(path);
    if (!full.empty() || path == kNoFallbackPath) return full;
    // The cache's own default wins over the configured one. The result is the fallback's full
    // path, so it also becomes the cache key, and a missing picture leaves no entry under its own
    // name. An empty path takes this route too.
    const std::string fallback =
        _defaultEmptyPicture.empty() ? FenmoConfig::getDefaultEmptyPic() : _defaultEmptyPicture;
    if (fallback.empty()) return full;
    full = resolveWithRetry(fallback);
    if (!full.empty())
        logWarning("TextureCache: picture \"%s\" not found, showing \"%s\"", path.c_str(), fallback.c_str());
    return full;
}

Texture2D* TextureCache::addImage(const std::string& path)
{
    std::string fullPath = resolveForLoad(path);
    if (fullPath.empty()) {
        logWarning("TextureCache: picture \"%s\" not found", path.c_str());
        return nullptr;
    }
    if (Texture2D* cached = _textures.at(fullPath)) return cached;
    // Waits if the prefetch is still decoding. A failed prefetch gives null here and is not
    // decoded a second time in this call.
    if (auto job = takePrefetched(fullPath)) {
        Texture2D* texture = finishJob(*job);
        if (!texture) logWarning("TextureCache: picture \"%s\" cannot be loaded", path.c_str());
        return texture;
    }

    auto* image = new (std::nothrow) Image();
    if (!image) return nullptr;
    Texture2D* texture = nullptr;
    if (image->initWithImageFile(fullPath)) {
        texture = addImage(image, fullPath);
    } else {
        logWarning("TextureCache: picture \"%s\" cannot be loaded", path.c_str());
    }
    // Drops this function's own reference; the texture does not depend on the Image after the
    // upload.
    image->release();
    return texture;
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key)
{
    if (!image) {
        logWarning("TextureCache: no image for key \"%s\"", key.c_str());
        return nullptr;
    }
    if (Texture2D* cached = _textures.at(key)) return cached;
    auto* texture = new (std::nothrow) Texture2D();
    if (!texture) return nullptr;
    if (!texture->initWithImage(image)) {
        logWarning("TextureCache: image for key \"%s\" cannot be uploaded", key.c_str());
        texture->release();
        return nullptr;
    }
    // The map takes its own reference, so releasing the one from new leaves the cache as sole
    // owner. The returned pointer is borrowed: a caller that keeps it must retain it, or
    // removeUnusedTextures() may drop the texture.
    _textures.insert(key, texture);
    texture->release();
    return texture;
}

namespace {
// Every cache's prefetch decoders (main thread only); joined at exit at the latest.
struct PrefetchThreads
{
    std::vector<std::thread> threads;
    // Destroying a std::thread that is still joinable terminates the program, so the threads are
    // joined here.
    ~PrefetchThreads()
    {
        for (auto& thread : threads)
            thread.join();
    }
};

std::vector<std::thread>& prefetchThreads()
{
    static PrefetchThreads all;
    return all.threads;
}
} // namespace

void TextureCache::joinPrefetchDecoders()
{
    for (auto& thread : prefetchThreads())
        thread.join();
    // Joined threads have to leave the list, since joining one again would throw.
    prefetchThreads().clear();
}

void TextureCache::DecodeBatch::work()
{
    // fetch_add gives each index to exactly one thread. With 3 jobs and 2 threads, indices 0 to 2
    // are decoded, and the draws of 3 and 4 end the two loops. The jobs vector must not change
    // once a thread runs, as it is read here without a lock.
    for (size_t j; (j = next.fetch_add(1)) < jobs.size();) {
        DecodeJob& job = *jobs[j];
        auto* image = new (std::nothrow) Image();
        std::string error;
        if (image && !image->initWithImageFile(job.fullPath, &error)) {
            image->release();
            image = nullptr;
        }
        {
            // The result is stored together with done under the mutex, so a waiter in
            // takePrefetched() that sees done also sees the image and error, and cannot miss the
            // wake-up.
            std::lock_guard<std::mutex> lock(mutex);
            job.image = image;
            job.error = std::move(error);
            job.done = true;
        }
        finished.notify_all();
    }
}

void TextureCache::startDecoders(const std::shared_ptr<DecodeBatch>& batch, size_t helpers,
                                 std::vector<std::thread>* threads)
{
    // hardware_concurrency() may return 0 when the count is unknown. Ten pictures on 8 cores get 4
    // threads, on 2 cores 2; a request for 0 helpers starts none.
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    helpers = std::min({helpers, cores, size_t(MAX_DECODE_THREADS)});
    // Each thread holds its own shared_ptr, so the batch outlives the function that created it and
    // the map entries pointing to it.
    for (size_t t = 0; t < helpers; ++t)
        threads->emplace_back([batch] { batch->work(); });
}

std::shared_ptr<TextureCache::DecodeJob> TextureCache::takePrefetched(const std::string& fullPath)
{
    auto it = _prefetched.find(fullPath);
    if (it == _prefetched.end()) return nullptr;
    // Plain copies, not a structured binding: the wait's lambda captures them.
    const auto batch = it->second.first;
    const auto job = it->second.second;
    // The copies above keep batch and job alive past this erase. From here the caller owns the
    // job's image and has to pass the job to finishJob(), as shutdown no longer finds it in
    // _prefetched.
    _prefetched.erase(it);
    std::unique_lock<std::mutex> lock(batch->mutex);
    batch->finished.wait(lock, [&] { return job->done; });
    return job;
}

Texture2D* TextureCache::finishJob(DecodeJob& job)
{
    if (!job.image) {
        if (!job.error.empty()) log("%s", job.error.c_str());
        return nullptr;
    }
    // If the key was filled in the meantime, addImage() returns the cached texture and this decode
    // is simply discarded.
    Texture2D* texture = addImage(job.image, job.fullPath);
    FENMO_SAFE_RELEASE_NULL(job.image);
    return texture;
}

void TextureCache::prefetchImages(const std::vector<std::string>& paths)
{
    auto batch = std::make_shared<DecodeBatch>();
    for (const std::string& path : paths) {
        const std::string full = resolveForLoad(path);
        // The _prefetched test also catches a path repeated in this list, because its first
        // occurrence was entered below.
        if (full.empty() || _textures.contains(full) || _prefetched.count(full)) continue;
        auto job = std::make_shared<DecodeJob>();
        job->fullPath = full;
        batch->jobs.push_back(job);
        _prefetched[full] = {batch, job};
    }
    // Started only after the loop, when the job list is complete. One helper per job is asked for
    // because this thread does not decode here, unlike in addImages().
    if (!batch->jobs.empty()) startDecoders(batch, batch->jobs.size(), &prefetchThreads());
}

std::vector<Texture2D*> TextureCache::addImages(const std::vector<std::string>& paths)
{
    // Resolved here (FileUtils' search paths belong to this thread); one job
    // per picture neither cached nor prefetched.
    std::vector<std::string> fullPaths(paths.size());
    std::vector<std::string> prefetched; // in flight already, in order
    auto batch = std::make_shared<DecodeBatch>();
    std::set<std::string> seen;
    for (size_t i = 0; i < paths.size(); ++i) {
        fullPaths[i] = resolveForLoad(paths[i]);
        const std::string& full = fullPaths[i];
        // Only the first occurrence of a full path goes on, so for a, b, a with nothing cached
        // there are two jobs. Skipped entries get their texture from the lookup at the end.
        if (full.empty() || _textures.contains(full) || !seen.insert(full).second) continue;
        if (_prefetched.count(full)) {
            prefetched.push_back(full);
            continue;
        }
        auto job = std::make_shared<DecodeJob>();
        job->fullPath = full;
        batch->jobs.push_back(job);
    }
    std::vector<std::thread> helpers;
    if (!batch->jobs.empty()) {
        // One helper fewer, as this thread takes a share; a single picture starts no thread at
        // all. The check for an empty list keeps the unsigned subtraction from wrapping.
        startDecoders(batch, batch->jobs.size() - 1, &helpers);
        batch->work(); // this thread decodes too
    }
    for (const std::string& full : prefetched)
        if (auto job = takePrefetched(full)) finishJob(*job);
    for (auto& helper : helpers)
        helper.join(); // every job is done once they end
    // Uploads in order; a failure is reported as addImage() reports it.
    for (auto& job : batch->jobs)
        finishJob(*job);
    std::vector<Texture2D*> textures(paths.size(), nullptr);
    for (size_t i = 0; i < paths.size(); ++i) {
        if (fullPaths[i].empty()) {
            logWarning("TextureCache: picture \"%s\" not found", paths[i].c_str());
            continue;
        }
        // Read from the map rather than from the jobs, so cached, prefetched, repeated and freshly
        // decoded paths are all answered the same way.
        textures[i] = _textures.at(fullPaths[i]);
        if (!textures[i]) logWarning("TextureCache: picture \"%s\" cannot be loaded", paths[i].c_str());
    }
    return textures;
}

void TextureCache::addImageAsync(const std::string& path, const AsyncCallback& callback)
{
    std::string fullPath = resolveWithRetry(path);
    if (fullPath.empty()) {
        logWarning("TextureCache: picture \"%s\" not found", path.c_str());
        if (callback) callback(nullptr);
        return;
    }
    if (Texture2D* cached = _textures.at(fullPath)) {
        if (callback) callback(cached);
        return;
    }
    auto pending = _pendingCallbacks.find(fullPath);
    // The picture is already queued or being decoded, so the callback joins that load and no
    // second request is made.
    if (pending != _pendingCallbacks.end()) {
        pending->second.push_back(callback);
        return;
    }

    AsyncRequest request;
    request.fullPath = fullPath;
    _pendingCallbacks[fullPath].push_back(callback);
    startWorker();
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _requests.push_back(std::move(request));
    }
    _wake.notify_one();
}

void TextureCache::unbindImageAsync(const std::string& path)
{
    std::string fullPath = resolveWithRetry(path);
    auto it = _pendingCallbacks.find(fullPath);
    // The entry stays with an empty list. A later addImageAsync() for this path then still joins
    // the running load instead of queuing another.
    if (it != _pendingCallbacks.end()) it->second.clear();
}

void TextureCache::startWorker()
{
    // One worker serves all requests until waitForQuit(), after which the next request may start a
    // new one; that is why _quit is reset below. _scheduler is set before the thread starts, so
    // the worker can read it without the lock.
    if (_worker.joinable()) return;
    _scheduler = Director::getInstance()->getScheduler();
    FENMO_SAFE_RETAIN(_scheduler);
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _quit = false;
    }
    _worker = std::thread([this] { workerLoop(); });
}

void TextureCache::workerLoop()
{
    for (;;) {
        AsyncRequest request;
        {
            std::unique_lock<std::mutex> lock(_mutex);
            _wake.wait(lock, [this] { return _quit || !_requests.empty(); });
            // Quit is tested before the queue, so requests still waiting are dropped rather than
            // decoded.
            if (_quit) return;
            request = std::move(_requests.front());
            _requests.pop_front();
        }
        // Decoding runs without the lock, so the main thread can go on queuing requests meanwhile.
        AsyncResult result;
        result.fullPath = request.fullPath;
        auto* image = new (std::nothrow) Image();
        if (image && image->initWithImageFile(request.fullPath, &result.error)) {
            result.image = image;
        } else if (image) {
            image->release();
        }
        {
            std::lock_guard<std::mutex> lock(_mutex);
            // Shutdown may have begun during the decode. The image has not been handed over yet,
            // so it is released here.
            if (_quit) {
                FENMO_SAFE_RELEASE(result.image);
                return;
            }
            _results.push_back(std::move(result));
        }
        // The queued function may run after the cache is destroyed, so it captures a weak pointer
        // instead of this. Reading _alive needs no lock because the destructor joins this thread
        // before resetting it.
        std::weak_ptr<TextureCache*> alive = _alive;
        if (_scheduler)
            _scheduler->performFunctionInMainThread([alive] {
                if (auto cache = alive.lock()) (*cache)->drainAsyncResults();
            });
    }
}

void TextureCache::drainAsyncResults()
{
    std::vector<AsyncResult> results;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Takes everything finished so far and lets uploads and callbacks run unlocked. If two
        // decodes end before the first drain, that drain handles both and the second finds
        // nothing.
        results.swap(_results);
    }
    for (auto& result : results) {
        Texture2D* texture = nullptr;
        if (result.image) {
            texture = addImage(result.image, result.fullPath);
            result.image->release();
        } else {
            if (!result.error.empty()) log("%s", result.error.c_str());
            logWarning("TextureCache: picture \"%s\" cannot be loaded", result.fullPath.c_str());
        }
        std::vector<AsyncCallback> callbacks;
        auto it = _pendingCallbacks.find(result.fullPath);
        if (it != _pendingCallbacks.end()) {
            // The list is taken out and its entry erased before any callback runs, so a callback
            // may request the same path again without changing the list being walked.
            callbacks.swap(it->second);
            _pendingCallbacks.erase(it);
        }
        if (texture) texture->retain(); // a callback may remove it from the cache
        for (auto& callback : callbacks)
            if (callback) callback(texture);
        FENMO_SAFE_RELEASE(texture);
    }
}

void TextureCache::waitForQuit()
{
    {
        // Setting the flag under the lock keeps the worker from missing the wake-up between
        // testing its condition and going to sleep. The lock must be gone before the join, because
        // the worker needs it to finish.
        std::lock_guard<std::mutex> lock(_mutex);
        _quit = true;
    }
    _wake.notify_all();
    if (_worker.joinable()) _worker.join();
    // Joins the decoders of every cache, not just this one's. Only then can the images of
    // unclaimed prefetches be released, as a running decoder would still write to its job.
    joinPrefetchDecoders();
    for (auto& entry : _prefetched)
        FENMO_SAFE_RELEASE_NULL(entry.second.second->image);
    _prefetched.clear();
    std::lock_guard<std::mutex> lock(_mutex);
    _requests.clear();
    for (auto& result : _results)
        FENMO_SAFE_RELEASE(result.image);
    _results.clear();
    _pendingCallbacks.clear();
    FENMO_SAFE_RELEASE_NULL(_scheduler);
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const
{
    // The literal key is tried first, which finds images added under a caller's own key; otherwise
    // the key is resolved as a file name.
    if (Texture2D* t = _textures.at(key)) return t;
    if (key.empty()) return nullptr;
    return _textures.at(FileUtils::getInstance()->fullPathForFilename(key));
}

std::string TextureCache::getTextureFilePath(Texture2D* texture) const
{
    // Linear search by pointer, so the cost grows with the number of cached textures.
    for (const auto& kv : _textures)
        if (kv.second == texture) return kv.first;
    return {};
}

bool TextureCache::reloadTexture(const std::string& path)
{
    std::string fullPath = path.empty() ? std::string() : FileUtils::getInstance()->fullPathForFilename(path);
    if (fullPath.empty()) {
        logWarning("TextureCache: cannot reload \"%s\": not found", path.c_str());
        return false;
    }
    Texture2D* texture = _textures.at(fullPath);
    if (!texture) return addImage(fullPath) != nullptr;
    auto* image = new (std::nothrow) Image();
    // The same Texture2D object is refilled, so its holders see the new picture without fetching
    // it again. If decoding fails, initWithImage() is not reached and the old pixels stay.
    bool ok = image && image->initWithImageFile(fullPath) && texture->initWithImage(image);
    if (!ok) logWarning("TextureCache: cannot reload \"%s\"", path.c_str());
    FENMO_SAFE_RELEASE(image);
    return ok;
}

void TextureCache::removeTexture(Texture2D* texture)
{
    if (!texture) return;
    // Walks the list from keys() rather than the map itself, because entries are erased on the
    // way.
    for (const auto& key : _textures.keys())
        if (_textures.at(key) == texture) _textures.erase(key);
}

void TextureCache::removeTextureForKey(const std::string& key)
{
    if (_textures.erase(key)) return;
    if (!key.empty()) _textures.erase(FileUtils::getInstance()->fullPathForFilename(key));
}

void TextureCache::removeAllTextures()
{
    _textures.clear();
}

void TextureCache::removeUnusedTextures()
{
    for (const auto& key : _textures.keys()) {
        Texture2D* t = _textures.at(key);
        // A count of 1 is the map's own reference, so nobody else has retained the texture.
        if (t && t->getReferenceCount() == 1) _textures.erase(key);
    }
}

Texture2D* TextureCache::getWhiteTexture()
{
    // No file resolves to this key (full paths start with '/' and name a file).
    static const char* const key = "/fenmo2d/white-2x2";
    // Found here after the first call; if it was removed from the cache, the next call builds it
    // again.
    if (Texture2D* t = _textures.at(key)) return t;
    // 2 x 2 pixels of 4 bytes make 16. With alpha at 255, premultiplied and plain colour values
    // are the same.
    static const unsigned char white[16] = {255, 255, 255, 255, 255, 255, 255, 255,
                                            255, 255, 255, 255, 255, 255, 255, 255};
    auto* image = new (std::nothrow) Image();
    Texture2D* texture = nullptr;
    if (image && image->initWithRawData(white, sizeof(white), 2, 2, true)) texture = addImage(image, key);
    FENMO_SAFE_RELEASE(image);
    return texture;
}

std::string TextureCache::getDescription() const
{
    // Even a 20-digit count gives only 58 characters, so the text fits.
    char buf[64];
    std::snprintf(buf, sizeof(buf), "<TextureCache | Number of textures = %zu>", _textures.size());
    return buf;
}

} // namespace fenmo2d

#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/Ref.h"
#include "base/RefMap.h"

namespace fenmo2d {

class Image;
class Scheduler;
class Texture2D;

// Textures by key: the normalised full path a picture resolved to, or the caller's key
// for images added directly. The cache retains its textures; the director owns
// the cache (Director::getTextureCache()). All calls are on
// the main thread; asynchronous loads decode on one worker thread and finish
// on the main thread through the scheduler.
class TextureCache : public Ref
{
  public:
    using AsyncCallback = std::function<void(Texture2D* texture)>;

    TextureCache();
    ~TextureCache() override;

    // Loads (or returns the cached) texture of a picture; the path is resolved
    // through FileUtils. A path that does not resolve is tried as ".webp" while
    // FenmoConfig's PictureReplaceWebp is on, then replaced by the default
    // empty picture (except the request "(null).tiff"), so every missing
    // picture shares that one texture. Otherwise, and for an undecodable
    // picture, it is logged and gives null.
    Texture2D* addImage(const std::string& path);
    // Makes a texture of the image under `key` (the cached one when the key is taken).
    Texture2D* addImage(Image* image, const std::string& key);
    // addImage() for several pictures at once: those not cached yet are read
    // and decoded on worker threads together, then uploaded here in the given
    // order. Returns when all are in; one texture (or null) per path.
    std::vector<Texture2D*> addImages(const std::vector<std::string>& paths);
    // Starts reading and decoding these pictures on worker threads and
    // returns at once; a later addImage() or addImages() of one of them (at
    // the same full path) waits for that decode instead of decoding again.
    // Pictures never asked for are dropped with the cache.
    void prefetchImages(const std::vector<std::string>& paths);
    // Waits until every cache's prefetch decoders have ended. Call it before
    // anything that may fork without exec'ing at once (SDL's video start may
    // spawn a D-Bus helper that way): a thread holding the allocator's lock at
    // the fork would leave the child stuck.
    static void joinPrefetchDecoders();
    // Most worker threads one addImages() or prefetchImages() decodes on.
    static constexpr unsigned int MAX_DECODE_THREADS = 4;
    // Reads and decodes the picture on the worker thread and calls back on the
    // main thread during a later scheduler update, with null on failure. A
    // picture already cached calls back at once. The ".webp" retry applies
    // (on the calling thread); the default empty picture does not.
    void addImageAsync(const std::string& path, const AsyncCallback& callback);
    // Drops the callbacks of a pending asynchronous load (the texture is still cached).
    void unbindImageAsync(const std::string& path);

    Texture2D* getTextureForKey(const std::string& key) const;
    // The key a texture is cached under, or an empty string.
    std::string getTextureFilePath(Texture2D* texture) const;
    // Decodes the picture again into the cached texture (loads it when not cached).
    bool reloadTexture(const std::string& path);

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    void removeAllTextures();
    // Drops every texture that only the cache holds.
    void removeUnusedTextures();
    size_t getTextureCount() const { return _textures.size(); }

    // A 2x2 opaque white texture (premultiplied) for untextured quads:
    // colour layers, draw nodes and sprites without a picture.
    Texture2D* getWhiteTexture();

    // This cache's own default empty picture; while empty, FenmoConfig's is used.
    void setDefaultEmptyPicture(const std::string& path) { _defaultEmptyPicture = path; }
    const std::string& getDefaultEmptyPicture() const { return _defaultEmptyPicture; }

    // Stops the worker thread; pending loads are dropped without callbacks.
    void waitForQuit();

    std::string getDescription() const;

  private:
    struct AsyncRequest
    {
        std::string fullPath;
    };
    struct AsyncResult
    {
        std::string fullPath;
        Image* image = nullptr; // owned; null when decoding failed
        std::string error;      // logged on the main thread
    };

    // The full path of a picture, with the ".webp" retry; empty when missing.
    static std::string resolveWithRetry(const std::string& path);
    // The full path a synchronous load uses, or empty.
    std::string resolveForLoad(const std::string& path) const;
    void startWorker();
    void workerLoop();
    void drainAsyncResults();

    // Pictures decoded together on worker threads (addImages, prefetchImages).
    struct DecodeJob
    {
        std::string fullPath;
        Image* image = nullptr; // owned; null when decoding failed
        std::string error;
        bool done = false; // guarded by the batch's mutex
    };
    struct DecodeBatch
    {
        std::vector<std::shared_ptr<DecodeJob>> jobs;
        std::atomic<size_t> next{0};
        std::mutex mutex;
        std::condition_variable finished;
        // Decodes jobs until none is left; run by each worker and the caller.
        void work();
    };
    // Up to `helpers` threads for a batch's work, added to `threads`.
    static void startDecoders(const std::shared_ptr<DecodeBatch>& batch, size_t helpers,
                              std::vector<std::thread>* threads);
    // The prefetched decode of that full path, waited for and handed over; null when none.
    std::shared_ptr<DecodeJob> takePrefetched(const std::string& fullPath);
    // Uploads a finished job's image under its path (logging a failure); the texture or null.
    Texture2D* finishJob(DecodeJob& job);

    Map<std::string, Texture2D*> _textures;
    std::string _defaultEmptyPicture;

    // Asynchronous loading. Guarded by _mutex: _requests, _results, _quit.
    std::map<std::string, std::vector<AsyncCallback>> _pendingCallbacks; // main thread only
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<AsyncRequest> _requests;
    std::vector<AsyncResult> _results;
    bool _quit = false;
    std::thread _worker;
    Scheduler* _scheduler = nullptr; // retained while the worker runs
    // Prefetched decodes by full path, and their batches (main thread only).
    std::map<std::string, std::pair<std::shared_ptr<DecodeBatch>, std::shared_ptr<DecodeJob>>> _prefetched;
    // Lets completions queued in the scheduler notice that the cache is gone.
    std::shared_ptr<TextureCache*> _alive;
};

} // namespace fenmo2d

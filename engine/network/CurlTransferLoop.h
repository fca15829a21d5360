#pragma once

// The machinery shared by the HTTP client and the downloader: one worker
// thread per owner that runs every transfer of that owner at once on a curl
// multi handle, and a poster that hands results to the main thread through
// the scheduler's main-thread queue.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include <curl/curl.h>

namespace fenmo2d {
class Scheduler;
}

namespace fenmo2d::network {

// One transfer: an easy handle prepared on the main thread, run on the loop's thread.
class CurlTransfer : public std::enable_shared_from_this<CurlTransfer>
{
  public:
    CurlTransfer();
    virtual ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    // False when curl could not make a handle.
    bool valid() const { return _easy != nullptr; }
    CURL* handle() const { return _easy; }
    // Options every transfer shares: http and https only (also on redirects),
    // certificate and host checks, no signals, the error buffer, progress calls.
    void applyCommonOptions(long connectTimeoutMs, const std::string& caFile);

    // Loop thread: curl is done with the transfer (code is CURLE_ABORTED_BY_CALLBACK
    // after a cancel). Not called for transfers still running when the loop stops.
    virtual void onDone(CURLcode code) = 0;
    // Loop thread: bytes received so far and the announced length (-1 when none).
    virtual void onProgress(int64_t received, int64_t expected) { (void)received, (void)expected; }

    void cancel() { _cancelled = true; }
    bool isCancelled() const { return _cancelled; }
    // The text of the last error: curl's buffer, else curl's text for the code.
    std::string errorText(CURLcode code) const;

  private:
    static int progressThunk(void* self, curl_off_t dltotal, curl_off_t dlnow, curl_off_t, curl_off_t);

    CURL* _easy = nullptr;
    std::atomic<bool> _cancelled{false};
    char _errorBuffer[CURL_ERROR_SIZE] = {};
};

// The worker thread and its multi handle. Destruction stops the thread and
// drops the transfers still running without calling them back.
class CurlTransferLoop
{
  public:
    CurlTransferLoop();
    ~CurlTransferLoop();
    CurlTransferLoop(const CurlTransferLoop&) = delete;
    CurlTransferLoop& operator=(const CurlTransferLoop&) = delete;

    // Any thread: starts the transfer.
    void add(std::shared_ptr<CurlTransfer> transfer);
    // Any thread: makes the loop look for cancelled transfers now.
    void wake();

  private:
    void run();

    CURLM* _multi = nullptr;
    std::mutex _mutex;
    std::vector<std::shared_ptr<CurlTransfer>> _inbox;
    bool _quit = false;
    std::unordered_map<CURL*, std::shared_ptr<CurlTransfer>> _running; // loop thread only
    std::thread _thread;
};

// Posts functions from any thread to the main-thread queue of the director's
// scheduler (retained while attached).
class MainThreadPoster
{
  public:
    MainThreadPoster() = default;
    ~MainThreadPoster();
    MainThreadPoster(const MainThreadPoster&) = delete;
    MainThreadPoster& operator=(const MainThreadPoster&) = delete;

    // Main thread: follows the director's current scheduler; true when it changed
    // (functions posted to the old one will not run).
    bool attach();
    // Any thread; dropped while nothing is attached.
    void post(std::function<void()> fn);

  private:
    std::mutex _mutex;
    Scheduler* _scheduler = nullptr;
};

// curl's process-wide set-up, once.
void ensureCurlGlobalInit();

} // namespace fenmo2d::network

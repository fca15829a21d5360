#include "network/CurlTransferLoop.h"

#include <mutex>

#include "base/Director.h"
#include "base/Scheduler.h"

namespace fenmo2d::network {

namespace {
// Longest wait of the loop when nothing happens; a wake-up ends it at once.
constexpr int kPollTimeoutMs = 1000;
} // namespace

void ensureCurlGlobalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// ---- CurlTransfer ---------------------------------------------------------

CurlTransfer::CurlTransfer()
{
    ensureCurlGlobalInit();
    _easy = curl_easy_init();
}

CurlTransfer::~CurlTransfer()
{
    if (_easy) curl_easy_cleanup(_easy);
}

void CurlTransfer::applyCommonOptions(long connectTimeoutMs, const std::string& caFile)
{
    if (!_easy) return;
    curl_easy_setopt(_easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(_easy, CURLOPT_ERRORBUFFER, _errorBuffer);
    curl_easy_setopt(_easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(_easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(_easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(_easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.empty()) curl_easy_setopt(_easy, CURLOPT_CAINFO, caFile.c_str());
    curl_easy_setopt(_easy, CURLOPT_CONNECTTIMEOUT_MS, connectTimeoutMs);
    curl_easy_setopt(_easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(_easy, CURLOPT_XFERINFOFUNCTION, &CurlTransfer::progressThunk);
    curl_easy_setopt(_easy, CURLOPT_XFERINFODATA, this);
}

int CurlTransfer::progressThunk(void* self, curl_off_t, curl_off_t dlnow, curl_off_t, curl_off_t)
{
    auto* t = static_cast<CurlTransfer*>(self);
    if (t->_cancelled) return 1;
    curl_off_t length = -1;
    if (curl_easy_getinfo(t->_easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK) length = -1;
    t->onProgress(static_cast<int64_t>(dlnow), static_cast<int64_t>(length));
    return 0;
}

std::string CurlTransfer::errorText(CURLcode code) const
{
    if (_errorBuffer[0]) return _errorBuffer;
    return curl_easy_strerror(code);
}

// ---- CurlTransferLoop -----------------------------------------------------

CurlTransferLoop::CurlTransferLoop()
{
    ensureCurlGlobalInit();
    _multi = curl_multi_init();
    _thread = std::thread([this] { run(); });
}

CurlTransferLoop::~CurlTransferLoop()
{
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _quit = true;
    }
    wake();
    if (_thread.joinable()) _thread.join();
    for (auto& [easy, transfer] : _running)
        curl_multi_remove_handle(_multi, easy);
    _running.clear();
    _inbox.clear();
    if (_multi) curl_multi_cleanup(_multi);
}

void CurlTransferLoop::add(std::shared_ptr<CurlTransfer> transfer)
{
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _inbox.push_back(std::move(transfer));
    }
    wake();
}

void CurlTransferLoop::wake()
{
    if (_multi) curl_multi_wakeup(_multi);
}

void CurlTransferLoop::run()
{
    if (!_multi) return;
    for (;;) {
        std::vector<std::shared_ptr<CurlTransfer>> incoming;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            if (_quit) return;
            incoming.swap(_inbox);
        }
        for (auto& t : incoming) {
            if (t->isCancelled() || curl_multi_add_handle(_multi, t->handle()) != CURLM_OK) {
                t->onDone(CURLE_ABORTED_BY_CALLBACK);
                continue;
            }
            _running.emplace(t->handle(), t);
        }
        // Cancelled transfers end now rather than at their next progress call.
        for (auto it = _running.begin(); it != _running.end();) {
            if (it->second->isCancelled()) {
                curl_multi_remove_handle(_multi, it->first);
                auto t = std::move(it->second);
                it = _running.erase(it);
                t->onDone(CURLE_ABORTED_BY_CALLBACK);
            } else {
                ++it;
            }
        }

        int active = 0;
        curl_multi_perform(_multi, &active);
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(_multi, &queued)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CURL* easy = msg->easy_handle;
            CURLcode code = msg->data.result;
            curl_multi_remove_handle(_multi, easy);
            auto it = _running.find(easy);
            if (it == _running.end()) continue;
            auto t = std::move(it->second);
            _running.erase(it);
            t->onDone(code);
        }
        curl_multi_poll(_multi, nullptr, 0, kPollTimeoutMs, nullptr);
    }
}

// ---- MainThreadPoster -----------------------------------------------------

MainThreadPoster::~MainThreadPoster()
{
    std::lock_guard<std::mutex> lock(_mutex);
    FENMO_SAFE_RELEASE_NULL(_scheduler);
}

bool MainThreadPoster::attach()
{
    Scheduler* current = Director::getInstance()->getScheduler();
    Scheduler* old = nullptr;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (current == _scheduler) return false;
        old = _scheduler;
        _scheduler = current;
        FENMO_SAFE_RETAIN(_scheduler);
    }
    FENMO_SAFE_RELEASE(old);
    return true;
}

void MainThreadPoster::post(std::function<void()> fn)
{
    std::lock_guard<std::mutex> lock(_mutex);
    if (_scheduler) _scheduler->performFunctionInMainThread(std::move(fn));
}

} // namespace fenmo2d::network

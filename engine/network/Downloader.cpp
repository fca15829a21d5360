#include "network/Downloader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <vector>

#include "network/CurlTransferLoop.h"
#include "platform/FileUtils.h"

namespace fenmo2d::network {

namespace {

class DownloadTransfer : public CurlTransfer
{
  public:
    DownloadTransfer(std::shared_ptr<DownloadTask> t, std::weak_ptr<Downloader::Shared> shared)
        : task(std::move(t)), _shared(std::move(shared))
    {
        temporaryPath = task->storagePath + Downloader::kTemporarySuffix;
    }
    ~DownloadTransfer() override { discardFile(); }

    bool open(std::string& why);
    void configure(long connectTimeoutMs, const std::string& caFile);
    void onDone(CURLcode code) override;
    void onProgress(int64_t received, int64_t expected) override;
    void discardFile();

    static size_t writeThunk(char* data, size_t size, size_t count, void* self);

    std::shared_ptr<DownloadTask> task;
    std::string temporaryPath;
    // Progress, written on the transfer thread and read on the main thread.
    std::atomic<int64_t> received{0};
    std::atomic<int64_t> expected{-1};
    int64_t reported = 0; // main thread
    // The outcome, written by onDone before the transfer is handed over.
    int errorCode = 0;
    int errorCodeInternal = 0;
    std::string error;

  private:
    std::weak_ptr<Downloader::Shared> _shared;
    std::FILE* _file = nullptr;
    int _writeErrno = 0;
    bool _placed = false;
};

} // namespace

struct Downloader::Shared
{
    MainThreadPoster poster;
    std::mutex mutex;
    std::deque<std::shared_ptr<DownloadTransfer>> done;
    std::atomic<bool> deliveryQueued{false};
    Downloader* owner = nullptr;                           // main thread; null once the downloader is gone
    std::vector<std::shared_ptr<DownloadTransfer>> active; // main thread only

    void queueDelivery(const std::shared_ptr<Shared>& self)
    {
        if (deliveryQueued.exchange(true)) return;
        std::weak_ptr<Shared> weak = self;
        poster.post([weak] {
            auto shared = weak.lock();
            if (!shared) return;
            shared->deliveryQueued = false;
            if (shared->owner) shared->owner->deliver();
        });
    }
};

bool DownloadTransfer::open(std::string& why)
{
    std::string dir = task->storagePath.substr(0, task->storagePath.find_last_of('/') + 1);
    if (!dir.empty() && !FileUtils::getInstance()->createDirectory(dir)) {
        why = "cannot create the folder " + dir;
        return false;
    }
    _file = std::fopen(temporaryPath.c_str(), "wb");
    if (!_file) {
        errorCodeInternal = errno;
        why = "cannot open " + temporaryPath + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

void DownloadTransfer::configure(long connectTimeoutMs, const std::string& caFile)
{
    CURL* easy = handle();
    applyCommonOptions(connectTimeoutMs, caFile);
    curl_easy_setopt(easy, CURLOPT_URL, task->requestURL.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    // A transfer that starts on https stays on it: no redirect to plain http.
    if (curl_strnequal(task->requestURL.c_str(), "https://", 8))
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, Downloader::kStallTimeoutSeconds);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &DownloadTransfer::writeThunk);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
}

size_t DownloadTransfer::writeThunk(char* data, size_t size, size_t count, void* self)
{
    auto* t = static_cast<DownloadTransfer*>(self);
    size_t n = size * count;
    if (!t->_file || std::fwrite(data, 1, n, t->_file) != n) {
        t->_writeErrno = errno ? errno : EIO;
        return 0;
    }
    return n;
}

void DownloadTransfer::onProgress(int64_t now, int64_t length)
{
    expected = length;
    if (now == received) return;
    received = now;
    if (auto shared = _shared.lock()) shared->queueDelivery(shared);
}

void DownloadTransfer::onDone(CURLcode code)
{
    long status = 0;
    curl_easy_getinfo(handle(), CURLINFO_RESPONSE_CODE, &status);
    curl_off_t length = -1;
    if (curl_easy_getinfo(handle(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK)
        expected = length;
    curl_off_t size = 0;
    if (curl_easy_getinfo(handle(), CURLINFO_SIZE_DOWNLOAD_T, &size) == CURLE_OK) received = size;

    if (code == CURLE_WRITE_ERROR && _writeErrno) {
        errorCode = Downloader::ERROR_FILE_OP_FAILED;
        errorCodeInternal = _writeErrno;
        error = "cannot write " + temporaryPath + ": " + std::strerror(_writeErrno);
    } else if (code != CURLE_OK) {
        errorCode = Downloader::ERROR_NETWORK;
        errorCodeInternal = code;
        error = errorText(code);
    } else if (status < 200 || status > 299) {
        errorCode = Downloader::ERROR_HTTP_STATUS;
        errorCodeInternal = static_cast<int>(status);
        error = "HTTP status " + std::to_string(status);
    } else {
        bool closed = std::fclose(_file) == 0;
        _file = nullptr;
        if (!closed || std::rename(temporaryPath.c_str(), task->storagePath.c_str()) != 0) {
            errorCode = Downloader::ERROR_FILE_OP_FAILED;
            errorCodeInternal = errno;
            error = "cannot move the download to " + task->storagePath + ": " + std::strerror(errno);
        } else {
            _placed = true;
        }
    }
    if (!_placed) discardFile();

    auto shared = _shared.lock();
    if (!shared) return;
    {
        std::lock_guard<std::mutex> lock(shared->mutex);
        shared->done.push_back(std::static_pointer_cast<DownloadTransfer>(shared_from_this()));
    }
    shared->queueDelivery(shared);
}

void DownloadTransfer::discardFile()
{
    if (_file) std::fclose(_file);
    _file = nullptr;
    if (!_placed && !temporaryPath.empty()) std::remove(temporaryPath.c_str());
    _placed = true; // nothing left to discard
}

// ---- Downloader -----------------------------------------------------------

Downloader::Downloader() : _shared(std::make_shared<Shared>()), _loop(std::make_shared<CurlTransferLoop>())
{
    _shared->owner = this;
}

Downloader::~Downloader()
{
    _shared->owner = nullptr;
    // The thread stops first; the transfers it still ran remove their temporary files.
    _loop.reset();
    std::lock_guard<std::mutex> lock(_shared->mutex);
    _shared->done.clear();
    _shared->active.clear();
}

std::shared_ptr<const DownloadTask> Downloader::createDownloadFileTask(const std::string& url,
                                                                       const std::string& storagePath,
                                                                       const std::string& identifier)
{
    auto task = std::make_shared<DownloadTask>(DownloadTask{identifier, url, storagePath});
    auto transfer = std::make_shared<DownloadTransfer>(task, _shared);
    if (_shared->poster.attach()) {
        // A delivery queued on the scheduler left behind will not run.
        _shared->deliveryQueued = false;
        if (!_shared->active.empty()) _shared->queueDelivery(_shared);
    }
    _shared->active.push_back(transfer);

    std::string why;
    if (url.empty() || storagePath.empty() || storagePath.back() == '/') {
        transfer->errorCode = ERROR_INVALID_PARAMS;
        transfer->error = "a download needs a URL and a file path";
    } else if (!transfer->valid()) {
        transfer->errorCode = ERROR_NETWORK;
        transfer->error = "cannot create a transfer";
    } else if (!transfer->open(why)) {
        transfer->errorCode = ERROR_FILE_OP_FAILED;
        transfer->error = why;
    } else {
        transfer->configure(kConnectTimeoutMs, _caFile);
        _loop->add(transfer);
        return task;
    }
    transfer->discardFile();
    {
        std::lock_guard<std::mutex> lock(_shared->mutex);
        _shared->done.push_back(transfer);
    }
    _shared->queueDelivery(_shared);
    return task;
}

size_t Downloader::getPendingCount() const
{
    return _shared->active.size();
}

void Downloader::deliver()
{
    // Keeps the shared state (and this test of the owner) valid if a callback destroys the downloader.
    std::shared_ptr<Shared> shared = _shared;
    auto gone = [&shared] { return shared->owner == nullptr; };

    std::deque<std::shared_ptr<DownloadTransfer>> done;
    {
        std::lock_guard<std::mutex> lock(shared->mutex);
        done.swap(shared->done);
    }
    auto report = [&](DownloadTransfer& t) {
        int64_t now = t.received;
        if (now <= t.reported) return;
        int64_t delta = now - t.reported;
        t.reported = now;
        if (onTaskProgress) {
            auto callback = onTaskProgress;
            callback(*t.task, delta, now, t.expected);
        }
    };
    // Progress of the running downloads first, then the ends in the order they came.
    std::vector<std::shared_ptr<DownloadTransfer>> running = shared->active;
    for (auto& t : running) {
        bool finished = false;
        for (auto& d : done)
            finished = finished || d == t;
        if (finished) continue;
        report(*t);
        if (gone()) return;
    }
    for (auto& t : done) {
        auto& active = shared->active;
        std::erase(active, t);
        if (t->errorCode == 0) report(*t);
        if (gone()) return;
        if (t->errorCode == 0) {
            if (auto callback = onFileTaskSuccess) callback(*t->task);
        } else if (auto callback = onTaskError) {
            callback(*t->task, t->errorCode, t->errorCodeInternal, t->error);
        }
        if (gone()) return;
    }
}

} // namespace fenmo2d::network

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace fenmo2d::network {

class CurlTransferLoop;

// One download as its callbacks see it.
struct DownloadTask
{
    std::string identifier;
    std::string requestURL;
    std::string storagePath;
};

// Downloads files over http and https, each into a temporary file beside its
// storage path that is renamed into place only when the whole body has
// arrived with a 2xx status; a failed or stopped download leaves nothing at
// the storage path (an older file there is kept). Redirects are followed (at
// most 5); a download that starts on https is never redirected to plain http.
// Transfers run on the
// downloader's own thread; progress, success and error are called on the main
// thread through the scheduler's main-thread queue, never after the downloader
// is destroyed (destruction stops its downloads). Main thread only.
class Downloader
{
  public:
    // Error codes; the internal code is errno, curl's code or the HTTP status.
    static constexpr int ERROR_FILE_OP_FAILED = -1;
    static constexpr int ERROR_NETWORK = -2;
    static constexpr int ERROR_HTTP_STATUS = -3;
    static constexpr int ERROR_INVALID_PARAMS = -4;

    static constexpr long kConnectTimeoutMs = 30 * 1000;
    // A download that receives nothing for this long fails.
    static constexpr long kStallTimeoutSeconds = 60;
    // Suffix of the temporary file beside the storage path.
    static constexpr const char* kTemporarySuffix = ".download";

    Downloader();
    ~Downloader();
    Downloader(const Downloader&) = delete;
    Downloader& operator=(const Downloader&) = delete;

    // Starts a download; the parent folders of the storage path are created.
    // A task that cannot start reports its error on a later frame, like any other.
    std::shared_ptr<const DownloadTask> createDownloadFileTask(const std::string& url,
                                                               const std::string& storagePath,
                                                               const std::string& identifier = "");

    // Bytes since the last report, bytes so far, the announced length or -1 when
    // the server gave none. Reports are merged to at most one per task and frame.
    std::function<void(const DownloadTask& task, int64_t bytesReceived, int64_t totalBytesReceived,
                       int64_t totalBytesExpected)>
        onTaskProgress;
    std::function<void(const DownloadTask& task)> onFileTaskSuccess;
    std::function<void(const DownloadTask& task, int errorCode, int errorCodeInternal,
                       const std::string& errorStr)>
        onTaskError;

    // A file of PEM certificates trusted instead of the system's; empty for the system's.
    void setSSLVerification(const std::string& caFile) { _caFile = caFile; }

    // Tasks started whose success or error has not yet been called.
    size_t getPendingCount() const;

    struct Shared;

  private:
    void deliver();

    std::shared_ptr<Shared> _shared;
    std::shared_ptr<CurlTransferLoop> _loop;
    std::string _caFile;
};

} // namespace fenmo2d::network

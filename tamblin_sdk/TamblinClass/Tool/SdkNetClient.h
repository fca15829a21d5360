#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "NetAct.h"

namespace fenmo2d::network {
class Downloader;
class HttpRequest;
class HttpResponse;
struct DownloadTask;
} // namespace fenmo2d::network

// What the SDK's two HTTP clients (TamblinNet and GameToolNet) share: sending
// one request kind over the engine's HTTP client with resends after a delay,
// the status rule, and file downloads over the engine's downloader. The caller
// hears exactly once per request: the reply, or kNetworkFail after the last
// failed attempt. Replies, resends and download reports arrive on the main
// thread; main thread only.
class SdkNetClient
{
  public:
    // Receives the reply text or kNetworkFail (requests), or the download texts.
    using Callback = std::function<void(const std::string& text)>;

    static constexpr const char* kNetworkFail = "NETWORK_FAIL";
    static constexpr const char* kDownloadSuccess = "DOWNLOAD_SCUESS";
    static constexpr const char* kDownloadFail = "DOWNLOAD_FAIL";
    static constexpr const char* kDownloadProgress = "DOWNLOAD_PROGRESS";
    // Random characters after "<kind>_" in the key of a pending resend.
    static constexpr int kResendKeyLength = 5;
    static constexpr int kDownloadIdLength = 5;

    SdkNetClient(const SdkNetClient&) = delete;
    SdkNetClient& operator=(const SdkNetClient&) = delete;

    // The kind's URL (host setting + path and fixed query); empty for a kind
    // this client does not send or whose gateway host is not set.
    std::string getUrl(int kind) const;

    // True when a reply is acceptable for the kind: the kinds of this client
    // that carry a status (0 to 3 and 23 of TamblinNet, 13 and 18 of
    // GameToolNet) need JSON whose "status" reads as the integer 1 (1.0 and
    // 1.9 do, the text "1" does not); every other kind takes any reply.
    bool checkResponeDataStatus(int kind, const std::string& text) const;

    // Downloads url into storagePath. A second call for a URL still running
    // joins it (both callers hear its end; a different storage path fails at
    // once with kDownloadFail); once it ended, the URL can be downloaded again.
    void downloadFile(const std::string& url, const std::string& storagePath, Callback callback);

    // Requests sent whose reply has not come yet.
    size_t getPendingRequestCount() const { return _inFlight.size(); }

  protected:
    SdkNetClient(NetClient client, bool progressCallbacks);
    virtual ~SdkNetClient();

    // One attempt of a kind: GET of URL + text, or POST of text (up to its
    // first zero byte) to the URL; `left` resends follow failures.
    void send(int kind, const std::string& text, Callback callback, int left, int delaySec, bool post);
    // The same after delaySec seconds on the engine's scheduler, under the key
    // "<kind>_<random>"; keys of pending resends never collide.
    void sendLater(int kind, const std::string& text, Callback callback, int left, int delaySec, bool post);

    // The reply text of a kind from the received bytes.
    virtual std::string replyText(int kind, const std::vector<char>& body);
    // n random characters for resend keys and download ids.
    virtual std::string randomKey(int n) = 0;

  private:
    void onResponse(fenmo2d::network::HttpResponse* response, int kind, const std::string& text,
                    const Callback& callback, int delaySec, bool post);
    // "kind N to HOST": what the logs tell of a request (never its payload).
    std::string describe(int kind) const;
    void onDownloadProgress(const fenmo2d::network::DownloadTask& task, int64_t total, int64_t expected);
    void onDownloadEnd(const fenmo2d::network::DownloadTask& task, const char* text);

    struct Download
    {
        std::string storagePath;
        std::vector<std::string> ids;
    };

    NetClient _client;
    bool _progressCallbacks;
    std::unique_ptr<fenmo2d::network::Downloader> _downloader;
    std::map<std::string, Callback> _downloadCallbacks; // download id -> callback
    std::map<std::string, Download> _downloads;         // URL -> the download running now
    std::set<fenmo2d::network::HttpRequest*> _inFlight;
};

#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "network/HttpRequest.h"
#include "network/HttpResponse.h"

namespace fenmo2d::network {

class CurlTransferLoop;

// The engine's HTTP client. send() returns at once; the transfer runs on the
// client's own thread (all requests at once) and the callback runs later on
// the main thread, from the scheduler's main-thread queue, so it is delivered
// only while the frame loop runs. Only http and https URLs are fetched;
// https verifies the server's certificate and host name. Main thread only.
class HttpClient
{
  public:
    // A body larger than this (or than the request's own limit) ends the
    // transfer with an error.
    static constexpr size_t kMaxResponseBytes = 256u * 1024u * 1024u;
    static constexpr long kDefaultConnectTimeoutMs = 30 * 1000;
    static constexpr long kDefaultReadTimeoutMs = 60 * 1000;

    static HttpClient* getInstance();
    // Stops every transfer; callbacks not yet delivered never run.
    static void destroyInstance();

    // Retains the request until its callback has run or it was cancelled.
    void send(HttpRequest* request);

    // Time to connect, and the whole request's time after which it fails.
    void setTimeoutForConnect(long milliseconds) { _connectTimeoutMs = milliseconds; }
    long getTimeoutForConnect() const { return _connectTimeoutMs; }
    void setTimeoutForRead(long milliseconds) { _readTimeoutMs = milliseconds; }
    long getTimeoutForRead() const { return _readTimeoutMs; }
    // A file of PEM certificates trusted instead of the system's; empty for the system's.
    void setSSLVerification(const std::string& caFile) { _caFile = caFile; }
    const std::string& getSSLVerification() const { return _caFile; }

    // Requests sent whose callback has not yet run or been dropped.
    size_t getPendingCount() const { return _pending; }

    // Internal: the state shared with the transfer thread, and the main-thread
    // queue entry that delivers what the client of the moment has finished.
    struct Shared;
    static void deliverPending();

  private:
    HttpClient();
    ~HttpClient();
    void deliver();

    std::shared_ptr<Shared> _shared;
    std::shared_ptr<CurlTransferLoop> _loop;
    size_t _pending = 0;
    long _connectTimeoutMs = kDefaultConnectTimeoutMs;
    long _readTimeoutMs = kDefaultReadTimeoutMs;
    std::string _caFile;
};

} // namespace fenmo2d::network

#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "base/Ref.h"

namespace fenmo2d::network {

class HttpClient;
class HttpResponse;

using HttpRequestCallback = std::function<void(HttpClient* client, HttpResponse* response)>;

// One HTTP request: method, URL, body, header lines, the completion callback
// and an integer slot for the sender's own use. Main thread only, except that
// a sent request's fields are copied and never read by the transfer thread.
class HttpRequest : public Ref
{
  public:
    enum class Type
    {
        GET,
        POST
    };

    HttpRequest() = default;

    void setRequestType(Type type) { _type = type; }
    Type getRequestType() const { return _type; }
    void setUrl(const std::string& url) { _url = url; }
    const std::string& getUrl() const { return _url; }
    // The body (sent with POST).
    void setRequestData(const char* data, size_t size);
    const std::vector<char>& getRequestData() const { return _data; }
    // Header lines such as "Content-Type: application/json".
    void setHeaders(std::vector<std::string> headers) { _headers = std::move(headers); }
    const std::vector<std::string>& getHeaders() const { return _headers; }
    // A name for the logs.
    void setTag(const std::string& tag) { _tag = tag; }
    const std::string& getTag() const { return _tag; }
    void setUserData(int value) { _userData = value; }
    int getUserData() const { return _userData; }
    // The longest body accepted; a longer one stops the transfer with an error
    // (logged). 0, the default, is the client's own limit.
    void setMaxResponseBytes(size_t bytes) { _maxResponseBytes = bytes; }
    size_t getMaxResponseBytes() const { return _maxResponseBytes; }

    // Runs once on the main thread when the request ends, unless it was cancelled.
    void setResponseCallback(HttpRequestCallback callback) { _callback = std::move(callback); }
    const HttpRequestCallback& getCallback() const { return _callback; }

    // Main thread. After this returns the callback never runs; a transfer in
    // flight is stopped. A requester that may be freed before the reply cancels
    // its requests when it goes.
    void cancel();
    bool isCancelled() const { return _cancelled; }

  private:
    friend class HttpClient;

    Type _type = Type::GET;
    std::string _url;
    std::vector<char> _data;
    std::vector<std::string> _headers;
    std::string _tag;
    int _userData = 0;
    size_t _maxResponseBytes = 0;
    HttpRequestCallback _callback;
    std::atomic<bool> _cancelled{false};
    std::function<void()> _onCancel; // set by the client while the request is in flight
};

} // namespace fenmo2d::network

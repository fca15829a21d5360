#pragma once

#include <string>
#include <vector>

#include "base/Ref.h"
#include "network/HttpRequest.h"

namespace fenmo2d::network {

// The outcome of one request, handed to its callback on the main thread.
class HttpResponse : public Ref
{
  public:
    // Retains the request.
    explicit HttpResponse(HttpRequest* request);
    ~HttpResponse() override;

    HttpRequest* getHttpRequest() const { return _request; }
    // True when the transfer completed and the status is 200 to 299.
    bool isSucceed() const { return _succeed; }
    // The HTTP status; 0 when no status line arrived (no connection, time-out).
    long getResponseCode() const { return _responseCode; }
    // The body received (also for error statuses); empty when none.
    std::vector<char>* getResponseData() { return &_data; }
    const std::vector<char>& getResponseDataBytes() const { return _data; }
    std::string getResponseDataString() const { return std::string(_data.begin(), _data.end()); }
    // Empty on success; otherwise the transport error or the status.
    const std::string& getErrorBuffer() const { return _error; }

  private:
    friend class HttpClient;

    HttpRequest* _request;
    bool _succeed = false;
    long _responseCode = 0;
    std::vector<char> _data;
    std::string _error;
};

} // namespace fenmo2d::network

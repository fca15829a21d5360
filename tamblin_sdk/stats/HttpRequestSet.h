#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "TamblinClass/Tool/NetAct.h"

namespace fenmo2d::network {
class HttpRequest;
class HttpResponse;
} // namespace fenmo2d::network

// The direct requests of one owner over the engine's HTTP client (no request
// kind, no resend). Replies arrive on the main thread; requests still in
// flight are cancelled when the set goes, so a reply never reaches a freed
// owner. A callback may free the owner. A URL without a host (its service's
// setting unset) is not sent: its callback hears "no response" on the next
// run of the main-thread queue. Main thread only.
class HttpRequestSet
{
  public:
    struct Reply
    {
        bool received = false;  // a response came
        bool succeeded = false; // the transfer completed with a status of 200 to 299
        long status = 0;
        std::string body;

        // A response that came, succeeded and has the status 200.
        bool ok() const { return received && succeeded && status == 200; }
    };
    using Callback = std::function<void(const Reply& reply)>;

    HttpRequestSet() = default;
    HttpRequestSet(const HttpRequestSet&) = delete;
    HttpRequestSet& operator=(const HttpRequestSet&) = delete;
    ~HttpRequestSet();

    // The base URL of a service ("scheme://host[:port]"), "" when its host setting is unset.
    static std::string base(NetGateway service);
    // The same with `port` added when the setting names none.
    static std::string baseWithDefaultPort(NetGateway service, int port);

    void get(const std::string& url, Callback callback);
    void post(const std::string& url, const std::string& body, std::vector<std::string> headers, Callback callback);

    size_t inFlight() const { return _inFlight.size(); }

  private:
    void send(fenmo2d::network::HttpRequest* request, Callback callback);

    std::set<fenmo2d::network::HttpRequest*> _inFlight;
    // Cleared when the set goes, so that a deferred "no response" finds nobody.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

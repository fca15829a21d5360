/*
 * Sends GET and POST requests for one owner and holds a reference to each until its reply or the
 * destructor. Both methods build a request and pass the reference from new to send, which either
 * starts it or answers later with an empty Reply.
 */
#include "HttpRequestSet.h"

#include "base/Director.h"
#include "base/Scheduler.h"
#include "network/HttpClient.h"
#include "network/HttpRequest.h"
#include "network/HttpResponse.h"

using fenmo2d::network::HttpClient;
using fenmo2d::network::HttpRequest;
using fenmo2d::network::HttpResponse;

HttpRequestSet::~HttpRequestSet()
{
    *_alive = false;
    // The response callbacks capture this set, so each request is cancelled before its reference
    // is given up.
    for (HttpRequest* request : _inFlight) {
        request->cancel();
        request->release();
    }
}

std::string HttpRequestSet::base(NetGateway service)
{
    return NetGatewayHosts::getHost(service);
}

std::string HttpRequestSet::baseWithDefaultPort(NetGateway service, int port)
{
    std::string host = base(service);
    if (host.empty()) return host;
    const size_t name = host.find("://");
    const size_t start = name == std::string::npos ? 0 : name + 3;
    // An IPv6 literal ends in ']'; a port follows the last ':' after it.
    const size_t bracket = host.rfind(']');
    const size_t colon = host.rfind(':');
    const bool hasPort = colon != std::string::npos && colon >= start &&
                         (bracket == std::string::npos || colon > bracket);
    if (!hasPort) host += ":" + std::to_string(port);
    return host;
}

void HttpRequestSet::get(const std::string& url, Callback callback)
{
    auto* request = new HttpRequest();
    request->setRequestType(HttpRequest::Type::GET);
    request->setUrl(url);
    send(request, std::move(callback));
}

void HttpRequestSet::post(const std::string& url, const std::string& body, std::vector<std::string> headers,
                          Callback callback)
{
    auto* request = new HttpRequest();
    request->setRequestType(HttpRequest::Type::POST);
    request->setUrl(url);
    request->setRequestData(body.data(), body.size());
    request->setHeaders(std::move(headers));
    send(request, std::move(callback));
}

void HttpRequestSet::send(HttpRequest* request, Callback callback)
{
    const std::string& url = request->getUrl();
    // A URL built on an empty base has no scheme and stops here, before the request joins
    // _inFlight.
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
        request->release();
        // Deferred so that the callback does not run inside get or post. The lambda holds the
        // shared flag, not this, because the set may be gone by then.
        fenmo2d::Director::getInstance()->getScheduler()->performFunctionInMainThread(
            [alive = _alive, callback = std::move(callback)] {
                if (*alive && callback) callback(Reply{});
            });
        return;
    }
    request->setResponseCallback([this, callback = std::move(callback)](HttpClient*, HttpResponse* response) {
        Reply reply;
        if (response) {
            HttpRequest* sent = response->getHttpRequest();
            if (_inFlight.erase(sent)) sent->release(); // the response still holds it
            reply.received = true;
            reply.succeeded = response->isSucceed();
            reply.status = response->getResponseCode();
            reply.body = response->getResponseDataString();
        }
        // Last: the callback may free the owner and this set with it.
        if (callback) callback(reply);
    });
    // Tracked before the client gets it, so that the callback's erase finds it and releases it
    // once.
    _inFlight.insert(request); // keeps the reference of new
    HttpClient::getInstance()->send(request);
}

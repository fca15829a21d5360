#pragma once

// A stand-in for the publisher's HTTP gateways on this machine: an HTTP (or
// HTTPS, with a certificate made at start) server on a loopback address that
// answers each path with a scripted reply. Tests start one in-process; the
// plumora_gateway program serves the publisher routes for the desktop game.
//
// Replies are chosen per (method, path): first the one-shot replies queued
// with script(), in order, then the path's route handler, else 404. Handlers
// run on the server's threads.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class PublisherGateway
{
  public:
    // One received request, as handlers and the request log see it.
    struct Request
    {
        std::string method;
        std::string path;   // without the query
        std::string target; // path and query as sent
        std::string body;
        std::multimap<std::string, std::string> params; // query (and form) parameters, decoded
        std::multimap<std::string, std::string> headers;

        // The first value of a parameter or header; "" when absent.
        std::string param(const std::string& key) const;
        std::string header(const std::string& key) const;
    };

    // A reply, and the faults a real network shows.
    struct Reply
    {
        int status = 200;
        std::string body;
        std::string contentType = "application/json";
        // When not 0, the body is this many bytes made while sending: byte i is
        // patternByte(i). No such body is ever held in memory.
        uint64_t generatedBytes = 0;
        // Sent in chunks, without a Content-Length.
        bool withoutLength = false;
        // When not negative, the connection closes after this many body bytes
        // (the announced length stays the full one).
        int64_t dropAfterBytes = -1;
        // No answer at all until the gateway stops (for client time-outs).
        bool stall = false;
        // Extra header lines of the reply.
        std::vector<std::pair<std::string, std::string>> headers;

        static Reply json(std::string body);
        static Reply text(int status, std::string body);
        static Reply generated(uint64_t bytes);
        static Reply stalled();
        // 302 to the location.
        static Reply redirect(std::string location);
        Reply& chunked();
        Reply& dropAfter(int64_t bytes);

        static unsigned char patternByte(uint64_t i) { return static_cast<unsigned char>(i % 251); }
    };

    using Handler = std::function<Reply(const Request&)>;

    struct Options
    {
        bool tls = false;
        // 0 picks a free port.
        int port = 0;
        std::string host = "127.0.0.1";
        // A request with a longer body is answered 413 without reaching a route.
        size_t maxRequestBodyBytes = 4u * 1024u * 1024u;
        // The request log keeps the latest this many requests.
        size_t maxKeptRequests = 1000;
    };

    PublisherGateway();
    ~PublisherGateway();
    PublisherGateway(const PublisherGateway&) = delete;
    PublisherGateway& operator=(const PublisherGateway&) = delete;

    // Binds and starts serving on the gateway's own thread; false (logged) when it cannot.
    bool start(const Options& options);
    bool start() { return start(Options{}); }
    // Wakes stalled replies, stops serving and joins the thread.
    void stop();
    bool isRunning() const;

    int port() const { return _port; }
    // "http://127.0.0.1:PORT" or "https://..."; no trailing slash.
    std::string baseUrl() const;
    // "127.0.0.1:PORT", the form a host setting takes.
    std::string hostAndPort() const;
    // The certificate of a TLS gateway in PEM form ("" without TLS), for clients that trust it.
    const std::string& certificatePem() const { return _certificatePem; }

    // The default reply of a path (method "GET" or "POST"); replaces an earlier one.
    void route(const std::string& method, const std::string& path, Handler handler);
    // A one-shot reply, used before the route's handler; several are used in order.
    void script(const std::string& method, const std::string& path, Reply reply);
    void clearScripts();

    // The requests received so far (the latest Options::maxKeptRequests), in order of arrival.
    std::vector<Request> requests() const;
    size_t requestCount(const std::string& path) const;
    void clearRequests();
    // Waits until at least n requests arrived since the start or the last
    // clearRequests(), kept or not; false after the time-out.
    bool waitForRequests(size_t n, std::chrono::milliseconds timeout) const;

  private:
    struct Server;
    void handle(const Request& request, Reply& reply);
    void waitForStop();

    std::unique_ptr<Server> _server;
    std::thread _thread;
    int _port = 0;
    bool _tls = false;
    std::string _host;
    std::string _certificatePem;

    mutable std::mutex _mutex;
    mutable std::condition_variable _changed;
    bool _stopping = false;
    std::map<std::string, Handler> _routes;             // "METHOD path"
    std::map<std::string, std::vector<Reply>> _scripts; // "METHOD path", oldest first
    std::deque<Request> _requests;
    size_t _maxKeptRequests = 0;
    size_t _received = 0; // since the last clearRequests()
};

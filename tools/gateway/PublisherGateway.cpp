#include "PublisherGateway.h"

#include <algorithm>
#include <cstdio>
#include <strings.h>

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace {

// Size of one piece of a generated body.
constexpr size_t kChunkBytes = 64 * 1024;

std::string key(const std::string& method, const std::string& path)
{
    return method + " " + path;
}

// A self-signed certificate for the loopback names, made fresh at each start.
struct SelfSigned
{
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    std::string pem;

    ~SelfSigned()
    {
        X509_free(cert);
        EVP_PKEY_free(key);
    }

    bool make(const std::string& host)
    {
        key = EVP_EC_gen("P-256");
        cert = X509_new();
        if (!key || !cert) return false;
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 7L * 24 * 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>(host.c_str()), -1, -1, 0);
        X509_set_issuer_name(cert, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
        std::string san = "IP:" + host + ",DNS:localhost";
        const std::pair<int, std::string> extensions[] = {{NID_subject_alt_name, san},
                                                          {NID_basic_constraints, "critical,CA:TRUE"}};
        for (const auto& [nid, value] : extensions) {
            X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
            if (!ext) return false;
            X509_add_ext(cert, ext, -1);
            X509_EXTENSION_free(ext);
        }
        if (!X509_sign(cert, key, EVP_sha256())) return false;
        BIO* bio = BIO_new(BIO_s_mem());
        if (!bio) return false;
        PEM_write_bio_X509(bio, cert);
        char* data = nullptr;
        long size = BIO_get_mem_data(bio, &data);
        pem.assign(data, static_cast<size_t>(size));
        BIO_free(bio);
        return true;
    }
};

// Query or form pairs as the publisher's servers read them: split on '&', the
// name before the first '=' and the value after it (a scrambled value keeps
// its '=' signs), both percent-decoded with '+' as a space.
void addPairs(const std::string& text, std::multimap<std::string, std::string>& out)
{
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('&', start);
        if (end == std::string::npos) end = text.size();
        const std::string pair = text.substr(start, end - start);
        if (!pair.empty()) {
            const size_t eq = pair.find('=');
            const std::string name = pair.substr(0, eq);
            const std::string value = eq == std::string::npos ? std::string() : pair.substr(eq + 1);
            out.emplace(httplib::detail::decode_url(name, true), httplib::detail::decode_url(value, true));
        }
        start = end + 1;
    }
}

} // namespace

struct PublisherGateway::Server
{
    std::unique_ptr<httplib::Server> http;
};

// ---- Request and Reply ----------------------------------------------------

std::string PublisherGateway::Request::param(const std::string& k) const
{
    auto it = params.find(k);
    return it == params.end() ? std::string() : it->second;
}

std::string PublisherGateway::Request::header(const std::string& k) const
{
    for (const auto& [name, value] : headers)
        if (strcasecmp(name.c_str(), k.c_str()) == 0) return value;
    return {};
}

PublisherGateway::Reply PublisherGateway::Reply::json(std::string body)
{
    Reply r;
    r.body = std::move(body);
    return r;
}

PublisherGateway::Reply PublisherGateway::Reply::text(int status, std::string body)
{
    Reply r;
    r.status = status;
    r.body = std::move(body);
    r.contentType = "text/plain";
    return r;
}

PublisherGateway::Reply PublisherGateway::Reply::generated(uint64_t bytes)
{
    Reply r;
    r.generatedBytes = bytes;
    r.contentType = "application/octet-stream";
    return r;
}

PublisherGateway::Reply PublisherGateway::Reply::stalled()
{
    Reply r;
    r.stall = true;
    return r;
}

PublisherGateway::Reply PublisherGateway::Reply::redirect(std::string location)
{
    Reply r = text(302, "");
    r.headers.emplace_back("Location", std::move(location));
    return r;
}

PublisherGateway::Reply& PublisherGateway::Reply::chunked()
{
    withoutLength = true;
    return *this;
}

PublisherGateway::Reply& PublisherGateway::Reply::dropAfter(int64_t bytes)
{
    dropAfterBytes = bytes;
    return *this;
}

// ---- PublisherGateway -----------------------------------------------------

PublisherGateway::PublisherGateway() = default;

PublisherGateway::~PublisherGateway()
{
    stop();
}

bool PublisherGateway::start(const Options& options)
{
    stop();
    _server = std::make_unique<Server>();
    _tls = options.tls;
    _host = options.host;
    if (_tls) {
        SelfSigned made;
        if (!made.make(_host)) {
            std::fprintf(stderr, "PublisherGateway: cannot make a certificate\n");
            return false;
        }
        _certificatePem = made.pem;
        _server->http = std::make_unique<httplib::SSLServer>(made.cert, made.key);
    } else {
        _certificatePem.clear();
        _server->http = std::make_unique<httplib::Server>();
    }
    httplib::Server& http = *_server->http;
    if (!http.is_valid()) {
        std::fprintf(stderr, "PublisherGateway: the server cannot be set up\n");
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = false;
        _maxKeptRequests = options.maxKeptRequests;
    }
    auto serve = [this](const httplib::Request& in, httplib::Response& out) {
        Request request;
        request.method = in.method;
        request.path = in.path;
        request.target = in.target;
        request.body = in.body;
        if (size_t query = in.target.find('?'); query != std::string::npos)
            addPairs(in.target.substr(query + 1), request.params);
        if (in.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) == 0)
            addPairs(in.body, request.params);
        request.headers.insert(in.headers.begin(), in.headers.end());
        Reply reply;
        handle(request, reply);
        if (reply.stall) {
            waitForStop();
            out.status = 503;
            return;
        }
        out.status = reply.status;
        for (const auto& [name, value] : reply.headers)
            out.set_header(name, value);
        const uint64_t total = reply.generatedBytes ? reply.generatedBytes : reply.body.size();
        const int64_t drop = reply.dropAfterBytes;
        auto bytesAt = [body = reply.body, generated = reply.generatedBytes != 0](uint64_t offset, size_t n) {
            if (!generated) return body.substr(static_cast<size_t>(offset), n);
            std::string piece(n, '\0');
            for (size_t i = 0; i < n; ++i)
                piece[i] = static_cast<char>(Reply::patternByte(offset + i));
            return piece;
        };
        if (!reply.withoutLength && drop < 0 && !reply.generatedBytes) {
            out.set_content(reply.body, reply.contentType.c_str());
        } else if (!reply.withoutLength) {
            out.set_content_provider(static_cast<size_t>(total), reply.contentType.c_str(),
                                     [bytesAt, drop](size_t offset, size_t length, httplib::DataSink& sink) {
                                         size_t n = std::min(length, kChunkBytes);
                                         if (drop >= 0 && offset + n > static_cast<uint64_t>(drop))
                                             n = static_cast<size_t>(drop) - offset;
                                         if (n > 0) sink.write(bytesAt(offset, n).data(), n);
                                         return !(drop >= 0 && offset + n >= static_cast<uint64_t>(drop));
                                     });
        } else {
            out.set_chunked_content_provider(
                reply.contentType.c_str(), [bytesAt, total, drop](size_t offset, httplib::DataSink& sink) {
                    uint64_t end = drop >= 0 ? std::min<uint64_t>(total, static_cast<uint64_t>(drop)) : total;
                    size_t n = static_cast<size_t>(std::min<uint64_t>(kChunkBytes, end - offset));
                    if (n > 0) sink.write(bytesAt(offset, n).data(), n);
                    if (offset + n < end) return true;
                    if (drop >= 0) return false; // cut without the closing chunk
                    sink.done();
                    return true;
                });
        }
    };
    http.Get(".*", serve);
    http.Post(".*", serve);
    http.set_keep_alive_timeout(1);
    http.set_payload_max_length(options.maxRequestBodyBytes);

    _port = options.port ? (http.bind_to_port(_host, options.port) ? options.port : -1)
                         : http.bind_to_any_port(_host);
    if (_port <= 0) {
        std::fprintf(stderr, "PublisherGateway: cannot listen on %s:%d\n", _host.c_str(), options.port);
        _server.reset();
        _port = 0;
        return false;
    }
    _thread = std::thread([&http] { http.listen_after_bind(); });
    // stop() only reaches a server that is listening, so start() returns once it is.
    while (!http.is_running())
        std::this_thread::yield();
    return true;
}

void PublisherGateway::stop()
{
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
    }
    _changed.notify_all();
    if (_server) _server->http->stop();
    if (_thread.joinable()) _thread.join();
    _server.reset();
}

bool PublisherGateway::isRunning() const
{
    return _server && _server->http->is_running();
}

std::string PublisherGateway::baseUrl() const
{
    return std::string(_tls ? "https://" : "http://") + hostAndPort();
}

std::string PublisherGateway::hostAndPort() const
{
    return _host + ":" + std::to_string(_port);
}

void PublisherGateway::route(const std::string& method, const std::string& path, Handler handler)
{
    std::lock_guard<std::mutex> lock(_mutex);
    _routes[key(method, path)] = std::move(handler);
}

void PublisherGateway::script(const std::string& method, const std::string& path, Reply reply)
{
    std::lock_guard<std::mutex> lock(_mutex);
    _scripts[key(method, path)].push_back(std::move(reply));
}

void PublisherGateway::clearScripts()
{
    std::lock_guard<std::mutex> lock(_mutex);
    _scripts.clear();
}

std::vector<PublisherGateway::Request> PublisherGateway::requests() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return std::vector<Request>(_requests.begin(), _requests.end());
}

size_t PublisherGateway::requestCount(const std::string& path) const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return static_cast<size_t>(
        std::count_if(_requests.begin(), _requests.end(), [&](const Request& r) { return r.path == path; }));
}

void PublisherGateway::clearRequests()
{
    std::lock_guard<std::mutex> lock(_mutex);
    _requests.clear();
    _received = 0;
}

bool PublisherGateway::waitForRequests(size_t n, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(_mutex);
    return _changed.wait_for(lock, timeout, [&] { return _received >= n; });
}

void PublisherGateway::handle(const Request& request, Reply& reply)
{
    Handler handler;
    bool scripted = false;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _requests.push_back(request);
        ++_received;
        while (_requests.size() > _maxKeptRequests)
            _requests.pop_front();
        auto s = _scripts.find(key(request.method, request.path));
        if (s != _scripts.end() && !s->second.empty()) {
            reply = std::move(s->second.front());
            s->second.erase(s->second.begin());
            scripted = true;
        } else if (auto r = _routes.find(key(request.method, request.path)); r != _routes.end()) {
            handler = r->second;
        }
    }
    _changed.notify_all();
    if (scripted) return;
    if (handler)
        reply = handler(request);
    else
        reply = Reply::text(404, "no route for " + request.method + " " + request.path);
}

void PublisherGateway::waitForStop()
{
    std::unique_lock<std::mutex> lock(_mutex);
    _changed.wait(lock, [this] { return _stopping; });
}

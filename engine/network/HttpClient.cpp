/*
 * Runs HTTP requests as curl transfers on a loop's own thread and hands each outcome back to the
 * main thread. send() copies what the transfer needs, records it as in flight and adds it to the
 * loop. When curl finishes, onDone sorts the result into success or error, queues the transfer
 * under the mutex and posts deliverPending, which drains the queue on the main thread and calls
 * the callbacks. A transfer holds the shared state only weakly, so a result that comes after the
 * client is gone is dropped.
 */
#include "network/HttpClient.h"

#include <algorithm>
#include <deque>
#include <mutex>

#include "base/Log.h"
#include "network/CurlTransferLoop.h"

namespace fenmo2d::network {

namespace {

HttpClient* s_client = nullptr;

// One request on the transfer thread. The request pointer is only kept for
// the main thread; the transfer works on its own copies.
class HttpTransfer : public CurlTransfer
{
  public:
    HttpTransfer(HttpRequest* r, std::weak_ptr<HttpClient::Shared> shared)
        : request(r), _shared(std::move(shared))
    {
    }
    ~HttpTransfer() override
    {
        if (_headerList) curl_slist_free_all(_headerList);
    }

    bool configure(long connectTimeoutMs, long readTimeoutMs, const std::string& caFile);
    void onDone(CURLcode code) override;

    static size_t writeThunk(char* data, size_t size, size_t count, void* self);

    HttpRequest* request; // retained by the client, touched on the main thread only
    // Results, written on the transfer thread before onDone hands the transfer over.
    std::vector<char> body;
    long status = 0;
    bool succeed = false;
    bool tooLarge = false;
    // Set by configure before the transfer joins the loop, so the transfer thread can read it
    // without a lock.
    size_t maxBytes = HttpClient::kMaxResponseBytes;
    std::string error;

  private:
    std::weak_ptr<HttpClient::Shared> _shared;
    std::string _url;
    std::vector<char> _postData;
    curl_slist* _headerList = nullptr;
};

} // namespace

struct HttpClient::Shared
{
    MainThreadPoster poster;
    std::mutex mutex;
    // Filled by onDone, and by send() when configure fails; guarded by mutex.
    std::deque<std::shared_ptr<HttpTransfer>> done;
    std::vector<std::shared_ptr<HttpTransfer>> inFlight; // main thread only
};

bool HttpTransfer::configure(long connectTimeoutMs, long readTimeoutMs, const std::string& caFile)
{
    CURL* easy = handle();
    if (!easy) return false;
    applyCommonOptions(connectTimeoutMs, caFile);
    _url = request->getUrl();
    // A request can only lower the client's limit: one that asks for 1 GiB still stops at 256 MiB.
    if (request->getMaxResponseBytes() != 0)
        maxBytes = std::min(request->getMaxResponseBytes(), HttpClient::kMaxResponseBytes);
    curl_easy_setopt(easy, CURLOPT_URL, _url.c_str());
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, readTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpTransfer::writeThunk);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    // A failed append returns null and leaves the list intact, so only a non-null result replaces
    // the head that the destructor frees.
    for (const auto& line : request->getHeaders())
        if (curl_slist* grown = curl_slist_append(_headerList, line.c_str())) _headerList = grown;
    if (_headerList) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, _headerList);
    if (request->getRequestType() == HttpRequest::Type::POST) {
        // curl does not copy the bytes given as POSTFIELDS, so the transfer has to own them until
        // it ends.
        _postData = request->getRequestData();
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(_postData.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, _postData.empty() ? "" : _postData.data());
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    return true;
}

size_t HttpTransfer::writeThunk(char* data, size_t size, size_t count, void* self)
{
    auto* t = static_cast<HttpTransfer*>(self);
    size_t n = size * count;
    // Returning fewer bytes than offered makes curl end the transfer. The test comes before the
    // insert, so body never passes the limit: with a limit of 100 and 90 bytes held, a chunk of 20
    // is refused whole.
    if (t->body.size() + n > t->maxBytes) {
        t->tooLarge = true;
        return 0;
    }
    t->body.insert(t->body.end(), data, data + n);
    return n;
}

void HttpTransfer::onDone(CURLcode code)
{
    curl_easy_getinfo(handle(), CURLINFO_RESPONSE_CODE, &status);
    // Tested first, because the refused write also yields a curl error whose text would hide the
    // real reason.
    if (tooLarge) {
        error = "the response is larger than " + std::to_string(maxBytes) + " bytes";
    } else if (code != CURLE_OK) {
        error = errorText(code);
    } else if (status < 200 || status > 299) {
        error = "HTTP status " + std::to_string(status);
    } else {
        succeed = true;
    }
    auto shared = _shared.lock();
    if (!shared) return;
    {
        std::lock_guard<std::mutex> lock(shared->mutex);
        shared->done.push_back(std::static_pointer_cast<HttpTransfer>(shared_from_this()));
    }
    shared->poster.post(&HttpClient::deliverPending);
}

// ---- HttpClient -----------------------------------------------------------

HttpClient* HttpClient::getInstance()
{
    if (!s_client) s_client = new HttpClient();
    return s_client;
}

void HttpClient::destroyInstance()
{
    // Cleared before the delete, so that code reached during destruction does not find the dying
    // client.
    HttpClient* client = s_client;
    s_client = nullptr;
    delete client;
}

HttpClient::HttpClient() : _shared(std::make_shared<Shared>()), _loop(std::make_shared<CurlTransferLoop>()) {}

HttpClient::~HttpClient()
{
    // The thread stops first, so this thread holds the last reference to the shared state.
    _loop.reset();
    std::vector<std::shared_ptr<HttpTransfer>> inFlight;
    inFlight.swap(_shared->inFlight);
    _shared.reset();
    for (auto& t : inFlight) {
        // A request that someone else still holds must not keep a hook into this client's
        // transfer.
        t->request->_onCancel = nullptr;
        t->request->release();
    }
}

void HttpClient::send(HttpRequest* request)
{
    if (!request) return;
    if (request->isCancelled()) return;
    if (_shared->poster.attach()) _shared->poster.post(&HttpClient::deliverPending);

    auto transfer = std::make_shared<HttpTransfer>(request, _shared);
    // Balanced by the release in deliver() or in the destructor; the transfer's raw request
    // pointer depends on it.
    request->retain();
    _shared->inFlight.push_back(transfer);
    ++_pending;
    if (!transfer->configure(_connectTimeoutMs, _readTimeoutMs, _caFile)) {
        // No handle: the request fails on the next delivery like any other.
        transfer->error = "cannot create a transfer";
        std::lock_guard<std::mutex> lock(_shared->mutex);
        _shared->done.push_back(transfer);
        _shared->poster.post(&HttpClient::deliverPending);
        return;
    }
    // Weak pointers, so that a long-lived request does not keep the transfer or the loop alive.
    std::weak_ptr<CurlTransfer> weakTransfer = transfer;
    std::weak_ptr<CurlTransferLoop> weakLoop = _loop;
    request->_onCancel = [weakTransfer, weakLoop] {
        if (auto t = weakTransfer.lock()) t->cancel();
        if (auto loop = weakLoop.lock()) loop->wake();
    };
    _loop->add(transfer);
}

void HttpClient::deliverPending()
{
    // The queue entry carries no client pointer: one that runs after destroyInstance finds null
    // and does nothing.
    if (s_client) s_client->deliver();
}

void HttpClient::deliver()
{
    std::deque<std::shared_ptr<HttpTransfer>> done;
    {
        std::lock_guard<std::mutex> lock(_shared->mutex);
        // Swapped out so that callbacks run without the lock; send() can take the same mutex,
        // which is not recursive.
        done.swap(_shared->done);
    }
    std::weak_ptr<Shared> alive = _shared;
    while (!done.empty()) {
        std::shared_ptr<HttpTransfer> t = std::move(done.front());
        done.pop_front();
        HttpRequest* request = t->request;
        auto& inFlight = _shared->inFlight;
        // Taken off the list before the callback: if that destroys the client, the destructor
        // releases the other requests and the release below still handles this one exactly once.
        inFlight.erase(std::remove(inFlight.begin(), inFlight.end(), t), inFlight.end());
        --_pending;
        request->_onCancel = nullptr;
        if (t->tooLarge)
            logWarning("HttpClient: the reply to %s passed its limit of %zu bytes; the transfer was stopped",
                       request->getTag().empty() ? "a request" : request->getTag().c_str(), t->maxBytes);
        // A copy, because cancel() called from inside the callback clears the request's own.
        HttpRequestCallback callback = request->isCancelled() ? nullptr : request->getCallback();
        if (callback) {
            auto* response = new HttpResponse(request);
            response->_succeed = t->succeed;
            response->_responseCode = t->status;
            response->_data = std::move(t->body);
            response->_error = std::move(t->error);
            // The callback may cancel requests, send new ones or destroy the client.
            callback(this, response);
            response->release();
        }
        request->release();
        if (alive.expired()) return; // the client went in the callback and dropped the rest
    }
}

} // namespace fenmo2d::network

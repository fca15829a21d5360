/*
 * Exercises the HTTP client against local gateways: replies, faults, posted bodies, cancellation,
 * reentrant callbacks and certificate checks. A request is filled in, sent and released by the
 * test, and its callback runs later, when the test pumps the main-thread queue. The client is a
 * shared instance, so its time-outs and certificate settings last until the fixture destroys it
 * after each test. Most tests collect results in a shared outcome object that the callback keeps
 * alive.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "MainThreadPump.h"
#include "PublisherGateway.h"
#include "TempPath.h"
#include "base/Director.h"
#include "network/HttpClient.h"

using namespace fenmo2d;
using namespace fenmo2d::network;
using fenmo2d::test::pumpOnce;
using fenmo2d::test::pumpUntil;
using Reply = PublisherGateway::Reply;

namespace {

// What one callback saw. The code starts at -1, so a callback that never ran differs from a failed
// connection, which reports 0.
struct Outcome
{
    int calls = 0;
    bool succeed = false;
    long code = -1;
    std::string body;
    std::string error;
    std::thread::id thread;
    int userData = 0;
};

class HttpClientTest : public ::testing::Test
{
  protected:
    void SetUp() override { ASSERT_TRUE(gateway.start()); }
    void TearDown() override
    {
        // The client and its thread end before the gateway they talk to is stopped.
        HttpClient::destroyInstance();
        gateway.stop();
        Director::destroyInstance();
    }

    // Returns a request whose reference belongs to the caller, who must release it after sending.
    // The callback holds the outcome by shared pointer, so a late reply still writes to live
    // memory even if the test has given up waiting.
    HttpRequest* makeRequest(const std::string& url, std::shared_ptr<Outcome> out,
                             HttpRequest::Type type = HttpRequest::Type::GET)
    {
        auto* request = new HttpRequest();
        request->setUrl(url);
        request->setRequestType(type);
        request->setResponseCallback([out](HttpClient*, HttpResponse* response) {
            ++out->calls;
            out->succeed = response->isSucceed();
            out->code = response->getResponseCode();
            out->body = response->getResponseDataString();
            out->error = response->getErrorBuffer();
            out->thread = std::this_thread::get_id();
            // Read through the response, which shows that it leads back to the request that was
            // sent.
            out->userData = response->getHttpRequest()->getUserData();
        });
        return request;
    }

    // Sends a GET and waits for its one callback.
    std::shared_ptr<Outcome> get(const std::string& url)
    {
        auto out = std::make_shared<Outcome>();
        HttpRequest* request = makeRequest(url, out);
        HttpClient::getInstance()->send(request);
        // Giving up the reference straight after sending is the normal pattern: the client keeps
        // the request alive until it is finished.
        request->release();
        // A non-fatal check, because the fatal kind cannot be used in a function that returns a
        // value. If the wait runs out, the caller gets an outcome with 0 calls and code -1.
        EXPECT_TRUE(pumpUntil([&] { return out->calls > 0; })) << url;
        return out;
    }

    PublisherGateway gateway;
};

TEST_F(HttpClientTest, RepliesAndFaultsReachTheCallback)
{
    struct Case
    {
        const char* name;
        Reply reply;
        long readTimeoutMs;
        bool succeed;
        long code;
        std::string body;
        std::string errorPart; // "" when no error text is expected
    };
    // An HTTP error is no success, yet its status and body are still delivered. The dropped reply
    // keeps the code 200, since the status line came before the break, but fails all the same. The
    // stalled server never sends a status, so its code is 0.
    const Case cases[] = {
        {"ok", Reply::json("{\"status\":1}"), 10000, true, 200, "{\"status\":1}", ""},
        {"not found", Reply::text(404, "missing"), 10000, false, 404, "missing", "404"},
        {"server error", Reply::text(500, "boom"), 10000, false, 500, "boom", "500"},
        {"empty body", Reply::json(""), 10000, true, 200, "", ""},
        {"no length given", Reply::json("0123456789").chunked(), 10000, true, 200, "0123456789", ""},
        {"dropped half-way", Reply::json(std::string(40000, 'x')).dropAfter(20000), 10000, false, 200, "",
         "transfer closed"},
        {"time-out", Reply::stalled(), 300, false, 0, "", "timed out"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gateway.script("GET", "/case", c.reply);
        // Set for every case because the client keeps the value: the 300 ms of the time-out case
        // must not apply to others.
        HttpClient::getInstance()->setTimeoutForRead(c.readTimeoutMs);
        auto out = get(gateway.baseUrl() + "/case?n=1");
        EXPECT_EQ(out->calls, 1);
        EXPECT_EQ(out->succeed, c.succeed);
        EXPECT_EQ(out->code, c.code);
        // How much of a broken-off body is handed over is left open, so it is not compared.
        if (c.name != std::string("dropped half-way")) { EXPECT_EQ(out->body, c.body); }
        if (c.errorPart.empty())
            EXPECT_EQ(out->error, "");
        else
            EXPECT_NE(out->error.find(c.errorPart), std::string::npos) << out->error;
    }
    EXPECT_EQ(HttpClient::getInstance()->getPendingCount(), 0u);
}

TEST_F(HttpClientTest, UnreachableHostsAndOtherSchemesFail)
{
    // Starting a gateway and stopping it again yields a well-formed address at which nothing
    // listens any more.
    PublisherGateway closed;
    ASSERT_TRUE(closed.start());
    std::string gone = closed.baseUrl() + "/ping";
    closed.stop();

    const std::string urls[] = {gone, "file:///etc/hostname", "ftp://127.0.0.1/x", "not a url"};
    for (const auto& url : urls) {
        SCOPED_TRACE(url);
        auto out = get(url);
        EXPECT_EQ(out->calls, 1);
        EXPECT_FALSE(out->succeed);
        // None of these gets as far as an HTTP status, so the code is 0 and the reason is found in
        // the error text only.
        EXPECT_EQ(out->code, 0);
        EXPECT_FALSE(out->error.empty());
        EXPECT_TRUE(out->body.empty());
    }
}

TEST_F(HttpClientTest, PostSendsBodyAndHeadersAndKeepsTheUserSlot)
{
    // The reply lists what the server received, separated by bars, so one string comparison covers
    // method, both headers and body length.
    gateway.route("POST", "/echo", [](const PublisherGateway::Request& r) {
        return Reply::json(r.method + "|" + r.header("Content-Type") + "|" + r.header("X-Kind") + "|" +
                           std::to_string(r.body.size()));
    });
    // The length is given because the text would otherwise end at the zero byte: 6 bytes before
    // it, the zero itself and 3 after it make 10.
    const std::string body("a=1&b=\0two", 10); // a zero byte inside the body is sent too
    auto out = std::make_shared<Outcome>();
    HttpRequest* request = makeRequest(gateway.baseUrl() + "/echo", out, HttpRequest::Type::POST);
    request->setRequestData(body.data(), body.size());
    request->setHeaders({"Content-Type: application/json", "X-Kind: 7"});
    request->setUserData(3);
    HttpClient::getInstance()->send(request);
    request->release();
    ASSERT_TRUE(pumpUntil([&] { return out->calls > 0; }));
    EXPECT_TRUE(out->succeed);
    EXPECT_EQ(out->body, "POST|application/json|7|10");
    EXPECT_EQ(out->userData, 3);
    auto received = gateway.requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].body, body);
}

TEST_F(HttpClientTest, TheGatewayRefusesLongBodiesAndKeepsOnlyTheLatestRequests)
{
    PublisherGateway small;
    PublisherGateway::Options options;
    // The body limit is inclusive: 1000 bytes pass and 1001 bytes get a 413 without reaching the
    // handler, which is why the handler's counter ends at 1.
    options.maxRequestBodyBytes = 1000;
    options.maxKeptRequests = 3;
    ASSERT_TRUE(small.start(options));
    int reached = 0;
    small.route("POST", "/up", [&reached](const PublisherGateway::Request&) {
        ++reached;
        return Reply::json("ok");
    });
    // Posts a body of the given size and waits for the reply, so the calls below run strictly one
    // after another.
    auto post = [&](size_t bytes) {
        auto out = std::make_shared<Outcome>();
        HttpRequest* request = makeRequest(small.baseUrl() + "/up", out, HttpRequest::Type::POST);
        const std::string body(bytes, 'b');
        request->setRequestData(body.data(), body.size());
        HttpClient::getInstance()->send(request);
        request->release();
        EXPECT_TRUE(pumpUntil([&] { return out->calls > 0; }));
        return out;
    };
    EXPECT_EQ(post(1000)->code, 200);
    EXPECT_EQ(post(1001)->code, 413);
    EXPECT_EQ(reached, 1);

    // Nothing is registered for this path, so each request gets a 404, but it is still recorded.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(get(small.baseUrl() + "/n?i=" + std::to_string(i))->code, 404);
    const auto kept = small.requests();
    ASSERT_EQ(kept.size(), 3u);
    // Of the requests 0 to 4 the last three are kept, oldest first: 2, 3 and 4.
    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(kept[i].param("i"), std::to_string(i + 2));
    // Waiting counts every request since the start, kept or not.
    EXPECT_TRUE(small.waitForRequests(6, std::chrono::milliseconds(0)));
    small.clearRequests();
    EXPECT_FALSE(small.waitForRequests(1, std::chrono::milliseconds(0)));
    small.stop();
}

TEST_F(HttpClientTest, FiftyMegabyteBodyArrivesWhole)
{
    const uint64_t size = 50ull * 1024 * 1024;
    gateway.script("GET", "/big", Reply::generated(size));
    std::vector<char> body;
    bool done = false;
    auto* request = new HttpRequest();
    request->setUrl(gateway.baseUrl() + "/big");
    request->setRequestType(HttpRequest::Type::GET);
    request->setResponseCallback([&](HttpClient*, HttpResponse* response) {
        EXPECT_TRUE(response->isSucceed()) << response->getErrorBuffer();
        // Swapping takes over the response's buffer without copying 50 MB and leaves the empty
        // vector in its place.
        body.swap(*response->getResponseData());
        done = true;
    });
    HttpClient::getInstance()->send(request);
    request->release();
    ASSERT_TRUE(pumpUntil([&] { return done; }));
    ASSERT_EQ(body.size(), size);
    // One counter for the whole body in place of a check per byte. The unsigned cast is needed
    // because pattern values above 127 would be negative in a signed char.
    size_t wrong = 0;
    for (size_t i = 0; i < body.size(); ++i)
        wrong += static_cast<unsigned char>(body[i]) != i % 251;
    EXPECT_EQ(wrong, 0u);
}

TEST_F(HttpClientTest, CallbacksRunOnTheMainThreadOnlyWhenItsQueueRuns)
{
    gateway.route("GET", "/ping", [](const PublisherGateway::Request&) { return Reply::json("pong"); });
    std::vector<std::shared_ptr<Outcome>> outs;
    for (int i = 0; i < 8; ++i) {
        auto out = std::make_shared<Outcome>();
        HttpRequest* request = makeRequest(gateway.baseUrl() + "/ping?i=" + std::to_string(i), out);
        HttpClient::getInstance()->send(request);
        request->release();
        outs.push_back(out);
    }
    // Without the queue running nothing is delivered, however long the replies have been there.
    ASSERT_TRUE(gateway.waitForRequests(8, std::chrono::seconds(20)));
    // The test has not pumped since sending, so no callback may have run, whatever the client's
    // thread has done by now.
    for (auto& out : outs)
        EXPECT_EQ(out->calls, 0);
    // Waits for all eight. The order in which they arrive is not checked, only that each comes
    // once and on this thread.
    ASSERT_TRUE(pumpUntil([&] {
        for (auto& out : outs)
            if (out->calls == 0) return false;
        return true;
    }));
    for (auto& out : outs) {
        EXPECT_EQ(out->calls, 1);
        EXPECT_EQ(out->thread, std::this_thread::get_id());
        EXPECT_EQ(out->body, "pong");
    }
}

// Something that sends a request and may be freed before the reply.
struct Requester
{
    explicit Requester(const std::string& url, int* calls)
    {
        request = new HttpRequest();
        request->setUrl(url);
        request->setRequestType(HttpRequest::Type::GET);
        request->setResponseCallback([this, calls](HttpClient*, HttpResponse*) {
            ++*calls;
            seen = true; // touches the requester: must never run after it is gone
        });
        HttpClient::getInstance()->send(request);
    }
    ~Requester()
    {
        // Cancel has to come before release: releasing alone only drops this reference, and the
        // client could still run the callback on a destroyed object.
        request->cancel();
        request->release();
    }
    HttpRequest* request;
    bool seen = false;
};

TEST_F(HttpClientTest, NoCallbackAfterTheRequesterIsFreed)
{
    gateway.route("GET", "/slow", [](const PublisherGateway::Request&) { return Reply::stalled(); });
    gateway.route("GET", "/fast", [](const PublisherGateway::Request&) { return Reply::json("{}"); });
    int calls = 0;
    // Freed while the server holds the reply, and freed after the reply came but before the frame ran.
    auto slow = std::make_unique<Requester>(gateway.baseUrl() + "/slow", &calls);
    auto fast = std::make_unique<Requester>(gateway.baseUrl() + "/fast", &calls);
    // Both requests have reached the server before their owners go, so this covers cancelling
    // under way and not before sending.
    ASSERT_TRUE(gateway.waitForRequests(2, std::chrono::seconds(20)));
    slow.reset();
    fast.reset();
    // Cancelled requests have to leave the pending count as well, even the one whose reply never
    // comes.
    ASSERT_TRUE(pumpUntil([] { return HttpClient::getInstance()->getPendingCount() == 0; }));
    EXPECT_EQ(calls, 0);

    // A request cancelled before it is sent never leaves.
    int early = 0;
    auto* request = new HttpRequest();
    request->setUrl(gateway.baseUrl() + "/fast");
    request->setResponseCallback([&](HttpClient*, HttpResponse*) { ++early; });
    request->cancel();
    HttpClient::getInstance()->send(request);
    request->release();
    // Checked before any pumping: the cancelled request is not even queued.
    EXPECT_EQ(HttpClient::getInstance()->getPendingCount(), 0u);
    pumpOnce();
    EXPECT_EQ(early, 0);
}

TEST_F(HttpClientTest, ACallbackMayDestroyTheClientOrSendAgain)
{
    gateway.route("GET", "/ping", [](const PublisherGateway::Request&) { return Reply::json("pong"); });
    int calls = 0;
    for (int i = 0; i < 3; ++i) {
        auto* request = new HttpRequest();
        request->setUrl(gateway.baseUrl() + "/ping");
        // Whichever callback runs first destroys the client while the client is calling it. The
        // other two requests must then vanish without a callback, so the count stays at 1.
        request->setResponseCallback([&](HttpClient*, HttpResponse*) {
            ++calls;
            HttpClient::destroyInstance();
        });
        HttpClient::getInstance()->send(request);
        request->release();
    }
    ASSERT_TRUE(pumpUntil([&] { return calls > 0; }));
    // The client is gone with its thread: nothing of it can arrive any more.
    for (int i = 0; i < 5; ++i)
        pumpOnce();
    EXPECT_EQ(calls, 1);

    // A new client serves a chain of requests each sent from the previous one's callback.
    int chained = 0;
    // The function refers to itself by reference, so it has to be a named variable that lives
    // until the chain ends; the wait below sees to that. The first call sends one request and the
    // callbacks send two more, stopping at three.
    std::function<void()> next = [&] {
        auto* request = new HttpRequest();
        request->setUrl(gateway.baseUrl() + "/ping");
        request->setResponseCallback([&](HttpClient*, HttpResponse* response) {
            EXPECT_TRUE(response->isSucceed());
            if (++chained < 3) next();
        });
        HttpClient::getInstance()->send(request);
        request->release();
    };
    next();
    ASSERT_TRUE(pumpUntil([&] { return chained == 3; }));
}

TEST_F(HttpClientTest, HttpsRefusesAnUntrustedCertificate)
{
    PublisherGateway secure;
    ASSERT_TRUE(secure.start(PublisherGateway::Options{.tls = true}));
    secure.route("GET", "/ping", [](const PublisherGateway::Request&) { return Reply::json("pong"); });
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    ASSERT_EQ(secure.baseUrl().rfind("https://", 0), 0u);

    auto refused = get(secure.baseUrl() + "/ping");
    EXPECT_FALSE(refused->succeed);
    EXPECT_EQ(refused->code, 0);
    EXPECT_NE(refused->error.find("certificate"), std::string::npos) << refused->error;
    // The connection ends during the TLS handshake, before any request is sent, so the server has
    // seen none.
    EXPECT_EQ(secure.requestCount("/ping"), 0u);

    // The same server is reached once its certificate is trusted: the refusal was the check.
    std::string caFile = fenmo2d::test::tempPath("gateway_ca.pem");
    std::FILE* f = std::fopen(caFile.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(secure.certificatePem().data(), 1, secure.certificatePem().size(), f);
    // Closed before the client is told about the file, as buffered bytes might otherwise not be on
    // disk yet.
    std::fclose(f);
    // Applies to the shared client from here on; the fixture destroys that client afterwards, so
    // later tests start with the default check again.
    HttpClient::getInstance()->setSSLVerification(caFile);
    auto trusted = get(secure.baseUrl() + "/ping");
    EXPECT_TRUE(trusted->succeed) << trusted->error;
    EXPECT_EQ(trusted->body, "pong");

    std::remove(caFile.c_str());
    secure.stop();
}

} // namespace

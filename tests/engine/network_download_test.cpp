/*
 * Drives the downloader against a local gateway that plays scripted replies, and checks both the
 * handlers' reports and what is left on disk. A task is created on the test's thread, its transfer
 * goes on elsewhere, and results reach the handlers when the test pumps the main-thread queue. The
 * handlers write into one shared record, which a test clears before each new task it wants to
 * judge. Tests therefore pump until that record has ended before they look at the result or the
 * file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <curl/curl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "MainThreadPump.h"
#include "PublisherGateway.h"
#include "TempPath.h"
#include "base/Director.h"
#include "network/Downloader.h"

using namespace fenmo2d;
using namespace fenmo2d::network;
using fenmo2d::test::pumpOnce;
using fenmo2d::test::pumpUntil;
using Reply = PublisherGateway::Reply;
namespace fs = std::filesystem;

namespace {

// One report: the bytes added since the previous report, the bytes so far, and the announced
// length, which is -1 when the server gave none.
struct Progress
{
    int64_t now, total, expected;
};

// Everything the three handlers saw.
struct Record
{
    std::vector<Progress> progress;
    int successes = 0;
    int errors = 0;
    int errorCode = 0;
    int errorCodeInternal = 0;
    std::string errorText;
    std::string identifier;
    std::string url;
    // Stays set once any handler has run on another thread, so a single check at the end covers
    // all calls.
    bool offMainThread = false;

    // True after either kind of final callback. Progress alone does not count, so waiting on this
    // waits for the outcome.
    bool ended() const { return successes + errors > 0; }
};

std::string readFile(const std::string& path)
{
    // A file that cannot be opened reads as an empty string. Binary mode keeps the bytes
    // unchanged.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class DownloaderTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(gateway.start());
        // The running test's name is part of the folder, so tests do not meet each other's files;
        // leftovers of an earlier run are removed before the folder is made.
        dir = fenmo2d::test::tempPath(std::string("downloads_") +
                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        downloader = std::make_unique<Downloader>();
        watch(*downloader, record);
    }
    void TearDown() override
    {
        // The downloader goes before the gateway and the folder, since a running transfer uses
        // both. It also has to go before the record its handlers write to.
        downloader.reset();
        gateway.stop();
        fs::remove_all(dir);
        Director::destroyInstance();
    }

    // The handlers keep a reference to the record, so it must outlive the downloader. Assigning a
    // fresh Record to it is fine, as the object stays in place. The calling thread is taken as the
    // main thread, so call this from the thread that pumps.
    static void watch(Downloader& d, Record& r)
    {
        auto main = std::this_thread::get_id();
        d.onTaskProgress = [&r, main](const DownloadTask&, int64_t now, int64_t total, int64_t expected) {
            r.offMainThread |= std::this_thread::get_id() != main;
            r.progress.push_back({now, total, expected});
        };
        d.onFileTaskSuccess = [&r, main](const DownloadTask& task) {
            r.offMainThread |= std::this_thread::get_id() != main;
            ++r.successes;
            r.identifier = task.identifier;
            r.url = task.requestURL;
        };
        d.onTaskError = [&r, main](const DownloadTask& task, int code, int internal,
                                   const std::string& text) {
            r.offMainThread |= std::this_thread::get_id() != main;
            ++r.errors;
            r.errorCode = code;
            r.errorCodeInternal = internal;
            r.errorText = text;
            r.identifier = task.identifier;
        };
    }

    PublisherGateway gateway;
    std::string dir;
    std::unique_ptr<Downloader> downloader;
    // Declared after the downloader and thus destroyed before it; the reset in TearDown makes sure
    // no handler still refers to it by then.
    Record record;
};

// The generated body as the gateway defines it.
std::string pattern(size_t n)
{
    // Byte i holds i % 251, so byte 250 is 250, byte 251 is 0 and byte 300 is 49. The period does
    // not divide a power of two: losing a block of 4096 bytes would shift the pattern by 80 and
    // show up in a comparison.
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>(i % 251);
    return s;
}

TEST_F(DownloaderTest, FilesLandWholeOrNotAtAll)
{
    struct Case
    {
        const char* name;
        Reply reply;
        bool succeeds;
        int errorCode;
        int internal;
        std::string expectedFile; // for a success
        int64_t announced;        // expected length in every progress report
    };
    // A chunked reply announces no length, hence -1. Both cut replies must end as a partial file,
    // with or without a length, because a chunked body that lacks its end is incomplete too. HTTP
    // errors carry the status as the internal code, network errors the curl code.
    const Case cases[] = {
        {"with length", Reply::generated(300000), true, 0, 0, pattern(300000), 300000},
        {"without length", Reply::generated(300000).chunked(), true, 0, 0, pattern(300000), -1},
        {"empty", Reply::json(""), true, 0, 0, "", 0},
        {"not found", Reply::text(404, "missing"), false, Downloader::ERROR_HTTP_STATUS, 404, "", 0},
        {"server error", Reply::text(500, "boom"), false, Downloader::ERROR_HTTP_STATUS, 500, "", 0},
        {"cut half-way", Reply::generated(200000).dropAfter(100000), false, Downloader::ERROR_NETWORK,
         CURLE_PARTIAL_FILE, "", 200000},
        {"cut half-way, no length", Reply::generated(200000).chunked().dropAfter(100000), false,
         Downloader::ERROR_NETWORK, CURLE_PARTIAL_FILE, "", -1},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir + "/sub" + std::to_string(n) + "/pkg.zip"; // the folder does not exist yet
        std::string url = gateway.baseUrl() + "/file" + std::to_string(n++);
        // A file already there stays until a download completes.
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path) << "old";
        // The gateway is scripted by path, so the base address is cut off again, leaving for
        // instance "/file0".
        gateway.script("GET", url.substr(gateway.baseUrl().size()), c.reply);
        record = Record{};
        downloader->createDownloadFileTask(url, path, "id-" + std::string(c.name));
        ASSERT_TRUE(pumpUntil([&] { return record.ended(); }));
        // A few more frames after the end give a wrongly repeated callback the chance to run and
        // be counted below.
        for (int i = 0; i < 3; ++i)
            pumpOnce();
        EXPECT_EQ(record.successes + record.errors, 1);
        EXPECT_EQ(record.identifier, "id-" + std::string(c.name));
        EXPECT_FALSE(record.offMainThread);
        EXPECT_FALSE(fs::exists(path + Downloader::kTemporarySuffix));
        if (c.succeeds) {
            EXPECT_EQ(record.successes, 1) << record.errorText;
            EXPECT_EQ(record.url, url);
            EXPECT_EQ(readFile(path), c.expectedFile);
            int64_t sum = 0, last = 0;
            // Each report must bring new bytes and a growing total, and the parts must add up to
            // the file size. For the empty file this allows no report at all, so a handler never
            // has to divide 0 by 0.
            for (const auto& p : record.progress) {
                EXPECT_GT(p.now, 0);
                EXPECT_GT(p.total, last);
                EXPECT_EQ(p.expected, c.announced);
                EXPECT_FALSE(std::isnan(static_cast<double>(p.total) / static_cast<double>(p.expected)));
                sum += p.now;
                last = p.total;
            }
            EXPECT_EQ(sum, static_cast<int64_t>(c.expectedFile.size()));
            EXPECT_EQ(last, static_cast<int64_t>(c.expectedFile.size()));
        } else {
            EXPECT_EQ(record.errorCode, c.errorCode) << record.errorText;
            EXPECT_EQ(record.errorCodeInternal, c.internal);
            EXPECT_FALSE(record.errorText.empty());
            // Neither an error page nor half a body may replace the earlier file.
            EXPECT_EQ(readFile(path), "old");
        }
    }
    EXPECT_EQ(downloader->getPendingCount(), 0u);
}

TEST_F(DownloaderTest, BadTasksFailOnALaterFrame)
{
    downloader->createDownloadFileTask("", dir + "/x", "no url");
    EXPECT_EQ(record.errors, 0); // never from inside the call
    ASSERT_TRUE(pumpUntil([&] { return record.ended(); }));
    EXPECT_EQ(record.errorCode, Downloader::ERROR_INVALID_PARAMS);

    record = Record{};
    // A plain file stands where the target needs a folder, so the folder cannot be created and the
    // task fails on the file side, not the network side.
    std::ofstream(dir + "/file") << "a file, not a folder";
    downloader->createDownloadFileTask(gateway.baseUrl() + "/x", dir + "/file/under/it.zip", "no folder");
    ASSERT_TRUE(pumpUntil([&] { return record.ended(); }));
    EXPECT_EQ(record.errorCode, Downloader::ERROR_FILE_OP_FAILED);

    record = Record{};
    // The scheme itself is refused: the result is a network error, and nothing is copied to the
    // target.
    downloader->createDownloadFileTask("file:///etc/hostname", dir + "/host", "scheme");
    ASSERT_TRUE(pumpUntil([&] { return record.ended(); }));
    EXPECT_EQ(record.errorCode, Downloader::ERROR_NETWORK);
    EXPECT_FALSE(fs::exists(dir + "/host"));
}

TEST_F(DownloaderTest, RedirectsAreFollowedButNeverFromHttpsToHttp)
{
    PublisherGateway secure;
    ASSERT_TRUE(secure.start(PublisherGateway::Options{.tls = true}));
    const std::string caFile = dir + "/gateway_ca.pem";
    std::ofstream(caFile, std::ios::binary) << secure.certificatePem();
    // The gateway's own certificate serves as the CA file. Without it the https cases would fail
    // for the certificate and say nothing about redirects.
    downloader->setSSLVerification(caFile);
    const std::string body = pattern(5000);
    for (PublisherGateway* g : {&gateway, &secure})
        g->route("GET", "/file", [&body](const PublisherGateway::Request&) { return Reply::json(body); });
    struct Case
    {
        const char* what;
        PublisherGateway& from;
        PublisherGateway& to;
        bool succeeds;
    };
    const Case cases[] = {
        {"http to http", gateway, gateway, true},
        {"https to https", secure, secure, true},
        {"http to https", gateway, secure, true},
        {"https to http", secure, gateway, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the count of "/file" requests left by the earlier cases, so the zero expected for
        // the refused redirect concerns this case alone.
        gateway.clearRequests();
        const std::string path = dir + "/moved" + std::to_string(n++) + ".bin";
        c.from.script("GET", "/moved", Reply::redirect(c.to.baseUrl() + "/file"));
        record = Record{};
        downloader->createDownloadFileTask(c.from.baseUrl() + "/moved", path, c.what);
        ASSERT_TRUE(pumpUntil([&] { return record.ended(); }));
        EXPECT_EQ(record.successes, c.succeeds ? 1 : 0) << record.errorText;
        EXPECT_EQ(fs::exists(path), c.succeeds);
        if (c.succeeds) {
            EXPECT_EQ(readFile(path), body);
        } else {
            EXPECT_EQ(record.errorCode, Downloader::ERROR_NETWORK);
            EXPECT_EQ(gateway.requestCount("/file"), 0u) << "the plain-http location is never asked";
        }
    }
    secure.stop();
}

TEST_F(DownloaderTest, FiftyMegabytesOnDisk)
{
    const uint64_t size = 50ull * 1024 * 1024;
    gateway.script("GET", "/big", Reply::generated(size));
    std::string path = dir + "/big.bin";
    downloader->createDownloadFileTask(gateway.baseUrl() + "/big", path, "big");
    ASSERT_TRUE(pumpUntil([&] { return record.ended(); }));
    ASSERT_EQ(record.successes, 1) << record.errorText;
    // The size is checked first and ends the test on a mismatch, before the 52,428,800 bytes are
    // read back.
    ASSERT_EQ(fs::file_size(path), size);
    std::string bytes = readFile(path);
    // Mismatches are counted and checked once, since one check per byte could print millions of
    // failures. The cast matters because a plain char may be signed, and a byte of 200 would then
    // compare as -56.
    size_t wrong = 0;
    for (size_t i = 0; i < bytes.size(); ++i)
        wrong += static_cast<unsigned char>(bytes[i]) != i % 251;
    EXPECT_EQ(wrong, 0u);
    ASSERT_FALSE(record.progress.empty());
    EXPECT_EQ(record.progress.back().total, static_cast<int64_t>(size));
}

TEST_F(DownloaderTest, NothingAfterTheDownloaderIsGone)
{
    // Destroyed while the server holds the reply: no callback, no file, no temporary file.
    gateway.route("GET", "/slow", [](const PublisherGateway::Request&) { return Reply::stalled(); });
    std::string path = dir + "/slow.zip";
    downloader->createDownloadFileTask(gateway.baseUrl() + "/slow", path, "slow");
    // Waits until the server has the request, so the downloader is destroyed with a transfer under
    // way and not before it began.
    ASSERT_TRUE(gateway.waitForRequests(1, std::chrono::seconds(20)));
    downloader.reset();
    for (int i = 0; i < 3; ++i)
        pumpOnce();
    EXPECT_FALSE(record.ended());
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(fs::exists(path + Downloader::kTemporarySuffix));

    // Destroyed by its own progress handler half-way through a body, with a second task running.
    record = Record{};
    downloader = std::make_unique<Downloader>();
    watch(*downloader, record);
    gateway.route("GET", "/large",
                  [](const PublisherGateway::Request&) { return Reply::generated(8u << 20); });
    // Replaces the progress handler set by watch. The reset may destroy this very closure, so the
    // report is stored first and nothing captured is used afterwards.
    downloader->onTaskProgress = [&](const DownloadTask&, int64_t, int64_t, int64_t) {
        record.progress.push_back({});
        downloader.reset();
    };
    downloader->createDownloadFileTask(gateway.baseUrl() + "/large", dir + "/a.bin", "a");
    downloader->createDownloadFileTask(gateway.baseUrl() + "/large", dir + "/b.bin", "b");
    ASSERT_TRUE(pumpUntil([&] { return !downloader; }));
    for (int i = 0; i < 3; ++i)
        pumpOnce();
    // Exactly one report: neither later data of the first task nor anything from the second may
    // arrive once the downloader is gone.
    EXPECT_EQ(record.progress.size(), 1u);
    EXPECT_FALSE(record.ended());
    for (const char* name : {"/a.bin", "/b.bin"}) {
        EXPECT_FALSE(fs::exists(dir + name + std::string(Downloader::kTemporarySuffix))) << name;
    }
}

} // namespace

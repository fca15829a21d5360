/*
 * Tests the package downloads of TamblinNet and GameToolNet against a local gateway. A caller
 * hears texts: TamblinNet reports DOWNLOAD_PROGRESS with a percentage, when the length is known,
 * and then one end text, while GameToolNet reports the end alone. Calls for a running URL share
 * its transfer if they name the same target file. The tests record what a caller heard in a Heard
 * object, pump the engine until the end text comes, and then compare texts, request counts and
 * file bytes.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "net_fixture.h"

namespace {

using sdk_test::Heard;
using sdk_test::NetTest;
using sdk_test::Reply;

bool isProgress(const std::string& text)
{
    return text.rfind("DOWNLOAD_PROGRESS", 0) == 0;
}

// True once the caller heard a text that is not a progress report.
bool ended(const Heard& heard)
{
    return !heard.texts.empty() && !isProgress(heard.texts.back());
}

// A file that can't be opened gives an empty string, so a missing download shows up as a wrong
// size.
std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class NetDownloadTest : public NetTest
{
  protected:
    // Both routes give the same kSize bytes; the chunked one sends no Content-Length, so its
    // client can't work out a percentage.
    void SetUp() override
    {
        NetTest::SetUp();
        gateway.route("GET", "/pkg/a.zip",
                      [](const PublisherGateway::Request&) { return Reply::generated(kSize); });
        gateway.route("GET", "/pkg/chunked.zip",
                      [](const PublisherGateway::Request&) { return Reply::generated(kSize).chunked(); });
        url = gateway.baseUrl() + "/pkg/a.zip";
    }

    void waitFor(const std::vector<std::shared_ptr<Heard>>& callers)
    {
        ASSERT_TRUE(fenmo2d::test::pumpUntil([&] {
            for (const auto& heard : callers)
                if (!ended(*heard)) return false;
            return true;
        }));
        // Nothing more comes after the end.
        advance(2);
    }

    // 3 * 1048576 + 17 = 3145745 bytes, so the size is no whole number of MiB.
    static constexpr uint64_t kSize = 3u * 1024u * 1024u + 17u;
    std::string url;
};

TEST_F(NetDownloadTest, ProgressThenOneEndAndTheFileInPlace)
{
    auto heard = std::make_shared<Heard>();
    TamblinNet::getInstance()->downloadFile(url, dir + "pkg/a.zip", recorder(heard));
    waitFor({heard});
    ASSERT_GE(heard->texts.size(), 2u);
    EXPECT_EQ(heard->texts.back(), "DOWNLOAD_SCUESS");
    double last = 0;
    for (size_t i = 0; i + 1 < heard->texts.size(); ++i) {
        ASSERT_TRUE(isProgress(heard->texts[i])) << heard->texts[i];
        // The prefix is 17 characters long: "DOWNLOAD_PROGRESS42.50" leaves "42.50". Its dot is at
        // index 2 of 5 characters, and 5 - 2 = 3 counts the dot and two decimals.
        const std::string number = heard->texts[i].substr(17);
        const double percent = std::strtod(number.c_str(), nullptr);
        EXPECT_GE(percent, last);
        EXPECT_LE(percent, 100.0);
        // Two decimals, as "%.2f" writes them.
        EXPECT_EQ(number.size() - number.find('.'), 3u) << number;
        last = percent;
    }
    EXPECT_EQ(heard->texts[heard->texts.size() - 2], "DOWNLOAD_PROGRESS100.00");
    const std::string bytes = fileBytes(dir + "pkg/a.zip");
    ASSERT_EQ(bytes.size(), kSize);
    for (uint64_t i : {uint64_t{0}, uint64_t{250}, uint64_t{251}, kSize / 2, kSize - 1})
        EXPECT_EQ(static_cast<unsigned char>(bytes[i]), Reply::patternByte(i)) << i;
    EXPECT_TRUE(contains("Download success ["));
}

TEST_F(NetDownloadTest, ASecondCallerOfARunningUrlJoinsIt)
{
    auto first = std::make_shared<Heard>();
    auto second = std::make_shared<Heard>();
    auto elsewhere = std::make_shared<Heard>();
    TamblinNet* net = TamblinNet::getInstance();
    net->downloadFile(url, dir + "a.zip", recorder(first));
    // Same URL and same target: this caller is added to the running transfer, gets its own end
    // text and causes no second request.
    net->downloadFile(url, dir + "a.zip", recorder(second));
    // The same URL into another file cannot join: it fails, later, without a transfer.
    net->downloadFile(url, dir + "other.zip", recorder(elsewhere));
    EXPECT_TRUE(elsewhere->texts.empty());
    waitFor({first, second, elsewhere});
    EXPECT_EQ(first->texts.back(), "DOWNLOAD_SCUESS");
    EXPECT_EQ(second->texts.back(), "DOWNLOAD_SCUESS");
    EXPECT_EQ(elsewhere->texts, std::vector<std::string>{"DOWNLOAD_FAIL"});
    for (const auto& heard : {first, second})
        EXPECT_EQ(std::count(heard->texts.begin(), heard->texts.end(), "DOWNLOAD_SCUESS"), 1);
    EXPECT_EQ(gateway.requestCount("/pkg/a.zip"), 1u);
    EXPECT_FALSE(std::filesystem::exists(dir + "other.zip"));

    // Over: the URL can be downloaded again.
    auto again = std::make_shared<Heard>();
    // other.zip was refused while the URL was running, and works now since the finished transfer
    // no longer holds the URL.
    net->downloadFile(url, dir + "other.zip", recorder(again));
    waitFor({again});
    EXPECT_EQ(again->texts.back(), "DOWNLOAD_SCUESS");
    EXPECT_EQ(gateway.requestCount("/pkg/a.zip"), 2u);
    EXPECT_EQ(fileBytes(dir + "other.zip").size(), kSize);
}

TEST_F(NetDownloadTest, AFailedDownloadCanBeRetriedFromItsOwnCallback)
{
    // The scripted 404 answers the first request alone; the second falls through to the route and
    // gets the file.
    gateway.script("GET", "/pkg/a.zip", Reply::text(404, "gone"));
    auto heard = std::make_shared<Heard>();
    auto retry = std::make_shared<Heard>();
    TamblinNet* net = TamblinNet::getInstance();
    net->downloadFile(url, dir + "a.zip", [&, heard](const std::string& text) {
        heard->texts.push_back(text);
        // The failed transfer must be forgotten before its callbacks run. Otherwise this call
        // would join a download that is already over, and no second request would go out.
        if (text == "DOWNLOAD_FAIL") net->downloadFile(url, dir + "a.zip", recorder(retry));
    });
    waitFor({heard, retry});
    ASSERT_FALSE(heard->texts.empty());
    EXPECT_EQ(heard->texts.back(), "DOWNLOAD_FAIL");
    EXPECT_EQ(std::count(heard->texts.begin(), heard->texts.end(), "DOWNLOAD_FAIL"), 1);
    EXPECT_EQ(retry->texts.back(), "DOWNLOAD_SCUESS");
    EXPECT_TRUE(contains("Download failed : " + url));
    EXPECT_EQ(gateway.requestCount("/pkg/a.zip"), 2u);
}

TEST_F(NetDownloadTest, WithoutALengthOnlyBytesAreReported)
{
    auto heard = std::make_shared<Heard>();
    TamblinNet::getInstance()->downloadFile(gateway.baseUrl() + "/pkg/chunked.zip", dir + "c.zip",
                                            recorder(heard));
    waitFor({heard});
    // One text in all: without a length no percentage is reported to the caller, and the received
    // bytes appear in the log instead.
    EXPECT_EQ(heard->texts, std::vector<std::string>{"DOWNLOAD_SCUESS"});
    EXPECT_TRUE(contains("[received "));
    EXPECT_FALSE(contains("%[total")) << joined();
    EXPECT_EQ(fileBytes(dir + "c.zip").size(), kSize);
}

TEST_F(NetDownloadTest, TheStatisticsClientReportsOnlyTheEnd)
{
    auto done = std::make_shared<Heard>();
    auto failed = std::make_shared<Heard>();
    GameToolNet* tool = GameToolNet::getInstance();
    tool->downloadFile(url, dir + "g.zip", recorder(done));
    // No route answers none.zip, so this one fails beside the running download, and no file may be
    // left behind.
    tool->downloadFile(gateway.baseUrl() + "/pkg/none.zip", dir + "none.zip", recorder(failed));
    waitFor({done, failed});
    EXPECT_EQ(done->texts, std::vector<std::string>{"DOWNLOAD_SCUESS"});
    EXPECT_EQ(failed->texts, std::vector<std::string>{"DOWNLOAD_FAIL"});
    // The progress is logged all the same.
    EXPECT_TRUE(contains("identifier is "));
    EXPECT_EQ(fileBytes(dir + "g.zip").size(), kSize);
    EXPECT_FALSE(std::filesystem::exists(dir + "none.zip"));
}

} // namespace

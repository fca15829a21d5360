/*
 * Exercises DesktopSdkStore, which keeps keyed values in one JSON file and writes each successful
 * change to disk at once. A second store object opened on the same path stands for a restart, and
 * the folder listing shows which files a store created, moved aside or removed. The failure tests
 * cover files that are too large, damaged, partly unknown, unreadable or left by a killed writer.
 * Common to them is that data already on disk must not be lost, and that the outcome is reported
 * in the log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "DesktopSdkStore.h"
#include "LogCapture.h"
#include "platform/FileUtils.h"

namespace fs = std::filesystem;

namespace {

class SdkStoreTest : public ::testing::Test, protected fenmo2d::test::LogCapture
{
  protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::string(PLUMORA_TEST_OUT) + "/platform/" + info->name() + "/";
        fs::remove_all(dir);
        fs::create_directories(dir);
        // No store is opened here, because several tests must first put a file or folder of their
        // own at this path.
        path = dir + "sdk_store.json";
    }

    std::unique_ptr<DesktopSdkStore> open() { return std::make_unique<DesktopSdkStore>(path); }

    // The stream is closed when the statement ends, so a store opened next sees all the bytes.
    void writeFile(const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

    static std::string readFile(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir))
            names.push_back(e.path().filename().string());
        // Directory order is unspecified, and the tests compare against exact lists.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string dir;
    std::string path;
};

TEST_F(SdkStoreTest, EveryKindComesBackAfterAReopenWithoutAFlush)
{
    // The count of 15 takes in the literal's closing zero byte, so the value holds a NUL as well
    // as bytes that are not valid UTF-8. JSON strings are Unicode text, so such a value needs a
    // form of its own in the file.
    const std::string bytes("\xff\xfe not UTF-8 \x80", 15);
    {
        auto store = open();
        EXPECT_TRUE(store->setBool("flag", true));
        EXPECT_TRUE(store->setInt("int", -7));
        EXPECT_TRUE(store->setInt("wide", int64_t{1} << 40));
        EXPECT_TRUE(store->setString("text", "naïve \"quoted\"\nline"));
        EXPECT_TRUE(store->setString("empty", ""));
        EXPECT_TRUE(store->setString("bytes", bytes));
        // Kept in memory and on disk at once: no store object is closed here.
        auto second = open();
        EXPECT_EQ(second->getInt("int", 0), -7);
    }
    auto store = open();
    EXPECT_TRUE(store->getBool("flag"));
    EXPECT_EQ(store->getInt("int", 0), -7);
    EXPECT_EQ(store->getLong("int", 0), -7);
    EXPECT_EQ(store->getLong("wide", 0), int64_t{1} << 40);
    EXPECT_EQ(store->getString("text"), "naïve \"quoted\"\nline");
    // A stored empty string is a value and must not be mistaken for a missing key.
    EXPECT_EQ(store->getString("empty", "default"), "");
    EXPECT_EQ(store->getString("bytes"), bytes);
    EXPECT_TRUE(lines.empty()) << joined();
}

TEST_F(SdkStoreTest, AKeyOfAnotherKindOrNeverWrittenReadsAsTheDefault)
{
    auto store = open();
    store->setBool("flag", true);
    store->setInt("wide", int64_t{1} << 40);
    store->setString("text", "12");
    struct Case
    {
        const char* key;
        bool b;
        int i;
        int64_t l;
        std::string s;
    };
    // The int and long defaults differ, -2 and -3, so a mixed-up read would show. The text "12" is
    // not converted to a number.
    const Case cases[] = {
        {"missing", false, -2, -3, "dflt"},
        {"flag", true, -2, -3, "dflt"},
        // Beyond the int range: only the long read sees it.
        {"wide", false, -2, int64_t{1} << 40, "dflt"},
        {"text", false, -2, -3, "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store->getBool(c.key, false), c.b);
        EXPECT_EQ(store->getInt(c.key, -2), c.i);
        EXPECT_EQ(store->getLong(c.key, -3), c.l);
        EXPECT_EQ(store->getString(c.key, "dflt"), c.s);
    }
}

TEST_F(SdkStoreTest, AChangeThatWouldMakeAFileTheLoaderRefusesIsRefusedAndTheStoreStaysAsItWas)
{
    {
        auto store = open();
        ASSERT_TRUE(store->setInt("first_launch", 1700000000));
        ASSERT_TRUE(store->setString("big", ""));
    }
    // The file's size besides the value: a value this much shorter than the limit fits exactly.
    const size_t frame = readFile(path).size();
    // The value is made of 'x', which takes one byte in JSON without escaping. A value of this
    // many bytes therefore brings the file to exactly kMaxFileBytes.
    const size_t fits = DesktopSdkStore::kMaxFileBytes - frame;
    struct Case
    {
        const char* what;
        size_t bytes;
        bool stored;
    };
    const Case cases[] = {
        {"exactly at the limit", fits, true},
        {"one byte past it", fits + 1, false},
        {"a reply that inflated to 9 MB", 9 * 1024 * 1024, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a new folder and an empty log, or the previous case's file and messages
        // would decide its result.
        fs::remove_all(dir);
        fs::create_directories(dir);
        clear();
        auto store = open();
        ASSERT_TRUE(store->setInt("first_launch", 1700000000));
        ASSERT_TRUE(store->setString("big", "previous"));
        const std::string before = readFile(path);
        const std::string value(c.bytes, 'x');
        EXPECT_EQ(store->setString("big", value), c.stored);
        // A refused value must not stay in memory either, so the old one is read back. Comparing
        // inside EXPECT_TRUE keeps a failure from printing megabytes.
        EXPECT_TRUE(store->getString("big") == (c.stored ? value : "previous"));
        EXPECT_EQ(contains("past the limit"), !c.stored) << joined();
        if (!c.stored) {
            EXPECT_TRUE(readFile(path) == before);
        }
        // After a refusal later changes are written as before; what is on disk loads whole.
        if (!c.stored) {
            EXPECT_TRUE(store->setInt("counter", 3));
        }
        auto reopened = open();
        EXPECT_EQ(reopened->getInt("first_launch", 0), 1700000000);
        EXPECT_TRUE(reopened->getString("big") == (c.stored ? value : "previous"));
        // Neither a temporary file nor a file set aside may remain, even after a refusal.
        EXPECT_EQ(entries(), std::vector<std::string>{"sdk_store.json"});
    }
}

TEST_F(SdkStoreTest, AFileThatIsNoStoreIsSetAsideAndTheStoreStartsEmpty)
{
    struct Case
    {
        const char* what;
        std::string bytes;
    };
    // The first case is cut off before its closing brace, and the second is valid JSON but not an
    // object. The last is one byte over the limit.
    const Case cases[] = {
        {"not JSON", "{\"a\": 1"},
        {"an array", "[1, 2]"},
        {"empty", ""},
        {"too large", std::string(DesktopSdkStore::kMaxFileBytes + 1, ' ')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        writeFile(c.bytes);
        lines.clear();
        auto store = open();
        // The truncated text does contain "a": 1, so reading -1 shows that nothing is salvaged
        // from a damaged file.
        EXPECT_EQ(store->getInt("a", -1), -1);
        EXPECT_TRUE(contains("is damaged")) << joined();
        const std::vector<std::string> names = entries();
        // A single entry means that the file was renamed and not copied, and that opening alone
        // does not write a new store.
        ASSERT_EQ(names.size(), 1u);
        EXPECT_EQ(names[0].rfind("sdk_store.json.damaged-", 0), 0u) << names[0];
        EXPECT_EQ(readFile(dir + names[0]), c.bytes);
        EXPECT_TRUE(store->setInt("a", 2));
        EXPECT_EQ(open()->getInt("a", -1), 2);
    }
}

TEST_F(SdkStoreTest, EntriesOfNoKnownShapeAreSkippedAndTheRestKept)
{
    // Of five entries, n and s are kept. The fraction, the object of unknown shape and the bytes
    // entry that does not decode are each logged as ignored, and f reads as the default instead of
    // being cut to 1.
    writeFile("{\"n\": 3, \"f\": 1.5, \"o\": {\"x\": 1}, \"bad\": {\"bytes\": \"!!\"}, \"s\": \"t\"}");
    auto store = open();
    EXPECT_EQ(store->getInt("n", 0), 3);
    EXPECT_EQ(store->getString("s"), "t");
    EXPECT_EQ(store->getInt("f", -1), -1);
    EXPECT_EQ(count("ignored"), 3) << joined();
}

TEST_F(SdkStoreTest, AFileThatCannotBeReadIsNotWrittenOverAndIsMergedOnceItReads)
{
    // A folder where the file should be cannot be read as one.
    fs::create_directories(path + "/inside");
    auto store = open();
    EXPECT_TRUE(contains("cannot be read")) << joined();
    EXPECT_FALSE(store->setInt("mine", 1));
    // The inner folder is still there, so what could not be read was neither deleted nor set aside
    // as damaged.
    EXPECT_TRUE(fs::is_directory(path + "/inside"));
    // Unlike a change refused for its size, this one stays in memory: false here means that it has
    // not reached the disk.
    EXPECT_EQ(store->getInt("mine", 0), 1);

    // Once it reads, what it holds joins the store under what was set meanwhile.
    fs::remove_all(path);
    writeFile("{\"theirs\": 5, \"mine\": 9}");
    // This change makes the same store object read the file again. It takes over theirs = 5, keeps
    // its own mine = 1 over the file's 9, and writes the result together with the new key.
    EXPECT_TRUE(store->setInt("later", 2));
    auto reopened = open();
    EXPECT_EQ(reopened->getInt("theirs", 0), 5);
    EXPECT_EQ(reopened->getInt("mine", 0), 1);
    EXPECT_EQ(reopened->getInt("later", 0), 2);
}

// A writer killed in mid-write (half of its bytes in the temporary file): the
// next open keeps the last complete store, removes what the killed writer
// left and leaves the files of other processes.
TEST_F(SdkStoreTest, AWriterKilledInMidWriteLeavesTheLastCompleteStore)
{
    open()->setString("k", "committed");
    // A write in progress in a live process (pid 1 always runs) and an unrelated name.
    std::ofstream(path + ".tmp-1-0") << "live";
    std::ofstream(path + ".tmp-notapid") << "other";

    // Created before the fork so that both processes share it: the child reports through it that
    // its write has begun.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child must never return into the test runner, where it would go on with the remaining
    // tests. It is either killed while waiting or leaves through _exit. The write hook is set
    // after the fork, so the parent's own writes are unaffected.
    if (child == 0) {
        ::close(ready[0]);
        const int signal = ready[1];
        // Half of the bytes reach the temporary file, then the writer waits to be killed.
        fenmo2d::FileUtils::getInstance()->setRawWriteForTesting(
            [signal](int fd, const unsigned char* buf, size_t n) {
                const long half = static_cast<long>(::write(fd, buf, n / 2));
                const char c = half > 0 ? 1 : 0;
                (void)!::write(signal, &c, 1);
                // pause() returns after a handled signal, hence the loop. As the write never
                // returns, the store cannot go on to put the half-written file in place.
                while (true)
                    ::pause();
                return half;
            });
        DesktopSdkStore store(path);
        store.setString("k", std::string(1 << 20, 'x'));
        ::_exit(3);
    }
    ::close(ready[1]);
    // The child is killed in any case; a child that never reaches the write fails the test, not hangs it.
    pollfd wait{ready[0], POLLIN, 0};
    const bool signalled = ::poll(&wait, 1, 20000) == 1;
    char c = 0;
    // If the child exits early, its end of the pipe closes and the read gives 0 bytes, so this
    // turns false instead of blocking.
    const bool wrote = signalled && ::read(ready[0], &c, 1) == 1 && c == 1;
    ::close(ready[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    // Collecting the child also makes its pid vanish. A killed process that has not been waited
    // for still exists for the system and could pass for a live writer.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(wrote) << "the child did not reach its write";
    ASSERT_TRUE(WIFSIGNALED(status));

    const std::string left = "sdk_store.json.tmp-" + std::to_string(child) + "-";
    const std::vector<std::string> before = entries();
    // The committed store, the two files planted above and the child's half-written one.
    ASSERT_EQ(before.size(), 4u);
    ASSERT_EQ(std::count_if(before.begin(), before.end(),
                            [&](const std::string& name) { return name.rfind(left, 0) == 0; }),
              1);

    lines.clear();
    auto store = open();
    EXPECT_EQ(store->getString("k"), "committed");
    EXPECT_EQ(entries(), (std::vector<std::string>{"sdk_store.json", "sdk_store.json.tmp-1-0",
                                                   "sdk_store.json.tmp-notapid"}));
    EXPECT_TRUE(contains("interrupted write")) << joined();
    // The interrupted write went to the temporary file, so the store file itself is intact and
    // must not be set aside.
    EXPECT_FALSE(contains("damaged")) << joined();
}

} // namespace

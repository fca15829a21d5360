/*
 * Exercises the key-value store against real files: values are set, flushed to UserDefault.json in
 * a folder of the test's own, and read back after the singleton has been dropped and created
 * again, which stands in for a program restart. The fixture sets the writable path before the
 * store is first used and captures log lines, so a test can check values, bytes on disk and
 * reported problems together. Further cases feed the loader damaged, unreadable or misplaced
 * files, and one kills a child process in the middle of its write. A value that is not flushed
 * before the restart is lost.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "LogCapture.h"
#include "base/Log.h"
#include "base/UserDefault.h"
#include "platform/FileUtils.h"

using namespace fenmo2d;
namespace fs = std::filesystem;

namespace {

// The inherited LogCapture supplies `lines`, the messages logged so far, which logged() searches
// and tests clear before the step they want to look at.
class FilesUserDefault : public ::testing::Test, protected fenmo2d::test::LogCapture
{
  protected:
    void SetUp() override
    {
        // The running test's name becomes the folder name, so tests cannot see each other's
        // stores. The trailing slash is needed because file names are appended directly, as in dir
        // + "UserDefault.json".
        dir = std::string(PLUMORA_TEST_OUT) + "/files_ud/" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
        // A store left by an earlier run would be loaded as this test's data and would upset the
        // checks that list the folder.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // This has to come before the first UserDefault::getInstance(), because the store's path
        // lies under the writable path and the file is loaded from there.
        FileUtils::getInstance()->setWritablePath(dir);
    }
    void TearDown() override
    {
        UserDefault::destroyInstance();
        FileUtils::destroyInstance();
    }
    // Reads in binary so the bytes compare exactly. A file that cannot be opened yields an empty
    // string rather than an error.
    std::string fileText(const std::string& path) const
    {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Dropping the instance does not flush it, so the new one knows just what the file holds.
    // Pointers from before the call are dangling; callers must take the returned one.
    UserDefault* restart()
    {
        UserDefault::destroyInstance();
        return UserDefault::getInstance();
    }
    // Directory iteration has no defined order, so the names are sorted to allow comparison with a
    // fixed list. Subfolders are listed by name but not entered.
    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Matches a part of any line captured since the last lines.clear(). Without that clear, a
    // message from an earlier step would also count.
    bool logged(const std::string& part) const
    {
        for (const auto& l : lines) {
            if (l.find(part) != std::string::npos) return true;
        }
        return false;
    }

    std::string dir;
};

TEST_F(FilesUserDefault, ValuesSurviveARestartAfterFlush)
{
    UserDefault* ud = UserDefault::getInstance();
    EXPECT_EQ(UserDefault::getFilePath(), dir + "UserDefault.json");
    ud->setBoolForKey("user.privacy_policy_checked", false);
    ud->setIntegerForKey("TamblinAppConfig_adSourceFirstSaveVersion_no1", -1);
    ud->setIntegerForKey("max", INT_MAX);
    ud->setFloatForKey("STORAGE_KEY_BALANCE_DROP_RATE", 0.1f);
    ud->setDoubleForKey("d", 1.0 / 3.0);
    // Quotes, a newline, a tab and non-ASCII text in one value: the store must escape these in its
    // own JSON and undo that exactly on load.
    const std::string json = "{\"a\":[1,2],\"t\":\"\xE4\xB8\xAD\"}\n\ttab";
    ud->setStringForKey("AdWorthRequestController_SaveKey_AdEcpmMap", json);
    ASSERT_TRUE(ud->flush());
    EXPECT_EQ(ud->getFlushCount(), 1u);

    ud = restart();
    // The counter belongs to the instance and is not stored, so it starts again at zero.
    EXPECT_EQ(ud->getFlushCount(), 0u);
    // The default is the opposite of the stored value, so a lost key would show up as true.
    EXPECT_FALSE(ud->getBoolForKey("user.privacy_policy_checked", true));
    EXPECT_EQ(ud->getIntegerForKey("TamblinAppConfig_adSourceFirstSaveVersion_no1", 5), -1);
    EXPECT_EQ(ud->getIntegerForKey("max"), INT_MAX);
    // Exact comparison on purpose: a file with too few digits would bring back a neighbouring
    // float.
    EXPECT_EQ(ud->getFloatForKey("STORAGE_KEY_BALANCE_DROP_RATE"), 0.1f);
    EXPECT_EQ(ud->getDoubleForKey("d"), 1.0 / 3.0);
    EXPECT_EQ(ud->getStringForKey("AdWorthRequestController_SaveKey_AdEcpmMap"), json);
    EXPECT_TRUE(lines.empty());
}

TEST_F(FilesUserDefault, DefaultsAndConversionsBetweenKinds)
{
    UserDefault* ud = UserDefault::getInstance();
    // One key with the result expected from each of the four getters.
    struct Case
    {
        const char* key;
        bool b;
        int i;
        float f;
        std::string s;
    };
    ud->setStringForKey("numText", "12");
    ud->setIntegerForKey("int", 7);
    ud->setBoolForKey("flag", true);
    ud->setFloatForKey("half", 2.5f);
    // Apart from "missing", no row may return a default. A number is cut, not rounded, when read
    // as an integer: 2.5 gives 2. A bool reads as 1 but its text is "true".
    const Case cases[] = {
        {"missing", true, -1, 9.5f, "dflt"}, // defaults come back
        {"numText", true, 12, 12.0f, "12"},  {"int", true, 7, 7.0f, "7"},
        {"flag", true, 1, 1.0f, "true"},     {"half", true, 2, 2.5f, "2.5"},
    };
    // The first pass reads values held in memory, the second the same values loaded from the file.
    // The kind must survive storing: if "flag" came back as the number 1, its text would be "1"
    // instead of "true".
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.key) + (pass ? " after restart" : ""));
            EXPECT_EQ(ud->getBoolForKey(c.key, true), c.b);
            EXPECT_EQ(ud->getIntegerForKey(c.key, -1), c.i);
            EXPECT_EQ(ud->getFloatForKey(c.key, 9.5f), c.f);
            EXPECT_EQ(ud->getStringForKey(c.key, "dflt"), c.s);
        }
        // In the second pass nothing has changed since the load, and flush must still report
        // success.
        ASSERT_TRUE(ud->flush());
        ud = restart();
    }
    EXPECT_EQ(ud->getIntegerForKey("missing"), 0);
    EXPECT_EQ(ud->getStringForKey("missing"), "");
    EXPECT_FALSE(ud->getBoolForKey("missing"));
}

TEST_F(FilesUserDefault, SettersWaitForFlushAndDeleteIsStored)
{
    UserDefault* ud = UserDefault::getInstance();
    ud->setIntegerForKey("lives", 5);
    ud->setIntegerForKey("gone", 1);
    EXPECT_FALSE(fs::exists(UserDefault::getFilePath())); // nothing written before flush
    ASSERT_TRUE(ud->flush());

    ud->setIntegerForKey("lives", 4); // not flushed: lost on restart
    ud = restart();
    EXPECT_EQ(ud->getIntegerForKey("lives"), 5);

    // A deletion takes effect in memory at once, but like a setter it needs a flush to reach the
    // file.
    ud->deleteValueForKey("gone");
    EXPECT_EQ(ud->getIntegerForKey("gone", -3), -3);
    ASSERT_TRUE(ud->flush());
    ud = restart();
    EXPECT_EQ(ud->getIntegerForKey("gone", -3), -3);
    EXPECT_EQ(ud->getIntegerForKey("lives"), 5);

    // Every call is counted, also one with nothing to write.
    ud->flush();
    // The restart above reset the counter, so these two calls alone make it 2.
    ud->flush();
    EXPECT_EQ(ud->getFlushCount(), 2u);
    // The atomic write leaves only the store itself behind.
    EXPECT_EQ(entries(), std::vector<std::string>{"UserDefault.json"});
}

TEST_F(FilesUserDefault, DamagedStoreIsKeptAsideAndTheStoreStartsEmpty)
{
    struct Case
    {
        const char* what;
        std::string contents;
    };
    // The garbage row passes its length, 10 (three raw bytes and seven letters), because it begins
    // with a NUL that would otherwise end the string at once. The last row is valid JSON, yet
    // counts as damaged because the top level must be an object.
    const Case cases[] = {
        {"truncated", "{\n\t\"lives\": 5,\n\t\"name\": \"ab"},
        {"garbage", std::string("\x00\xff\x13garbage", 10)},
        {"empty", ""},
        {"not an object", "[1, 2, 3]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The instance from the previous round must go before its files do; otherwise
        // getInstance() below would return it and never load the new contents.
        UserDefault::destroyInstance();
        fs::remove_all(dir);
        fs::create_directories(dir);
        lines.clear();
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before the store loads.
        std::ofstream(UserDefault::getFilePath(), std::ios::binary) << c.contents;

        UserDefault* ud = UserDefault::getInstance();
        EXPECT_EQ(ud->getIntegerForKey("lives", -1), -1);
        EXPECT_TRUE(logged("damaged"));
        std::vector<std::string> names = entries();
        ASSERT_EQ(names.size(), 1u);
        // rfind with position 0 is a prefix test, leaving the rest of the name open. As the sole
        // entry, this file also shows that no new store is written before a flush.
        EXPECT_EQ(names[0].rfind("UserDefault.json.damaged-", 0), 0u) << names[0];
        std::ifstream kept(dir + names[0], std::ios::binary);
        std::string keptText((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
        EXPECT_EQ(keptText, c.contents);

        // The store works again from empty.
        ud->setIntegerForKey("lives", 3);
        ASSERT_TRUE(ud->flush());
        EXPECT_EQ(restart()->getIntegerForKey("lives"), 3);
    }
}

TEST_F(FilesUserDefault, FailedFlushKeepsValuesInMemory)
{
    UserDefault* ud = UserDefault::getInstance();
    ud->setStringForKey("k", "v");
    // A directory where the store file should be makes the rename fail.
    fs::create_directories(UserDefault::getFilePath() + "/blocker");
    // A failed flush must keep the value marked as unsaved, or the retry below would find nothing
    // to write and the restart would lose "k".
    EXPECT_FALSE(ud->flush());
    EXPECT_TRUE(logged("flush"));
    EXPECT_EQ(ud->getStringForKey("k"), "v");
    fs::remove_all(UserDefault::getFilePath());
    EXPECT_TRUE(ud->flush()); // still dirty, so written now
    EXPECT_EQ(restart()->getStringForKey("k"), "v");
}

// Strings come back byte for byte, whatever their bytes; only keys must be UTF-8.
TEST_F(FilesUserDefault, EveryStringIsStoredByteExact)
{
    struct Case
    {
        const char* key;
        std::string value;
    };
    // "a\x80" and "b" are separate literals because b is a hex digit and would be read as part of
    // the escape. The NUL row gives its length, 3, so the text does not end after "a".
    const Case cases[] = {
        {"utf8", "caf\xC3\xA9 \xE4\xB8\xAD"},
        {"latin1", "caf\xE9"},
        {"lone continuation", "a\x80"
                              "b"},
        {"cut sequence", "\xE4\xB8"},
        {"overlong slash", "\xC0\xAF"},
        {"surrogate", "\xED\xA0\x80"},
        {"ff fe", "\xFF\xFE"},
        {"nul inside", std::string("a\0b", 3)},
        {"empty", ""},
    };
    UserDefault* ud = UserDefault::getInstance();
    for (const auto& c : cases)
        ud->setStringForKey(c.key, c.value);
    ASSERT_TRUE(ud->flush());
    ud = restart();
    // The default "missing" tells a stored empty string from a key that was lost.
    for (const auto& c : cases)
        EXPECT_EQ(ud->getStringForKey(c.key, "missing"), c.value) << c.key;
    EXPECT_TRUE(lines.empty());
    // UTF-8 text stays readable in the file.
    EXPECT_NE(fileText(UserDefault::getFilePath()).find("\"caf\xC3\xA9 \xE4\xB8\xAD\""), std::string::npos);

    // A key that is not UTF-8 is refused with a log line. It does not make the following flush
    // fail, and after a restart the key is simply absent.
    ud->setStringForKey("bad\xFFkey", "v");
    EXPECT_TRUE(logged("not UTF-8"));
    ASSERT_TRUE(ud->flush());
    EXPECT_EQ(restart()->getStringForKey("bad\xFFkey", "absent"), "absent");
}

// Only a file that was read and does not parse is damaged: one that cannot be
// read stays where it is, and is not written over while it cannot be read.
TEST_F(FilesUserDefault, StoreThatCannotBeReadIsNeitherSetAsideNorOverwritten)
{
    UserDefault* ud = UserDefault::getInstance();
    ud->setIntegerForKey("max_level", 412);
    ud->setIntegerForKey("lives", 5);
    ud->setStringForKey("gone", "x");
    ASSERT_TRUE(ud->flush());
    const std::string stored = fileText(UserDefault::getFilePath());

    // Every read fails for a while (an I/O error, not bad content).
    FileUtils* fu = FileUtils::getInstance();
    // Mimics a failing read(): -1 with errno set. fileText() uses its own stream and so can still
    // see the real contents below.
    fu->setRawReadForTesting([](int, unsigned char*, size_t) -> long {
        errno = EIO;
        return -1;
    });
    lines.clear();
    ud = restart();
    EXPECT_TRUE(logged("cannot be read"));
    EXPECT_FALSE(logged("damaged"));
    // The file holds 412, but the store could not load it and answers with the default. Writing
    // this state out would destroy the stored level, which is why flush must refuse.
    EXPECT_EQ(ud->getIntegerForKey("max_level", 1), 1);
    ud->setIntegerForKey("lives", 4);
    ud->deleteValueForKey("gone");
    EXPECT_FALSE(ud->flush());
    EXPECT_TRUE(logged("still cannot be read"));
    EXPECT_EQ(fileText(UserDefault::getFilePath()), stored);
    EXPECT_EQ(entries(), std::vector<std::string>{"UserDefault.json"});

    // Readable again: the file is merged under what changed meanwhile.
    fu->setRawReadForTesting(nullptr);
    // The file has max_level 412, lives 5 and gone "x"; memory has lives 4 and a deletion. Merging
    // gives 412, 4 and no "gone". The deletion has to be remembered as a change, or the file would
    // bring the key back.
    ASSERT_TRUE(ud->flush());
    ud = restart();
    EXPECT_EQ(ud->getIntegerForKey("max_level"), 412);
    EXPECT_EQ(ud->getIntegerForKey("lives"), 5 - 1);
    EXPECT_EQ(ud->getStringForKey("gone", "deleted"), "deleted");
}

TEST_F(FilesUserDefault, StoreUnderARelativeWritableFolderLoads)
{
    const std::string relative = fs::relative(dir, fs::current_path()).string();
    ASSERT_FALSE(relative.empty());
    // Guards the premise: with an absolute path the test would pass without trying the relative
    // case.
    ASSERT_NE(relative.front(), '/');
    UserDefault* ud = UserDefault::getInstance();
    ud->setIntegerForKey("max_level", 77);
    ASSERT_TRUE(ud->flush());
    // The store is dropped before the path changes, so the next getInstance() has to load the same
    // file through its relative name.
    UserDefault::destroyInstance();

    FileUtils::getInstance()->setWritablePath(relative);
    lines.clear();
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("max_level"), 77);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(entries(), std::vector<std::string>{"UserDefault.json"});
}

TEST_F(FilesUserDefault, DirectoryInPlaceOfTheStoreIsLeftAlone)
{
    // The inner folder shows that the directory is neither replaced nor emptied. Since the path
    // cannot be read as a file, it is not treated as damaged and keeps its name.
    fs::create_directories(UserDefault::getFilePath() + "/inside");
    UserDefault* ud = UserDefault::getInstance();
    EXPECT_TRUE(logged("cannot be read"));
    EXPECT_TRUE(fs::is_directory(UserDefault::getFilePath() + "/inside"));
    ud->setIntegerForKey("k", 1);
    EXPECT_FALSE(ud->flush());
    // The refused flush must not leave a temporary file behind either.
    EXPECT_EQ(entries(), std::vector<std::string>{"UserDefault.json"});
}

// A writer killed between writing its temporary file and the rename: the next
// load removes what it left, keeps the last store, and leaves other processes' files.
TEST_F(FilesUserDefault, TemporaryFileOfAKilledWriteIsRemovedAtTheNextLoad)
{
    UserDefault* ud = UserDefault::getInstance();
    ud->setStringForKey("k", "committed");
    ASSERT_TRUE(ud->flush());
    // A write in progress in a live process (pid 1 always runs) and an unrelated name.
    const std::string live = UserDefault::getFilePath() + ".tmp-1-0";
    const std::string other = UserDefault::getFilePath() + ".tmp-notapid";
    std::ofstream(live) << "live";
    std::ofstream(other) << "other";

    // The pipe is made before the fork so both processes share it: the child sends one byte once
    // its partial write is done, and the parent waits for that byte.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child must never return into the test runner. If flush() does come back, _exit ends it
    // without cleanup, and the WIFSIGNALED check in the parent can then fail.
    if (child == 0) {
        ::close(ready[0]);
        const int signal = ready[1];
        // Half of the bytes reach the temporary file, then the writer waits to be killed.
        FileUtils::getInstance()->setRawWriteForTesting([signal](int fd, const unsigned char* buf, size_t n) {
            const long half = static_cast<long>(::write(fd, buf, n / 2));
            const char c = half > 0 ? 1 : 0;
            (void)!::write(signal, &c, 1);
            // pause() returns after a handled signal, hence the loop. The return below it is never
            // reached.
            while (true)
                ::pause();
            return half;
        });
        UserDefault* store = UserDefault::getInstance();
        store->setStringForKey("k", std::string(1 << 20, 'x'));
        store->flush();
        ::_exit(3);
    }
    ::close(ready[1]);
    // The child is killed in any case; a child that never reaches the write fails the test, not hangs it.
    pollfd wait{ready[0], POLLIN, 0};
    // Waits at most 20 seconds. poll also wakes when the child dies and its end of the pipe
    // closes, but then read() returns 0 and `wrote` stays false. That works because the parent has
    // closed its own write end.
    const bool signalled = ::poll(&wait, 1, 20000) == 1;
    char c = 0;
    const bool wrote = signalled && ::read(ready[0], &c, 1) == 1 && c == 1;
    ::close(ready[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    // Collects the child before the reload: until then a killed process remains as a zombie whose
    // pid still exists.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(wrote) << "the child did not reach its write";
    ASSERT_TRUE(WIFSIGNALED(status));

    const std::string left = "UserDefault.json.tmp-" + std::to_string(child) + "-";
    // Four entries: the committed store, the two planted files and the child's half-written one,
    // whose name carries the child's pid.
    const std::vector<std::string> before = entries();
    ASSERT_EQ(before.size(), 4u);
    ASSERT_EQ(std::count_if(before.begin(), before.end(),
                            [&](const std::string& name) { return name.rfind(left, 0) == 0; }),
              1);

    lines.clear();
    // Loading removes the file whose pid belongs to the dead child. The one for pid 1 stays
    // because that process is alive, and "notapid" stays because it names no process.
    ud = restart();
    EXPECT_EQ(ud->getStringForKey("k"), "committed");
    EXPECT_EQ(entries(), (std::vector<std::string>{"UserDefault.json", "UserDefault.json.tmp-1-0",
                                                   "UserDefault.json.tmp-notapid"}));
    EXPECT_TRUE(logged("interrupted write"));
}

} // namespace

/*
 * Exercises the file layer: how names turn into full paths, and how files are read, written,
 * listed and removed. A name is normalised, tried against the search paths in order with the
 * package root last, and the path found is cached. A read then asks the read cache, opens the
 * file, and passes a complete result through the read filter. The tests share one FileUtils
 * singleton, built anew for each of them, and work in an output folder named after the running
 * test, next to a fixed package folder that they read from.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "LogCapture.h"
#include "base/Log.h"
#include "platform/FileUtils.h"

using namespace fenmo2d;
namespace fs = std::filesystem;

namespace {

// The package's root folder on disk, and the full-path form of packaged files.
const std::string kAssets = std::string(PLUMORA_TEST_DATA) + "/files/pkg/assets/";
// Packaged files are reported under this short prefix, not by their place on disk, so expected
// paths use it while kAssets names the same folder for direct access.
const std::string kRoot = "assets/";

// Goes around FileUtils, so test input does not depend on the code under test. The temporary
// stream closes at the end of its statement, and the file is complete when this returns.
void writeFile(const std::string& path, const std::string& text)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class FilesFileUtils : public ::testing::Test, protected fenmo2d::test::LogCapture
{
  protected:
    void SetUp() override
    {
        out = std::string(PLUMORA_TEST_OUT) + "/files_fu/" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
        // Cleared before the test and not after, so leftovers of an earlier run cannot satisfy a
        // check, and the files of the last run stay there to look at.
        fs::remove_all(out);
        fs::create_directories(out);
        fu = FileUtils::getInstance();
        fu->setDefaultResourceRootPath(kAssets);
        fu->setWritablePath(out + "writable");
    }
    // Search paths, caches and hooks live in the singleton. Dropping it also drops hooks that hold
    // references to a finished test's local variables.
    void TearDown() override { FileUtils::destroyInstance(); }
    size_t countLogged(const std::string& part) const { return static_cast<size_t>(count(part)); }

    FileUtils* fu = nullptr;
    std::string out;
};

TEST_F(FilesFileUtils, SearchPathOrderAndPackageRootLast)
{
    writeFile(out + "first/img/candy.txt", "first copy");
    writeFile(out + "second/img/candy.txt", "second copy");
    writeFile(out + "second/only_second.txt", "2");

    // Three spellings on purpose: without a trailing slash, with one, and relative. They come back
    // with the slash added, the relative one is placed under the package root, and the root itself
    // is appended last.
    fu->setSearchPaths({out + "first", out + "second/", "lang"});
    EXPECT_EQ(fu->getSearchPaths(),
              (std::vector<std::string>{out + "first/", out + "second/", kRoot + "lang/", kRoot}));

    struct Case
    {
        const char* name;
        std::string expected;
    };
    const Case cases[] = {
        {"img/candy.txt", out + "first/img/candy.txt"},
        {"only_second.txt", out + "second/only_second.txt"},
        {"en.plist", kRoot + "lang/en.plist"}, // relative search path under the package root
        {"only_root.txt", kRoot + "only_root.txt"},
        {"missing.txt", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fu->fullPathForFilename(c.name), c.expected) << c.name;
    }
    EXPECT_EQ(fu->getStringFromFile("img/candy.txt"), "first copy");

    // The cache follows search path changes.
    fu->setSearchPaths({out + "second"});
    EXPECT_EQ(fu->fullPathForFilename("img/candy.txt"), out + "second/img/candy.txt");
    fu->addSearchPath(out + "first", true);
    EXPECT_EQ(fu->fullPathForFilename("img/candy.txt"), out + "first/img/candy.txt");
    // With an empty list the package root still remains, so the packaged copy is found.
    fu->setSearchPaths({});
    EXPECT_EQ(fu->fullPathForFilename("img/candy.txt"), kRoot + "img/candy.txt");
}

TEST_F(FilesFileUtils, WritableDirectoryFirstOverridesThePackage)
{
    std::string writable = fu->getWritablePath();
    EXPECT_EQ(writable, out + "writable/");
    ASSERT_TRUE(fu->createDirectory(writable + "img"));
    // The writable folder exists but is not a search path yet, so the packaged copy answers. This
    // lookup also fills the path cache, which addSearchPath() below has to drop for the downloaded
    // copy to win.
    EXPECT_EQ(fu->getStringFromFile("img/candy.txt"), "package copy\n");

    ASSERT_TRUE(fu->writeStringToFile("downloaded copy", writable + "img/candy.txt"));
    fu->addSearchPath(writable, true);
    EXPECT_EQ(fu->getSearchPaths().front(), writable);
    EXPECT_EQ(fu->getStringFromFile("img/candy.txt"), "downloaded copy");
    EXPECT_EQ(fu->fullPathForFilename("only_root.txt"), kRoot + "only_root.txt");
}

TEST_F(FilesFileUtils, RewriteHookSeesEachSearchPathCandidate)
{
    writeFile(out + "stored/d/3f.bin", "stored bytes");
    fu->setSearchPaths({out + "writable/"});
    std::vector<std::pair<std::string, std::string>> seen;
    std::string stored = out + "stored/";
    // The hook gets the search path joined with the name's own folder, and the bare file name:
    // img/x.plist under the root arrives as "assets/img/" and "x.plist". What it returns is the
    // path that is tried.
    fu->setSearchPathRewrite([&](const std::string& dir, const std::string& file) {
        seen.emplace_back(dir, file);
        // Maps the logical img/x.plist under the package root only.
        if (dir == kRoot + "img/" && file == "x.plist") return stored + "d/3f.bin";
        return dir + file;
    });
    EXPECT_EQ(fu->fullPathForFilename("img/x.plist"), stored + "d/3f.bin");
    // Two candidates in search order: the writable folder, where nothing is found, and then the
    // package root.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(out + "writable/img/", std::string("x.plist")));
    EXPECT_EQ(seen[1], std::make_pair(kRoot + "img/", std::string("x.plist")));
    EXPECT_EQ(fu->getStringFromFile("img/x.plist"), "stored bytes");

    // Found paths are cached: no second walk.
    seen.clear();
    EXPECT_EQ(fu->fullPathForFilename("img/x.plist"), stored + "d/3f.bin");
    EXPECT_TRUE(seen.empty());
    // Absolute names bypass the search paths and the hook.
    EXPECT_EQ(fu->fullPathForFilename(kAssets + "only_root.txt"), kAssets + "only_root.txt");
    EXPECT_EQ(fu->fullPathForFilename(kRoot + "only_root.txt"), kRoot + "only_root.txt");
    EXPECT_TRUE(seen.empty());

    // An empty rewrite result skips that search path.
    fu->setSearchPathRewrite([](const std::string&, const std::string&) { return std::string(); });
    EXPECT_EQ(fu->fullPathForFilename("only_root.txt"), "");
}

TEST_F(FilesFileUtils, MissingFileNoticeOncePerNameAndSwitchable)
{
    EXPECT_TRUE(fu->isPopupNotify());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(fu->fullPathForFilename("ghost.png"), "");
        EXPECT_TRUE(fu->getDataFromFile("ghost.png").isNull());
    }
    // Six lookups of the same missing name, two per round, lead to a single notice.
    EXPECT_EQ(countLogged("ghost.png"), 1u);
    EXPECT_FALSE(fu->isFileExist("ghost2.png")); // existence checks are silent
    EXPECT_EQ(countLogged("ghost2.png"), 0u);

    // While notices are off a miss leaves no line in the log, and turning them on again does not
    // bring it back.
    fu->setPopupNotify(false);
    EXPECT_EQ(fu->fullPathForFilename("quiet.png"), "");
    fu->setPopupNotify(true);
    EXPECT_EQ(countLogged("quiet.png"), 0u);
    EXPECT_EQ(fu->fullPathForFilename("loud.png"), "");
    EXPECT_EQ(countLogged("loud.png"), 1u);
    EXPECT_EQ(fu->getStringFromFile("ghost.png"), "");
    EXPECT_EQ(fu->fullPathForFilename(out + "absent.png"), "");
}

TEST_F(FilesFileUtils, ReadFilterRunsAfterWholeReads)
{
    std::vector<std::string> filtered;
    fu->setReadFilter([&](const std::string& fullPath, Data& data) {
        filtered.push_back(fullPath);
        // Flipping bit 0x20 swaps the case of ASCII letters, turns a space into 0 and the newline,
        // 0x0a, into 0x2a, an asterisk. "root only\n" therefore reads as "ROOT", a zero byte,
        // "ONLY*".
        for (size_t i = 0; i < data.getSize(); ++i)
            data.getBytes()[i] ^= 0x20;
    });
    // The length is given because the expected text has a zero byte in the middle.
    EXPECT_EQ(fu->getStringFromFile("only_root.txt"), std::string("ROOT\0ONLY*", 10));
    EXPECT_EQ(filtered, std::vector<std::string>{kRoot + "only_root.txt"});
    EXPECT_TRUE(fu->getDataFromFile("ghost.bin").isNull());
    EXPECT_EQ(filtered.size(), 1u); // not for failed reads
}

TEST_F(FilesFileUtils, ShortAndNonRegularReadsFail)
{
    // Kernel attribute files report a page as their size but hold less:
    // a real short read.
    const std::string attr = "/sys/kernel/mm/transparent_hugepage/enabled";
    struct stat st;
    // Runs just where the kernel offers this file with a reported size of one 4096-byte page;
    // elsewhere the simulated read below covers the case alone.
    if (::stat(attr.c_str(), &st) == 0 && st.st_size == 4096) {
        EXPECT_TRUE(fu->getDataFromFile(attr).isNull());
        EXPECT_EQ(countLogged("short read"), 1u);
    }
    // A simulated short read fails and skips the read filter.
    bool filtered = false;
    fu->setReadFilter([&](const std::string&, Data&) { filtered = true; });
    int calls = 0;
    // The file has 10 bytes. The first call delivers 3 and the next reports the end, so the total
    // falls 7 short and the read must fail instead of returning a partial result.
    fu->setRawReadForTesting([&calls](int fd, unsigned char* buf, size_t count) {
        // The first three bytes, then end of file.
        return calls++ == 0 ? static_cast<long>(::read(fd, buf, count < 3 ? count : 3)) : 0L;
    });
    EXPECT_TRUE(fu->getDataFromFile("only_root.txt").isNull());
    EXPECT_FALSE(filtered);
    // Null brings the real read back, so the same file now loads in full and reaches the filter.
    fu->setRawReadForTesting(nullptr);
    EXPECT_EQ(fu->getDataFromFile("only_root.txt").getSize(), 10u);
    EXPECT_TRUE(filtered);
    fu->setReadFilter(nullptr);
    // A directory or a FIFO is not read.
    EXPECT_TRUE(fu->getDataFromFile(out).isNull());
    std::string fifo = out + "pipe";
    // Opening a FIFO for reading normally blocks until a writer appears, and there is none here.
    // The file type has to be noticed first, or the test would hang.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(fu->fullPathForFilename(fifo), "");
    EXPECT_TRUE(fu->getDataFromFile(fifo).isNull());
    // An empty file reads as empty without an error.
    writeFile(out + "empty.txt", "");
    // An empty file and a failed read both give null data; the empty log is what tells them apart
    // here, and getFileSize() does so with 0 against -1.
    lines.clear();
    EXPECT_TRUE(fu->getDataFromFile(out + "empty.txt").isNull());
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(fu->getFileSize(out + "empty.txt"), 0);
    EXPECT_EQ(fu->getFileSize("only_root.txt"), 10);
    EXPECT_EQ(fu->getFileSize("ghost.txt"), -1);
}

TEST_F(FilesFileUtils, DirectoriesAndFileOperations)
{
    std::string deep = out + "a/b/c";
    EXPECT_FALSE(fu->isDirectoryExist(deep));
    ASSERT_TRUE(fu->createDirectory(deep));
    EXPECT_TRUE(fu->isDirectoryExist(deep));
    EXPECT_TRUE(fu->isDirectoryExist(deep + "/"));
    EXPECT_TRUE(fu->isDirectoryExist("img")); // relative, under the package root
    EXPECT_FALSE(fu->isDirectoryExist("only_root.txt"));
    EXPECT_FALSE(fu->isFileExist("img"));

    ASSERT_TRUE(fu->writeStringToFile("x", deep + "/f.txt"));
    EXPECT_TRUE(fu->isFileExist(deep + "/f.txt"));
    // Entries come back as full paths, and a folder is marked by its trailing slash.
    EXPECT_EQ(fu->listFiles(out + "a/b"), (std::vector<std::string>{out + "a/b/c/"}));
    EXPECT_EQ(fu->listFiles(deep), (std::vector<std::string>{deep + "/f.txt"}));
    // This form takes a folder and two names inside it; the two-argument form below takes complete
    // paths.
    ASSERT_TRUE(fu->renameFile(deep, "f.txt", "g.txt"));
    EXPECT_FALSE(fu->isFileExist(deep + "/f.txt"));
    EXPECT_TRUE(fu->isFileExist(deep + "/g.txt"));
    EXPECT_FALSE(fu->renameFile(deep + "/none", deep + "/other"));
    ASSERT_TRUE(fu->removeFile(deep + "/g.txt"));
    EXPECT_FALSE(fu->removeFile(deep + "/g.txt"));

    ASSERT_TRUE(fu->writeStringToFile("y", deep + "/h.txt"));
    // The folder still holds b/c/h.txt, so removal has to work through the whole tree.
    ASSERT_TRUE(fu->removeDirectory(out + "a"));
    EXPECT_FALSE(fu->isDirectoryExist(out + "a"));
    EXPECT_FALSE(fu->removeDirectory(out + "a"));
}

TEST_F(FilesFileUtils, AtomicWriteReplacesAndLeavesNoTemporaryFile)
{
    std::string target = out + "save.bin";
    // Longer than the four bytes written next, so writing over it without cutting the rest would
    // show up in the size.
    ASSERT_TRUE(fu->writeStringToFile("old contents that are longer", target));
    Data data;
    const unsigned char bytes[] = {0, 1, 2, 255};
    data.copy(bytes, sizeof(bytes));
    ASSERT_TRUE(fu->writeDataToFile(data, target));
    Data back = fu->getDataFromFile(target);
    ASSERT_EQ(back.getSize(), 4u);
    EXPECT_EQ(back.getBytes()[3], 255);
    // The listing must hold nothing but the target, so a temporary file left behind by the write
    // would be caught.
    EXPECT_EQ(fu->listFiles(out), std::vector<std::string>{target});

    // A failed write leaves the old file alone.
    EXPECT_FALSE(fu->writeStringToFile("z", out + "no/such/dir/file"));
    // The target is an existing folder, so the write must fail, and it too may leave nothing
    // behind.
    EXPECT_FALSE(fu->writeStringToFile("z", out));
    EXPECT_EQ(fu->getFileSize(target), 4);
    EXPECT_EQ(fu->listFiles(out), std::vector<std::string>{target});
}

TEST_F(FilesFileUtils, DefaultRootAndWritablePath)
{
    // Starts over with a new instance, because SetUp has already set the root and the writable
    // path whose defaults are tested here.
    FileUtils::destroyInstance();
    fu = FileUtils::getInstance();
    EXPECT_EQ(fu->getDefaultResourceRootPath(), "assets/");
    EXPECT_EQ(fu->getSearchPaths(), std::vector<std::string>{"assets/"});

    std::string xdg = out + "xdg";
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied at once, since the pointer from getenv may no longer be valid after setenv changes
    // the variable.
    std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    // With no path set, the first request works it out from the environment and creates the
    // folder.
    std::string writable = fu->getWritablePath();
    // The environment belongs to the whole process, so it is put back before any check: to the
    // saved value, or to unset if there was none.
    if (old) {
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
    EXPECT_EQ(writable, xdg + "/plumora/");
    EXPECT_TRUE(fu->isDirectoryExist(writable));

    // Packaged full paths resolve against the working directory until the package is placed.
    EXPECT_EQ(fu->getPackageBaseDir(), "");
    EXPECT_EQ(fu->fullPathForFilename("only_root.txt"), "");
    // The same name has just been looked up without success; placing the package must make it
    // resolvable, so the earlier miss may not stick.
    fu->setPackageBaseDir(std::string(PLUMORA_TEST_DATA) + "/files/pkg");
    EXPECT_EQ(fu->getPackageBaseDir(), std::string(PLUMORA_TEST_DATA) + "/files/pkg/");
    EXPECT_EQ(fu->fullPathForFilename("only_root.txt"), kRoot + "only_root.txt");

    lines.clear();
    fu->setDefaultResourceRootPath(out + "res");
    // The rejected path is reported and changes neither the root prefix nor the package base set
    // above.
    EXPECT_EQ(countLogged("does not end in assets/"), 1u);
    EXPECT_EQ(fu->getDefaultResourceRootPath(), "assets/");
    EXPECT_EQ(fu->getPackageBaseDir(), std::string(PLUMORA_TEST_DATA) + "/files/pkg/");
}

TEST_F(FilesFileUtils, PackagedFullPathsResolveUnderThePackageBase)
{
    struct Case
    {
        // The name as passed in; isAbsolutePath() counts the "assets/" prefix as absolute just
        // like a real disk path.
        std::string path;
        bool absolute;
        long size; // -1: missing
    };
    const Case cases[] = {
        {kRoot + "only_root.txt", true, 10},
        {kRoot + "img/candy.txt", true, 13},
        {kAssets + "only_root.txt", true, 10},
        {"only_root.txt", false, 10},
        {"assets", false, -1}, // a name, not the package root
        {kRoot + "ghost.txt", true, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fu->isAbsolutePath(c.path), c.absolute) << c.path;
        EXPECT_EQ(fu->getFileSize(c.path), c.size) << c.path;
        // One column serves two checks: a size of 0 or more means the file exists, and -1 means it
        // does not.
        EXPECT_EQ(fu->isFileExist(c.path), c.size >= 0) << c.path;
    }
    EXPECT_EQ(fu->getStringFromFile(kRoot + "img/candy.txt"), "package copy\n");
    EXPECT_TRUE(fu->isDirectoryExist(kRoot + "lang"));
    EXPECT_EQ(fu->listFiles(kRoot + "lang"), std::vector<std::string>{kRoot + "lang/en.plist"});
    EXPECT_EQ(fu->listFiles("lang"), std::vector<std::string>{kRoot + "lang/en.plist"});
}

TEST_F(FilesFileUtils, ReadCacheAnswersBeforeTheFileIsOpened)
{
    std::vector<std::string> asked, filtered;
    // The parameter out hides the fixture's folder of the same name. Returning false sends the
    // read on to the file, and returning true makes the filled data the answer.
    fu->setReadCache([&](const std::string& fullPath, Data& out) {
        asked.push_back(fullPath);
        if (fullPath != kRoot + "img/candy.txt") return false;
        out.copy(reinterpret_cast<const unsigned char*>("cached"), 6);
        return true;
    });
    fu->setReadFilter([&](const std::string& fullPath, Data&) { filtered.push_back(fullPath); });
    EXPECT_EQ(fu->getStringFromFile("img/candy.txt"), "cached");
    EXPECT_EQ(fu->getStringFromFile("only_root.txt"), "root only\n");
    // The cache is asked with the resolved full path and not with the name the caller used, so its
    // keys have to be full paths.
    EXPECT_EQ(asked, (std::vector<std::string>{kRoot + "img/candy.txt", kRoot + "only_root.txt"}));
    EXPECT_EQ(filtered, std::vector<std::string>{kRoot + "only_root.txt"}); // a hit is not filtered
}

} // namespace

namespace {

// Names are normalised before they meet a search path, and none may climb out
// of it: a file beside the package or above a search path stays out of reach.
TEST_F(FilesFileUtils, NamesThatClimbOutOfTheirSearchPathAreRefused)
{
    // A package of its own, because the test needs files directly beside assets/ and above a
    // search path that really exist: a refusal then cannot be mistaken for a missing file.
    const std::string base = out + "pkg/";
    writeFile(base + "assets/img/candy.txt", "candy");
    writeFile(base + "assets/top.txt", "top");
    writeFile(base + "outside.bin", "beside the package");
    writeFile(out + "sp/inner.txt", "inner");
    writeFile(out + "secret.bin", "above the search path");
    fu->setPackageBaseDir(base);
    fu->setSearchPaths({out + "sp"});

    struct Case
    {
        std::string name;
        std::string expected; // "" when refused or missing
        bool refused;
    };
    // In "img/../../outside.bin" the first step up cancels img and the second leaves the search
    // path, so it is refused. "assets/../assets/top.txt" leaves and comes back; what counts is the
    // normalised result, which lies under the root again.
    const Case cases[] = {
        {"img/../top.txt", kRoot + "top.txt", false},
        {"./img//candy.txt", kRoot + "img/candy.txt", false},
        {"img/./../img/candy.txt", kRoot + "img/candy.txt", false},
        {"inner.txt", out + "sp/inner.txt", false},
        {"../outside.bin", "", true},
        {"img/../../outside.bin", "", true},
        {"../secret.bin", "", true},
        {"..", "", true},
        {kRoot + "../outside.bin", "", true},
        {kRoot + "img/../../top.txt", "", true},
        {kRoot + "../assets/top.txt", kRoot + "top.txt", false},
        // Absolute names are meant to be absolute: they are only normalised.
        {base + "assets/../outside.bin", base + "outside.bin", false},
        {out + "sp/../secret.bin", out + "secret.bin", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        EXPECT_EQ(fu->fullPathForFilename(c.name), c.expected);
        EXPECT_EQ(countLogged("climbs out"), c.refused ? 1u : 0u);
        // A second lookup of the same name, after the notices were counted, as a refusal is
        // reported once per name.
        EXPECT_EQ(fu->getDataFromFile(c.name).isNull(), c.expected.empty());
    }
    // Once per name.
    lines.clear();
    EXPECT_EQ(fu->fullPathForFilename("../outside.bin"), "");
    EXPECT_EQ(countLogged("climbs out"), 0u);

    // Folders and search paths follow the same rule.
    EXPECT_FALSE(fu->isDirectoryExist("../"));
    // Going up from img ends at the search path itself, which is still inside.
    EXPECT_TRUE(fu->isDirectoryExist("img/.."));
    EXPECT_TRUE(fu->listFiles("img/../..").empty());
    lines.clear();
    fu->setSearchPaths({"../", "img/..", out + "sp/../sp"});
    EXPECT_EQ(countLogged("climbs out of the package"), 1u);
    // "../" is dropped with a notice, "img/.." shrinks to the package root and the third becomes
    // sp/. The root keeps the place it was given and is not appended a second time.
    EXPECT_EQ(fu->getSearchPaths(), (std::vector<std::string>{kRoot, out + "sp/"}));
}

TEST_F(FilesFileUtils, RelativeWritableFolderIsTakenFromTheWorkingDirectory)
{
    const std::string cwd = fs::current_path().string();
    fu->setWritablePath("rel/./store");
    // The "." step disappears, a trailing slash is added, and the result is tied to the working
    // directory.
    EXPECT_EQ(fu->getWritablePath(), cwd + "/rel/store/");
    EXPECT_TRUE(fu->isAbsolutePath(fu->getWritablePath()));
}

} // namespace

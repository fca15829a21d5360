#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "bigfile_fixture.h"

using namespace store_test;

namespace {

const std::string kKey = "com.plumora.rules";

const std::string kManifest = R"({
  "path": {
    "img/x.plist": {"fileName": "d/3f.bin"},
    "top.png": {"fileName": "t.bin"},
    "img/deep.png": {"fileName": "a/b/c.bin"},
    "img/num.png": {"fileName": 5},
    "img/n.png": null,
    "img/ghost.png": {"fileName": "d/none.bin"},
    "img/up.png": {"fileName": "../../outside.bin"},
    "img/abs.png": {"fileName": "/etc/hostname"}
  },
  "decode": {"a/b.png": 1, "n.png": null, "d/3f.bin": true}
})";

class BigFileRules : public StoreTest
{
};

TEST_F(BigFileRules, NoManifestMeansAnInactiveStore)
{
    answerPackageName(kKey);
    std::string base = out + "pkg/";
    writeFile(base + "assets/img/x.plist", "plain");
    files->setPackageBaseDir(base);

    BigFile* store = BigFile::getInstance();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(BigFile::inited);
    EXPECT_EQ(BigFile::getInstance(), store);
    EXPECT_FALSE(store->isStoreActive());
    EXPECT_FALSE(store->isManifestReady());
    EXPECT_EQ(store->getManifestPath(), "");

    for (const char* path : {"assets/a/b.png", "assets/d/3f.bin", "a/b.png", ""})
        EXPECT_FALSE(store->needDecode(path)) << path;
    std::string dir = "assets/img/", file = "x.plist";
    store->targetFileNameFromDirAndFile(dir, file);
    EXPECT_EQ(dir + file, "assets/img/x.plist");
    EXPECT_EQ(files->fullPathForFilename("img/x.plist"), "assets/img/x.plist");
    EXPECT_EQ(text(files->getDataFromFile("img/x.plist")), "plain");
}

TEST_F(BigFileRules, ResourceRootIsWhatPrecedesTheManifestName)
{
    answerPackageName(kKey);
    const std::string manifest = R"({"path": {}, "decode": {"a/b.png": 1}})";
    // A real file whose absolute path is at most 16 characters.
    char shortPath[] = "/tmp/bfXXXXXX";
    int fd = ::mkstemp(shortPath);
    ASSERT_GE(fd, 0);
    std::string cipherText = enciphered(kKey, manifest);
    ASSERT_EQ(::write(fd, cipherText.data(), cipherText.size()), static_cast<long>(cipherText.size()));
    ::close(fd);
    std::string noName = out + "elsewhere/manifest.bin";
    writeFile(noName, cipherText);
    std::string oddDir = out + "bin/Data/mainDataX/";
    writeFile(oddDir + BigFile::kManifestName, cipherText);

    struct Case
    {
        const char* what;
        std::string searchPath; // "" keeps the default package root
        std::string redirect;   // where the manifest lookup is sent, "" for nowhere
        std::string root;
        std::string decodedPath; // a full path that needDecode accepts
    };
    const Case cases[] = {
        {"package root", "", "", "assets/", "assets/a/b.png"},
        {"absolute search path", out + "abs/", "", out + "abs/", out + "abs/a/b.png"},
        {"first occurrence of the name", oddDir, "", out, out + "a/b.png"},
        {"short path", "", shortPath, "", "a/b.png"},
        {"path without the name", "", noName, "", "a/b.png"},
    };
    makePackage("pkg", manifest, kKey);
    writeFile(out + "abs/" + BigFile::kManifestName, cipherText);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BigFile::resetForTesting();
        files->setSearchPaths(c.searchPath.empty() ? std::vector<std::string>{}
                                                   : std::vector<std::string>{c.searchPath});
        std::string redirect = c.redirect;
        files->setSearchPathRewrite([redirect](const std::string& dir, const std::string& file) {
            return !redirect.empty() && file == "mainData" ? redirect : dir + file;
        });
        BigFile* store = BigFile::getInstance();
        EXPECT_TRUE(store->isStoreActive());
        EXPECT_TRUE(store->isManifestReady());
        EXPECT_EQ(store->getResourceRoot(), c.root);
        EXPECT_TRUE(store->needDecode(c.decodedPath));
        EXPECT_FALSE(store->needDecode(c.decodedPath + "x"));
    }
    ::unlink(shortPath);
}

TEST_F(BigFileRules, NeedDecode)
{
    answerPackageName(kKey);
    makePackage("pkg", kManifest, kKey);
    BigFile* store = BigFile::getInstance();
    ASSERT_EQ(store->getResourceRoot(), "assets/");

    struct Case
    {
        std::string fullPath;
        bool expected;
    };
    const Case cases[] = {
        {"assets/a/b.png", true},
        {"assets/d/3f.bin", true},
        {"assets/n.png", false}, // a null member is not enciphered
        {"assets/c.png", false}, // not listed
        {"a/b.png", false},      // does not contain the resource root
        {"ass", false},          // shorter than the resource root
        {"", false},
        {out + "writable/a/b.png", false},
        {"xxassets/a/b.png", false}, // the first 7 characters are cut, leaving "s/a/b.png"
        {"assetsXa/b.png", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(store->needDecode(c.fullPath), c.expected) << c.fullPath;
}

TEST_F(BigFileRules, TargetFileNameFromDirAndFile)
{
    answerPackageName(kKey);
    makePackage("pkg", kManifest, kKey);
    BigFile* store = BigFile::getInstance();
    const std::string writable = out + "writable/";

    struct Case
    {
        std::string dir, file;
        std::string wantDir, wantFile;
    };
    const Case cases[] = {
        {"assets/img/", "x.plist", "assets/d/", "3f.bin"},
        {"assets/", "top.png", "assets/", "t.bin"},
        {"assets/img/", "deep.png", "assets/a/b/", "c.bin"},
        {"assets/img/", "other.png", "assets/img/", "other.png"}, // unmapped
        {"assets/img/", "n.png", "assets/img/", "n.png"},         // null member
        {"assets/img/", "num.png", "assets/", ""},                // fileName not a string
        {"assets/img/", "up.png", "assets/", ""},                 // would leave the package
        {"assets/img/", "abs.png", "assets/", ""},
        {writable + "img/", "x.plist", writable + "img/", "x.plist"},
        {"", "x.pl", "", "x.pl"},                          // combined path under 7 characters
        {"any7ch/img/", "x.plist", "assets/d/", "3f.bin"}, // the first 7 characters are dropped unseen
    };
    for (const auto& c : cases) {
        std::string dir = c.dir, file = c.file;
        store->targetFileNameFromDirAndFile(dir, file);
        EXPECT_EQ(dir, c.wantDir) << c.dir << c.file;
        EXPECT_EQ(file, c.wantFile) << c.dir << c.file;
    }
}

TEST_F(BigFileRules, LookupsGoThroughTheMapping)
{
    answerPackageName(kKey);
    std::string base = makePackage("pkg", kManifest, kKey);
    writeFile(base + "assets/d/3f.bin", enciphered(kKey, "candy sheet"));
    writeFile(base + "assets/img/x.plist", "unmapped copy that the mapping hides");
    writeFile(base + "assets/img/num.png", "hidden by a mapping to nothing");
    writeFile(out + "outside.bin", "outside the package");
    BigFile::getInstance();
    EXPECT_TRUE(logged("img/up.png is mapped outside the package"));

    EXPECT_EQ(files->fullPathForFilename("img/x.plist"), "assets/d/3f.bin");
    EXPECT_EQ(text(files->getDataFromFile("img/x.plist")), "candy sheet");
    // A stored name that does not exist: the lookup fails (the root is the last search path).
    EXPECT_EQ(files->fullPathForFilename("img/ghost.png"), "");
    EXPECT_EQ(files->fullPathForFilename("img/num.png"), "");
    EXPECT_EQ(files->fullPathForFilename("img/up.png"), "");
    EXPECT_EQ(files->fullPathForFilename("img/abs.png"), "");
    EXPECT_TRUE(files->getDataFromFile("img/ghost.png").isNull());
}

TEST_F(BigFileRules, UnparsableManifestIsLoggedAndMapsNothing)
{
    answerPackageName(kKey);
    struct Case
    {
        const char* what;
        std::string manifest;
        std::string key;
    };
    const Case cases[] = {
        {"wrong key", kManifest, "com.other.app"},
        {"not JSON", "path: d/3f.bin", kKey},
        {"empty file", "", kKey},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BigFile::resetForTesting();
        lines.clear();
        std::string base = makePackage(std::string("pkg_") + std::to_string(&c - cases), c.manifest, c.key);
        std::string stored = enciphered(kKey, "candy sheet");
        writeFile(base + "assets/d/3f.bin", stored);
        BigFile* store = BigFile::getInstance();
        EXPECT_TRUE(store->isStoreActive());
        EXPECT_TRUE(store->isManifestReady());
        EXPECT_TRUE(logged("does not parse"));
        EXPECT_FALSE(store->needDecode("assets/d/3f.bin"));
        std::string dir = "assets/img/", file = "x.plist";
        store->targetFileNameFromDirAndFile(dir, file);
        EXPECT_EQ(dir + file, "assets/img/x.plist");
        // Enciphered files reach the caller as they are stored.
        EXPECT_EQ(text(files->getDataFromFile("d/3f.bin")), stored);
    }
}

TEST_F(BigFileRules, NoPackageNameKeepsTheStoreInactive)
{
    struct Case
    {
        const char* what;
        bool registered;
    };
    for (const Case& c : {Case{"method missing", false}, Case{"empty name", true}}) {
        SCOPED_TRACE(c.what);
        BigFile::resetForTesting();
        lines.clear();
        fenmo2d::JniHelper::unregisterStaticMethod(BigFile::kUtilsClass, "getPackageName",
                                                   "()Ljava/lang/String;");
        if (c.registered) answerPackageName("");
        std::string base = makePackage("pkg", kManifest, kKey);
        writeFile(base + "assets/d/3f.bin", "stored");
        BigFile* store = BigFile::getInstance();
        EXPECT_FALSE(store->isStoreActive());
        EXPECT_FALSE(store->isManifestReady());
        EXPECT_TRUE(logged("no package name"));
        EXPECT_FALSE(store->needDecode("assets/d/3f.bin"));
        EXPECT_EQ(files->fullPathForFilename("img/x.plist"), "");
        EXPECT_EQ(text(files->getDataFromFile("d/3f.bin")), "stored");
    }
}

TEST_F(BigFileRules, CacheKeyedByBaseName)
{
    answerPackageName(kKey);
    makePackage("pkg", kManifest, kKey);
    BigFile* system = BigFile::getInstance();
    unsigned char bytes[] = {1, 2, 3};
    system->saveDataToCache("assets/d/3f.bin", bytes, 3);
    long size = 0;
    EXPECT_EQ(system->getDataFromCache("assets/d/3f.bin", &size),
              nullptr); // the process's store caches nothing

    BigFile* store = BigFile::createForTesting(true);
    store->saveDataToCache("assets/d/3f.bin", bytes, 3);
    unsigned char* hit = store->getDataFromCache("/elsewhere/3f.bin", &size);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(size, 3);
    EXPECT_EQ(hit[2], 3);
    EXPECT_EQ(store->getDataFromCache("assets/d/other.bin", &size), nullptr);
    store->clearDataCache();
    EXPECT_EQ(store->getDataFromCache("assets/d/3f.bin", &size), nullptr);
}

} // namespace

namespace {

// A mapping that names no usable stored file is a store error in the log, and maps to nothing.
TEST_F(BigFileRules, EntriesWithoutAUsableFileNameAreLogged)
{
    answerPackageName(kKey);
    const std::string manifest = R"({
      "path": {
        "ok.png": {"fileName": "d/ok.bin"},
        "unmapped.png": null,
        "num.png": {"fileName": 5},
        "list.png": {"fileName": ["d/ok.bin"]},
        "nofield.png": {},
        "empty.png": {"fileName": ""},
        "text.png": "d/ok.bin",
        "count.png": 3,
        "flag.png": true,
        "array.png": [{"fileName": "d/ok.bin"}]
      },
      "decode": {}
    })";
    std::string base = makePackage("pkg", manifest, kKey);
    writeFile(base + "assets/d/ok.bin", "ok");
    BigFile::getInstance();

    struct Case
    {
        const char* name;
        const char* error; // nullptr: no error
    };
    const Case cases[] = {
        {"ok.png", nullptr},
        {"unmapped.png", nullptr},
        {"num.png", "its fileName is not a string"},
        {"list.png", "its fileName is not a string"},
        {"nofield.png", "its fileName is not a string"},
        {"empty.png", "its fileName is empty"},
        {"text.png", "the entry is not an object"},
        {"count.png", "the entry is not an object"},
        {"flag.png", "the entry is not an object"},
        {"array.png", "the entry is not an object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string prefix = std::string("BigFile: error: ") + c.name + " ";
        EXPECT_EQ(count(prefix), c.error ? 1 : 0);
        if (c.error) { EXPECT_TRUE(logged(prefix + "is mapped to nothing: " + c.error)); }
    }
    EXPECT_EQ(text(files->getDataFromFile("ok.png")), "ok");
    for (const char* broken : {"num.png", "empty.png", "text.png", "array.png"})
        EXPECT_EQ(files->fullPathForFilename(broken), "") << broken;
}

} // namespace

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#include "bigfile_fixture.h"

using namespace store_test;

namespace {

// Packed at build time by respack from tests/data/store/src.
const std::string kPkg = PLUMORA_STORE_PKG;
const std::string kSrc = std::string(PLUMORA_TEST_DATA) + "/store/src/";

class BigFilePackage : public StoreTest
{
  protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        files->setPackageBaseDir(kPkg);
    }
};

TEST_F(BigFilePackage, PackedFilesReadBackAsTheirPlainBytes)
{
    answerPackageName(PLUMORA_STORE_KEY);
    BigFile* store = BigFile::getInstance();
    ASSERT_TRUE(store->isStoreActive());
    ASSERT_TRUE(store->isManifestReady());
    EXPECT_EQ(store->getManifestPath(), "assets/bin/Data/mainData");
    EXPECT_EQ(store->getResourceRoot(), "assets/");
    // The packed bytes really are enciphered.
    ASSERT_NE(readFile(kPkg + "/assets/d/3f.bin"), readFile(kSrc + "img/x.plist"));

    struct Case
    {
        const char* logical;
        std::string fullPath;
    };
    const Case cases[] = {
        {"img/x.plist", "assets/d/3f.bin"},    // mapped and enciphered
        {"img/plain.txt", "assets/d/p1.bin"},  // mapped, stored plain
        {"lang/en.txt", "assets/lang/en.txt"}, // enciphered under its own name
        {"readme.txt", "assets/readme.txt"},   // neither
    };
    for (const auto& c : cases) {
        EXPECT_EQ(files->fullPathForFilename(c.logical), c.fullPath) << c.logical;
        EXPECT_EQ(text(files->getDataFromFile(c.logical)), readFile(kSrc + c.logical)) << c.logical;
    }
    fenmo2d::ValueMap sheet = files->getValueMapFromFile("img/x.plist");
    EXPECT_EQ(sheet["candy"].asString(), "red");
    // The process's store keeps no copies.
    long size = 0;
    EXPECT_EQ(store->getDataFromCache("assets/d/3f.bin", &size), nullptr);
}

TEST_F(BigFilePackage, WritableCopyIsNeitherRewrittenNorDeciphered)
{
    answerPackageName(PLUMORA_STORE_KEY);
    BigFile::getInstance();
    // A downloaded file under the same logical name, holding what happen to be enciphered bytes.
    std::string writable = files->getWritablePath();
    std::string stored = readFile(kPkg + "/assets/d/3f.bin");
    writeFile(writable + "img/x.plist", stored);
    files->addSearchPath(writable, true);

    EXPECT_EQ(files->fullPathForFilename("img/x.plist"), writable + "img/x.plist");
    EXPECT_EQ(text(files->getDataFromFile("img/x.plist")), stored);
    // Names only the package has still come from the package, through the mapping.
    EXPECT_EQ(files->fullPathForFilename("img/plain.txt"), "assets/d/p1.bin");
    EXPECT_EQ(text(files->getDataFromFile("lang/en.txt")), readFile(kSrc + "lang/en.txt"));
}

TEST_F(BigFilePackage, WrongKeyMapsAndDeciphersNothing)
{
    answerPackageName("org.plumora.someoneelse");
    BigFile* store = BigFile::getInstance();
    EXPECT_TRUE(store->isStoreActive());
    EXPECT_TRUE(store->isManifestReady());
    EXPECT_TRUE(logged("does not parse"));
    EXPECT_EQ(files->fullPathForFilename("img/x.plist"), "");
    EXPECT_EQ(text(files->getDataFromFile("lang/en.txt")), readFile(kPkg + "/assets/lang/en.txt"));
    EXPECT_EQ(text(files->getDataFromFile("readme.txt")), readFile(kSrc + "readme.txt"));
}

TEST_F(BigFilePackage, WithoutAManifestEverythingPassesThrough)
{
    answerPackageName(PLUMORA_STORE_KEY);
    files->setPackageBaseDir(std::string(PLUMORA_TEST_DATA) + "/files/pkg");
    BigFile* store = BigFile::getInstance();
    EXPECT_FALSE(store->isStoreActive());
    EXPECT_EQ(files->fullPathForFilename("img/candy.txt"), "assets/img/candy.txt");
    EXPECT_EQ(text(files->getDataFromFile("img/candy.txt")), "package copy\n");
}

TEST_F(BigFilePackage, ShortReadIsNotDeciphered)
{
    answerPackageName(PLUMORA_STORE_KEY);
    // With the cache on, every decipherment leaves a copy behind.
    BigFile* store = BigFile::createForTesting(true);
    long size = 0;
    int calls = 0;
    files->setRawReadForTesting([&calls](int fd, unsigned char* buf, size_t count) {
        // Five bytes, then end of file.
        return calls++ == 0 ? static_cast<long>(::read(fd, buf, count < 5 ? count : 5)) : 0L;
    });
    EXPECT_TRUE(files->getDataFromFile("img/x.plist").isNull());
    EXPECT_EQ(store->getDataFromCache("assets/d/3f.bin", &size), nullptr);

    files->setRawReadForTesting(nullptr);
    std::string plain = readFile(kSrc + "img/x.plist");
    EXPECT_EQ(text(files->getDataFromFile("img/x.plist")), plain);
    unsigned char* cached = store->getDataFromCache("3f.bin", &size);
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(cached), static_cast<size_t>(size)), plain);

    // Cache hits are served without opening the file.
    calls = 0;
    files->setRawReadForTesting([&calls](int, unsigned char*, size_t) {
        ++calls;
        return -1L;
    });
    EXPECT_EQ(text(files->getDataFromFile("img/x.plist")), plain);
    EXPECT_EQ(calls, 0);
    files->setRawReadForTesting(nullptr);
}

} // namespace

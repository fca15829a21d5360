/*
 * Checks reading of zip archives, the rule for safe entry names and in-memory compression. The
 * reader tests write an archive to a temporary path, open it from the file or from bytes, move to
 * an entry, open it and read blocks until a return of 0 for its end or a negative one for an
 * error. The compression test inflates what was deflated and compares it with the starting text,
 * using the engine for gzip and zlib itself for the zlib framing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <zlib.h>

#include "LogCapture.h"
#include "TempPath.h"
#include "ZipFixture.h"
#include "base/ZipReader.h"
#include "base/ZipUtils.h"

using namespace fenmo2d;
using fenmo2d::test::ZipEntry;
namespace fs = std::filesystem;

namespace {

std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ZipReaderTest : public ::testing::Test, protected fenmo2d::test::LogCapture
{
  protected:
    std::string archive = fenmo2d::test::tempPath("zip_reader_test.zip");
    void TearDown() override { fs::remove(archive); }

    // Reads the open reader's current entry in blocks of `block` bytes.
    static std::string readAll(ZipReader& zip, size_t block, long* last = nullptr)
    {
        std::string out;
        std::vector<char> buf(block);
        for (;;) {
            long n = zip.readCurrentEntry(buf.data(), buf.size());
            // The text alone cannot tell a finished entry from a broken one, so the last return
            // value is handed out as well. For 5000 bytes in full blocks of 1024 the returns are
            // four times 1024, then 904, then 0.
            if (last) *last = n;
            if (n <= 0) break;
            EXPECT_LE(static_cast<size_t>(n), block);
            out.append(buf.data(), static_cast<size_t>(n));
        }
        return out;
    }
};

TEST_F(ZipReaderTest, WalksEntriesInOrderAndReadsInBlocks)
{
    std::string big;
    for (int i = 0; i < 5000; ++i)
        big += static_cast<char>('a' + i % 26);
    ASSERT_TRUE(test::writeZip(archive, {{"img/", "", ZipEntry::Kind::Directory},
                                         {"img/a.png", big},
                                         {"empty.txt", ""},
                                         {"link", "img/a.png", ZipEntry::Kind::Symlink}}));
    ZipReader zip;
    ASSERT_TRUE(zip.open(archive));
    EXPECT_EQ(zip.entryCount(), 4u);
    struct Expect
    {
        std::string name;
        bool dir, link;
        std::string data;
    };
    const Expect expected[] = {{"img/", true, false, ""},
                               {"img/a.png", false, false, big},
                               {"empty.txt", false, false, ""},
                               {"link", false, true, "img/a.png"}};
    size_t i = 0;
    for (bool more = zip.goToFirstEntry(); more; more = zip.goToNextEntry(), ++i) {
        // Stops before the table is overrun if the walk yields too many entries; the check on i
        // after the loop catches too few.
        ASSERT_LT(i, std::size(expected));
        SCOPED_TRACE(expected[i].name);
        ZipReader::EntryInfo info;
        ASSERT_TRUE(zip.currentEntryInfo(info));
        EXPECT_EQ(info.name, expected[i].name);
        EXPECT_EQ(info.isDirectory, expected[i].dir);
        EXPECT_EQ(info.isSymlink, expected[i].link);
        EXPECT_EQ(info.uncompressedSize, expected[i].data.size());
        ASSERT_TRUE(zip.openCurrentEntry());
        long last = 1;
        EXPECT_EQ(readAll(zip, 1024, &last), expected[i].data);
        EXPECT_EQ(last, 0);
        zip.closeCurrentEntry();
    }
    EXPECT_EQ(i, 4u);
    EXPECT_FALSE(zip.goToNextEntry());
    ZipReader::EntryInfo none;
    EXPECT_FALSE(zip.currentEntryInfo(none));
    // With a size of 0 nothing can be written. A negative result is asked for because 0 would mean
    // a normal end of entry.
    EXPECT_LT(zip.readCurrentEntry(none.name.data(), 0), 0); // nothing open
}

TEST_F(ZipReaderTest, PasswordProtectedEntries)
{
    // The 1 asks about encrypting, which writing the fixture needs.
    if (!zip_encryption_method_supported(ZIP_EM_AES_256, 1)) GTEST_SKIP() << "libzip without AES";
    ASSERT_TRUE(test::writeZip(archive, {{"secret.txt", "hidden words", ZipEntry::Kind::File, "pw"}}));
    ZipReader zip;
    ASSERT_TRUE(zip.open(archive));
    ZipReader::EntryInfo info;
    ASSERT_TRUE(zip.currentEntryInfo(info));
    EXPECT_TRUE(info.isEncrypted);
    // The two refused attempts come before the good one on the same entry, which shows that a
    // failure leaves the reader usable.
    EXPECT_FALSE(zip.openCurrentEntry()) << "no password";
    EXPECT_FALSE(zip.openCurrentEntry("wrong"));
    ASSERT_TRUE(zip.openCurrentEntry("pw"));
    EXPECT_EQ(readAll(zip, 1024), "hidden words");
}

TEST_F(ZipReaderTest, DamagedArchivesFailCleanly)
{
    ASSERT_TRUE(test::writeZip(archive, {{"a.txt", std::string(3000, 'q')}, {"b/c.txt", "second"}}));
    const std::string good = readBytes(archive);

    // Every truncation either fails to open or reads to an end or an error, never past the bytes.
    for (size_t n = 0; n < good.size(); ++n) {
        // Declared before the reader, so the bytes outlive it whether or not it keeps a pointer to
        // them.
        std::string cut = good.substr(0, n);
        ZipReader zip;
        if (!zip.openFromMemory(cut.data(), cut.size())) continue;
        for (bool more = zip.goToFirstEntry(); more; more = zip.goToNextEntry()) {
            ZipReader::EntryInfo info;
            if (zip.currentEntryInfo(info) && zip.openCurrentEntry()) readAll(zip, 1024);
        }
    }
    // A flipped byte in the compressed data of the first entry is caught by its check.
    std::string flipped = good;
    // A local file header has 30 fixed bytes and the name a.txt adds 5, so without an extra field
    // the data starts at 35 and byte 40 lies inside it. The directory at the end stays intact,
    // which is why opening still works and the error shows up during reading.
    flipped[40] = static_cast<char>(flipped[40] ^ 0x55);
    ZipReader zip;
    ASSERT_TRUE(zip.openFromMemory(flipped.data(), flipped.size()));
    ASSERT_TRUE(zip.openCurrentEntry());
    long last = 0;
    readAll(zip, 1024, &last);
    EXPECT_LT(last, 0);
    EXPECT_TRUE(contains("ZipReader: cannot read entry 0"));

    // The truncations above may have logged the same message, so the count of two, for the noise
    // and for the missing file, needs a fresh log.
    clear();
    const std::string noise = "PK\x03\x04 not really an archive";
    EXPECT_FALSE(zip.openFromMemory(noise.data(), noise.size()));
    EXPECT_FALSE(zip.isOpen());
    EXPECT_FALSE(zip.open(fenmo2d::test::tempPath("no_such_archive.zip")));
    EXPECT_EQ(count("ZipReader: cannot open"), 2);
}

TEST(ZipEntryNames, OnlyNamesThatStayInsideAreSafe)
{
    struct Case
    {
        std::string name;
        bool safe;
    };
    // Two dots are refused as a whole path component, even in a/.., which leads no further than
    // the start, but allowed as part of a name as in a..b. The length limit is 1024. The name with
    // a zero byte needs its length of 3 spelled out, or it would end after the a.
    const Case cases[] = {
        {"img/", true},
        {"img/a.png", true},
        {"a..b/..c", true},
        {"./a", true},
        {std::string(1024, 'n'), true},
        {"../x", false},
        {"/abs", false},
        {"..\\x", false},
        {"a\\b", false},
        {"C:x", false},
        {"a/../../x", false},
        {"a/..", false},
        {"..", false},
        {"/:../x", false},
        {"", false},
        {std::string(1025, 'n'), false},
        {std::string("a\0b", 3), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.substr(0, 40));
        std::string why;
        EXPECT_EQ(ZipReader::isSafeEntryName(c.name, &why), c.safe);
        EXPECT_EQ(why.empty(), c.safe);
    }
}

TEST(ZipUtilsDeflate, BothFramingsInflateBackAndGzipHasItsHeader)
{
    const std::string texts[] = {"", "a", std::string(100000, 'z'),
                                 "{\"status\":1,\"data\":\"\xe4\xb8\xad\"}"};
    for (const auto& text : texts) {
        SCOPED_TRACE(text.size());
        auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
        std::vector<unsigned char> gz, zl, back;
        ASSERT_TRUE(ZipUtils::deflateMemory(bytes, text.size(), gz, ZipUtils::Framing::Gzip));
        ASSERT_TRUE(ZipUtils::deflateMemory(bytes, text.size(), zl, ZipUtils::Framing::Zlib));
        // A gzip stream has at least a 10-byte header and an 8-byte trailer.
        ASSERT_GE(gz.size(), 18u);
        EXPECT_EQ(gz[0], 0x1f);
        EXPECT_EQ(gz[1], 0x8b);
        EXPECT_EQ(gz[2], 8); // deflate
        EXPECT_TRUE(ZipUtils::isGZipBuffer(gz.data(), gz.size()));
        ASSERT_TRUE(ZipUtils::inflateMemory(gz.data(), gz.size(), back));
        EXPECT_EQ(std::string(back.begin(), back.end()), text);
        // zlib's own one-shot inflate reads the zlib framing.
        std::vector<unsigned char> plain(text.size() + 1);
        // On entry size is the room in plain, on return the number of bytes written. The spare
        // byte gives even the empty text a real buffer.
        uLongf size = static_cast<uLongf>(plain.size());
        ASSERT_EQ(uncompress(plain.data(), &size, zl.data(), static_cast<uLong>(zl.size())), Z_OK);
        EXPECT_EQ(std::string(plain.begin(), plain.begin() + static_cast<long>(size)), text);
    }
    std::vector<unsigned char> empty;
    ASSERT_TRUE(ZipUtils::deflateMemory(nullptr, 0, empty, ZipUtils::Framing::Gzip));
    EXPECT_EQ(empty.size(), 20u); // header, an empty block, CRC and length
}

} // namespace

/*
 * Unpacks real zip archives in a temporary folder to check what TamblinTool's unCompress() and
 * loadZIP() write, delete, refuse and report, and also covers the folder listing and file name
 * helpers. The fixture places the writable folder W inside a sandbox, and the refusal tests
 * compare listings of the whole sandbox before and after, so a file that lands beside W is noticed
 * too. A successful unpack deletes its archive and a failed one keeps it, so those tests remove
 * the archive themselves before comparing. Two helpers edit finished archives byte by byte to make
 * their headers disagree with their data.
 */
#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "TempPath.h"
#include "ZipFixture.h"
#include "platform/FileUtils.h"
#include "sdk_fixture.h"

using fenmo2d::FileUtils;
using fenmo2d::test::writeZip;
using fenmo2d::test::ZipEntry;
using sdk_test::SdkTest;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as stored. A file that cannot be opened reads as an empty string, so
// a check on an empty or absent file needs fs::exists() as well.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Overwrites four existing bytes, lowest first, as zip headers store numbers: 1024 becomes 00 04
// 00 00. The string does not grow, so at + 3 must lie inside it.
void putLe32(std::string& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xff);
}

// Rewrites the uncompressed size that an archive's headers (local and central)
// declare for the entry `name`, leaving its data as it is.
bool declareSize(const fs::path& archive, const std::string& name, uint32_t size)
{
    std::string bytes = readFile(archive);
    int patched = 0;
    for (size_t at = 0; (at = bytes.find("PK", at)) != std::string::npos; at += 2) {
        // In a local header the name starts at byte 30 and the uncompressed size at 22; in a
        // central one they are at 46 and 24. The signature is tested first because compare()
        // throws when its start lies past the end, and the archive's closing record, which also
        // begins with PK, can be as short as 22 bytes.
        if (bytes.compare(at, 4, "PK\3\4") == 0 && bytes.compare(at + 30, name.size(), name) == 0) {
            putLe32(bytes, at + 22, size);
            ++patched;
        } else if (bytes.compare(at, 4, "PK\1\2") == 0 && bytes.compare(at + 46, name.size(), name) == 0) {
            putLe32(bytes, at + 24, size);
            ++patched;
        }
    }
    std::ofstream(archive, std::ios::binary | std::ios::trunc) << bytes;
    // One local and one central header make 2. A name that also begins another entry's name would
    // match more and give false, with the file already rewritten.
    return patched == 2;
}

// Restores the unpack limits a test changed.
struct LimitsGuard
{
    // The limits are static and outlive a test. The destructor puts them back even when an ASSERT
    // leaves the test early.
    TamblinTool::UnpackLimits saved = TamblinTool::getUnpackLimits();
    ~LimitsGuard() { TamblinTool::setUnpackLimits(saved); }
};

// A writable folder W inside a sandbox, and a package folder with assets/.
class ToolUnzip : public SdkTest
{
  protected:
    void SetUp() override
    {
        SdkTest::SetUp();
        // The test's name is part of the path, so tests do not share a folder, and remove_all()
        // clears what a stopped run left there.
        root = fs::path(fenmo2d::test::tempPath(
            "unzip_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())));
        fs::remove_all(root);
        writable = root / "sandbox" / "W";
        fs::create_directories(writable);
        fs::create_directories(root / "package" / "assets");
        FileUtils::getInstance()->setWritablePath(writable.string() + "/");
        FileUtils::getInstance()->setPackageBaseDir((root / "package").string() + "/");
    }
    void TearDown() override
    {
        FileUtils::destroyInstance();
        fs::remove_all(root);
        SdkTest::TearDown();
    }

    // Every file below the sandbox, as paths relative to it.
    std::set<std::string> sandboxFiles() const
    {
        // Folders are listed too, with a slash at the end, so a folder left behind by a failed
        // unpack also makes the sets differ.
        std::set<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(root / "sandbox"))
            out.insert(fs::relative(e.path(), root / "sandbox").string() + (e.is_directory() ? "/" : ""));
        return out;
    }

    fs::path root, writable;
};

TEST_F(ToolUnzip, UnpacksFoldersAndFilesBesideTheArchiveAndDeletesIt)
{
    fs::path archive = writable / "ad7.zip";
    ASSERT_TRUE(writeZip(archive, {{"ad7/", "", ZipEntry::Kind::Directory},
                                   {"ad7/ad7_adIcon.ccbi", "icon layout"},
                                   {"ad7/img/bg.png", std::string(5000, 'p')}, // no folder entry for img/
                                   {"ad7/empty.mp3", ""}}));
    EXPECT_TRUE(tool->unCompress(archive.c_str(), ""));
    EXPECT_FALSE(fs::exists(archive));
    EXPECT_EQ(readFile(writable / "ad7" / "ad7_adIcon.ccbi"), "icon layout");
    EXPECT_EQ(readFile(writable / "ad7" / "img" / "bg.png"), std::string(5000, 'p'));
    EXPECT_TRUE(fs::exists(writable / "ad7" / "empty.mp3"));
    EXPECT_TRUE(contains("start uncompressing"));
    EXPECT_TRUE(contains("end uncompressing"));

    // Unpacking again over existing files replaces them.
    ASSERT_TRUE(writeZip(archive, {{"ad7/ad7_adIcon.ccbi", "new layout"}}));
    EXPECT_TRUE(tool->unCompress(archive.c_str(), ""));
    EXPECT_EQ(readFile(writable / "ad7" / "ad7_adIcon.ccbi"), "new layout");
}

TEST_F(ToolUnzip, AnArchiveThatCouldWriteOutsideIsRefusedWhole)
{
    // Outside the writable folder but inside the sandbox, so any escape shows up.
    fs::create_directories(root / "sandbox" / "outside");
    // The name linked/x looks ordinary; only a look at the disk shows that linked leads out of W.
    fs::create_symlink(root / "sandbox" / "outside", writable / "linked");
    struct Case
    {
        const char* label;
        std::vector<ZipEntry> bad;
    };
    // a/../../x goes into a, back to W and then up to the sandbox, so a check for leading .. parts
    // alone would miss it.
    const Case cases[] = {
        {"parent", {{"../x", "escaped"}}},
        {"absolute", {{"/abs", "escaped"}}},
        {"backslash", {{"..\\x", "escaped"}}},
        {"drive letter", {{"C:x", "escaped"}}},
        {"climbs out", {{"a/../../x", "escaped"}}},
        {"absolute with colon", {{"/:../x", "escaped"}}},
        {"link entry then a file through it",
         {{"lnk", (root / "sandbox" / "outside").string(), ZipEntry::Kind::Symlink}, {"lnk/x", "escaped"}}},
        {"through a link on disk", {{"linked/x", "escaped"}}},
        {"empty name", {{"", "escaped"}}},
        {"name past 1024 bytes", {{std::string(1025, 'n'), "escaped"}}},
    };
    const auto before = sandboxFiles();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        clear();
        fs::path archive = writable / "bad.zip";
        // The good entry comes first, so checking names one at a time while writing would leave
        // first.txt behind.
        std::vector<ZipEntry> entries = {{"first.txt", "written only with the rest"}};
        entries.insert(entries.end(), c.bad.begin(), c.bad.end());
        ASSERT_TRUE(writeZip(archive, entries));
        EXPECT_FALSE(tool->unCompress(archive.c_str(), ""));
        EXPECT_TRUE(fs::exists(archive)) << "a refused archive stays";
        // The archive lies in the sandbox itself, and the listing in before was taken without it.
        fs::remove(archive);
        EXPECT_EQ(sandboxFiles(), before);
        EXPECT_TRUE(contains("refused")) << joined();
    }
}

TEST_F(ToolUnzip, ArchivesPastTheUnpackLimitsAreRefusedBeforeAnythingIsWritten)
{
    LimitsGuard guard;
    std::string noise(3000, '\0'); // does not compress: the ratio stays near 1
    std::minstd_rand random(7);
    for (char& c : noise)
        c = static_cast<char>(random());
    struct Case
    {
        const char* label;
        TamblinTool::UnpackLimits limits;
        std::vector<ZipEntry> entries;
        const char* why;
    };
    // The limits are bytes per entry, bytes in total and the packing ratio. Each noise entry has
    // 3000 bytes: one over 2999 in the first case; in the second each fits 4000, but 3000 + 3000 =
    // 6000 passes 5999. In the third, 1048576 bytes from about 1000 packed ones is a ratio near
    // 1000.
    const Case cases[] = {
        {"one entry past the entry limit", {2999, 1 << 20, 100}, {{"a.txt", "small"}, {"big/n.bin", noise}},
         "past the entry limit of 2999"},
        {"entries together past the total", {4000, 5999, 100},
         {{"a.bin", noise}, {"dir/", "", ZipEntry::Kind::Directory}, {"dir/b.bin", noise}},
         "more than the limit of 5999"},
        // A megabyte of zeros packs into about a kilobyte.
        {"packed past the ratio (default limits)", {}, {{"a.txt", "small"}, {"zeros.bin", std::string(1 << 20, '\0')}},
         "passes the ratio limit of 100"},
    };
    const auto before = sandboxFiles();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        clear();
        TamblinTool::setUnpackLimits(c.limits);
        fs::path archive = writable / "big.zip";
        ASSERT_TRUE(writeZip(archive, c.entries));
        EXPECT_FALSE(tool->unCompress(archive.c_str(), ""));
        EXPECT_TRUE(contains(c.why)) << joined();
        EXPECT_TRUE(fs::exists(archive));
        fs::remove(archive);
        EXPECT_EQ(sandboxFiles(), before);
    }

    // At the limits exactly, the same archive unpacks.
    TamblinTool::setUnpackLimits({3000, 6000, 100});
    // The limits are inclusive: each entry has just 3000 bytes and both together just 6000.
    fs::path archive = writable / "fits.zip";
    ASSERT_TRUE(writeZip(archive, {{"a.bin", noise}, {"dir/b.bin", noise}}));
    EXPECT_TRUE(tool->unCompress(archive.c_str(), "")) << joined();
    EXPECT_EQ(readFile(writable / "dir" / "b.bin"), noise);
}

TEST_F(ToolUnzip, AnEntryHoldingMoreThanItDeclaresStopsTheUnpackAndWhatWasWrittenGoes)
{
    // 200 kB of zeros declared as 1 kB, or as nothing: small enough for every limit as declared.
    // (An entry holding fewer bytes than it declares is a damaged entry to the zip reader.)
    struct Case
    {
        const char* label;
        uint32_t declared;
        const char* holds;
    };
    const Case cases[] = {
        {"declares 1 kB", 1024, "declares 1024 bytes and holds more"},
        {"declares nothing", 0, "declares 0 bytes and holds more"},
    };
    // A file from before the unpack must survive the clean-up, which may remove only what this
    // unpack made.
    std::ofstream(writable / "kept.txt") << "there before";
    const auto before = sandboxFiles();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        clear();
        fs::path archive = writable / "lying.zip";
        ASSERT_TRUE(writeZip(archive, {{"pkg/first.txt", "written before the lying entry"},
                                       {"pkg/sub/", "", ZipEntry::Kind::Directory},
                                       {"pkg/sub/liar.bin", std::string(200 * 1024, '\0')},
                                       {"pkg/after.txt", "never reached"}}));
        // Only the declared size changes; the packed data still unfolds to 204800 bytes, so the
        // excess shows up during the write, after the entries ahead of it.
        ASSERT_TRUE(declareSize(archive, "pkg/sub/liar.bin", c.declared));
        EXPECT_FALSE(tool->unCompress(archive.c_str(), ""));
        EXPECT_TRUE(contains(c.holds)) << joined();
        EXPECT_TRUE(fs::exists(archive));
        fs::remove(archive);
        EXPECT_EQ(sandboxFiles(), before) << joined();
        EXPECT_EQ(readFile(writable / "kept.txt"), "there before");
    }
}

TEST_F(ToolUnzip, FailuresReportAndKeepTheArchive)
{
    EXPECT_FALSE(tool->unCompress(nullptr, ""));
    EXPECT_TRUE(contains("unCompress() - invalid arguments"));
    EXPECT_FALSE(tool->unCompress((writable / "missing.zip").c_str(), ""));
    EXPECT_TRUE(contains("can not open downloaded zip file"));

    fs::path archive = writable / "pkg.zip";
    std::ofstream(archive) << "PK not a zip";
    EXPECT_FALSE(tool->unCompress(archive.c_str(), ""));
    EXPECT_TRUE(fs::exists(archive));

    // A damaged entry stops with the read error; what came before it stays.
    std::string noise(4000, '\0'); // does not compress, so its data is long enough to hit
    std::minstd_rand random(5);
    for (char& c : noise)
        c = static_cast<char>(random());
    ASSERT_TRUE(writeZip(archive, {{"a.txt", "first"}, {"b.txt", noise}}));
    std::string bytes = readFile(archive);
    // The first match is the name in b.txt's local header, as the central directory comes at the
    // end. Skipping 5 name bytes and 2000 more lands in the middle of about 4000 bytes of data.
    size_t at = bytes.find("b.txt") + 5 + 2000; // inside b.txt's data
    bytes[at] = static_cast<char>(bytes[at] ^ 0x5a);
    std::ofstream(archive, std::ios::binary) << bytes;
    EXPECT_FALSE(tool->unCompress(archive.c_str(), ""));
    EXPECT_TRUE(contains("can not read zip file b.txt")) << joined();
    EXPECT_EQ(readFile(writable / "a.txt"), "first");
    EXPECT_TRUE(fs::exists(archive));

    // Whether AES is there depends on how libzip was built, so this part is skipped where it is
    // not. The failed try without a password keeps the archive, which the second try then opens.
    if (zip_encryption_method_supported(ZIP_EM_AES_256, 1)) {
        ASSERT_TRUE(writeZip(archive, {{"s.txt", "secret", ZipEntry::Kind::File, "pw"}}));
        EXPECT_FALSE(tool->unCompress(archive.c_str(), ""));
        EXPECT_TRUE(contains("can not open file s.txt"));
        EXPECT_TRUE(tool->unCompress(archive.c_str(), "pw"));
        EXPECT_EQ(readFile(writable / "s.txt"), "secret");
    }
}

TEST_F(ToolUnzip, LoadZipCopiesThePackagedArchiveOnlyWhenMissing)
{
    fs::path packaged = root / "package" / "assets" / "pkg.zip";
    ASSERT_TRUE(writeZip(packaged, {{"pkg/a.txt", "packaged"}}));
    EXPECT_TRUE(tool->loadZIP("pkg.zip", ""));
    EXPECT_EQ(readFile(writable / "pkg" / "a.txt"), "packaged");
    EXPECT_FALSE(fs::exists(writable / "pkg.zip"));
    EXPECT_TRUE(fs::exists(packaged));

    // An archive already in the writable folder is unpacked instead of the packaged one.
    ASSERT_TRUE(writeZip(writable / "pkg.zip", {{"pkg/a.txt", "downloaded"}}));
    EXPECT_TRUE(tool->loadZIP("pkg.zip", ""));
    EXPECT_EQ(readFile(writable / "pkg" / "a.txt"), "downloaded");

    // Nothing packaged and nothing downloaded: no empty file is left to stand in for it.
    EXPECT_FALSE(tool->loadZIP("none.zip", ""));
    EXPECT_TRUE(contains("file not found!"));
    EXPECT_FALSE(fs::exists(writable / "none.zip"));
}

TEST_F(ToolUnzip, FilePathVectorListsRegularFilesAndKeepsTheWorkingDirectory)
{
    fs::path dir = writable / "ad7";
    fs::create_directories(dir / "sub");
    for (const char* name : {"bg.png", "ad7_adIcon.plist", "music.mp3"})
        std::ofstream(dir / name) << name;
    fs::create_symlink(dir / "bg.png", dir / "alias.png");
    const fs::path cwd = fs::current_path();
    auto names = tool->getFilePathVector(dir.string());
    EXPECT_EQ(fs::current_path(), cwd);
    // The order of a folder listing is not fixed, so sets are compared; the size check then
    // catches a name listed twice. The folder sub is left out, while a link to a regular file
    // counts as one.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
              (std::set<std::string>{"bg.png", "ad7_adIcon.plist", "music.mp3", "alias.png"}));
    EXPECT_EQ(names.size(), 4u);

    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(tool->getFilePathVector((dir / "nope").string()).empty());
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("cannot open"), std::string::npos);
}

TEST_F(ToolUnzip, FileNameHelpers)
{
    struct Case
    {
        std::string in;
        bool isPath;
        std::string fileName, noSuffix, suffix;
    };
    // The suffix starts after the last dot and the file name after the last slash or backslash.
    // Without a dot both getSuffix() and getFileNameNoSuffix() give the whole input, so readme is
    // its own suffix. The folder part stays in the form without suffix.
    const Case cases[] = {
        {"a.b.zip", false, "a.b.zip", "a.b", "zip"},
        {"readme", false, "readme", "readme", "readme"},
        {"http://h/x/ad7.zip", true, "ad7.zip", "http://h/x/ad7", "zip"},
        {"C:\\dl\\ad8.zip", true, "ad8.zip", "C:\\dl\\ad8", "zip"},
        {"dir/", true, "", "dir/", "dir/"},
        {"", false, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(tool->isPath(c.in), c.isPath);
        EXPECT_EQ(tool->getFileNameForPath(c.in), c.fileName);
        EXPECT_EQ(tool->getFileNameNoSuffix(c.in), c.noSuffix);
        EXPECT_EQ(tool->getSuffix(c.in), c.suffix);
    }
}

} // namespace

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct zip;
struct zip_file;

namespace fenmo2d {

// Reads a zip archive entry by entry: open, the archive's entry count, the
// current entry's information, open it (with or without a password), read it
// in blocks, close it, go to the next one, close the archive. Every failure is
// logged and reported through the result; a damaged archive never reads past
// its bytes. Not thread-safe: one reader per thread.
class ZipReader
{
  public:
    // Longest entry name accepted, in bytes; longer names read as an error.
    static constexpr size_t kMaxEntryNameLength = 1024;

    struct EntryInfo
    {
        std::string name;
        uint64_t compressedSize = 0;
        uint64_t uncompressedSize = 0;
        bool isDirectory = false; // the name ends with '/'
        bool isSymlink = false;   // Unix mode of a symbolic link in the external attributes
        bool isEncrypted = false;
    };

    ZipReader() = default;
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // Opens the archive at a full path (closing any open one); the first entry becomes current.
    [[nodiscard]] bool open(const std::string& fullPath);
    // Opens an archive held in memory; the bytes must outlive the reader.
    [[nodiscard]] bool openFromMemory(const void* bytes, size_t size);
    bool isOpen() const { return _archive != nullptr; }
    void close();

    // Number of entries of the open archive; 0 when none is open.
    uint64_t entryCount() const { return _count; }
    // Index of the current entry; entryCount() when past the last one.
    uint64_t currentIndex() const { return _index; }
    [[nodiscard]] bool goToFirstEntry();
    // False (and no current entry) after the last one.
    [[nodiscard]] bool goToNextEntry();

    [[nodiscard]] bool currentEntryInfo(EntryInfo& out) const;
    // Opens the current entry for reading; an empty password opens it without one.
    [[nodiscard]] bool openCurrentEntry(const std::string& password = {});
    // Up to `size` bytes of the open entry: the count read, 0 at its end, negative on
    // an error (damaged data, wrong password, nothing open).
    long readCurrentEntry(void* buffer, size_t size);
    void closeCurrentEntry();

    // True when an entry name can be unpacked under a destination folder without
    // leaving it: not empty, no longer than kMaxEntryNameLength, not absolute,
    // no drive letter, no backslash, no ".." component. `why` receives the reason.
    static bool isSafeEntryName(std::string_view name, std::string* why = nullptr);

  private:
    bool adopt(zip* archive, const std::string& what);

    zip* _archive = nullptr;
    zip_file* _entry = nullptr;
    uint64_t _count = 0;
    uint64_t _index = 0;
    std::string _what; // path or "memory", for the logs
};

} // namespace fenmo2d

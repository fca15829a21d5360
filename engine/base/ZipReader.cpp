/*
 * Walks a zip archive through libzip with one archive handle, at most one open entry and an index
 * serving as cursor. Both ways of opening first close what was held, then pass the new handle to
 * adopt, which puts the cursor on entry 0. Information and opening go by the cursor, while reading
 * goes by the entry opened last, so every move of the cursor closes that entry first.
 */
#include "base/ZipReader.h"

#include <sys/stat.h>
#include <zip.h>

#include "base/Log.h"

namespace fenmo2d {

ZipReader::~ZipReader()
{
    close();
}

bool ZipReader::open(const std::string& fullPath)
{
    close();
    int error = 0;
    // ZIP_CHECKCONS makes libzip compare the archive's headers at opening, so an inconsistent
    // archive fails here and not halfway through its entries.
    zip* archive = zip_open(fullPath.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive) {
        zip_error_t e;
        zip_error_init_with_code(&e, error);
        logWarning("ZipReader: cannot open %s: %s", fullPath.c_str(), zip_error_strerror(&e));
        zip_error_fini(&e);
        return false;
    }
    return adopt(archive, fullPath);
}

bool ZipReader::openFromMemory(const void* bytes, size_t size)
{
    close();
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the bytes; it reads them in place for as long as the archive
    // stays open.
    zip_source_t* source = zip_source_buffer_create(bytes, size, 0, &error);
    zip* archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    if (!archive) {
        logWarning("ZipReader: cannot open the archive in memory: %s", zip_error_strerror(&error));
        // libzip takes over the source only when the open succeeds; after a failure it still
        // belongs to this method.
        if (source) zip_source_free(source);
        zip_error_fini(&error);
        return false;
    }
    zip_error_fini(&error);
    return adopt(archive, "memory");
}

// Takes ownership of the handle: on failure it is discarded here, and the members change only once
// the count is known.
bool ZipReader::adopt(zip* archive, const std::string& what)
{
    zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 0) {
        logWarning("ZipReader: cannot read the entry count of %s", what.c_str());
        zip_discard(archive);
        return false;
    }
    _archive = archive;
    _count = static_cast<uint64_t>(count);
    _index = 0;
    _what = what;
    return true;
}

void ZipReader::close()
{
    // The entry was opened from the archive, so it has to be closed before the archive handle is
    // freed.
    closeCurrentEntry();
    if (_archive) zip_discard(_archive);
    _archive = nullptr;
    _count = 0;
    _index = 0;
}

bool ZipReader::goToFirstEntry()
{
    closeCurrentEntry();
    _index = 0;
    return _archive && _count > 0;
}

bool ZipReader::goToNextEntry()
{
    closeCurrentEntry();
    // Stops at _count however often it is called: with 3 entries the index goes 0, 1, 2, 3, and
    // the third call returns false.
    if (!_archive || _index >= _count) return false;
    ++_index;
    return _index < _count;
}

bool ZipReader::currentEntryInfo(EntryInfo& out) const
{
    // Reset first, so a failed call leaves defaults and not the previous entry's data.
    out = EntryInfo{};
    if (!_archive || _index >= _count) return false;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(_archive, _index, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) || !st.name) {
        logWarning("ZipReader: cannot read entry %llu of %s", static_cast<unsigned long long>(_index),
                   _what.c_str());
        return false;
    }
    std::string_view name(st.name);
    if (name.size() > kMaxEntryNameLength) {
        log("ZipReader: entry %llu of %s has a name of %zu bytes (at most %zu)",
            static_cast<unsigned long long>(_index), _what.c_str(), name.size(), kMaxEntryNameLength);
        return false;
    }
    out.name.assign(name);
    out.compressedSize = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0;
    out.uncompressedSize = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
    out.isDirectory = !name.empty() && name.back() == '/';
    out.isEncrypted = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    // Unix archivers keep the file mode in the upper 16 bits: 0xA1FF0000 gives 0xA1FF, octal
    // 120777, a symbolic link. For other systems, or when the attributes can't be read, the flag
    // stays false and the call still succeeds.
    if (zip_file_get_external_attributes(_archive, _index, 0, &opsys, &attributes) == 0 &&
        opsys == ZIP_OPSYS_UNIX)
        out.isSymlink = S_ISLNK((attributes >> 16) & 0xffff);
    return true;
}

bool ZipReader::openCurrentEntry(const std::string& password)
{
    closeCurrentEntry();
    if (!_archive || _index >= _count) return false;
    _entry = password.empty() ? zip_fopen_index(_archive, _index, 0)
                              : zip_fopen_index_encrypted(_archive, _index, 0, password.c_str());
    if (!_entry) {
        logWarning("ZipReader: cannot open entry %llu of %s: %s", static_cast<unsigned long long>(_index),
                   _what.c_str(), zip_strerror(_archive));
        return false;
    }
    return true;
}

long ZipReader::readCurrentEntry(void* buffer, size_t size)
{
    if (!_entry || !buffer) return -1;
    zip_int64_t n = zip_fread(_entry, buffer, size);
    if (n < 0) {
        logWarning("ZipReader: cannot read entry %llu of %s: %s", static_cast<unsigned long long>(_index),
                   _what.c_str(), zip_file_strerror(_entry));
        return -1;
    }
    return static_cast<long>(n);
}

void ZipReader::closeCurrentEntry()
{
    if (_entry) zip_fclose(_entry);
    _entry = nullptr;
}

bool ZipReader::isSafeEntryName(std::string_view name, std::string* why)
{
    auto refuse = [why](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    if (name.empty()) return refuse("empty name");
    if (name.size() > kMaxEntryNameLength) return refuse("name too long");
    if (name.front() == '/') return refuse("absolute path");
    if (name.find('\\') != std::string_view::npos) return refuse("backslash");
    if (name.find('\0') != std::string_view::npos) return refuse("zero byte");
    if (name.size() >= 2 && name[1] == ':') return refuse("drive letter");
    size_t start = 0;
    // Compares whole components, so "a/../b" is refused at start 2 while "a..b" passes. The <=
    // admits the empty component after a trailing slash; start then becomes size + 1 and ends the
    // loop.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return refuse("\"..\" component");
        start = end + 1;
    }
    return true;
}

} // namespace fenmo2d

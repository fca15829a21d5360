/*
 * Builds small zip archives for tests through libzip, including symlinks, directories and
 * encrypted entries. writeZip() adds the entries in order, sets the Unix mode and encryption where
 * an entry needs them, and writes the file at zip_close; it returns false when opening, adding,
 * encrypting or closing fails.
 */
#pragma once

#include <deque>
#include <string>
#include <utility>
#include <sys/stat.h>
#include <vector>
#include <zip.h>

namespace fenmo2d::test {

// One entry of a test archive.
struct ZipEntry
{
    enum class Kind
    {
        File,
        // The entry's data is ignored; a zero-length body is stored.
        Directory,
        Symlink // data is the link's target
    };
    ZipEntry(std::string entryName, std::string entryData, Kind entryKind = Kind::File, std::string entryPassword = {})
        : name(std::move(entryName)), data(std::move(entryData)), kind(entryKind), password(std::move(entryPassword))
    {
    }

    std::string name;
    std::string data;
    Kind kind = Kind::File;
    std::string password; // AES-256 when not empty
};

// Writes an archive with libzip's writer; names are stored exactly as given.
inline bool writeZip(const std::string& path, const std::vector<ZipEntry>& entries)
{
    int error = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!za) return false;
    // A deque keeps references to its elements valid as it grows; a growing vector would move the
    // strings, and with them the bytes of short ones.
    std::deque<std::string> data;
    for (const auto& e : entries) {
        zip_int64_t index = -1;
        if (e.kind == ZipEntry::Kind::Directory) {
            zip_source_t* src = zip_source_buffer(za, nullptr, 0, 0);
            // With the overwrite flag, a repeated name replaces the earlier entry instead of
            // failing.
            index = zip_file_add(za, e.name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
            // libzip takes over the source only when the add succeeds, so a failed one is freed
            // here.
            if (index < 0) zip_source_free(src);
        } else {
            // The source reads the bytes only at zip_close, so they stay alive until then.
            const std::string& kept = data.emplace_back(e.data);
            zip_source_t* src = zip_source_buffer(za, kept.data(), kept.size(), 0);
            index = zip_file_add(za, e.name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
            if (index < 0) zip_source_free(src);
        }
        if (index < 0) {
            zip_discard(za);
            return false;
        }
        // The Unix mode sits in the upper 16 bits of the attributes: S_IFLNK | 0777 is 0xA1FF,
        // stored as 0xA1FF0000.
        if (e.kind == ZipEntry::Kind::Symlink)
            zip_file_set_external_attributes(za, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
        if (e.kind == ZipEntry::Kind::Directory)
            zip_file_set_external_attributes(za, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFDIR | 0755) << 16);
        if (!e.password.empty() && zip_file_set_encryption(za, static_cast<zip_uint64_t>(index),
                                                           ZIP_EM_AES_256, e.password.c_str()) != 0) {
            zip_discard(za);
            return false;
        }
    }
    return zip_close(za) == 0;
}

} // namespace fenmo2d::test

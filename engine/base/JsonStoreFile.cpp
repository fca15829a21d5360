/*
 * Checks a path with stat first, then reads and parses it, so that each failure maps to one
 * JsonStoreRead state before the next step runs. Loaded is returned only for a regular, non-empty
 * file within the size limit whose whole text parses to a JSON object.
 */
#include "base/JsonStoreFile.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#include "platform/FileUtils.h"

namespace fenmo2d {

JsonStoreRead readJsonStoreFile(const std::string& path, size_t maxBytes, nlohmann::json& doc,
                                std::string& reason)
{
    // Resets doc first, so an early return never leaves the caller with an earlier object.
    doc = nlohmann::json();
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        // Only ENOENT counts as Missing, and it leaves reason untouched. Other stat errors, such
        // as a denied directory, are Unreadable.
        if (errno == ENOENT) return JsonStoreRead::Missing;
        reason = std::strerror(errno);
        return JsonStoreRead::Unreadable;
    }
    if (!S_ISREG(st.st_mode)) {
        reason = "not a regular file";
        return JsonStoreRead::Unreadable;
    }
    if (st.st_size == 0) {
        reason = "empty";
        return JsonStoreRead::Damaged;
    }
    // The limit is inclusive and is checked before the content is loaded: with maxBytes 100, a
    // 100-byte file passes and a 101-byte one is Damaged.
    if (maxBytes && static_cast<unsigned long long>(st.st_size) > maxBytes) {
        reason = "larger than " + std::to_string(maxBytes) + " bytes";
        return JsonStoreRead::Damaged;
    }
    Data data = FileUtils::getInstance()->getDataFromFile(path);
    if (data.isNull()) {
        reason = "the read failed";
        return JsonStoreRead::Unreadable;
    }
    const char* begin = reinterpret_cast<const char*>(data.getBytes());
    // With exceptions turned off, a syntax error comes back as a discarded value, tested next.
    doc = nlohmann::json::parse(begin, begin + data.getSize(), nullptr, false);
    if (doc.is_discarded()) {
        reason = "not JSON";
        return JsonStoreRead::Damaged;
    }
    // Here doc still holds the parsed value, for example an array, so callers must go by the
    // returned state.
    if (!doc.is_object()) {
        reason = "not a JSON object";
        return JsonStoreRead::Damaged;
    }
    return JsonStoreRead::Loaded;
}

} // namespace fenmo2d

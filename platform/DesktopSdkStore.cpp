/*
 * Keeps the SDK's key-value pairs in a map that mirrors one JSON file. The constructor fills the
 * map through readFile and decides what a missing, damaged or unreadable file means; the getters
 * then answer from memory alone. Every setter goes through set, which changes the map, marks it
 * dirty and calls write to save the whole map again. Two flags carry state between calls: _dirty
 * says memory is ahead of the disk, and _unreadFile makes write try to read the old file before
 * replacing it.
 */
#include "DesktopSdkStore.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>
#include <sys/stat.h>
#include <utility>
#include <vector>

#include "base/Base64.h"
#include "base/Clock.h"
#include "base/JsonStoreFile.h"
#include "base/Log.h"
#include "platform/FileUtils.h"

using fenmo2d::log;
using fenmo2d::logError;
using fenmo2d::logWarning;

namespace {

// The member that holds, in base64, a string whose bytes are not UTF-8.
constexpr const char* kBytesMember = "bytes";

// Lets the JSON library judge the text: dump throws on a string that is not valid UTF-8. Both set
// and write ask here first, so that the dump of the whole store does not throw.
bool isUtf8(const std::string& text)
{
    try {
        (void)nlohmann::json(text).dump();
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

} // namespace

DesktopSdkStore::DesktopSdkStore(std::string path) : _path(std::move(path))
{
    fenmo2d::FileUtils::getInstance()->removeStaleTemporaryFiles(_path);
    std::string reason;
    switch (readFile(_items, reason)) {
    case FileState::Damaged:
        // readFile has already emptied the map on this path; the damaged file is then moved away
        // so that the next write does not replace it.
        _items.clear();
        setAside(reason);
        break;
    case FileState::Unreadable:
        // From here on write must read the file successfully, or find it missing or damaged,
        // before it may replace it.
        _unreadFile = true;
        logError(
            "DesktopSdkStore: error: %s cannot be read (%s); it is kept and not written over, values start "
            "from their defaults",
            _path.c_str(), reason.c_str());
        break;
    case FileState::Missing:
    case FileState::Loaded:
        break;
    }
}

DesktopSdkStore::FileState DesktopSdkStore::readFile(std::map<std::string, Item>& items,
                                                     std::string& reason) const
{
    // Emptied first, so the caller sees no old entries whichever state is returned.
    items.clear();
    nlohmann::json doc;
    switch (fenmo2d::readJsonStoreFile(_path, kMaxFileBytes, doc, reason)) {
    case fenmo2d::JsonStoreRead::Missing:
        return FileState::Missing;
    case fenmo2d::JsonStoreRead::Unreadable:
        return FileState::Unreadable;
    case fenmo2d::JsonStoreRead::Damaged:
        return FileState::Damaged;
    case fenmo2d::JsonStoreRead::Loaded:
        break;
    }
    // An entry of an unknown kind is logged and skipped while the rest still load; the next write
    // then leaves it out of the file.
    for (const auto& [key, value] : doc.items()) {
        if (value.is_boolean()) {
            // An unsigned number above INT64_MAX would turn negative in an int64_t, so it is
            // refused: 9223372036854775807 loads, 9223372036854775808 falls through to the
            // warning.
            items[key] = value.get<bool>();
        } else if (value.is_number_integer() &&
                   !(value.is_number_unsigned() && value.get<uint64_t>() > INT64_MAX)) {
            items[key] = value.get<int64_t>();
        } else if (value.is_string()) {
            // An object counts as a byte string only when "bytes" is its sole member and holds a
            // string, which is the shape write produces.
            items[key] = value.get<std::string>();
        } else if (value.is_object() && value.size() == 1 && value.contains(kBytesMember) &&
                   value[kBytesMember].is_string()) {
            std::vector<unsigned char> bytes;
            if (fenmo2d::base64Decode(value[kBytesMember].get<std::string>(), bytes))
                items[key] = std::string(bytes.begin(), bytes.end());
            else
                logWarning("DesktopSdkStore: %s: key %s holds bytes that are not base64; ignored",
                           _path.c_str(), key.c_str());
        } else {
            logWarning(
                "DesktopSdkStore: %s: key %s holds neither a boolean, an integer nor a string; ignored",
                _path.c_str(), key.c_str());
        }
    }
    return FileState::Loaded;
}

void DesktopSdkStore::setAside(const std::string& reason) const
{
    const std::string aside =
        _path + ".damaged-" + std::to_string(static_cast<long long>(fenmo2d::Clock::time()));
    // Two damaged files within one second would get the same name, so a counter is added while the
    // name is taken: "x.damaged-100", then "x.damaged-100-1", "x.damaged-100-2". The bound on n
    // keeps the loop finite.
    std::string target = aside;
    struct stat st;
    for (int n = 1; ::stat(target.c_str(), &st) == 0 && n < 1000; ++n)
        target = aside + "-" + std::to_string(n);
    if (fenmo2d::FileUtils::getInstance()->renameFile(_path, target))
        logWarning("DesktopSdkStore: %s is damaged (%s); kept as %s, starting empty", _path.c_str(),
                   reason.c_str(), target.c_str());
    else
        logWarning("DesktopSdkStore: %s is damaged (%s) and could not be moved aside; starting empty",
                   _path.c_str(), reason.c_str());
}

const DesktopSdkStore::Item* DesktopSdkStore::find(const std::string& key) const
{
    auto it = _items.find(key);
    // The pointer leads into the map and holds until that entry is erased.
    return it == _items.end() ? nullptr : &it->second;
}

bool DesktopSdkStore::getBool(const std::string& key, bool defaultValue) const
{
    const Item* item = find(key);
    return item && std::holds_alternative<bool>(*item) ? std::get<bool>(*item) : defaultValue;
}

int DesktopSdkStore::getInt(const std::string& key, int defaultValue) const
{
    // Reads the full 64 bits and checks the range before narrowing: a stored 3000000000 returns
    // the default here, while getLong returns it whole.
    const int64_t value = getLong(key, defaultValue);
    return value < INT_MIN || value > INT_MAX ? defaultValue : static_cast<int>(value);
}

int64_t DesktopSdkStore::getLong(const std::string& key, int64_t defaultValue) const
{
    const Item* item = find(key);
    return item && std::holds_alternative<int64_t>(*item) ? std::get<int64_t>(*item) : defaultValue;
}

std::string DesktopSdkStore::getString(const std::string& key, const std::string& defaultValue) const
{
    const Item* item = find(key);
    return item && std::holds_alternative<std::string>(*item) ? std::get<std::string>(*item) : defaultValue;
}

bool DesktopSdkStore::setBool(const std::string& key, bool value)
{
    return set(key, value);
}

bool DesktopSdkStore::setInt(const std::string& key, int64_t value)
{
    return set(key, value);
}

bool DesktopSdkStore::setString(const std::string& key, const std::string& value)
{
    return set(key, value);
}

bool DesktopSdkStore::set(const std::string& key, Item item)
{
    // Keys have no base64 form as values do, so one that cannot be written as JSON is turned away
    // before the map changes.
    if (!isUtf8(key)) {
        logError("DesktopSdkStore: error: a key that is not UTF-8 cannot be stored; the value is dropped");
        return false;
    }
    auto it = _items.find(key);
    // Setting an equal value again costs no disk write, unless an earlier write failed; then it
    // serves as another try. The variant also compares the kind, so true and 1 count as different.
    if (it != _items.end() && it->second == item) return !_dirty || write() == WriteResult::Written;
    // Kept for the undo below; empty means the key was new and must be erased again.
    std::optional<Item> previous;
    if (it != _items.end()) previous = std::move(it->second);
    const bool wasDirty = _dirty;
    _items[key] = std::move(item);
    _dirty = true;
    const WriteResult result = write();
    if (result == WriteResult::TooLarge) {
        // The file the loader would call damaged is never written: the change is undone.
        if (previous)
            _items[key] = std::move(*previous);
        else
            _items.erase(key);
        // Goes back to the earlier flag and not to false, because changes from an earlier failed
        // write may still be waiting.
        _dirty = wasDirty;
    }
    return result == WriteResult::Written;
}

DesktopSdkStore::WriteResult DesktopSdkStore::write()
{
    // Another try at the file that could not be read at load. While it stays unreadable nothing is
    // written, and the new values live in memory only.
    if (_unreadFile) {
        std::map<std::string, Item> onDisk;
        std::string reason;
        switch (readFile(onDisk, reason)) {
        case FileState::Unreadable:
            logError("DesktopSdkStore: error: %s still cannot be read (%s); not written over, values stay in "
                     "memory",
                     _path.c_str(), reason.c_str());
            return WriteResult::Failed;
        case FileState::Damaged:
            setAside(reason);
            break;
        // merge adds just the keys that memory lacks: memory a=1 with a file of a=5 and b=2 gives
        // a=1 and b=2.
        case FileState::Loaded:
            // What was set meanwhile wins over what the file holds.
            _items.merge(onDisk);
            break;
        case FileState::Missing:
            break;
        }
        _unreadFile = false;
    }

    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, item] : _items) {
        if (const bool* b = std::get_if<bool>(&item)) {
            doc[key] = *b;
        } else if (const int64_t* i = std::get_if<int64_t>(&item)) {
            doc[key] = *i;
        } else {
            const std::string& text = std::get<std::string>(item);
            // A single byte 0xFF, for example, is stored as {"bytes": "/w=="}, which readFile
            // turns back into the same byte.
            if (isUtf8(text))
                doc[key] = text;
            else
                doc[key] = {{kBytesMember, fenmo2d::base64Encode(text)}};
        }
    }
    const std::string text = doc.dump(1, '\t') + '\n';
    // Measured on the final text, indentation and newline included, since the loader applies the
    // same limit to the file.
    if (text.size() > kMaxFileBytes) {
        logError("DesktopSdkStore: error: the store would take %zu bytes, past the limit of %zu; %s keeps its "
                 "previous values",
                 text.size(), kMaxFileBytes, _path.c_str());
        return WriteResult::TooLarge;
    }
    fenmo2d::FileUtils* files = fenmo2d::FileUtils::getInstance();
    const size_t slash = _path.rfind('/');
    // A path with no slash, or with its only slash in front, has no directory to create.
    if (slash != std::string::npos && slash > 0) files->createDirectory(_path.substr(0, slash));
    if (!files->writeStringToFile(text, _path)) {
        logWarning("DesktopSdkStore: writing %s failed; values stay in memory", _path.c_str());
        return WriteResult::Failed;
    }
    // The whole map went out, so this one success also covers changes left by earlier failed
    // writes.
    _dirty = false;
    return WriteResult::Written;
}

#pragma once

// The desktop's stand-in for the SDK's Java-side key-value store: named
// booleans, integers (int and "long" alike, 64 bits) and strings that survive
// restarts.
//
// On disk it is one JSON object in its own file, each key mapped to a
// boolean, an integer or a string; a string whose bytes are not UTF-8 is kept
// as {"bytes": "<base64>"}. Every change is written at once through the
// engine's atomic write (a temporary file, synced, renamed over the old one),
// so a crash leaves either the old or the new store; the temporary files of
// writes a crash cut short are removed at load. A file that was read and
// is not a store (not JSON, not an object, empty, larger than kMaxFileBytes)
// is renamed to "<file>.damaged-<unix time>" (logged) and the store starts
// empty. A file that exists but cannot be read is left in place and not
// written over: each change tries to read it again, and once it reads, its
// values are merged under the ones set meanwhile. Main thread only.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <variant>

class DesktopSdkStore
{
  public:
    static constexpr size_t kMaxFileBytes = 8 * 1024 * 1024;

    // Loads the file at path (a full path).
    explicit DesktopSdkStore(std::string path);

    const std::string& path() const { return _path; }

    // A key never written, or one holding another kind, reads as the default.
    bool getBool(const std::string& key, bool defaultValue = false) const;
    // Also the default for an integer outside the int range.
    int getInt(const std::string& key, int defaultValue) const;
    int64_t getLong(const std::string& key, int64_t defaultValue) const;
    std::string getString(const std::string& key, const std::string& defaultValue = {}) const;

    // Each write reaches the disk before it returns; false (logged) when it
    // could not, the value then staying in memory until a later write succeeds.
    // A change that would take the file past kMaxFileBytes is refused (false,
    // logged): the file and the values in memory stay as they were.
    bool setBool(const std::string& key, bool value);
    bool setInt(const std::string& key, int64_t value);
    bool setString(const std::string& key, const std::string& value);

  private:
    using Item = std::variant<bool, int64_t, std::string>;
    enum class FileState
    {
        Missing,
        Loaded,
        Damaged,   // read, and not a store
        Unreadable // exists, could not be read
    };

    FileState readFile(std::map<std::string, Item>& items, std::string& reason) const;
    void setAside(const std::string& reason) const;
    enum class WriteResult
    {
        Written,
        Failed,  // not on disk; the values stay in memory
        TooLarge // the file would pass kMaxFileBytes; nothing written
    };
    bool set(const std::string& key, Item item);
    WriteResult write();
    const Item* find(const std::string& key) const;

    std::string _path;
    std::map<std::string, Item> _items;
    // Changes not on disk yet.
    bool _dirty = false;
    // The file existed at load but could not be read: not written over until it reads.
    bool _unreadFile = false;
};

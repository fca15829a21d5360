#pragma once

#include <set>
#include <string>

#include "base/Value.h"

namespace fenmo2d {

// The key-value settings store. All values live in memory once loaded;
// setters only mark the store dirty and flush() writes the whole store.
//
// On disk it is one JSON object in <writable path>/UserDefault.json, each key
// mapped to a boolean, number or string; a string whose bytes are not UTF-8
// is stored as {"bytes": "<base64>"}, so every string comes back byte for
// byte (keys must be UTF-8). flush() writes a new file, syncs it and renames
// it over the old one, so a crash never leaves a half-written store;
// temporary files of writes that a crash cut short are removed at load.
// A file that was read and does not parse is renamed to
// "UserDefault.json.damaged-<unix time>" (logged) and the store starts
// empty. A file that cannot be read (an I/O error, not a regular file) is
// left in place and not written over: flush() reads it again first and merges
// it under the values set meanwhile, and fails (logged) while it still cannot
// be read. Main thread only.
class UserDefault
{
  public:
    static constexpr const char* kFileName = "UserDefault.json";

    static UserDefault* getInstance();
    // Drops the instance without flushing; the next getInstance() loads the file
    // again, as a restarted program would.
    static void destroyInstance();
    // The store's file: the writable path followed by kFileName.
    static std::string getFilePath();

    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f) const;
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0) const;
    std::string getStringForKey(const std::string& key,
                                const std::string& defaultValue = std::string()) const;

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);
    void deleteValueForKey(const std::string& key);

    // Writes the store when it changed since the last write; false (logged) when writing fails.
    bool flush();
    // How many times flush() was called since the instance was made.
    unsigned getFlushCount() const { return _flushCount; }

  private:
    enum class FileState
    {
        MISSING,
        LOADED,
        DAMAGED,   // read, and not a store
        UNREADABLE // exists but could not be read
    };

    UserDefault();
    void load();
    // Reads the store's file into `values`; `reason` says why it is damaged or unreadable.
    FileState readFile(ValueMap& values, std::string& reason) const;
    // Before the first write over a file that could not be read at load: reads
    // it again and merges it; false while it still cannot be read.
    bool catchUpWithUnreadFile();
    void setValue(const std::string& key, Value value);
    const Value* find(const std::string& key) const;

    std::string _path;
    ValueMap _values;
    bool _dirty = false;
    bool _unreadFile = false;
    // Keys deleted while the file was unread: the merge must not bring them back.
    std::set<std::string> _deletedWhileUnread;
    unsigned _flushCount = 0;
};

} // namespace fenmo2d

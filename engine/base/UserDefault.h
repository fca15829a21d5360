#pragma once

#include <string>

#include "base/Value.h"

namespace fenmo2d {

// The key-value settings store. All values live in memory once loaded;
// setters only mark the store dirty and flush() writes the whole store.
//
// On disk it is one JSON object in <writable path>/UserDefault.json, each key
// mapped to a boolean, number or string. flush() writes a new file, syncs it
// and renames it over the old one, so a crash never leaves a half-written
// store. A file that does not parse is renamed to
// "UserDefault.json.damaged-<unix time>" (logged) and the store starts empty.
// Main thread only.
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
    UserDefault();
    void load();
    void setValue(const std::string& key, Value value);
    const Value* find(const std::string& key) const;

    std::string _path;
    ValueMap _values;
    bool _dirty = false;
    unsigned _flushCount = 0;
};

} // namespace fenmo2d

#include "base/UserDefault.h"

#include "base/Clock.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include "base/Base64.h"
#include "base/JsonStoreFile.h"
#include "base/Log.h"
#include "platform/FileUtils.h"

namespace fenmo2d {

namespace {

UserDefault* s_instance = nullptr;

// The member that holds, in base64, a string whose bytes are not UTF-8 (JSON strings must be).
constexpr const char* kBytesMember = "bytes";

bool isUtf8(const std::string& text)
{
    try {
        (void)nlohmann::json(text).dump();
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

// Moves a file that cannot be read as the store out of the way, keeping it for inspection.
void setAside(const std::string& path, const std::string& reason)
{
    std::string aside = path + ".damaged-" + std::to_string(static_cast<long long>(Clock::time()));
    std::string target = aside;
    struct stat st;
    for (int n = 1; ::stat(target.c_str(), &st) == 0 && n < 1000; ++n)
        target = aside + "-" + std::to_string(n);
    if (FileUtils::getInstance()->renameFile(path, target)) {
        logWarning("UserDefault: %s is damaged (%s); kept as %s, starting empty", path.c_str(),
                   reason.c_str(), target.c_str());
    } else {
        logWarning("UserDefault: %s is damaged (%s) and could not be moved aside; starting empty",
                   path.c_str(), reason.c_str());
    }
}

// A stored item as a value; false for an item of no kind the store writes.
bool itemValue(const nlohmann::json& item, Value& out)
{
    if (item.is_boolean()) {
        out = Value(item.get<bool>());
    } else if (item.is_number_integer()) {
        // Integers beyond the int range are kept as doubles rather than wrapped.
        if (item.is_number_unsigned()) {
            auto u = item.get<unsigned long long>();
            out = u <= INT_MAX ? Value(static_cast<int>(u)) : Value(static_cast<double>(u));
        } else {
            auto v = item.get<long long>();
            out = (v >= INT_MIN && v <= INT_MAX) ? Value(static_cast<int>(v)) : Value(static_cast<double>(v));
        }
    } else if (item.is_number_float()) {
        out = Value(item.get<double>());
    } else if (item.is_string()) {
        out = Value(item.get<std::string>());
    } else if (item.is_object() && item.size() == 1 && item.contains(kBytesMember) &&
               item[kBytesMember].is_string()) {
        std::vector<unsigned char> bytes;
        if (!base64Decode(item[kBytesMember].get<std::string>(), bytes)) return false;
        out = Value(std::string(bytes.begin(), bytes.end()));
    } else {
        return false;
    }
    return true;
}

} // namespace

UserDefault* UserDefault::getInstance()
{
    if (!s_instance) {
        s_instance = new UserDefault();
        s_instance->load();
    }
    return s_instance;
}

void UserDefault::destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

std::string UserDefault::getFilePath()
{
    return FileUtils::getInstance()->getWritablePath() + kFileName;
}

UserDefault::UserDefault() : _path(getFilePath()) {}

UserDefault::FileState UserDefault::readFile(ValueMap& values, std::string& reason) const
{
    values.clear();
    nlohmann::json doc;
    switch (readJsonStoreFile(_path, 0, doc, reason)) {
    case JsonStoreRead::Missing:
        return FileState::MISSING;
    case JsonStoreRead::Unreadable:
        return FileState::UNREADABLE;
    case JsonStoreRead::Damaged:
        return FileState::DAMAGED;
    case JsonStoreRead::Loaded:
        break;
    }
    for (const auto& [key, item] : doc.items()) {
        Value v;
        if (itemValue(item, v))
            values[key] = std::move(v);
        else
            logWarning("UserDefault: key %s holds neither a boolean, a number nor a string; ignored",
                       key.c_str());
    }
    return FileState::LOADED;
}

void UserDefault::load()
{
    _unreadFile = false;
    _deletedWhileUnread.clear();
    FileUtils::getInstance()->removeStaleTemporaryFiles(_path);
    std::string reason;
    switch (readFile(_values, reason)) {
    case FileState::DAMAGED:
        _values.clear();
        setAside(_path, reason);
        break;
    case FileState::UNREADABLE:
        // Not damaged: the file stays, and no flush replaces it until it reads.
        _unreadFile = true;
        logError("UserDefault: error: %s cannot be read (%s); it is kept and not written over, values start "
                 "from their defaults",
                 _path.c_str(), reason.c_str());
        break;
    case FileState::MISSING:
    case FileState::LOADED:
        break;
    }
}

bool UserDefault::catchUpWithUnreadFile()
{
    ValueMap onDisk;
    std::string reason;
    switch (readFile(onDisk, reason)) {
    case FileState::UNREADABLE:
        logError("UserDefault: error: %s still cannot be read (%s); not written over, values stay in memory",
                 _path.c_str(), reason.c_str());
        return false;
    case FileState::DAMAGED:
        setAside(_path, reason);
        break;
    case FileState::LOADED:
        // What was set or deleted meanwhile wins over what the file holds.
        for (auto& [key, value] : onDisk)
            if (!_values.count(key) && !_deletedWhileUnread.count(key)) _values[key] = std::move(value);
        break;
    case FileState::MISSING:
        break;
    }
    _unreadFile = false;
    _deletedWhileUnread.clear();
    return true;
}

const Value* UserDefault::find(const std::string& key) const
{
    auto it = _values.find(key);
    return it == _values.end() ? nullptr : &it->second;
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) const
{
    const Value* v = find(key);
    return v ? v->asBool() : defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) const
{
    const Value* v = find(key);
    return v ? v->asInt() : defaultValue;
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) const
{
    const Value* v = find(key);
    return v ? v->asFloat() : defaultValue;
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) const
{
    const Value* v = find(key);
    return v ? v->asDouble() : defaultValue;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) const
{
    const Value* v = find(key);
    return v ? v->asString() : defaultValue;
}

void UserDefault::setValue(const std::string& key, Value value)
{
    if (!isUtf8(key)) {
        logError("UserDefault: error: a key that is not UTF-8 cannot be stored; the value is dropped");
        return;
    }
    _deletedWhileUnread.erase(key);
    auto it = _values.find(key);
    if (it != _values.end() && it->second == value) return;
    _values[key] = std::move(value);
    _dirty = true;
}

void UserDefault::setBoolForKey(const std::string& key, bool value)
{
    setValue(key, Value(value));
}

void UserDefault::setIntegerForKey(const std::string& key, int value)
{
    setValue(key, Value(value));
}

void UserDefault::setFloatForKey(const std::string& key, float value)
{
    setValue(key, Value(value));
}

void UserDefault::setDoubleForKey(const std::string& key, double value)
{
    setValue(key, Value(value));
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value)
{
    setValue(key, Value(value));
}

void UserDefault::deleteValueForKey(const std::string& key)
{
    if (_unreadFile) {
        _deletedWhileUnread.insert(key);
        _dirty = true;
    }
    if (_values.erase(key) > 0) _dirty = true;
}

bool UserDefault::flush()
{
    ++_flushCount;
    if (!_dirty) return true;
    if (_unreadFile && !catchUpWithUnreadFile()) return false;

    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, v] : _values) {
        switch (v.getType()) {
        case Value::Type::BOOLEAN:
            doc[key] = v.asBool();
            break;
        case Value::Type::BYTE:
        case Value::Type::INTEGER:
            doc[key] = v.asInt();
            break;
        case Value::Type::FLOAT:
        case Value::Type::DOUBLE: {
            double d = v.asDouble();
            // JSON has no infinities or NaN; they are kept as text.
            if (std::isfinite(d)) {
                doc[key] = d;
            } else {
                doc[key] = v.asString();
            }
            break;
        }
        case Value::Type::STRING: {
            // Kept byte for byte: text that is not UTF-8 goes in base64.
            const std::string& text = v.asString();
            if (isUtf8(text))
                doc[key] = text;
            else
                doc[key] = {{kBytesMember, base64Encode(text)}};
            break;
        }
        default:
            break;
        }
    }
    std::string text = doc.dump(1, '\t') + '\n';

    FileUtils* fu = FileUtils::getInstance();
    size_t slash = _path.rfind('/');
    if (slash != std::string::npos && slash > 0) fu->createDirectory(_path.substr(0, slash));
    if (!fu->writeStringToFile(text, _path)) {
        logWarning("UserDefault: flush to %s failed; values stay in memory", _path.c_str());
        return false;
    }
    _dirty = false;
    return true;
}

} // namespace fenmo2d

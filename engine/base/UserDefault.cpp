#include "base/UserDefault.h"

#include "base/Clock.h"

#include <climits>
#include <cmath>
#include <ctime>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include "base/Log.h"
#include "platform/FileUtils.h"

namespace fenmo2d {

namespace {

UserDefault* s_instance = nullptr;

bool pathExists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// Moves a file that cannot be read as the store out of the way, keeping it for inspection.
void setAside(const std::string& path, const char* reason)
{
    std::string aside = path + ".damaged-" + std::to_string(static_cast<long long>(Clock::time()));
    std::string target = aside;
    for (int n = 1; pathExists(target) && n < 1000; ++n)
        target = aside + "-" + std::to_string(n);
    if (FileUtils::getInstance()->renameFile(path, target)) {
        log("UserDefault: %s is damaged (%s); kept as %s, starting empty", path.c_str(), reason,
            target.c_str());
    } else {
        log("UserDefault: %s is damaged (%s) and could not be moved aside; starting empty", path.c_str(),
            reason);
    }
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

void UserDefault::load()
{
    _values.clear();
    if (!pathExists(_path)) return;

    FileUtils* fu = FileUtils::getInstance();
    Data data = fu->getDataFromFile(_path);
    if (data.isNull()) {
        setAside(_path, fu->getFileSize(_path) == 0 ? "empty" : "unreadable");
        return;
    }
    const char* begin = reinterpret_cast<const char*>(data.getBytes());
    nlohmann::json doc = nlohmann::json::parse(begin, begin + data.getSize(), nullptr, false);
    if (doc.is_discarded()) {
        setAside(_path, "not JSON");
        return;
    }
    if (!doc.is_object()) {
        setAside(_path, "not a JSON object");
        return;
    }
    for (const auto& [key, item] : doc.items()) {
        if (item.is_boolean()) {
            _values[key] = Value(item.get<bool>());
        } else if (item.is_number_integer()) {
            // Integers beyond the int range are kept as doubles rather than wrapped.
            if (item.is_number_unsigned()) {
                auto u = item.get<unsigned long long>();
                _values[key] = u <= INT_MAX ? Value(static_cast<int>(u)) : Value(static_cast<double>(u));
            } else {
                auto v = item.get<long long>();
                _values[key] = (v >= INT_MIN && v <= INT_MAX) ? Value(static_cast<int>(v))
                                                              : Value(static_cast<double>(v));
            }
        } else if (item.is_number_float()) {
            _values[key] = Value(item.get<double>());
        } else if (item.is_string()) {
            _values[key] = Value(item.get<std::string>());
        } else {
            log("UserDefault: key %s holds neither a boolean, a number nor a string; ignored", key.c_str());
        }
    }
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
    if (_values.erase(key) > 0) _dirty = true;
}

bool UserDefault::flush()
{
    ++_flushCount;
    if (!_dirty) return true;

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
        case Value::Type::STRING:
            doc[key] = v.asString();
            break;
        default:
            break;
        }
    }
    std::string text = doc.dump(1, '\t', false, nlohmann::json::error_handler_t::replace);
    text += '\n';

    FileUtils* fu = FileUtils::getInstance();
    size_t slash = _path.rfind('/');
    if (slash != std::string::npos && slash > 0) fu->createDirectory(_path.substr(0, slash));
    if (!fu->writeStringToFile(text, _path)) {
        log("UserDefault: flush to %s failed; values stay in memory", _path.c_str());
        return false;
    }
    _dirty = false;
    return true;
}

} // namespace fenmo2d

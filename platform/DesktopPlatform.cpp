#include "DesktopPlatform.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "base/Log.h"
#include "platform/JniHelper.h"

using fenmo2d::JniHelper;
using fenmo2d::JniValue;
using fenmo2d::log;

namespace {

constexpr const char* kNativeUtils = "org/fenmo2dx/cpp/NativeUtils";

struct SettingDefault
{
    const char* key;
    const char* value;
    const char* envVar; // overrides the default and the file when set
};

constexpr SettingDefault kSettingDefaults[] = {
    {"package_name", "com.plumora.candy", "PLUMORA_PACKAGE_NAME"},
};

struct JavaMethod
{
    const char* className;
    const char* methodName;
    const char* signature;
    JniValue (*handler)(const std::vector<JniValue>& args);
};

const JavaMethod kJavaMethods[] = {
    {kNativeUtils, "getPackageName", "()Ljava/lang/String;",
     [](const std::vector<JniValue>&) -> JniValue { return DesktopPlatform::setting("package_name"); }},
};

std::map<std::string, std::string> defaultSettings()
{
    std::map<std::string, std::string> s;
    for (const SettingDefault& d : kSettingDefaults)
        s[d.key] = d.value;
    return s;
}

std::map<std::string, std::string>& settings()
{
    static std::map<std::string, std::string> s = defaultSettings();
    return s;
}

std::string trim(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

void applyEnvironment()
{
    for (const SettingDefault& d : kSettingDefaults) {
        if (const char* v = std::getenv(d.envVar)) settings()[d.key] = v;
    }
}

} // namespace

void DesktopPlatform::install(const std::string& settingsFile)
{
    resetSettings();
    if (!settingsFile.empty()) loadSettingsFile(settingsFile);
    applyEnvironment();
    registerDefaults();
}

void DesktopPlatform::registerDefaults()
{
    for (const JavaMethod& m : kJavaMethods) {
        JniHelper::registerStaticMethod(m.className, m.methodName, m.signature, m.handler);
    }
}

std::string DesktopPlatform::setting(const std::string& key)
{
    auto it = settings().find(key);
    return it == settings().end() ? std::string() : it->second;
}

void DesktopPlatform::setSetting(const std::string& key, const std::string& value)
{
    settings()[key] = value;
}

bool DesktopPlatform::loadSettingsFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log("DesktopPlatform: cannot open settings file %s", path.c_str());
        return false;
    }
    std::string text(kMaxSettingsFileBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxSettingsFileBytes) {
        log("DesktopPlatform: settings file %s is larger than %zu bytes", path.c_str(),
            kMaxSettingsFileBytes);
        return false;
    }
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        line = trim(line);
        if (line.empty() || line[0] == '#' || line[0] == ';' || line[0] == '[') continue;
        size_t eq = line.find('=');
        std::string key = eq == std::string::npos ? std::string() : trim(line.substr(0, eq));
        if (key.empty()) {
            log("DesktopPlatform: %s line %d is not \"key = value\"", path.c_str(), number);
            continue;
        }
        settings()[key] = trim(line.substr(eq + 1));
    }
    return true;
}

void DesktopPlatform::resetSettings()
{
    settings() = defaultSettings();
}

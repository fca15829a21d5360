/*
 * Keeps the desktop's settings in one map and answers the Java calls of the game and the engine
 * from it. install() fills the map in layers, with each later layer winning: built-in defaults,
 * settings file, environment. It then registers the handlers, which look settings up at the time
 * of the call, so a later setSetting() shows in the next answer. The SDK and ad network classes
 * register last, through the same entry point.
 */
#include "DesktopPlatform.h"
#include "DesktopAdNetwork.h"
#include "DesktopSdkPlatform.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include "base/Log.h"
#include "platform/Application.h"
#include "platform/JniHelper.h"

using fenmo2d::JniHelper;
using fenmo2d::JniValue;
using fenmo2d::log;
using fenmo2d::logDebug;
using fenmo2d::logWarning;

namespace {

constexpr const char* kNativeUtils = "org/fenmo2dx/cpp/NativeUtils";
constexpr const char* kEngineHelper = "org/fenmo2dx/lib/Fenmo2dxHelper";

struct SettingDefault
{
    const char* key;
    const char* value;
    const char* envVar; // overrides the default and the file when set
};

#ifndef PLUMORA_PACKAGE_NAME
// Used when the build defines no package name of its own.
#define PLUMORA_PACKAGE_NAME "com.plumora.candy"
#endif

// Only the keys listed here can be overridden from the environment. A settings file or
// setSetting() may add others, such as device_name, which the SDK's side reads.
constexpr SettingDefault kSettingDefaults[] = {
    // The key the build packs the package with.
    {"package_name", PLUMORA_PACKAGE_NAME, "PLUMORA_PACKAGE_NAME"},
    // Two-letter device language; empty takes the application's (from LANG), else "en".
    {"language", "", "PLUMORA_LANGUAGE"},
    // The SDK's Java side (DesktopSdkPlatform); empty takes the machine's answer or the built-in one.
    {"app_version", "", "PLUMORA_APP_VERSION"},
    {"country_code", "", "PLUMORA_COUNTRY_CODE"},
    {"network", "", "PLUMORA_NETWORK"},
    {"advertising_id", "", "PLUMORA_ADVERTISING_ID"},
    // A settings file of the test ad network (DesktopAdNetwork), read when it registers.
    {"ad_settings", "", "PLUMORA_AD_SETTINGS"},
    // The title's privacy-policy page; empty opens nothing.
    {"privacy_policy_url", "", "PLUMORA_PRIVACY_POLICY_URL"},
    // The publisher's servers for every SDK request (the loopback gateway, plumora_gateway); empty sends none.
    {"gateway_url", "", "PLUMORA_GATEWAY_URL"},
    // The least important log lines the program writes: error, warning, info (empty) or debug.
    {"log_level", "", "PLUMORA_LOG_LEVEL"},
};

struct JavaMethod
{
    const char* className;
    const char* methodName;
    const char* signature;
    JniValue (*handler)(const std::vector<JniValue>& args);
};

} // namespace

bool DesktopPlatform::machineHasNetwork()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        logWarning("DesktopPlatform: cannot list the network interfaces");
        return false;
    }
    bool up = false;
    // The list has one entry per address, so an interface may come up several times; the first
    // match ends the search.
    for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
        // An interface without an address has a null pointer here, which must be skipped before
        // the family is read.
        if (!i->ifa_addr) continue;
        const int family = i->ifa_addr->sa_family;
        const unsigned flags = i->ifa_flags;
        // IFF_UP means the interface is switched on, IFF_RUNNING that it is operational. An
        // unplugged cable typically leaves the first set and clears the second, so both are asked
        // for.
        up = (family == AF_INET || family == AF_INET6) && (flags & IFF_UP) && (flags & IFF_RUNNING) &&
             !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return up;
}

namespace {

std::string deviceLanguage()
{
    std::string code = DesktopPlatform::setting("language");
    if (!code.empty()) return code;
    if (const fenmo2d::Application* app = fenmo2d::Application::getInstance())
        return app->getCurrentLanguageCode();
    return "en";
}

// A dialog the desktop does not show: the call is logged.
JniValue loggedDialog(const char* what)
{
    log("DesktopPlatform: %s (not shown on the desktop)", what);
    return {};
}

// The class, the name and the JNI signature together identify an entry, so all three must match
// what the native caller asks for. The lambdas capture nothing, as the plain function pointer in
// JavaMethod requires.
const JavaMethod kJavaMethods[] = {
    {kNativeUtils, "getPackageName", "()Ljava/lang/String;",
     [](const std::vector<JniValue>&) -> JniValue { return DesktopPlatform::setting("package_name"); }},
    {kNativeUtils, "Java_IsNetwork", "()Z",
     [](const std::vector<JniValue>&) -> JniValue { return DesktopPlatform::machineHasNetwork(); }},
    {kNativeUtils, "Java_showEvaluateDialog", "()V",
     [](const std::vector<JniValue>&) { return loggedDialog("rating dialog"); }},
    {kNativeUtils, "Java_showEvaluateGame", "()V",
     [](const std::vector<JniValue>&) { return loggedDialog("store rating page"); }},
    {kNativeUtils, "Java_showAdDeclare", "()V",
     [](const std::vector<JniValue>&) { return loggedDialog("ad declaration"); }},
    // The desktop build is always the newest.
    {kNativeUtils, "Java_isMaxVersion", "()Z", [](const std::vector<JniValue>&) -> JniValue { return true; }},
    {kNativeUtils, "Java_showUpdateVersionDialog", "()V",
     [](const std::vector<JniValue>&) { return loggedDialog("update prompt"); }},
    {kNativeUtils, "Java_reportLog", "(Ljava/lang/String;)V",
     [](const std::vector<JniValue>& args) -> JniValue {
         logDebug("DesktopPlatform: report log: %s", args.empty() ? "" : args[0].asString().c_str());
         return {};
     }},
    {kEngineHelper, "getCurrentLanguage", "()Ljava/lang/String;",
     [](const std::vector<JniValue>&) -> JniValue { return deviceLanguage(); }},
};

std::map<std::string, std::string> defaultSettings()
{
    std::map<std::string, std::string> s;
    for (const SettingDefault& d : kSettingDefaults)
        s[d.key] = d.value;
    return s;
}

// Built from the defaults on first use, so setting() also works before install() has run.
std::map<std::string, std::string>& settings()
{
    static std::map<std::string, std::string> s = defaultSettings();
    return s;
}

std::string trim(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t\r\n");
    // A text of nothing but white space becomes empty, and the subtraction below is never reached
    // with npos.
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

void applyEnvironment()
{
    for (const SettingDefault& d : kSettingDefaults) {
        // A variable that is set but empty still counts and replaces the file's value with an
        // empty text.
        if (const char* v = std::getenv(d.envVar)) settings()[d.key] = v;
    }
}

} // namespace

void DesktopPlatform::install(const std::string& settingsFile)
{
    // The order decides which value wins. Starting from the defaults also drops what an earlier
    // install() or setSetting() left behind. Registration comes last because the SDK's
    // registration already reads advertising_id. A settings file that cannot be read is logged,
    // and the start goes on without it.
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
    DesktopSdkPlatform::registerMethods();
    DesktopAdNetwork::registerMethods();
}

std::string DesktopPlatform::setting(const std::string& key)
{
    // Looked up with find and not with [], which would add an empty entry for each unknown key.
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
        logWarning("DesktopPlatform: cannot open settings file %s", path.c_str());
        return false;
    }
    // One byte more than the limit is asked for: a file of 65536 bytes passes, while a longer one
    // fills all 65537 and is refused before any of its lines is applied.
    std::string text(kMaxSettingsFileBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A shorter file ends the read early and sets the stream's fail bit, so the byte count tells
    // how much arrived, not the stream's state.
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxSettingsFileBytes) {
        logWarning("DesktopPlatform: settings file %s is larger than %zu bytes", path.c_str(),
                   kMaxSettingsFileBytes);
        return false;
    }
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Counted before blank and comment lines are skipped, so the number in a warning matches
        // the line in an editor.
        ++number;
        line = trim(line);
        if (line.empty() || line[0] == '#' || line[0] == ';' || line[0] == '[') continue;
        // Only the first equals sign divides the line: "a = b=c" gives the key "a" and the value
        // "b=c". A line without one, or with nothing before it, is logged and skipped.
        size_t eq = line.find('=');
        std::string key = eq == std::string::npos ? std::string() : trim(line.substr(0, eq));
        if (key.empty()) {
            logWarning("DesktopPlatform: %s line %d is not \"key = value\"", path.c_str(), number);
            continue;
        }
        // The rest of the line is the value, even a '#' in it: "x = 1 # note" stores "1 # note". A
        // key given twice keeps its last value.
        settings()[key] = trim(line.substr(eq + 1));
    }
    return true;
}

void DesktopPlatform::resetSettings()
{
    settings() = defaultSettings();
}

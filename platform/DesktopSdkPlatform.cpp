/*
 * Answers the SDK's Java calls on the desktop: stored values, device and app information, app
 * state and analytics events. JniHelper finds a handler from kJavaMethods, which takes its answer
 * from the settings, the machine, the key-value store or the event log. The store, the log and the
 * app state share one State object; the first two are created on first use in the writable
 * directory. Settings must be loaded before registerMethods(), which copies the advertising id
 * into the engine's UserDefault. The device id is the one answer that also comes later, as a
 * callback on the main thread.
 */
#include "DesktopSdkPlatform.h"

#include <cstdlib>
#include <memory>
#include <random>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <vector>

#include "DesktopAttribution.h"
#include "DesktopEventLog.h"
#include "DesktopPlatform.h"
#include "DesktopSdkStore.h"
#include "TamblinClass/Tool/TamblinPlatform.h"
#include "base/Clock.h"
#include "base/Director.h"
#include "base/Log.h"
#include "base/Scheduler.h"
#include "base/UserDefault.h"
#include "platform/FileUtils.h"
#include "platform/GLView.h"
#include "platform/JniHelper.h"

using fenmo2d::JniHelper;
using fenmo2d::JniValue;
using fenmo2d::log;
using fenmo2d::logWarning;

namespace {

using Args = std::vector<JniValue>;

constexpr const char* kSdkClass = TamblinPlatform::kJavaClass;
constexpr const char* kFirebaseClass = TamblinPlatform::kFirebaseClass;
// The engine settings key the SDK reads the advertising id from.
constexpr const char* kAdvertisingIdKey = "adsource_idfa_real";

// Everything this side remembers between calls. The two pointers stay null until store() or
// eventLog() is first called, so code here goes through those methods and not through the fields.
struct State
{
    std::unique_ptr<DesktopSdkStore> store;
    std::unique_ptr<DesktopEventLog> events;
    DesktopSdkPlatform::AppState app;
};

State& state()
{
    static State s;
    return s;
}

std::string writablePath(const char* name)
{
    return fenmo2d::FileUtils::getInstance()->getWritablePath() + name;
}

// A missing argument reads as an empty text. Handlers that need a number or a flag use at()
// instead, which throws when the argument is not there.
std::string text(const Args& args, size_t i)
{
    return i < args.size() ? args[i].asString() : std::string();
}

// A setting's text, or the fallback when it is unset.
std::string settingOr(const char* key, const std::string& fallback)
{
    const std::string value = DesktopPlatform::setting(key);
    return value.empty() ? fallback : value;
}

// Accepts a setting only when the whole text is a decimal number that fits an int: "42" gives 42,
// while "42px" and "3000000000" are logged and give the fallback. An unset setting gives the
// fallback without a warning.
int intSetting(const char* key, int fallback)
{
    const std::string value = DesktopPlatform::setting(key);
    if (value.empty()) return fallback;
    char* end = nullptr;
    const long number = std::strtol(value.c_str(), &end, 10);
    // The end pointer rests on the first character that was not read, so anything but the
    // terminator means trailing text. Too large a number for long comes back as its limit, which
    // the range test refuses where long is wider than 32 bits.
    if (*end != '\0' || number < INT32_MIN || number > INT32_MAX) {
        logWarning("DesktopSdkPlatform: setting %s = \"%s\" is not a whole number; %d is used", key,
                   value.c_str(), fallback);
        return fallback;
    }
    return static_cast<int>(number);
}

// The region of LANG ("FR" of "fr_FR.UTF-8"); "" when it names none.
std::string regionFromLocale()
{
    const char* lang = std::getenv("LANG");
    if (!lang) return {};
    const std::string locale = lang;
    const size_t underscore = locale.find('_');
    // At least two characters must follow the underscore. In "fr_FR.UTF-8" it is at index 2, so 5
    // characters are needed and the two from index 3 are taken; "C" and "en_U" give an empty text.
    if (underscore == std::string::npos || locale.size() < underscore + 3) return {};
    return locale.substr(underscore + 1, 2);
}

utsname machine()
{
    // Zeroed first, so that after a failed uname the fields read as empty texts.
    utsname u{};
    if (uname(&u) != 0) logWarning("DesktopSdkPlatform: uname failed");
    return u;
}

fenmo2d::GLView* glView()
{
    return fenmo2d::Director::getInstance()->getOpenGLView();
}

std::string resolution()
{
    // Without a window, as before the view is created, the fixed size below is the answer.
    if (const fenmo2d::GLView* view = glView()) {
        const fenmo2d::Size size = view->getFrameSize();
        return std::to_string(static_cast<int>(size.width)) + "x" +
               std::to_string(static_cast<int>(size.height));
    }
    return "640x1136";
}

std::string orientation()
{
    if (const fenmo2d::GLView* view = glView()) {
        const fenmo2d::Size size = view->getFrameSize();
        // A square window counts as portrait.
        return size.width > size.height ? "landscape" : "portrait";
    }
    return "portrait";
}

int totalMemoryMegabytes()
{
    struct sysinfo info
    {
    };
    if (sysinfo(&info) != 0) return 0;
    // totalram counts units of mem_unit bytes, not bytes. It is widened before the multiplication
    // so that the product does not overflow where long has 32 bits. 8589934592 bytes give 8192.
    const unsigned long long bytes = static_cast<unsigned long long>(info.totalram) * info.mem_unit;
    return static_cast<int>(bytes / (1024ULL * 1024ULL));
}

int timeZoneHour()
{
    // tm_gmtoff is in seconds east of UTC and includes summer time. The division drops part hours
    // toward zero: 19800 (UTC+5:30) gives 5 and -12600 (UTC-3:30) gives -3.
    return static_cast<int>(fenmo2d::Clock::localTime(fenmo2d::Clock::time()).tm_gmtoff / 3600);
}

bool networkAvailable()
{
    // The setting can force either answer, for example to try the game offline on a connected
    // machine. Any other text is logged and then treated like an unset one: the machine's
    // interfaces decide.
    const std::string setting = DesktopPlatform::setting("network");
    if (setting == "on") return true;
    if (setting == "off") return false;
    if (!setting.empty())
        logWarning("DesktopSdkPlatform: setting network = \"%s\" is neither on nor off", setting.c_str());
    return DesktopPlatform::machineHasNetwork();
}

JniValue logged(const char* what, const std::string& detail)
{
    log("DesktopSdkPlatform: %s%s (not shown on the desktop)", what, detail.c_str());
    return {};
}

// Hands the desktop's device id to the native method, on the main thread, after the current call.
void answerDeviceIdLater()
{
    fenmo2d::Director::getInstance()->getScheduler()->performFunctionInMainThread([] {
        // Asked for when the answer runs, so a first-time id is also created and stored then, on
        // the main thread.
        const std::string id = DesktopSdkPlatform::deviceId();
        JNIEnv* env = JniHelper::getEnv();
        // Opened before the Java string is made, so that its local reference is released when the
        // lambda ends.
        JniHelper::LocalFrame frame;
        Java_a_a_a_platform_nativeTamblinRequesInterstitialAdMapCallback(env, nullptr,
                                                                         env->NewStringUTF(id.c_str()));
    });
}

// One entry of the bridge table. The signature is part of the identity: getLongForKey is listed
// three times, and only its argument and return types tell the three apart.
struct JavaMethod
{
    const char* className;
    const char* methodName;
    const char* signature;
    JniValue (*handler)(const Args& args);
};

// An event handed to the Java side: recorded in the developer's event log.
#define EVENT(cls, name, sig)                                                                                \
    {                                                                                                        \
        cls, name, sig, [](const Args& args) -> JniValue {                                                   \
            DesktopSdkPlatform::eventLog().record(name, args);                                               \
            return {};                                                                                       \
        }                                                                                                    \
    }

// Handlers run inside the native caller's call, and their return value is its answer; those with a
// V signature return an empty JniValue. An EVENT entry writes the method name and all its
// arguments to the event log and does nothing else. A new method needs an entry whose signature
// matches the native call exactly.
const JavaMethod kJavaMethods[] = {
    // Key-value store.
    {kSdkClass, "setIntForKey", "(Ljava/lang/String;I)V",
     [](const Args& a) -> JniValue {
         DesktopSdkPlatform::store().setInt(text(a, 0), a.at(1).asInt());
         return {};
     }},
    {kSdkClass, "getIntForKey", "(Ljava/lang/String;I)I",
     [](const Args& a) -> JniValue {
         // The second argument is the caller's default, handed on to the store.
         return DesktopSdkPlatform::store().getInt(text(a, 0), a.at(1).asInt());
     }},
    {kSdkClass, "setStringForKey", "(Ljava/lang/String;Ljava/lang/String;)V",
     [](const Args& a) -> JniValue {
         DesktopSdkPlatform::store().setString(text(a, 0), text(a, 1));
         return {};
     }},
    {kSdkClass, "getStringForKey", "(Ljava/lang/String;)Ljava/lang/String;",
     [](const Args& a) -> JniValue { return DesktopSdkPlatform::store().getString(text(a, 0)); }},
    {kSdkClass, "setBoolForKey", "(Ljava/lang/String;Z)V",
     [](const Args& a) -> JniValue {
         DesktopSdkPlatform::store().setBool(text(a, 0), a.at(1).asBool());
         return {};
     }},
    {kSdkClass, "getBoolForKey", "(Ljava/lang/String;)Z",
     [](const Args& a) -> JniValue { return DesktopSdkPlatform::store().getBool(text(a, 0)); }},
    {kSdkClass, "setLongForKey", "(Ljava/lang/String;I)V",
     [](const Args& a) -> JniValue {
         // The variant with an int argument; the one with signature J further down reads its
         // number with asLong. Both write through the same store call, under the key as given.
         DesktopSdkPlatform::store().setInt(text(a, 0), a.at(1).asInt());
         return {};
     }},
    {kSdkClass, "getLongForKey", "(Ljava/lang/String;I)I",
     [](const Args& a) -> JniValue {
         // The int variant returns an int. Callers that need the full 64 bits use one of the two
         // variants that return J.
         return DesktopSdkPlatform::store().getInt(text(a, 0), a.at(1).asInt());
     }},
    {kSdkClass, "getLongForKey", "(Ljava/lang/String;)J",
     [](const Args& a) -> JniValue { return DesktopSdkPlatform::store().getLong(text(a, 0), 0); }},
    {kSdkClass, "setLongForKey", "(Ljava/lang/String;J)V",
     [](const Args& a) -> JniValue {
         DesktopSdkPlatform::store().setInt(text(a, 0), a.at(1).asLong());
         return {};
     }},
    {kSdkClass, "getLongForKey", "(Ljava/lang/String;J)J",
     [](const Args& a) -> JniValue {
         return DesktopSdkPlatform::store().getLong(text(a, 0), a.at(1).asLong());
     }},

    // Device and app information.
    {kSdkClass, "getAppVersion", "()I",
     [](const Args&) -> JniValue {
         // Read from the settings on each call, so a changed app_version is seen without
         // registering again.
         return intSetting("app_version", DesktopSdkPlatform::kDefaultAppVersion);
     }},
    {kSdkClass, "getPackageName", "()Ljava/lang/String;",
     [](const Args&) -> JniValue { return DesktopPlatform::setting("package_name"); }},
    {kSdkClass, "getCountryCode", "()Ljava/lang/String;",
     [](const Args&) -> JniValue { return settingOr("country_code", regionFromLocale()); }},
    {kSdkClass, "getDeviceCountryCode", "()Ljava/lang/String;",
     [](const Args&) -> JniValue { return settingOr("device_country_code", regionFromLocale()); }},
    {kSdkClass, "getAndroidVersion", "()Ljava/lang/String;",
     [](const Args&) -> JniValue {
         const utsname u = machine();
         // The kernel's name and release take the place of the phone's version, as in "Linux
         // 5.15.0", unless the setting names another.
         return settingOr("android_version", std::string(u.sysname) + " " + u.release);
     }},
    {kSdkClass, "getAndroidAPIVersion", "()I",
     [](const Args&) -> JniValue { return intSetting("android_api_version", 0); }},
    {kSdkClass, "getDeviceName", "()Ljava/lang/String;",
     [](const Args&) -> JniValue {
         // The machine field is the hardware name, so a 64-bit PC typically answers "Desktop
         // x86_64".
         return settingOr("device_name", std::string("Desktop ") + machine().machine);
     }},
    {kSdkClass, "getDeviceResolution", "()Ljava/lang/String;",
     [](const Args&) -> JniValue { return settingOr("device_resolution", resolution()); }},
    {kSdkClass, "getScreenOrientation", "()Ljava/lang/String;",
     [](const Args&) -> JniValue { return settingOr("screen_orientation", orientation()); }},
    {kSdkClass, "getTotalMemory", "()I",
     [](const Args&) -> JniValue { return intSetting("total_memory", totalMemoryMegabytes()); }},
    {kSdkClass, "getLocalTimeZoneHour", "()I", [](const Args&) -> JniValue { return timeZoneHour(); }},
    {kSdkClass, "isNetworkAvailable", "()Z", [](const Args&) -> JniValue { return networkAvailable(); }},
    // Nothing else is installed on the desktop.
    {kSdkClass, "isInstalledApp", "(Ljava/lang/String;)Z", [](const Args&) -> JniValue { return false; }},
    {kSdkClass, "getLocalSharedDeviceId", "()Ljava/lang/String;",
     [](const Args&) -> JniValue { return DesktopSdkPlatform::deviceId(); }},
    {kSdkClass, "getUserChannel", "()Ljava/lang/String;",
     [](const Args&) -> JniValue { return settingOr("user_channel", "desktop"); }},
    {kSdkClass, "getUserSubChannel", "()Ljava/lang/String;",
     [](const Args&) -> JniValue { return DesktopPlatform::setting("user_sub_channel"); }},
    {kSdkClass, "getSubChannel", "()Ljava/lang/String;",
     [](const Args&) -> JniValue { return DesktopPlatform::setting("sub_channel"); }},
    {kSdkClass, "getGoogleS2SAgent", "()Ljava/lang/String;",
     [](const Args&) -> JniValue { return DesktopPlatform::setting("google_s2s_agent"); }},

    // Store pages, mail and update prompts.
    {kSdkClass, "showMarket", "(Ljava/lang/String;)V",
     [](const Args& a) { return logged("store page of ", text(a, 0)); }},
    {kSdkClass, "showMarketForTamblin", "(Ljava/lang/String;)V",
     [](const Args& a) { return logged("store page of the house-ad product ", text(a, 0)); }},
    {kSdkClass, "showSelfMarket", "()V",
     [](const Args&) {
         return logged("store page of this game ", DesktopPlatform::setting("package_name"));
     }},
    {kSdkClass, "sendMail", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
     [](const Args& a) { return logged("mail: ", text(a, 0) + " | " + text(a, 1) + " | " + text(a, 2)); }},
    {kSdkClass, "showUpdateGameDialog", "(Ljava/lang/String;)V",
     [](const Args& a) { return logged("update prompt for ", text(a, 0)); }},
    {kSdkClass, "forceUpdateGame", "(Ljava/lang/String;)V",
     [](const Args& a) { return logged("forced update to ", text(a, 0)); }},

    // App state and device id.
    {kSdkClass, "setGameLaunchFinished", "()V",
     [](const Args&) -> JniValue {
         // Only remembered here; appState() is how other code reads this flag and the ones set by
         // the handlers below.
         state().app.gameLaunchFinished = true;
         log("DesktopSdkPlatform: game launch finished");
         return {};
     }},
    {kSdkClass, "setLoadingFinished", "()V",
     [](const Args&) -> JniValue {
         state().app.loadingFinished = true;
         log("DesktopSdkPlatform: loading finished");
         return {};
     }},
    {kSdkClass, "setCanShowAdXall", "()V",
     [](const Args&) -> JniValue {
         state().app.canShowAdXall = true;
         log("DesktopSdkPlatform: full-screen ads may show again");
         return {};
     }},
    {kSdkClass, "setLogMode", "(Z)V",
     [](const Args& a) -> JniValue {
         state().app.logMode = a.at(0).asBool();
         log("DesktopSdkPlatform: log mode %s", state().app.logMode ? "on" : "off");
         return {};
     }},
    {kSdkClass, "setMultipleTouchEnabled", "(Z)V",
     [](const Args& a) -> JniValue {
         state().app.multipleTouchEnabled = a.at(0).asBool();
         log("DesktopSdkPlatform: multiple touch %s", state().app.multipleTouchEnabled ? "on" : "off");
         return {};
     }},
    {kSdkClass, "setReturnUserGroup", "(I)V",
     [](const Args& a) -> JniValue {
         state().app.returnUserGroup = a.at(0).asInt();
         log("DesktopSdkPlatform: user group %d", state().app.returnUserGroup);
         return {};
     }},
    {kSdkClass, "requestDeviceId", "()V",
     [](const Args&) -> JniValue {
         // Counted at once, while the answer follows later, so the count can be ahead of the
         // callbacks. Each request queues its own answer, all with the same stored id.
         ++state().app.deviceIdRequests;
         answerDeviceIdLater();
         return {};
     }},

    // Analytics and value events.
    {kSdkClass, "SetGoogleAnalyticsUserID", "(Ljava/lang/String;)V",
     [](const Args& a) -> JniValue {
         // Kept in memory only: the developer's log never holds the id.
         state().app.analyticsUserId = text(a, 0);
         // The call is still recorded, with a placeholder in place of the argument, so the log
         // shows when it came. An EVENT entry would not do here, because it writes its arguments
         // as they are.
         DesktopSdkPlatform::eventLog().record("SetGoogleAnalyticsUserID",
                                               {JniValue(std::string(DesktopSdkPlatform::kWithheld))});
         return {};
     }},
    EVENT(kSdkClass, "SendGoogleAnalyticsEventLog", "(Ljava/lang/String;Ljava/lang/String;)V"),
    EVENT(kSdkClass, "EventUserLogCustomerEvent", "(Ljava/lang/String;Ljava/lang/String;)V"),
    EVENT(kSdkClass, "EventUserAdWorthEventAllIn1", "(IF)V"),
    EVENT(kSdkClass, "EventUserAdWorthLogCustomerEvent", "(Ljava/lang/String;Ljava/lang/String;)V"),
    EVENT(kSdkClass, "EventUserAdWorthChanged", "(F)V"),
    EVENT(kSdkClass, "EventUserDay1Login", "()V"),
    EVENT(kSdkClass, "EventUserDay0Mins20", "()V"),
    EVENT(kSdkClass, "EventUserDay0Mins40", "()V"),
    EVENT(kSdkClass, "EventUserEvery10Mins", "()V"),
    EVENT(kSdkClass, "EventUserDay0Mins60", "()V"),
    EVENT(kSdkClass, "EventUserDay1Mins120", "()V"),
    EVENT(kSdkClass, "EventUserAdWorthGet0005", "()V"),
    EVENT(kSdkClass, "sendEventUserAdWorthTest11111", "()V"),
    EVENT(kSdkClass, "sendEventUserAdWorthTest22222", "()V"),
    EVENT(kSdkClass, "sendEventUserAdWorthTest33333", "()V"),
    EVENT(kSdkClass, "sendEventUserAdWorthTest44444", "()V"),
    EVENT(kSdkClass, "sendEventUserAdWorthTest55555", "()V"),
    EVENT(kFirebaseClass, "sendOnAdShowEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;F)V"),
};

#undef EVENT

} // namespace

// Registers this table, then the attribution class, and last brings the advertising id over to the
// engine's settings. An empty setting leaves an id stored by an earlier run in place.
void DesktopSdkPlatform::registerMethods()
{
    for (const JavaMethod& m : kJavaMethods)
        JniHelper::registerStaticMethod(m.className, m.methodName, m.signature, m.handler);
    DesktopAttribution::registerMethods();
    const std::string advertisingId = DesktopPlatform::setting("advertising_id");
    if (!advertisingId.empty()) {
        fenmo2d::UserDefault* settings = fenmo2d::UserDefault::getInstance();
        // Written only when it differs, which spares a flush to disk on each start with the same
        // id.
        if (settings->getStringForKey(kAdvertisingIdKey) != advertisingId) {
            settings->setStringForKey(kAdvertisingIdKey, advertisingId);
            settings->flush();
        }
    }
}

DesktopSdkStore& DesktopSdkPlatform::store()
{
    // Opened on first use and not at registration, so that the writable path is asked for only
    // when a value is needed. The object then stays until reset().
    if (!state().store) state().store = std::make_unique<DesktopSdkStore>(writablePath(kStoreFileName));
    return *state().store;
}

DesktopEventLog& DesktopSdkPlatform::eventLog()
{
    // Created on the same terms as the store. Creating it only keeps the path; the file itself
    // appears with the first recorded event.
    if (!state().events) state().events = std::make_unique<DesktopEventLog>(writablePath(kEventLogFileName));
    return *state().events;
}

// Returns the stored id, or makes one on the first call and stores it, so that later calls give
// the same text until the store loses it.
std::string DesktopSdkPlatform::deviceId()
{
    DesktopSdkStore& s = store();
    std::string id = s.getString(kDeviceIdKey);
    // Exactly 32 lowercase hex digits are accepted. An empty, shortened or hand-edited value, even
    // one with capital letters, is replaced by a new id below.
    if (id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos) return id;
    std::random_device device;
    // Both ends are included, so each draw gives an index from 0 to 15 into the 16 digits. 32
    // draws make 128 random bits.
    std::uniform_int_distribution<int> digit(0, 15);
    id.clear();
    for (int i = 0; i < 32; ++i)
        id += "0123456789abcdef"[digit(device)];
    // Stored before it is returned; otherwise the next call would make a different id.
    s.setString(kDeviceIdKey, id);
    return id;
}

const DesktopSdkPlatform::AppState& DesktopSdkPlatform::appState()
{
    // A reference to the live state, not a snapshot: later calls from the native side show through
    // it. Copy the struct to compare before and after.
    return state().app;
}

void DesktopSdkPlatform::reset()
{
    // Destroys the store and the log objects and puts the app state back to its initial values.
    // References obtained from store() or eventLog() end here and must be fetched again. The next
    // call to either creates a new object on the same file name; the bridge registrations and the
    // settings are not touched.
    state() = State{};
}

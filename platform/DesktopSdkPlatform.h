#pragma once

// The desktop's stand-in for the SDK's Java classes "a/a/a/platform" and
// "com/orv/google/OrvFirebaseAnalytics": every static method the SDK calls,
// registered on the JNI bridge under its class, method and signature.
//
// - Key-value store: DesktopSdkStore in <writable path>/sdk_store.json. The
//   "long" methods are served in their 32-bit forms and in 64-bit ones ("J").
// - Device information from the settings of DesktopPlatform (keys below),
//   else from the machine.
// - No other app is installed; store pages, mail and update prompts are logged.
// - App state notices are kept (appState()) and logged.
// - requestDeviceId: the desktop's device id (made once, kept in the store)
//   is handed back on the main thread, through the native method the phone's
//   Java side would call.
// - Analytics and value events are appended to <writable path>/sdk_events.log.
// - The attribution class "com/facebook/appevents/b/AdSourceUtils" is
//   DesktopAttribution (settings install_referrer, install_referrer_broadcast,
//   facebook_deeplink; no referrer by default).
//
// Settings read at call time: app_version, package_name, country_code,
// device_country_code, android_version, android_api_version, device_name,
// device_resolution, screen_orientation, total_memory, network ("on"/"off";
// empty asks the machine), user_channel, user_sub_channel, sub_channel,
// google_s2s_agent, advertising_id (when set, written at registration into
// the engine settings key the SDK reads the advertising id from).

#include <string>

class DesktopSdkStore;
class DesktopEventLog;

class DesktopSdkPlatform
{
  public:
    static constexpr const char* kStoreFileName = "sdk_store.json";
    static constexpr const char* kEventLogFileName = "sdk_events.log";
    // The store key of the desktop's own device id.
    static constexpr const char* kDeviceIdKey = "desktop.device_id";
    static constexpr int kDefaultAppVersion = 1;

    struct AppState
    {
        bool gameLaunchFinished = false;
        bool loadingFinished = false;
        bool canShowAdXall = false;
        bool logMode = false;
        bool multipleTouchEnabled = false;
        int returnUserGroup = 0;
        int deviceIdRequests = 0;
        // The analytics user id; the event log shows kWithheld in its place.
        std::string analyticsUserId;
    };
    // What the event log writes in place of a user id.
    static constexpr const char* kWithheld = "(withheld)";

    // Registers every method on the bridge (DesktopPlatform::registerDefaults calls it).
    static void registerMethods();
    // The store and the event log, opened on first use under the writable path.
    static DesktopSdkStore& store();
    static DesktopEventLog& eventLog();
    // The desktop's device id: 32 lower-case hex digits, made once and stored.
    static std::string deviceId();
    static const AppState& appState();
    // Tests only: closes the store and the event log and clears the app state, as a restart would.
    static void reset();
};

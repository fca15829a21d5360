#pragma once

// The desktop's stand-in for the phone's Java side: the static methods native
// code calls through the JNI bridge, answered from a small settings map.

#include <cstddef>
#include <string>

class DesktopPlatform
{
  public:
    // Largest settings file read.
    static constexpr size_t kMaxSettingsFileBytes = 64 * 1024;

    // Loads the settings (defaults, then the ini file when given, then the
    // environment) and registers the Java-side methods on the bridge.
    static void install(const std::string& settingsFile = {});

    // Registers every method of the desktop's Java side on the bridge: the
    // game's utility class, the engine's helper, the SDK's classes
    // (DesktopSdkPlatform) and the ad layer's (DesktopAdNetwork).
    static void registerDefaults();

    // True when an interface other than loopback is up and running with an IP address.
    static bool machineHasNetwork();

    // A setting's value; "" for an unknown key.
    static std::string setting(const std::string& key);
    static void setSetting(const std::string& key, const std::string& value);
    // Reads "key = value" lines ('#' and ';' start comments, [sections] are ignored)
    // over the current settings; false (logged) when the file cannot be read.
    static bool loadSettingsFile(const std::string& path);
    // Back to the built-in defaults, without the environment.
    static void resetSettings();
};

#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "json11.hpp"

// The SDK's configuration object: the copy stored for the running app version,
// else the packaged "ad.json". Its "ad" member drives the ad mediation; its
// "parameters" member (a JSON text of string values) drives sampling, the
// forced update and the update prompt. The object is fixed for the run; a
// newer one from the gateway is stored for the next start and refreshes the
// parameters at once. Main thread only; never destroyed in the program.
class TamblinServerConfig
{
  public:
    static constexpr const char* kAssetFile = "ad.json";
    // Request kind of the configuration request, with its one resend after 5 s.
    static constexpr int kRequestKind = 7;
    static constexpr int kRequestRetries = 1;
    static constexpr int kRequestRetryDelaySec = 5;
    static constexpr int kSdkVersion = 3;
    // Sampling rates are thousandths; the draw is uniform over 1 to kSampleRange.
    static constexpr int kSampleRange = 1000;
    // The longest configuration text a reply may store.
    static constexpr size_t kMaxStoredConfigBytes = 1024 * 1024;
    // What the request's log line shows in place of the user id.
    static constexpr const char* kWithheldUid = "(withheld)";

    using ReplyCallback = std::function<void(const std::string& reply)>;

    // What the configuration needs of the Java bridge, the stored counters, the
    // SDK tool and the SDK's HTTP client: test seams; a hook left empty calls
    // the unit itself.
    struct Hooks
    {
        // Java bridge.
        std::function<int()> getAppVersion;
        std::function<std::string()> getPackageName;
        std::function<bool()> isNetworkAvailable;
        std::function<void(const std::string& package)> forceUpdateGame;
        std::function<void(const std::string& package)> showUpdateGameDialog;
        // Stored counters; the configuration text is kept per app version code.
        std::function<std::string()> getServerConfig;
        std::function<void(const std::string& text)> setServerConfig;
        std::function<int()> getServerConfigAdVersion;
        std::function<void(int version)> setServerConfigAdVersion;
        std::function<int()> getLevelStatisticsUserState;
        std::function<void(bool user)> setLevelStatisticsUser;
        std::function<int()> getGTStatisticsUserState;
        std::function<void(bool user)> setGTStatisticsUser;
        std::function<std::string()> getRandomUUID;
        // SDK tool: min to max inclusive; the unscramble (empty on failure); the two debug logs.
        std::function<int(int min, int max)> randomInt;
        std::function<std::string(const std::string& text)> decrypt;
        std::function<void(const std::string& line)> adLog;
        std::function<void(const std::string& line)> log;
        // HTTP client: form encoding and the GET of a request kind with resends.
        std::function<std::string(const std::string& text)> urlEncode;
        std::function<void(int kind, const std::string& text, ReplyCallback callback, int retries,
                           int delaySec)>
            sendHttp;
    };

    // Takes effect for the next instance made; set before the first getInstance().
    static void setHooks(Hooks hooks);

    // The instance; the first call loads the configuration and makes the sampling draws.
    static TamblinServerConfig* getInstance();
    // Tests only: drops the instance; the next getInstance() loads again, as a
    // restarted program would.
    static void destroyInstance();

    // The configuration text stored for the current app version.
    std::string getServerConfig();
    void setServerConfig(const std::string& text);
    // The configuration object (an empty JSON string until a configuration was read).
    json11::Json getJsonServerConfig() const { return _config; }
    // A parameter's text; empty when missing or not a string.
    std::string getParametersForKey(const std::string& name) const;
    // True when the app's version code is below "GV" and the network is up.
    bool isGameUpdatePrompt();
    // Opens the store page of "GVPN", or of the app's own package when "GVPN" is empty.
    void gameUpdateToStore();
    // Refreshes the parameters from a configuration text, then runs the forced-update check.
    void updateJsonParameters(const std::string& text);

    // The configuration request before form encoding: a JSON object without
    // spaces with "sdkVersion", "appVersion", "adVersion", "packname", "uid".
    std::string buildConfigRequest();
    // Sends the configuration request (request kind 7); the reply goes to handleConfigReply.
    void requestConfigFromServer();
    // Handles the gateway's reply text (or "NETWORK_FAIL"): stores a new
    // configuration and its ad version; any failure is logged and changes nothing.
    void handleConfigReply(const std::string& reply);

  private:
    TamblinServerConfig();
    void init();
    void readParameters(const json11::Json& config);
    void drawSample(const char* rateName, const char* logState, const char* logDraw,
                    const std::function<int()>& getState, const std::function<void(bool)>& setUser);
    void checkForceUpdate();
    std::string configRequestText(const std::string& uid);
    void adLog(const std::string& line);
    void log(const std::string& line);

    Hooks _hooks;
    json11::Json _config;
    json11::Json _parameters;
    // The missing debug logs are named once per instance.
};

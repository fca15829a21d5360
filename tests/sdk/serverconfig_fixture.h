#pragma once

// The server configuration over a fake of the units it calls: a Java-side store
// keyed by app version, a scripted or seeded generator, a reversible stand-in
// scramble and a recording HTTP client.

#include <algorithm>
#include <deque>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "appconfig_fixture.h"

namespace sdk_test {

// The test's own reversible transform in place of the payload scramble:
// "S:" and the text reversed; anything else does not unscramble.
inline std::string fakeScramble(const std::string& text)
{
    return "S:" + std::string(text.rbegin(), text.rend());
}
inline std::string fakeUnscramble(const std::string& text)
{
    if (text.rfind("S:", 0) != 0) return "";
    return std::string(text.rbegin(), text.rend() - 2);
}

struct FakeSdk
{
    // Java bridge.
    int appVersion = 57;
    std::string packageName = "com.plumora.candy";
    bool network = true;
    std::vector<std::string> forcedUpdates;
    std::vector<std::string> updateDialogs;
    // Stored counters: the configuration per app version, the rest plain.
    std::map<int, std::string> configs;
    int adVersion = 0;
    bool adVersionWritten = false;
    int levelStatisticsState = -1;
    int gtStatisticsState = -1;
    std::string uuid = "u0123456789abcdefghijklmnopqrstuvwxyz0123456789abc";
    // Tool: scripted draws first, then the seeded generator; every draw is recorded.
    std::deque<int> scriptedDraws;
    std::mt19937 generator{20240611u};
    std::vector<int> draws;
    std::vector<std::string> adLogs;
    std::vector<std::string> logs;
    // HTTP client.
    struct Sent
    {
        int kind;
        std::string text;
        TamblinServerConfig::ReplyCallback callback;
        int retries;
        int delay;
    };
    std::vector<Sent> sent;

    TamblinServerConfig::Hooks hooks()
    {
        TamblinServerConfig::Hooks h;
        h.getAppVersion = [this] { return appVersion; };
        h.getPackageName = [this] { return packageName; };
        h.isNetworkAvailable = [this] { return network; };
        h.forceUpdateGame = [this](const std::string& p) { forcedUpdates.push_back(p); };
        h.showUpdateGameDialog = [this](const std::string& p) { updateDialogs.push_back(p); };
        h.getServerConfig = [this] {
            return configs.count(appVersion) ? configs[appVersion] : std::string();
        };
        h.setServerConfig = [this](const std::string& t) { configs[appVersion] = t; };
        h.getServerConfigAdVersion = [this] { return adVersion; };
        h.setServerConfigAdVersion = [this](int v) {
            adVersion = v;
            adVersionWritten = true;
        };
        h.getLevelStatisticsUserState = [this] { return levelStatisticsState; };
        h.setLevelStatisticsUser = [this](bool user) { levelStatisticsState = user ? 1 : 0; };
        h.getGTStatisticsUserState = [this] { return gtStatisticsState; };
        h.setGTStatisticsUser = [this](bool user) { gtStatisticsState = user ? 1 : 0; };
        h.getRandomUUID = [this] { return uuid; };
        h.randomInt = [this](int min, int max) {
            int v;
            if (!scriptedDraws.empty()) {
                v = scriptedDraws.front();
                scriptedDraws.pop_front();
            } else {
                v = std::uniform_int_distribution<int>(min, max)(generator);
            }
            draws.push_back(v);
            return v;
        };
        h.decrypt = fakeUnscramble;
        h.adLog = [this](const std::string& l) { adLogs.push_back(l); };
        h.log = [this](const std::string& l) { logs.push_back(l); };
        h.urlEncode = [](const std::string& t) { return "enc(" + t + ")"; };
        h.sendHttp = [this](int kind, const std::string& text, TamblinServerConfig::ReplyCallback cb,
                            int retries, int delay) {
            sent.push_back({kind, text, std::move(cb), retries, delay});
        };
        return h;
    }

    bool adLogged(const std::string& text) const
    {
        return std::any_of(adLogs.begin(), adLogs.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
};

class ServerConfigTest : public SdkProcessTest
{
  protected:
    // A new process of the SDK over the fake's store; the fake's logs start empty.
    TamblinServerConfig* start()
    {
        TamblinServerConfig::destroyInstance();
        fake.adLogs.clear();
        fake.logs.clear();
        TamblinServerConfig::setHooks(fake.hooks());
        return TamblinServerConfig::getInstance();
    }

    // A configuration text with the given parameters object text.
    static std::string configWith(const std::string& parametersJson, const std::string& marker = "packaged")
    {
        return "{\"ad\": {\"marker\": \"" + marker +
               "\"}, \"parameters\": " + json11::Json(parametersJson).dump() + "}";
    }

    FakeSdk fake;
};

} // namespace sdk_test

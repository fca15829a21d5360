// Feeds arbitrary replies of the configuration gateway to the server
// configuration. The unscramble is the identity here, so that the bytes also
// reach the parse of "adJson" and the parameters read from it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "TamblinClass/Tool/TamblinServerConfig.h"
#include "base/Log.h"

// Hands each input, as a gateway reply, to one TamblinServerConfig, then reads a parameter and
// runs the update check and the jump to the store on whatever the reply left behind. The hooks are
// set once, before getInstance, and answer with fixed values. The configuration and the stored
// text outlive an input, so a run can start from what earlier inputs left.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Static, so that the hooks can reach it without a capture.
    static std::string stored;
    static TamblinServerConfig* config = [] {
        fenmo2d::setLogQuiet(true);
        TamblinServerConfig::Hooks hooks;
        hooks.getAppVersion = [] { return 57; };
        hooks.getPackageName = [] { return std::string("com.plumora.candy"); };
        hooks.isNetworkAvailable = [] { return true; };
        hooks.forceUpdateGame = [](const std::string&) {};
        hooks.showUpdateGameDialog = [](const std::string&) {};
        hooks.getServerConfig = [] { return stored; };
        hooks.setServerConfig = [](const std::string& text) { stored = text; };
        hooks.getServerConfigAdVersion = [] { return 0; };
        hooks.setServerConfigAdVersion = [](int) {};
        hooks.getLevelStatisticsUserState = [] { return 0; };
        hooks.setLevelStatisticsUser = [](bool) {};
        hooks.getGTStatisticsUserState = [] { return 0; };
        hooks.setGTStatisticsUser = [](bool) {};
        hooks.getRandomUUID = [] { return std::string(50, 'a'); };
        // The lower bound instead of a random number keeps a run repeatable.
        hooks.randomInt = [](int min, int) { return min; };
        hooks.decrypt = [](const std::string& text) { return text; };
        hooks.adLog = [](const std::string&) {};
        hooks.log = [](const std::string&) {};
        TamblinServerConfig::setHooks(hooks);
        return TamblinServerConfig::getInstance();
    }();

    // The size is passed along, so a zero byte inside the input does not cut the text short.
    config->handleConfigReply(std::string(reinterpret_cast<const char*>(data), size));
    (void)config->getParametersForKey("LSR");
    (void)config->isGameUpdatePrompt();
    config->gameUpdateToStore();
    return 0;
}

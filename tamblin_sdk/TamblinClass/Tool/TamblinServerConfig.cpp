#include "TamblinServerConfig.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <new>
#include <utility>

#include "NetAct.h"
#include "TamblinFile.h"
#include "TamblinNet.h"
#include "TamblinPlatform.h"
#include "TamblinTool.h"
#include "UrlEncodeHelper.h"
#include "base/Log.h"
#include "platform/FileUtils.h"

using json11::Json;

namespace {

TamblinServerConfig* s_instance = nullptr;

TamblinServerConfig::Hooks& pendingHooks()
{
    static TamblinServerConfig::Hooks hooks;
    return hooks;
}

template <class F> void orUnit(F& hook, F unit)
{
    if (!hook) hook = std::move(unit);
}

// The hooks a test left empty call the SDK's own units.
TamblinServerConfig::Hooks withUnits(TamblinServerConfig::Hooks h)
{
    orUnit(h.getAppVersion, std::function<int()>(&TamblinPlatform::getAppVersion));
    orUnit(h.getPackageName, std::function<std::string()>(&TamblinPlatform::getPackageName));
    orUnit(h.isNetworkAvailable, std::function<bool()>(&TamblinPlatform::isNetworkAvailable));
    orUnit(h.forceUpdateGame, std::function<void(const std::string&)>(&TamblinPlatform::forceUpdateGame));
    orUnit(h.showUpdateGameDialog,
           std::function<void(const std::string&)>(&TamblinPlatform::showUpdateGameDialog));
    orUnit(h.getServerConfig,
           std::function<std::string()>([] { return TamblinFile::getInstance()->getServerConfig(); }));
    orUnit(h.setServerConfig, std::function<void(const std::string&)>([](const std::string& text) {
               TamblinFile::getInstance()->setServerConfig(text);
           }));
    orUnit(h.getServerConfigAdVersion,
           std::function<int()>([] { return TamblinFile::getInstance()->getServerConfigAdVersion(); }));
    orUnit(h.setServerConfigAdVersion, std::function<void(int)>([](int version) {
               TamblinFile::getInstance()->setServerConfigAdVersion(version);
           }));
    orUnit(h.getLevelStatisticsUserState,
           std::function<int()>([] { return TamblinFile::getInstance()->getLevelStatisticsUserState(); }));
    orUnit(h.setLevelStatisticsUser, std::function<void(bool)>([](bool user) {
               TamblinFile::getInstance()->setLevelStatisticsUser(user);
           }));
    orUnit(h.getGTStatisticsUserState,
           std::function<int()>([] { return TamblinFile::getInstance()->getGTStatisticsUserState(); }));
    orUnit(h.setGTStatisticsUser, std::function<void(bool)>([](bool user) {
               TamblinFile::getInstance()->setGTStatisticsUser(user);
           }));
    orUnit(h.getRandomUUID,
           std::function<std::string()>([] { return TamblinFile::getInstance()->getRandomUUID(); }));
    orUnit(h.randomInt, std::function<int(int, int)>([](int min, int max) {
               return TamblinTool::getInstance()->randomInt(min, max);
           }));
    orUnit(h.decrypt, std::function<std::string(const std::string&)>(
                          [](const std::string& text) { return TamblinTool::getInstance()->decrypt(text); }));
    orUnit(h.adLog, std::function<void(const std::string&)>(
                        [](const std::string& line) { TamblinTool::AdLog("%s", line.c_str()); }));
    orUnit(h.log, std::function<void(const std::string&)>(
                      [](const std::string& line) { TamblinTool::Log("%s", line.c_str()); }));
    orUnit(h.urlEncode, std::function<std::string(const std::string&)>(&UrlEncodeHelper::url_encode));
    using Send = std::function<void(int, const std::string&, TamblinServerConfig::ReplyCallback, int, int)>;
    orUnit(h.sendHttp, Send([](int kind, const std::string& text, TamblinServerConfig::ReplyCallback callback,
                               int retries, int delaySec) {
               TamblinNet::getInstance()->sendHttp(static_cast<NET_ACT>(kind), text, std::move(callback),
                                                   retries, delaySec);
           }));
    return h;
}

bool hasMember(const Json& value, const std::string& name)
{
    return value.is_object() && value.object_items().count(name) > 0;
}

// The leading decimal integer of a text, as the C library's atoi reads it
// (blanks, a sign, digits), but clamped to the int range instead of undefined.
int decimalValue(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t value = 0;
    constexpr int64_t kLimit = static_cast<int64_t>(INT_MAX) + 1;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = std::min(kLimit, value * 10 + (text[i] - '0'));
    if (negative) value = -value;
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

} // namespace

void TamblinServerConfig::setHooks(Hooks hooks)
{
    pendingHooks() = std::move(hooks);
}

TamblinServerConfig* TamblinServerConfig::getInstance()
{
    if (!s_instance) {
        s_instance = new (std::nothrow) TamblinServerConfig();
        if (s_instance) s_instance->init();
    }
    return s_instance;
}

void TamblinServerConfig::destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

TamblinServerConfig::TamblinServerConfig()
    : _hooks(withUnits(pendingHooks())), _config(""), _parameters(nullptr)
{
}

void TamblinServerConfig::adLog(const std::string& line)
{
    _hooks.adLog(line);
}

void TamblinServerConfig::log(const std::string& line)
{
    _hooks.log(line);
}

std::string TamblinServerConfig::getServerConfig()
{
    return _hooks.getServerConfig();
}

void TamblinServerConfig::setServerConfig(const std::string& text)
{
    _hooks.setServerConfig(text);
}

void TamblinServerConfig::init()
{
    std::string text = getServerConfig();
    const bool fromAsset = text.empty();
    if (!fromAsset) {
        adLog("读取本地存储配置文件");
    } else {
        adLog("本地无数据，读取程序内置数据ad.json");
        text = fenmo2d::FileUtils::getInstance()->getStringFromFile(kAssetFile);
    }
    adLog("读取到配置文件:\n " + text);

    std::string error;
    Json parsed = Json::parse(text, error);
    if (!error.empty()) {
        adLog("no default cfg data or parse error!");
    } else {
        _config = parsed;
        // The packaged text is stored as it is, under the running version's key.
        if (fromAsset) setServerConfig(text);
    }
    readParameters(_config);

    drawSample(
        "LSR",
        "关卡统计用户状态:", "随机关卡统计用户状态:", [this] { return _hooks.getLevelStatisticsUserState(); },
        [this](bool user) { _hooks.setLevelStatisticsUser(user); });
    drawSample(
        "GTSR",
        "GT统计用户状态:", "随机GT统计用户状态:", [this] { return _hooks.getGTStatisticsUserState(); },
        [this](bool user) { _hooks.setGTStatisticsUser(user); });
    checkForceUpdate();
}

void TamblinServerConfig::readParameters(const Json& config)
{
    if (config.is_null() || !hasMember(config, "parameters")) return;
    std::string error;
    Json parameters = Json::parse(config["parameters"].string_value(), error);
    if (error.empty()) _parameters = parameters;
}

void TamblinServerConfig::drawSample(const char* rateName, const char* logState, const char* logDraw,
                                     const std::function<int()>& getState,
                                     const std::function<void(bool)>& setUser)
{
    const int state = getState();
    adLog(logState + std::to_string(state));
    if (state != -1) return;
    const int rate = decimalValue(getParametersForKey(rateName));
    // Without the generator the draw is the top of the range: only a rate of 1000 samples the user in.
    const int draw = _hooks.randomInt(1, kSampleRange);
    adLog(logDraw + std::to_string(rate) + "," + std::to_string(draw));
    setUser(rate >= draw);
}

std::string TamblinServerConfig::getParametersForKey(const std::string& name) const
{
    const Json& value = _parameters[name];
    return value.is_string() ? value.string_value() : std::string();
}

void TamblinServerConfig::checkForceUpdate()
{
    if (getParametersForKey("IFU") != "1") return;
    const std::string package = getParametersForKey("FUTPN");
    if (package.empty()) return;
    _hooks.forceUpdateGame(package);
}

bool TamblinServerConfig::isGameUpdatePrompt()
{
    const int version = _hooks.getAppVersion();
    if (version >= decimalValue(getParametersForKey("GV"))) return false;
    return _hooks.isNetworkAvailable();
}

void TamblinServerConfig::gameUpdateToStore()
{
    std::string package = getParametersForKey("GVPN");
    if (package.empty()) package = _hooks.getPackageName();
    _hooks.showUpdateGameDialog(package);
}

void TamblinServerConfig::updateJsonParameters(const std::string& text)
{
    std::string error;
    Json config = Json::parse(text, error);
    if (!error.empty()) {
        log("更新失败，数据为nil");
        return;
    }
    readParameters(config);
    checkForceUpdate();
}

std::string TamblinServerConfig::buildConfigRequest()
{
    return configRequestText(_hooks.getRandomUUID());
}

std::string TamblinServerConfig::configRequestText(const std::string& uid)
{
    const int appVersion = _hooks.getAppVersion();
    const int adVersion = _hooks.getServerConfigAdVersion();
    const std::string package = _hooks.getPackageName();
    // Written by hand: the members keep this order and the text has no spaces.
    return "{\"sdkVersion\":" + Json(std::to_string(kSdkVersion)).dump() +
           ",\"appVersion\":" + Json(std::to_string(appVersion)).dump() +
           ",\"adVersion\":" + Json(std::to_string(adVersion)).dump() +
           ",\"packname\":" + Json(package).dump() + ",\"uid\":" + Json(uid).dump() + "}";
}

void TamblinServerConfig::requestConfigFromServer()
{
    const std::string text = buildConfigRequest();
    // The user id stays out of the logs.
    adLog("发送广告配置请求:" + configRequestText(kWithheldUid));
    // The reply finds the instance alive when it comes (tests drop instances).
    _hooks.sendHttp(
        kRequestKind, _hooks.urlEncode(text),
        [](const std::string& reply) {
            if (s_instance) s_instance->handleConfigReply(reply);
        },
        kRequestRetries, kRequestRetryDelaySec);
}

void TamblinServerConfig::handleConfigReply(const std::string& reply)
{
    adLog("发送广告配置请求回调：" + reply);
    std::string error;
    const Json root = Json::parse(reply, error);
    if (!error.empty()) {
        adLog("TamblinAd_发送失败1");
        return;
    }
    if (!hasMember(root, "data")) {
        adLog("广告请求返回数据：没有data字段");
        return;
    }
    const Json& data = root["data"];
    if (!hasMember(data, "adJson")) {
        adLog("广告请求返回数据：没有data.data字段");
        return;
    }
    // A member of the wrong type reads as an empty text, which unscrambles to nothing.
    const std::string plain = _hooks.decrypt(data["adJson"].string_value());
    adLog("data.adJson = " + plain);
    const Json config = Json::parse(plain, error);
    if (!error.empty()) {
        adLog("data.adJson不能被解析为json！！！");
        return;
    }
    if (hasMember(config, "ad")) {
        if (config["ad"].is_object()) {
            const std::string text = config.dump();
            if (text.size() > kMaxStoredConfigBytes) {
                // Neither stored nor its ad version: the gateway serves it again at the next start.
                fenmo2d::log("TamblinServerConfig: the served configuration of %zu bytes passes the limit of %zu; "
                             "it is not stored",
                             text.size(), kMaxStoredConfigBytes);
                return;
            }
            setServerConfig(text);
            updateJsonParameters(text);
        } else {
            fenmo2d::log(
                "TamblinServerConfig: the reply's \"ad\" is not an object; the configuration is not stored");
        }
    }
    if (hasMember(data, "adVersion")) {
        _hooks.setServerConfigAdVersion(decimalValue(data["adVersion"].string_value()));
    }
}

#include "TamblinPlatform.h"

#include <climits>
#include <new>
#include <set>
#include <utility>

#include "TamblinClass/TamblinAd/TamblinAdController.h"
#include "TamblinClass/TamblinAd/TamblinIconAdController.h"
#include "TamblinClass/TamblinAd/TamblinTableViewAdController.h"
#include "TamblinDelegate.h"
#include "TamblinFile.h"
#include "TamblinSdk.h"
#include "ad/AdConditionGameResume.h"
#include "base/Director.h"
#include "base/EventDispatcher.h"
#include "base/Log.h"
#include "stats/TamblinRetained.h"

using fenmo2d::JniHelper;
using fenmo2d::log;

namespace {

constexpr const char* kString = "Ljava/lang/String;";

TamblinPlatform::Receivers& receivers()
{
    static TamblinPlatform::Receivers r;
    return r;
}

// Triples found missing: each is logged once, until it is found again.
std::set<std::string>& noticedMissing()
{
    static std::set<std::string> missing;
    return missing;
}

// Whether the Java side has the method; a missing one is logged once (unless quiet).
bool javaHas(const char* className, const char* method, const std::string& signature, bool quiet = false)
{
    const std::string key = std::string(className) + '.' + method + signature;
    if (JniHelper::hasStaticMethod(className, method, signature)) {
        noticedMissing().erase(key);
        return true;
    }
    if (!quiet && noticedMissing().insert(key).second) {
        log("TamblinPlatform: no Java method: class %s, method %s, signature %s; the call gives its default",
            className, method, signature.c_str());
    }
    return false;
}

bool javaHas(const char* method, const std::string& signature)
{
    return javaHas(TamblinPlatform::kJavaClass, method, signature);
}

// "()V", "(Ljava/lang/String;)V" and the like.
std::string sig(const std::string& params, const char* ret)
{
    return "(" + params + ")" + ret;
}

template <class... A> void callVoid(const char* method, const std::string& params, const A&... args)
{
    if (javaHas(method, sig(params, "V")))
        JniHelper::callStaticVoidMethod(TamblinPlatform::kJavaClass, method, args...);
}

template <class... A> bool callBool(const char* method, const std::string& params, const A&... args)
{
    return javaHas(method, sig(params, "Z")) &&
           JniHelper::callStaticBooleanMethod(TamblinPlatform::kJavaClass, method, args...);
}

template <class... A>
int callInt(const char* method, const std::string& params, int fallback, const A&... args)
{
    if (!javaHas(method, sig(params, "I"))) return fallback;
    return JniHelper::callStaticIntMethod(TamblinPlatform::kJavaClass, method, args...);
}

template <class... A> std::string callString(const char* method, const std::string& params, const A&... args)
{
    if (!javaHas(method, sig(params, kString))) return {};
    return JniHelper::callStaticStringMethod(TamblinPlatform::kJavaClass, method, args...);
}

// The SDK's mark on a trip to a store page, then the page.
void openStorePage(const char* method, const std::string& params, const std::string* package)
{
    if (receivers().resumeBySdk)
        receivers().resumeBySdk();
    else
        ad::AdConditionGameResume::shared()->resumeBySdk();
    if (package)
        callVoid(method, params, *package);
    else
        callVoid(method, params);
}

bool isJavaMessageName(const std::string& name)
{
    for (const char* accepted : TamblinPlatform::kJavaMessageNames) {
        if (name == accepted) return true;
    }
    return false;
}

} // namespace

void TamblinPlatform::setReceivers(Receivers r)
{
    receivers() = std::move(r);
}

TamblinDelegate* TamblinPlatform::getTamblinDelegate()
{
    if (receivers().tamblinDelegate) return receivers().tamblinDelegate();
    return TamblinSdk::getInstance()->getTamblinDelegate();
}

TamblinPlatform::Receivers TamblinPlatform::getReceivers()
{
    return receivers();
}

TamblinPlatform* TamblinPlatform::getInstance()
{
    static TamblinPlatform* instance = new (std::nothrow) TamblinPlatform();
    return instance;
}

// ---- key-value store ----

void TamblinPlatform::setIntForKey(const std::string& key, int value)
{
    callVoid("setIntForKey", std::string(kString) + "I", key, value);
}

int TamblinPlatform::getIntForKey(const std::string& key, int defaultValue)
{
    return callInt("getIntForKey", std::string(kString) + "I", defaultValue, key, defaultValue);
}

void TamblinPlatform::setStringForKey(const std::string& key, const std::string& value)
{
    callVoid("setStringForKey", std::string(kString) + kString, key, value);
}

std::string TamblinPlatform::getStringForKey(const std::string& key)
{
    return callString("getStringForKey", kString, key);
}

void TamblinPlatform::setBoolForKey(const std::string& key, bool value)
{
    callVoid("setBoolForKey", std::string(kString) + "Z", key, value);
}

bool TamblinPlatform::getBoolForKey(const std::string& key)
{
    return callBool("getBoolForKey", kString, key);
}

void TamblinPlatform::setLongForKey(const std::string& key, int64_t value)
{
    const std::string wide = sig(std::string(kString) + "J", "V");
    if (javaHas(kJavaClass, "setLongForKey", wide, true)) {
        JniHelper::callStaticVoidMethod(kJavaClass, "setLongForKey", key, value);
        return;
    }
    if (!javaHas("setLongForKey", sig(std::string(kString) + "I", "V"))) return;
    if (value < INT_MIN || value > INT_MAX)
        log("TamblinPlatform: setLongForKey(%s): the Java side keeps 32 bits; %lld is cut", key.c_str(),
            static_cast<long long>(value));
    JniHelper::callStaticVoidMethod(kJavaClass, "setLongForKey", key, static_cast<int>(value));
}

int64_t TamblinPlatform::getLongForKey(const std::string& key, int64_t defaultValue)
{
    const std::string wide = sig(std::string(kString) + "J", "J");
    if (javaHas(kJavaClass, "getLongForKey", wide, true))
        return JniHelper::callStaticLongMethod(kJavaClass, "getLongForKey", key, defaultValue);
    if (!javaHas("getLongForKey", sig(std::string(kString) + "I", "I"))) return defaultValue;
    // The 32-bit form cannot carry a wide default: a key never written then reads as 0.
    const bool narrow = defaultValue >= INT_MIN && defaultValue <= INT_MAX;
    const int value = JniHelper::callStaticIntMethod(kJavaClass, "getLongForKey", key,
                                                     narrow ? static_cast<int>(defaultValue) : 0);
    return value;
}

int64_t TamblinPlatform::getLongForKey(const std::string& key)
{
    if (!javaHas("getLongForKey", sig(kString, "J"))) return 0;
    return JniHelper::callStaticLongMethod(kJavaClass, "getLongForKey", key);
}

// ---- device and app information ----

int TamblinPlatform::getAppVersion()
{
    return callInt("getAppVersion", "", 0);
}

std::string TamblinPlatform::getPackageName()
{
    return callString("getPackageName", "");
}

std::string TamblinPlatform::getCountryCode()
{
    return callString("getCountryCode", "");
}

std::string TamblinPlatform::getDeviceCountryCode()
{
    return callString("getDeviceCountryCode", "");
}

std::string TamblinPlatform::getAndroidVersion()
{
    return callString("getAndroidVersion", "");
}

int TamblinPlatform::getAndroidAPIVersion()
{
    return callInt("getAndroidAPIVersion", "", 0);
}

std::string TamblinPlatform::getDeviceName()
{
    return callString("getDeviceName", "");
}

std::string TamblinPlatform::getDeviceResolution()
{
    return callString("getDeviceResolution", "");
}

std::string TamblinPlatform::getScreenOrientation()
{
    return callString("getScreenOrientation", "");
}

int TamblinPlatform::getTotalMemory()
{
    return callInt("getTotalMemory", "", 0);
}

int TamblinPlatform::getLocalTimeZoneHour()
{
    return callInt("getLocalTimeZoneHour", "", 0);
}

bool TamblinPlatform::isNetworkAvailable()
{
    return callBool("isNetworkAvailable", "");
}

bool TamblinPlatform::isInstalledApp(const std::string& package)
{
    return callBool("isInstalledApp", kString, package);
}

std::string TamblinPlatform::getLocalSharedDeviceId()
{
    return callString("getLocalSharedDeviceId", "");
}

std::string TamblinPlatform::getUserChannel()
{
    return callString("getUserChannel", "");
}

std::string TamblinPlatform::getUserSubChannel()
{
    return callString("getUserSubChannel", "");
}

std::string TamblinPlatform::getSubChannel()
{
    return callString("getSubChannel", "");
}

std::string TamblinPlatform::getGoogleS2SAgent()
{
    return callString("getGoogleS2SAgent", "");
}

// ---- store pages, mail and update prompts ----

void TamblinPlatform::showMarket(const std::string& package)
{
    openStorePage("showMarket", kString, &package);
}

void TamblinPlatform::showMarketForTamblin(const std::string& package)
{
    openStorePage("showMarketForTamblin", kString, &package);
}

void TamblinPlatform::showSelfMarket()
{
    openStorePage("showSelfMarket", "", nullptr);
}

void TamblinPlatform::sendMail(const std::string& first, const std::string& second, const std::string& third)
{
    callVoid("sendMail", std::string(kString) + kString + kString, first, second, third);
}

void TamblinPlatform::showUpdateGameDialog(const std::string& package)
{
    callVoid("showUpdateGameDialog", kString, package);
}

void TamblinPlatform::forceUpdateGame(const std::string& package)
{
    callVoid("forceUpdateGame", kString, package);
}

// ---- app state and device id ----

void TamblinPlatform::setGameLaunchFinished()
{
    callVoid("setGameLaunchFinished", "");
}

void TamblinPlatform::setLoadingFinished()
{
    callVoid("setLoadingFinished", "");
}

void TamblinPlatform::setCanShowAdXall()
{
    callVoid("setCanShowAdXall", "");
}

void TamblinPlatform::setLogMode(bool on)
{
    callVoid("setLogMode", "Z", on);
}

void TamblinPlatform::setMultipleTouchEnabled(bool on)
{
    callVoid("setMultipleTouchEnabled", "Z", on);
}

void TamblinPlatform::setReturnUserGroup(int group)
{
    callVoid("setReturnUserGroup", "I", group);
}

void TamblinPlatform::requestDeviceId()
{
    callVoid("requestDeviceId", "");
}

// ---- retention forwarders ----

void TamblinPlatform::setReturnLevelType(int levelType)
{
    if (receivers().retainedSetLevelType)
        receivers().retainedSetLevelType(levelType);
    else
        TamblinRetained::getInstance()->setLevelType(levelType);
}

void TamblinPlatform::resetReturnSendDay()
{
    if (receivers().retainedResetSendDay)
        receivers().retainedResetSendDay();
    else
        TamblinRetained::getInstance()->resetSendDay();
}

void TamblinPlatform::handSendReturnRequest()
{
    if (receivers().retainedResetSendDay && receivers().retainedHandSendRequest) {
        receivers().retainedResetSendDay();
        receivers().retainedHandSendRequest();
        return;
    }
    TamblinRetained::getInstance()->resetSendDay();
    TamblinRetained::getInstance()->handSendRequest();
}

// ---- analytics and value events ----

void TamblinPlatform::SetGoogleAnalyticsUserID(const std::string& id)
{
    callVoid("SetGoogleAnalyticsUserID", kString, id);
}

void TamblinPlatform::SendGoogleAnalyticsEventLog(const std::string& name, const std::string& json)
{
    callVoid("SendGoogleAnalyticsEventLog", std::string(kString) + kString, name, json);
}

void TamblinPlatform::UserLogCustomerEvent(const std::string& name,
                                           const std::map<std::string, json11::Json>& params)
{
    callVoid("EventUserLogCustomerEvent", std::string(kString) + kString, name,
             json11::Json(json11::Json::object(params.begin(), params.end())).dump());
}

void TamblinPlatform::UserAdWorthEventAllIn1(int kind, float value)
{
    callVoid("EventUserAdWorthEventAllIn1", "IF", kind, value);
}

void TamblinPlatform::UserAdWorthLogCustomerEvent(const std::string& first, const std::string& second)
{
    callVoid("EventUserAdWorthLogCustomerEvent", std::string(kString) + kString, first, second);
}

void TamblinPlatform::UserAdWorthChanged(float value)
{
    callVoid("EventUserAdWorthChanged", "F", value);
}

void TamblinPlatform::UserDay1Login()
{
    callVoid("EventUserDay1Login", "");
}

void TamblinPlatform::UserDay0Mins20()
{
    callVoid("EventUserDay0Mins20", "");
}

void TamblinPlatform::UserDay0Mins40()
{
    callVoid("EventUserDay0Mins40", "");
}

void TamblinPlatform::UserEvery10Mins()
{
    callVoid("EventUserEvery10Mins", "");
}

void TamblinPlatform::UserDay0Mins60()
{
    callVoid("EventUserDay0Mins60", "");
}

void TamblinPlatform::UserDay1Mins120()
{
    callVoid("EventUserDay1Mins120", "");
}

void TamblinPlatform::UserAdWorthGet0005()
{
    callVoid("EventUserAdWorthGet0005", "");
}

void TamblinPlatform::UserAdWorthTest11111()
{
    callVoid("sendEventUserAdWorthTest11111", "");
}

void TamblinPlatform::UserAdWorthTest22222()
{
    callVoid("sendEventUserAdWorthTest22222", "");
}

void TamblinPlatform::UserAdWorthTest33333()
{
    callVoid("sendEventUserAdWorthTest33333", "");
}

void TamblinPlatform::UserAdWorthTest44444()
{
    callVoid("sendEventUserAdWorthTest44444", "");
}

void TamblinPlatform::UserAdWorthTest55555()
{
    callVoid("sendEventUserAdWorthTest55555", "");
}

void TamblinPlatform::sendFirebaseOnAdShowEvent(const std::string& network, const std::string& format,
                                                const std::string& unit, float value)
{
    const std::string signature = sig(std::string(kString) + kString + kString + "F", "V");
    if (javaHas(kFirebaseClass, "sendOnAdShowEvent", signature))
        JniHelper::callStaticVoidMethod(kFirebaseClass, "sendOnAdShowEvent", network, format, unit, value);
}

// ---- native methods ----

extern "C" {

JNIEXPORT jboolean JNICALL Java_a_a_a_platform_nativeIsTamblinHasDeviceId(JNIEnv*, jobject)
{
    return TamblinFile::getInstance()->getDeviceId().empty() ? JNI_FALSE : JNI_TRUE;
}

JNIEXPORT void JNICALL Java_a_a_a_platform_nativeSendMessage2Cpp(JNIEnv*, jobject, jstring name, jstring data)
{
    fenmo2d::Director* director = fenmo2d::Director::getInstance();
    if (!director->getOpenGLView()) return;
    const std::string eventName = JniHelper::jstring2string(name);
    if (!isJavaMessageName(eventName)) {
        log("TamblinPlatform: a Java message named \"%s\" is not one the SDK listens to; dropped",
            eventName.c_str());
        return;
    }
    std::string text = JniHelper::jstring2string(data);
    director->getEventDispatcher()->dispatchCustomEvent(eventName, &text);
}

JNIEXPORT void JNICALL Java_a_a_a_platform_nativeTamblinRequesInterstitialAdMapCallback(JNIEnv*, jobject,
                                                                                        jstring deviceId)
{
    const std::string id = JniHelper::jstring2string(deviceId);
    // Copies: a receiver may replace the receivers.
    const TamblinPlatform::Receivers r = receivers();
    if (r.adControllerFirstRequestAdMap)
        r.adControllerFirstRequestAdMap(id);
    else
        TamblinAdController::getInstance()->firstRequestAdMap(id);
    if (r.iconAdControllerFirstRequestAd)
        r.iconAdControllerFirstRequestAd(id);
    else
        TamblinIconAdController::getInstance()->firstRequestAd(id);
    if (r.tableViewAdControllerFirstRequestAd)
        r.tableViewAdControllerFirstRequestAd(id);
    else
        TamblinTableViewAdController::getInstance()->firstRequestAd(id);
}

JNIEXPORT void JNICALL Java_a_a_a_platform_nativeTamblinInterstitialAdCallback(JNIEnv*, jobject, jstring text)
{
    if (TamblinDelegate* delegate = TamblinPlatform::getTamblinDelegate())
        delegate->tamblinInterstitialAdCallback(JniHelper::jstring2string(text));
}

JNIEXPORT jboolean JNICALL Java_a_a_a_platform_nativeIsHasTamblinInterstitialAd(JNIEnv*, jobject,
                                                                                jstring position)
{
    const std::string name = JniHelper::jstring2string(position);
    const auto isHasAd = receivers().isHasTamblinAd;
    const bool has = isHasAd ? isHasAd(name) : TamblinAdController::getInstance()->isHasAd(name);
    return has ? JNI_TRUE : JNI_FALSE;
}

} // extern "C"

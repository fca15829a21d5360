#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "json11.hpp"
#include "platform/JniHelper.h"

class TamblinDelegate;

// The SDK's one channel to its Java class "a/a/a/platform" (and one call to
// "com/orv/google/OrvFirebaseAnalytics"): the Java-side key-value store,
// device and app information, store pages, mail, update prompts, app state,
// analytics and value events. Every operation calls one static Java method
// through the engine's JNI bridge. A method the Java side lacks is logged once
// (class, method and signature) and the call gives its default: false, 0, "",
// or the caller's default for the int and long getters. Holds no state of its
// own. Main thread only.
class TamblinPlatform
{
  public:
    static constexpr const char* kJavaClass = "a/a/a/platform";
    static constexpr const char* kFirebaseClass = "com/orv/google/OrvFirebaseAnalytics";

    // The engine custom events the Java side may raise through
    // nativeSendMessage2Cpp: the ones the retention module listens to. Any
    // other name is refused (logged), so outside text cannot drive the game's
    // own events.
    static constexpr const char* kJavaMessageNames[] = {"NetworkOnChange", "resetSendDay", "handSendRequest",
                                                        "resetSendDayAndhandSendRequest"};

    // Test seams in place of the units the bridge hands on to: a receiver left
    // empty calls the unit itself.
    struct Receivers
    {
        // Before a store page opens; unset: ad::AdConditionGameResume::resumeBySdk.
        std::function<void()> resumeBySdk;
        // The house-ad controllers' first requests, in this order, with the device
        // id (TamblinAdController::firstRequestAdMap, then the icon and table-view
        // controllers' firstRequestAd).
        std::function<void(const std::string& deviceId)> adControllerFirstRequestAdMap;
        std::function<void(const std::string& deviceId)> iconAdControllerFirstRequestAd;
        std::function<void(const std::string& deviceId)> tableViewAdControllerFirstRequestAd;
        // In place of TamblinSdk::getTamblinDelegate (null before the SDK's init).
        std::function<TamblinDelegate*()> tamblinDelegate;
        // In place of TamblinAdController::isHasAd.
        std::function<bool(const std::string& position)> isHasTamblinAd;
        // In place of the retention module (TamblinRetained, which serves when these are empty):
        // setLevelType, resetSendDay, and resetSendDay then handSendRequest.
        std::function<void(int levelType)> retainedSetLevelType;
        std::function<void()> retainedResetSendDay;
        std::function<void()> retainedHandSendRequest;
    };
    static void setReceivers(Receivers receivers);
    // The receivers set now (a copy), for a caller that sets some of them.
    static Receivers getReceivers();
    // The game's listener: the receiver's when set, else the SDK's.
    static TamblinDelegate* getTamblinDelegate();

    static TamblinPlatform* getInstance();

    // ---- Java-side key-value store ----
    static void setIntForKey(const std::string& key, int value);
    static int getIntForKey(const std::string& key, int defaultValue);
    static void setStringForKey(const std::string& key, const std::string& value);
    // "" for a key never written.
    static std::string getStringForKey(const std::string& key);
    static void setBoolForKey(const std::string& key, bool value);
    // false for a key never written.
    static bool getBoolForKey(const std::string& key);
    // "Long" values carry 64 bits ("J" signatures). A Java side that has only
    // the 32-bit forms ("I") is still served, with values cut to 32 bits (logged).
    static void setLongForKey(const std::string& key, int64_t value);
    static int64_t getLongForKey(const std::string& key, int64_t defaultValue);
    static int64_t getLongForKey(const std::string& key);

    // ---- Device and app information ----
    static int getAppVersion();
    static std::string getPackageName();
    static std::string getCountryCode();
    static std::string getDeviceCountryCode();
    static std::string getAndroidVersion();
    static int getAndroidAPIVersion();
    static std::string getDeviceName();
    static std::string getDeviceResolution();
    static std::string getScreenOrientation();
    static int getTotalMemory();
    static int getLocalTimeZoneHour();
    static bool isNetworkAvailable();
    static bool isInstalledApp(const std::string& package);
    static std::string getLocalSharedDeviceId();
    static std::string getUserChannel();
    static std::string getUserSubChannel();
    static std::string getSubChannel();
    static std::string getGoogleS2SAgent();

    // ---- Store pages, mail and update prompts ----
    // The three store pages first mark the trip as the SDK's, so coming back
    // brings no resume interstitial.
    static void showMarket(const std::string& package);
    static void showMarketForTamblin(const std::string& package);
    static void showSelfMarket();
    static void sendMail(const std::string& first, const std::string& second, const std::string& third);
    static void showUpdateGameDialog(const std::string& package);
    static void forceUpdateGame(const std::string& package);

    // ---- App state and device id ----
    static void setGameLaunchFinished();
    static void setLoadingFinished();
    static void setCanShowAdXall();
    static void setLogMode(bool on);
    static void setMultipleTouchEnabled(bool on);
    static void setReturnUserGroup(int group);
    // The Java side answers later through nativeTamblinRequesInterstitialAdMapCallback.
    static void requestDeviceId();

    // ---- Retention forwarders ----
    static void setReturnLevelType(int levelType);
    static void resetReturnSendDay();
    static void handSendReturnRequest();

    // ---- Analytics and value events (fire and forget) ----
    static void SetGoogleAnalyticsUserID(const std::string& id);
    static void SendGoogleAnalyticsEventLog(const std::string& name, const std::string& json);
    // The parameters go across as one JSON object text.
    static void UserLogCustomerEvent(const std::string& name,
                                     const std::map<std::string, json11::Json>& params);
    static void UserAdWorthEventAllIn1(int kind, float value);
    static void UserAdWorthLogCustomerEvent(const std::string& first, const std::string& second);
    static void UserAdWorthChanged(float value);
    static void UserDay1Login();
    static void UserDay0Mins20();
    static void UserDay0Mins40();
    static void UserEvery10Mins();
    static void UserDay0Mins60();
    static void UserDay1Mins120();
    static void UserAdWorthGet0005();
    static void UserAdWorthTest11111();
    static void UserAdWorthTest22222();
    static void UserAdWorthTest33333();
    static void UserAdWorthTest44444();
    static void UserAdWorthTest55555();
    static void sendFirebaseOnAdShowEvent(const std::string& network, const std::string& format,
                                          const std::string& unit, float value);

    // ---- Other platforms' operations: nothing crosses on this one ----
    static std::string getIOSOpenUUID() { return {}; }
    static int getIOSDateForKey(const std::string&) { return 0; }
    static std::string iosURLEncode(const std::string& text) { return text; }
    static std::string getIOSBundleId() { return getPackageName(); }
    static void logPurchaseEvent(float, const std::string&) {}
    static void logInitiateCheckoutEvent() {}
    static void logStartTrialEvent() {}
    static void logSubscribeEvent() {}
    static void logAchieveLevelEvent() {}
    static void logRewardAdClickEvent() {}
    static void logRewardAdImpressionEvent() {}
    static void logCustomuzeEvent() {}

  private:
    TamblinPlatform() = default;
};

// Native methods of the Java class "a/a/a/platform". The Java side calls them
// on the engine's main thread; their second parameter is not used.
extern "C" {
// True when a device id is stored (TamblinFile::getDeviceId is not empty).
JNIEXPORT jboolean JNICALL Java_a_a_a_platform_nativeIsTamblinHasDeviceId(JNIEnv* env, jobject thiz);
// Raises the engine custom event `name` with a std::string holding `data` as
// its user data (valid during the dispatch). Dropped before the engine has its
// GL view, and (logged) for a name not in kJavaMessageNames.
JNIEXPORT void JNICALL Java_a_a_a_platform_nativeSendMessage2Cpp(JNIEnv* env, jobject thiz, jstring name,
                                                                 jstring data);
// The device id the Java side was asked for: handed to the three house-ad controllers in order.
JNIEXPORT void JNICALL Java_a_a_a_platform_nativeTamblinRequesInterstitialAdMapCallback(JNIEnv* env,
                                                                                        jobject thiz,
                                                                                        jstring deviceId);
// An interstitial text for the game's TamblinDelegate; nothing while no delegate is set.
JNIEXPORT void JNICALL Java_a_a_a_platform_nativeTamblinInterstitialAdCallback(JNIEnv* env, jobject thiz,
                                                                               jstring text);
// Whether a house ad is ready for the position.
JNIEXPORT jboolean JNICALL Java_a_a_a_platform_nativeIsHasTamblinInterstitialAd(JNIEnv* env, jobject thiz,
                                                                                jstring position);
}

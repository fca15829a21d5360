#pragma once

#include "platform/JniHelper.h"

namespace adsource {

// The calls of install-source attribution into the app's Java attribution
// class: static methods with the signature "()V" that start a look-up whose
// answer comes back later through the native exports below (or, for the
// server date, through the Java key-value store). None waits for an answer;
// a method the class lacks is reported by the bridge and the call is dropped.
class AdSourcePlatformUtils
{
  public:
    static constexpr const char* kJavaClass = "com/facebook/appevents/b/AdSourceUtils";
    // The Java key-value store key of the server date (seconds), read by the log upload.
    static constexpr const char* kKeyServerDate = "ReturnServerLoginDate2";

    // "callFacebookApi_fenmo": answered through receiveFacebookApi.
    static void callFacebookApi();
    // "callGoogleReferrerApi": answered through receiveGoogleReferrerApi.
    static void callGoogleReferrerApi();
    // "requestGoogleReferrerBroadcast": answered through receiveGoogleReferrerBroadcast when there is one.
    static void requestGoogleReferrerBroadcast();
    // "requestServerDate": the date is stored later under kKeyServerDate.
    static void requestServerDate();
    // "sendUserRetain": the current install source changed.
    static void sendUserRetain();
};

} // namespace adsource

// The Java attribution class's calls into native code, on the main thread.
extern "C" {
// Creates the coordinator when needed and asks the own attribution server.
JNIEXPORT void JNICALL Java_com_facebook_appevents_b_AdSourceUtils_nativeCallS2S(JNIEnv* env, jobject thiz);
// Uploads the attribution snapshot when it changed.
JNIEXPORT void JNICALL Java_com_facebook_appevents_b_AdSourceUtils_nativeSendLog(JNIEnv* env, jobject thiz);
// The Play install referrer of the referrer API; a null string reads as "".
JNIEXPORT void JNICALL Java_com_facebook_appevents_b_AdSourceUtils_receiveGoogleReferrerApi(JNIEnv* env,
                                                                                            jobject thiz,
                                                                                            jstring referrer);
// The Play install referrer of the install broadcast.
JNIEXPORT void JNICALL Java_com_facebook_appevents_b_AdSourceUtils_receiveGoogleReferrerBroadcast(
    JNIEnv* env, jobject thiz, jstring referrer);
// The Facebook deferred deep link; "null" or "" when there is none.
JNIEXPORT void JNICALL Java_com_facebook_appevents_b_AdSourceUtils_receiveFacebookApi(JNIEnv* env,
                                                                                      jobject thiz,
                                                                                      jstring deeplink);
}

/*
 * Declares the C entry points through which Java code reports ad events to the native ad layer.
 * The first concerns the whole game, the following group carries an ad unit through loading,
 * showing and closing, and the last three bring bidder prices. The exported names spell out the
 * Java package, class and method, so a rename on one side alone leaves the Java method without its
 * native body.
 */
#pragma once

#include "platform/JniHelper.h"

// Native methods of the Java class "com/facebook/appevents/a/AdJniHelper": the
// Java ad layer's reports, each naming its unit by ad key. They act at once on
// the adapter (ad::AdAdapterFactory) or bidder (ad::AdBidderFactory) of that
// key; a key that names none is dropped with a log line. The Java side calls
// them on the engine's main thread; the second parameter is not used.
extern "C" {
// The one report without a key: it marks the pause as caused by an ad instead of reaching an
// adapter or bidder.
JNIEXPORT void JNICALL Java_com_facebook_appevents_a_AdJniHelper_nativeOnPauseGameByAd(JNIEnv* env,
                                                                                       jobject thiz);
JNIEXPORT void JNICALL Java_com_facebook_appevents_a_AdJniHelper_nativeOnAdStartLoading(JNIEnv* env,
                                                                                        jobject thiz,
                                                                                        jstring adKey);
JNIEXPORT void JNICALL Java_com_facebook_appevents_a_AdJniHelper_nativeOnAdLoaded(JNIEnv* env, jobject thiz,
                                                                                  jstring adKey);
// The adapter receives the flag as a bool and the message as a std::string; neither is interpreted
// on the way.
JNIEXPORT void JNICALL Java_com_facebook_appevents_a_AdJniHelper_nativeOnAdLoadError(
    JNIEnv* env, jobject thiz, jstring adKey, jboolean flag, jstring message);
// The 2 is an ordinary digit of the method name. JNI escapes start with an underscore, such as _1
// for an underscore in a Java name.
JNIEXPORT void JNICALL Java_com_facebook_appevents_a_AdJniHelper_nativeOnChangeLoadedState2Failed(
    JNIEnv* env, jobject thiz, jstring adKey);
// Has no "native" prefix, unlike its neighbours. The name has to match the Java declaration, so it
// cannot be aligned with them here alone.
JNIEXPORT void JNICALL Java_com_facebook_appevents_a_AdJniHelper_onSdkAdContinue(JNIEnv* env, jobject thiz,
                                                                                 jstring adKey);
JNIEXPORT void JNICALL Java_com_facebook_appevents_a_AdJniHelper_nativeOnAdShow(JNIEnv* env, jobject thiz,
                                                                                jstring adKey);
JNIEXPORT void JNICALL Java_com_facebook_appevents_a_AdJniHelper_nativeOnAdClicked(JNIEnv* env, jobject thiz,
                                                                                   jstring adKey);
JNIEXPORT void JNICALL Java_com_facebook_appevents_a_AdJniHelper_nativeOnAdClosed(JNIEnv* env, jobject thiz,
                                                                                  jstring adKey);
JNIEXPORT void JNICALL Java_com_facebook_appevents_a_AdJniHelper_nativeOnVideoAdRewardGot(JNIEnv* env,
                                                                                          jobject thiz,
                                                                                          jstring adKey);
// From here on the key is looked up in the bidder factory.
JNIEXPORT void JNICALL Java_com_facebook_appevents_a_AdJniHelper_nativeCallbackOnPriceReady(JNIEnv* env,
                                                                                            jobject thiz,
                                                                                            jstring adKey,
                                                                                            jfloat price);
JNIEXPORT void JNICALL Java_com_facebook_appevents_a_AdJniHelper_nativeCallbackOnPriceError(JNIEnv* env,
                                                                                            jobject thiz,
                                                                                            jstring adKey,
                                                                                            jstring message);
// Takes its value as a string, where nativeCallbackOnPriceReady takes a jfloat.
JNIEXPORT void JNICALL Java_com_facebook_appevents_a_AdJniHelper_nativeCallbackOnFacebookGotEncryptCPM(
    JNIEnv* env, jobject thiz, jstring adKey, jstring encryptedCpm);
}

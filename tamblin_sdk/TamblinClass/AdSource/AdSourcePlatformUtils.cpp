/*
 * Bridges install attribution between Java and native code in both directions. Outgoing calls go
 * through one helper that runs a static Java method; the JNI exports take the answers, turn the
 * Java string into a std::string and hand it to the AdSourceUtils singleton, which is created on
 * demand.
 */
#include "AdSourcePlatformUtils.h"

#include "AdSourceUtils.h"

using fenmo2d::JniHelper;
using fenmo2d::JniMethodInfo;

namespace adsource {

namespace {

void callJava(const char* method)
{
    JniMethodInfo info;
    // The bridge fills env, classID and methodID, so they are used only after it reports success.
    if (!JniHelper::getStaticMethodInfo(info, AdSourcePlatformUtils::kJavaClass, method, "()V")) return;
    info.env->CallStaticVoidMethod(info.classID, info.methodID);
    // A local reference lives until control returns to Java, so without this, repeated calls from
    // native code would pile up class references.
    info.env->DeleteLocalRef(info.classID);
}

} // namespace

void AdSourcePlatformUtils::callFacebookApi()
{
    callJava("callFacebookApi_fenmo");
}

void AdSourcePlatformUtils::callGoogleReferrerApi()
{
    callJava("callGoogleReferrerApi");
}

void AdSourcePlatformUtils::requestGoogleReferrerBroadcast()
{
    callJava("requestGoogleReferrerBroadcast");
}

void AdSourcePlatformUtils::requestServerDate()
{
    callJava("requestServerDate");
}

void AdSourcePlatformUtils::sendUserRetain()
{
    callJava("sendUserRetain");
}

} // namespace adsource

using adsource::AdSourceUtils;

extern "C" {

JNIEXPORT void JNICALL Java_com_facebook_appevents_b_AdSourceUtils_nativeCallS2S(JNIEnv*, jobject)
{
    // callS2SApi is static and does not need the object to start; this call creates the
    // coordinator, with its current source loaded, before the request goes out.
    AdSourceUtils::getInstance();
    AdSourceUtils::callS2SApi();
}

JNIEXPORT void JNICALL Java_com_facebook_appevents_b_AdSourceUtils_nativeSendLog(JNIEnv*, jobject)
{
    if (AdSourceUtils* utils = AdSourceUtils::getInstance()) utils->sendLogs();
}

JNIEXPORT void JNICALL Java_com_facebook_appevents_b_AdSourceUtils_receiveGoogleReferrerApi(JNIEnv*, jobject,
                                                                                            jstring referrer)
{
    if (AdSourceUtils* utils = AdSourceUtils::getInstance())
        utils->platformCallback_onGoogleReferrerApiGot(JniHelper::jstring2string(referrer));
}

JNIEXPORT void JNICALL
Java_com_facebook_appevents_b_AdSourceUtils_receiveGoogleReferrerBroadcast(JNIEnv*, jobject, jstring referrer)
{
    if (AdSourceUtils* utils = AdSourceUtils::getInstance())
        utils->platformCallback_onGoogleReferrerBroadcastGot(JniHelper::jstring2string(referrer));
}

JNIEXPORT void JNICALL Java_com_facebook_appevents_b_AdSourceUtils_receiveFacebookApi(JNIEnv*, jobject,
                                                                                      jstring deeplink)
{
    if (AdSourceUtils* utils = AdSourceUtils::getInstance())
        utils->platformCallback_onFacebookApiGot(JniHelper::jstring2string(deeplink));
}

} // extern "C"

/*
 * Forwards native calls to static methods of one Java class. Each call looks the method up by name
 * and signature, invokes it and then drops its local references; a failed lookup ends the call
 * early.
 */
#include "QJAVA.h"

using fenmo2d::JniHelper;
using fenmo2d::JniMethodInfo;

namespace {

// "()Z" means no arguments and a boolean result. The fallback is returned when the lookup fails,
// so each caller chooses its own answer for that case.
bool callBool(const char* method, bool fallback)
{
    JniMethodInfo t;
    if (!JniHelper::getStaticMethodInfo(t, QJAVA::kUtilsClass, method, "()Z")) return fallback;
    const bool result = t.env->CallStaticBooleanMethod(t.classID, t.methodID) == JNI_TRUE;
    t.env->DeleteLocalRef(t.classID);
    return result;
}

void callVoid(const char* method)
{
    JniMethodInfo t;
    if (!JniHelper::getStaticMethodInfo(t, QJAVA::kUtilsClass, method, "()V")) return;
    t.env->CallStaticVoidMethod(t.classID, t.methodID);
    t.env->DeleteLocalRef(t.classID);
}

} // namespace

bool QJAVA::isNetwork()
{
    return callBool("Java_IsNetwork", true);
}

void QJAVA::ShowRateDialog()
{
    callVoid("Java_showEvaluateDialog");
}

void QJAVA::ShowRateGame()
{
    callVoid("Java_showEvaluateGame");
}

void QJAVA::ShowAdDeclare()
{
    callVoid("Java_showAdDeclare");
}

bool QJAVA::Java_isMaxVersion()
{
    return callBool("Java_isMaxVersion", true);
}

void QJAVA::Java_showUpdateVersionDialog()
{
    callVoid("Java_showUpdateVersionDialog");
}

void QJAVA::reportLog(std::string text)
{
    JniMethodInfo t;
    if (!JniHelper::getStaticMethodInfo(t, kUtilsClass, "Java_reportLog", "(Ljava/lang/String;)V")) return;
    // The Java string is a second local reference beside the class, so both are deleted after the
    // call.
    jstring jtext = t.env->NewStringUTF(text.c_str());
    t.env->CallStaticVoidMethod(t.classID, t.methodID, jtext);
    t.env->DeleteLocalRef(jtext);
    t.env->DeleteLocalRef(t.classID);
}

extern "C" JNIEXPORT void JNICALL
Java_org_fenmo2dx_lib_Fenmo2dxRenderer_nativeSetAdPosGameLaunchFinished(JNIEnv*, jobject)
{
}
